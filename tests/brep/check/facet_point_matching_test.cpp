// Facet point matching: the small cases that fix who stands for a group,
// normals that keep coincident points apart, degenerate spreads, and the
// groups against a brute-force union-find over every pair on clouds of
// 10^5 points spread over 97 tolerances and over less.
#include "brep/check/facet_point_matching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace {

struct FpmCase {
    const char *name;
    std::vector<double> points, normals;
    double point_tol, normal_tol;
    std::vector<int> map;
    bool exact = true;
};

int fpm_ref_find(std::vector<int> &parent, int i)
{
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// Groups of every pair that matches, found by sweeping the points sorted
// along the axis of the widest spread (no grid).
std::vector<int> fpm_reference_groups(const std::vector<double> &P, const std::vector<double> &N, double tol,
                                      double ntol)
{
    const int n = (int)P.size() / 3;
    std::vector<int> parent(n), order(n);
    std::iota(parent.begin(), parent.end(), 0);
    std::iota(order.begin(), order.end(), 0);
    int ax = 0;
    double widest = -1;
    for (int k = 0; k < 3; k++) {
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (int i = 0; i < n; i++) {
            lo = std::min(lo, P[3 * i + k]);
            hi = std::max(hi, P[3 * i + k]);
        }
        if (hi - lo > widest) {
            widest = hi - lo;
            ax = k;
        }
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) { return P[3 * a + ax] < P[3 * b + ax]; });
    for (int u = 0; u < n; u++) {
        const int i = order[u];
        for (int w = u + 1; w < n && P[3 * order[w] + ax] - P[3 * i + ax] <= tol; w++) {
            const int j = order[w];
            bool match = true;
            for (int k = 0; match && k < 3; k++)
                match = std::fabs(P[3 * i + k] - P[3 * j + k]) <= tol;
            for (int k = 0; match && ntol >= 0 && k < 3; k++)
                match = std::fabs(N[3 * i + k] - N[3 * j + k]) <= ntol;
            if (match)
                parent[fpm_ref_find(parent, i)] = fpm_ref_find(parent, j);
        }
    }
    for (int i = 0; i < n; i++)
        parent[i] = fpm_ref_find(parent, i);
    return parent;
}

// n points in a box of the given spans (in tolerances); a fifth of them
// copies of earlier points moved by up to the tolerance, with normals moved
// by up to 2 normal tolerances (so some copies stay apart by their normal).
void fpm_cloud(int n, const double span[3], double tol, double ntol, unsigned seed, std::vector<double> *P,
               std::vector<double> *N)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0), jitter(-1.0, 1.0);
    P->resize(3 * (size_t)n);
    N->resize(3 * (size_t)n);
    for (int i = 0; i < n; i++) {
        const bool copy = i > 0 && unit(rng) < 0.2;
        const int from = copy ? (int)(unit(rng) * i) : 0;
        for (int k = 0; k < 3; k++) {
            if (copy) {
                (*P)[3 * i + k] = (*P)[3 * from + k] + tol * jitter(rng);
                (*N)[3 * i + k] = (*N)[3 * from + k] + 2 * ntol * jitter(rng);
            } else {
                (*P)[3 * i + k] = 5.0 + span[k] * tol * unit(rng);
                (*N)[3 * i + k] = jitter(rng);
            }
        }
    }
}

}  // namespace

TEST(FacetPointMatching, SmallCases)
{
    const double t = 1e-5, nt = 1e-4;
    const FpmCase cases[] = {
        // The first and third coincide: the later one stands for the pair.
        {"first and third coincide", {0, 0, 0, 1, 1, 1, 0, 0, 0}, {}, t, -1, {2, 1, 2}},
        {"one point", {3, 4, 5}, {}, t, -1, {0}},
        {"all coincident", {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}, {}, t, -1, {3, 3, 3, 3}},
        // A zero spread with a zero tolerance: one cell, every point matched.
        {"all coincident, zero tolerance", {1, 2, 3, 1, 2, 3, 1, 2, 3}, {}, 0.0, -1, {2, 2, 2}},
        {"normals ignored", {0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 1, 0}, t, -1, {1, 1}},
        {"normals apart", {0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 2e-4, 1}, t, nt, {0, 1}},
        {"normals within", {0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 5e-5, 1}, t, nt, {1, 1}},
        {"just beyond", {0, 0, 0, 1.5e-5, 0, 0}, {}, t, -1, {0, 1}},
        // Two points within the tolerance whatever cells they fall in, in a
        // spread far below 97 tolerances.
        {"within, tiny spread", {0, 0, 0, 0.9e-5, 0.9e-5, -0.9e-5, 3e-5, 0, 0}, {}, t, -1, {1, 1, 2}, false},
        // Chains: 0-1 and 1-2 match, 0-2 do not; one group.
        {"chain", {0, 0, 0, 0.8e-5, 0, 0, 1.6e-5, 0, 0}, {}, t, -1, {2, 2, 2}, false},
        {"not a number stays alone", {0, 0, 0, NAN, 0, 0, 0, 0, 0}, {}, t, -1, {2, 1, 2}},
        {"negative tolerance", {0, 0, 0, 0, 0, 0}, {}, -1.0, -1, {0, 1}},
    };
    for (const FpmCase &c : cases) {
        const int n = (int)c.points.size() / 3;
        std::vector<int> map(n, -7);
        ASSERT_EQ(match_points_and_normals(c.points.data(), c.normals.empty() ? nullptr : c.normals.data(), n,
                                           c.point_tol, c.normal_tol, map.data()),
                  0)
            << c.name;
        // Who stands for a group of points in different cells depends on
        // the grid: there only the groups are compared.
        if (c.exact) {
            EXPECT_EQ(map, c.map) << c.name;
            continue;
        }
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(map[map[i]], map[i]) << c.name;
            for (int j = 0; j < n; j++)
                EXPECT_EQ(map[i] == map[j], c.map[i] == c.map[j]) << c.name << " " << i << " " << j;
        }
    }
}

// 10^5 points: the groups are those of every matching pair, and each
// point's representative is a member of its own group standing for itself.
TEST(FacetPointMatching, GroupsEqualBruteForceUnionFind)
{
    const double t = 1e-5, nt = 1e-4;
    const struct {
        const char *name;
        double span[3];
        double ntol;
    } clouds[] = {
        {"97 tolerances across", {97, 97, 3000}, -1},
        {"97 tolerances across, with normals", {97, 3000, 97}, nt},
        {"less than 97 along two axes", {2000, 20, 5}, -1},
        {"flat", {3000, 3000, 0}, nt},
    };
    for (const auto &c : clouds) {
        std::vector<double> P, N;
        fpm_cloud(100000, c.span, t, nt, 7, &P, &N);
        const int n = (int)P.size() / 3;
        std::vector<int> map(n, -1);
        ASSERT_EQ(match_points_and_normals(P.data(), N.data(), n, t, c.ntol, map.data()), 0);
        const std::vector<int> ref = fpm_reference_groups(P, N, t, c.ntol);
        std::vector<int> ours_to_ref(n, -1), ref_to_ours(n, -1);
        int groups = 0, mismatches = 0;
        for (int i = 0; i < n; i++) {
            const int o = map[i], r = ref[i];
            ASSERT_TRUE(o >= 0 && o < n) << c.name;
            if (map[o] != o || ref[o] != r)
                mismatches++;
            if (ours_to_ref[o] < 0 && ref_to_ours[r] < 0) {
                ours_to_ref[o] = r;
                ref_to_ours[r] = o;
                groups++;
            } else if (ours_to_ref[o] != r || ref_to_ours[r] != o) {
                mismatches++;
            }
        }
        EXPECT_EQ(mismatches, 0) << c.name;
        EXPECT_LT(groups, n) << c.name << ": some points matched";
    }
}

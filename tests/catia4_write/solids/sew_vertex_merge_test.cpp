// Vertices of face bodies matched within the sew tolerance and merged: the
// distance bound, first founder wins, the grid agreeing with a search of
// every founder, and a cube cut into face bodies brought back to its eight
// corners, each holding the six edge copies that meet there.
#include "catia4_write/solids/sew_vertex_merge.h"

#include "catia4_write/solids/face_body_split.h"
#include "tests/brep/prep/merge_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>

// Each case lists points as flat x, y, z triples and the founder expected for each point: -1 for a
// point that founds its own group, otherwise the index of the founder it joins. The limit is the
// straight-line distance to a founder, so the third case stays apart at sqrt(0.008² + 0.008² +
// 0.001²) = 0.01136, or 1.14 t. In the last case the third point is 0.6 t from the second, but
// that one is no founder, and the first is 1.2 t away; groups therefore never grow by chaining.
TEST(SewVertexMatch, DistanceBoundAndFoundingOrder)
{
    struct match_case {
        const char *name;
        std::vector<double> xyz;
        std::vector<int> founder_of;
    };
    const double t = 0.01;
    const match_case cases[] = {
        {"0.9 t apart: one group", {0, 0, 0, 0.009, 0, 0}, {-1, 0}},
        {"1.1 t apart: two groups", {0, 0, 0, 0.011, 0, 0}, {-1, -1}},
        {"within t on each axis, farther apart", {0, 0, 0, 0.008, 0.008, 0.001}, {-1, -1}},
        {"a line at 0.6 t: the third founds its own", {0, 0, 0, 0.006, 0, 0, 0.012, 0, 0}, {-1, 0, -1}},
    };
    // Both searches must give the same table, since the grid may only change how a founder is
    // found, not which one.
    for (const match_case &c : cases)
        for (const bool grid : {true, false}) {
            sew_vertex_clusters out;
            ASSERT_EQ(0, match_sew_points(c.xyz.data(), int(c.xyz.size() / 3), t, grid, &out));
            EXPECT_EQ(c.founder_of, out.founder_of) << c.name << (grid ? " (grid)" : " (linear)");
        }
}

// Clusters of points within 0.45 t of centres at least 4 t apart: every
// point has exactly one founder within t, so both searches must agree.
TEST(SewVertexMatch, GridAgreesWithTheLinearSearch)
{
    // The fixed seed repeats the same clouds on each run, so a reported cloud number can be
    // reproduced.
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double t = 0.01;
    for (int cloud = 0; cloud < 1000; cloud++) {
        // Every fifth cloud lies in the plane z = 0, which gives the grid a box without height.
        const bool flat = cloud % 5 == 0;
        std::vector<std::array<double, 3>> centres;
        const int wanted = 1 + int(unit(gen) * 30);
        while (int(centres.size()) < wanted) {
            const std::array<double, 3> c{unit(gen), unit(gen), flat ? 0.0 : unit(gen)};
            bool apart = true;
            for (const auto &o : centres)
                apart = apart && std::hypot(c[0] - o[0], c[1] - o[1], c[2] - o[2]) >= 4 * t;
            if (apart)
                centres.push_back(c);
        }
        std::vector<double> xyz;
        const int n = 2 + int(unit(gen) * 60);
        for (int i = 0; i < n; i++) {
            const auto &c = centres[size_t(unit(gen) * centres.size()) % centres.size()];
            double d[3];
            // Draws from the cube are rejected until one falls in the ball. Two points of one
            // cluster are then at most 0.9 t apart and points of different clusters at least 4 t -
            // 0.9 t = 3.1 t, so no pair comes near the bound, where rounding could decide.
            do {
                for (double &x : d)
                    x = (2 * unit(gen) - 1) * 0.45 * t;
                if (flat)
                    d[2] = 0;
            } while (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) > 0.45 * t);
            for (int a = 0; a < 3; a++)
                xyz.push_back(c[size_t(a)] + d[a]);
        }
        sew_vertex_clusters grid, linear;
        ASSERT_EQ(0, match_sew_points(xyz.data(), n, t, true, &grid));
        ASSERT_EQ(0, match_sew_points(xyz.data(), n, t, false, &linear));
        ASSERT_EQ(linear.founder_of, grid.founder_of) << "cloud " << cloud;
        ASSERT_EQ(linear.joined, grid.joined) << "cloud " << cloud;
    }
}

TEST(SewVertexMerge, CubeFaceBodiesMeetAtEightCorners)
{
    mf_polyhedron p;
    mf_build(p, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}},
             {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
    ASSERT_EQ(0, split_solid_for_sew(&p.store, p.solid));
    std::vector<int> V;
    for (int F : p.faces) {
        const face *f = p.at<face>(F);
        for (int k = 0; k < f->nedges[0]; k++)
            for (int v : p.at<edge>(f->edgeptr[k])->vertid)
                if (std::find(V.begin(), V.end(), v) == V.end())
                    V.push_back(v);
    }
    // After the split no two faces share a vertex: 6 faces with 4 corners each.
    ASSERT_EQ(24, int(V.size()));
    int nv = int(V.size());
    ASSERT_EQ(0, merge_matched_vertices(&p.store, V.data(), &nv, 0.001, false));
    ASSERT_EQ(8, nv);
    for (int i = 0; i < nv; i++) {
        const vertex *v = p.at<vertex>(V[size_t(i)]);
        // Three faces meet at a corner and each brings two edges of its own. Coinciding edges are
        // not merged in this step, so all six copies remain.
        EXPECT_EQ(6, v->ncurves);
        for (int k = 0; k < v->ncurves; k++) {
            const edge *e = p.at<edge>(v->edgelist[k]);
            EXPECT_TRUE(e->vertid[0] == V[size_t(i)] || e->vertid[1] == V[size_t(i)]);
        }
    }
    // Only the first nv entries of V are survivors; the vector itself keeps its old length.
    const std::set<int> kept(V.begin(), V.begin() + nv);
    for (int F : p.faces) {
        const face *f = p.at<face>(F);
        for (int k = 0; k < f->nedges[0]; k++)
            for (int v : p.at<edge>(f->edgeptr[k])->vertid)
                EXPECT_TRUE(kept.count(v)) << "edge " << f->edgeptr[k] << " ends at merged-away vertex " << v;
    }
}

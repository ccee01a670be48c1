// The knot vector and samples of a continuity fit, and the inverted
// collocation matrices: known knots by construction, inverses that undo
// their matrices, and a singular matrix refused with its two warnings.
#include "frame/log/run_log.h"
#include "geometry/entity_ops/patch_continuity.h"
#include "geometry/kernels/bspline_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

TEST(BuildContinuityKnots, MultiplicitiesFollowTheJointOrders)
{
    struct knots_case {
        const char *name;
        int npatches, degree;
        std::vector<int> orders;
        std::vector<double> breakpoints;
        std::vector<double> knots;
    };
    const knots_case cases[] = {
        {"two cubics, C2", 2, 3, {2}, {0, 1, 2.5}, {0, 0, 0, 1, 2.5, 2.5, 2.5}},
        {"two cubics, corner", 2, 3, {0}, {0, 1, 3}, {0, 0, 0, 1, 1, 1, 3, 3, 3}},
        {"three quadratics", 3, 2, {1, 0}, {0, 1, 2, 4}, {0, 0, 1, 2, 2, 4, 4}},
        {"one line", 1, 1, {}, {0, 1}, {0, 1}},
    };
    for (const knots_case &c : cases) {
        std::vector<double> knots(size_t(c.degree * (c.npatches + 1)), -1.0);
        std::vector<double> sp(size_t(c.npatches * (c.degree + 1))), sk(sp.size());
        int nknots = -1;
        build_continuity_knots(c.npatches, c.degree, c.orders.data(), c.breakpoints.data(), knots.data(), &nknots,
                               sp.data(), sk.data());
        ASSERT_EQ(int(c.knots.size()), nknots) << c.name;
        for (int i = 0; i < nknots; ++i)
            EXPECT_EQ(c.knots[size_t(i)], knots[size_t(i)]) << c.name << " " << i;
        // Patch 0 from its start; later patches from just inside theirs.
        const int n = c.degree + 1;
        for (int patch = 0; patch < c.npatches; ++patch)
            for (int k = 0; k < n; ++k) {
                double local = double(k) / c.degree;
                if (patch > 0 && k == 0)
                    local = 0.1 / c.degree;
                const double span = c.breakpoints[size_t(patch) + 1] - c.breakpoints[size_t(patch)];
                EXPECT_DOUBLE_EQ(patch + local, sp[size_t(patch * n + k)]) << c.name;
                EXPECT_DOUBLE_EQ(c.breakpoints[size_t(patch)] + local * span, sk[size_t(patch * n + k)]) << c.name;
            }
    }
}

TEST(InvertPatchCollocation, InversesUndoTheBasisMatrices)
{
    const int npatches = 2, degree = 3, n = degree + 1;
    const int orders[1] = {1};
    const double breakpoints[3] = {0, 1, 3};
    std::vector<double> knots(size_t(degree * (npatches + 1))), sp(size_t(npatches * n)), sk(sp.size());
    int nknots = 0;
    build_continuity_knots(npatches, degree, orders, breakpoints, knots.data(), &nknots, sp.data(), sk.data());
    std::vector<double> inverses(size_t(npatches * n * n)), weights(size_t(npatches * n));
    std::vector<int> first(npatches);
    ASSERT_EQ(0, invert_patch_collocation(npatches, degree, nknots, knots.data(), sk.data(), inverses.data(),
                                          weights.data(), first.data()));
    EXPECT_EQ(0, first[0]);
    for (int patch = 0; patch < npatches; ++patch) {
        const double *inv = &inverses[size_t(patch * n * n)];
        for (int k = 0; k < n; ++k) {
            std::vector<double> basis(n);
            int f = 0;
            ASSERT_EQ(0,
                      eval_bspline_basis(nknots, degree, knots.data(), sk[size_t(patch * n + k)], 0, basis.data(), &f));
            ASSERT_EQ(first[size_t(patch)], f);
            // (row k of the matrix) x inverse is the unit row k.
            for (int j = 0; j < n; ++j) {
                double back = 0;
                for (int l = 0; l < n; ++l)
                    back += basis[size_t(l)] * inv[size_t(l * n + j)];
                EXPECT_NEAR(j == k ? 1.0 : 0.0, back, 1e-12) << patch << " " << k << " " << j;
            }
        }
        double sum = 0;
        for (int l = 0; l < n; ++l)
            sum += weights[size_t(patch * n + l)];
        EXPECT_NEAR(double(n), sum, 1e-12);  // each row sums to 1
    }
}

TEST(InvertPatchCollocation, SingularMatrixGivesTheTwoWarnings)
{
    FILE *progress = tmpfile();
    FILE *kept = g_run_log.progress_file;
    g_run_log.progress_file = progress;
    reset_run_log_state();
    // Every sample of the patch at one parameter: the rows are equal.
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    const double samples[4] = {0.5, 0.5, 0.5, 0.5};
    double inverses[16], weights[4];
    int first = -1;
    EXPECT_EQ(-1, invert_patch_collocation(1, 3, 6, knots, samples, inverses, weights, &first));
    fflush(progress);
    rewind(progress);
    std::string text;
    for (int ch = fgetc(progress); ch != EOF; ch = fgetc(progress))
        text += char(ch);
    g_run_log.progress_file = kept;
    fclose(progress);
    EXPECT_NE(std::string::npos, text.find("Warning: continuity calculation matrix inversion failed\n")) << text;
    EXPECT_NE(std::string::npos, text.find("Continuity optimisation downgraded for this data\n")) << text;
}

// Two patches along u of one surface (degree 3 or 1 in u, 1 in v): a joint
// smooth to the second derivative gets order 2 (5 poles instead of 7); a
// corner order 0; degree 1 always order 0.
TEST(ConvertPatchesToBspline, JointOrdersFollowTheSurface)
{
    struct fit_case {
        const char *name;
        int degu;
        bool corner;
        int npoles_u;
        std::vector<double> knots_u;
    };
    const fit_case cases[] = {
        {"cubic, smooth", 3, false, 5, {0, 0, 0, 1, 2, 2, 2}},
        // A corner stretches patch 1 by |B| / |A| of the tangents that meet:
        // (1, 0, 5) against (1, 0, 3).
        {"cubic, corner", 3, true, 7, {0, 0, 0, 1, 1, 1, 1 + std::sqrt(2.6), 1 + std::sqrt(2.6), 1 + std::sqrt(2.6)}},
        {"linear, smooth", 1, false, 3, {0, 1, 2}},
    };
    for (const fit_case &c : cases) {
        const int ku = c.degu + 1, kv = 2, block = ku * kv;
        // x = U, y = V, z = U^degu over U in [0, 2], cut at U = 1 (patch 1
        // re-expanded about U = 1); the corner case bends z in patch 1.
        std::vector<double> X(2 * size_t(block), 0.0), Y(X.size(), 0.0), Z(X.size(), 0.0);
        for (int iu = 0; iu < 2; ++iu) {
            double *x = &X[size_t(iu * block)], *y = &Y[size_t(iu * block)], *z = &Z[size_t(iu * block)];
            x[0] = iu;
            x[1] = 1;
            y[ku] = 1;
            // (iu + u)^p expanded.
            double b = 1;
            for (int r = 0; r <= c.degu; ++r) {
                z[r] = b * std::pow(double(iu), c.degu - r);
                b = b * (c.degu - r) / (r + 1);
            }
            if (c.corner && iu == 1)
                z[1] += 2.0;
        }
        double origin[3] = {0, 0, 0};
        int npu = 0, npv = 0;
        double *poles = nullptr, *ku_out = nullptr, *kv_out = nullptr;
        ASSERT_EQ(0, convert_patches_to_bspline(2, 1, c.degu, 1, X.data(), Y.data(), Z.data(), origin, 0.001, &npu,
                                                &npv, &poles, &ku_out, &kv_out))
            << c.name;
        EXPECT_EQ(c.npoles_u, npu) << c.name;
        EXPECT_EQ(2, npv) << c.name;
        for (size_t i = 0; i < c.knots_u.size(); ++i)
            EXPECT_NEAR(c.knots_u[i], ku_out[i], 1e-12) << c.name << " " << i;
        for (int d = 0; d < 3; ++d)
            EXPECT_NEAR(0.0, origin[d], 1e-12) << c.name;  // the first pole: the surface's corner
        free(poles);
        free(ku_out);
        free(kv_out);
    }
}

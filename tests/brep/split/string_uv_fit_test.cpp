// String-edge uv fitting: collinear samples give the straight line, one
// piece that one cubic holds gives one Bezier span over the chord length, two pieces
// of one smooth curve meet with a double knot, a corner keeps a triple
// knot; pole ends take the line of their neighbours.
#include "brep/split/string_uv_fit.h"

#include "gco/records/rec_pcurve.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/curve_fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

std::vector<double> string_uv_samples(int n, const std::function<void(double, double *)> &f)
{
    std::vector<double> uv(2 * (size_t)n);
    for (int i = 0; i < n; i++)
        f(i / (n - 1.0), &uv[2 * i]);
    return uv;
}

std::vector<double> string_knots(const pcurve *pc)
{
    return std::vector<double>(pc->knots, pc->knots + pc->npoints + pc->degree - 1);
}

// The largest distance of the samples from the curve, each measured to the
// nearest chord of 2001 curve points.
double string_fit_gap(pcurve *pc, const std::vector<double> &uv)
{
    const int m = 2001;
    std::vector<double> t(m), F(3 * m);
    for (int i = 0; i < m; i++)
        t[i] = i / (m - 1.0);
    EXPECT_EQ(eval_pcurve(pc, m, t.data(), 1, F.data()), 0);
    double worst = 0.0;
    for (size_t i = 0; i < uv.size() / 2; i++) {
        double best = 1e300;
        for (int j = 0; j + 1 < m; j++) {
            const double ax = F[3 * j], ay = F[3 * j + 1];
            const double dx = F[3 * j + 3] - ax, dy = F[3 * j + 4] - ay;
            const double l2 = dx * dx + dy * dy;
            double g = l2 > 0 ? ((uv[2 * i] - ax) * dx + (uv[2 * i + 1] - ay) * dy) / l2 : 0.0;
            g = std::max(0.0, std::min(1.0, g));
            best = std::min(best, std::hypot(ax + g * dx - uv[2 * i], ay + g * dy - uv[2 * i + 1]));
        }
        worst = std::max(worst, best);
    }
    return worst;
}

// A shallow arc at even steps has even chord parameters, and one cubic
// holds it within the fitting tolerance.
TEST(StringUvFit, OnePieceOnACubicIsOneSpanOverItsChordLength)
{
    const std::vector<double> uv = string_uv_samples(21, [](double s, double *p) {
        p[0] = 0.5 + 0.4 * std::cos(0.3 * s);
        p[1] = 0.2 + 0.4 * std::sin(0.3 * s);
    });
    pcurve *pc = nullptr;
    ASSERT_EQ(fit_string_uv_bspline(uv.data(), 21, 20, &pc), 0);
    ASSERT_NE(pc, nullptr);
    std::vector<double> par(21);
    calc_chord_parameters(21, uv.data(), 2, par.data());
    const double L = par[20];
    EXPECT_EQ(pc->degree, 3);
    EXPECT_EQ(pc->npoints, 4);
    const std::vector<double> k = string_knots(pc);
    ASSERT_EQ(k.size(), 6u);
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(k[i], i < 3 ? 0.0 : L, 1e-12) << i;
    EXPECT_LT(string_fit_gap(pc, uv), 1e-4);
    free_pcurve(&pc);
}

TEST(StringUvFit, StraightSamplesAndJoinsOfPieces)
{
    pcurve *pc = nullptr;
    const std::vector<double> line = string_uv_samples(21, [](double s, double *p) { p[0] = 1 + 2 * s, p[1] = 3 - s; });
    ASSERT_EQ(fit_string_uv_bspline(line.data(), 21, 20, &pc), 0);
    EXPECT_EQ(pc->degree, 1);
    EXPECT_EQ(string_knots(pc), (std::vector<double>{0, 1}));
    free_pcurve(&pc);

    struct join_case {
        const char *name;
        std::function<void(double, double *)> f;
        int junction_mult;
    };
    const join_case cases[] = {
        {"one smooth curve: a double knot",
         [](double s, double *p) {
             p[0] = 2 * s + 0.3 * std::sin(3 * s);
             p[1] = 0.5 * s * s + 0.2 * std::cos(2 * s);
         },
         2},
        {"a corner: a triple knot",
         [](double s, double *p) {
             p[0] = s < 0.5 ? 2 * s : 1.0;
             p[1] = s < 0.5 ? 0.0 : 2 * (s - 0.5);
         },
         3},
    };
    for (const join_case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> uv = string_uv_samples(41, c.f);
        ASSERT_EQ(fit_string_uv_bspline(uv.data(), 41, 20, &pc), 0);
        ASSERT_NE(pc, nullptr);
        // The junction is the knot at the first piece's end: its count.
        const std::vector<double> k = string_knots(pc);
        std::vector<double> par(21);
        calc_chord_parameters(21, uv.data(), 2, par.data());
        int mult = 0;
        for (double x : k)
            mult += std::fabs(x - par[20]) < 1e-9;
        EXPECT_EQ(mult, c.junction_mult);
        EXPECT_LT(string_fit_gap(pc, uv), 2e-4);
        free_pcurve(&pc);
    }
}

TEST(StringUvFit, PoleEndsFollowTheirNeighbours)
{
    // An apex at u = 0 (u code 1): v of the first sample from the line
    // through samples 1 and 2 as a function of u.
    std::vector<double> uv = {0.0, 9.0, 0.1, 1.0, 0.2, 1.2, 0.3, 1.4};
    const double box[4] = {0, 0, 1, 6};
    ASSERT_EQ(fix_string_uv_pole_ends(4, 1e-5, uv.data(), 1, 0, box), 0);
    EXPECT_NEAR(uv[1], 0.8, 1e-12);
    EXPECT_EQ(uv[7], 1.4);
    // Three samples: the neighbour's value.
    std::vector<double> uv3 = {0.0, 9.0, 0.1, 1.0, 0.2, 1.2};
    ASSERT_EQ(fix_string_uv_pole_ends(3, 1e-5, uv3.data(), 1, 0, box), 0);
    EXPECT_EQ(uv3[1], 1.0);
}

}  // namespace

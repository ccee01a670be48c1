// Calculation positions along a pipe segment: a straight segment gets the
// fewest, a bend as many as its chordal tolerance asks (about 1 / sqrt of
// it), a double knot gets a position of its own, and a tolerance of 0 is
// refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brep/primitives/pipe_positions.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/brep/primitives/pipe_fixtures.h"

namespace {

int pipe_interval_count(const pcurve *pc, double tol)
{
    int n = 0;
    double *t = nullptr;
    if (pipe_calc_positions(pc, tol, &n, &t) != 0)
        return -1;
    delete[] t;
    return n - 1;
}

}  // namespace

TEST(PipePositions, StraightSegmentGetsFourPositions)
{
    pcurve *pc = pipe_test_curve(3, {0, 0, 0, 0, 0, 10 / 3.0, 0, 0, 20 / 3.0, 0, 0, 10}, {0, 0, 0, 1, 1, 1});
    int n = 0;
    double *t = nullptr;
    ASSERT_EQ(0, pipe_calc_positions(pc, 0.001, &n, &t));
    ASSERT_EQ(4, n);
    EXPECT_DOUBLE_EQ(0, t[0]);
    EXPECT_DOUBLE_EQ(1 / 3.0, t[1]);
    EXPECT_DOUBLE_EQ(2 / 3.0, t[2]);
    EXPECT_DOUBLE_EQ(1, t[3]);
    delete[] t;
    free_pcurve(&pc);
}

TEST(PipePositions, QuarterCircleCountFollowsTheTolerance)
{
    pcurve *pc = pipe_quarter_cubic(100);
    // About sqrt(8 x 0.01 x 100) = 2.83 units of arc a step over 157.
    const int at_01 = pipe_interval_count(pc, 0.01);
    EXPECT_NEAR(56, at_01, 1);
    for (double tol : {0.1, 0.01, 0.001}) {
        SCOPED_TRACE(tol);
        // The steps grow by sqrt 2 exactly; the whole counts of intervals
        // as far as rounding each of them up lets them.
        const int a = pipe_interval_count(pc, tol), b = pipe_interval_count(pc, tol / 2);
        EXPECT_NEAR(a * std::sqrt(2.0), b, std::sqrt(2.0));
    }
    // The positions increase and every chord between neighbours keeps
    // within the tolerance of the curve at its middle.
    int n = 0;
    double *t = nullptr;
    ASSERT_EQ(0, pipe_calc_positions(pc, 0.01, &n, &t));
    for (int i = 0; i + 1 < n; i++) {
        ASSERT_LT(t[i], t[i + 1]);
        double a[3], b[3], m[3];
        pipe_curve_point(pc, t[i], a);
        pipe_curve_point(pc, t[i + 1], b);
        pipe_curve_point(pc, (t[i] + t[i + 1]) / 2, m);
        // Distance of m from the chord's line (all in z = 0).
        const double dx = b[0] - a[0], dy = b[1] - a[1];
        const double sag = std::fabs((m[0] - a[0]) * dy - (m[1] - a[1]) * dx) / std::hypot(dx, dy);
        EXPECT_LE(sag, 0.01 * 1.05) << i;
    }
    delete[] t;
    free_pcurve(&pc);
}

TEST(PipePositions, DoubleKnotGetsAPosition)
{
    // Two quarter-circle-like cubic spans meeting with a double knot at 0.4.
    pcurve *pc =
        pipe_test_curve(3, {100, 0, 0, 100, 55, 0, 55, 100, 0, 0, 100, 0, -55, 100, 0, -100, 55, 0, -100, 0, 0},
                        {0, 0, 0, 0.4, 0.4, 0.7, 1, 1, 1});
    int n = 0;
    double *t = nullptr;
    ASSERT_EQ(0, pipe_calc_positions(pc, 0.01, &n, &t));
    bool on_knot = false;
    for (int i = 0; i < n; i++)
        on_knot = on_knot || std::fabs(t[i] - 0.4) < 1e-12;
    EXPECT_TRUE(on_knot);
    EXPECT_GT(n, 40);
    delete[] t;
    free_pcurve(&pc);
}

TEST(PipePositions, ToleranceOfZeroOrBelowIsRefused)
{
    pcurve *pc = pipe_quarter_cubic(100);
    for (double tol : {0.0, -0.01}) {
        std::string log = prep_run_logged([&] { EXPECT_EQ(-1, pipe_interval_count(pc, tol)); });
        EXPECT_NE(std::string::npos, log.find("pipe tolerance")) << log;
    }
    free_pcurve(&pc);
}

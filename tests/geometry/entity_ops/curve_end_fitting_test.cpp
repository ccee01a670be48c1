// Bezier fits with imposed end points and end tangents, and their largest
// deviation.
#include "geometry/entity_ops/curve_end_fitting.h"

#include "geometry/kernels/bezier_forms.h"

#include "tests/geometry/random_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Tests Bezier fits against poles known beforehand: sampled data must give its own curve back, and
// cases worked out by hand cover the end conditions, the refusals and the deviation measure. The
// end points and end tangents settle the first two and last two poles, so only the poles between
// them depend on the inner points. Points, poles and tangents are flat arrays with dim values to a
// point, and the fit takes a pole count, degree + 1, not a degree.
struct end_tangent_case {
    int degree, npoints, dim;
};

}  // namespace

TEST(EndTangentFit, PolynomialDataIsReproduced)
{
    // The first row is the tightest: degree 4 has five poles, matched by exactly five points. The
    // other rows have more points than poles, yet the fit must still be exact because the data
    // lies on a curve of that degree.
    const end_tangent_case cases[] = {{4, 5, 3}, {4, 12, 2}, {5, 9, 3}, {7, 30, 3}, {9, 40, 3}, {12, 60, 2}};
    for (const end_tangent_case &c : cases) {
        const int n = c.degree, dim = c.dim;
        const std::vector<double> P = random_values((n + 1) * dim, 100u + n, -3.0, 3.0);
        std::vector<double> t(c.npoints), Q(c.npoints * dim), B(2 * dim);
        for (int i = 0; i < c.npoints; i++) {
            // Uneven parameters, ends at 0 and 1.
            const double s = (double)i / (c.npoints - 1);
            // This rises steadily from 0 to 1, so the parameters stay in order while crowding
            // towards both ends: s = 0.25 gives 0.0625 * 2.5 = 0.15625.
            t[i] = s * s * (3 - 2 * s);
            eval_bezier_deriv(P.data(), n, dim, t[i], B.data());
            for (int x = 0; x < dim; x++)
                Q[i * dim + x] = B[x];
        }
        std::vector<double> T0(dim), T1(dim);
        for (int x = 0; x < dim; x++) {
            // A Bezier curve's end derivative is the degree times the difference of its two
            // outermost poles. The tangents must carry this full length, not just the direction,
            // or the second and last but one poles would not come back.
            T0[x] = n * (P[dim + x] - P[x]);
            T1[x] = n * (P[n * dim + x] - P[(n - 1) * dim + x]);
        }
        std::vector<double> got(P.size());
        ASSERT_EQ(
            fit_bspline_with_end_tangents(Q.data(), c.npoints, t.data(), T0.data(), T1.data(), dim, n + 1, got.data()),
            0)
            << "degree " << n;
        for (size_t i = 0; i < P.size(); i++)
            EXPECT_NEAR(got[i], P[i], 1e-11) << "degree " << n;
        double dev = -1;
        ASSERT_EQ(calc_fit_max_deviation(Q.data(), c.npoints, t.data(), dim, n + 1, got.data(), &dev), 0);
        EXPECT_LT(dev, 1e-11);
    }
}

TEST(EndTangentFit, EndConditionsAndRefusals)
{
    // Four poles: the cubic of the end conditions alone; inner points,
    // however wild, change nothing.
    const double pts[12] = {0, 0, 0, 50, -40, 9, -30, 70, 1, 3, 0, 0};
    const double t[4] = {0, 0.3, 0.6, 1};
    const double T0[3] = {3, 3, 0}, T1[3] = {0, -6, 3};
    double poles[15];
    ASSERT_EQ(fit_bspline_with_end_tangents(pts, 4, t, T0, T1, 3, 4, poles), 0);
    // The second pole is the start plus T0 / 3, (1, 1, 0), and the third is the end minus T1 / 3,
    // (3, 0, 0) - (0, -2, 1) = (3, 2, -1).
    const double expect[12] = {0, 0, 0, 1, 1, 0, 3, 2, -1, 3, 0, 0};
    for (int i = 0; i < 12; i++)
        EXPECT_DOUBLE_EQ(poles[i], expect[i]);
    // Two points are enough for four poles.
    const double ends[6] = {0, 0, 0, 3, 0, 0}, t2[2] = {0, 1};
    ASSERT_EQ(fit_bspline_with_end_tangents(ends, 2, t2, T0, T1, 3, 4, poles), 0);

    // Five poles from four points: refused before anything is written.
    for (double &p : poles)
        p = 42.0;
    EXPECT_EQ(fit_bspline_with_end_tangents(pts, 4, t, T0, T1, 3, 5, poles), -1);
    for (double p : poles)
        EXPECT_EQ(p, 42.0);
    // Three poles cannot hold two end points and two end tangents independently, so four is the
    // smallest count accepted.
    EXPECT_EQ(fit_bspline_with_end_tangents(pts, 4, t, T0, T1, 3, 3, poles), -1);
    // Five points: one equation for P2.
    const double p5[15] = {0, 0, 0, 1, 1, 0, 2, 1.5, 0, 3, 1, 0, 4, 0, 0};
    const double t5[5] = {0, 0.25, 0.5, 0.75, 1};
    ASSERT_EQ(fit_bspline_with_end_tangents(p5, 5, t5, T0, T1, 3, 5, poles), 0);
    // Exact comparison: the outer poles must equal the end points themselves, with no rounding
    // from the solve. Index 12 is the x of the fifth pole.
    EXPECT_EQ(poles[0], 0.0);
    EXPECT_EQ(poles[12], 4.0);
}

TEST(EndTangentFit, DeviationIsTheLargestPointDistance)
{
    // The quadratic (0,0) (1,2) (2,0) against points off it: the largest
    // distance over the points, the ends included, measured at their
    // parameters.
    const double poles[6] = {0, 0, 1, 2, 2, 0};
    std::vector<double> t, Q;
    double expect = 0.0;
    for (int i = 0; i <= 20; i++) {
        const double s = i / 20.0;
        const double x = 2 * s, y = 4 * s * (1 - s);
        // The extra 0.05 puts the largest offset, about 0.06, on the last point, while the others
        // stay within 0.01, so a measure that left out the ends would fail. The offset is purely
        // in y, so its size is the distance at equal parameter; the nearest point of the curve
        // would be closer.
        const double off = 0.01 * std::sin(7.0 * i) + (i == 20 ? 0.05 : 0.0);
        t.push_back(s);
        Q.push_back(x);
        Q.push_back(y + off);
        expect = std::fmax(expect, std::fabs(off));
    }
    double dev = 0;
    ASSERT_EQ(calc_fit_max_deviation(Q.data(), 21, t.data(), 2, 3, poles, &dev), 0);
    EXPECT_NEAR(dev, expect, 1e-15);
}

// Sets of points at the same parameters fitted together with their own
// end tangents: each set's poles are those of its fit alone, bit for bit;
// a refusal writes nothing.
TEST(EndTangentFit, SetsFittedTogetherAsEachAlone)
{
    const int nsets = 15, npoints = 15;
    std::vector<double> params(npoints), Q(size_t(nsets) * npoints * 3), T0(nsets * 3), T1(nsets * 3);
    // The divisor is npoints - 1, which makes the last parameter exactly 1; the two must change
    // together.
    for (int i = 0; i < npoints; i++)
        params[size_t(i)] = i / 14.0;
    unsigned state = 99;
    auto next = [&state]() {
        // Unsigned arithmetic wraps, so the fixed seed gives the same values on each run, between
        // -10 and 10 in steps of 0.001.
        state = state * 1103515245u + 12345u;
        return double((state >> 8) % 20001) / 1000.0 - 10.0;
    };
    for (double &q : Q)
        q = next();
    for (int c = 0; c < nsets * 3; c++) {
        T0[size_t(c)] = next();
        T1[size_t(c)] = next();
    }
    // Four poles leave nothing to solve, five leave one free pole, and fifteen equal the number of
    // points, the largest count accepted here.
    for (int npoles : {4, 5, 10, 15}) {
        std::vector<double> together(size_t(nsets) * npoles * 3), alone(together.size());
        ASSERT_EQ(0, fit_bspline_with_end_tangents_sets(Q.data(), nsets, npoints, params.data(), T0.data(), T1.data(),
                                                        3, npoles, together.data()));
        for (int s = 0; s < nsets; s++)
            ASSERT_EQ(0, fit_bspline_with_end_tangents(&Q[size_t(s) * npoints * 3], npoints, params.data(), &T0[3 * s],
                                                       &T1[3 * s], 3, npoles, &alone[size_t(s) * npoles * 3]));
        EXPECT_EQ(0, memcmp(together.data(), alone.data(), sizeof(double) * alone.size())) << npoles << " poles";
    }
    // The buffer has room for sixteen poles a set, and its filler value shows up any write made
    // before either refusal.
    std::vector<double> out(size_t(nsets) * 16 * 3, 3.0), kept = out;
    EXPECT_EQ(-1, fit_bspline_with_end_tangents_sets(Q.data(), nsets, npoints, params.data(), T0.data(), T1.data(), 3,
                                                     16, out.data()));
    EXPECT_EQ(-1, fit_bspline_with_end_tangents_sets(Q.data(), nsets, npoints, params.data(), T0.data(), T1.data(), 3,
                                                     3, out.data()));
    EXPECT_EQ(kept, out);
}

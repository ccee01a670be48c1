/*
 * Checks the rational Bezier evaluators and the local conic evaluators against closed forms worked
 * out in the tests, and one Bezier against its B-spline equivalent. Derivative calls fill a stride
 * of point first, then first derivative, while point calls fill the point alone, so a test indexes
 * one buffer by 6 and the other by 3 or 2. Conic points are built in the conic's own axes, turned
 * by an angle where the kind takes one, and then moved to the centre.
 */
#include "geometry/kernels/bezier_eval.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/entity_ops/conic_local.h"

#include "tests/geometry/geometry_constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {}

TEST(RationalBezier, CubicEndsAndInteriorMatchBernsteinForm)
{
    const double P[4][3] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 2}};
    double h[16];
    for (int i = 0; i < 4; i++) {
        for (int c = 0; c < 3; c++)
            h[4 * i + c] = P[i][c];
        // With all weights 1 the denominator is 1 and its derivative 0, so the rational result
        // must equal the plain cubic computed below.
        h[4 * i + 3] = 1.0;
    }
    // t = 0.97 takes the derivative from the end of the triangle.
    for (double t : {0.0, 0.3, 0.5, 0.94, 0.97, 1.0}) {
        // A derivative call writes x, y, z and then dx, dy, dz, which is why the slope is read
        // from out[3 + c].
        double out[6], pt[3];
        ASSERT_EQ(eval_rational_bezier_deriv(h, 3, 3, t, out), 0);
        ASSERT_EQ(eval_rational_bezier_point(h, 3, 3, t, pt), 0);
        double s = 1 - t;
        for (int c = 0; c < 3; c++) {
            double want = s * s * s * P[0][c] + 3 * s * s * t * P[1][c] + 3 * s * t * t * P[2][c] + t * t * t * P[3][c];
            // Three times the quadratic Bernstein form of the pole differences. At t = 0 only the
            // first difference is left, giving 3 (P1 - P0) = (3, 6, 0).
            double d1 =
                3 * (s * s * (P[1][c] - P[0][c]) + 2 * s * t * (P[2][c] - P[1][c]) + t * t * (P[3][c] - P[2][c]));
            EXPECT_NEAR(out[c], want, 1e-14);
            EXPECT_NEAR(pt[c], want, 1e-14);
            EXPECT_NEAR(out[3 + c], d1, 1e-13) << "t " << t;
        }
    }
}

TEST(RationalBezier, QuarterCircleAgreesWithBsplineForm)
{
    // The middle weight is cos 45 degrees, which makes the quadratic an exact circle. At t = 0.5,
    // x = (0.25 + 0.5 w) / (0.5 + 0.5 w) = 0.7071, and y is the same.
    const double w = std::sqrt(0.5);
    const double h[12] = {1, 0, 0, 1, w, w, 0, w, 0, 1, 0, 1};  // (x w, y w, z w, w)
    // The B-spline takes plain poles with separate weights, so its middle pole is (1, 1, 0) where
    // h stores (w, w, 0, w).
    const double poles[9] = {1, 0, 0, 1, 1, 0, 0, 1, 0};
    const double weights[3] = {1, w, 1};
    const double knots[4] = {0, 0, 1, 1};
    for (int i = 0; i <= 20; i++) {
        double t = i / 20.0, bz[6], bs[6];
        eval_rational_bezier_deriv(h, 3, 2, t, bz);
        ASSERT_EQ(eval_bspline_curve_deriv(poles, 3, 2, knots, 1, weights, 3, 1, t, bs), 0);
        // The radius is tested by itself, since agreement of the two evaluators alone would not
        // show that the curve is a circle.
        EXPECT_NEAR(std::hypot(bz[0], bz[1]), 1.0, 1e-12);
        for (int c = 0; c < 6; c++)
            EXPECT_NEAR(bz[c], bs[c], 1e-12) << "t " << t << " c " << c;
    }
}

TEST(ConicLocal, ClosedFormsOfTheFourKinds)
{
    const double centre[3] = {1, -2, 5};
    const double th = 0.4, ct = std::cos(th), st = std::sin(th);
    const double a = 3, b = 2;
    // The values stay inside (-pi/2, pi/2), because the hyperbola's a / cos t and b tan t have
    // poles at the ends of that interval.
    const double ts[] = {-0.7, 0.0, 0.5, 1.2};
    double params[4];
    for (int i = 0; i < 4; i++)
        params[i] = ts[i];
    double arc[24], ell[24], par[24], hyp[24], pts[12];
    // With the last argument 0 the parameters are used as given; the start and end angles, both 0
    // here, do not scale them.
    eval_arc_deriv_local(centre, a, 0, 0, 4, params, 3, 0, arc);
    eval_ellipse_deriv_local(centre, a, b, 0, 0, th, 4, params, 3, 0, ell);
    eval_parabola_deriv_local(centre, a, 0, 0, th, 4, params, 3, 0, par);
    eval_hyperbola_deriv_local(centre, a, b, 0, 0, th, 4, params, 3, 0, hyp);
    for (int i = 0; i < 4; i++) {
        double t = ts[i];
        // Expected point and derivative in the conic's own axes, with the cosine and sine of its
        // rotation. The arc call has no rotation angle, hence 1 and 0.
        struct Want {
            const double *got;
            double X, Y, dX, dY, c, s;
        } wants[] = {
            {arc + 6 * i, a * std::cos(t), a * std::sin(t), -a * std::sin(t), a * std::cos(t), 1, 0},
            {ell + 6 * i, a * std::cos(t), b * std::sin(t), -a * std::sin(t), b * std::cos(t), ct, st},
            {par + 6 * i, t * t / (4 * a), t, t / (2 * a), 1, ct, st},
            {hyp + 6 * i, a / std::cos(t), b * std::tan(t), a * std::sin(t) / std::pow(std::cos(t), 2),
             b / std::pow(std::cos(t), 2), ct, st},
        };
        for (const Want &w : wants) {
            EXPECT_NEAR(w.got[0], centre[0] + w.X * w.c - w.Y * w.s, 1e-14);
            EXPECT_NEAR(w.got[1], centre[1] + w.X * w.s + w.Y * w.c, 1e-14);
            // Exact comparison is possible because the rotation stays in the plane and leaves z at
            // the centre's value.
            EXPECT_EQ(w.got[2], centre[2]);
            EXPECT_NEAR(w.got[3], w.dX * w.c - w.dY * w.s, 1e-14);
            EXPECT_NEAR(w.got[4], w.dX * w.s + w.dY * w.c, 1e-14);
            EXPECT_EQ(w.got[5], 0.0);
        }
    }
    // The point evaluators give the same points, 3 doubles a parameter.
    eval_hyperbola_points_local(centre, a, b, 0, 0, th, 4, params, 3, 0, pts);
    for (int i = 0; i < 4; i++)
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(pts[3 * i + c], hyp[6 * i + c]);
}

// The parabola's shape value is its focal length f: every point lies as far
// from the focus (f along the axis from the vertex) as from the directrix
// (f behind the vertex), at every scale, whichever way the axis points.
TEST(ConicLocal, AParabolaLiesAsFarFromItsFocusAsFromItsDirectrix)
{
    struct parabola_case {
        double f, theta;
        double t[3];
    } cases[] = {
        {0.25, 0.0, {-1, 0.1, 2}},
        {1.0, 1.1, {-3, 0, 3}},
        {3.0, -2.5, {-10, 4, 25}},
        {7600.0, 0.3, {-9000, 1500, 40000}},
    };
    const double centre[3] = {-4, 7, 1};
    for (const parabola_case &c : cases) {
        SCOPED_TRACE(c.f);
        double out[18], pts[9];
        eval_parabola_deriv_local(centre, c.f, 0, 0, c.theta, 3, c.t, 3, 0, out);
        eval_parabola_points_local(centre, c.f, 0, 0, c.theta, 3, c.t, 3, 0, pts);
        const double ax[2] = {std::cos(c.theta), std::sin(c.theta)};
        for (int i = 0; i < 3; i++) {
            const double *P = out + 6 * i;
            const double dx = P[0] - centre[0], dy = P[1] - centre[1];
            // Distance from the vertex along the axis; adding f gives the distance to the
            // directrix. For f = 1 and t = 3, along is 9 / 4 = 2.25, and both distances are 3.25.
            const double along = dx * ax[0] + dy * ax[1];
            const double to_focus = std::hypot(dx - c.f * ax[0], dy - c.f * ax[1]);
            // Rounding error grows with the coordinates, so the tolerance does too: for f = 7600
            // and t = 40000 the scale is about 60232. The floor of 1 keeps small cases from
            // getting too tight a bound.
            const double scale = std::fmax(1.0, std::fabs(along) + c.f);
            EXPECT_NEAR(to_focus, along + c.f, 1e-13 * scale) << c.t[i];
            // The ordinate is the parameter itself; the tangent its derivative.
            EXPECT_NEAR(-dx * ax[1] + dy * ax[0], c.t[i], 1e-13 * scale);
            EXPECT_NEAR(P[3] * ax[0] + P[4] * ax[1], c.t[i] / (2 * c.f), 1e-13 * scale);
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(pts[3 * i + k], P[k]);
        }
    }
}

TEST(ConicLocal, NormalisedParameterRunsFromStartToEndAndDerivativeIsPerRadian)
{
    const double centre[3] = {0, 0, 0};
    const double u[3] = {0, 0.5, 1};
    double out[18];
    // The final 1 selects normalised parameters: 0, 0.5 and 1 become the angles 0, pi/2 and pi.
    eval_arc_deriv_local(centre, 2, 0, kPi, 3, u, 3, 1, out);
    EXPECT_NEAR(out[0], 2, 1e-15);
    EXPECT_NEAR(out[6], 0, 1e-15);  // middle angle pi/2
    EXPECT_NEAR(out[7], 2, 1e-15);
    // A derivative by the normalised parameter would carry the extra factor pi and give about
    // -6.28 here.
    EXPECT_NEAR(out[9], -2, 1e-15);  // derivative by angle, length r
    EXPECT_NEAR(out[12], -2, 1e-15);
    double pts[6];
    eval_circle_points_local(centre, 2, 0, kPi, 3, u, 2, 1, pts);  // 2 doubles a point
    EXPECT_NEAR(pts[2], 0, 1e-15);
    EXPECT_NEAR(pts[3], 2, 1e-15);
    EXPECT_NEAR(pts[4], -2, 1e-15);
}

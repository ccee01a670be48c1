// Lines, circles, ellipses, parabolas and hyperbolas in their exact B-spline
// forms: points, first and second derivatives through the B-spline kernel,
// checked against each conic's implicit equation F(x, y) = 0 and the two
// identities that differentiating F(C(t)) = 0 gives, and, where the
// parameterisation is polynomial, against the closed form itself.
#include "geometry/kernels/bspline_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// F(x, y) = A0 x^2 + A1 y^2 + B0 x + B1 y + C in the plane z = 0.
struct implicit_conic {
    double A0, A1, B0, B1, C;
};

struct conic_form {
    std::string name;
    int degree;
    std::vector<double> poles;    // x, y, z per pole
    std::vector<double> weights;  // empty: not rational
    std::vector<double> knots;    // stored knots
    implicit_conic F;
};

// Tangent lines at P0 and P2 meet at P1; w1 = cos of the half sweep for an
// ellipse, cosh of the half sweep of the hyperbolic parameter for a
// hyperbola, 1 for a parabola.
std::vector<conic_form> conic_forms()
{
    const double r2 = std::sqrt(0.5);
    const double a = 3.0, b = 1.5;
    const double s = 0.8, ch = std::cosh(s), sh = std::sinh(s);
    const double P = 2.0, s0 = -1.0, s1 = 3.0;
    return {
        {"line",
         1,
         {1, 2, 0, 4, -2, 0},
         {},
         {0, 1},
         // 4 x + 3 y - 10 = 0 through (1, 2) and (4, -2)
         {0, 0, 4, 3, -10}},
        {"quarter circle", 2, {1, 0, 0, 1, 1, 0, 0, 1, 0}, {1, r2, 1}, {0, 0, 1, 1}, {1, 1, 0, 0, -1}},
        {"full circle",
         2,
         {1, 0, 0, 1, 1, 0, 0, 1, 0, -1, 1, 0, -1, 0, 0, -1, -1, 0, 0, -1, 0, 1, -1, 0, 1, 0, 0},
         {1, r2, 1, r2, 1, r2, 1, r2, 1},
         {0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1},
         {1, 1, 0, 0, -1}},
        {"quarter ellipse",
         2,
         {a, 0, 0, a, b, 0, 0, b, 0},
         {1, r2, 1},
         {0, 0, 2, 2},
         {1 / (a * a), 1 / (b * b), 0, 0, -1}},
        {"hyperbola arc",
         2,
         {a * ch, -b * sh, 0, a / ch, 0, 0, a * ch, b * sh, 0},
         {1, ch, 1},
         {0, 0, 1, 1},
         {1 / (a * a), -1 / (b * b), 0, 0, -1}},
        {"parabola arc",
         2,
         {s0 * s0 / P, s0, 0, s0 * s1 / P, (s0 + s1) / 2, 0, s1 * s1 / P, s1, 0},
         {},
         {0, 0, 1, 1},
         // x = y^2 / P
         {0, 1, -P, 0, 0}},
    };
}

}  // namespace

TEST(ConicNurbsForms, PointsAndTwoDerivativesSatisfyTheImplicitEquation)
{
    for (const conic_form &c : conic_forms()) {
        const int np = (int)c.poles.size() / 3;
        const int rational = c.weights.empty() ? 0 : 1;
        const double lo = c.knots.front(), hi = c.knots.back();
        for (int i = 0; i <= 16; i++) {
            double t = lo + (hi - lo) * i / 16.0, out[9];
            ASSERT_EQ(eval_bspline_curve_deriv(c.poles.data(), np, c.degree, c.knots.data(), rational,
                                               rational ? c.weights.data() : nullptr, 3, 2, t, out),
                      0)
                << c.name;
            const double x = out[0], y = out[1], dx = out[3], dy = out[4], ddx = out[6], ddy = out[7];
            const implicit_conic &F = c.F;
            double f = F.A0 * x * x + F.A1 * y * y + F.B0 * x + F.B1 * y + F.C;
            double gx = 2 * F.A0 * x + F.B0, gy = 2 * F.A1 * y + F.B1;
            // d/dt F(C) = grad F . C' and d2/dt2 F(C) = C'^T H C' + grad F . C''
            double f1 = gx * dx + gy * dy;
            double f2 = 2 * F.A0 * dx * dx + 2 * F.A1 * dy * dy + gx * ddx + gy * ddy;
            EXPECT_NEAR(f, 0.0, 1e-12) << c.name << " t " << t;
            EXPECT_NEAR(f1, 0.0, 1e-11) << c.name << " t " << t;
            EXPECT_NEAR(f2, 0.0, 1e-10) << c.name << " t " << t;
            EXPECT_EQ(out[2], 0.0);
            EXPECT_EQ(out[5], 0.0);
            EXPECT_EQ(out[8], 0.0);
        }
    }
}

TEST(ConicNurbsForms, PolynomialFormsMatchTheirClosedForms)
{
    // The parabola arc runs y = s0 + t (s1 - s0), x = y^2 / P; the line
    // runs P0 + t (P1 - P0) with no curvature.
    const double P = 2.0, s0 = -1.0, s1 = 3.0, ds = s1 - s0;
    const double par[9] = {s0 * s0 / P, s0, 0, s0 * s1 / P, (s0 + s1) / 2, 0, s1 * s1 / P, s1, 0};
    const double par_knots[4] = {0, 0, 1, 1};
    const double line[6] = {1, 2, 0, 4, -2, 0};
    const double line_knots[2] = {0, 1};
    for (double t : {0.0, 0.1, 0.25, 0.5, 0.9, 1.0}) {
        double out[9];
        ASSERT_EQ(eval_bspline_curve_deriv(par, 3, 2, par_knots, 0, nullptr, 3, 2, t, out), 0);
        double y = s0 + t * ds;
        const double want[9] = {y * y / P, y, 0, 2 * y * ds / P, ds, 0, 2 * ds * ds / P, 0, 0};
        for (int k = 0; k < 9; k++)
            EXPECT_NEAR(out[k], want[k], 1e-13) << "parabola t " << t << " k " << k;

        ASSERT_EQ(eval_bspline_curve_deriv(line, 2, 1, line_knots, 0, nullptr, 3, 2, t, out), 0);
        const double lwant[9] = {1 + 3 * t, 2 - 4 * t, 0, 3, -4, 0, 0, 0, 0};
        for (int k = 0; k < 9; k++)
            EXPECT_NEAR(out[k], lwant[k], 1e-14) << "line t " << t << " k " << k;
    }
}

#include "geometry/kernels/bezier_eval.h"
#include "geometry/kernels/bezier_forms.h"
#include "geometry/kernels/conic_placement.h"

#include "geometry/entity_ops/curve_eval.h"
#include "gco/records/rec_conic.h"

#include "tests/gco/capture.h"
#include "tests/geometry/geometry_constants.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <Geom_BezierCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#endif

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

double bernstein(int p, int i, double t)
{
    return binom(p, i) * std::pow(t, i) * std::pow(1.0 - t, p - i);
}

// Point and derivative of a polynomial Bezier from the Bernstein sums.
void bernstein_point(const std::vector<double> &P, int d, int m, double t, double *out)
{
    for (int x = 0; x < m; x++) {
        double s = 0.0, ds = 0.0;
        for (int i = 0; i <= d; i++) {
            s += bernstein(d, i, t) * P[i * m + x];
            if (i < d)
                ds += d * bernstein(d - 1, i, t) * (P[(i + 1) * m + x] - P[i * m + x]);
        }
        out[x] = s;
        out[m + x] = ds;
    }
}

}  // namespace

TEST(BezierDeriv, MatchesBernsteinSumsAtEndsMiddleAndBeyondTheStackCopy)
{
    struct row {
        int d, m;
    };
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    for (row r : {row{1, 3}, row{3, 3}, row{3, 2}, row{5, 4}, row{12, 3}, row{70, 4}}) {
        std::vector<double> P((r.d + 1) * r.m);
        for (double &v : P)
            v = u(gen);
        for (double t : {0.0, 0.25, 0.4999, 0.5, 0.75, 1.0}) {
            std::vector<double> got(2 * r.m), want(2 * r.m);
            eval_bezier_deriv(P.data(), r.d, r.m, t, got.data());
            bernstein_point(P, r.d, r.m, t, want.data());
            for (int x = 0; x < 2 * r.m; x++)
                EXPECT_NEAR(got[x], want[x], 1e-11 * (1.0 + std::fabs(want[x])) * r.d)
                    << "d " << r.d << " t " << t << " x " << x;
        }
    }
    // Exact ends: the end poles and d (P1 - P0), d (Pd - Pd-1).
    const std::vector<double> P = {0, 0, 1, 2, 3, 2, 4, 0};
    double out[4];
    eval_bezier_deriv(P.data(), 3, 2, 0.0, out);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[2], 3.0);
    EXPECT_EQ(out[3], 6.0);
    eval_bezier_deriv(P.data(), 3, 2, 1.0, out);
    EXPECT_EQ(out[0], 4.0);
    EXPECT_EQ(out[2], 3.0);
    EXPECT_EQ(out[3], -6.0);
    // Degree 1: the interpolation and the constant derivative.
    eval_bezier_deriv(P.data(), 1, 2, 0.3, out);
    EXPECT_NEAR(out[0], 0.3, 1e-15);
    EXPECT_NEAR(out[1], 0.6, 1e-15);
    EXPECT_EQ(out[2], 1.0);
    EXPECT_EQ(out[3], 2.0);
}

TEST(RationalBezierDeriv, AZeroWeightFailsInsteadOfGivingTheHomogeneousPoint)
{
    // Weights 1, -1, 1: w(t) = 1 - 4 t (1 - t) vanishes at t = 0.5.
    const double h[12] = {0, 0, 0, 1, -1, -1, 0, -1, 2, 0, 0, 1};
    double out[6];
    EXPECT_EQ(eval_rational_bezier_deriv(h, 3, 2, 0.5, out), -1);
    EXPECT_EQ(eval_rational_bezier_deriv(h, 3, 2, 0.0, out), 0);
    EXPECT_EQ(eval_rational_bezier_deriv(h, 3, 2, 0.97, out), 0);
    const double far[8] = {1, 1, 1, 0, 2, 2, 2, 1};  // w = t: zero at the start
    EXPECT_EQ(eval_rational_bezier_deriv(far, 3, 1, 0.0, out), -1);
    EXPECT_EQ(eval_rational_bezier_deriv(far, 3, 1, 0.99, out), 0);
    EXPECT_NEAR(out[0], 1.99 / 0.99, 1e-12);  // (0.01 (1, 1, 1) + 0.99 (2, 2, 2)) / 0.99
}

TEST(Bezier2d, UnitWeightsExactAndTheLimits)
{
    // A cubic with W = 1 everywhere.
    const double P[4][2] = {{0, 0}, {1, 3}, {3, 3}, {4, 0}};
    double h[12];
    for (int i = 0; i < 4; i++) {
        h[3 * i] = P[i][0];
        h[3 * i + 1] = P[i][1];
        h[3 * i + 2] = 1.0;
    }
    std::vector<double> flat = {0, 0, 1, 3, 3, 3, 4, 0};
    for (double t : {0.0, 0.2, 0.5, 0.9, 1.0}) {
        double out[4], want[4];
        ASSERT_EQ(eval_2d_bezier(h, 3, t, out), 0);
        bernstein_point(flat, 3, 2, t, want);
        for (int x = 0; x < 4; x++)
            EXPECT_NEAR(out[x], want[x], 1e-13) << "t " << t;
    }
    // At t = 1 the derivative comes from the last two poles: 3 (P3 - P2).
    double out[4];
    eval_2d_bezier(h, 3, 1.0, out);
    EXPECT_EQ(out[2], 3.0);
    EXPECT_EQ(out[3], -9.0);
    // Degree 20 is served, 21 refused without output.
    std::vector<double> big(3 * 22, 1.0);
    EXPECT_EQ(eval_2d_bezier(big.data(), 20, 0.3, out), 0);
    EXPECT_NEAR(out[0], 1.0, 1e-13);
    double untouched[4] = {7, 7, 7, 7};
    {
        // The refusal never reaches standard output, even with screen
        // output on; at the debug level the run log holds it.
        ProgressCapture log;
        g_run_log.screen_print_enabled = 1;
        g_run_log.progress_debug_enabled = 1;
        testing::internal::CaptureStdout();
        EXPECT_EQ(eval_2d_bezier(big.data(), 21, 0.3, untouched), 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_NE(log.text().find("eval_2d_bezier limitation - degree 21 requested, limit 20 \n"), std::string::npos);
        reset_run_log_state();
    }
    EXPECT_EQ(untouched[0], 7.0);
}

TEST(PowerBasis, CoefficientsOfKnownCubicsAndRandomSegments)
{
    const double P[4] = {0, 1, 2, 3};
    double a[4];
    convert_bezier_to_power_basis(P, 3, 1, a);
    EXPECT_EQ(a[0], 0.0);
    EXPECT_EQ(a[1], 3.0);
    EXPECT_EQ(a[2], 0.0);
    EXPECT_EQ(a[3], 0.0);
    std::mt19937 gen(2);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    for (int d = 1; d <= 9; d++) {
        std::vector<double> Q((d + 1) * 3), c((d + 1) * 3);
        for (double &v : Q)
            v = u(gen);
        convert_bezier_to_power_basis(Q.data(), d, 3, c.data());
        for (double t : {0.0, 0.3, 0.8, 1.0}) {
            double want[6];
            bernstein_point(Q, d, 3, t, want);
            for (int x = 0; x < 3; x++) {
                double s = 0.0;
                for (int i = d; i >= 0; i--)
                    s = s * t + c[i * 3 + x];
                EXPECT_NEAR(s, want[x], 1e-11 * std::pow(2.0, d));
            }
        }
    }
}

// Up to four coordinates are summed side by side, more one after another:
// a coordinate's coefficients must be the same bits either way (a segment
// of six coordinates against the same first ones alone), at every degree
// with its signed binomials made once (up to 32) and beyond.
TEST(PowerBasis, CoordinatesSideBySideKeepTheirBits)
{
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    // Wide segments of 6 and 19 coordinates (eight at a time, then one by
    // one): each coordinate against the same one in segments of 1 to 4.
    for (int wide : {6, 19})
        for (int d : {1, 3, 9, 32, 34}) {
            std::vector<double> Q6(size_t(d + 1) * wide), c6(Q6.size());
            for (double &v : Q6)
                v = u(gen);
            convert_bezier_to_power_basis(Q6.data(), d, wide, c6.data());
            for (int dim = 1; dim <= 4; dim++)
                for (int from = 0; from + dim <= wide; from += dim) {
                    std::vector<double> Q(size_t(d + 1) * dim), c(Q.size());
                    for (int i = 0; i <= d; i++)
                        for (int x = 0; x < dim; x++)
                            Q[size_t(i) * dim + x] = Q6[size_t(i) * wide + from + x];
                    convert_bezier_to_power_basis(Q.data(), d, dim, c.data());
                    for (int i = 0; i <= d; i++)
                        for (int x = 0; x < dim; x++)
                            EXPECT_EQ(
                                std::memcmp(&c[size_t(i) * dim + x], &c6[size_t(i) * wide + from + x], sizeof(double)),
                                0)
                                << "degree " << d << ", " << dim << " of " << wide << " coordinates, coefficient " << i
                                << " of " << from + x;
                }
        }
}

TEST(BezierFitRows, NormalEquationsFromBernsteinProducts)
{
    const std::vector<double> t = {0.0, 0.1, 0.35, 0.5, 0.62, 0.9, 1.0};
    const int m = (int)t.size();
    for (int npoles : {2, 3, 5, 8}) {
        const int p = npoles - 1;
        std::vector<double> M(npoles * npoles, -1.0), Pt(npoles * m), P1t(npoles * m);
        ASSERT_EQ(build_bezier_fit_matrix(m, t.data(), npoles, M.data(), Pt.data(), P1t.data()), 0);
        for (int b = 1; b <= p - 1; b++)
            for (int e = 0; e <= p; e++) {
                // sum over interior points of B_b B_e, without the row's C(p, b).
                double want = 0.0;
                for (int i = 1; i <= m - 2; i++)
                    want += bernstein(p, b, t[i]) / binom(p, b) * bernstein(p, e, t[i]);
                EXPECT_NEAR(M[(b - 1) * npoles + e], want, 1e-14) << npoles << " " << b << " " << e;
            }
        if (p >= 2) {
            EXPECT_EQ(Pt[2 * m + 2], t[2] * t[2]);
        }
        // The fit with fixed end tangents (calc_bernstein_basis) has the rows
        // of the inner poles 2 .. p - 2 of the same system.
        std::vector<double> B(npoles * npoles, -7.0), T(npoles * m), U(npoles * m);
        ASSERT_EQ(calc_bernstein_basis(m, t.data(), npoles, B.data(), T.data(), U.data()), 0);
        for (int j = 0; j <= npoles - 5; j++)
            for (int c = 0; c < npoles; c++)
                EXPECT_EQ(B[j * npoles + c], M[(j + 1) * npoles + c]);
        if (npoles <= 4) {
            EXPECT_EQ(B[0], -7.0);  // no row below order 5
        }
    }
    // Beyond the binomial table: refused, nothing written.
    std::vector<double> pt(1002 * m), p1t(1002 * m);
    double M1[1] = {5.0};
    EXPECT_EQ(build_bezier_fit_matrix(m, t.data(), 1001, M1, pt.data(), p1t.data()), -1);
    EXPECT_EQ(calc_bernstein_basis(m, t.data(), 1001, M1, pt.data(), p1t.data()), -1);
    EXPECT_EQ(build_bezier_fit_matrix(m, t.data(), 1, M1, pt.data(), p1t.data()), -1);
    EXPECT_EQ(M1[0], 5.0);
}

TEST(ConicPlacement, RotationAndTranslationMoveEveryPoint)
{
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double vtx[3] = {1, 2, 3};
    conic *c = create_conic(204, vtx, 0.3, 4.0, 2.0, 0.0, 2 * kPi, I);
    ASSERT_NE(c, nullptr);
    // A rotation about z by 90 degrees as a row-vector map: p . M.
    const double M[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const double params[3] = {0.0, 1.0, 2.5};
    double before[9], after[9];
    eval_conic(c, 3, params, 0, before);
    ASSERT_EQ(rotate_conic(M, c), 0);
    eval_conic(c, 3, params, 0, after);
    for (int k = 0; k < 3; k++) {
        const double *p = before + 3 * k;
        double q[3] = {p[0] * M[0] + p[1] * M[3] + p[2] * M[6], p[0] * M[1] + p[1] * M[4] + p[2] * M[7],
                       p[0] * M[2] + p[1] * M[5] + p[2] * M[8]};
        for (int x = 0; x < 3; x++)
            EXPECT_NEAR(after[3 * k + x], q[x], 1e-14);
    }
    const double v[3] = {10, -5, 0.5};
    ASSERT_EQ(translate_conic(v, c), 0);
    eval_conic(c, 3, params, 0, before);
    for (int k = 0; k < 3; k++)
        for (int x = 0; x < 3; x++)
            EXPECT_NEAR(before[3 * k + x], after[3 * k + x] + v[x], 1e-13);
    EXPECT_EQ(rotate_conic(M, nullptr), -1);
    EXPECT_EQ(translate_conic(v, nullptr), -1);
    free_conic(&c);
}

#ifdef QX_HAVE_OCCT
TEST(BezierDeriv, AgreesWithOpenCascade)
{
    std::mt19937 gen(9);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    for (int d = 1; d <= 12; d++) {
        std::vector<double> P((d + 1) * 3);
        TColgp_Array1OfPnt A(1, d + 1);
        for (int i = 0; i <= d; i++) {
            for (int x = 0; x < 3; x++)
                P[3 * i + x] = u(gen);
            A.SetValue(i + 1, gp_Pnt(P[3 * i], P[3 * i + 1], P[3 * i + 2]));
        }
        Handle(Geom_BezierCurve) ref = new Geom_BezierCurve(A);
        for (int i = 0; i <= 100; i++) {
            double t = i / 100.0, out[6];
            eval_bezier_deriv(P.data(), d, 3, t, out);
            gp_Pnt Q;
            gp_Vec V;
            ref->D1(t, Q, V);
            const double want[6] = {Q.X(), Q.Y(), Q.Z(), V.X(), V.Y(), V.Z()};
            // Both against the Bernstein sums in extended precision; to
            // each other within their combined rounding.
            long double exact[6];
            for (int x = 0; x < 3; x++) {
                long double s = 0, ds = 0, tl = t;
                for (int k = 0; k <= d; k++) {
                    long double b = (long double)binom(d, k) * std::pow(tl, (long double)k) *
                                    std::pow(1.0L - tl, (long double)(d - k));
                    s += b * P[3 * k + x];
                    if (k < d)
                        ds += (long double)d * binom(d - 1, k) * std::pow(tl, (long double)k) *
                              std::pow(1.0L - tl, (long double)(d - 1 - k)) *
                              ((long double)P[3 * (k + 1) + x] - P[3 * k + x]);
                }
                exact[x] = s;
                exact[3 + x] = ds;
            }
            for (int x = 0; x < 6; x++) {
                const double scale = 1.0 + std::fabs(want[x]);
                EXPECT_NEAR(out[x], (double)exact[x], 1e-12 * scale * d);
                EXPECT_NEAR(out[x], want[x], 1e-11 * scale * d);
            }
        }
    }
}
#endif

// Rational quadratics and cubics in space are evaluated by unrolled
// passes; a point must be the one de Casteljau's passes over the weighted
// poles give written out, bit for bit, a weight near zero included.
TEST(RationalBezierPoint, SpaceQuadraticsAndCubicsAsThePassesWrittenOut)
{
    std::mt19937 gen(17);
    std::uniform_real_distribution<double> u(-3.0, 3.0), w(0.2, 2.0);
    for (int degree : {2, 3}) {
        for (int round = 0; round < 20; round++) {
            std::vector<double> h(size_t(4 * (degree + 1)));
            for (int i = 0; i <= degree; i++) {
                const double wi = round == 7 ? 1e-5 : w(gen);
                for (int c = 0; c < 3; c++)
                    h[size_t(4 * i + c)] = wi * u(gen);
                h[size_t(4 * i + 3)] = wi;
            }
            for (double t : {0.0, 1.0 / 14.0, 0.5, 0.9, 1.0}) {
                std::vector<double> v = h;
                for (int i = 0; i < degree; i++)
                    for (int j = 0; j < 4 * (degree - i); j++)
                        v[size_t(j)] += t * (v[size_t(j + 4)] - v[size_t(j)]);
                double want[3], got[3];
                for (int c = 0; c < 3; c++)
                    want[c] = std::fabs(v[3]) > 1e-4 ? v[size_t(c)] / v[3] : v[size_t(c)];
                EXPECT_EQ(0, eval_rational_bezier_point(h.data(), 3, degree, t, got));
                EXPECT_EQ(0, std::memcmp(want, got, sizeof got)) << degree << " " << round << " " << t;
            }
        }
    }
}

#include "geometry/kernels/bspline_basis.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/curve_lengths.h"
#include "geometry/kernels/pcurve_inversion.h"
#include "geometry/kernels/pcurve_sample_search.h"
#include "geometry/kernels/pcurve_span_eval.h"
#include "geometry/kernels/segment_distribution.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"

#include "tests/geometry/occt_reference.h"
#include "tests/geometry/random_curves.h"

#include "tests/geometry/geometry_constants.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <BSplCLib.hxx>
#include <math_Matrix.hxx>
#endif

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// l-th derivative of the Bernstein polynomial B_{i,p} on [0, 1] at t, from
// its power form.
double bernstein_deriv(int p, int i, int l, double t)
{
    double sum = 0.0;
    for (int j = 0; j <= p - i; j++) {
        // B_{i,p} = C(p,i) sum_j (-1)^j C(p-i,j) t^(i+j)
        int e = i + j;
        if (e < l)
            continue;
        double f = 1.0;
        for (int r = 0; r < l; r++)
            f *= e - r;
        sum += ((j % 2) ? -1.0 : 1.0) * binom(p - i, j) * f * std::pow(t, e - l);
    }
    return binom(p, i) * sum;
}

}  // namespace

TEST(KnotSpan, ChoiceAtKnotsEndsAndEmptyEndSpans)
{
    struct row {
        std::vector<double> U;
        int k;
        double t;
        int span;
    };
    const std::vector<row> rows = {
        {{0, 0, 0, 1, 2, 2, 2}, 3, 0.0, 0},  // start of the domain
        {{0, 0, 0, 1, 2, 2, 2}, 3, 0.5, 0},
        {{0, 0, 0, 1, 2, 2, 2}, 3, 1.0, 0},  // an interior knot ends its left span
        {{0, 0, 0, 1, 2, 2, 2}, 3, 1.0 + 1e-6, 1},
        {{0, 0, 0, 1, 2, 2, 2}, 3, 2.0, 1},     // the end knot: the last span
        {{0, 0, 0, 1, 2, 2, 2}, 3, -7.0, 0},    // before the start: the first span
        {{0, 0, 0, 1, 2, 2, 2}, 3, 9.0, 1},     // beyond the end: the last span
        {{0, 0, 0, 0, 1, 2, 2, 2}, 2, 0.0, 2},  // empty first span skipped
        {{0, 0, 0, 0, 1, 2, 2, 2}, 2, -1.0, 2},
        {{0, 0, 1, 2, 2, 2, 2}, 2, 2.0, 1},  // empty last spans skipped
        {{0, 0, 1, 2, 2, 2, 2}, 2, 5.0, 1},
        {{0, 0, 1, 1, 2, 2}, 2, 1.0, 0},  // double interior knot
        {{0, 0, 1, 1, 2, 2}, 2, 1.5, 2},
    };
    for (const row &r : rows) {
        const int n = (int)r.U.size();
        for (int hint : {-1, 0, 1, 2, 7}) {
            int span = hint;
            ASSERT_EQ(find_knot_span(n, r.k, r.U.data(), r.t, &span), 0);
            EXPECT_EQ(span, r.span) << "t " << r.t << " hint " << hint;
            // The span is never empty.
            int L = span + r.k - 1;
            EXPECT_LT(r.U[L], r.U[L + 1]);
        }
    }
    int span = -1;
    const double flat[4] = {1, 1, 1, 1};
    EXPECT_EQ(find_knot_span(4, 2, flat, 1.0, &span), -1);  // no range
    EXPECT_EQ(find_knot_span(3, 2, flat, 1.0, &span), -1);  // fewer than 2k knots
}

TEST(KnotSpan, KnotsBunchedAtOneEndOrAnEmptyDomainHaveNoSpan)
{
    // Each vector's basis would read knots before U[0] or after U[n-1] on
    // any span the search could pick: the answer is "no span", whatever
    // the parameter or hint.
    struct row {
        const char *name;
        std::vector<double> U;
        int k;
    };
    const std::vector<row> rows = {
        {"cubic, every knot from k-1 on equal", {0, 1, 1, 1, 1, 1}, 3},
        {"cubic, every knot up to n-k equal", {0, 0, 0, 0, 0, 1}, 3},
        {"cubic, domain below the knot tolerance", {0, 0, 0, 1e-9, 1, 1}, 3},
        {"quadratic, domain of zero length", {0, 0.5, 0.5, 1}, 2},
    };
    for (const row &r : rows) {
        const int n = (int)r.U.size();
        for (double t : {-1.0, 0.0, 0.5, 1.0, 2.0})
            for (int hint : {-1, 0, 1}) {
                int span = hint;
                EXPECT_EQ(find_knot_span(n, r.k, r.U.data(), t, &span), -1)
                    << r.name << " t " << t << " gave span " << span;
                std::vector<double> T(3 * (r.k + 1), -7.0);
                span = hint;
                EXPECT_EQ(find_span_and_basis_derivs(n, r.k, r.U.data(), t, 2, T.data(), &span), -1)
                    << r.name << " t " << t;
                double tt = t;
                EXPECT_EQ(locate_knot_span(n, r.k, r.U.data(), &tt, -1, 0.0, 1), -1) << r.name;
            }
    }
    // A short domain that is still longer than the tolerance keeps its span.
    const double short_domain[6] = {0, 0, 0, 1e-6, 1, 1};
    int span = -1;
    EXPECT_EQ(find_knot_span(6, 3, short_domain, 5e-7, &span), 0);
    EXPECT_EQ(span, 0);
}

TEST(KnotSpan, EveryCallerRefusesACurveWhoseKnotsLeaveNoSpan)
{
    // A cubic of four poles whose stored knots are 0, 1, 1, 1, 1, 1: the
    // span search finds nothing, and each caller must answer failure
    // instead of evaluating a basis before the knot array.
    const double P[16] = {0, 0, 0, 1, 1, 2, 0, 1, 2, 2, 0, 1, 3, 0, 0, 1};
    const double K[6] = {0, 1, 1, 1, 1, 1};
    const double o[3] = {0, 0, 0}, r[2] = {0, 1};
    pcurve *pc = create_pcurve(702, 3, 4, P, K, o, 0, r, 0, 0, 0, 0, 0);
    ASSERT_NE(pc, nullptr);
    double length = -1.0;
    EXPECT_EQ(calc_pcurve_length(pc, &length), -1);
    EXPECT_EQ(length, -1.0);

    const double saved_tol = translator_options.surf_facet_tol;
    translator_options.surf_facet_tol = 0.01;
    std::vector<double> counts(4 * (4 + 3)), params(counts.size());
    std::vector<int32_t> flags(counts.size());
    int m = 0;
    EXPECT_EQ(calc_bspline_segment_distribution(pc, counts.data(), params.data(), flags.data(), &m), -1);
    translator_options.surf_facet_tol = saved_tol;

    const double half = 0.5;
    double out[6];
    int spans[1] = {0};
    EXPECT_EQ(eval_nurbs_pcurve_at_spans(pc, 1, &half, 0, spans, 0, out), -1);

    const double Q[3] = {1.5, 1.0, 0.0};
    double foot[3], t = 0.0, dist = 0.0;
    EXPECT_NE(invert_point_on_pcurve(pc, Q, 1e-6, foot, &t, &dist), 0);
    double point[3], param = 0.0;
    int code = -2;
    const int located = locate_point_on_pcurve_samples(pc, Q, 1e-6, point, &param, &dist, &code);
    EXPECT_TRUE(located != 0 || code == -1) << "located " << located << " code " << code;
    free_pcurve(&pc);
}

TEST(BasisDerivs, PartitionOfUnityOnRandomClampedVectors)
{
    for (int degree = 1; degree <= 7; degree++)
        for (unsigned seed = 1; seed <= 4; seed++) {
            random_curve c = make_random_curve(100 * degree + seed, degree, degree + 9, -1.0, 3.0);
            const int n = (int)c.knots.size(), nd = degree + 1, w = degree + 1;
            std::vector<double> T((nd + 1) * w);
            int span = -1;
            for (int i = 0; i < 1000; i++) {
                double t = -1.0 + 4.0 * i / 999.0;
                ASSERT_EQ(find_span_and_basis_derivs(n, degree, c.knots.data(), t, nd, T.data(), &span), 0);
                ASSERT_GE(span, 0);
                ASSERT_LE(span, c.npoles - 1 - degree);
                double s0 = 0.0;
                for (int j = 0; j <= degree; j++) {
                    s0 += T[j];
                    EXPECT_GE(T[j], -1e-14);
                    EXPECT_EQ(T[nd * w + j], 0.0);  // an order above the degree
                }
                EXPECT_NEAR(s0, 1.0, 1e-13);
                for (int l = 1; l < nd; l++) {
                    double sl = 0.0, scale = 0.0;
                    for (int j = 0; j <= degree; j++) {
                        sl += T[l * w + j];
                        scale += std::fabs(T[l * w + j]);
                    }
                    EXPECT_NEAR(sl, 0.0, 1e-12 * (1.0 + scale)) << "degree " << degree << " l " << l;
                }
            }
        }
}

TEST(BasisDerivs, SingleSpanIsBernstein)
{
    for (int p = 1; p <= 6; p++) {
        std::vector<double> U(2 * p);
        for (int i = 0; i < p; i++) {
            U[i] = 0.0;
            U[p + i] = 1.0;
        }
        std::vector<double> T((p + 1) * (p + 1));
        for (double t : {0.0, 0.13, 0.5, 0.77, 1.0}) {
            int span = -1;
            ASSERT_EQ(find_knot_span(2 * p, p, U.data(), t, &span), 0);
            EXPECT_EQ(span, 0);
            ASSERT_EQ(eval_bspline_basis_derivs(p, U.data(), t, p, span, T.data()), 0);
            for (int l = 0; l <= p; l++)
                for (int i = 0; i <= p; i++)
                    EXPECT_NEAR(T[l * (p + 1) + i], bernstein_deriv(p, i, l, t), 1e-12 * (1.0 + std::pow(2.0 * p, l)))
                        << "p " << p << " l " << l << " i " << i << " t " << t;
        }
    }
}

// The values alone and the values with their first derivatives are asked
// most and take their own way: they must be the leading rows of the whole
// table bit for bit (the same sums in the same order), on knots, between
// them and outside the domain, up to the degree 9 of the model's patches.
TEST(BasisDerivs, FewerDerivativesAreTheLeadingRowsBitForBit)
{
    for (int degree = 1; degree <= 9; degree++)
        for (unsigned seed = 1; seed <= 3; seed++) {
            random_curve c = make_random_curve(700 * degree + seed, degree, degree + 6, -1.0, 3.0);
            const int n = (int)c.knots.size(), w = degree + 1;
            std::vector<double> params;
            for (int i = 0; i <= 200; i++)
                params.push_back(-1.2 + 4.4 * i / 200.0);
            params.insert(params.end(), c.knots.begin(), c.knots.end());
            for (double t : params) {
                std::vector<double> all(3 * w), one(2 * w), none(w);
                int span = -1;
                ASSERT_EQ(find_span_and_basis_derivs(n, degree, c.knots.data(), t, 2, all.data(), &span), 0);
                ASSERT_EQ(eval_bspline_basis_derivs(degree, c.knots.data(), t, 1, span, one.data()), 0);
                ASSERT_EQ(eval_bspline_basis_derivs(degree, c.knots.data(), t, 0, span, none.data()), 0);
                for (int i = 0; i < 2 * w; i++)
                    ASSERT_EQ(std::memcmp(&one[i], &all[i], sizeof(double)), 0)
                        << "degree " << degree << " t " << t << " entry " << i;
                for (int i = 0; i < w; i++)
                    ASSERT_EQ(std::memcmp(&none[i], &all[i], sizeof(double)), 0)
                        << "degree " << degree << " t " << t << " entry " << i;
            }
        }
    // And against the closed form on one span: the Bernstein polynomials.
    for (int p = 1; p <= 9; p++) {
        std::vector<double> U(2 * p);
        for (int i = 0; i < p; i++) {
            U[i] = 0.0;
            U[p + i] = 1.0;
        }
        for (double t : {0.0, 0.31, 1.0}) {
            std::vector<double> T(2 * (p + 1));
            ASSERT_EQ(eval_bspline_basis_derivs(p, U.data(), t, 1, 0, T.data()), 0);
            for (int l = 0; l <= 1; l++)
                for (int i = 0; i <= p; i++)
                    EXPECT_NEAR(T[l * (p + 1) + i], bernstein_deriv(p, i, l, t), 1e-12 * (1.0 + 2.0 * p * l))
                        << "p " << p << " l " << l << " i " << i << " t " << t;
        }
    }
}

// Cox-de Boor's triangle with each knot difference divided where it is used,
// as the basis ran before it kept a span's reciprocals.
void basis_dividing_in_place(int k, const double *U, double t, int nd, int s, double *T)
{
    const int w = k + 1, L = s + k - 1;
    for (int i = 0; i < (nd + 1) * w; i++)
        T[i] = 0.0;
    T[k] = 1.0;
    for (int j = 2; j <= k + 1; j++) {
        const int c0 = k + 1 - j;
        double m = 1.0 / (U[L + 1] - U[L + 2 - j]);
        double r = (U[L + 1] - t) * m;
        for (int l = nd; l >= 1; l--)
            T[l * w + c0] = r * T[l * w + c0 + 1] - l * m * T[(l - 1) * w + c0 + 1];
        T[c0] = r * T[c0 + 1];
        double mp = m, q = 1.0 - r;
        for (int i = L + 2 - j; i <= L - 1; i++) {
            const int c = i - (L - k);
            m = 1.0 / (U[i + j] - U[i + 1]);
            r = (U[i + j] - t) * m;
            for (int l = nd; l >= 1; l--)
                T[l * w + c] = l * mp * T[(l - 1) * w + c] + q * T[l * w + c] + r * T[l * w + c + 1] -
                               l * m * T[(l - 1) * w + c + 1];
            T[c] = q * T[c] + r * T[c + 1];
            mp = m;
            q = 1.0 - r;
        }
        for (int l = nd; l >= 1; l--)
            T[l * w + k] = l * mp * T[(l - 1) * w + k] + q * T[l * w + k];
        T[k] = q * T[k];
    }
}

// The basis keeps the reciprocal knot differences of the spans it was last
// asked in. Every table must be the one the triangle dividing in place
// gives, bit for bit: for the values alone, the first and the second
// derivatives, up to the degree 9 of the model's patches and above the
// degrees kept (16); with many curves asked in turn (more spans than are
// kept), and with the knots of one array changed in place between two calls
// in the same span (a vector freed and another allocated where it was).
TEST(BasisDerivs, KeptReciprocalsGiveTheDividedTableBitForBit)
{
    const int degrees[] = {1, 2, 3, 5, 9, 16};
    std::vector<random_curve> curves;
    for (int degree : degrees)
        for (unsigned seed = 1; seed <= 4; seed++)
            curves.push_back(make_random_curve(900 * degree + seed, degree, degree + 5, -1.0, 3.0));
    auto expect_divided = [](const random_curve &c, const std::vector<double> &U, double t, int nd, const char *what) {
        const int degree = c.degree, n = (int)U.size(), w = degree + 1;
        int span = -1;
        ASSERT_EQ(find_knot_span(n, degree, U.data(), t, &span), 0);
        std::vector<double> got((nd + 1) * w, -7.0), want((nd + 1) * w, -9.0);
        ASSERT_EQ(eval_bspline_basis_derivs(degree, U.data(), t, nd, span, got.data()), 0);
        basis_dividing_in_place(degree, U.data(), t, nd, span, want.data());
        for (int i = 0; i < (nd + 1) * w; i++)
            ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof(double)), 0)
                << what << ": degree " << degree << " nd " << nd << " t " << t << " entry " << i;
    };
    // Each parameter asked of every curve in turn: no span stays kept long.
    for (int i = 0; i <= 40; i++) {
        const double t = -1.2 + 4.4 * i / 40.0;
        for (const random_curve &c : curves)
            for (int nd = 0; nd <= 2; nd++)
                expect_divided(c, c.knots, t, nd, "in turn");
    }
    // One array, its knots moved in place between calls at one parameter, so
    // that the array stays and the knots do not.
    for (const random_curve &c : curves) {
        std::vector<double> U = c.knots;
        for (int round = 0; round < 3; round++) {
            for (int nd = 0; nd <= 2; nd++)
                expect_divided(c, U, 0.9, nd, "moved knots");
            for (double &u : U)
                u = 1.25 * u + 0.1;
        }
    }
}

TEST(BasisDerivs, ParameterAHairBeforeTheStartIsSnapped)
{
    const double U[6] = {0, 0, 0.4, 0.7, 1, 1};  // degree 2, 5 poles
    const double R = 1.0;
    double at0[6], near[6];
    int span = -1;
    ASSERT_EQ(find_span_and_basis_derivs(6, 2, U, 0.0, 1, at0, &span), 0);
    span = -1;
    ASSERT_EQ(find_span_and_basis_derivs(6, 2, U, 0.0 - 5e-11 * R, 1, near, &span), 0);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(near[i], at0[i]);
    // The same near the end.
    span = -1;
    ASSERT_EQ(find_span_and_basis_derivs(6, 2, U, 1.0, 1, at0, &span), 0);
    span = -1;
    ASSERT_EQ(find_span_and_basis_derivs(6, 2, U, 1.0 + 5e-11, 1, near, &span), 0);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(near[i], at0[i]);
}

TEST(RationalDerivatives, QuarterCircleAndItsLimits)
{
    const double w = std::sqrt(0.5);
    const double poles[9] = {1, 0, 0, 1, 1, 0, 0, 1, 0};
    const double weights[3] = {1, w, 1};
    const double U[4] = {0, 0, 1, 1};
    double T[3 * 3], out[12];
    for (int i = 0; i <= 50; i++) {
        double t = i / 50.0;
        int span = -1;
        ASSERT_EQ(find_span_and_basis_derivs(4, 2, U, t, 2, T, &span), 0);
        ASSERT_EQ(eval_rational_derivatives(poles, weights, 2, 1, 3, 2, T, span, nullptr, out), 0);
        EXPECT_NEAR(std::hypot(out[0], out[1]), 1.0, 1e-15);
        EXPECT_NEAR(out[0] * out[3] + out[1] * out[4], 0.0, 1e-14);  // C . C' = 0
    }
    int span = -1;
    find_span_and_basis_derivs(4, 2, U, 0.0, 2, T, &span);
    const double origin[3] = {10, 20, 30};
    ASSERT_EQ(eval_rational_derivatives(poles, weights, 2, 1, 3, 1, T, span, origin, out), 0);
    EXPECT_DOUBLE_EQ(out[0], 11.0);  // origin on the point only
    EXPECT_DOUBLE_EQ(out[1], 20.0);
    EXPECT_NEAR(out[3], 0.0, 1e-15);
    EXPECT_NEAR(out[4], std::sqrt(2.0), 1e-15);  // C'(0) = (0, sqrt 2)
    EXPECT_NEAR(out[5], 0.0, 1e-15);

    // Third derivatives of a rational curve: zero rows after a warning,
    // first and second still right.
    double T4[4 * 3], full[12], two[9];
    span = -1;
    find_span_and_basis_derivs(4, 2, U, 0.3, 3, T4, &span);
    eval_rational_derivatives(poles, weights, 2, 1, 3, 2, T4, span, nullptr, two);
    testing::internal::CaptureStdout();
    ASSERT_EQ(eval_rational_derivatives(poles, weights, 2, 1, 3, 3, T4, span, nullptr, full), 0);
    std::string said = testing::internal::GetCapturedStdout();
    if (!said.empty()) {
        EXPECT_EQ(said, "Warning - request for 3 derivatives of rational curve not supported\n");
    }
    for (int i = 0; i < 9; i++)
        EXPECT_DOUBLE_EQ(full[i], two[i]);
    for (int i = 9; i < 12; i++)
        EXPECT_EQ(full[i], 0.0);

    // Refused: a rational dimension beyond the working sums, and a weight
    // sum of zero (the point is at infinity).
    double p4[12] = {0};
    EXPECT_EQ(eval_rational_derivatives(p4, weights, 2, 1, 4, 1, T, 0, nullptr, out), -1);
    const double zero_w[3] = {0, 0, 0};
    EXPECT_EQ(eval_rational_derivatives(poles, zero_w, 2, 1, 3, 1, T, 0, nullptr, out), -1);
    // A polynomial curve of any dimension and order is served.
    double p5[15] = {0, 1, 2, 3, 4, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
    double o5[5 * 4];
    EXPECT_EQ(eval_rational_derivatives(p5, nullptr, 2, 0, 5, 3, T4, 0, nullptr, o5), 0);
}

TEST(BasisDerivs, EvaluatorsAgreeWithTheCurveEvaluator)
{
    // The 13.102 evaluator runs on the same kernel: hinted walks along the
    // curve give the values of a fresh search.
    random_curve c = make_random_curve(7, 3, 20);
    const int n = (int)c.knots.size();
    int hint = -1;
    for (int i = 0; i <= 300; i++) {
        double t = i / 300.0, a[9], b[9], T[12];
        ASSERT_EQ(eval_bspline_curve_deriv_hinted(c.poles.data(), c.npoles, 3, c.knots.data(), 1, c.weights.data(), 3,
                                                  2, t, a, &hint),
                  0);
        int span = -1;
        find_span_and_basis_derivs(n, 3, c.knots.data(), t, 2, T, &span);
        eval_rational_derivatives(c.poles.data(), c.weights.data(), 3, 1, 3, 2, T, span, nullptr, b);
        for (int x = 0; x < 9; x++)
            EXPECT_EQ(a[x], b[x]);
    }
}

#ifdef QX_HAVE_OCCT
TEST(BasisDerivs, AgreeWithOpenCascade)
{
    for (int degree = 1; degree <= 5; degree++) {
        random_curve c = make_random_curve(31 * degree, degree, degree + 12, 0.0, 2.0);
        const int n = (int)c.knots.size(), w = degree + 1;
        std::vector<double> flat;
        flat.push_back(c.knots.front());
        flat.insert(flat.end(), c.knots.begin(), c.knots.end());
        flat.push_back(c.knots.back());
        TColStd_Array1OfReal FK(1, (int)flat.size());
        for (size_t i = 0; i < flat.size(); i++)
            FK.SetValue((int)i + 1, flat[i]);
        Handle(Geom_BSplineCurve) rat =
            occt_curve_of(c.poles.data(), c.weights.data(), c.knots.data(), c.npoles, degree);
        Handle(Geom_BSplineCurve) poly = occt_curve_of(c.poles.data(), nullptr, c.knots.data(), c.npoles, degree);
        std::vector<double> T(3 * w);
        int span = -1;
        for (int i = 0; i <= 1000; i++) {
            double t = 2.0 * i / 1000.0;
            ASSERT_EQ(find_span_and_basis_derivs(n, degree, c.knots.data(), t, 2, T.data(), &span), 0);
            // Open CASCADE's flat knot index of the span start (1-based,
            // full vector), from our span number.
            const int first = span + degree + 1;
            math_Matrix B(1, 3, 1, w);
            Standard_Integer firstNonZero = 0;
            ASSERT_EQ(BSplCLib::EvalBsplineBasis(2, degree + 1, FK, t, firstNonZero, B), 0);
            ASSERT_EQ(firstNonZero, first - degree);
            for (int l = 0; l < 3 && l <= degree; l++)
                for (int j = 0; j < w; j++)
                    EXPECT_NEAR(T[l * w + j], B(l + 1, j + 1), 1e-12 * std::pow(10.0, l))
                        << "degree " << degree << " t " << t;
            double ours[9], poly_ours[9];
            eval_rational_derivatives(c.poles.data(), c.weights.data(), degree, 1, 3, 2, T.data(), span, nullptr, ours);
            eval_rational_derivatives(c.poles.data(), nullptr, degree, 0, 3, 2, T.data(), span, nullptr, poly_ours);
            gp_Pnt P;
            gp_Vec V1, V2;
            rat->D2(t, P, V1, V2);
            const double ref[9] = {P.X(), P.Y(), P.Z(), V1.X(), V1.Y(), V1.Z(), V2.X(), V2.Y(), V2.Z()};
            poly->D2(t, P, V1, V2);
            const double pref[9] = {P.X(), P.Y(), P.Z(), V1.X(), V1.Y(), V1.Z(), V2.X(), V2.Y(), V2.Z()};
            for (int x = 0; x < 9; x++) {
                double scale = 1.0 + std::fabs(ref[x]);
                EXPECT_NEAR(ours[x], ref[x], 1e-12 * scale * (x >= 3 ? 100.0 : 1.0))
                    << "degree " << degree << " t " << t << " x " << x;
                EXPECT_NEAR(poly_ours[x], pref[x], 1e-12 * (1.0 + std::fabs(pref[x])) * (x >= 3 ? 100.0 : 1.0));
            }
        }
    }
}
#endif

/*
 * Checks the evaluation of clamped B-splines and NURBS against closed forms, finite differences
 * and the evaluators' own alternative routes. Knots are stored without the outermost one at each
 * end, so there are npoles + degree - 1 of them. The basis tests fix which span a parameter picks
 * and when it is refused, and the curve tests then evaluate through poles, weights and knots into
 * rows of point, first derivative and so on. The hinted curve evaluation and the basis walk carry
 * state from one parameter to the next, and are held to exactly the values of a fresh evaluation.
 */
#include "geometry/kernels/bspline_eval.h"

#include "frame/log/run_log.h"

#include "tests/geometry/geometry_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The NURBS unit circle about the origin: 9 poles, degree 2, four quarter
// arcs; z = 0.
struct unit_circle {
    // Plain coordinates, not multiplied by the weights: the corner pole (1, 1) is stored as it is,
    // beside its weight.
    double poles[27];
    double weights[9];
    // Each interior knot is double, equal to the degree, so the curve passes through the pole
    // shared by two quarters. The count is 9 + 2 - 1 = 10.
    double knots[10] = {0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1};
    unit_circle()
    {
        const double xy[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
        for (int i = 0; i < 9; i++) {
            poles[3 * i] = xy[i][0];
            poles[3 * i + 1] = xy[i][1];
            poles[3 * i + 2] = 0;
            // Even poles lie on the circle and weigh 1; odd ones are corners of the surrounding
            // square and weigh cos 45, which bends each arc into an exact quarter circle.
            weights[i] = (i % 2) ? std::sqrt(0.5) : 1.0;
        }
    }
};

// Checks C, C', C'' of a curve lying on the unit circle about the origin:
// |C| = 1, C' . C = 0 and C'' . C = -|C'|^2 (from differentiating C . C = 1).
void expect_on_unit_circle(const double *out, double tol)
{
    // Needs nine doubles, three for each of point, first and second derivative, so the caller must
    // have evaluated at least order 2 in 3D.
    const double *C = out, *D1 = out + 3, *D2 = out + 6;
    double r = std::sqrt(C[0] * C[0] + C[1] * C[1] + C[2] * C[2]);
    EXPECT_NEAR(r, 1.0, 1e-12);
    double cd1 = C[0] * D1[0] + C[1] * D1[1] + C[2] * D1[2];
    double cd2 = C[0] * D2[0] + C[1] * D2[1] + C[2] * D2[2];
    double d1d1 = D1[0] * D1[0] + D1[1] * D1[1] + D1[2] * D1[2];
    EXPECT_NEAR(cd1, 0.0, tol);
    EXPECT_NEAR(cd2, -d1d1, tol);
}

}  // namespace

TEST(BsplineBasis, SpanChoiceAtKnotsAndRangeLimits)
{
    const double k[7] = {0, 0, 0, 1, 2, 2, 2};  // degree 3, 5 poles
    double basis[4];
    int first = -9;
    ASSERT_EQ(eval_bspline_basis(7, 3, k, 1.0, 0, basis, &first), 0);
    EXPECT_EQ(first, 0);  // an interior knot belongs to the span on its left
    ASSERT_EQ(eval_bspline_basis(7, 3, k, 2.0, 0, basis, &first), 0);
    EXPECT_EQ(first, 1);
    // The domain [0, 2] has length 2, and 6 and -4 lie exactly twice that length outside it: there
    // the answer is already failure. At 5 and -3.5 the end spans still serve.
    EXPECT_EQ(eval_bspline_basis(7, 3, k, 6.0, 0, basis, &first), -1);
    EXPECT_EQ(eval_bspline_basis(7, 3, k, -4.0, 0, basis, &first), -1);
    EXPECT_EQ(eval_bspline_basis(7, 3, k, 5.0, 0, basis, &first), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(eval_bspline_basis(7, 3, k, -3.5, 0, basis, &first), 0);
    EXPECT_EQ(first, 0);

    // Knots repeated beyond the clamping at both ends: the empty end spans
    // are never chosen.
    const double e[8] = {0, 0, 0, 0, 1, 2, 2, 2};  // degree 2, 7 poles
    // With degree 2, span s runs from knot s + 1 to knot s + 2. Spans 0 and 1 are therefore [0,
    // 0], and the first one with any length is span 2, from 0 to 1.
    ASSERT_EQ(eval_bspline_basis(8, 2, e, 0.0, 0, basis, &first), 0);
    EXPECT_EQ(first, 2);
    ASSERT_EQ(eval_bspline_basis(8, 2, e, 2.0, 0, basis, &first), 0);
    EXPECT_EQ(first, 3);
    double sum = basis[0] + basis[1] + basis[2];
    EXPECT_NEAR(sum, 1.0, 1e-15);
}

TEST(BsplineBasis, PartitionOfUnityAndDerivativesMatchDifferences)
{
    const double k[9] = {0, 0, 0, 0.7, 1.1, 2.5, 3, 3, 3};  // degree 3, 7 poles
    const int p = 3, N = 9, nd = 4;
    for (double t : {0.0, 0.3, 0.7, 0.9, 1.1, 2.0, 2.9999, 3.0}) {
        double T[(nd + 1) * (p + 1)];
        int first;
        // T holds one row of p + 1 values for each order from 0 to nd, so entry j of order l is
        // T[l * (p + 1) + j].
        ASSERT_EQ(eval_bspline_basis(N, p, k, t, nd, T, &first), 0);
        double s0 = 0, s1 = 0;
        for (int j = 0; j <= p; j++) {
            s0 += T[j];
            s1 += T[(p + 1) + j];
            EXPECT_GE(T[j], -1e-15);
            EXPECT_EQ(T[4 * (p + 1) + j], 0.0);  // order above the degree
        }
        EXPECT_NEAR(s0, 1.0, 1e-14);
        EXPECT_NEAR(s1, 0.0, 1e-12);
        // First derivatives against a backward difference: a parameter on a
        // knot belongs to the span on its left, so t - h is in the same span.
        const double h = 1e-7;
        // At t = 0 the step back leaves the domain, and the comparison relies on the first span's
        // polynomials being continued there. The one-sided difference is off by about h / 2 times
        // the second derivative, near 6e-7 for the first function at 0, well inside the tolerance
        // of 1e-5.
        double Tm[p + 1];
        int fm;
        ASSERT_EQ(eval_bspline_basis(N, p, k, t - h, 0, Tm, &fm), 0);
        ASSERT_EQ(fm, first);
        for (int j = 0; j <= p; j++)
            EXPECT_NEAR(T[(p + 1) + j], (T[j] - Tm[j]) / h, 1e-5) << "t " << t << " j " << j;
    }
}

TEST(BsplineCurve, RationalQuadraticIsAnExactQuarterCircle)
{
    const double w = std::sqrt(0.5);
    const double poles[9] = {1, 0, 0, 1, 1, 0, 0, 1, 0};
    const double weights[3] = {1, w, 1};
    const double knots[4] = {0, 0, 1, 1};
    for (int i = 0; i <= 40; i++) {
        double t = i / 40.0, out[9];
        ASSERT_EQ(eval_bspline_curve_deriv(poles, 3, 2, knots, 1, weights, 3, 2, t, out), 0);
        expect_on_unit_circle(out, 1e-12);
        // The circle check alone would accept an arc in any quadrant; the signs tie this one to
        // the first.
        EXPECT_GE(out[0], -1e-15);
        EXPECT_GE(out[1], -1e-15);
    }
    // Ends and middle by closed form: (1, 0), (0, 1), (cos 45, sin 45); the
    // end tangents are 2 w (P1 - P0) / w0 and 2 w (P2 - P1) / w2.
    double out[9];
    eval_bspline_curve_deriv(poles, 3, 2, knots, 1, weights, 3, 1, 0.0, out);
    EXPECT_NEAR(out[0], 1.0, 1e-15);
    // Index 4 is the y of the first derivative: 2 w (1 - 0) / 1, about 1.414.
    EXPECT_NEAR(out[4], 2 * w, 1e-15);
    eval_bspline_curve_deriv(poles, 3, 2, knots, 1, weights, 3, 1, 1.0, out);
    EXPECT_NEAR(out[1], 1.0, 1e-15);
    EXPECT_NEAR(out[3], -2 * w, 1e-15);
    // The basis values here are 1/4, 1/2, 1/4, so x = (0.25 + 0.5 w) / (0.5 + 0.5 w) = 0.6036 /
    // 0.8536 = 0.7071, which is w.
    eval_bspline_curve_deriv(poles, 3, 2, knots, 1, weights, 3, 1, 0.5, out);
    EXPECT_NEAR(out[0], w, 1e-15);
    EXPECT_NEAR(out[1], w, 1e-15);
}

TEST(BsplineCurve, FullNurbsCircleStaysOnTheCircleAcrossSpans)
{
    unit_circle c;
    // Starts without a usable hint and is then carried along, so just past each double knot the
    // hint names the span that was left, and the search has to step over the empty one between.
    int span = -1;
    for (int i = 0; i <= 1000; i++) {
        double t = i / 1000.0, out[9], ref[9];
        ASSERT_EQ(eval_bspline_curve_deriv_hinted(c.poles, 9, 2, c.knots, 1, c.weights, 3, 2, t, out, &span), 0);
        // A quarter takes only 0.25 of the parameter, which makes first derivatives 4 times and
        // second derivatives 16 times those of the single arc on [0, 1]. Rounding grows with them,
        // hence a wider tolerance than there.
        expect_on_unit_circle(out, 1e-11);
        // The span hint changes nothing.
        ASSERT_EQ(eval_bspline_curve_deriv(c.poles, 9, 2, c.knots, 1, c.weights, 3, 2, t, ref), 0);
        for (int j = 0; j < 9; j++)
            EXPECT_EQ(out[j], ref[j]);
    }
}

TEST(BsplineCurve, PolynomialCubicMatchesBernsteinForm)
{
    // A single-span cubic is a Bezier: compare with the Bernstein closed form.
    const double P[4][2] = {{0, 0}, {1, 3}, {4, 3}, {5, -1}};
    // Packed two doubles to a pole, matching the dimension 2 passed below; the derivative rows in
    // out are two wide as well.
    double poles[8];
    for (int i = 0; i < 4; i++) {
        poles[2 * i] = P[i][0];
        poles[2 * i + 1] = P[i][1];
    }
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    for (double t : {0.0, 0.2, 0.5, 0.81, 1.0}) {
        double out[8];  // point, first, second, third derivative in 2D
        ASSERT_EQ(eval_bspline_curve_deriv(poles, 4, 3, knots, 0, nullptr, 2, 3, t, out), 0);
        double s = 1 - t;
        for (int c = 0; c < 2; c++) {
            double pt = s * s * s * P[0][c] + 3 * s * s * t * P[1][c] + 3 * s * t * t * P[2][c] + t * t * t * P[3][c];
            double d1 =
                3 * (s * s * (P[1][c] - P[0][c]) + 2 * s * t * (P[2][c] - P[1][c]) + t * t * (P[3][c] - P[2][c]));
            double d2 = 6 * (s * (P[2][c] - 2 * P[1][c] + P[0][c]) + t * (P[3][c] - 2 * P[2][c] + P[1][c]));
            // Constant over the span: 6 (5 - 12 + 3 - 0) = -24 in x and 6 (-1 - 9 + 9 - 0) = -6 in
            // y.
            double d3 = 6 * (P[3][c] - 3 * P[2][c] + 3 * P[1][c] - P[0][c]);
            EXPECT_NEAR(out[c], pt, 1e-13);
            EXPECT_NEAR(out[2 + c], d1, 1e-13);
            EXPECT_NEAR(out[4 + c], d2, 1e-12);
            EXPECT_NEAR(out[6 + c], d3, 1e-12);
        }
    }
}

TEST(BsplineCurve, RationalThirdDerivativeWarnsAndComesBackZero)
{
    reset_run_log_state();
    // The warning is looked for on stdout, so screen printing has to be on. The log state is
    // global, and the reset at the end keeps this setting from reaching later tests.
    g_run_log.screen_print_enabled = 1;
    const double w = std::sqrt(0.5);
    const double poles[9] = {1, 0, 0, 1, 1, 0, 0, 1, 0};
    const double weights[3] = {1, w, 1};
    const double knots[4] = {0, 0, 1, 1};
    double out[12];
    // Filled with a nonzero value so that the zeros expected in the third derivative row must
    // really have been written.
    for (double &v : out)
        v = 7.0;
    testing::internal::CaptureStdout();
    int st = eval_bspline_curve_deriv(poles, 3, 2, knots, 1, weights, 3, 3, 0.3, out);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(st, 0);
    EXPECT_EQ(printed, "Warning - request for 3 derivatives of rational curve not supported\n");
    for (int c = 9; c < 12; c++)
        EXPECT_EQ(out[c], 0.0);
    expect_on_unit_circle(out, 1e-12);
    reset_run_log_state();
}

TEST(BsplineCurve, OutOfRangeParameterFails)
{
    const double poles[6] = {0, 0, 0, 1, 1, 1};
    const double knots[2] = {0, 1};
    double out[3];
    // The limit is 1 + 2 * 1 = 3, so 3.5 is refused while 2.5 below continues the straight line to
    // x = 2.5.
    EXPECT_EQ(eval_bspline_curve_deriv(poles, 2, 1, knots, 0, nullptr, 3, 0, 3.5, out), -1);
    ASSERT_EQ(eval_bspline_curve_deriv(poles, 2, 1, knots, 0, nullptr, 3, 0, 2.5, out), 0);
    EXPECT_NEAR(out[0], 2.5, 1e-15);  // the end span goes on beyond the knots
}

TEST(UniformKnots, StoredUniformVectors)
{
    // The expected vectors repeat each end knot degree times and step by 1 between, giving count -
    // 2 * degree + 1 spans: 7 knots of degree 3 make 2 spans, so the last knot is 2.
    struct Case {
        int degree, count;
        std::vector<double> knots;
    } cases[] = {
        {3, 6, {0, 0, 0, 1, 1, 1}},
        {3, 7, {0, 0, 0, 1, 2, 2, 2}},
        {1, 3, {0, 1, 2}},
        {2, 5, {0, 0, 1, 2, 2}},
    };
    for (const Case &c : cases) {
        std::vector<double> k(c.count, -1);
        make_uniform_knots(c.degree, c.count, k.data());
        EXPECT_EQ(k, c.knots) << c.degree << " " << c.count;
    }
}

// Knot vectors from a damaged model file: the span search must never make
// the basis read before or past the array (AddressSanitizer found the read
// before it for the first case).
TEST(BsplineBasis, UnclampedOrDamagedVectorsAreRefused)
{
    // In each case the first or the last degree knots are not all equal, for instance 0, 1 at the
    // start or 1, 2 at the end for degree 2. The parameter itself is ordinary, so the refusal
    // comes from the vector.
    struct {
        const char *name;
        int nknots, degree;
        std::vector<double> knots;
        double t;
    } cases[] = {
        {"unclamped start", 4, 2, {0, 1, 1, 1, 1}, 0.5},
        {"unclamped end", 4, 2, {0, 0, 1, 2}, 0.5},
        {"unclamped cubic", 7, 3, {0, 0, 1, 2, 3, 3, 3}, 0.5},
    };
    for (auto &c : cases) {
        double basis[16];
        int first = -9;
        EXPECT_EQ(eval_bspline_basis(c.nknots, c.degree, c.knots.data(), c.t, 1, basis, &first), -1) << c.name;
        // A refused call leaves the caller's span number untouched.
        EXPECT_EQ(first, -9) << c.name;
    }
    // The same damage through the curve evaluation: refused, not read.
    const double poles[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    const double k[4] = {0, 1, 1, 1};
    double out[3];
    EXPECT_EQ(eval_bspline_curve_deriv(poles, 3, 2, k, 0, nullptr, 3, 0, 0.5, out), -1);
}

TEST(BsplineBasis, AWalkGivesEachSearchsValuesBitForBit)
{
    // The parameters of a case are asked in the listed order of one walk, so the order matters:
    // repeats, jumps back and steps across knots test what the walk keeps between calls.
    struct walk_case {
        const char *name;
        int degree;
        std::vector<double> knots;  // stored (npoles + degree - 1)
        std::vector<double> t;
    };
    const walk_case cases[] = {
        {"uniform cubic, rising through every span and knot",
         3,
         {0, 0, 0, 1, 2, 3, 4, 4, 4},
         {0, 0.1, 0.5, 1, 1.0000001, 1.7, 2, 2.5, 3, 3.999, 4}},
        {"uneven cubic with a double knot, back and forth",
         3,
         {0, 0, 0, 0.1, 0.35, 0.35, 0.9, 1, 1, 1},
         {0.95, 0.05, 0.35, 0.36, 0.2, 0.2, 0.999, 0.34, 0.5, 0}},
        {"degree 5 beyond both ends (within twice the range)",
         5,
         {0, 0, 0, 0, 0, 2, 5, 5, 5, 5, 5},
         {-1, 0, 1, 2, 3, 7, 14, 1.5}},
        {"cubic with empty end spans, a hair either side of its knots",
         3,
         {0, 0, 0, 0, 1, 2, 3, 3, 3, 3},
         {0, 1e-12, 0.5, 1 - 1e-9, 1 - 5e-9, 1 + 1e-12, 1.5, 2 - 1e-10, 2.0000001, 2.5, 3 - 1e-10, 3, 0.999, 2.2}},
        {"two cubic spans, both end spans walked, a hair from either end",
         3,
         {0, 0, 0, 1, 2, 2, 2},
         {0.1, 0.5, 0.9, 1, 1.2, 1.9, 2 - 1e-11, 2 - 3e-10, 2, 1.5, 0.2, 1e-11, 0, 1.0000000001}},
        {"degree 1", 1, {0, 1, 3, 4}, {0.5, 3.5, 1, 3, 0}},
        {"degree 16, past the kept differences", 16, std::vector<double>(16, 0.0), {0.2}},
    };
    for (const walk_case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> knots = c.knots;
        // Completes the single-span vector, sixteen zeros and then sixteen ones. This happens
        // before the walk is given the array, since growing the vector later could move it.
        if (c.degree == 16) {
            knots.insert(knots.end(), 16, 1.0);
        }
        const int N = static_cast<int>(knots.size());
        bspline_basis_walk walk;
        init_bspline_basis_walk(&walk, N, c.degree, knots.data());
        for (double t : c.t) {
            // The two sides start from different fillers, as do fa and fb, so an entry that
            // neither call wrote cannot pass as equal.
            std::vector<double> a(size_t(c.degree) + 1, -7.0), b(size_t(c.degree) + 1, -9.0);
            int fa = -5, fb = -6;
            const int ra = eval_bspline_basis(N, c.degree, knots.data(), t, 0, a.data(), &fa);
            const int rb = walk_bspline_basis(&walk, t, b.data(), &fb);
            ASSERT_EQ(ra, rb) << t;
            // After a refusal only the return codes are compared, as there are no values to match.
            if (ra != 0)
                continue;
            EXPECT_EQ(fa, fb) << t;
            for (int j = 0; j <= c.degree; j++)
                EXPECT_EQ(a[size_t(j)], b[size_t(j)]) << t << " function " << j;
        }
    }
    // Beyond twice the range, and an unclamped vector, as the search.
    const double k[6] = {0, 0, 0, 1, 1, 1}, bad[6] = {0, 0.5, 0.5, 1, 1, 1};
    double basis[4];
    int first = 0;
    bspline_basis_walk walk;
    init_bspline_basis_walk(&walk, 6, 3, k);
    EXPECT_EQ(0, walk_bspline_basis(&walk, 0.5, basis, &first));
    EXPECT_EQ(-1, walk_bspline_basis(&walk, 3.5, basis, &first));
    // The same walk object is set up again on another vector. The parameter 0.5 was served a
    // moment ago and must now fail, so nothing from the earlier vector may survive.
    init_bspline_basis_walk(&walk, 6, 3, bad);
    EXPECT_EQ(-1, walk_bspline_basis(&walk, 0.5, basis, &first));
    // This parameter lies inside [0.5, 1], a span with length, and still fails: an unclamped start
    // rules out the whole vector, not just the parameters near it.
    EXPECT_EQ(-1, walk_bspline_basis(&walk, 0.7, basis, &first));
}

// The curve fitting toolkit: chord parameters, fixed-end least-squares
// Bezier and B-spline fits (exact on polynomial data, sound on
// ill-conditioned parameters, refusing undetermined ones), parameter
// correction, Bezier splits, knot clean-up and knot grouping.
#include "geometry/kernels/curve_fitting.h"

#include "geometry/entity_ops/least_squares.h"

#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bezier_forms.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/knot_multiplicities.h"
#include "geometry/kernels/knots_degree_joins.h"

#include "gco/records/distinct_knots.h"

#include "tests/geometry/geometry_constants.h"
#include "tests/geometry/random_curves.h"

#ifdef QX_HAVE_OCCT
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// npoints parameters on 0 .. 1: evenly spread, bunched towards both ends,
// or crowded into the last 30 % (the first inner poles of a high degree
// then barely show in the data).
std::vector<double> fit_params(int npoints, int kind)
{
    std::vector<double> t(npoints);
    for (int i = 0; i < npoints; i++) {
        const double s = (double)i / (npoints - 1);
        if (kind == 0)
            t[i] = s;
        else if (kind == 1)
            t[i] = 0.5 - 0.5 * std::cos(kPi * s);
        else
            t[i] = (i == 0) ? 0.0 : 0.7 + 0.3 * std::sqrt(s);
    }
    return t;
}

// Points of a Bezier (npoles x dim poles) at the parameters.
std::vector<double> bezier_samples(const std::vector<double> &poles, int dim, const std::vector<double> &t)
{
    const int d = (int)poles.size() / dim - 1;
    std::vector<double> out(t.size() * dim), B(2 * dim);
    for (size_t i = 0; i < t.size(); i++) {
        eval_bezier_deriv(poles.data(), d, dim, t[i], B.data());
        for (int x = 0; x < dim; x++)
            out[i * dim + x] = B[x];
    }
    return out;
}

std::vector<double> random_poles(int count, unsigned seed)
{
    return random_values(count, seed, -5.0, 5.0);
}

struct polynomial_fit_case {
    int dim, degree, npoints, kind;
};

}  // namespace

TEST(CurveFitting, PolynomialDataIsReproduced)
{
    const polynomial_fit_case cases[] = {
        {3, 1, 5, 0},  {3, 2, 7, 0}, {2, 3, 10, 1}, {3, 3, 4, 0},
        {3, 5, 30, 1}, {1, 4, 9, 0}, {3, 7, 50, 1}, {2, 9, 60, 0},
    };
    for (const polynomial_fit_case &c : cases) {
        const std::vector<double> poles = random_poles((c.degree + 1) * c.dim, 11u + c.degree);
        const std::vector<double> t = fit_params(c.npoints, c.kind);
        const std::vector<double> Q = bezier_samples(poles, c.dim, t);
        std::vector<double> got(poles.size());
        ASSERT_EQ(fit_bezier_fixed_ends(Q.data(), c.npoints, t.data(), c.dim, c.degree + 1, got.data()), 0);
        for (size_t i = 0; i < poles.size(); i++)
            EXPECT_NEAR(got[i], poles[i], 1e-12 * 50) << "degree " << c.degree << " pole " << i;
        // The same data through the B-spline fit on the Bezier knots.
        std::vector<double> knots(2 * c.degree, 0.0);
        for (int i = c.degree; i < 2 * c.degree; i++)
            knots[i] = 1.0;
        std::vector<double> bs(poles.size());
        ASSERT_EQ(fit_bspline_least_squares(c.npoints, Q.data(), t.data(), c.degree, c.dim, 2 * c.degree, knots.data(),
                                            c.degree + 1, bs.data()),
                  0);
        for (size_t i = 0; i < poles.size(); i++)
            EXPECT_NEAR(bs[i], poles[i], 1e-12 * 50) << "degree " << c.degree;
#ifdef QX_HAVE_OCCT
        // Open CASCADE's fit at the same parameters, with its ends fixed,
        // finds the same polynomial.
        if (c.dim != 3 || c.degree < 2)
            continue;
        TColgp_Array1OfPnt P(1, c.npoints);
        TColStd_Array1OfReal T(1, c.npoints);
        for (int i = 0; i < c.npoints; i++) {
            P.SetValue(i + 1, gp_Pnt(Q[3 * i], Q[3 * i + 1], Q[3 * i + 2]));
            T.SetValue(i + 1, t[i]);
        }
        GeomAPI_PointsToBSpline ref(P, T, c.degree, c.degree, GeomAbs_C2, 1e-9);
        ASSERT_TRUE(ref.IsDone());
        for (int i = 0; i <= 100; i++) {
            const double s = i / 100.0;
            double B[6];
            eval_bezier_deriv(got.data(), c.degree, 3, s, B);
            const gp_Pnt O = ref.Curve()->Value(s);
            EXPECT_NEAR(B[0], O.X(), 1e-9) << "degree " << c.degree;
            EXPECT_NEAR(B[1], O.Y(), 1e-9);
            EXPECT_NEAR(B[2], O.Z(), 1e-9);
        }
#endif
    }
}

TEST(CurveFitting, BsplineDataIsReproduced)
{
    // A cubic B-spline with a double interior knot, sampled and fitted on
    // its own knots.
    const random_curve c = make_random_curve(5u, 3, 9, 0.0, 1.0, 1);
    std::vector<double> t = fit_params(40, 1);
    std::vector<double> Q(3 * t.size());
    for (size_t i = 0; i < t.size(); i++)
        ASSERT_EQ(eval_bspline_curve_deriv(c.poles.data(), c.npoles, c.degree, c.knots.data(), 0, nullptr, 3, 0, t[i],
                                           Q.data() + 3 * i),
                  0);
    std::vector<double> got(c.poles.size());
    ASSERT_EQ(fit_bspline_least_squares((int)t.size(), Q.data(), t.data(), 3, 3, (int)c.knots.size(), c.knots.data(),
                                        c.npoles, got.data()),
              0);
    for (size_t i = 0; i < got.size(); i++)
        EXPECT_NEAR(got[i], c.poles[i], 1e-11);
    // Counts that do not belong together are refused.
    EXPECT_EQ(fit_bspline_least_squares((int)t.size(), Q.data(), t.data(), 3, 3, (int)c.knots.size(), c.knots.data(),
                                        c.npoles + 1, got.data()),
              -1);
}

TEST(CurveFitting, IllConditionedAndSingularFits)
{
    // Degree 9 with the parameters crowded into the last 30 %: the first
    // pivot of the normal equations, taken in their own order, falls below
    // 1e-7 and their elimination gives up; the collocation rows still carry
    // the answer.
    const int d = 9, m = 40;
    const std::vector<double> poles = random_poles(3 * (d + 1), 77u);
    const std::vector<double> t = fit_params(m, 2);
    const std::vector<double> Q = bezier_samples(poles, 3, t);
    std::vector<double> M((d - 1) * (d + 1)), T((d + 1) * m), U((d + 1) * m);
    ASSERT_EQ(build_bezier_fit_matrix(m, t.data(), d + 1, M.data(), T.data(), U.data()), 0);
    EXPECT_LT(std::fabs(M[1]), 1e-7);
    std::vector<double> got(poles.size());
    ASSERT_EQ(fit_bezier_fixed_ends(Q.data(), m, t.data(), 3, d + 1, got.data()), 0);
    double dev = 0.0, pole_err = 0.0;
    const std::vector<double> back = bezier_samples(got, 3, t);
    for (size_t i = 0; i < back.size(); i++)
        dev = std::fmax(dev, std::fabs(back[i] - Q[i]));
    for (size_t i = 0; i < poles.size(); i++)
        pole_err = std::fmax(pole_err, std::fabs(got[i] - poles[i]));
    EXPECT_LT(dev, 1e-11);
    EXPECT_LT(pole_err, 1e-6);

    // Inner parameters all at one place leave the inner poles undetermined.
    std::vector<double> same(8, 0.5);
    same.front() = 0.0;
    same.back() = 1.0;
    const std::vector<double> Q8 = bezier_samples(random_poles(15, 3u), 3, same);
    std::vector<double> out(15);
    EXPECT_EQ(fit_bezier_fixed_ends(Q8.data(), 8, same.data(), 3, 5, out.data()), -1);
    // So does a pole whose support holds no parameter.
    const double knots[8] = {0, 0, 0, 0.3, 0.6, 1, 1, 1};
    std::vector<double> t9 = {0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.27, 0.29, 1};
    std::vector<double> Q9(27, 1.0), P6(18);
    EXPECT_EQ(fit_bspline_least_squares(9, Q9.data(), t9.data(), 3, 3, 8, knots, 6, P6.data()), -1);
    // Fewer points than poles.
    EXPECT_EQ(fit_bezier_fixed_ends(Q8.data(), 3, same.data(), 3, 5, out.data()), -1);
    // Two poles: the chord, without a solve.
    ASSERT_EQ(fit_bezier_fixed_ends(Q8.data(), 8, same.data(), 3, 2, out.data()), 0);
    for (int x = 0; x < 3; x++) {
        EXPECT_EQ(out[x], Q8[x]);
        EXPECT_EQ(out[3 + x], Q8[21 + x]);
    }
}

TEST(CurveFitting, ChordParametersAndCorrection)
{
    const double line[12] = {0, 0, 0, 2, 0, 0, 4, 0, 0, 6, 0, 0};
    double t[4];
    calc_chord_parameters(4, line, 3, t);
    for (int i = 0; i < 4; i++)
        EXPECT_DOUBLE_EQ(t[i], 2.0 * i);
    // A bend of 1 at the middle point: each segment is its chord plus the
    // bend counted twice (once at each end of the run).
    const double bent[6] = {0, 0, 1, 1, 2, 0};
    calc_chord_parameters(3, bent, 2, t);
    EXPECT_DOUBLE_EQ(t[1], std::sqrt(2.0) + 2.0);
    EXPECT_DOUBLE_EQ(t[2], 2.0 * std::sqrt(2.0) + 4.0);
    const double two[6] = {1, 1, 1, 4, 5, 1};
    calc_chord_parameters(2, two, 3, t);
    EXPECT_DOUBLE_EQ(t[1], 5.0);

    // The line from (0, 0) to (1, 0): every point's foot lies before its
    // parameter, so every step is backwards, and the largest one counts.
    const double poles[4] = {0, 0, 1, 0};
    const double pts[8] = {-0.2, 0.0, 0.2, 0.0, 0.3, 0.1, 0.9, 0.0};
    double params[4] = {0.0, 0.5, 0.6, 1.0}, step = -1, err2 = -1;
    correct_fit_parameters(poles, 2, 4, pts, 2, params, &step, &err2);
    EXPECT_DOUBLE_EQ(step, 0.3);
    EXPECT_DOUBLE_EQ(err2, 0.09 + 0.01);
    EXPECT_EQ(params[0], 0.0);  // never before the start
    EXPECT_NEAR(params[1], 0.2, 1e-15);
    EXPECT_NEAR(params[2], 0.3, 1e-15);
    EXPECT_NEAR(params[3], 0.9, 1e-15);
    // A step that would pass a neighbour is not taken; the last never moves
    // on.
    const double ahead[4] = {0.9, 0.0, 1.5, 0.0};
    double p2[2] = {0.1, 0.5};
    correct_fit_parameters(poles, 2, 2, ahead, 2, p2, &step, &err2);
    EXPECT_EQ(p2[0], 0.1);
    EXPECT_EQ(p2[1], 0.5);
    EXPECT_DOUBLE_EQ(step, 1.0);
}

TEST(CurveFitting, BezierSplits)
{
    // A cubic (raised to degree 6) needs no split.
    const double cubic[12] = {0, 0, 1, 3, 2, -1, 4, 0.5};
    std::vector<double> hp(cubic, cubic + 8), raised;
    // Degree raising of the 2D cubic, three times.
    for (int r = 0; r < 3; r++) {
        const int d = (int)hp.size() / 2 - 1;
        raised.assign(2 * (d + 2), 0.0);
        for (int i = 0; i <= d + 1; i++)
            for (int x = 0; x < 2; x++) {
                const double a = (double)i / (d + 1);
                raised[2 * i + x] = (i > 0 ? a * hp[2 * (i - 1) + x] : 0.0) + (i <= d ? (1 - a) * hp[2 * i + x] : 0.0);
            }
        hp = raised;
    }
    int n = 0;
    double splits[101];
    find_bezier_split_params(hp.data(), 7, 1e-6, 2, &n, splits);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(splits[0], 0.0);
    EXPECT_EQ(splits[1], 1.0);

    // x = t^4 (poles of t^4 as a quartic Bezier): the remainder s^4 of each
    // expansion passes 2 tol just after 0.3, so the splits fall every 0.3,
    // and the short last piece pulls the last split back to the middle of
    // the last two pieces.
    const double quartic[5] = {0, 0, 0, 0, 1};
    find_bezier_split_params(quartic, 5, 0.5 * 0.0081 * 1.1, 1, &n, splits);
    const double expect[5] = {0, 0.3, 0.6, 0.8, 1.0};
    ASSERT_EQ(n, 5);
    for (int i = 0; i < 5; i++)
        EXPECT_DOUBLE_EQ(splits[i], expect[i]);
}

TEST(CurveFitting, KnotVectors)
{
    const double values[3] = {0, 0.5, 1};
    int nk = 0;
    double *k = nullptr;
    make_knot_vector_with_multiplicity(3, values, 3, 1, &nk, &k);
    const double expect[7] = {0, 0, 0, 0.5, 1, 1, 1};
    ASSERT_EQ(nk, 7);
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(k[i], expect[i]);
    std::free(k);
    make_knot_vector_with_multiplicity(1, values, 3, 1, &nk, &k);
    EXPECT_EQ(nk, 0);
    EXPECT_EQ(k, nullptr);

    // Knots thinned to the parameters: 0.5 has no parameter around it, 0.7
    // none before it (it moves past 0.9 and its neighbour follows half
    // way), and then lies beyond the last parameter.
    const double params[5] = {0, 0.1, 0.2, 0.9, 1};
    double knots[5] = {0, 0.3, 0.5, 0.7, 1};
    int n = 5;
    remove_empty_knot_spans(&n, knots, 5, params);
    ASSERT_EQ(n, 3);
    EXPECT_DOUBLE_EQ(knots[1], 0.3 + 0.5 * (0.91 - 0.7));
    EXPECT_EQ(knots[2], 1.0);
    // More knots than the points carry: exactly npoints - 2 remain.
    std::vector<double> many = {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1};
    std::vector<double> dense(12);
    for (int i = 0; i < 12; i++)
        dense[i] = i / 11.0;
    n = 11;
    remove_empty_knot_spans(&n, many.data(), 12, dense.data());
    EXPECT_EQ(n, 10);
    for (int i = 1; i < n; i++)
        EXPECT_GT(many[i], many[i - 1]);
}

TEST(KnotGrouping, OneRuleForEveryList)
{
    const double k[7] = {0, 0, 0, 0.5, 0.5 + 1e-8, 1, 1};
    int n = 0, *m = nullptr;
    double *v = nullptr;
    get_knot_multiplicities(k, 7, &n, &v, &m);
    ASSERT_EQ(n, 3);
    const double ev[3] = {0, 0.5, 1};
    const int em[3] = {3, 2, 2};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(v[i], ev[i]);
        EXPECT_EQ(m[i], em[i]);
    }
    std::free(v);
    std::free(m);
    // The store's distinct knots of a cubic (stored form) agree.
    const double stored[7] = {0, 0, 0, 0.5, 1, 1, 1};
    int count = 0;
    double *d = nullptr;
    ASSERT_EQ(get_distinct_knots(stored, 7, 3, &count, &d), 0);
    ASSERT_EQ(count, 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(d[i], ev[i]);
    std::free(d);
    // A wider tolerance joins 0.5 and 0.55.
    const double w[5] = {0, 0.5, 0.55, 0.7, 1};
    get_knot_multiplicities_tol(w, 5, 0.06, &n, &v, &m);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(m[1], 2);
    EXPECT_EQ(v[2], 0.7);
    std::free(v);
    std::free(m);
}

// Fits that come back to parameters met before (the rows kept for them)
// give the poles of a fresh solve bit for bit: more parameter sets than
// are kept, in turn, one of them a single bit off another, with one and
// two given poles at each end, and a singular set refused every time.
TEST(CurveFitting, FitsAtParametersMetBeforeMatchAFreshSolve)
{
    auto fresh = [](const std::vector<double> &Q, const std::vector<double> &t, int npoles, int nfixed,
                    std::vector<double> poles) {
        const int npoints = (int)t.size(), m = npoints - 2, n = npoles - 2 * nfixed, d = npoles - 1;
        std::vector<double> A((size_t)m * n), B((size_t)m * 3), X((size_t)n * 3), row((size_t)npoles);
        for (int k = 0; k < m; k++) {
            bernstein_row(t[(size_t)k + 1], d, row.data());
            for (int c = 0; c < n; c++)
                A[(size_t)k * n + c] = row[(size_t)(nfixed + c)];
            for (int x = 0; x < 3; x++) {
                double b = Q[(size_t)(k + 1) * 3 + x];
                for (int f = 0; f < nfixed; f++)
                    b -= row[(size_t)f] * poles[(size_t)f * 3 + x] +
                         row[(size_t)(npoles - 1 - f)] * poles[(size_t)(npoles - 1 - f) * 3 + x];
                B[(size_t)k * 3 + x] = b;
            }
        }
        EXPECT_EQ(0, solve_least_squares_qr(A.data(), m, n, B.data(), 3, X.data()));
        for (int c = 0; c < n; c++)
            for (int x = 0; x < 3; x++)
                poles[(size_t)(nfixed + c) * 3 + x] = X[(size_t)c * 3 + x];
        return poles;
    };
    std::vector<std::vector<double>> sets = {fit_params(17, 0), fit_params(17, 1), fit_params(17, 2), fit_params(23, 0),
                                             fit_params(30, 1)};
    std::vector<double> nudged = sets[0];
    nudged[5] = std::nextafter(nudged[5], 1.0);
    sets.push_back(nudged);
    for (int round = 0; round < 3; round++)
        for (size_t s = 0; s < sets.size(); s++)
            for (int nfixed = 1; nfixed <= 2; nfixed++) {
                SCOPED_TRACE("set " + std::to_string(s) + " round " + std::to_string(round) + " fixed " +
                             std::to_string(nfixed));
                const std::vector<double> &t = sets[s];
                const int npoles = 12;
                const std::vector<double> truth = random_poles(3 * npoles, 5u + (unsigned)s);
                std::vector<double> Q = bezier_samples(truth, 3, t);
                for (size_t i = 0; i < Q.size(); i++)
                    Q[i] += 1e-3 * std::sin(7.0 * (double)i + round);  // off the polynomial
                std::vector<double> given(3 * (size_t)npoles, 0.0);
                for (int f = 0; f < nfixed; f++)
                    for (int x = 0; x < 3; x++) {
                        given[(size_t)f * 3 + x] = truth[(size_t)f * 3 + x];
                        given[(size_t)(npoles - 1 - f) * 3 + x] = truth[(size_t)(npoles - 1 - f) * 3 + x];
                    }
                const std::vector<double> want = fresh(Q, t, npoles, nfixed, given);
                std::vector<double> got = given;
                ASSERT_EQ(0, fit_bezier_free_poles(Q.data(), (int)t.size(), t.data(), 3, npoles, nfixed, got.data()));
                for (size_t i = 0; i < got.size(); i++)
                    ASSERT_EQ(want[i], got[i]) << i;
            }
    std::vector<double> same(8, 0.5);
    same.front() = 0.0;
    same.back() = 1.0;
    const std::vector<double> Q8 = bezier_samples(random_poles(15, 3u), 3, same);
    std::vector<double> out(15);
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(-1, fit_bezier_free_poles(Q8.data(), 8, same.data(), 3, 5, 1, out.data()));
}

// Up to four right-hand sides (a curve's coordinates) are solved side by
// side, more one after another: either way each column must come out as it
// does alone, bit for bit, since the fits' poles reach the written models.
TEST(CurveFitting, LeastSquaresColumnsSolvedAloneOrSideBySide)
{
    const int m = 13, n = 8;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    std::vector<double> A(size_t(m) * n), B6(size_t(m) * 6);
    for (double &a : A)
        a = value(rng);
    for (double &b : B6)
        b = value(rng);
    std::vector<double> F = A, v0(n), vv(n);
    ASSERT_EQ(factor_least_squares_qr(F.data(), m, n, v0.data(), vv.data()), 0);
    // Six columns take the one-at-a-time path; three, two and one the side
    // by side one, each on the first columns of the same data.
    std::vector<double> rhs6 = B6, X6(size_t(n) * 6);
    solve_factored_least_squares(F.data(), m, n, v0.data(), vv.data(), rhs6.data(), 6, X6.data());
    for (int nrhs : {1, 2, 3, 4}) {
        std::vector<double> rhs(size_t(m) * nrhs), X(size_t(n) * nrhs);
        for (int r = 0; r < m; r++)
            for (int c = 0; c < nrhs; c++)
                rhs[size_t(r) * nrhs + c] = B6[size_t(r) * 6 + c];
        solve_factored_least_squares(F.data(), m, n, v0.data(), vv.data(), rhs.data(), nrhs, X.data());
        for (int k = 0; k < n; k++)
            for (int c = 0; c < nrhs; c++)
                EXPECT_EQ(std::memcmp(&X[size_t(k) * nrhs + c], &X6[size_t(k) * 6 + c], sizeof(double)), 0)
                    << nrhs << " columns, pole " << k << " column " << c;
    }
    // And the solution is the least-squares one: the residual is orthogonal
    // to A's columns (unitless data, within 1e-12 of the data's size).
    for (int j = 0; j < n; j++)
        for (int c = 0; c < 6; c++) {
            double dot = 0.0;
            for (int r = 0; r < m; r++) {
                double ax = 0.0;
                for (int k = 0; k < n; k++)
                    ax += A[size_t(r) * n + k] * X6[size_t(k) * 6 + c];
                dot += A[size_t(r) * n + j] * (B6[size_t(r) * 6 + c] - ax);
            }
            EXPECT_NEAR(dot, 0.0, 1e-12) << "column " << j << " of A, right-hand side " << c;
        }
}

// Fits of many point sets at the same parameters are solved together;
// each set's poles must be those of its fit alone, bit for bit, since they
// reach the written models. A fit with more free poles than inner points
// is refused with no pole written.
TEST(CurveFitting, SetsFittedTogetherAsEachAlone)
{
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> value(-5.0, 5.0);
    struct kind {
        int nsets, npoints, dim, npoles, nfixed;
    };
    // Eight columns and more take the lanes, a row's share of the given
    // poles taken across all the sets at once: among them three given
    // poles a side, and columns filling the lanes exactly or not.
    const kind kinds[] = {{15, 15, 3, 10, 2}, {10, 15, 3, 10, 1}, {2, 9, 1, 5, 1},  {3, 12, 2, 8, 2},
                          {1, 15, 3, 6, 1},   {7, 6, 3, 6, 1},    {4, 12, 2, 9, 3}, {5, 14, 3, 10, 3}};
    for (const kind &k : kinds) {
        std::vector<double> params(size_t(k.npoints));
        for (int i = 0; i < k.npoints; i++)
            params[size_t(i)] = double(i) / (k.npoints - 1) + (i > 0 && i + 1 < k.npoints ? 0.01 * value(rng) : 0.0);
        const size_t points = size_t(k.npoints) * k.dim, poles = size_t(k.npoles) * k.dim;
        std::vector<double> Q(points * k.nsets), P(poles * k.nsets);
        for (double &q : Q)
            q = value(rng);
        for (double &p : P)
            p = value(rng);
        std::vector<double> together = P, alone = P;
        ASSERT_EQ(0, fit_bezier_free_poles_sets(Q.data(), k.nsets, k.npoints, params.data(), k.dim, k.npoles, k.nfixed,
                                                together.data()));
        for (int s = 0; s < k.nsets; s++)
            ASSERT_EQ(0, fit_bezier_free_poles(&Q[points * s], k.npoints, params.data(), k.dim, k.npoles, k.nfixed,
                                               &alone[poles * s]));
        EXPECT_EQ(0, std::memcmp(together.data(), alone.data(), sizeof(double) * alone.size()))
            << k.nsets << " sets of " << k.npoints << " points, " << k.npoles << " poles";
    }
    std::vector<double> Q(2 * 8 * 3, 1.0), P(2 * 12 * 3, 7.0), kept = P, params(8);
    for (int i = 0; i < 8; i++)
        params[size_t(i)] = i / 7.0;
    EXPECT_EQ(-1, fit_bezier_free_poles_sets(Q.data(), 2, 8, params.data(), 3, 12, 1, P.data()));
    EXPECT_EQ(kept, P);
}

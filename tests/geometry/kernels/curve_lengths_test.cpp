#include "geometry/kernels/curve_lengths.h"
#include "geometry/kernels/segment_distribution.h"

#include "geometry/entity_ops/curve_length.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"

#include "tests/geometry/curve_entries.h"
#include "tests/geometry/occt_reference.h"
#include "tests/geometry/random_curves.h"

#include "tests/geometry/geometry_constants.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#endif

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// x = t^2 / (4 f): dx/dt = u = t / (2 f), length of 0 .. t = f (u sqrt(1 +
// u^2) + asinh u).
double parabola_length(double f, double t0, double t1)
{
    auto F = [f](double t) {
        double u = t / (2.0 * f);
        return f * (u * std::sqrt(1.0 + u * u) + std::asinh(u));
    };
    return F(t1) - F(t0);
}

// The complete elliptic integral of the second kind E(m), m = k^2, by the
// arithmetic-geometric mean: K = pi / (2 a_N), E = K (1 - sum 2^(n-1) c_n^2).
double elliptic_e(double m)
{
    double a = 1.0, b = std::sqrt(1.0 - m), c = std::sqrt(m), sum = 0.5 * m, scale = 0.5;
    for (int n = 0; n < 40 && c > 1e-17; n++) {
        c = 0.5 * (a - b);
        const double an = 0.5 * (a + b);
        b = std::sqrt(a * b);
        a = an;
        scale *= 2.0;
        sum += scale * c * c;
    }
    return kPi / (2.0 * a) * (1.0 - sum);
}

// Simpson's rule on n (even) steps.
template <class F>
double simpson(F f, double t0, double t1, int n)
{
    double sum = 0;
    for (int i = 0; i <= n; i++)
        sum += f(t0 + (t1 - t0) * i / n) * (i == 0 || i == n ? 1 : i % 2 ? 4 : 2);
    return sum * (t1 - t0) / (3 * n);
}

}  // namespace

TEST(DistinctKnots, RepeatsWithinTheToleranceCountOnce)
{
    const double k[8] = {0, 0, 0, 1, 1 + 1e-9, 2, 2, 2};
    int count = 0;
    double *d = nullptr;
    ASSERT_EQ(get_distinct_knots(k, 8, 3, &count, &d), 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(d[0], 0.0);
    EXPECT_EQ(d[1], 1.0);
    EXPECT_EQ(d[2], 2.0);
    std::free(d);
    EXPECT_EQ(get_distinct_knots(k, 1, 0, &count, &d), -1);
}

TEST(ConicLength, ArcsExactOtherKindsAgainstClosedForms)
{
    double L = -1.0;
    const double v[3] = {1, 2, 3};
    conic *arc = create_conic(200, v, 2.0, 0.0, kPi / 2, kIdentity);
    calc_conic_length(arc, &L);
    EXPECT_NEAR(L, kPi, 1e-15);
    arc->start_angle = kPi / 2;
    arc->end_angle = 0.0;
    calc_conic_length(arc, &L);
    EXPECT_NEAR(L, -kPi, 1e-15);  // signed as the angles are
    for (double r : {0.001, 1.0, 250.0}) {
        arc->hmajor = r;
        arc->start_angle = 5.0;
        arc->end_angle = 5.0 + 2 * kPi;
        calc_conic_length(arc, &L);
        EXPECT_NEAR(L, r * 2 * kPi, 1e-12 * r);
    }
    free_conic(&arc);

    // Ellipse over 2 pi against Ramanujan's second approximation (within
    // 1e-5 of these perimeters).
    struct ell {
        double a, b;
    };
    for (ell e : {ell{4, 2}, ell{10, 9}, ell{3, 1}}) {
        conic *c = create_conic(204, v, 0.4, e.a, e.b, 0.0, 2 * kPi, kIdentity);
        calc_conic_length(c, &L);
        double h = (e.a - e.b) * (e.a - e.b) / ((e.a + e.b) * (e.a + e.b));
        double ram = kPi * (e.a + e.b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
        EXPECT_NEAR(L, ram, 1e-5 * ram) << e.a << " " << e.b;
        free_conic(&c);
    }
    // Parabola against its closed form; a reversed range gives the same size
    // with the sign of the range, as arcs do.
    conic *p = create_conic(208, v, 0.0, 0.5, -1.5, 3.0, kIdentity);
    calc_conic_length(p, &L);
    EXPECT_NEAR(L, parabola_length(0.5, -1.5, 3.0), 1e-5 * L);
    p->start_angle = 3.0;
    p->end_angle = -1.5;
    calc_conic_length(p, &L);
    EXPECT_NEAR(L, -parabola_length(0.5, -1.5, 3.0), 1e-5 * std::fabs(L));
    // An unknown kind leaves the output alone.
    p->type = 'x';
    L = 42.0;
    calc_conic_length(p, &L);
    EXPECT_EQ(L, 42.0);
    free_conic(&p);
}

// Ellipse, hyperbola and parabola lengths (model units) against lengths
// found independently: a quarter ellipse is a E(1 - b^2 / a^2) (the AGM
// above), a parabola's arc has a closed form, a hyperbola's is Simpson's
// rule on 200,000 steps of its speed. Each must hold to 1e-11 of itself,
// and telling whether a length is reached must agree with the measure to
// the last bit.
TEST(ConicLength, ExactAgainstIndependentLengths)
{
    const double v[3] = {1, 2, 3};
    const double c = std::cos(0.3), s = std::sin(0.3);
    const double turned[9] = {c, 0, s, 0, 1, 0, -s, 0, c};  // rows
    auto quarter = [](double a, double b) { return a * elliptic_e(1.0 - b * b / (a * a)); };
    auto hyperbola = [](double a, double b, double t0, double t1) {
        auto speed = [a, b](double t) {
            const double k = std::cos(t);
            return std::sqrt(a * a * std::sin(t) * std::sin(t) + b * b) / (k * k);
        };
        return simpson(speed, t0, t1, 200000);
    };
    auto parabola_speed = [](double f) { return [f](double t) { return std::sqrt(1.0 + t * t / (4 * f * f)); }; };
    struct Case {
        const char *what;
        int mode;
        double theta, a, b, t0, t1;
        double scale;  // the placement's axes stretched by this
        double want;
    } cases[] = {
        {"quarter ellipse", 204, 0.0, 4, 2, 0, kPi / 2, 1, quarter(4, 2)},
        {"near circle", 204, 0.4, 10, 9, kPi / 2, kPi, 1, quarter(10, 9)},
        {"flat ellipse", 204, 0.0, 100, 0.01, 0, kPi / 2, 1, quarter(100, 0.01)},
        {"tall ellipse", 204, 1.0, 1, 3, 0, kPi / 2, 1, quarter(3, 1)},
        {"off-axis half turn", 204, 0.0, 3, 1, 0.3, 0.3 + kPi, 1, 2 * quarter(3, 1)},
        {"seven turns off the axes", 204, 0.2, 4, 2, -1.1, -1.1 + 14 * kPi, 1, 28 * quarter(4, 2)},
        {"tiny ellipse", 204, 0.0, 1e-4, 5e-5, 0, 2 * kPi, 1, 4 * quarter(1e-4, 5e-5)},
        {"stretched ellipse", 204, 0.0, 4, 2, 0, kPi / 2, 2, 2 * quarter(4, 2)},
        {"ellipse as circle", 204, 0.0, 2, 2, 0.5, 3.0, 1, 5.0},
        {"segment as ellipse", 204, 0.0, 2, 0, 0.0, kPi, 1, 4.0},
        {"parabola", 208, 0.0, 0.5, 0, -1.5, 3.0, 1, parabola_length(0.5, -1.5, 3.0)},
        {"long parabola", 208, 0.25, 2, 0, -1250, 1250, 1, parabola_length(2, -1250, 1250)},
        {"parabola far from its apex", 208, 0.0, 0.5, 0, 1000, 1000.001, 1,
         simpson(parabola_speed(0.5), 1000, 1000.001, 100)},
        {"stretched parabola", 208, 0.0, 0.5, 0, -1.5, 3.0, 2, 2 * parabola_length(0.5, -1.5, 3.0)},
        {"hyperbola", 206, 0.7, 3, 2, -1, 1.2, 1, hyperbola(3, 2, -1, 1.2)},
        {"hyperbola near its asymptote", 206, 0.0, 1, 1, 0.2, 1.5, 1, hyperbola(1, 1, 0.2, 1.5)},
        {"hyperbola's other branch", 206, 0.0, 3, 2, kPi - 0.4, kPi + 1.0, 1, hyperbola(3, 2, -0.4, 1.0)},
        {"stretched hyperbola", 206, 0.0, 0.5, 4, -0.3, 0.3, 2, 2 * hyperbola(0.5, 4, -0.3, 0.3)},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        conic *cc = k.mode == 208 ? create_conic(208, v, k.theta, k.a, k.t0, k.t1, turned)
                                  : create_conic(k.mode, v, k.theta, k.a, k.b, k.t0, k.t1, turned);
        ASSERT_NE(nullptr, cc);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                cc->orient[i][j] *= k.scale;
        double L = -1;
        calc_conic_length(cc, &L);
        EXPECT_NEAR(k.want, L, 1e-11 * k.want);
        EXPECT_EQ(1, conic_length_reaches(cc, L));
        EXPECT_EQ(1, conic_length_reaches(cc, 0.5 * L));
        // Far below the length, where a floor of the speed tells it at once.
        EXPECT_EQ(1, conic_length_reaches(cc, 0.25 * L));
        EXPECT_EQ(1, conic_length_reaches(cc, 0.01 * L));
        EXPECT_EQ(0, conic_length_reaches(cc, std::nextafter(L, 2 * L)));
        free_conic(&cc);
    }
    // Unbounded: a range that reaches an asymptote, and a parabola of focal
    // length 0; the reversed range is signed.
    conic *h = create_conic(206, v, 0.0, 3.0, 2.0, -1.0, kPi / 2 + 0.1, kIdentity);
    double L = 0;
    calc_conic_length(h, &L);
    EXPECT_EQ(HUGE_VAL, L);
    h->start_angle = 1.0;
    h->end_angle = -1.0;
    calc_conic_length(h, &L);
    EXPECT_NEAR(-2 * hyperbola(3, 2, 0, 1.0), L, 1e-11 * std::fabs(L));
    free_conic(&h);
    conic *p = create_conic(208, v, 0.0, 0.5, -1.0, 1.0, kIdentity);
    p->hmajor = 0.0;
    calc_conic_length(p, &L);
    EXPECT_EQ(HUGE_VAL, L);
    // Angles so large that a quarter turn is below their spacing still end:
    // five half turns of an ellipse with half axes 4 and 2 in 16 radians.
    conic *far = create_conic(204, v, 0.0, 4.0, 2.0, 1e17, 1e17 + 16, kIdentity);
    calc_conic_length(far, &L);
    EXPECT_NEAR(10 * quarter(4, 2), L, 1e-11 * L);
    free_conic(&far);
    // A range not a number leaves the length alone.
    p->hmajor = 0.5;
    p->end_angle = std::nan("");
    L = 42.0;
    calc_conic_length(p, &L);
    EXPECT_EQ(42.0, L);
    free_conic(&p);
}

// Whether a conic's measured length reaches the shortest a writer keeps,
// told from a few chords: a yes must never be wrong (the writer then skips
// the measure), and a long conic, a parabola above all, whose measure takes
// ten points per unit of its parameter, is told at once. Hyperbola lengths
// are checked against Simpson's rule on their closed-form speed.
TEST(ConicLength, LengthReachedIsToldFromAFewChords)
{
    const double v[3] = {1, 2, 3};
    // Hyperbola x = a / cos t, y = b tan t: speed sqrt((a sin t)^2 + b^2) / cos^2 t.
    auto hyperbola_length = [](double a, double b, double t0, double t1) {
        const int n = 20000;
        double sum = 0;
        for (int i = 0; i <= n; i++) {
            const double t = t0 + (t1 - t0) * i / n, c = std::cos(t);
            const double f = std::sqrt(a * a * std::sin(t) * std::sin(t) + b * b) / (c * c);
            sum += f * (i == 0 || i == n ? 1 : i % 2 ? 4 : 2);
        }
        return sum * (t1 - t0) / (3 * n);
    };
    struct Case {
        const char *what;
        int mode;
        double theta, a, b, t0, t1;
        double closed;  // the closed-form length, 0 where none is given here
    } cases[] = {
        {"elliptic arc", 204, 0.4, 4, 2, 0.5, 2.5, 0},
        {"full ellipse", 204, 0.0, 3, 1, 0, 2 * kPi, 0},
        {"tiny ellipse", 204, 0.0, 1e-4, 5e-5, 0, 2 * kPi, 0},
        {"hyperbola", 206, 0.7, 3, 2, -1, 1.2, hyperbola_length(3, 2, -1, 1.2)},
        {"flat hyperbola", 206, 0.0, 0.5, 4, -0.3, 0.3, hyperbola_length(0.5, 4, -0.3, 0.3)},
        {"parabola", 208, 0.0, 0.5, 0, -1.5, 3.0, parabola_length(0.5, -1.5, 3.0)},
        {"long parabola", 208, 0.25, 2, 0, -1250, 1250, parabola_length(2, -1250, 1250)},
        {"reversed parabola", 208, 0.0, 0.5, 0, 3.0, -1.5, -parabola_length(0.5, -1.5, 3.0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        conic *k = c.mode == 208 ? create_conic(208, v, c.theta, c.a, c.t0, c.t1, kIdentity)
                                 : create_conic(c.mode, v, c.theta, c.a, c.b, c.t0, c.t1, kIdentity);
        ASSERT_NE(nullptr, k);
        double L = 0;
        calc_conic_length(k, &L);
        if (c.closed != 0) {
            EXPECT_NEAR(c.closed, L, 1e-5 * std::fabs(c.closed));
        }
        // Against the writer's shortest at several sizes of model, and
        // just below and above the measure itself.
        for (double least : {1e-5 * 1e3, 1e-5 * 1e5, 0.5 * L, 0.999 * L, L, 1.001 * L}) {
            const int told = conic_length_reaches(k, least);
            if (told == 1) {
                EXPECT_GE(L, least) << least;
            }
        }
        free_conic(&k);
    }
    // What the few chords do tell: long and ordinary conics at the shortest
    // of a model 1,000 mm and 100 m across; never a reversed range (its
    // measure is negative) nor a conic shorter than the shortest.
    const struct {
        int index;
        double least;
        int want;
    } told[] = {{0, 1e-2, 1}, {1, 1, 1},    {3, 1e-2, 1}, {5, 1e-2, 1}, {6, 1, 1},
                {6, 1e4, 1},  {2, 1e-2, 0}, {7, 1e-2, 0}, {0, 1e3, 0},  {6, 1e7, 0}};
    for (const auto &t : told) {
        const Case &c = cases[t.index];
        SCOPED_TRACE(c.what);
        conic *k = c.mode == 208 ? create_conic(208, v, c.theta, c.a, c.t0, c.t1, kIdentity)
                                 : create_conic(c.mode, v, c.theta, c.a, c.b, c.t0, c.t1, kIdentity);
        ASSERT_NE(nullptr, k);
        EXPECT_EQ(t.want, conic_length_reaches(k, t.least)) << t.least;
        free_conic(&k);
    }
    // Arcs are measured in closed form already, and other kinds not at all.
    conic *arc = create_conic(200, v, 2.0, 0.0, kPi / 2, kIdentity);
    EXPECT_EQ(0, conic_length_reaches(arc, 1e-3));
    free_conic(&arc);
}

TEST(StringLength, FirstSectionPolyline)
{
    const double a[9] = {0, 0, 0, 3, 0, 0, 3, 4, 0};
    const double b[6] = {0, 0, 0, 100, 0, 0};
    string *s = create_string(301, 3, a, 301, 2, b, 304);
    double L = -1.0;
    calc_string_length(s, &L);
    EXPECT_DOUBLE_EQ(L, 7.0);
    free_string(&s);
    string *one = create_string(301, 1, a, 304);
    calc_string_length(one, &L);
    EXPECT_EQ(L, 0.0);
    free_string(&one);
}

TEST(PcurveLength, PolylinesExactSmoothCurvesWithinTheEstimate)
{
    // Degree 1 through collinear and bent points: the polyline length.
    random_curve line;
    line.degree = 1;
    line.npoles = 4;
    line.knots = {0, 1, 2, 3};
    line.poles = {0, 0, 0, 1, 0, 0, 1, 2, 0, 1, 2, 2};
    pcurve *pc = random_pcurve_record(line, 0);
    double L = -1.0;
    ASSERT_EQ(calc_pcurve_length(pc, &L), 0);
    EXPECT_NEAR(L, 5.0, 1e-14);
    free_pcurve(&pc);

    // The NURBS quarter circle of radius 3 (the estimate is exact on arcs).
    const double w = std::sqrt(0.5);
    random_curve q;
    q.degree = 2;
    q.npoles = 3;
    q.knots = {0, 0, 1, 1};
    q.poles = {3, 0, 0, 3, 3, 0, 0, 3, 0};
    q.weights = {1, w, 1};
    pc = random_pcurve_record(q, 1);
    ASSERT_EQ(calc_pcurve_length(pc, &L), 0);
    EXPECT_NEAR(L, 1.5 * kPi, 1e-12);
    free_pcurve(&pc);

    pcurve *empty = create_pcurve(0);
    EXPECT_EQ(calc_pcurve_length(empty, &L), -1);
    free_pcurve(&empty);
}

TEST(CurveLength, DispatchAndComposites)
{
    const double a[6] = {0, 0, 0, 3, 0, 0};
    const double b[6] = {3, 0, 0, 3, 4, 0};
    string *s1 = create_string(303, a, 304);
    string *s2 = create_string(303, b, 304);
    const int32_t ids[2] = {0, 1}, dirs[2] = {1, 1}, cont[2] = {0, 0};
    comp_crv *cc = create_comp_crv(3700, 2, ids, dirs, cont, 0, 0.001);
    comp_crv *none = create_comp_crv(0);
    const int32_t self_ids[2] = {0, 4};
    comp_crv *loop = create_comp_crv(3700, 2, self_ids, dirs, cont, 0, 0.001);
    test_entries e(6);
    e.set(0, STRING, s1);
    e.set(1, STRING, s2);
    e.set(2, COMP_CRV, cc);
    e.set(3, COMP_CRV, none);
    e.set(4, COMP_CRV, loop);  // contains itself
    e.set(5, POINT, s1);
    double L = -1.0;
    ASSERT_EQ(get_curve_length(e.entries(), 2, &L), 0);
    EXPECT_DOUBLE_EQ(L, 7.0);
    ASSERT_EQ(calc_comp_crv_length(e.entries(), 2, &L), 0);
    EXPECT_DOUBLE_EQ(L, 7.0);
    L = 9.0;
    EXPECT_EQ(get_curve_length(e.entries(), 3, &L), -1);
    EXPECT_EQ(get_curve_length(e.entries(), 4, &L), -1);
    EXPECT_EQ(get_curve_length(e.entries(), 5, &L), -1);
    EXPECT_EQ(L, 9.0);
    free_string(&s1);
    free_string(&s2);
    free_comp_crv(&cc);
    free_comp_crv(&none);
    free_comp_crv(&loop);
}

TEST(SegmentLength, CircularArcEstimate)
{
    struct row {
        double a[6], b[6], want;
    };
    const double h = std::sqrt(0.5);
    const row rows[] = {
        {{0, 0, 0, 1, 0, 0}, {2, 0, 0, 1, 0, 0}, 2.0},       // along the chord
        {{0, 0, 0, 0, 1, 0}, {2, 0, 0, 0, -1, 0}, kPi},      // half circle
        {{1, 0, 0, 0, 1, 0}, {0, 1, 0, -1, 0, 0}, kPi / 2},  // quarter circle r 1
        {{1, 0, 0, 0, 5, 0}, {h, h, 0, 0, 0, 0}, 2 * std::sin(kPi / 8) * (kPi / 8) / std::sin(kPi / 8)},
        {{0, 0, 0, 0, 0, 0}, {3, 4, 0, 0, 0, 0}, 5.0},     // no tangents: chord
        {{0, 0, 0, 1, 0, 0}, {1e-7, 0, 0, 1, 0, 0}, 0.0},  // too close
    };
    for (const row &r : rows) {
        double L = -1.0;
        estimate_segment_length(r.a, r.b, &L);
        EXPECT_NEAR(L, r.want, 1e-12);
    }
}

#ifdef QX_HAVE_OCCT
TEST(PcurveLength, AgreesWithOpenCascade)
{
    // Gently winding curves, knots spread evenly with a jitter of a fifth
    // of a span: a plane spiral, and a helix. The length is a sum of
    // circular-arc estimates over degree + 1 pieces a span: within 1e-6 on
    // plane cubics, a few 1e-6 where the curvature varies more within a
    // piece (rational quadratics, quintics) or the piece is twisted.
    struct row {
        int degree, rational;
        double rise, tol;
    };
    const row rows[] = {{2, 0, 0.0, 1e-6}, {2, 1, 0.0, 5e-6}, {3, 0, 0.0, 1e-6}, {3, 1, 0.0, 1e-6},
                        {5, 0, 0.0, 1e-5}, {5, 1, 0.0, 1e-5}, {3, 0, 1.0, 1e-5}, {3, 1, 1.0, 1e-5}};
    for (const row &r : rows) {
        random_curve c = make_random_curve(17 * r.degree + r.rational, r.degree, 40, 0.0, 10.0, 0);
        const int inner = c.npoles - r.degree - 1;
        for (int i = 0; i < inner; i++)
            c.knots[r.degree + i] = 10.0 * (i + 1 + 0.2 * std::sin(3.7 * i)) / (inner + 1);
        for (int i = 0; i < c.npoles; i++) {
            double a = 0.2 * i, radius = 10.0 + 0.1 * i;
            c.poles[3 * i] = radius * std::cos(a);
            c.poles[3 * i + 1] = radius * std::sin(a);
            c.poles[3 * i + 2] = r.rise * i;
            c.weights[i] = 0.8 + 0.2 * c.weights[i];
        }
        pcurve *pc = random_pcurve_record(c, r.rational);
        double L = -1.0;
        ASSERT_EQ(calc_pcurve_length(pc, &L), 0);
        Handle(Geom_BSplineCurve) ref =
            occt_curve_of(c.poles.data(), r.rational ? c.weights.data() : nullptr, c.knots.data(), c.npoles, r.degree);
        GeomAdaptor_Curve ad(ref);
        double want = GCPnts_AbscissaPoint::Length(ad, 1e-12);
        EXPECT_NEAR(L, want, r.tol * want) << "degree " << r.degree << " rational " << r.rational << " rise " << r.rise;
        free_pcurve(&pc);
    }
}
#endif

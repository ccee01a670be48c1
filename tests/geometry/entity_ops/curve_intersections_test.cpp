// Curve intersections: lines against conics in closed form, line strings
// against each other (crossing, corners, skew, parallel, overlapping),
// pcurves against lines and each other, and the local refinement.
#include "geometry/entity_ops/curve_intersections.h"
#include "geometry/entity_ops/sampled_curve_intersections.h"

#include "geometry/entity_ops/curve_eval.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"

#include "tests/geometry/geometry_constants.h"
#include "tests/geometry/random_curves.h"

#ifdef QX_HAVE_OCCT
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include "tests/geometry/occt_reference.h"
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The hits of one global intersection, freed with it.
struct isect_hits {
    int status = 0, count = -1;
    double *p1 = nullptr, *p2 = nullptr;
    ~isect_hits()
    {
        std::free(p1);
        std::free(p2);
    }
};

string *isect_segment(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return create_string(302, x0, y0, z0, x1, y1, z1, 304);
}

conic *isect_circle(double r)
{
    const double v[3] = {0, 0, 0};
    return create_conic(200, v, r, 0.0, 2 * kPi, kIdentity);
}

void isect_point(void *curve, int type, double t, double P[3])
{
    entity_header h{};
    h.entity_type = (uint8_t)type;
    gco_data e{};
    e.header = &h;
    e.entity = curve;
    ASSERT_EQ(eval_gco_curve(&e, 0, 1, &t, 0, P), 0);
}

// Every hit is a point of both curves.
void expect_hits_on_both(void *c1, int t1, void *c2, int t2, const isect_hits &h, double tol)
{
    for (int i = 0; i < h.count; i++) {
        double A[3], B[3];
        isect_point(c1, t1, h.p1[i], A);
        isect_point(c2, t2, h.p2[i], B);
        EXPECT_NEAR(std::hypot(A[0] - B[0], A[1] - B[1], A[2] - B[2]), 0.0, tol) << i;
    }
}

}  // namespace

TEST(CurveIntersections, LinesAgainstCircleEllipseAndHyperbola)
{
    // The line y = c across x in [-6, 6]: the hits solve the conic's
    // equation in closed form.
    struct row {
        const char *name;
        char kind;
        double c;
        std::vector<double> params;  // expected, along the conic
    };
    const double a30 = kPi / 6, e_half = std::asin(0.5);
    const row rows[] = {
        {"circle twice", 'a', 1.0, {a30, kPi - a30}},
        {"circle below", 'a', -1.0, {kPi + a30, 2 * kPi - a30}},
        {"circle tangent", 'a', 2.0, {kPi / 2}},
        {"circle missed", 'a', 3.0, {}},
        // x = 4 cos t, y = 2 sin t.
        {"ellipse twice", 'e', 1.0, {e_half, kPi - e_half}},
        // x = 2 / cos t, y = tan t on the branch x > 0.
        {"hyperbola once", 'h', 1.0, {std::atan(1.0)}},
        {"hyperbola beyond its range", 'h', 3.0, {}},
    };
    const double v[3] = {0, 0, 0};
    for (const row &r : rows) {
        conic *c = r.kind == 'a'   ? isect_circle(2.0)
                   : r.kind == 'e' ? create_conic(204, v, 0.0, 4.0, 2.0, 0.0, 2 * kPi, kIdentity)
                                   : create_conic(206, v, 0.0, 2.0, 1.0, -1.2, 1.2, kIdentity);
        string *line = isect_segment(-6, r.c, 0, 6, r.c, 0);
        isect_hits h;
        h.status = intersect_curves(c, CONIC, line, STRING, 1e-7, &h.count, &h.p1, &h.p2);
        ASSERT_EQ(h.status, 0) << r.name;
        ASSERT_EQ(h.count, (int)r.params.size()) << r.name;
        for (int i = 0; i < h.count; i++) {
            // A tangent hit is found only to the square root of the
            // tolerance along the curve.
            EXPECT_NEAR(h.p1[i], r.params[i], r.params.size() == 1 && r.c == 2.0 ? 1e-3 : 1e-9) << r.name;
        }
        expect_hits_on_both(c, CONIC, line, STRING, h, 1e-6);
        // The other order gives the same hits, ordered along the line.
        isect_hits g;
        ASSERT_EQ(intersect_curves(line, STRING, c, CONIC, 1e-7, &g.count, &g.p1, &g.p2), 0);
        ASSERT_EQ(g.count, h.count) << r.name;
        for (int i = 1; i < g.count; i++)
            EXPECT_LT(g.p1[i - 1], g.p1[i]) << r.name;
        expect_hits_on_both(line, STRING, c, CONIC, g, 1e-6);
        free_string(&line);
        free_conic(&c);
    }
}

TEST(CurveIntersections, LineStringPairs)
{
    struct row {
        const char *name;
        double a[6], b[6], tol;
        std::vector<double> t1, t2;
    };
    const row rows[] = {
        {"crossing", {0, 0, 0, 4, 0, 0}, {1, -1, 0, 1, 3, 0}, 1e-6, {0.25}, {0.25}},
        {"touching at a corner", {0, 0, 0, 4, 0, 0}, {4, 0, 0, 4, 2, 0}, 1e-6, {1.0}, {0.0}},
        {"lines crossing outside a segment", {0, 0, 0, 4, 0, 0}, {5, -1, 0, 5, 1, 0}, 1e-6, {}, {}},
        {"skew beyond the tolerance", {0, 0, 0, 4, 0, 0}, {1, -1, 0.5, 1, 1, 0.5}, 1e-3, {}, {}},
        {"skew within the tolerance", {0, 0, 0, 4, 0, 0}, {1, -1, 1e-4, 1, 1, 1e-4}, 1e-3, {0.25}, {0.5}},
        {"parallel", {0, 0, 0, 4, 0, 0}, {0, 1, 0, 4, 1, 0}, 1e-6, {}, {}},
        {"collinear apart", {0, 0, 0, 4, 0, 0}, {5, 0, 0, 6, 0, 0}, 1e-6, {}, {}},
        {"overlapping", {0, 0, 0, 4, 0, 0}, {6, 0, 0, 2, 0, 0}, 1e-6, {0.5, 1.0}, {1.0, 0.5}},
        {"collinear end to end", {0, 0, 0, 4, 0, 0}, {4, 0, 0, 8, 0, 0}, 1e-6, {1.0}, {0.0}},
    };
    for (const row &r : rows) {
        string *a = isect_segment(r.a[0], r.a[1], r.a[2], r.a[3], r.a[4], r.a[5]);
        string *b = isect_segment(r.b[0], r.b[1], r.b[2], r.b[3], r.b[4], r.b[5]);
        isect_hits h;
        ASSERT_EQ(intersect_curves(a, STRING, b, STRING, r.tol, &h.count, &h.p1, &h.p2), 0) << r.name;
        ASSERT_EQ(h.count, (int)r.t1.size()) << r.name;
        if (h.count == 0) {
            EXPECT_EQ(h.p1, nullptr) << r.name;
            EXPECT_EQ(h.p2, nullptr) << r.name;
        }
        for (int i = 0; i < h.count; i++) {
            EXPECT_NEAR(h.p1[i], r.t1[i], 1e-12) << r.name;
            EXPECT_NEAR(h.p2[i], r.t2[i], 1e-12) << r.name;
        }
        free_string(&a);
        free_string(&b);
    }
    // A string of three points is no line: the pair fails, and a pcurve
    // against it finds nothing to refine.
    string *bent = create_string(300, 3, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 2.0, 0.0, 0.0, 304);
    string *line = isect_segment(0, 0.5, 0, 2, 0.5, 0);
    isect_hits h;
    EXPECT_EQ(intersect_curves(bent, STRING, line, STRING, 1e-6, &h.count, &h.p1, &h.p2), -1);
    EXPECT_EQ(h.count, 0);
    random_curve rc = make_random_curve(7, 3, 8);
    pcurve *pc = random_pcurve_record(rc, 0);
    isect_hits g;
    EXPECT_EQ(intersect_curves(pc, PCURVE, bent, STRING, 1e-6, &g.count, &g.p1, &g.p2), 0);
    EXPECT_EQ(g.count, 0);
    free_pcurve(&pc);
    free_string(&bent);
    free_string(&line);
}

TEST(CurveIntersections, PcurvesAgainstLinesConicsAndPcurves)
{
    // The NURBS unit circle against lines: two crossings, a tangent line
    // found once, and the unit arc's conic meeting it everywhere else.
    random_curve circle = make_unit_circle_curve();
    pcurve *pc = random_pcurve_record(circle, 1);
    struct row {
        double y;
        int hits;
    };
    for (const row &r : {row{0.5, 2}, row{-0.8, 2}, row{1.0, 1}, row{1.5, 0}}) {
        string *line = isect_segment(-3, r.y, 0, 3, r.y, 0);
        isect_hits h;
        ASSERT_EQ(intersect_curves(pc, PCURVE, line, STRING, 1e-7, &h.count, &h.p1, &h.p2), 0);
        EXPECT_EQ(h.count, r.hits) << r.y;
        expect_hits_on_both(pc, PCURVE, line, STRING, h, 1e-6);
        for (int i = 0; i < h.count && r.hits == 2; i++) {
            double P[3];
            isect_point(pc, PCURVE, h.p1[i], P);
            EXPECT_NEAR(P[1], r.y, 1e-9);
            EXPECT_NEAR(std::fabs(P[0]), std::sqrt(1 - r.y * r.y), 1e-9);
        }
        free_string(&line);
    }
    // A circle of radius 1 centred at (1, 0): it crosses the unit circle
    // at x = 1/2.
    const double v[3] = {1, 0, 0};
    conic *shifted = create_conic(200, v, 1.0, 0.0, 2 * kPi, kIdentity);
    isect_hits h;
    ASSERT_EQ(intersect_curves(pc, PCURVE, shifted, CONIC, 1e-8, &h.count, &h.p1, &h.p2), 0);
    ASSERT_EQ(h.count, 2);
    expect_hits_on_both(pc, PCURVE, shifted, CONIC, h, 1e-7);
    isect_hits g;
    ASSERT_EQ(intersect_curves(shifted, CONIC, pc, PCURVE, 1e-8, &g.count, &g.p1, &g.p2), 0);
    ASSERT_EQ(g.count, 2);
    EXPECT_LT(g.p1[0], g.p1[1]);
    expect_hits_on_both(shifted, CONIC, pc, PCURVE, g, 1e-7);
    conic *unit = isect_circle(1.0);
    isect_hits c;
    ASSERT_EQ(intersect_curves(unit, CONIC, shifted, CONIC, 1e-8, &c.count, &c.p1, &c.p2), 0);
    ASSERT_EQ(c.count, 2);
    EXPECT_NEAR(c.p1[0], kPi / 3, 1e-9);
    EXPECT_NEAR(c.p1[1], 5 * kPi / 3, 1e-9);
    free_conic(&unit);
    free_conic(&shifted);
    free_pcurve(&pc);
    // Unknown types are refused.
    isect_hits bad;
    string *s = isect_segment(0, 0, 0, 1, 0, 0);
    EXPECT_EQ(intersect_curves(s, 7, s, STRING, 1e-6, &bad.count, &bad.p1, &bad.p2), -1);
    EXPECT_EQ(intersect_curves_by_type(s, 22, s, 1e-6, &bad.count, &bad.p1, &bad.p2), -1);
    free_string(&s);
}

TEST(CurveIntersections, LocalRefinementConvergesOrFails)
{
    conic *c = isect_circle(2.0);
    string *line = isect_segment(-6, 1, 0, 6, 1, 0);
    // Near the crossing at 30 degrees, on the line (curve 1).
    double X[3] = {1.5, 1.3, 0.0}, t = -1;
    ASSERT_EQ(intersect_gco_curve_and_curve(line, STRING, c, CONIC, X, 1e-9, &t), 0);
    EXPECT_NEAR(X[0], std::sqrt(3.0), 1e-8);
    EXPECT_NEAR(X[1], 1.0, 1e-9);
    EXPECT_NEAR(t, (std::sqrt(3.0) + 6) / 12, 1e-9);
    // A line that misses the circle never settles: a failure, not the last
    // point passed off as a hit.
    string *miss = isect_segment(-6, 3, 0, 6, 3, 0);
    double Y[3] = {0.5, 3.0, 0.0};
    EXPECT_EQ(intersect_gco_curve_and_curve(miss, STRING, c, CONIC, Y, 1e-9, &t), -1);
    // The same through a pcurve and through a line string as curve 2.
    random_curve circle = make_unit_circle_curve();
    pcurve *pc = random_pcurve_record(circle, 1);
    double Z[3] = {0.9, 0.3, 0.0};
    EXPECT_EQ(intersect_gco_curve_and_curve(miss, STRING, pc, PCURVE, Z, 1e-9, &t), -1);
    Z[0] = 0.9;
    Z[1] = 0.3;
    Z[2] = 0.0;
    string *half = isect_segment(-6, 0.5, 0, 6, 0.5, 0);
    ASSERT_EQ(intersect_gco_curve_and_curve(half, STRING, pc, PCURVE, Z, 1e-9, &t), 0);
    EXPECT_NEAR(Z[0], std::sqrt(0.75), 1e-8);
    double W[3] = {1.9, 0.8, 0.0};
    ASSERT_EQ(intersect_gco_curve_and_curve(c, CONIC, line, STRING, W, 1e-9, &t), 0);
    EXPECT_NEAR(t, kPi / 6, 1e-9);
    EXPECT_EQ(intersect_gco_curve_and_curve(c, CONIC, line, 9, W, 1e-9, &t), -1);
    free_string(&half);
    free_pcurve(&pc);
    free_string(&miss);
    free_string(&line);
    free_conic(&c);
}

#ifdef QX_HAVE_OCCT
namespace {

Handle(Geom2d_BSplineCurve) isect_occt_2d(const random_curve &c)
{
    std::vector<double> k;
    std::vector<int> m;
    occt_knots_of(c.knots.data(), c.npoles, c.degree, &k, &m);
    TColgp_Array1OfPnt2d P(1, c.npoles);
    for (int i = 0; i < c.npoles; i++)
        P.SetValue(i + 1, gp_Pnt2d(c.poles[3 * i], c.poles[3 * i + 1]));
    TColStd_Array1OfReal K(1, (int)k.size());
    TColStd_Array1OfInteger M(1, (int)k.size());
    for (size_t i = 0; i < k.size(); i++) {
        K.SetValue((int)i + 1, k[i]);
        M.SetValue((int)i + 1, m[i]);
    }
    return new Geom2d_BSplineCurve(P, K, M, c.degree);
}

}  // namespace

TEST(CurveIntersections, PcurveCrossingsAgreeWithOpenCascade)
{
    // Two gently waving cubics along x (a profile and a slanted one), of
    // the kind that cross a few times in a drawing or on a face.
    for (unsigned seed = 1; seed <= 12; seed++) {
        random_curve a = make_random_curve(100 + seed, 3, 12, 0.0, 1.0, 0);
        random_curve b = make_random_curve(200 + seed, 3, 9, 0.0, 2.0, 0);
        for (int i = 0; i < a.npoles; i++) {
            const double x = 10.0 * i / (a.npoles - 1);
            a.poles[3 * i] = x;
            a.poles[3 * i + 1] = 1.5 * std::sin(0.9 * x + seed);
            a.poles[3 * i + 2] = 0.0;
        }
        for (int i = 0; i < b.npoles; i++) {
            const double x = 10.0 * i / (b.npoles - 1);
            b.poles[3 * i] = x;
            b.poles[3 * i + 1] = 0.25 * (x - 5.0) + 0.6 * std::cos(0.7 * x * seed);
            b.poles[3 * i + 2] = 0.0;
        }
        pcurve *pa = random_pcurve_record(a, 0), *pb = random_pcurve_record(b, 0);
        isect_hits h;
        ASSERT_EQ(intersect_curves(pa, PCURVE, pb, PCURVE, 1e-9, &h.count, &h.p1, &h.p2), 0);
        Geom2dAPI_InterCurveCurve ref(isect_occt_2d(a), isect_occt_2d(b), 1e-10);
        EXPECT_EQ(h.count, ref.NbPoints()) << seed;
        for (int i = 0; i < h.count; i++) {
            double P[3];
            isect_point(pa, PCURVE, h.p1[i], P);
            double best = 1e30;
            for (int j = 1; j <= ref.NbPoints(); j++)
                best = std::fmin(best, ref.Point(j).Distance(gp_Pnt2d(P[0], P[1])));
            EXPECT_LT(best, 1e-9) << seed << " " << i;
            if (i > 0) {
                EXPECT_LT(h.p1[i - 1], h.p1[i]);
            }
        }
        expect_hits_on_both(pa, PCURVE, pb, PCURVE, h, 1e-9);
        free_pcurve(&pa);
        free_pcurve(&pb);
    }
}
#endif

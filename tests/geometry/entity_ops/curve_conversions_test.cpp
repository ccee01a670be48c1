// Curve conversions: conics to polynomial pcurves within a tolerance or at
// a degree, exact rational quadratics of every conic kind, arcs found in
// pcurves and through three points, generators as pcurves.
#include "geometry/entity_ops/curve_conversions.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/curve_fitting.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"

#include "tests/gco/capture.h"
#include "tests/geometry/geometry_constants.h"
#include "tests/geometry/random_curves.h"
#include "tests/geometry/surface_records.h"

#ifdef QX_HAVE_OCCT
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomConvert.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp_Ax2.hxx>
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A frame turned out of the coordinate planes: columns x, y, z.
const double kConvFrame[9] = {0.6, 0.0, -0.8, 0.0, 1.0, 0.0, 0.8, 0.0, 0.6};

conic *conv_conic(int mode, double a, double b, double start, double end, double theta = 0.0)
{
    const double v[3] = {1.0, -2.0, 3.0};
    if (mode == 200)
        return create_conic(200, v, a, start, end, kConvFrame);
    if (mode == 208)
        return create_conic(208, v, theta, a, start, end, kConvFrame);
    return create_conic(mode, v, theta, a, b, start, end, kConvFrame);
}

// A model point in the conic's own plane coordinates (before theta),
// relative to its vertex.
void conv_local(const conic *c, const double P[3], double *x, double *y)
{
    const double *o = &c->orient[0][0];
    double l[3];
    for (int j = 0; j < 3; j++)
        l[j] = o[j] * P[0] + o[3 + j] * P[1] + o[6 + j] * P[2];
    const double dx = l[0] - c->vertex.x, dy = l[1] - c->vertex.y;
    const double ct = std::cos(c->theta), st = std::sin(c->theta);
    *x = dx * ct + dy * st;
    *y = -dx * st + dy * ct;
}

int distinct_knot_count(const pcurve *pc)
{
    int n = 1;
    const int nk = pc->npoints + pc->degree - 1;
    for (int i = 1; i < nk; i++)
        if (pc->knots[i] > pc->knots[i - 1])
            n++;
    return n;
}

}  // namespace

TEST(ConicToPcurve, WithinTheTolerance)
{
    // The full circle: four quarter-turn segments of 15 samples each
    // (61 in all), every point within tol of the circle.
    conic *circle = conv_conic(200, 5.0, 0, 0.0, 2 * kPi);
    pcurve *pc = nullptr;
    ASSERT_EQ(convert_conic_to_pcurve(circle, 1e-3, &pc), 0);
    EXPECT_EQ(distinct_knot_count(pc), 5);
    EXPECT_EQ(pc->npoints, (pc->degree - 1) * 4 + 2);
    EXPECT_EQ(pc->rational, 0);
    for (int i = 0; i <= 1000; i++) {
        const double t = i / 1000.0;
        double P[3], x, y;
        ASSERT_EQ(eval_pcurve(pc, 1, &t, 1, P), 0);
        conv_local(circle, P, &x, &y);
        EXPECT_LE(std::fabs(std::hypot(x, y) - 5.0), 1e-3);
    }
    free_pcurve(&pc);
    // A quarter circle is one segment.
    circle->end_angle = kPi / 2;
    ASSERT_EQ(convert_conic_to_pcurve(circle, 1e-3, &pc), 0);
    EXPECT_EQ(distinct_knot_count(pc), 2);
    free_pcurve(&pc);
    free_conic(&circle);

    // Ellipse, hyperbola and parabola on their equations.
    struct row {
        int mode;
        double a, b, s, e, theta;
    };
    const row rows[] = {
        {204, 4.0, 1.5, -1.0, 4.0, 0.3}, {206, 2.0, 1.0, -1.2, 1.1, -0.2}, {208, 3.0, 0.0, -5.0, 8.0, 0.5}};
    for (const row &r : rows) {
        conic *c = conv_conic(r.mode, r.a, r.b, r.s, r.e, r.theta);
        ASSERT_EQ(convert_conic_to_pcurve(c, 1e-4, &pc), 0) << r.mode;
        for (int i = 0; i <= 400; i++) {
            const double t = i / 400.0;
            double P[3], Q[3], x, y;
            ASSERT_EQ(eval_pcurve(pc, 1, &t, 1, P), 0);
            ASSERT_EQ(eval_conic(c, 1, &t, 1, Q), 0);
            conv_local(c, P, &x, &y);
            // Distance to the conic near the sample, by its equation's
            // gradient (first order).
            double f, gx, gy;
            if (r.mode == 204) {
                f = x * x / (r.a * r.a) + y * y / (r.b * r.b) - 1;
                gx = 2 * x / (r.a * r.a);
                gy = 2 * y / (r.b * r.b);
            } else if (r.mode == 206) {
                f = x * x / (r.a * r.a) - y * y / (r.b * r.b) - 1;
                gx = 2 * x / (r.a * r.a);
                gy = -2 * y / (r.b * r.b);
            } else {
                f = x - y * y / (4 * r.a);
                gx = 1;
                gy = -y / (2 * r.a);
            }
            EXPECT_LE(std::fabs(f) / std::hypot(gx, gy), 2e-4) << r.mode << " at " << t;
        }
        free_pcurve(&pc);
        free_conic(&c);
    }
}

// The largest distance of the pcurve from the conic at n + 1 parameters
// of its range: both are parameterised by the conic's own parameter.
double conv_largest_miss(const conic *c, pcurve *pc, int n)
{
    double worst = 0.0;
    for (int i = 0; i <= n; i++) {
        const double t = c->start_angle + (c->end_angle - c->start_angle) * i / n;
        double P[3], Q[3];
        if (eval_pcurve(pc, 1, &t, 0, P) != 0 || eval_conic(c, 1, &t, 0, Q) != 0)
            return 1e300;
        worst = std::fmax(worst, std::sqrt((P[0] - Q[0]) * (P[0] - Q[0]) + (P[1] - Q[1]) * (P[1] - Q[1]) +
                                           (P[2] - Q[2]) * (P[2] - Q[2])));
    }
    return worst;
}

// Conics far apart in shape and size, fitted within a tolerance or at a
// degree with one: every conversion is measured and split until it keeps
// within the tolerance between its samples too; a hyperbola gets as many
// segments as its span needs. A tolerance no fit can meet is an error line
// with the miss and the run's write status.
TEST(ConicToPcurve, MeasuredAndSplitUntilWithinTheTolerance)
{
    struct measured_case {
        const char *what;
        int mode;
        double a, b, s, e;
        int degree;  // 0: within tol, degree 3 to 9
        double tol;
    } cases[] = {
        {"hyperbola -1.2 .. 1.3 at degree 11", 206, 2.0, 1.0, -1.2, 1.3, 11, 1e-6},
        {"steep hyperbola at degree 11", 206, 50.0, 400.0, -1.45, 1.4, 11, 1e-5},
        {"hyperbola within 1e-6", 206, 2.0, 1.0, -1.4, 1.35, 0, 1e-6},
        {"long parabola at degree 11", 208, 2.0, 0.0, -9000.0, 12000.0, 11, 0.076},
        {"long parabola within 1e-6", 208, 0.5, 0.0, -40.0, 60.0, 0, 1e-6},
        {"flat ellipse at degree 11", 204, 7600.0, 3.0, 0.0, 2 * kPi, 11, 0.076},
        {"circle within 1e-9", 200, 10.0, 0.0, -1.0, 5.0, 0, 1e-9},
    };
    for (const measured_case &c : cases) {
        SCOPED_TRACE(c.what);
        translator_options.write_status = 0;
        conic *k = conv_conic(c.mode, c.a, c.b, c.s, c.e, 0.3);
        pcurve *pc = nullptr;
        ProgressCapture capture;
        const int made =
            c.degree ? convert_conic_to_pcurve_npts(k, c.degree, c.tol, &pc) : convert_conic_to_pcurve(k, c.tol, &pc);
        ASSERT_EQ(made, 0);
        if (c.degree) {
            EXPECT_EQ(pc->degree, c.degree);
        }
        EXPECT_LE(conv_largest_miss(k, pc, 5000), c.tol);
        EXPECT_EQ(capture.text().find("beyond the tolerance"), std::string::npos) << capture.text();
        EXPECT_EQ(translator_options.write_status, 0);
        free_pcurve(&pc);
        free_conic(&k);
    }
    // Unmeasured at a degree, the steep hyperbola misses; a tolerance below
    // what doubles can hold is said with the miss and counted.
    conic *h = conv_conic(206, 50.0, 400.0, -1.45, 1.4);
    pcurve *pc = nullptr;
    ASSERT_EQ(convert_conic_to_pcurve_npts(h, 11, 0.0, &pc), 0);
    EXPECT_GT(conv_largest_miss(h, pc, 5000), 1e-5);
    free_pcurve(&pc);
    {
        translator_options.write_status = 0;
        ProgressCapture capture;
        ASSERT_EQ(convert_conic_to_pcurve(h, 1e-14, &pc), 0);
        EXPECT_NE(capture.text().find("Error: hyperbola converted within "), std::string::npos) << capture.text();
        EXPECT_NE(capture.text().find("beyond the tolerance 1e-14"), std::string::npos) << capture.text();
        // The miss is said at its size, not at the first point found off.
        const size_t at = capture.text().find("converted within ");
        ASSERT_NE(at, std::string::npos);
        const double said = std::atof(capture.text().c_str() + at + 17);
        EXPECT_GE(said, 0.5 * conv_largest_miss(h, pc, 5000));
        EXPECT_EQ(translator_options.write_status, 1);
        translator_options.write_status = 0;
        free_pcurve(&pc);
    }
    free_conic(&h);
}

#ifdef QX_HAVE_OCCT
namespace {
// The pcurve as Open CASCADE's B-spline: poles at points + origin, the
// full knot vector (the stored one with its first and last knot again).
Handle(Geom_BSplineCurve) conv_occt_curve(const pcurve *pc)
{
    TColgp_Array1OfPnt poles(1, pc->npoints);
    for (int i = 0; i < pc->npoints; i++)
        poles.SetValue(i + 1, gp_Pnt(pc->points[4 * i] + pc->origin[0], pc->points[4 * i + 1] + pc->origin[1],
                                     pc->points[4 * i + 2] + pc->origin[2]));
    const int nk = pc->npoints + pc->degree - 1;
    std::vector<double> flat = {pc->knots[0]};
    flat.insert(flat.end(), pc->knots, pc->knots + nk);
    flat.push_back(pc->knots[nk - 1]);
    std::vector<double> k;
    std::vector<int> m;
    for (double v : flat) {
        if (!k.empty() && v == k.back()) {
            m.back()++;
        } else {
            k.push_back(v);
            m.push_back(1);
        }
    }
    TColStd_Array1OfReal knots(1, (int)k.size());
    TColStd_Array1OfInteger mults(1, (int)k.size());
    for (size_t i = 0; i < k.size(); i++) {
        knots.SetValue((int)i + 1, k[i]);
        mults.SetValue((int)i + 1, m[i]);
    }
    return new Geom_BSplineCurve(poles, knots, mults, pc->degree);
}
}  // namespace

// An arc far outside the model space is fitted at degree 11 within the
// model's curve tolerance in the fewest segments that meet it: a whole
// circle of a size far below the tolerance's scale is one segment. Judged
// by Open CASCADE evaluating the fitted curve against the exact circle.
TEST(ConicToPcurve, ArcsWithinAToleranceTakeTheFewestSegments)
{
    struct arc_case {
        const char *what;
        double radius, start, end, tol;  // mm, radians, mm
        int segments;
    } cases[] = {
        {"whole circle of 50 mm within 0.1 mm", 50.0, 0.0, 2 * kPi, 0.1, 1},
        {"three quarters of 50 mm within 0.1 mm", 50.0, 0.3, 0.3 + 1.5 * kPi, 0.1, 1},
        {"quarter of 2 mm within 0.1 mm", 2.0, -0.5, -0.5 + 0.5 * kPi, 0.1, 1},
        {"whole circle of 400 m within 0.1 mm", 400000.0, 0.0, 2 * kPi, 0.1, 2},
        {"whole circle of 10 mm within 1e-9 mm", 10.0, 0.0, 2 * kPi, 1e-9, 4},
        {"half circle of 1 m within 1e-10 mm", 1000.0, 0.0, kPi, 1e-10, 3},
    };
    for (const arc_case &c : cases) {
        SCOPED_TRACE(c.what);
        translator_options.write_status = 0;
        conic *k = conv_conic(200, c.radius, 0, c.start, c.end);
        pcurve *pc = nullptr;
        ProgressCapture capture;
        ASSERT_EQ(convert_conic_to_pcurve_npts(k, 11, c.tol, &pc), 0);
        EXPECT_EQ(pc->degree, 11);
        EXPECT_EQ(distinct_knot_count(pc) - 1, c.segments);
        EXPECT_EQ(pc->npoints, 10 * c.segments + 2);
        EXPECT_EQ(capture.text().find("beyond the tolerance"), std::string::npos) << capture.text();
        // The centre is the frame times the local vertex (1, -2, 3); the
        // normal is the frame's third column.
        const double C[3] = {0.6 * 1.0 - 0.8 * 3.0, -2.0, 0.8 * 1.0 + 0.6 * 3.0}, N[3] = {-0.8, 0.0, 0.6};
        Handle(Geom_BSplineCurve) fit = conv_occt_curve(pc);
        double worst = 0.0;
        const int n = 4000;
        for (int i = 0; i <= n; i++) {
            const gp_Pnt P = fit->Value(fit->FirstParameter() + (fit->LastParameter() - fit->FirstParameter()) * i / n);
            const double v[3] = {P.X() - C[0], P.Y() - C[1], P.Z() - C[2]};
            const double z = v[0] * N[0] + v[1] * N[1] + v[2] * N[2];
            const double in[3] = {v[0] - z * N[0], v[1] - z * N[1], v[2] - z * N[2]};
            const double rho = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
            worst = std::fmax(worst, std::hypot(rho - c.radius, z));
        }
        EXPECT_LE(worst, c.tol);
        // It runs from the arc's start to its end.
        double ends[2][3];
        const double t[2] = {c.start, c.end};
        ASSERT_EQ(eval_conic(k, 2, t, 0, &ends[0][0]), 0);
        const gp_Pnt first = fit->Value(fit->FirstParameter()), last = fit->Value(fit->LastParameter());
        EXPECT_LE(first.Distance(gp_Pnt(ends[0][0], ends[0][1], ends[0][2])), c.tol);
        EXPECT_LE(last.Distance(gp_Pnt(ends[1][0], ends[1][1], ends[1][2])), c.tol);
        EXPECT_EQ(translator_options.write_status, 0);
        free_pcurve(&pc);
        free_conic(&k);
    }
}
#endif

TEST(ConicToPcurve, AtADegree)
{
    // Degree 5: quarter-turn segments; degree 11: a half circle is one.
    conic *half = conv_conic(200, 10.0, 0, 0.0, kPi);
    pcurve *pc = nullptr;
    ASSERT_EQ(convert_conic_to_pcurve_npts(half, 5, 0.0, &pc), 0);
    EXPECT_EQ(pc->degree, 5);
    EXPECT_EQ(distinct_knot_count(pc), 3);
    free_pcurve(&pc);
    ASSERT_EQ(convert_conic_to_pcurve_npts(half, 11, 0.0, &pc), 0);
    EXPECT_EQ(distinct_knot_count(pc), 2);
    free_pcurve(&pc);
    free_conic(&half);
    // High degrees on a large circle: the samples are sized from the data.
    conic *big = conv_conic(200, 400000.0, 0, 0.0, 2 * kPi);
    for (int p : {29, 35}) {
        ASSERT_EQ(convert_conic_to_pcurve_npts(big, p, 0.0, &pc), 0) << p;
        EXPECT_EQ(pc->degree, p);
        double P[3], x, y;
        const double t = 0.37;
        ASSERT_EQ(eval_pcurve(pc, 1, &t, 1, P), 0);
        conv_local(big, P, &x, &y);
        EXPECT_NEAR(std::hypot(x, y), 400000.0, 1e-3);
        free_pcurve(&pc);
    }
    free_conic(&big);
    conic *odd = create_conic(0);
    EXPECT_EQ(convert_conic_to_pcurve_npts(odd, 5, 0.0, &pc), -1);
    EXPECT_EQ(convert_conic_to_pcurve(odd, 1e-3, &pc), -1);
    free_conic(&odd);
}

TEST(ConicToRationalPcurve, ExactArcsAndEllipses)
{
    struct row {
        double sweep;
        int npoles;
    };
    const row rows[] = {{kPi / 3, 3}, {kPi / 2, 5}, {2 * kPi, 13}, {2 * kPi - 5e-7, 13}};
    for (const row &r : rows) {
        conic *arc = conv_conic(200, 2.5, 0, 0.4, 0.4 + r.sweep);
        pcurve *pc = nullptr;
        ASSERT_EQ(convert_conic_to_rational_pcurve(arc, &pc), 0);
        EXPECT_EQ(pc->npoints, r.npoles);
        EXPECT_EQ(pc->rational, 1);
        const int n = (r.npoles - 1) / 2;
        const double h = (pc->knots[pc->npoints] - pc->knots[0]) / n;
        for (int i = 0; i < n; i++)
            EXPECT_NEAR(pc->points[4 * (2 * i + 1) + 3], std::cos(h / 2), 1e-15);
        if (r.npoles == 13) {
            EXPECT_EQ(pc->knots[pc->npoints], 0.4 + 2 * kPi);
        }
        for (int i = 0; i < 200; i++) {
            const double t = i / 199.0;
            double P[3], x, y;
            ASSERT_EQ(eval_pcurve(pc, 1, &t, 1, P), 0);
            conv_local(arc, P, &x, &y);
            EXPECT_NEAR(std::hypot(x, y), 2.5, 1e-12);
        }
#ifdef QX_HAVE_OCCT
        // Open CASCADE's conversion of the same arc holds the same points
        // (its parameter differs).
        // The frame's columns: x (0.6, 0, 0.8), z (-0.8, 0, 0.6); the
        // centre is the frame times the local vertex (1, -2, 3).
        const double C[3] = {0.6 * 1.0 - 0.8 * 3.0, -2.0, 0.8 * 1.0 + 0.6 * 3.0};
        gp_Ax2 ax(gp_Pnt(C[0], C[1], C[2]), gp_Dir(-0.8, 0, 0.6), gp_Dir(0.6, 0, 0.8));
        Handle(Geom_Circle) gc = new Geom_Circle(ax, 2.5);
        Handle(Geom_TrimmedCurve) tc = new Geom_TrimmedCurve(gc, 0.4, 0.4 + r.sweep);
        Handle(Geom_BSplineCurve) ref = GeomConvert::CurveToBSplineCurve(tc);
        for (int i = 0; i < 50; i++) {
            const double t = i / 49.0;
            double P[3];
            ASSERT_EQ(eval_pcurve(pc, 1, &t, 1, P), 0);
            GeomAPI_ProjectPointOnCurve proj(gp_Pnt(P[0], P[1], P[2]), ref);
            ASSERT_GT(proj.NbPoints(), 0);
            EXPECT_LT(proj.LowerDistance(), 1e-10);
        }
#endif
        free_pcurve(&pc);
        free_conic(&arc);
    }
    conic *too_far = conv_conic(200, 1.0, 0, 0.0, 6.3);
    pcurve *pc = nullptr;
    EXPECT_EQ(convert_conic_to_rational_pcurve(too_far, &pc), -1);
    free_conic(&too_far);

    conic *ellipse = conv_conic(204, 3.0, 1.0, -0.5, 3.0, 0.7);
    ASSERT_EQ(convert_conic_to_rational_pcurve(ellipse, &pc), 0);
    EXPECT_EQ(pc->npoints, 9);
    for (int i = 0; i < 200; i++) {
        const double t = i / 199.0;
        double P[3], x, y;
        ASSERT_EQ(eval_pcurve(pc, 1, &t, 1, P), 0);
        conv_local(ellipse, P, &x, &y);
        EXPECT_NEAR(x * x / 9.0 + y * y, 1.0, 1e-12);
    }
    free_pcurve(&pc);
    free_conic(&ellipse);
}

TEST(ConicToRationalPcurve, HyperbolasAndParabolas)
{
    conic *h = conv_conic(206, 2.0, 1.0, -1.0, 1.2, 0.25);
    pcurve *pc = nullptr;
    ASSERT_EQ(convert_conic_to_rational_pcurve(h, &pc), 0);
    ASSERT_EQ(pc->npoints, 3);
    for (int i = 0; i < 200; i++) {
        const double t = i / 199.0;
        double P[3], x, y;
        ASSERT_EQ(eval_pcurve(pc, 1, &t, 1, P), 0);
        conv_local(h, P, &x, &y);
        EXPECT_NEAR(x * x / 4.0 - y * y, 1.0, 1e-14 * (1.0 + x * x));
    }
    // Its ends are the conic's.
    double P[3], Q[3];
    const double one = 1.0;
    ASSERT_EQ(eval_pcurve(pc, 1, &one, 1, P), 0);
    ASSERT_EQ(eval_conic(h, 1, &one, 1, Q), 0);
    for (int x = 0; x < 3; x++)
        EXPECT_NEAR(P[x], Q[x], 1e-12);
    free_pcurve(&pc);
    // A range across pi / 2 leaves the branch.
    h->start_angle = -1.0;
    h->end_angle = 2.0;
    EXPECT_EQ(convert_conic_to_rational_pcurve(h, &pc), -1);
    free_conic(&h);

    // Far from the origin the poles are rebased on the start.
    const double far[3] = {5000.0, 0.0, 0.0};
    conic *hf = create_conic(206, far, 0.0, 2.0, 1.0, -0.5, 0.5, kIdentity);
    ASSERT_EQ(convert_conic_to_rational_pcurve(hf, &pc), 0);
    for (int x = 0; x < 3; x++)
        EXPECT_EQ(pc->points[x], 0.0);
    EXPECT_GT(pc->origin[0], 5000.0);
    free_pcurve(&pc);
    free_conic(&hf);

    conic *p = conv_conic(208, 3.0, 0, -2.0, 4.0, 0.4);
    ASSERT_EQ(convert_conic_to_rational_pcurve(p, &pc), 0);
    for (int i = 0; i < 100; i++) {
        const double t = i / 99.0;
        double R[3], x, y;
        ASSERT_EQ(eval_pcurve(pc, 1, &t, 1, R), 0);
        conv_local(p, R, &x, &y);
        EXPECT_NEAR(x, y * y / 12.0, 1e-12);
    }
    free_pcurve(&pc);
    // A range shorter than 0.01 gets the knots 0, 0, 1, 1.
    p->start_angle = 1.0;
    p->end_angle = 1.005;
    ASSERT_EQ(convert_conic_to_rational_pcurve(p, &pc), 0);
    const double k[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; i++)
        EXPECT_DOUBLE_EQ(pc->knots[i], k[i]);
    free_pcurve(&pc);
    free_conic(&p);
}

TEST(ArcsFromPoints, ThreePointsAndPcurves)
{
    const double pts[9] = {1, 0, 0, 0, 1, 0, -1, 0, 0};
    conic *arc = nullptr;
    ASSERT_EQ(create_arc_from_3_points(pts, &arc), 0);
    EXPECT_NEAR(arc->hmajor, 1.0, 1e-15);
    EXPECT_EQ(arc->start_angle, 0.0);
    EXPECT_NEAR(arc->end_angle, kPi, 1e-15);
    const double zero = 0.0, half = 0.5;
    double P[3], M[3];
    eval_conic(arc, 1, &zero, 1, P);
    eval_conic(arc, 1, &half, 1, M);
    EXPECT_NEAR(P[0], 1.0, 1e-15);
    EXPECT_NEAR(M[1], 1.0, 1e-15);
    free_conic(&arc);
#ifdef QX_HAVE_OCCT
    const double q[9] = {3, 1, -2, 0.5, 4, 1, -2, 2, 2.5};
    ASSERT_EQ(create_arc_from_3_points(q, &arc), 0);
    Handle(Geom_TrimmedCurve) ref =
        GC_MakeArcOfCircle(gp_Pnt(q[0], q[1], q[2]), gp_Pnt(q[3], q[4], q[5]), gp_Pnt(q[6], q[7], q[8])).Value();
    EXPECT_NEAR(arc->hmajor, Handle(Geom_Circle)::DownCast(ref->BasisCurve())->Radius(), 1e-12);
    for (int i = 0; i <= 20; i++) {
        const double t = i / 20.0;
        double R[3];
        eval_conic(arc, 1, &t, 1, R);
        GeomAPI_ProjectPointOnCurve proj(gp_Pnt(R[0], R[1], R[2]), ref);
        ASSERT_GT(proj.NbPoints(), 0);
        EXPECT_LT(proj.LowerDistance(), 1e-12);
    }
    free_conic(&arc);
#endif
    const double line[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    EXPECT_EQ(create_arc_from_3_points(line, &arc), -1);
    const double twice[9] = {1, 1, 1, 1, 1, 1, 2, 0, 0};
    EXPECT_EQ(create_arc_from_3_points(twice, &arc), -1);

    // A rational arc pcurve is found as its arc; a closed one as a full
    // circle from its start.
    conic *src = conv_conic(200, 3.0, 0, 0.2, 2.0);
    pcurve *pc = nullptr;
    ASSERT_EQ(convert_conic_to_rational_pcurve(src, &pc), 0);
    ASSERT_EQ(convert_pcurve_to_arc(pc, 1e-9, &arc), 0);
    EXPECT_NEAR(arc->hmajor, 3.0, 1e-12);
    EXPECT_NEAR(arc->end_angle - arc->start_angle, 1.8, 1e-12);
    free_conic(&arc);
    free_pcurve(&pc);
    pcurve *ring = random_pcurve_record(make_unit_circle_curve(), 1);
    ASSERT_EQ(convert_pcurve_to_arc(ring, 1e-9, &arc), 0);
    EXPECT_NEAR(arc->end_angle - arc->start_angle, 2 * kPi, 1e-15);
    eval_conic(arc, 1, &zero, 1, P);
    EXPECT_NEAR(P[0], 1.0, 1e-12);
    EXPECT_NEAR(P[1], 0.0, 1e-12);
    free_conic(&arc);
    free_pcurve(&ring);
    // An arc that keeps to its circle over its first half and leaves it in
    // its last rational span (that span's middle weight raised; its ends
    // stay on the circle) is no arc; the same curve unchanged is one.
    conic *wide = conv_conic(200, 2.0, 0, 0.1, 4.1);
    ASSERT_EQ(convert_conic_to_rational_pcurve(wide, &pc), 0);
    ASSERT_GE(pc->npoints, 7);
    ASSERT_EQ(convert_pcurve_to_arc(pc, 1e-6, &arc), 0);
    EXPECT_NEAR(arc->hmajor, 2.0, 1e-9);
    free_conic(&arc);
    double *bulge = pc->points + 4 * (pc->npoints - 2);
    for (int x = 0; x < 3; x++)
        bulge[x] *= 1.2;
    bulge[3] *= 1.2;
    EXPECT_EQ(convert_pcurve_to_arc(pc, 1e-6, &arc), -1);
    free_pcurve(&pc);
    free_conic(&wide);
    // A line is never an arc.
    const double lp[8] = {0, 0, 0, 1, 1, 1, 0, 1}, lk[2] = {0, 1}, o[3] = {0, 0, 0};
    pcurve *lin = create_pcurve(702, 1, 2, lp, lk, o, 0, lk, 0, 0, 0, 0, 0);
    EXPECT_EQ(convert_pcurve_to_arc(lin, 1e-3, &arc), -1);
    free_pcurve(&lin);
    free_conic(&src);

    // A curve on the sphere through the points of a great circle, leaving
    // its plane on the way: at the circle's radius everywhere, but no arc.
    std::vector<double> S, t;
    for (int i = 0; i <= 200; i++) {
        const double phi = kPi * i / 200, lat = 0.3 * std::sin(2 * phi);
        S.insert(S.end(), {std::cos(lat) * std::cos(phi), std::cos(lat) * std::sin(phi), std::sin(lat)});
        t.push_back(i / 200.0);
    }
    int nk = 0;
    double *knots = nullptr;
    const double values[9] = {0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1};
    make_knot_vector_with_multiplicity(9, values, 5, 1, &nk, &knots);
    const int npoles = nk - 5 + 1;
    std::vector<double> poles(3 * npoles), p4;
    ASSERT_EQ(fit_bspline_least_squares(201, S.data(), t.data(), 5, 3, nk, knots, npoles, poles.data()), 0);
    for (int i = 0; i < npoles; i++)
        p4.insert(p4.end(), {poles[3 * i], poles[3 * i + 1], poles[3 * i + 2], 1.0});
    const double range[2] = {0, 1};
    pcurve *wavy = create_pcurve(702, 5, npoles, p4.data(), knots, o, 0, range, 0, 0, 0, 0, 0);
    std::free(knots);
    for (int i = 0; i <= 100; i++) {
        const double u = i / 100.0;
        double W[3];
        ASSERT_EQ(eval_pcurve(wavy, 1, &u, 1, W), 0);
        ASSERT_NEAR(std::sqrt(W[0] * W[0] + W[1] * W[1] + W[2] * W[2]), 1.0, 5e-4);
    }
    EXPECT_EQ(convert_pcurve_to_arc(wavy, 1e-3, &arc), -1);
    free_pcurve(&wavy);
}

TEST(GeneratorsToPcurves, ExactWithinToleranceAtDegree)
{
    // A uniform B-spline generator becomes NURBS over its uniform knots.
    const double sp[20] = {0, 0, 0, 1, 1, 2, 0, 1, 2, 2, 1, 1, 3, 0, 2, 1, 4, 1, 0, 1};
    pcurve *s = create_pcurve(700, 3, 5, sp);
    generator *g = make_generator(6, s);
    free_pcurve(&s);
    pcurve *pc = nullptr;
    ASSERT_EQ(convert_generator_to_nurbs_pcurve(g, &pc), 0);
    EXPECT_EQ(pc->form, 'n');
    const double k[7] = {0, 0, 0, 1, 2, 2, 2};
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(pc->knots[i], k[i]);
    EXPECT_EQ(pc->trim_start, 0.0);
    EXPECT_EQ(pc->trim_end, 2.0);
    free_pcurve(&pc);
    free_generator(&g);

    // A rational Bezier keeps its shape: its weights keep counting.
    const double zp[12] = {1, 0, 0, 1, 1, 1, 0, 0.7071067811865476, 0, 1, 0, 1};
    pcurve *z = create_pcurve(701, 2, 3, zp);
    z->rational = 1;
    g = make_generator(6, z);
    ASSERT_EQ(convert_generator_to_nurbs_pcurve(g, &pc), 0);
    for (int i = 0; i <= 10; i++) {
        const double t = i / 10.0;
        double P[3], Q[3];
        ASSERT_EQ(eval_pcurve(z, 1, &t, 1, P), 0);
        ASSERT_EQ(eval_pcurve(pc, 1, &t, 1, Q), 0);
        for (int x = 0; x < 3; x++)
            EXPECT_NEAR(P[x], Q[x], 1e-14);
        EXPECT_NEAR(std::hypot(Q[0], Q[1]), 1.0, 1e-14);
    }
    free_pcurve(&pc);
    // At a degree: a rational arc goes through the arc table (polynomial).
    ASSERT_EQ(convert_generator_to_pcurve(g, 4, &pc), 0);
    EXPECT_EQ(pc->rational, 0);
    EXPECT_GE(pc->degree, 5);
    free_pcurve(&pc);
    // Within a tolerance: approximated.
    ASSERT_EQ(convert_generator_to_pcurve_tol(g, 1e-4, &pc), 0);
    EXPECT_EQ(pc->rational, 0);
    free_pcurve(&pc);
    free_pcurve(&z);
    free_generator(&g);

    // A rational pcurve that is no arc is refitted at the degree asked.
    random_curve rc = make_random_curve(12u, 3, 7);
    pcurve *wild = random_pcurve_record(rc, 1);
    g = make_generator(6, wild);
    ASSERT_EQ(convert_generator_to_pcurve(g, 6, &pc), 0);
    EXPECT_EQ(pc->degree, 6);
    free_pcurve(&pc);
    free_pcurve(&wild);
    free_generator(&g);

    // Strings and conics; a point generator is refused.
    g = make_string_generator({0, 0, 0, 1, 0, 0, 1, 2, 0});
    ASSERT_EQ(convert_generator_to_pcurve_tol(g, 1e-3, &pc), 0);
    EXPECT_EQ(pc->degree, 1);
    EXPECT_EQ(pc->npoints, 3);
    EXPECT_EQ(pc->knots[2], 2.0);
    free_pcurve(&pc);
    free_generator(&g);
    conic *c = conv_conic(200, 1.0, 0, 0.0, kPi);
    g = make_generator(2, c);
    ASSERT_EQ(convert_generator_to_nurbs_pcurve(g, &pc), 0);
    EXPECT_EQ(pc->rational, 1);
    free_pcurve(&pc);
    free_generator(&g);
    free_conic(&c);
    g = create_generator(-1);
    EXPECT_EQ(convert_generator_to_pcurve(g, 5, &pc), -1);
    EXPECT_EQ(convert_generator_to_nurbs_pcurve(g, &pc), -1);
    free_generator(&g);
}

// Edge uv curves: for edges on planes, cylinders and spheres, in either
// sense, the surface along the fitted uv curve must stay on the edge and
// its ends must be the use's end points; iso edges give straight lines,
// seams are crossed without a jump, and edges off the surface are refused.
#include "brep/split/edge_uv_fit.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_eval.h"

#include "tests/geometry/curve_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const double kUvFitPi = 3.14159265358979323846;

struct uvfit_case {
    const char *name;
    int surface;  // 0 cylinder r 5 about z, 1 plane z = 1, 2 sphere r 4 at the origin
    int curve;    // see make_uvfit_curve
    int sense;
    int expect;  // 0 made, -1 refused
    int degree;  // of the made curve; 0 when not checked
};

// 0 arc r 5 at z = 2, 0..pi/2        (cylinder: constant u)
// 1 arc r 5 at z = 2, -pi/4..pi/4    (cylinder: crosses the seam)
// 2 ellipse of a plane at 40 degrees through the cylinder, 0.3..2.5
// 3 cubic B-spline in z = 1 with an inner knot (plane)
// 4 arc r 6 at z = 2                 (off the cylinder)
// 5 arc r 4 in the plane x = 0, 0.2..1.3 (a sphere meridian piece)
// 6 arc r 4 at 30 degrees about the x axis, 0..2 (a great circle, no iso line)
void *make_uvfit_curve(int kind, int *type)
{
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (kind <= 1 || kind == 4) {
        const double c[3] = {0, 0, 2};
        *type = CONIC;
        return create_conic(200, c, kind == 4 ? 6.0 : 5.0, kind == 1 ? -kUvFitPi / 4 : 0.0,
                            kind == 1 ? kUvFitPi / 4 : kUvFitPi / 2, I);
    }
    if (kind == 2) {
        const double a = 40.0 * kUvFitPi / 180.0, ca = std::cos(a), sa = std::sin(a);
        // columns: major axis (0, cos a, sin a), minor (-1, 0, 0), normal.
        const double M[9] = {0, -1, 0, ca, 0, -sa, sa, 0, ca};
        const double c[3] = {0, 0, 0};
        *type = CONIC;
        return create_conic(204, c, 0.0, 5.0 / ca, 5.0, 0.3, 2.5, M);
    }
    if (kind == 3) {
        const double P[] = {0, 0, 1, 1, 1, 2, 1, 1, 3, -1, 1, 1, 4, 1, 1, 1, 6, 0, 1, 1};
        const double K[] = {0, 0, 0, 1, 2, 2, 2};
        const double o[3] = {0, 0, 0}, r[2] = {0, 2};
        *type = PCURVE;
        return create_pcurve(702, 3, 5, P, K, o, 0, r, 0, 0, 0, 0, 1);
    }
    const double b = kind == 6 ? 30.0 * kUvFitPi / 180.0 : kUvFitPi / 2;
    // columns: x (0, 1, 0) or tilted, y (0, 0, 1) tilted about x.
    const double M6[9] = {1, 0, 0, 0, std::cos(b), -std::sin(b), 0, std::sin(b), std::cos(b)};
    const double M5[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    const double c[3] = {0, 0, 0};
    *type = CONIC;
    return kind == 6 ? create_conic(200, c, 4.0, 0.0, 2.0, M6) : create_conic(200, c, 4.0, 0.2, 1.3, M5);
}

struct uvfit_store {
    test_entries te{2};
    cylinder cyl{31, 5.0, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    plane pl{22, 0, 0, 1, 1, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    sphere sph{33, 4.0, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    void *curve = nullptr;
    int curve_type = 0;
    uvfit_store(int surface, int kind)
    {
        if (surface == 0)
            te.set(0, CYLINDER, &cyl);
        else if (surface == 1)
            te.set(0, PLANE, &pl);
        else
            te.set(0, SPHERE, &sph);
        curve = make_uvfit_curve(kind, &curve_type);
        te.set(1, curve_type, curve);
    }
    ~uvfit_store()
    {
        if (curve_type == CONIC) {
            conic *c = static_cast<conic *>(curve);
            free_conic(&c);
        } else {
            pcurve *p = static_cast<pcurve *>(curve);
            free_pcurve(&p);
        }
    }
};

double uvfit_gap(const double *a, const double *b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

class EdgeUvFitCases : public ::testing::TestWithParam<uvfit_case> {};

TEST_P(EdgeUvFitCases, SurfaceAlongTheUvCurveStaysOnTheEdge)
{
    const uvfit_case &c = GetParam();
    const double tol = 1e-4;
    uvfit_store st(c.surface, c.curve);
    ASSERT_NE(st.curve, nullptr);
    gco_data *e = st.te.entries();
    pcurve *uv = nullptr;
    double ends[6] = {0, 0, 0, 0, 0, 0};
    ASSERT_EQ(fit_edge_curve_uv_tol(e, 0, 1, c.sense, tol, ends, &uv), c.expect);
    if (c.expect != 0) {
        EXPECT_EQ(uv, nullptr);
        return;
    }
    ASSERT_NE(uv, nullptr);
    if (c.degree) {
        EXPECT_EQ(uv->degree, c.degree);
    }

    // The use's ends are the curve's ends, swapped against the curve.
    double C[6];
    const double tt[2] = {0.0, 1.0};
    ASSERT_EQ(eval_gco_curve(e, 1, 2, tt, 1, C), 0);
    const double *first = c.sense > 0 ? C : C + 3, *last = c.sense > 0 ? C + 3 : C;
    EXPECT_LT(uvfit_gap(ends, first), 1e-9);
    EXPECT_LT(uvfit_gap(ends + 3, last), 1e-9);

    // Along the uv curve the surface stays within tol of the edge and runs
    // from the use's start to its end.
    const int n = 101;
    std::vector<double> t(n), F(3 * n), uvp(2 * n), P(3 * n);
    for (int i = 0; i < n; i++)
        t[i] = i / (n - 1.0);
    ASSERT_EQ(eval_pcurve(uv, n, t.data(), 1, F.data()), 0);
    for (int i = 0; i < n; i++) {
        uvp[2 * i] = F[3 * i];
        uvp[2 * i + 1] = F[3 * i + 1];
    }
    ASSERT_EQ(eval_gco_surface(e, 0, n, uvp.data(), P.data()), 0);
    std::vector<double> X(3 * n), tc(n);
    for (int i = 0; i < n; i++)
        tc[i] = c.sense > 0 ? t[i] : 1.0 - t[i];
    ASSERT_EQ(eval_gco_curve(e, 1, n, tc.data(), 1, X.data()), 0);
    for (int i = 0; i < n; i++) {
        double foot[3], param = 0.0, dist = 1.0;
        // A fitted cubic may meet the edge a little earlier or later than
        // at its own parameter: the distance from the edge is the measure.
        ASSERT_EQ(project_point_to_gco_curve(e, 1, &P[3 * i], foot, &param, &dist), 0);
        if (uv->degree > 1)
            dist = std::min(dist, uvfit_gap(&P[3 * i], &X[3 * i]));
        EXPECT_LT(dist, tol) << "at " << t[i];
    }
    EXPECT_LT(uvfit_gap(&P[0], ends), tol);
    EXPECT_LT(uvfit_gap(&P[3 * (n - 1)], ends + 3), tol);
    // No jump across a seam: consecutive uv points stay close.
    for (int i = 1; i < n; i++) {
        EXPECT_LT(std::hypot(uvp[2 * i] - uvp[2 * i - 2], uvp[2 * i + 1] - uvp[2 * i - 1]), 0.2);
    }
    free_pcurve(&uv);
}

const uvfit_case kUvFitCases[] = {
    {"cylinder_circle_is_a_u_line", 0, 0, 1, 0, 1},
    {"cylinder_circle_reversed", 0, 0, -1, 0, 1},
    {"cylinder_circle_across_the_seam", 0, 1, 1, 0, 1},
    {"cylinder_inclined_ellipse", 0, 2, 1, 0, 3},
    {"cylinder_inclined_ellipse_reversed", 0, 2, -1, 0, 3},
    {"plane_spline_with_inner_knot", 1, 3, 1, 0, 3},
    {"circle_off_the_cylinder_is_refused", 0, 4, 1, -1, 0},
    {"sphere_meridian_is_an_iso_line", 2, 5, 1, 0, 1},
    {"sphere_great_circle", 2, 6, -1, 0, 3},
};

INSTANTIATE_TEST_SUITE_P(Edges, EdgeUvFitCases, ::testing::ValuesIn(kUvFitCases),
                         [](const ::testing::TestParamInfo<uvfit_case> &i) { return std::string(i.param.name); });

// A fitted curve keeps the edge's break points as knots and runs in the
// edge's own parameter, so callers can pair 3D and uv points by parameter.
TEST(EdgeUvFitParameter, FittedCurveRunsInTheEdgeParameter)
{
    uvfit_store st(1, 3);
    pcurve *uv = nullptr;
    ASSERT_EQ(fit_edge_curve_uv_tol(st.te.entries(), 0, 1, 1, 1e-6, nullptr, &uv), 0);
    ASSERT_NE(uv, nullptr);
    const double t[3] = {0.0, 0.7, 1.6};
    double F[9], C[9];
    ASSERT_EQ(eval_pcurve(uv, 3, t, 0, F), 0);
    ASSERT_EQ(eval_gco_curve(st.te.entries(), 1, 3, t, 0, C), 0);
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(F[3 * i], C[3 * i], 1e-6);
        EXPECT_NEAR(F[3 * i + 1], C[3 * i + 1], 1e-6);
    }
    bool has_one = false;
    for (int i = 0; i < uv->npoints + uv->degree - 1; i++)
        has_one = has_one || std::fabs(uv->knots[i] - 1.0) < 1e-12;
    EXPECT_TRUE(has_one);
    free_pcurve(&uv);
}

// A full circle: on a plane the uv curve is the circle itself; on a
// cylinder whose axis lies in the circle's plane it is fitted segment by
// segment until it holds. For each tolerance the surface along the curve
// must stay within that tolerance of the circle, never within a wider one.
TEST(EdgeUvFitTolerance, AFitIsOnlyAcceptedWithinTheToleranceAsked)
{
    test_entries te{3};
    plane pl{22, 0, 0, 1, 0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // A cylinder of radius 1 about z: the circle r 1 at z = 0 on it, as a
    // ring; fitted in u along the axis and v the angle.
    cylinder cyl{31, 1.0, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    te.set(0, PLANE, &pl);
    te.set(2, CYLINDER, &cyl);
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, c0[3] = {0, 0, 0};
    // A tilted circle on the cylinder is no iso line: an ellipse of the
    // cylinder cut by a plane at 30 degrees.
    const double a = 30.0 * kUvFitPi / 180.0, ca = std::cos(a), sa = std::sin(a);
    const double M[9] = {0, -1, 0, ca, 0, -sa, sa, 0, ca};
    conic *circle = create_conic(200, c0, 1.0, 0.0, 2 * kUvFitPi, I);
    conic *ellipse = create_conic(204, c0, 0.0, 1.0 / ca, 1.0, 0.0, 2 * kUvFitPi, M);
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(ellipse, nullptr);
    for (int on : {0, 2}) {
        te.set(1, CONIC, on == 0 ? circle : ellipse);
        gco_data *e = te.entries();
        for (double tol : {1e-3, 2e-4, 6e-5, 4.5e-5, 3.5e-5, 1e-5}) {
            SCOPED_TRACE(std::to_string(on) + " " + std::to_string(tol));
            pcurve *uv = nullptr;
            ASSERT_EQ(fit_edge_curve_uv_tol(e, on, 1, 1, tol, nullptr, &uv), 0);
            ASSERT_NE(uv, nullptr);
            const int n = 2001;
            std::vector<double> t(n), F(3 * n), U(2 * n), P(3 * n);
            for (int i = 0; i < n; i++)
                t[i] = i / (n - 1.0);
            ASSERT_EQ(eval_pcurve(uv, n, t.data(), 1, F.data()), 0);
            for (int i = 0; i < n; i++)
                U[2 * i] = F[3 * i], U[2 * i + 1] = F[3 * i + 1];
            ASSERT_EQ(eval_gco_surface(e, on, n, U.data(), P.data()), 0);
            double worst = 0.0;
            for (int i = 0; i < n; i++) {
                double foot[3], param = 0.0, dist = 0.0;
                ASSERT_EQ(project_point_to_gco_curve(e, 1, &P[3 * i], foot, &param, &dist), 0);
                worst = std::max(worst, dist);
            }
            EXPECT_LE(worst, tol);
            free_pcurve(&uv);
        }
    }
    free_conic(&circle);
    free_conic(&ellipse);
}

}  // namespace

// Edge curves fitted on their surface from u,v curves: the fit stays on the
// surface and follows the u,v curve within the tolerance (Open CASCADE
// measures the distances to the fitted curve and to a psurface), a curve
// along a cone's apex maps to a point, smooth span joins keep the curve on
// the join points, and bad input answers a failure with its line.
#include "gco/services/edge_curve_fit.h"

#include "gco/records/rec_psurface.h"
#include "gco/services/edge_curve_pcurves.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"

#include "tests/gco/capture.h"
#include "tests/gco/transforms/transform_fixtures.h"
#include "tests/geometry/occt_reference.h"

#ifdef QX_HAVE_OCCT
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const double kEcfTol = 1e-4;

// A u,v curve of the degree through the given poles (u, v) on clamped knots
// 0, 0, .., 1, 2, .., spans, .. (the stored form).
pcurve *ecf_uv_curve(int degree, const std::vector<double> &uv, const std::vector<double> &inner)
{
    const int n = (int)uv.size() / 2;
    std::vector<double> P(4 * (size_t)n), K;
    for (int i = 0; i < n; i++) {
        P[4 * i] = uv[2 * i];
        P[4 * i + 1] = uv[2 * i + 1];
        P[4 * i + 3] = 1.0;
    }
    for (int i = 0; i < degree; i++)
        K.push_back(0.0);
    K.insert(K.end(), inner.begin(), inner.end());
    const double last = inner.empty() ? 1.0 : inner.back() + 1.0;
    for (int i = 0; i < degree; i++)
        K.push_back(last);
    EXPECT_EQ((int)K.size(), n + degree - 1);
    const double origin[3] = {0, 0, 0}, range[2] = {0, last};
    return create_pcurve(702, degree, n, P.data(), K.data(), origin, 0, range, 0, 0, 0, 0, 0);
}

// The point's height a along the unit axis through C and its distance rho
// from the axis.
void ecf_axial(const double C[3], const double A[3], const double P[3], double *a, double *rho)
{
    double r[3];
    *a = 0;
    for (int k = 0; k < 3; k++)
        *a += (P[k] - C[k]) * A[k];
    for (int k = 0; k < 3; k++)
        r[k] = P[k] - C[k] - *a * A[k];
    *rho = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
}

// Distance of a point from the analytic surface of the entry, in closed
// form (plane, cylinder, cone with its apex at the centre); Open CASCADE
// for a psurface.
double ecf_surface_distance(gco_data *s, const double P[3])
{
    switch (s->header->entity_type) {
    case PLANE: {
        const plane *p = static_cast<const plane *>(s->entity);
        double n[3] = {p->uvec[1] * p->vvec[2] - p->uvec[2] * p->vvec[1],
                       p->uvec[2] * p->vvec[0] - p->uvec[0] * p->vvec[2],
                       p->uvec[0] * p->vvec[1] - p->uvec[1] * p->vvec[0]};
        double d = 0;
        for (int k = 0; k < 3; k++)
            d += n[k] * (P[k] - p->org[k]);
        return std::fabs(d);
    }
    case CYLINDER: {
        const cylinder *c = static_cast<const cylinder *>(s->entity);
        double a = 0, rho = 0;
        ecf_axial(c->centre_point, c->centre_vector, P, &a, &rho);
        return std::fabs(rho - c->radius);
    }
    case CONE: {
        const cone *c = static_cast<const cone *>(s->entity);
        double a = 0, rho = 0;
        ecf_axial(c->centre_point, c->centre_vector, P, &a, &rho);
        return std::fabs(rho * std::cos(c->cone_angle) - a * std::sin(c->cone_angle));
    }
#ifdef QX_HAVE_OCCT
    case PSURFACE: {
        Handle(Geom_BSplineSurface) g = occt_surface_of(static_cast<const psurface *>(s->entity));
        GeomAPI_ProjectPointOnSurf proj(gp_Pnt(P[0], P[1], P[2]), g);
        return proj.NbPoints() > 0 ? proj.LowerDistance() : HUGE_VAL;
    }
#endif
    default:
        return 0.0;
    }
}

// The fit at 1000 samples: its largest distance from the surface, and the
// largest distance of the u,v curve's surface points from it (Open CASCADE
// projects them; 0 without it).
void ecf_measure(gco_data *s, const pcurve *uvc, pcurve *fit, double *off_surface, double *off_curve)
{
    const int N = 1000;
    std::vector<double> t(N), pts(3 * N);
    for (int i = 0; i < N; i++)
        t[i] = i / (N - 1.0);
    ASSERT_EQ(eval_pcurve_at_params(fit, N, t.data(), 1, pts.data()), 0);
    *off_surface = 0;
    for (int i = 0; i < N; i++)
        *off_surface = std::max(*off_surface, ecf_surface_distance(s, &pts[3 * i]));
    *off_curve = 0;
#ifdef QX_HAVE_OCCT
    std::vector<double> poles(3 * (size_t)fit->npoints);
    for (int j = 0; j < fit->npoints; j++)
        for (int k = 0; k < 3; k++)
            poles[3 * j + k] = fit->points[4 * j + k] + fit->origin[k];
    Handle(Geom_BSplineCurve) g = occt_curve_of(poles.data(), nullptr, fit->knots, fit->npoints, fit->degree);
    std::vector<double> uv3(3 * N), uv(2 * N), on(3 * N);
    ASSERT_EQ(eval_pcurve_at_params(uvc, N, t.data(), 1, uv3.data()), 0);
    for (int i = 0; i < N; i++) {
        uv[2 * i] = uv3[3 * i];
        uv[2 * i + 1] = uv3[3 * i + 1];
    }
    ASSERT_EQ(eval_gco_surface(s, 0, N, uv.data(), on.data()), 0);
    for (int i = 0; i < N; i++) {
        GeomAPI_ProjectPointOnCurve proj(gp_Pnt(on[3 * i], on[3 * i + 1], on[3 * i + 2]), g);
        *off_curve = std::max(*off_curve, proj.NbPoints() > 0 ? proj.LowerDistance() : HUGE_VAL);
    }
#endif
}

struct EcfSurfaces {
    XfStore s;
    int pl, cyl, cone, ps;
    EcfSurfaces()
    {
        const double o[3] = {1, -2, 0.5}, u[3] = {1, 1, 0}, v[3] = {0, 0.3, 1};
        pl = s.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, u, v));
        const double c[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
        cyl = s.add(CYLINDER, create_cylinder(3000, 5.0, c, x, z));
        cone = s.add(CONE, create_cone(3100, 0.0, 0.3, c, x, z));
        // A bicubic patch of 4 x 4 poles over 10 x 10, bulged in z.
        std::vector<double> g;
        for (int r = 0; r < 4; r++)
            for (int k = 0; k < 4; k++) {
                const double z2 = (r == 1 || r == 2) && (k == 1 || k == 2) ? 3.0 : 0.0;
                g.insert(g.end(), {10.0 * k / 3, 10.0 * r / 3, z2 + 0.5 * k, 1.0});
            }
        ps = s.add(PSURFACE, create_psurface(800, 3, 3, 4, 4, g.data(), 0.0));
    }
    gco_data *at(int id) { return &s.e()[id]; }
};

}  // namespace

// On a plane, a cylinder, a cone and a bicubic patch, u,v lines and cubics
// of several spans: the fitted curve lies on the surface and on the u,v
// curve's surface points, within the tolerance, and starts at the first.
TEST(EdgeCurveFit, FollowsTheSurfaceAndTheUvCurve)
{
    EcfSurfaces S;
    struct Row {
        const char *name;
        int surface;
        int degree;
        std::vector<double> uv, inner;
    } rows[] = {
        {"plane cubic", S.pl, 3, {0, 0, 1, 0.5, 2, 0.2, 3, 1, 4, 0.8}, {1}},
        {"cylinder helix", S.cyl, 1, {0, 0, 2, 1.5}, {}},
        {"cylinder cubic", S.cyl, 3, {0, 0, 0.5, 0.3, 1, 0.2, 1.5, 0.6, 2, 0.8}, {1}},
        {"cone line", S.cone, 1, {2, 0, 5, 1.5}, {}},
        {"cone cubic", S.cone, 3, {2, 0, 3, 0.4, 4, 0.5, 5, 1.2}, {}},
        {"psurface diagonal", S.ps, 1, {0.1, 0.05, 0.9, 0.95}, {}},
        {"psurface cubic", S.ps, 3, {0, 0.5, 0.3, 0.4, 0.7, 0.6, 1, 0.5}, {}},
        // Long, strongly bent spans that the fixed sampling alone misses.
        {"plane wave", S.pl, 3, {0, 0, 2, 1, 3, -1, 5, 2, 6, 0}, {1}},
        {"cylinder long helix", S.cyl, 1, {0, 0, 4, 4}, {}},
        {"cone wave", S.cone, 3, {1, 0, 3, 1, 4, 0.5, 2, 3}, {}},
    };
    for (Row &r : rows) {
        pcurve *uvc = ecf_uv_curve(r.degree, r.uv, r.inner);
        ASSERT_NE(uvc, nullptr) << r.name;
        pcurve *fit = nullptr;
        ProgressCapture cap;
        ASSERT_EQ(calc_edge_curve_data(uvc, S.at(r.surface), kEcfTol, &fit), 0) << r.name << cap.text();
        ASSERT_NE(fit, nullptr);
        EXPECT_EQ(fit->degree, 3) << r.name;
        EXPECT_EQ(fit->form, 'n') << r.name;
        EXPECT_EQ(fit->rational, 0) << r.name;
        EXPECT_EQ(fit->knots[0], 0.0) << r.name;
        EXPECT_EQ(fit->trim_end, fit->knots[fit->npoints + 1]) << r.name;
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(fit->points[k], 0.0) << r.name << ": the first pole is the origin";
        double start[3], uv0[3];
        const double zero = 0.0;
        ASSERT_EQ(eval_pcurve_at_params(uvc, 1, &zero, 1, uv0), 0);
        ASSERT_EQ(eval_gco_surface(S.at(r.surface), 0, 1, uv0, start), 0);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(fit->origin[k], start[k], 1e-12) << r.name;
        double off_surface = 0, off_curve = 0;
        ecf_measure(S.at(r.surface), uvc, fit, &off_surface, &off_curve);
        EXPECT_LT(off_surface, kEcfTol) << r.name;
        EXPECT_LT(off_curve, kEcfTol) << r.name;
        free_pcurve(&fit);
        free_pcurve(&uvc);
    }
}

// A u,v curve of many unequal spans on the cylinder (a wave around it):
// where the fitted spans join smoothly the join pole goes and the knot
// there stays twice; the curve still runs through every join point.
TEST(EdgeCurveFit, SmoothJoinsKeepTheCurveOnTheJoinPoints)
{
    EcfSurfaces S;
    std::vector<double> uv, inner;
    const int n = 12;
    for (int i = 0; i < n; i++)
        uv.insert(uv.end(), {0.8 * std::sin(1.3 * i), 0.5 * i + 0.02 * i * i});
    double k = 0;
    for (int i = 1; i <= n - 4; i++)
        inner.push_back(k += 1.0 + 0.6 * (i % 3));
    pcurve *uvc = ecf_uv_curve(3, uv, inner);
    ASSERT_NE(uvc, nullptr);
    pcurve *fit = nullptr;
    ASSERT_EQ(calc_edge_curve_data(uvc, S.at(S.cyl), kEcfTol, &fit), 0);
    int doubles = 0, triples = 0;
    const int nk = fit->npoints + 2;
    for (int i = 3; i < nk - 3;) {
        int j = i;
        while (j + 1 < nk - 3 && fit->knots[j + 1] == fit->knots[i])
            j++;
        doubles += j - i + 1 == 2;
        triples += j - i + 1 >= 3;
        i = j + 1;
    }
    EXPECT_GT(doubles, 2) << "smooth joins";
    EXPECT_EQ(triples, 0);
    double off_surface = 0, off_curve = 0;
    ecf_measure(S.at(S.cyl), uvc, fit, &off_surface, &off_curve);
    EXPECT_LT(off_surface, kEcfTol);
    EXPECT_LT(off_curve, kEcfTol);
    free_pcurve(&fit);
    free_pcurve(&uvc);
}

// A u,v curve along the collapsed side of the cone (u = 0, the apex) maps
// to a point: 1, no curve. A curve along a stretch of it and then away
// keeps only what leaves the apex.
TEST(EdgeCurveFit, CurveAlongTheApexIsAPoint)
{
    EcfSurfaces S;
    pcurve *apex = ecf_uv_curve(1, {0, 0, 0, 2 * M_PI}, {});
    pcurve *fit = nullptr;
    EXPECT_EQ(calc_edge_curve_data(apex, S.at(S.cone), kEcfTol, &fit), 1);
    EXPECT_EQ(fit, nullptr);
    pcurve *bent = ecf_uv_curve(1, {0, 0, 0, 1, 3, 1}, {1});
    ASSERT_EQ(calc_edge_curve_data(bent, S.at(S.cone), kEcfTol, &fit), 0);
    double off_surface = 0, off_curve = 0;
    ecf_measure(S.at(S.cone), bent, fit, &off_surface, &off_curve);
    EXPECT_LT(off_surface, kEcfTol);
    EXPECT_LT(off_curve, kEcfTol);
    free_pcurve(&fit);
    free_pcurve(&bent);
    free_pcurve(&apex);
}

// A trimmed u,v curve gives the 3D curve of its trimmed part only.
TEST(EdgeCurveFit, TrimmedCurveGivesItsTrimmedPart)
{
    EcfSurfaces S;
    pcurve *uvc = ecf_uv_curve(1, {0, 0, 4, M_PI}, {});
    uvc->trim = 1;
    uvc->trim_start = 0.25;
    uvc->trim_end = 0.5;
    pcurve *fit = nullptr;
    ASSERT_EQ(calc_edge_curve_data(uvc, S.at(S.cyl), kEcfTol, &fit), 0);
    double ends[6];
    const double t[2] = {0, 1};
    ASSERT_EQ(eval_pcurve_at_params(fit, 2, t, 1, ends), 0);
    const double a = M_PI / 4, b = M_PI / 2;
    EXPECT_NEAR(ends[0], 5 * std::cos(a), 1e-9);
    EXPECT_NEAR(ends[1], 5 * std::sin(a), 1e-9);
    EXPECT_NEAR(ends[2], 1.0, 1e-9);
    EXPECT_NEAR(ends[3], 5 * std::cos(b), 1e-9);
    EXPECT_NEAR(ends[4], 5 * std::sin(b), 1e-9);
    EXPECT_NEAR(ends[5], 2.0, 1e-9);
    free_pcurve(&fit);
    free_pcurve(&uvc);
}

// Bad input and surfaces that cannot be evaluated: -1, no curve, one line.
TEST(EdgeCurveFit, FailuresSayWhichDataFailed)
{
    EcfSurfaces S;
    const double p[3] = {0, 0, 0};
    const int pt = S.s.add(POINT, create_point(101, p));
    pcurve *uvc = ecf_uv_curve(1, {0, 0, 1, 1}, {});
    struct {
        const char *name;
        gco_data *surface;
        double tol;
        const char *line;
    } rows[] = {
        {"a point entry", S.at(pt), kEcfTol, "Error in calculation of edge curve point data\n"},
        {"zero tolerance", S.at(S.cyl), 0.0, "Error in calculation of edge curve u,v data\n"},
        {"no surface", nullptr, kEcfTol, "Error in calculation of edge curve u,v data\n"},
    };
    for (auto &r : rows) {
        pcurve *fit = nullptr;
        ProgressCapture cap;
        EXPECT_EQ(calc_edge_curve_data(uvc, r.surface, r.tol, &fit), -1) << r.name;
        EXPECT_EQ(fit, nullptr) << r.name;
        EXPECT_EQ(cap.text(), r.line) << r.name;
    }
    free_pcurve(&uvc);
}

// Edge uv curves on every surface kind of the B-rep fixtures, for edges
// made on the surface: parallels and meridians (arcs), generators (lines)
// and oblique polylines, in both senses. Iso edges come back as straight
// lines; for every fitted curve the surface along it stays within the
// tolerance of the edge at 50 parameters, and its points lie on Open
// CASCADE's form of the surface (its point projection).
#include "brep/split/edge_uv_fit.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_eval.h"

#include "tests/brep/brep_test_store.h"
#include "tests/geometry/occt_reference.h"
#include "tests/support/store/brep_fixtures.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Makes an edge curve from points of a fixture surface, fits its uv curve and measures how closely
// the surface along that curve follows the edge. A table row picks the fixture and the curve kind;
// a circle or a degree-one curve is then built through points the surface evaluator returns. The
// fitted curve goes back through the same evaluator and is compared with the edge by distance and
// by its ends. With Open CASCADE built in, the mapped points are also projected onto an
// independent surface.
const double kKindsPi = 3.14159265358979323846;

enum kinds_curve { PARALLEL, MERIDIAN, GENERATOR, POLYLINE };

// The curve kind decides which fields are read: POLYLINE reads uv0 and uv1, the others fixed, a0
// and a1. Both circle kinds pass p0 on, so the 0 of a PARALLEL row puts the first axis at v = 0.
struct kinds_case {
    const char *name;
    const char *fixture;
    kinds_curve curve;
    double fixed;           // the fixed u (PARALLEL) or v (MERIDIAN, GENERATOR)
    double a0, a1;          // the range of the other parameter
    double p0;              // MERIDIAN: the u of the circle's first axis
    double uv0[2], uv1[2];  // POLYLINE: from, to
    int sense;
    double tol;
    int degree;  // 1 straight, 3 fitted, 0 not checked
};

// The circle through S at three parameters a quarter turn apart along one
// direction (c 1 along v at u = fixed, c 0 along u at v = fixed).
conic *kinds_circle(gco_data *e, int c, double fixed, double p0, double a0, double a1)
{
    double uv[6], P[9];
    for (int i = 0; i < 3; i++) {
        // With c = 1 the moving parameter lands in uv[2 * i + 1], which is v, and u stays at
        // fixed; with c = 0 the two swap.
        uv[2 * i + c] = p0 + i * kKindsPi / 2;
        uv[2 * i + 1 - c] = fixed;
    }
    EXPECT_EQ(eval_gco_surface(e, 0, 3, uv, P), 0);
    double ctr[3], x[3], y[3], z[3];
    // The first and third points are half a turn apart, so their midpoint is the centre; the
    // second, a quarter turn on, gives the y axis.
    for (int k = 0; k < 3; k++)
        ctr[k] = 0.5 * (P[k] + P[6 + k]);
    double r = 0.0;
    for (int k = 0; k < 3; k++)
        r += (P[k] - ctr[k]) * (P[k] - ctr[k]);
    r = std::sqrt(r);
    for (int k = 0; k < 3; k++) {
        x[k] = (P[k] - ctr[k]) / r;
        y[k] = (P[3 + k] - ctr[k]) / r;
    }
    z[0] = x[1] * y[2] - x[2] * y[1];
    z[1] = x[2] * y[0] - x[0] * y[2];
    z[2] = x[0] * y[1] - x[1] * y[0];
    const double M[9] = {x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]};
    // The centre goes in the conic's own frame.
    const double local[3] = {x[0] * ctr[0] + x[1] * ctr[1] + x[2] * ctr[2],
                             y[0] * ctr[0] + y[1] * ctr[1] + y[2] * ctr[2],
                             z[0] * ctr[0] + z[1] * ctr[1] + z[2] * ctr[2]};
    // Angles are counted from the first sampled point, so p0 is taken off the range. The sphere
    // meridian has p0 = -pi/2 and runs from -0.9 to 1.2, which gives angles from about 0.671 to
    // 2.771.
    return create_conic(200, local, r, a0 - p0, a1 - p0, M);
}

// A degree-one pcurve through n surface points along a straight uv path.
pcurve *kinds_polyline(gco_data *e, const double *uv0, const double *uv1, int n)
{
    std::vector<double> uv(2 * (size_t)n), P(3 * (size_t)n), poles, knots;
    for (int i = 0; i < n; i++) {
        const double g = i / (n - 1.0);
        uv[2 * i] = uv0[0] + g * (uv1[0] - uv0[0]);
        uv[2 * i + 1] = uv0[1] + g * (uv1[1] - uv0[1]);
        knots.push_back(g);
    }
    EXPECT_EQ(eval_gco_surface(e, 0, n, uv.data(), P.data()), 0);
    for (int i = 0; i < n; i++)
        poles.insert(poles.end(), {P[3 * i], P[3 * i + 1], P[3 * i + 2], 1.0});
    const double o[3] = {0, 0, 0}, r[2] = {0, 1};
    return create_pcurve(702, 1, n, poles.data(), knots.data(), o, 0, r, 0, 0, 0, 0, 0);
}

#ifdef QX_HAVE_OCCT
// The sizes and the placement must equal those of the fixtures, because the test allows only 1e-7
// between the two surfaces. A fixture name that isn't matched must have a psurface in entry 0, as
// the last cast doesn't check it.
Handle(Geom_Surface) kinds_occt_surface(const char *fixture, gco_data *e)
{
    const gp_Ax3 ax(gp::Origin(), gp::DZ(), gp::DX());
    if (!std::strcmp(fixture, "plane_face"))
        return new Geom_Plane(ax);
    if (!std::strcmp(fixture, "cyl_face"))
        return new Geom_CylindricalSurface(ax, 5.0);
    if (!std::strcmp(fixture, "cone_face"))
        return new Geom_ConicalSurface(ax, 0.3, 0.0);
    if (!std::strcmp(fixture, "sphere_face"))
        return new Geom_SphericalSurface(ax, 5.0);
    if (!std::strcmp(fixture, "torus_face"))
        return new Geom_ToroidalSurface(ax, 10.0, 3.0);
    return occt_surface_of(static_cast<const psurface *>(e[0].entity));
}
#endif

class EdgeUvFitKinds : public ::testing::TestWithParam<kinds_case> {};

TEST_P(EdgeUvFitKinds, SurfaceAlongTheUvCurveStaysWithinTheTolerance)
{
    const kinds_case &c = GetParam();
    set_default_translator_options();
    brep_test_store st;
    ASSERT_EQ(make_brep_fixture(c.fixture, &st.block), 0);
    gco_data *e = st.block.gco_data;
    int k = -1;
    if (c.curve == PARALLEL || c.curve == MERIDIAN) {
        conic *cn = kinds_circle(e, c.curve == PARALLEL ? 1 : 0, c.fixed, c.p0, c.a0, c.a1);
        ASSERT_NE(cn, nullptr);
        k = st.add(CONIC, cn);
    } else if (c.curve == GENERATOR) {
        const double from[2] = {c.a0, c.fixed}, to[2] = {c.a1, c.fixed};
        k = st.add(PCURVE, kinds_polyline(e, from, to, 2));
    } else {
        // The 121 points make 120 chords, which leave a curved surface between the points. On the
        // cylinder of radius 5, v runs over 3.5, so a chord spans about 0.0292 radians and sags 5
        // * 0.0292^2 / 8, about 5.3e-4: within that row's 1e-3, but not within 1e-4.
        k = st.add(PCURVE, kinds_polyline(e, c.uv0, c.uv1, 121));
    }
    // Adding the curve may have grown the store and moved its entries, so the pointer is read
    // again.
    e = st.block.gco_data;
    pcurve *uv = nullptr;
    double ends[6];
    ASSERT_EQ(fit_edge_curve_uv_tol(e, 0, k, c.sense, c.tol, ends, &uv), 0);
    ASSERT_NE(uv, nullptr);
    if (c.degree) {
        EXPECT_EQ(uv->degree, c.degree);
    }

    const int n = 50;
    std::vector<double> t(n), F(3 * n), uvp(2 * n), X(3 * n), C(3 * n), tc(n);
    for (int i = 0; i < n; i++) {
        t[i] = i / (n - 1.0);
        // The uv curve runs in the sense of the use, so with sense -1 its start, t = 0, is paired
        // with the edge curve's end at 1.
        tc[i] = c.sense > 0 ? t[i] : 1.0 - t[i];
    }
    ASSERT_EQ(eval_pcurve(uv, n, t.data(), 1, F.data()), 0);
    for (int i = 0; i < n; i++) {
        uvp[2 * i] = F[3 * i];
        uvp[2 * i + 1] = F[3 * i + 1];
    }
    ASSERT_EQ(eval_gco_surface(e, 0, n, uvp.data(), X.data()), 0);
    ASSERT_EQ(eval_gco_curve(e, k, n, tc.data(), 1, C.data()), 0);
#ifdef QX_HAVE_OCCT
    Handle(Geom_Surface) ref = kinds_occt_surface(c.fixture, e);
#endif
    for (int i = 0; i < n; i++) {
        const double *x = &X[3 * i];
        double foot[3], param = 0.0, dist = 1.0;
        ASSERT_EQ(project_point_to_gco_curve(e, k, x, foot, &param, &dist), 0);
        // The foot of the projection and the edge point at the paired parameter both lie on the
        // edge, so each distance is an upper bound of the true one and the smaller may be used.
        const double same =
            std::sqrt((x[0] - C[3 * i]) * (x[0] - C[3 * i]) + (x[1] - C[3 * i + 1]) * (x[1] - C[3 * i + 1]) +
                      (x[2] - C[3 * i + 2]) * (x[2] - C[3 * i + 2]));
        EXPECT_LT(std::min(dist, same), c.tol) << "at " << t[i];
#ifdef QX_HAVE_OCCT
        // x comes from the project's own evaluator, so a poor fit can't push it off the surface;
        // this catches an evaluator that disagrees with Open CASCADE. The count is asserted first
        // because LowerDistance throws when there is no solution.
        GeomAPI_ProjectPointOnSurf proj(gp_Pnt(x[0], x[1], x[2]), ref);
        ASSERT_GT(proj.NbPoints(), 0);
        EXPECT_LT(proj.LowerDistance(), 1e-7) << "off the reference surface at " << t[i];
#endif
    }
    // The ends are the use's ends.
    for (int q = 0; q < 3; q++) {
        // The distance check alone would pass a curve that runs backwards, since projection
        // ignores the parameter; comparing the first and last points with ends fixes the
        // direction.
        EXPECT_NEAR(X[q], ends[q], c.tol);
        EXPECT_NEAR(X[3 * (n - 1) + q], ends[3 + q], c.tol);
    }
    free_pcurve(&uv);
}

const kinds_case kKindsCases[] = {
    {"plane_polyline", "plane_face", POLYLINE, 0, 0, 0, 0, {1, 2}, {7, -3}, 1, 1e-4, 0},
    {"cylinder_parallel", "cyl_face", PARALLEL, 2.0, 0.3, 2.0, 0, {}, {}, 1, 1e-4, 1},
    {"cylinder_parallel_reversed", "cyl_face", PARALLEL, 2.0, 0.3, 2.0, 0, {}, {}, -1, 1e-4, 1},
    {"cylinder_generator", "cyl_face", GENERATOR, 1.0, -1.0, 4.0, 0, {}, {}, 1, 1e-4, 1},
    {"cylinder_oblique", "cyl_face", POLYLINE, 0, 0, 0, 0, {-1, 0.5}, {3, 4.0}, -1, 1e-3, 0},
    {"cone_parallel", "cone_face", PARALLEL, 8.0, 0.2, 4.0, 0, {}, {}, 1, 1e-4, 1},
    {"cone_generator", "cone_face", GENERATOR, 0.7, 2.0, 9.0, 0, {}, {}, 1, 1e-4, 1},
    {"cone_oblique", "cone_face", POLYLINE, 0, 0, 0, 0, {2, 0.3}, {9, 2.5}, 1, 1e-3, 0},
    {"sphere_parallel", "sphere_face", PARALLEL, 0.6, 0.5, 3.0, 0, {}, {}, 1, 1e-4, 1},
    {"sphere_meridian", "sphere_face", MERIDIAN, 1.0, -0.9, 1.2, -kKindsPi / 2, {}, {}, 1, 1e-4, 1},
    {"sphere_meridian_reversed", "sphere_face", MERIDIAN, 1.0, -0.9, 1.2, -kKindsPi / 2, {}, {}, -1, 1e-4, 1},
    {"sphere_oblique", "sphere_face", POLYLINE, 0, 0, 0, 0, {-0.8, 0.3}, {1.1, 2.6}, 1, 1e-3, 0},
    {"torus_parallel", "torus_face", PARALLEL, 0.4, 0.2, 2.5, 0, {}, {}, 1, 1e-4, 1},
    {"torus_meridian", "torus_face", MERIDIAN, 1.3, 0.3, 2.9, 0, {}, {}, 1, 1e-4, 1},
    {"torus_oblique", "torus_face", POLYLINE, 0, 0, 0, 0, {0.3, 0.2}, {2.8, 1.9}, 1, 1e-3, 0},
    {"bicubic_oblique", "psurf_bicubic_face", POLYLINE, 0, 0, 0, 0, {0.1, 0.2}, {1.9, 1.6}, 1, 1e-3, 0},
    {"bicubic_oblique_reversed", "psurf_bicubic_face", POLYLINE, 0, 0, 0, 0, {0.1, 0.2}, {1.9, 1.6}, -1, 1e-3, 0},
};

// The names become part of the test names, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Surfaces, EdgeUvFitKinds, ::testing::ValuesIn(kKindsCases),
                         [](const ::testing::TestParamInfo<kinds_case> &i) { return std::string(i.param.name); });

}  // namespace

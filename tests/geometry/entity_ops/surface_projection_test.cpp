// Projection of points onto every surface kind: closed forms, swept and
// ruled surfaces, the dispatch with its fallback, and random round trips
// against the offsets they were made with and Open CASCADE.
#include "geometry/entity_ops/surface_projection.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/ruled_surface_inversion.h"
#include "geometry/kernels/srevolution_inversion.h"
#include "geometry/kernels/surface_deriv_eval.h"
#include "geometry/kernels/surface_inversion_steps.h"
#include "geometry/kernels/swept_surface_eval.h"

#include "geometry/entity_ops/surface_degeneracy.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"

#include "platform/os/vec3.h"
#include "tests/geometry/curve_entries.h"
#include "tests/geometry/geometry_constants.h"
#include "tests/geometry/surface_records.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <gp_Ax3.hxx>
#endif

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

// X = S(u, v) + h n, n the unit normal there.
void sproj_offset_point(const double S[9], double h, double X[3])
{
    double n[3];
    util_cross_product(S + 3, S + 6, n);
    const double l = std::sqrt(dot(n, n));
    for (int i = 0; i < 3; i++)
        X[i] = S[i] + h * n[i] / l;
}

// The foot must be the surface point at its (u, v), its derivatives those
// of the evaluator there, and X - foot normal to both.
void sproj_check_foot(gco_data *entries, int id, const double X[3], const double out9[9], const double uv[2])
{
    double S[9];
    ASSERT_EQ(eval_gco_surface_deriv(entries, id, 1, uv, S), 0);
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(out9[i], S[i], 1e-9);
    const double d[3] = {X[0] - S[0], X[1] - S[1], X[2] - S[2]};
    const double lu = std::sqrt(dot(S + 3, S + 3)), lv = std::sqrt(dot(S + 6, S + 6));
    if (lu > 1e-6) {
        EXPECT_NEAR(dot(d, S + 3) / lu, 0.0, 1e-8);
    }
    if (lv > 1e-6) {
        EXPECT_NEAR(dot(d, S + 6) / lv, 0.0, 1e-8);
    }
}

const double kOrigin[3] = {0, 0, 0};
const double kXAxis[3] = {1, 0, 0};
const double kZAxis[3] = {0, 0, 1};

// ---- closed forms ------------------------------------------------------------

TEST(SurfaceProjectionClosedForms, PlaneAndAnalyticSpecialPoints)
{
    const double org[3] = {1, 2, 3}, uvec[3] = {0, 1, 0}, vvec[3] = {0, 0, 1};
    plane *pl = create_plane(2500, 1.0, 0.0, 0.0, -1.0, org, uvec, vvec);
    double out[9], uv[2];
    const double above[3] = {7.0, 4.0, -1.0};
    ASSERT_EQ(project_point_to_plane(above, pl, out, uv), 0);
    EXPECT_NEAR(uv[0], 2.0, 1e-15);
    EXPECT_NEAR(uv[1], -4.0, 1e-15);
    EXPECT_NEAR(out[0], 1.0, 1e-15);
    EXPECT_EQ(out[4], 1.0);
    EXPECT_EQ(out[8], 1.0);
    free_plane(&pl);

    cylinder *cy = create_cylinder(3000, 2.0, kOrigin, kXAxis, kZAxis);
    struct cyl_case {
        double X[3];
        double v;
    } cyl[] = {
        {{0, 0, 5}, 0.0},                       // on the axis
        {{3, -1e-3, 0}, 2 * kPi - 1e-3 / 3.0},  // just below the x axis
        {{3, -3e-11, 0}, 0.0},                  // within 1e-10 of 0
    };
    for (const cyl_case &c : cyl) {
        ASSERT_EQ(project_point_to_cylinder(c.X, cy, out, uv), 0);
        EXPECT_NEAR(uv[1], c.v, 1e-9);
        EXPECT_GE(uv[1], 0.0);
        EXPECT_LT(uv[1], 2 * kPi);
    }
    free_cylinder(&cy);

    cone *co = create_cone(3100, 1.0, 0.25 * kPi, kOrigin, kXAxis, kZAxis);
    const double apex_region[3] = {5e-7, -5e-7, -2.0};
    ASSERT_EQ(project_point_to_cone(apex_region, co, out, uv), 0);
    EXPECT_EQ(uv[1], 0.0);
    free_cone(&co);

    sphere *sp = create_sphere(3200, 3.0, kOrigin, kXAxis, kZAxis);
    ASSERT_EQ(project_point_to_sphere(kOrigin, sp, out, uv), 0);
    EXPECT_EQ(uv[1], 0.0);
    free_sphere(&sp);

    torus *to = create_torus(3300, 5.0, 2.0, kOrigin, kXAxis, kZAxis);
    const double centre_up[3] = {0, 0, 1e-7}, centre_down[3] = {0, 0, -1e-7};
    ASSERT_EQ(project_point_to_torus(centre_up, to, out, uv), 0);
    EXPECT_EQ(uv[0], kPi);
    ASSERT_EQ(project_point_to_torus(centre_down, to, out, uv), 0);
    EXPECT_EQ(uv[0], -kPi);
    free_torus(&to);
}

// A torus whose radii agree within 1e-6 R collapses at both u sides and
// runs -pi .. pi, tested before R > r decides.
TEST(SurfaceProjectionClosedForms, HornTorusCollapses)
{
    struct horn_case {
        double R, r;
        int ucode;
        double umin, umax;
    } cases[] = {
        {5.0, 5.0, 3, -kPi, kPi},
        {5.0 * (1 + 1e-9), 5.0, 3, -kPi, kPi},
        {7.0, 2.0, 0, 0.0, 2 * kPi},
    };
    for (const horn_case &c : cases) {
        torus *t = create_torus(3300, c.R, c.r, kOrigin, kXAxis, kZAxis);
        int uc = -1, vc = -1;
        double box[4];
        check_torus_degenerate(t, 1e-6, &uc, &vc, box);
        EXPECT_EQ(uc, c.ucode);
        EXPECT_EQ(vc, 0);
        EXPECT_NEAR(box[0], c.umin, 1e-12);
        EXPECT_NEAR(box[2], c.umax, 1e-12);
        free_torus(&t);
    }
}

// ---- random round trips on every kind --------------------------------------------

struct sproj_kind {
    const char *name;
    int type;
    void *record;
    double u0, u1, v0, v1;  // where the random (u, v) are drawn
    double offset;          // largest normal offset
    bool periodic_v;        // compare v modulo 2 pi
};

void sproj_round_trips(const sproj_kind &k, unsigned seed)
{
    SCOPED_TRACE(k.name);
    test_entries te(1);
    te.set(0, k.type, k.record);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> ur(k.u0, k.u1), vr(k.v0, k.v1), hr(-k.offset, k.offset);
    for (int i = 0; i < 25; i++) {
        const double uv0[2] = {ur(gen), vr(gen)};
        const double h = hr(gen);
        double S[9], X[3];
        ASSERT_EQ(eval_gco_surface_deriv(te.entries(), 0, 1, uv0, S), 0);
        sproj_offset_point(S, h, X);
        double out[9], uv[2] = {0, 0};
        ASSERT_EQ(project_point_to_gco_surface(X, te.entries(), 0, 1e-10, 0, 1, out, uv), 0);
        EXPECT_NEAR(dist(out, X), std::fabs(h), 1e-9);
        EXPECT_NEAR(uv[0], uv0[0], 1e-8);
        if (k.periodic_v)
            EXPECT_NEAR(std::remainder(uv[1] - uv0[1], 2 * kPi), 0.0, 1e-8);
        else
            EXPECT_NEAR(uv[1], uv0[1], 1e-8);
        sproj_check_foot(te.entries(), 0, X, out, uv);
    }
}

TEST(SurfaceProjectionRoundTrips, AnalyticKinds)
{
    const double ref[3] = {0.6, 0.8, 0.0}, axis[3] = {0.0, 0.0, 1.0}, C[3] = {1, -2, 0.5};
    cylinder *cy = create_cylinder(3000, 2.0, C, ref, axis);
    cone *co = create_cone(3100, 1.5, 0.3, C, ref, axis);
    sphere *sp = create_sphere(3200, 3.0, C, ref, axis);
    torus *ring = create_torus(3300, 5.0, 2.0, C, ref, axis);
    torus *neg_minor = create_torus(3300, 5.0, -2.0, C, ref, axis);
    torus *neg_major = create_torus(3300, -5.0, 2.0, C, ref, axis);
    const sproj_kind kinds[] = {
        {"cylinder", CYLINDER, cy, -3, 3, 0.1, 6.2, 0.5, true},
        {"cone", CONE, co, -1, 3, 0.1, 6.2, 0.3, true},
        {"sphere", SPHERE, sp, -1.3, 1.3, -3.0, 3.0, 0.5, true},
        {"ring torus", TORUS, ring, -3.0, 3.0, -3.0, 3.0, 0.5, true},
        {"negative minor radius", TORUS, neg_minor, -3.0, 3.0, -3.0, 3.0, 0.5, true},
        {"negative major radius", TORUS, neg_major, -3.0, 3.0, -3.0, 3.0, 0.5, true},
    };
    for (const sproj_kind &k : kinds) {
        test_entries te(1);
        te.set(0, k.type, k.record);
        std::mt19937 gen(3);
        std::uniform_real_distribution<double> ur(k.u0, k.u1), vr(k.v0, k.v1), hr(-k.offset, k.offset);
        for (int i = 0; i < 25; i++) {
            SCOPED_TRACE(k.name);
            const double uv0[2] = {ur(gen), vr(gen)};
            double S[9], X[3];
            ASSERT_EQ(eval_gco_surface_deriv(te.entries(), 0, 1, uv0, S), 0);
            sproj_offset_point(S, hr(gen), X);
            double out[9], uv[2] = {0, 0};
            ASSERT_EQ(project_point_to_gco_surface(X, te.entries(), 0, 1e-10, 0, 1, out, uv), 0);
            sproj_check_foot(te.entries(), 0, X, out, uv);
            // The nearest point of the whole surface, by its closed form.
            double local[3], F[9];
            ASSERT_EQ(make_analytic_frame(ref, axis, F), 0);
            const double d[3] = {X[0] - C[0], X[1] - C[1], X[2] - C[2]};
            for (int a = 0; a < 3; a++)
                local[a] = dot(d, F + 3 * a);
            const double rho = std::hypot(local[0], local[1]);
            double expect = -1.0;
            if (k.type == CYLINDER)
                expect = std::fabs(rho - 2.0);
            else if (k.type == SPHERE)
                expect = std::fabs(std::sqrt(dot(d, d)) - 3.0);
            else if (k.type == TORUS)
                expect = std::fabs(std::hypot(rho - 5.0, local[2]) - 2.0);
            if (expect >= 0.0) {
                EXPECT_NEAR(dist(out, X), expect, 1e-9);
            }
#ifdef QX_HAVE_OCCT
            Handle(Geom_Surface) ref_surface;
            const gp_Ax3 frame(gp_Pnt(C[0], C[1], C[2]), gp_Dir(axis[0], axis[1], axis[2]),
                               gp_Dir(ref[0], ref[1], ref[2]));
            if (k.type == CYLINDER)
                ref_surface = new Geom_CylindricalSurface(frame, 2.0);
            else if (k.type == SPHERE)
                ref_surface = new Geom_SphericalSurface(frame, 3.0);
            else if (k.record == ring)
                ref_surface = new Geom_ToroidalSurface(frame, 5.0, 2.0);
            if (!ref_surface.IsNull()) {
                GeomAPI_ProjectPointOnSurf proj(gp_Pnt(X[0], X[1], X[2]), ref_surface);
                ASSERT_GT(proj.NbPoints(), 0);
                EXPECT_NEAR(dist(out, X), proj.LowerDistance(), 1e-9);
            }
#endif
        }
    }
    free_cylinder(&cy);
    free_cone(&co);
    free_sphere(&sp);
    free_torus(&ring);
    free_torus(&neg_minor);
    free_torus(&neg_major);
}

// The arc of radius 5 in the x-z plane from the x axis (angle 0) up to the
// z axis (angle pi/2), where it meets the axis of revolution.
conic *sproj_quarter_meridian()
{
    const double orient[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    return create_conic(200, kOrigin, 5.0, 0.0, 0.5 * kPi, orient);
}

TEST(SurfaceProjectionRoundTrips, SweptAndRuledKinds)
{
    const double a0[3] = {0, 0, 0}, a1[3] = {0, 0, 1};
    conic *arc = sproj_quarter_meridian();
    srevolution *hemisphere = make_srevolution(a0, a1, make_generator(2, arc));
    free_conic(&arc);
    srevolution *tube = make_srevolution(a0, a1, make_string_generator({3, 0, 0, 3, 0, 10}));
    const double d0[3] = {0, 0, 0}, d1[3] = {0, 0, 2};
    tcylinder *sheet = make_tcylinder(0.0, 1.0, d0, d1, make_string_generator({0, 0, 0, 4, 1, 0}));
    rsurface *twisted =
        make_rsurface(0, make_string_generator({0, 0, 0, 2, 0, 0}), make_string_generator({0, 1, 1, 2, 2, 0}));
    const sproj_kind kinds[] = {
        {"hemisphere", SREVOLUTION, hemisphere, 0.05, 1.4, 0.1, 6.2, 0.5, true},
        {"tube", SREVOLUTION, tube, 0.05, 0.95, 0.1, 6.2, 0.5, true},
        {"straight tcylinder", TCYLINDER, sheet, 0.05, 0.95, 0.05, 0.95, 0.2, false},
        {"ruled", RSURFACE, twisted, 0.1, 0.9, 0.1, 0.9, 0.05, false},
    };
    for (const sproj_kind &k : kinds)
        sproj_round_trips(k, 9);
    free_srevolution(&hemisphere);
    free_srevolution(&tube);
    free_tcylinder(&sheet);
    free_rsurface(&twisted);
}

// ---- swept and ruled kernels --------------------------------------------------------

// Beyond the pole of a hemisphere the step reflects u about the pole and
// turns v by pi.
TEST(SweptSurfaceInversion, PoleReflectionAndSeams)
{
    const double a0[3] = {0, 0, 0}, a1[3] = {0, 0, 1};
    conic *arc = sproj_quarter_meridian();
    srevolution *s = make_srevolution(a0, a1, make_generator(2, arc));
    free_conic(&arc);
    const double box[4] = {0.0, 0.0, 0.5 * kPi, 2 * kPi};
    double uv[2] = {1.5, 1.0};
    apply_srevolution_newton_step(uv, 0.2, 0.0, 0.0, 0.0, 0, 1, 2, box, 0, s);
    EXPECT_NEAR(uv[0], kPi - 1.7, 1e-12);
    EXPECT_NEAR(uv[1], 1.0 + kPi, 1e-12);
    // A closed angle goes on past its end from its start.
    double w[2] = {0.5, 6.2};
    apply_srevolution_newton_step(w, 0.0, 0.3, 0.0, 0.0, 0, 1, 0, box, 0, s);
    EXPECT_NEAR(w[1], 6.5 - 2 * kPi, 1e-12);
    // No knot snap for a conic generator.
    double S[9];
    const double X[3] = {1, 1, 1};
    EXPECT_EQ(snap_srevolution_to_generator_knot(s, w, X, S, 0), -1);
    // A point on the axis: no turn, the step from du alone.
    const double Q[3] = {0, 0, 3};
    const double PD[6] = {4, 0, 3, -3, 0, 4};
    double du, dv, len;
    ASSERT_EQ(srevolution_newton_step(s, Q, PD, &du, &dv, &len), 0);
    EXPECT_EQ(dv, 0.0);
    EXPECT_NEAR(len, std::fabs(du) * 5.0, 1e-12);
    free_srevolution(&s);
}

TEST(SweptSurfaceInversion, StartValuesOfStraightGeneratorsAndRulings)
{
    // A tabulated cylinder with a straight generator: found in its one
    // strip, u inside the segment and v along the directrix.
    const double d0[3] = {0, 0, 0}, d1[3] = {0, 0, 2};
    tcylinder *t = make_tcylinder(0.0, 1.0, d0, d1, make_string_generator({0, 0, 0, 4, 0, 0}));
    const double on[3] = {1.0, 0.0, 1.5};
    double u, v;
    ASSERT_EQ(invert_point_on_tcylinder(on, t, &u, &v), 0);
    EXPECT_NEAR(u, 0.25, 1e-12);
    EXPECT_NEAR(v, 0.75, 1e-12);
    free_tcylinder(&t);
    // A generator segment parallel to the directrix gives no start.
    tcylinder *flat = make_tcylinder(0.0, 1.0, d0, d1, make_string_generator({0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(invert_point_on_tcylinder(on, flat, &u, &v), -1);
    free_tcylinder(&flat);

    // A ruled surface with jdir 1: curve 1 runs backwards, so its start is
    // u = 1 on v = 0.
    rsurface *r =
        make_rsurface(1, make_string_generator({0, 0, 0, 2, 0, 0}), make_string_generator({0, 1, 1, 2, 1, 1}));
    double dist;
    ASSERT_EQ(invert_point_on_rsurface(kOrigin, r, &u, &v, &dist), 0);
    EXPECT_NEAR(u, 1.0, 1e-12);
    EXPECT_NEAR(v, 0.0, 1e-12);
    // A point off every ruling and both curves: the middle.
    const double far[3] = {-50, -50, 80};
    ASSERT_EQ(invert_point_on_rsurface(far, r, &u, &v, &dist), 0);
    EXPECT_EQ(u, 0.5);
    EXPECT_EQ(v, 0.5);
    free_rsurface(&r);
}

// Tabulated cylinders over arcs, right and oblique, tiny to huge, part and
// whole turns: points a known height off the surface along its normal are
// projected back to that height, with the foot's tangents across X - foot,
// and to the same foot as from the sampled generator's start.
TEST(SweptSurfaceProjection, ArcTabulatedCylindersFindTheFoot)
{
    struct arc_case {
        const char *name;
        double radius, start, end;
        double orient[9];  // the arc's frame by rows; its columns the x and y axes and the normal
        double along[3];   // the directrix from the origin
        double lo, hi;
    };
    const arc_case cases[] = {
        {"right part arc", 3.0, 0.0, 2.5, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 10}, 0.0, 10.0},
        {"tiny right arc", 3e-4, 0.5, 2.0, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 1e-3}, 0.0, 1.0},
        {"huge right arc", 3e4, -1.0, 1.0, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 5e4}, 0.0, 5e4},
        {"whole turn, turned frame", 2.0, 0.0, 2 * kPi, {0, 0, 1, 1, 0, 0, 0, 1, 0}, {7, 0, 0}, -1.0, 1.0},
        {"oblique directrix", 3.0, 0.2, 2.8, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {5, 0, 8.660254037844386}, 0.0, 1.0},
    };
    std::mt19937 gen(7);
    for (const arc_case &c : cases) {
        SCOPED_TRACE(c.name);
        const double vertex[3] = {0.4 * c.radius, -0.2 * c.radius, 0.0};
        conic *arc = create_conic(200, vertex, c.radius, c.start, c.end, c.orient);
        tcylinder *t = make_tcylinder(c.lo, c.hi, kOrigin, c.along, make_generator(2, arc));
        free_conic(&arc);
        const double scale = std::fmax(1.0, c.radius), tol = 1e-9 * scale;
        std::uniform_real_distribution<double> ur(c.start + 0.02, c.end - 0.02), vr(c.lo, c.hi),
            hr(-0.3 * c.radius, 0.3 * c.radius);
        for (int k = 0; k < 40; k++) {
            double uv0[2] = {ur(gen), vr(gen)}, S[9], X[3];
            int span = 0;
            ASSERT_EQ(eval_tcylinder_deriv(uv0, t, S, &span), 0);
            const double h = hr(gen);
            sproj_offset_point(S, h, X);
            double out[9], uv[2] = {0, 0};
            ASSERT_EQ(project_point_to_tcylinder(X, t, tol, 0, 1, out, uv), 0);
            EXPECT_NEAR(dist(out, X), std::fabs(h), 1e-9 * scale);
            EXPECT_NEAR(dist(out, S), 0.0, 1e-8 * scale);
            const double d[3] = {X[0] - out[0], X[1] - out[1], X[2] - out[2]};
            EXPECT_NEAR(dot(d, out + 3) / std::sqrt(dot(out + 3, out + 3)), 0.0, 1e-8 * scale);
            EXPECT_NEAR(dot(d, out + 6) / std::sqrt(dot(out + 6, out + 6)), 0.0, 1e-8 * scale);
            // From the sampled start the same foot.
            double w[2] = {0, 0}, out2[9];
            ASSERT_EQ(invert_point_on_tcylinder(X, t, &w[0], &w[1]), 0);
            ASSERT_EQ(project_point_to_tcylinder(X, t, tol, 1, 1, out2, w), 0);
            EXPECT_NEAR(dist(out, out2), 0.0, 1e-9 * scale);
        }
        // Just before the arc's start, on the circle's continuation: the
        // sampled start still serves and finds the foot there.
        const double before[2] = {c.start - 0.05, 0.5 * (c.lo + c.hi)};
        double S[9], X[3], out[9], uv[2] = {0, 0};
        int span = 0;
        ASSERT_EQ(eval_tcylinder_deriv(before, t, S, &span), 0);
        sproj_offset_point(S, 0.1 * c.radius, X);
        if (c.end - c.start < 2 * kPi - 0.1) {
            ASSERT_EQ(project_point_to_tcylinder(X, t, tol, 0, 0, out, uv), 0);
            EXPECT_NEAR(dist(out, X), 0.1 * c.radius, 1e-9 * scale);
        }
        free_tcylinder(&t);
    }
}

// ---- dispatch, fallback and the nearest of several --------------------------------

TEST(SurfaceProjectionDispatch, RefusalsFallbackAndKeepNearest)
{
    conic *arc = create_conic(-1);
    cylinder *cy = create_cylinder(3000, 2.0, kOrigin, kXAxis, kZAxis);
    test_entries te(2);
    te.set(0, CONIC, arc);
    te.set(1, CYLINDER, cy);
    const double X[3] = {3.0, 0.0, 1.0};
    double out[9], uv[2] = {0, 0};
    EXPECT_EQ(project_point_to_gco_surface(X, te.entries(), 0, 1e-9, 0, 1, out, uv), -1);

    double best = 1e30;
    ASSERT_EQ(project_point_keep_nearest(X, te.entries(), 1, 1e-9, &best, out, uv), 0);
    EXPECT_NEAR(best, 1.0, 1e-12);
    EXPECT_EQ(project_point_keep_nearest(X, te.entries(), 1, 1e-9, &best, out, uv), -1);

    // A reference axis along the axis gives no frame: the closed form
    // fails and the fallback has no iso curves either.
    reset_surface_fallback_counts();
    cy->reference_axis[0] = 0.0;
    cy->reference_axis[2] = 1.0;
    EXPECT_EQ(project_point_to_gco_surface(X, te.entries(), 1, 1e-9, 0, 1, out, uv), -1);
    EXPECT_EQ(get_surface_fallback_counts().uses, 1);
    EXPECT_EQ(get_surface_fallback_counts().hits, 0);
    free_conic(&arc);
    free_cylinder(&cy);
}

// The fallback alone finds the foot on a psurface.
TEST(SurfaceProjectionDispatch, IsoCurveFallbackFindsTheFoot)
{
    std::vector<double> poles = make_pole_grid(6, 6, 4);
    for (size_t i = 3; i < poles.size(); i += 4)
        poles[i] = 1.0;
    psurface *s = make_nurbs_surface(3, 3, 6, 6, poles, make_stored_knots(3, 6, 3.0), make_stored_knots(3, 6, 3.0), 0);
    test_entries te(1);
    te.set(0, PSURFACE, s);
    reset_surface_fallback_counts();
    const double uv0[2] = {1.3, 1.7};
    double S[9], X[3];
    ASSERT_EQ(eval_gco_surface_deriv(te.entries(), 0, 1, uv0, S), 0);
    sproj_offset_point(S, 0.02, X);
    double out[9], uv[2] = {0, 0};
    ASSERT_EQ(project_point_to_surface_by_isocurves(X, te.entries(), 0, 1e-8, 0, out, uv), 0);
    EXPECT_NEAR(uv[0], uv0[0], 1e-5);
    EXPECT_NEAR(uv[1], uv0[1], 1e-5);
    EXPECT_NEAR(dist(out, X), 0.02, 1e-8);
    EXPECT_EQ(get_surface_fallback_counts().hits, 1);
    free_psurface(&s);
}

// ---- knot line crossings of edges -------------------------------------------------

TEST(EdgeKnotLineCrossing, FindsTheNextKnotLine)
{
    // A flat bicubic over [0, 4] x [0, 4] with interior knots 1, 2, 3, and
    // an edge along the line from (0.5, 0.5) to (2.5, 1.5) in its plane.
    std::vector<double> poles;
    for (int r = 0; r < 7; r++)
        for (int c = 0; c < 7; c++) {
            poles.push_back(c);
            poles.push_back(r);
            poles.push_back(0.0);
            poles.push_back(1.0);
        }
    const std::vector<double> k = {0, 0, 0, 1, 2, 3, 4, 4, 4};
    psurface *s = make_nurbs_surface(3, 3, 7, 7, poles, k, k, 0);
    double P0[9], P1[9];
    const double uv0[2] = {0.5, 0.5}, uv1[2] = {2.5, 1.5};
    ASSERT_EQ(eval_psurface_deriv(s, 1, uv0, P0), 0);
    ASSERT_EQ(eval_psurface_deriv(s, 1, uv1, P1), 0);
    string *edge = create_string(302, P0[0], P0[1], P0[2], P1[0], P1[1], P1[2], 304);
    test_entries te(2);
    te.set(0, PSURFACE, s);
    te.set(1, STRING, edge);
    const double knots[5] = {0, 1, 2, 3, 4};
    const surface_knot_intervals lines = {{0, 0, 4, 4}, 4, 4, knots, knots};
    const double seg[4] = {0.5, 0.5, 2.5, 1.5}, params[2] = {0.0, 1.0};
    double p = -1, uv[2];
    ASSERT_EQ(find_edge_knot_line_crossing(te.entries(), 0, 1, seg, params, &lines, &p, uv), 1);
    EXPECT_NEAR(uv[0], 1.0, 1e-6);
    double C[3];
    ASSERT_EQ(eval_psurface(s, 1, uv, C), 0);
    double E[3];
    ASSERT_EQ(eval_string(edge, 1, &p, 0, E), 0);
    EXPECT_NEAR(dist(C, E), 0.0, 1e-6);
    // Within one knot interval: no crossing.
    const double inside[4] = {1.2, 1.2, 1.8, 1.9};
    EXPECT_EQ(find_edge_knot_line_crossing(te.entries(), 0, 1, inside, params, &lines, &p, uv), 0);
    // Starting on a knot line, the next one beyond it is sought.
    const double from_line[4] = {1.0, 0.5, 2.5, 1.0};
    ASSERT_EQ(find_edge_knot_line_crossing(te.entries(), 0, 1, from_line, params, &lines, &p, uv), 1);
    EXPECT_NEAR(uv[0], 2.0, 1e-6);
    free_string(&edge);
    free_psurface(&s);
}

}  // namespace

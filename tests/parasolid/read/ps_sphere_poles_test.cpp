// Sphere faces at their surface's poles: the frame turned by the closed
// form, a face at a pole turned away from it while faces elsewhere or
// spanning the sphere keep their frame, a whole-sphere B-surface turned
// about its centre, and a spherical B-surface cut short of its poles
// extended to reach them.
#include "parasolid/read/ps_sphere_poles.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_conversions.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "geometry/kernels/surface_closure.h"
#include "platform/os/vec3.h"
#include "tests/geometry/surface_records.h"
#include "tests/parasolid/ps_test_store.h"

#include <cmath>
#include <vector>

namespace {

class PsSpherePoles : public PsKernelTest {};

const double kPsPi = 3.14159265358979323846;

// A sphere of radius r about the origin as a psurface: a half circle in
// the x z plane from the south pole to the north pole turned about z
// (u the generator, v the turn), its u range cut to [ulo, uhi] of the
// half circle's angle when given.
psurface *pspole_sphere_psurface(double r, double ulo = -kPsPi / 2, double uhi = kPsPi / 2)
{
    return ps_test_revolved_arc_psurface(0, r, ulo, uhi);
}

// A face on surface s of one loop of four uv lines round the box.
int pspole_box_face(PsTestStore &st, int s, double u0, double v0, double u1, double v1)
{
    face *f = create_face(2100, -1, s, 1, 4, 1);
    f->nedges[0] = 4;
    for (int i = 0; i < 4; i++)
        f->edgeptr[i] = 1;
    create_uv_line_pcurve(u0, v0, u1, v0, &f->edgecurve[0]);
    create_uv_line_pcurve(u1, v0, u1, v1, &f->edgecurve[1]);
    create_uv_line_pcurve(u1, v1, u0, v1, &f->edgecurve[2]);
    create_uv_line_pcurve(u0, v1, u0, v0, &f->edgecurve[3]);
    return st.add(FACE, f);
}

TEST(PsSphereTilt, FrameTurnsByTheClosedForm)
{
    struct Case {
        double angle;
        double d[3];  // c f + s (g x f) for f = x, g = z
    } cases[] = {{0, {1, 0, 0}}, {kPsPi / 2, {0, 1, 0}}, {kPsPi, {-1, 0, 0}}};
    for (const Case &c : cases) {
        const double centre[3] = {1, 2, 3}, f[3] = {1, 0, 0}, g[3] = {0, 0, 1};
        sphere *s = create_sphere(3200, 5.0, centre, f, g);
        ASSERT_NE(nullptr, s);
        tilt_sphere_frame(s, std::cos(c.angle), std::sin(c.angle), kPsPi);
        double t = 0.05 * kPsPi;
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(std::cos(t) * c.d[i] - std::sin(t) * g[i], s->reference_axis[i], 1e-12);
            EXPECT_NEAR(std::sin(t) * c.d[i] + std::cos(t) * g[i], s->centre_vector[i], 1e-12);
            EXPECT_EQ(centre[i], s->centre_point[i]);
        }
        EXPECT_EQ(5.0, s->radius);
        free_sphere(&s);
    }
}

TEST_F(PsSpherePoles, FaceAtAPoleTurnsItsSphereAwayOthersKeepTheirFrame)
{
    struct Case {
        const char *name;
        double box[4];
        bool turned;
    } cases[] = {
        {"at the south pole", {-kPsPi / 2 + 0.05, 0.5, -1.0, 1.5}, true},
        {"at the north pole", {1.0, 0.5, kPsPi / 2 - 0.1, 1.5}, true},
        {"round the equator", {-0.5, 0.5, 0.5, 1.5}, false},
        {"all the way round", {-kPsPi / 2 + 0.05, 0.0, -1.0, 6.0}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PsTestStore st;
        const double centre[3] = {0, 0, 0}, f[3] = {1, 0, 0}, g[3] = {0, 0, 1};
        int s = st.add(SPHERE, create_sphere(3200, 10.0, centre, f, g));
        int fid = pspole_box_face(st, s, c.box[0], c.box[1], c.box[2], c.box[3]);
        // The face's middle and the pole it is nearest, before.
        double mid[2] = {0.5 * (c.box[0] + c.box[2]), 0.5 * (c.box[1] + c.box[3])}, M[3];
        ASSERT_EQ(0, eval_gco_surface(st.entries(), s, 1, mid, M));
        double pole_uv[2] = {mid[0] < 0 ? -kPsPi / 2 : kPsPi / 2, 0}, before[3], after[3];
        ASSERT_EQ(0, eval_gco_surface(st.entries(), s, 1, pole_uv, before));
        EXPECT_EQ(0, tilt_sphere_face_away_from_pole(fid, &st.block));
        ASSERT_EQ(0, eval_gco_surface(st.entries(), s, 1, pole_uv, after));
        const sphere *sp = st.rec<sphere>(s);
        EXPECT_EQ(10.0, sp->radius);
        if (c.turned) {
            // The pole moves by the turn 0.05 pi on the sphere, away from the face.
            EXPECT_NEAR(2 * 10.0 * std::sin(0.025 * kPsPi), dist(before, after), 1e-9);
            EXPECT_GT(dist(after, M), dist(before, M) + 0.5);
        } else {
            EXPECT_LT(dist(before, after), 1e-12);
        }
        // The face's curves were there before and stay.
        EXPECT_NE(nullptr, st.rec<face>(fid)->edgecurve[0]);
    }
}

TEST_F(PsSpherePoles, WholeSpherePsurfaceTurnsAboutItsCentre)
{
    PsTestStore st;
    psurface *ps = pspole_sphere_psurface(10.0);
    ASSERT_NE(nullptr, ps);
    // Moved off the origin so that the turn must be about the centre.
    const double at[3] = {100, -50, 20};
    for (int i = 0; i < 3; i++)
        ps->origin[i] += at[i];
    int s = st.add(PSURFACE, ps);
    double box[4];
    int uc = 0, vc = 0;
    check_psurface_closed(ps, &uc, &vc, box);
    double south_uv[2] = {box[0], box[1]}, before[3], after[3];
    ASSERT_EQ(0, eval_gco_surface(st.entries(), s, 1, south_uv, before));
    ASSERT_EQ(0, tilt_sphere_psurface(&st.block, s, 1.0, 0.0, kPsPi));
    ASSERT_EQ(0, eval_gco_surface(st.entries(), s, 1, south_uv, after));
    EXPECT_NEAR(2 * 10.0 * std::sin(0.025 * kPsPi), dist(before, after), 1e-4);
    // Every point stays on the sphere.
    for (int i = 0; i <= 10; i++)
        for (int j = 0; j <= 10; j++) {
            double uv[2] = {box[0] + (box[2] - box[0]) * i / 10, box[1] + (box[3] - box[1]) * j / 10}, P[3];
            ASSERT_EQ(0, eval_gco_surface(st.entries(), s, 1, uv, P));
            EXPECT_NEAR(10.0, dist(P, at), 1e-4);
        }
    // A band that is no whole sphere keeps its poles.
    psurface *band = pspole_sphere_psurface(10.0, -1.0, 1.0);
    ASSERT_NE(nullptr, band);
    int b = st.add(PSURFACE, band);
    double corner[2] = {0, 0}, P0[3], P1[3];
    check_psurface_closed(band, &uc, &vc, box);
    corner[0] = box[0], corner[1] = box[1];
    ASSERT_EQ(0, eval_gco_surface(st.entries(), b, 1, corner, P0));
    EXPECT_EQ(-1, tilt_sphere_psurface(&st.block, b, 1.0, 0.0, kPsPi));
    ASSERT_EQ(0, eval_gco_surface(st.entries(), b, 1, corner, P1));
    EXPECT_EQ(0.0, dist(P0, P1));
}

TEST_F(PsSpherePoles, SpherePsurfaceShortOfItsPolesIsExtendedToThem)
{
    PsTestStore st;
    // Short of the poles by less than a tenth of the radius.
    psurface *ps = pspole_sphere_psurface(10.0, -kPsPi / 2 + 0.05, kPsPi / 2 - 0.08);
    ASSERT_NE(nullptr, ps);
    int s = st.add(PSURFACE, ps);
    int uc = 0, vc = 0;
    double box[4], old_box[4];
    check_psurface_closed(ps, &uc, &vc, old_box);
    double inside[2] = {0.3, 1.0}, before[3], after[3];
    ASSERT_EQ(0, eval_gco_surface(st.entries(), s, 1, inside, before));
    ASSERT_EQ(0, extend_sphere_psurface_to_poles(&st.block, s));
    ps = st.rec<psurface>(s);
    EXPECT_EQ(0, ps->degen_code);
    check_psurface_closed(ps, &uc, &vc, box);
    EXPECT_LT(box[0], old_box[0]);
    EXPECT_GT(box[2], old_box[2]);
    // Parameters inside the old range name the same points.
    ASSERT_EQ(0, eval_gco_surface(st.entries(), s, 1, inside, after));
    EXPECT_LT(dist(before, after), 1e-6);
    const double south[3] = {0, 0, -10}, north[3] = {0, 0, 10};
    for (int j = 0; j <= 8; j++) {
        double v = box[1] + (box[3] - box[1]) * j / 8;
        double lo[2] = {box[0], v}, hi[2] = {box[2], v}, P[3], Q[3];
        ASSERT_EQ(0, eval_gco_surface(st.entries(), s, 1, lo, P));
        ASSERT_EQ(0, eval_gco_surface(st.entries(), s, 1, hi, Q));
        EXPECT_LT(dist(P, south), 1e-3) << "v " << v;
        EXPECT_LT(dist(Q, north), 1e-3) << "v " << v;
    }
    // Reaching its poles already, ending far from them, or on no sphere:
    // nothing to do.
    int far = st.add(PSURFACE, pspole_sphere_psurface(10.0, -1.2, 1.3));
    EXPECT_EQ(-1, extend_sphere_psurface_to_poles(&st.block, far));
    int whole = st.add(PSURFACE, pspole_sphere_psurface(10.0));
    EXPECT_EQ(-1, extend_sphere_psurface_to_poles(&st.block, whole));
    const double centre[3] = {0, 0, 0}, f[3] = {1, 0, 0}, g[3] = {0, 0, 1};
    int analytic = st.add(SPHERE, create_sphere(3200, 10.0, centre, f, g));
    EXPECT_EQ(-1, extend_sphere_psurface_to_poles(&st.block, analytic));
}

}  // namespace

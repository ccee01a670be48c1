// Face surfaces for the solid kernel: collapsed end patches of NURBS
// psurfaces cut off, generators snapped onto the axis or cut where they
// cross it, surfaces of revolution widened to their faces, ruled surfaces
// replaced in the store.
#include "brep/check/face_surfaces_ps.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "tests/brep/brep_test_store.h"
#include "tests/brep/check/ruled_test_surfaces.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A NURBS psurface of degree 1 in u (x from 0 to 10) and 2 in v, one pole
// row per y value (all in z = 0), with the rows' weights.
psurface *fsps_strip(const std::vector<double> &ys, const std::vector<double> &w, const std::vector<double> &vknots)
{
    std::vector<double> poles;
    // Each row gives two poles, at x = 0 and x = 10, and each pole takes four numbers: x, y, z and
    // the weight of its row.
    for (size_t r = 0; r < ys.size(); r++)
        for (int c = 0; c < 2; c++)
            poles.insert(poles.end(), {10.0 * c, ys[r], 0.0, w[r]});
    const double uk[2] = {0, 1}, origin[3] = {0, 0, 0};
    bool rational = false;
    // One weight other than 1 is enough to make the surface rational.
    for (double x : w)
        rational = rational || x != 1.0;
    return create_psurface(802, 1, 2, 2, (int)ys.size(), poles.data(), 0.0, uk, vknots.data(), origin, 0, 0,
                           rational ? 1 : 0, 0, 0, 0, 0);
}

// A one-loop face whose u,v curves bound [u0, u1] x [v0, v1].
int fsps_box_face(brep_test_store &s, int surface, double u0, double u1, double v0, double v1)
{
    face *f = create_face(2100, 0, surface, 1, 4, 1);
    f->nedges[0] = 4;
    // The first corner is repeated at the end, so that curve k can run from corner k to corner k +
    // 1 and the fourth curve closes the loop.
    const double corner[5][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, {u0, v0}};
    for (int k = 0; k < 4; k++)
        create_uv_line_pcurve(corner[k][0], corner[k][1], corner[k + 1][0], corner[k + 1][1], &f->edgecurve[k]);
    return s.add(FACE, f);
}

// A surface of revolution about z of the line generator from a to b over
// the angles [v0, v1].
srevolution *fsps_srev(const double a[3], const double b[3], double v0, double v1)
{
    string *axis = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 304);
    string *line = create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304);
    generator *g = create_generator(1200, 3, reinterpret_cast<void **>(&line));
    srevolution *s = create_srevolution(1300, v0, v1, &axis, &g);
    // The parts are released only after the surface has been built from them. Callers get the
    // surface alone and hand it to a store.
    free_string(&axis);
    free_string(&line);
    free_generator(&g);
    return s;
}

const double *fsps_generator_points(const srevolution *s)
{
    // This holds for a line generator only, as the cast is not checked. The first end is at 0 to 2
    // and the far end at 3 to 5. Fetch the pointer after the call under test, since that call may
    // change the generator.
    return static_cast<const string *>(s->generator->curve)->sections[0].points;
}

}  // namespace

TEST(FaceSurfacesPs, SmallEndPatchesOfNurbsPsurfaces)
{
    const double tol = 0.001;
    // With degree 2 the first span depends on the first three rows, so all three must lie together
    // within tol: 0, 0.0002 and 0.0003 do, while a middle row at 0.01 does not. In the last case
    // the middle of that span weighs the rows 0.25, 0.625 and 0.125, and 0.25 - 0.625 * 0.6 +
    // 0.125 = 0.
    struct patch_case {
        const char *what;
        std::vector<double> ys, w, vknots;
        bool trimmed;
    } cases[] = {
        {"first span collapsed below tol", {0, 0.0002, 0.0003, 5, 10}, {1, 1, 1, 1, 1}, {0, 0, 1, 2, 3, 3}, true},
        {"second row beyond tol", {0, 0.01, 0.0003, 5, 10}, {1, 1, 1, 1, 1}, {0, 0, 1, 2, 3, 3}, false},
        {"one span in v", {0, 0, 10}, {1, 1, 1}, {0, 0, 1, 1}, false},
        {"collapsed along the whole of v", {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {0, 0, 1, 2, 3, 3}, false},
        // The weights sum to 0 in the middle of the first span: a point
        // that cannot be evaluated proves nothing, so the end stays.
        {"middle of the end span not evaluable", {0, 0, 0, 10}, {1, -0.6, 1, 1}, {0, 0, 1, 2, 2}, false},
    };
    for (const patch_case &c : cases) {
        SCOPED_TRACE(c.what);
        psurface *p = fsps_strip(c.ys, c.w, c.vknots);
        ASSERT_NE(p, nullptr);
        const int rows = p->nrows;
        // v = 1.5 lies in the second span, which a cut of the first one leaves alone. The knots of
        // the one-span case end at 1, so whether the point can be evaluated is only noted here and
        // required later for a trimmed surface.
        const double uv[2] = {0.3, 1.5};
        double before[3];
        const bool evaluable = eval_psurface(p, 1, uv, before) == 0;
        trim_psurface_small_patches(p, tol);
        EXPECT_EQ(p->nrows != rows, c.trimmed);
        EXPECT_EQ(p->ncols, 2);
        if (c.trimmed) {
            // Cutting the first span moves the start of the knots from 0 to 1 and leaves the end
            // at 3. The rest is not reparametrised, so uv curves on it keep their meaning, and the
            // same uv must give the same point.
            EXPECT_NEAR(p->vknots[0], 1.0, 1e-12);
            EXPECT_NEAR(p->vknots[p->nrows + p->degree_v - 2], 3.0, 1e-12);
            double after[3];
            ASSERT_TRUE(evaluable);
            ASSERT_EQ(eval_psurface(p, 1, uv, after), 0);
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(after[k], before[k], 1e-12);
        }
        free_psurface(&p);
    }
}

TEST(FaceSurfacesPs, GeneratorEndsNearTheAxis)
{
    set_default_translator_options();
    // The third line crosses the axis at u = 0.4, at height 2. The face starts at u = 0.5, and the
    // generator is cut there and not at the crossing: -2 + 0.5 * 5 = 0.5 in x and 2.5 in z.
    struct axis_case {
        const char *what;
        double a[3], b[3];
        double face_u0;
        double first[3];  // the generator's first point afterwards
    } cases[] = {
        {"end 0.0005 off the axis is moved onto it", {0.0005, 0, 0}, {5, 0, 5}, 0.0, {0, 0, 0}},
        {"end 0.002 off the axis stays", {0.002, 0, 0}, {5, 0, 5}, 0.0, {0.002, 0, 0}},
        {"crossing the axis: cut to the face's u", {-2, 0, 0}, {3, 0, 5}, 0.5, {0.5, 0, 2.5}},
    };
    for (const axis_case &c : cases) {
        SCOPED_TRACE(c.what);
        brep_test_store s;
        const int surface = s.add(SREVOLUTION, fsps_srev(c.a, c.b, 0.0, 1.0));
        const int f = fsps_box_face(s, surface, c.face_u0, 1.0, 0.0, 1.0);
        // The return value is 0 whether or not the generator was changed, so only its first point
        // tells the cases apart.
        EXPECT_EQ(fix_face_srev_generator(s.block.gco_data, f, 0.001), 0);
        const double *P = fsps_generator_points(static_cast<srevolution *>(s.block.gco_data[surface].entity));
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(P[k], c.first[k], 1e-12);
    }
}

TEST(FaceSurfacesPs, SurfaceOfRevolutionWidenedToItsFace)
{
    // The generator is parallel to the axis at distance 1, with z = 5 * u. Its far end therefore
    // shows directly up to which u it reaches.
    const double a[3] = {1, 0, 0}, b[3] = {1, 0, 5};
    // A side is moved to the face's limit plus 5e-5 of the surface's old range: 3.5 + 3.0 * 5e-5 =
    // 3.50015. Sides that already hold the face stay as they are. A face of 6.6 radians is wider
    // than a full turn, and the surface, already a full turn, is left alone.
    struct widen_case {
        const char *what;
        double v1;      // the surface's end angle
        double box[4];  // the face's u0, v0, u1, v1
        int status;
        double u_end, v_lo, v_hi;  // afterwards
    } cases[] = {
        {"face within the surface", 3.0, {0.2, 0.5, 0.8, 2.0}, 0, 1.0, 0.0, 3.0},
        {"face 0.2 past the generator's end", 3.0, {0.2, 0.5, 1.2, 2.0}, 1, 1.2 + 5e-5, 0.0, 3.0},
        {"face wider than a full turn", 2 * M_PI, {0.2, -0.1, 0.8, 6.5}, 0, 1.0, 0.0, 2 * M_PI},
        {"face past the end angle", 3.0, {0.2, 0.5, 0.8, 3.5}, 1, 1.0, 0.0, 3.5 + 3.0 * 5e-5},
    };
    for (const widen_case &c : cases) {
        SCOPED_TRACE(c.what);
        brep_test_store s;
        const int surface = s.add(SREVOLUTION, fsps_srev(a, b, 0.0, c.v1));
        const int f = fsps_box_face(s, surface, c.box[0], c.box[2], c.box[1], c.box[3]);
        EXPECT_EQ(extend_srev_to_face_box(s.block.gco_data, f), c.status);
        const srevolution *r = static_cast<const srevolution *>(s.block.gco_data[surface].entity);
        // The line generator keeps its parameter: its end at u_end.
        const double *P = fsps_generator_points(r);
        // For the face that reaches u = 1.2 the end height is 5 * 1.20005 = 6.00025. The line is
        // lengthened and its old part keeps its parameters.
        EXPECT_NEAR(P[5], 5.0 * c.u_end, 1e-9);
        EXPECT_NEAR(r->start_angle, c.v_lo, 1e-12);
        EXPECT_NEAR(r->end_angle, c.v_hi, 1e-12);
    }
    brep_test_store s;
    // Surface id -1 refers to no entity, so there is nothing to widen and the call has to report
    // failure.
    const int plane_face = fsps_box_face(s, -1, 0, 1, 0, 1);
    EXPECT_EQ(extend_srev_to_face_box(s.block.gco_data, plane_face), -1);
}

TEST(FaceSurfacesPs, StoreStepReplacesRuledSurfacesAndSnapsGenerators)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    // The capture has to exist before the store step runs, as the message about the trimmed
    // surface is written during that step.
    ProgressCapture capture;
    brep_test_store s;
    const int ruled = s.add(RSURFACE, make_line_pair_rsurface(0));
    fsps_box_face(s, ruled, 0, 1, 0, 1);
    const double a[3] = {0.0004, 0, 0}, b[3] = {3, 0, 4};
    // No face refers to this surface, yet its generator end, 0.0004 off the axis, is expected to
    // be moved. The step must therefore reach surfaces of revolution without going through faces.
    const int bare = s.add(SREVOLUTION, fsps_srev(a, b, 0.0, 1.0));
    const int collapsed = s.add(PSURFACE, fsps_strip({0, 0.0002, 0.0003, 5, 10}, {1, 1, 1, 1, 1}, {0, 0, 1, 2, 3, 3}));
    fsps_box_face(s, collapsed, 0, 1, 0, 3);

    EXPECT_EQ(prepare_face_surfaces_for_ps(&s.block), 0);
    // The new surface takes the store entry of the old one, so the face that names this id needs
    // no change. The type alone says nothing about the shape, which is why a point is evaluated as
    // well.
    EXPECT_EQ(s.block.gco_data[ruled].header->entity_type, PSURFACE);
    const double uv[2] = {0.25, 0.5};
    double P[3];
    ASSERT_EQ(eval_gco_surface(s.block.gco_data, ruled, 1, uv, P), 0);
    EXPECT_NEAR(P[0], 1.0, 1e-12);
    EXPECT_NEAR(P[1], 1.5, 1e-12);
    EXPECT_NEAR(P[2], 0.5, 1e-12);
    const double *G = fsps_generator_points(static_cast<srevolution *>(s.block.gco_data[bare].entity));
    EXPECT_EQ(G[0], 0.0);
    // Five rows become four, because cutting one span takes one row away.
    EXPECT_EQ(static_cast<psurface *>(s.block.gco_data[collapsed].entity)->nrows, 4);
    const std::string text = capture.text();
    const std::string line = "modified to avoid small patches\n";
    EXPECT_NE(text.find(std::to_string(collapsed) + " has been "), std::string::npos) << text;
    // The first and last finds agree when the line occurs once, but also when it does not occur at
    // all. The check after this one rules out the second case.
    EXPECT_EQ(text.find(line), text.rfind(line)) << text;
    EXPECT_NE(text.find(line), std::string::npos) << text;
}

// A pcurve generator: its end pole moved onto the axis when untrimmed; a
// trimmed one is left by the plain snap. A tabulated cylinder widened to
// its face in u and in v.
TEST(FaceSurfacesPs, PcurveGeneratorsAndTabulatedCylinders)
{
    for (int trimmed = 0; trimmed < 2; trimmed++) {
        SCOPED_TRACE(trimmed ? "trimmed" : "untrimmed");
        const double poles[8] = {0.0005, 0, 0, 1, 5, 0, 5, 1}, knots[2] = {0, 1};
        // Both ranges start at 0, so the curve begins 0.0005 off the axis either way. Only the
        // trimmed end at 0.9 separates the two cases.
        const double origin[3] = {0, 0, 0}, range[2] = {0.0, trimmed ? 0.9 : 1.0};
        pcurve *pc = create_pcurve(702, 1, 2, poles, knots, origin, trimmed, range, 0, 0, 0, 0, 0);
        generator *g = create_generator(1200, 6, reinterpret_cast<void **>(&pc));
        free_pcurve(&pc);
        string *axis = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 304);
        srevolution *s = create_srevolution(1300, 0.0, 1.0, &axis, &g);
        free_string(&axis);
        free_generator(&g);
        EXPECT_EQ(snap_srev_generator_to_axis(s, 0.001), 0);
        const pcurve *held = static_cast<const pcurve *>(s->generator->curve);
        // Poles are stored relative to the origin of the curve, so the true x is the sum of the
        // two.
        EXPECT_EQ(held->points[0] + held->origin[0], trimmed ? 0.0005 : 0.0);
        free_srevolution(&s);
    }

    brep_test_store s;
    string *directrix = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 5.0, 304);
    string *line = create_string(302, 0.0, 0.0, 0.0, 10.0, 0.0, 0.0, 304);
    tcylinder *t = create_tcylinder(1100, 0.0, 5.0, STRING, reinterpret_cast<void **>(&directrix), STRING,
                                    reinterpret_cast<void **>(&line));
    free_string(&directrix);
    free_string(&line);
    const int surface = s.add(TCYLINDER, t);
    // The surface covers u from 0 to 1 along the x line and v from 0 to 5. This face lies inside
    // on all sides, so the call returns 0 and changes nothing.
    const int inside = fsps_box_face(s, surface, 0.1, 0.9, 1.0, 4.0);
    EXPECT_EQ(extend_tcyl_to_face_box(s.block.gco_data, inside), 0);
    EXPECT_EQ(t->high_bound, 5.0);
    const int past = fsps_box_face(s, surface, 0.1, 1.1, 1.0, 6.0);
    EXPECT_EQ(extend_tcyl_to_face_box(s.block.gco_data, past), 1);
    // The generator is fetched again through t after the widening. Its end is at 10 * 1.10005 =
    // 11.0005, and the upper bound becomes 6 + 5 * 5e-5 = 6.00025, where 5 is the old length in v.
    const string *g = static_cast<const string *>(t->generator->curve);
    EXPECT_NEAR(g->sections[0].points[3], 10.0 * (1.1 + 5e-5), 1e-9);
    EXPECT_NEAR(t->low_bound, 0.0, 1e-12);
    EXPECT_NEAR(t->high_bound, 6.0 + 5.0 * 5e-5, 1e-12);
}

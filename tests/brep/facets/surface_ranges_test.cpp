// A face's surface fitted to the face: cut to the face box where the face
// covers less than 0.9 of a direction, left alone otherwise, stretched a
// hair where the face runs past it; and the setters by surface kind.
#include "brep/facets/surface_ranges.h"
#include "tests/brep/brep_test_store.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/psurface_iso_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using range_store = brep_test_store;

// A flat NURBS psurface of degree 2 by 1 over u 0..4 (three spans), v 0..1.
int add_flat_psurface(range_store &s)
{
    double poles[2][5][4];
    for (int r = 0; r < 2; r++)
        for (int c = 0; c < 5; c++) {
            poles[r][c][0] = 10.0 * c;
            poles[r][c][1] = 10.0 * r;
            poles[r][c][2] = 0.0;
            poles[r][c][3] = 1.0;
        }
    const double uknots[6] = {0, 0, 1, 2, 4, 4};
    const double vknots[2] = {0, 1};
    const double origin[3] = {0, 0, 0};
    psurface *p = create_psurface(802, 2, 1, 5, 2, &poles[0][0][0], 0.0, uknots, vknots, origin, 0, 1, 0, 0, 0, 0, 1);
    return s.add(PSURFACE, p);
}

// A one-loop face on the surface whose u,v curves bound [u0, u1] x [v0, v1].
int add_box_face(range_store &s, int surface, double u0, double u1, double v0, double v1)
{
    face *f = create_face(2100, 0, surface, 1, 4, 1);
    f->nedges[0] = 4;
    const double corner[5][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, {u0, v0}};
    for (int k = 0; k < 4; k++) {
        f->edgeptr[k] = 0;
        create_uv_line_pcurve(corner[k][0], corner[k][1], corner[k + 1][0], corner[k + 1][1], &f->edgecurve[k]);
    }
    return s.add(FACE, f);
}

}  // namespace

TEST(SurfaceRanges, AFaceCoveringLessThanNineTenthsCutsItsSurface)
{
    struct cut_case {
        const char *what;
        double u0, u1;
        bool cut;
        double a, b;  // the new u range when cut
    } cases[] = {
        {"95 % of u", 0.1, 3.9, false, 0, 4},
        {"80 % of u, room on both sides", 0.4, 3.6, true, 0.4 - 0.04, 3.6 + 0.04},
        {"80 % of u at the start", 0.0, 3.2, true, 0.0, 3.2 + 0.04},
    };
    for (const cut_case &c : cases) {
        SCOPED_TRACE(c.what);
        range_store s;
        const int surface = add_flat_psurface(s);
        const int f = add_box_face(s, surface, c.u0, c.u1, 0.0, 1.0);
        double before[3];
        const double uv[2] = {2.0, 0.5};
        ASSERT_EQ(0, eval_gco_surface(s.block.gco_data, surface, 1, uv, before));
        ASSERT_EQ(0, trim_surface_to_face_box(s.block.gco_data, f, 0.01));
        EXPECT_EQ(surface_trimmed_flag, c.cut ? 1 : 0);
        double box[4];
        get_gco_surface_extents(s.block.gco_data, surface, box);
        EXPECT_NEAR(box[0], c.a, 1e-9);
        EXPECT_NEAR(box[2], c.b, 1e-9);
        EXPECT_NEAR(box[1], 0.0, 1e-12);
        EXPECT_NEAR(box[3], 1.0, 1e-12);
        // The surface keeps its parameter values: the same u,v gives the
        // same point, and the face's curves need no remapping.
        double after[3];
        ASSERT_EQ(0, eval_gco_surface(s.block.gco_data, surface, 1, uv, after));
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(after[k], before[k], 1e-9);
    }
}

// A ruled surface on a straight generator, u 0..1 along it: a face that
// runs past both ends moves them out by 5e-5 of the face's width.
TEST(SurfaceRanges, AFaceRunningPastItsSurfaceStretchesIt)
{
    range_store s;
    string *directrix = create_string(300, 2, 0.0, 0.0, 0.0, 0.0, 0.0, 5.0, 304);
    string *line = create_string(300, 2, 0.0, 0.0, 0.0, 10.0, 0.0, 0.0, 304);
    tcylinder *t = create_tcylinder(1100, 0.0, 5.0, STRING, reinterpret_cast<void **>(&directrix), STRING,
                                    reinterpret_cast<void **>(&line));
    free_string(&directrix);
    free_string(&line);
    const int surface = s.add(TCYLINDER, t);
    const int f = add_box_face(s, surface, -0.5, 1.2, 1.0, 4.0);
    ASSERT_EQ(0, extend_surface_to_face_box(s.block.gco_data, f));
    const double m = 5e-5 * 1.7;
    const string *g = static_cast<const string *>(t->generator->curve);
    EXPECT_NEAR(g->sections[0].points[0], 10.0 * (-0.5 - m), 1e-9);
    const int last = g->sections[0].npoints - 1;
    EXPECT_NEAR(g->sections[0].points[3 * last], 10.0 * (1.2 + m), 1e-9);
    // v lies inside the surface's 0..5: untouched.
    EXPECT_EQ(t->low_bound, 0.0);
    EXPECT_EQ(t->high_bound, 5.0);
}

TEST(SurfaceRanges, SettersByKindAndCurveMapping)
{
    range_store s;
    rsurface *r = create_rsurface(0);
    const int rs = s.add(RSURFACE, r);
    EXPECT_EQ(-1, set_surface_v_range(s.block.gco_data, rs, 0.0, 0.5));
    const int point = s.add(POINT, nullptr);
    EXPECT_EQ(-1, set_surface_u_range(s.block.gco_data, point, 0.0, 0.5));

    const int surface = add_flat_psurface(s);
    const int f = add_box_face(s, surface, 1.0, 3.0, 0.0, 1.0);
    face *fr = static_cast<face *>(s.block.gco_data[f].entity);
    const double old_box[4] = {1.0, 0.0, 3.0, 1.0}, new_box[4] = {0.0, 0.0, 1.0, 1.0};
    ASSERT_EQ(0, map_face_curves_to_box(fr, 1, old_box, new_box));
    double box[4];
    ASSERT_EQ(0, get_face_uv_box(fr, box));
    EXPECT_NEAR(box[0], 0.0, 1e-12);
    EXPECT_NEAR(box[2], 1.0, 1e-12);
    EXPECT_NEAR(box[3], 1.0, 1e-12);
    const double thin[4] = {1.0, 0.0, 1.0 + 1e-9, 1.0};
    EXPECT_EQ(-1, map_face_curves_to_box(fr, 1, thin, new_box));
}

// A full turn of revolution: a face across the seam (v 5.5 .. 7.0, a
// quarter of the turn) is never cut in v; the same width away from the
// seam is.
TEST(SurfaceRanges, AFaceAcrossTheSeamKeepsItsDirectionWhole)
{
    struct seam_case {
        const char *what;
        double v0, v1;
        bool cut;
    } cases[] = {
        {"across the seam", 5.5, 7.0, false},
        {"away from the seam", 1.0, 2.5, true},
    };
    for (const seam_case &c : cases) {
        SCOPED_TRACE(c.what);
        range_store s;
        string *axis = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 304);
        string *line = create_string(302, 1.0, 0.0, 0.0, 1.0, 0.0, 5.0, 304);
        generator *g = create_generator(1200, 3, reinterpret_cast<void **>(&line));
        srevolution *r = create_srevolution(1300, 0.0, 2 * M_PI, &axis, &g);
        free_string(&axis);
        free_string(&line);
        free_generator(&g);
        const int surface = s.add(SREVOLUTION, r);
        const int f = add_box_face(s, surface, 0.0, 1.0, c.v0, c.v1);
        ASSERT_EQ(0, trim_surface_to_face_box(s.block.gco_data, f, 0.01));
        EXPECT_EQ(surface_trimmed_flag, c.cut ? 1 : 0);
        if (c.cut) {
            EXPECT_LT(r->end_angle - r->start_angle, 2 * M_PI - 1.0);
        } else {
            EXPECT_EQ(r->start_angle, 0.0);
            EXPECT_EQ(r->end_angle, 2 * M_PI);
        }
    }
}

// Degenerate entries of face loops: the pole line between two neighbours
// covers more than none and at most a period, a line of no length leaves
// its loop, and a loop of one degenerate entry lies at the pole that the
// face's other loop turns towards.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brep/check/face_curvelist.h"
#include "tests/brep/brep_test_store.h"
#include "brep/check/vertex_loop_curves.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "tests/gco/capture.h"

namespace {

using DecStore = brep_test_store;

pcurve *dec_line(double u0, double v0, double u1, double v1)
{
    pcurve *c = nullptr;
    create_uv_line_pcurve(u0, v0, u1, v1, &c);
    return c;
}

void dec_ends(const pcurve *c, double out[4])
{
    const double *a = c->points, *b = c->points + (size_t)(c->npoints - 1) * GCO_POLE_SIZE;
    out[0] = a[0] + c->origin[0], out[1] = a[1] + c->origin[1];
    out[2] = b[0] + c->origin[0], out[3] = b[1] + c->origin[1];
}

}  // namespace

TEST(DegenerateEdgeCurves, PoleLinesCoverAtMostOnePeriodOrLeaveTheirLoop)
{
    set_default_translator_options();
    const double R = 8 * std::atan(1.0), top = 2 * std::atan(1.0);
    // A sphere (u the latitude, both u sides collapsed, v the longitude):
    // a loop down a meridian at v = a, round the north pole, up a meridian
    // at v = b. The degenerate entry joins (top, a) to (top, b).
    struct pole_case {
        const char *name;
        double a, b;  // v of the neighbours' ends at the pole
        bool removed;
        double from_v;  // the line's start v when not removed (it ends at b)
    } cases[] = {
        {"neighbours meet: one whole period", 1.0, 1.0, false, 1.0 - R},
        {"1.5 periods apart: half a period", 1.0, 1.0 + 1.5 * R, false, 1.0 + R},
        {"1.005 periods apart: as they are", 1.0, 1.0 + 1.005 * R, false, 1.0},
        {"half a period: as it is", 1.0, 1.0 + 0.5 * R, false, 1.0},
        {"ends 1e-8 apart: the entry leaves", 1.0, 1.0 + 1e-8, true, 0.0},
    };
    for (const pole_case &c : cases) {
        SCOPED_TRACE(c.name);
        DecStore s;
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
        const int sph = s.add(SPHERE, create_sphere(3200, 5.0, o, x, z));
        face *f = create_face(2100, 0, sph, 1, 3, 1);
        f->nedges[0] = 3;
        const int ids[3] = {7, 0, 8};
        for (int k = 0; k < 3; k++)
            f->edgeptr[k] = ids[k], f->direction[k] = 1;
        f->edgecurve[0] = dec_line(0.0, c.a, top, c.a);
        f->edgecurve[2] = dec_line(top, c.b, 0.0, c.b);
        pcurve *after = f->edgecurve[2];
        const int fid = s.add(FACE, f);
        ASSERT_EQ(0, make_degenerate_edge_curve(s.block.gco_data, s.block.num_ents, fid, 0, 1, 1));
        f = s.face_at(fid);
        if (c.removed) {
            EXPECT_EQ(2, f->nedges[0]);
            EXPECT_EQ(8, f->edgeptr[1]);
            EXPECT_EQ(after, f->edgecurve[1]);
            EXPECT_EQ(nullptr, f->edgecurve[2]);
            continue;
        }
        ASSERT_NE(nullptr, f->edgecurve[1]);
        double e[4];
        dec_ends(f->edgecurve[1], e);
        EXPECT_NEAR(top, e[0], 1e-12);
        EXPECT_NEAR(top, e[2], 1e-12);
        EXPECT_NEAR(c.from_v, e[1], 1e-12);
        EXPECT_NEAR(c.b, e[3], 1e-12);
    }
}

TEST(DegenerateEdgeCurves, ALoneEntryLiesAtThePoleTheOtherLoopTurnsTo)
{
    set_default_translator_options();
    const double R = 8 * std::atan(1.0), top = 2 * std::atan(1.0);
    // Domain 0 a latitude circle walked with v decreasing (wrap -2) or
    // increasing (wrap 2); domain 1 one degenerate entry.
    for (int wrap : {-2, 2}) {
        SCOPED_TRACE(wrap);
        DecStore s;
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
        const int sph = s.add(SPHERE, create_sphere(3200, 5.0, o, x, z));
        face *f = create_face(2100, 0, sph, 2, 2, 1);
        f->nedges[0] = f->nedges[1] = 1;
        f->edgeptr[0] = 9, f->direction[0] = 1;
        f->edgeptr[1] = 0, f->direction[1] = 1;
        f->edgecurve[0] = wrap < 0 ? dec_line(0.5, R, 0.5, 0.0) : dec_line(0.5, 0.0, 0.5, R);
        const int fid = s.add(FACE, f);
        ASSERT_EQ(wrap, get_face_domain_wrap_direction(s.block.gco_data, s.block.num_ents, fid, 0));
        ASSERT_EQ(0, make_degenerate_edge_curve(s.block.gco_data, s.block.num_ents, fid, 1, 0, 1));
        double e[4];
        dec_ends(s.face_at(fid)->edgecurve[1], e);
        // The anticlockwise walk of the box: along u max with v increasing,
        // along u min with v decreasing.
        const double want[4] = {wrap < 0 ? top : -top, wrap < 0 ? 0.0 : R, wrap < 0 ? top : -top, wrap < 0 ? R : 0.0};
        for (int k = 0; k < 4; k++)
            EXPECT_NEAR(want[k], e[k], 1e-12) << k;
    }
}

TEST(DegenerateEdgeCurves, WhatCannotBePlacedChangesNothing)
{
    set_default_translator_options();
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    struct refuse_case {
        const char *name;
        bool cylinder;   // a surface that collapses nowhere
        bool neighbour;  // the entry after has its curve
        double end_u;    // u of the neighbours' ends
    } cases[] = {
        {"surface collapses nowhere", true, true, 0.0},
        {"a neighbour has no curve", false, false, 2 * std::atan(1.0)},
        {"ends at no collapsed side", false, true, 0.3},
    };
    for (const refuse_case &c : cases) {
        SCOPED_TRACE(c.name);
        DecStore s;
        const int surface = c.cylinder ? s.add(CYLINDER, create_cylinder(3000, 5.0, o, x, z))
                                       : s.add(SPHERE, create_sphere(3200, 5.0, o, x, z));
        face *f = create_face(2100, 0, surface, 1, 3, 1);
        f->nedges[0] = 3;
        const int ids[3] = {7, 0, 8};
        for (int k = 0; k < 3; k++)
            f->edgeptr[k] = ids[k], f->direction[k] = 1;
        f->edgecurve[0] = dec_line(0.0, 1.0, c.end_u, 1.0);
        if (c.neighbour)
            f->edgecurve[2] = dec_line(c.end_u, 2.0, 0.0, 2.0);
        const int fid = s.add(FACE, f);
        EXPECT_EQ(-1, make_degenerate_edge_curve(s.block.gco_data, s.block.num_ents, fid, 0, 1, 1));
        EXPECT_EQ(3, s.face_at(fid)->nedges[0]);
        EXPECT_EQ(nullptr, s.face_at(fid)->edgecurve[1]);
    }
}

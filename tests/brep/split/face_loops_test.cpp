// Loop entries split where their edge is split (the new edge first along
// the loop when the entry runs against its edge, the u,v curve cut at the
// parameter), and the parameter of a u,v curve nearest to a 3D point: the
// angle of a point on a cylinder's circle to 1e-9, the end for a point
// beyond it, and a refusal where the curve sits on a cone's apex.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brep/split/face_loops.h"
#include "brep/check/open_solids.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/transforms/face_loops.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "tests/brep/topology_snapshot.h"
#include "tests/gco/capture.h"

namespace {

// The face of the surface's open solid (the bare surface is entry 0).
int fl_open_face(gco_block *s)
{
    int solid = -1, next = s->num_ents;
    if (create_open_solid_from_surface(s, 0, &solid, &next) != 0)
        return -1;
    for (int id = 0; id < s->num_ents; id++)
        if (s->gco_data[id].header && s->gco_data[id].header->entity_type == FACE)
            return id;
    return -1;
}

void fl_ends(const pcurve *c, double e[6])
{
    ASSERT_EQ(0, get_pcurve_end_points(c, e));
}

}  // namespace

TEST(FaceLoopSplits, TheNewEdgeComesFirstWhereTheEntryRunsAgainstItsEdge)
{
    set_default_translator_options();
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "as made");
        TopoStore s("cyl_face");
        const int fid = fl_open_face(&s.block);
        ASSERT_GE(fid, 0);
        face **fp = reinterpret_cast<face **>(&s.block.gco_data[fid].entity);
        if (reversed)
            reverse_face_loops(fp);
        face *f = *fp;
        // The circle edge: entry 1 (along it) as made, entry 2 (against it)
        // once the loop is turned round.
        const int i = reversed ? 2 : 1;
        const int n = f->nedges[0];
        const int old_edge = f->edgeptr[i], dir = f->direction[i];
        ASSERT_EQ(reversed ? -1 : 1, dir);
        double whole[6];
        fl_ends(f->edgecurve[i], whole);
        double t0 = 0, t1 = 0;
        get_pcurve_extents(f->edgecurve[i], &t0, &t1);
        const double t = t0 + 0.3 * (t1 - t0);
        double mid[3];
        ASSERT_EQ(0, eval_pcurve(f->edgecurve[i], 1, &t, 0, mid));
        ASSERT_EQ(0, split_face_edge_curve(s.block.gco_data, s.block.num_ents, fid, 0, i, t, 99));
        f = *fp;
        ASSERT_EQ(n + 1, f->nedges[0]);
        EXPECT_EQ(reversed ? 99 : old_edge, f->edgeptr[i]);
        EXPECT_EQ(reversed ? old_edge : 99, f->edgeptr[i + 1]);
        EXPECT_EQ(dir, f->direction[i]);
        EXPECT_EQ(dir, f->direction[i + 1]);
        double a[6], b[6];
        fl_ends(f->edgecurve[i], a);
        fl_ends(f->edgecurve[i + 1], b);
        for (int k = 0; k < 2; k++) {
            EXPECT_NEAR(whole[k], a[k], 1e-12);
            EXPECT_NEAR(mid[k], a[3 + k], 1e-12);
            EXPECT_NEAR(mid[k], b[k], 1e-12);
            EXPECT_NEAR(whole[3 + k], b[3 + k], 1e-12);
        }
    }
}

TEST(FaceLoopSplits, AnEntryThatCannotBeSplitLeavesTheFaceAsItWas)
{
    set_default_translator_options();
    TopoStore s("cyl_face");
    const int fid = fl_open_face(&s.block);
    ASSERT_GE(fid, 0);
    gco_data *E = s.block.gco_data;
    const int n = s.block.num_ents;
    const std::string before = topo_snapshot(&s.block);
    ProgressCapture log;
    EXPECT_EQ(-1, split_face_edge_curve(E, n, fid, 1, 0, 0.5, 99));  // no loop 1
    EXPECT_EQ(-1, split_face_edge_curve(E, n, fid, 0, 4, 0.5, 99));  // no entry 4
    EXPECT_EQ(-1, split_face_edge_curve(E, n, 0, 0, 0, 0.5, 99));    // no face
    EXPECT_EQ(-1, split_face_edge_curve(E, n, fid, 0, 1, 1e9, 99));  // outside the curve
    EXPECT_NE(std::string::npos, log.text().find("Error in evaluation of face edge split curve\n"));
    EXPECT_EQ(before, topo_snapshot(&s.block));
}

TEST(FaceEdgeSampling, NearestParameterOnACircleOfACylinder)
{
    set_default_translator_options();
    TopoStore s("cyl_face");
    gco_data *E = s.block.gco_data;
    // The circle u = 0.5 of the cylinder, v (the angle) from 0 to 2 pi.
    const double two_pi = 2 * M_PI;
    pcurve *c = nullptr;
    create_uv_line_pcurve(0.5, 0.0, 0.5, two_pi, &c);
    ASSERT_NE(nullptr, c);
    for (double angle : {1.234, 0.0004, 3.0, 6.2}) {
        SCOPED_TRACE(angle);
        const double uv[2] = {0.5, angle};
        double p[3];
        ASSERT_EQ(0, eval_gco_surface(E, 0, 1, uv, p));
        double t = -1;
        ASSERT_EQ(0, sample_edge_curve_on_face(E, 0, c, p, &t));
        double at[3];
        ASSERT_EQ(0, eval_pcurve(c, 1, &t, 0, at));
        EXPECT_NEAR(angle, at[1], 1e-9);
    }
    // A point beyond the end of a half circle: the end of the curve.
    pcurve *half = nullptr;
    create_uv_line_pcurve(0.5, 0.0, 0.5, M_PI, &half);
    const double beyond[2] = {0.5, M_PI + 0.4};
    double p[3], t = -1;
    ASSERT_EQ(0, eval_gco_surface(E, 0, 1, beyond, p));
    ASSERT_EQ(0, sample_edge_curve_on_face(E, 0, half, p, &t));
    EXPECT_NEAR(1.0, t, 15e-8);
    free_pcurve(&c);
    free_pcurve(&half);
}

TEST(FaceEdgeSampling, ACurveOnTheApexOfACone)
{
    set_default_translator_options();
    TopoStore s("cone_face");
    // u = 0 is the apex: every point of this curve is the same point.
    pcurve *c = nullptr;
    create_uv_line_pcurve(0.0, 0.0, 0.0, 2 * M_PI, &c);
    ASSERT_NE(nullptr, c);
    const double p[3] = {0.0, 0.0, 0.0};
    double t = -1;
    ProgressCapture log;
    EXPECT_EQ(-1, sample_edge_curve_on_face(s.block.gco_data, 0, c, p, &t));
    EXPECT_NE(std::string::npos, log.text().find("Error in processing of coincident face edge curve points\n"));
    EXPECT_EQ(-1, sample_edge_curve_on_face(s.block.gco_data, 0, nullptr, p, &t));
    free_pcurve(&c);
}

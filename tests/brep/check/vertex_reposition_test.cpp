// Vertices brought onto their edge curves: the corner of box_perturbed,
// 0.001 off its three planes, goes back onto the corner within 1e-12 with
// VERTEX_TOL holding the remaining gap, and the kernel takes the box; a
// vertex within 0.9 of the tolerance stays and only the curve ends move;
// edges that share no face give no estimate and nothing changes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brep/check/solid_check_attributes.h"
#include "brep/check/vertex_reposition.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "tests/brep/kernel_filing.h"
#include "tests/brep/topology_snapshot.h"

namespace {

// The largest distance of the vertex from its edge curves.
double vr_gap(gco_data *E, int v)
{
    const vertex *r = static_cast<const vertex *>(E[v].entity);
    double gap = 0;
    for (int i = 0; i < r->ncurves; i++) {
        const edge *e = static_cast<const edge *>(E[r->edgelist[i]].entity);
        double foot[3], t = 0, d = 0;
        EXPECT_EQ(0, project_point_to_gco_curve(E, e->curvid, r->org, foot, &t, &d));
        gap = std::fmax(gap, d);
    }
    return gap;
}

}  // namespace

TEST(VertexReposition, TheOffCornerOfThePerturbedBoxGoesBackOntoItsCorner)
{
    set_default_translator_options();
    TopoStore s("box_perturbed");
    gco_data *E = s.block.gco_data;
    ASSERT_EQ(0, add_double_attribute(E, 44, CHECK_VERTEX_TOL, "VERTEX_TOL", 0.0));
    ASSERT_EQ(0, reposition_vertex_on_edges(E, s.block.num_ents, 44, 1e-4));
    const vertex *v = static_cast<const vertex *>(E[44].entity);
    const double corner[3] = {11, 22, 33};
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(corner[k], v->org[k], 1e-12) << k;
    int row = -1;
    ASSERT_EQ(0, get_attribute_index(E, 44, CHECK_VERTEX_TOL, &row));
    const double tol = E[44].attributes->items[row].values[0].d;
    EXPECT_GE(tol, vr_gap(E, 44));
    EXPECT_LE(tol, 1e-12);
    // The other corners were on their curves already and carry nothing.
    for (int other = 37; other < 44; other++)
        EXPECT_EQ(nullptr, E[other].attributes) << other;

    // The kernel judges the corner itself, not a tolerance around it.
    ASSERT_EQ(0, delete_attributes_by_code(E, 44, CHECK_VERTEX_TOL));
    EXPECT_EQ(0, brep_filed_body_faults(&s.block, "vertex_reposition_box"));
}

TEST(VertexReposition, AVertexWithinTheToleranceStaysAndTheCurveEndsMove)
{
    set_default_translator_options();
    TopoStore s("box");
    gco_data *E = s.block.gco_data;
    vertex *v = static_cast<vertex *>(E[44].entity);
    v->org[0] += 0.00005;
    ASSERT_EQ(0, reposition_vertex_on_edges(E, s.block.num_ents, 44, 1e-4));
    EXPECT_EQ(11.00005, v->org[0]);
    EXPECT_EQ(nullptr, E[44].attributes);
    // Edge 23 runs along x from 42 to 44: its line now ends at the vertex
    // and is still a line.
    const string *line = static_cast<const string *>(E[35].entity);
    ASSERT_EQ(2, line->sections[0].npoints);
    EXPECT_NEAR(11.00005, line->sections[0].points[3], 1e-12);
    EXPECT_NEAR(1.0, line->sections[0].points[0], 1e-12);
}

TEST(VertexReposition, EdgesThatShareNoFaceGiveNoEstimate)
{
    set_default_translator_options();
    TopoStore s("box_perturbed");
    gco_data *E = s.block.gco_data;
    for (int e : {22, 23, 24}) {
        edge *ed = static_cast<edge *>(E[e].entity);
        ed->nface = 0;
        ed->faceid[0] = ed->faceid[1] = -1;
    }
    const std::string before = topo_snapshot(&s.block);
    EXPECT_EQ(0, reposition_vertex_on_edges(E, s.block.num_ents, 44, 1e-4));
    EXPECT_EQ(before, topo_snapshot(&s.block));
}

TEST(VertexReposition, BadIdsAreRefusedBeforeAnyChange)
{
    set_default_translator_options();
    TopoStore s("box_perturbed");
    gco_data *E = s.block.gco_data;
    const int n = s.block.num_ents;
    const std::string before = topo_snapshot(&s.block);
    EXPECT_EQ(-1, reposition_vertex_on_edges(E, n, 22, 1e-4));
    EXPECT_EQ(-1, reposition_vertex_on_edges(E, n, n, 1e-4));
    static_cast<vertex *>(E[44].entity)->edgelist[2] = n + 2;
    const std::string damaged = topo_snapshot(&s.block);
    EXPECT_EQ(-1, reposition_vertex_on_edges(E, n, 44, 1e-4));
    EXPECT_EQ(damaged, topo_snapshot(&s.block));
    EXPECT_NE(before, damaged);
}

TEST(VertexReposition, ACircleClosedAtItsVertexKeepsAWholeTurn)
{
    set_default_translator_options();
    TopoStore s("plate_hole");
    gco_data *E = s.block.gco_data;
    // The hole: circle 13 of edge 15, closed at vertex 14. The vertex moves
    // 0.01 rad along the circle: the turn starts there now.
    conic *c = static_cast<conic *>(E[13].entity);
    const double a0 = c->start_angle, period = c->end_angle - c->start_angle;
    const double at = a0 + 0.01;
    double p[3];
    ASSERT_EQ(0, eval_gco_curve(E, 13, 1, &at, 0, p));
    vertex *v = static_cast<vertex *>(E[14].entity);
    for (int k = 0; k < 3; k++)
        v->org[k] = p[k];
    ASSERT_EQ(0, reposition_vertex_on_edges(E, s.block.num_ents, 14, 1e-4));
    EXPECT_NEAR(at, c->start_angle, 1e-9);
    EXPECT_NEAR(at + period, c->end_angle, 1e-9);
}

// Edge 23 of the box runs along x from vertex 42 to vertex 44 at x = 11. As
// a cubic pcurve that stops 0.0002 mm short of x = 11 (the foot of the
// vertex then lies past the curve's end, on its extrapolation, 0 from the
// vertex), the curve is extended to the vertex and ends on it. Cut at the
// foot as it stood, the cut lay outside the curve and was refused.
TEST(VertexReposition, ACurveThatStopsShortOfItsVertexIsExtendedToIt)
{
    set_default_translator_options();
    TopoStore s("box");
    gco_data *E = s.block.gco_data;
    const string *line = static_cast<const string *>(E[35].entity);
    const double *a = line->sections[0].points, *b = a + 3;
    ASSERT_EQ(1.0, a[0]);
    ASSERT_EQ(11.0, b[0]);
    const double short_of = 0.0002;  // mm
    double poles[16];
    for (int i = 0; i < 4; i++) {
        poles[4 * i] = 1 + (10 - short_of) * i / 3.0;
        poles[4 * i + 1] = a[1];
        poles[4 * i + 2] = a[2];
        poles[4 * i + 3] = 1;
    }
    const double knots[6] = {0, 0, 0, 10 - short_of, 10 - short_of, 10 - short_of}, origin[3] = {0, 0, 0},
                 range[2] = {0, 10 - short_of};
    pcurve *pc = create_pcurve(702, 3, 4, poles, knots, origin, 0, range, 0, 0, 0, 0, 0);
    ASSERT_NE(nullptr, pc);
    free_gco_entity(E, 35);
    E[35].entity = pc;
    E[35].header->entity_type = PCURVE;
    const vertex *v = static_cast<const vertex *>(E[44].entity);
    double foot[3], t = 0, d = 0;
    ASSERT_EQ(0, project_point_to_gco_curve(E, 35, v->org, foot, &t, &d));
    ASSERT_GT(t, 10 - short_of);

    EXPECT_EQ(0, reposition_vertex_on_edges(E, s.block.num_ents, 44, 1e-4));
    EXPECT_EQ(11.0, v->org[0]);
    double t0 = 0, t1 = 0, end[3];
    ASSERT_EQ(0, get_gco_curve_extents(E, 35, &t0, &t1));
    ASSERT_EQ(0, eval_gco_curve(E, 35, 1, &t1, 0, end));
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(v->org[k], end[k], 1e-9) << k;
    ASSERT_EQ(0, eval_gco_curve(E, 35, 1, &t0, 0, end));
    EXPECT_NEAR(1.0, end[0], 1e-9);
}

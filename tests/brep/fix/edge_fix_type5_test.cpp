// Edge fix type 5 on one-face edges: every edge of a cylinder patch, its
// curve moved off, becomes the cylinder's exact iso curve from its first
// vertex to its second; an end vertex off the iso line is slid along it
// onto its other edge, but only when it has exactly two edges; an edge
// whose u,v line is diagonal (a chamfer of a plate) becomes a B-spline on
// the plane pinned to its moved vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "brep/split/curve_reversal.h"
#include "brep/fix_passes/edge_fix_type5.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "platform/os/vec3.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

int e5_solid(const gco_block &s)
{
    for (int id = 0; id < s.num_ents; id++)
        if (s.gco_data[id].header->entity_type == OPENSOL)
            return id;
    return -1;
}

int e5_curve(gco_block &s, const edge_data &e)
{
    return static_cast<const edge *>(s.gco_data[e.id].entity)->curvid;
}

double *e5_org(gco_block &s, const brep_fixer_rows &rows, int row)
{
    return static_cast<vertex *>(s.gco_data[rows.verts[row].id].entity)->org;
}

// The curve entry runs from the edge's first vertex to its second.
void e5_expect_runs_between_vertices(gco_block &s, const brep_fixer_rows &rows, const edge_data &e, double tol)
{
    double ends[6];
    ASSERT_EQ(0, get_curve_end_points(s.gco_data, e5_curve(s, e), ends));
    EXPECT_LT(dist(ends, e5_org(s, rows, e.vrow[0])), tol) << "edge " << e.id;
    EXPECT_LT(dist(ends + 3, e5_org(s, rows, e.vrow[1])), tol) << "edge " << e.id;
}

// The edge and its curve turned round, and its use in the face's loop.
void e5_turn_edge(gco_block &s, int id)
{
    edge *e = static_cast<edge *>(s.gco_data[id].entity);
    reverse_curve(&s.gco_data[e->curvid]);
    std::swap(e->vertid[0], e->vertid[1]);
    face *f = static_cast<face *>(s.gco_data[e->faceid[0]].entity);
    for (int k = 0; k < f->nedges[0]; k++)
        if (f->edgeptr[k] == id)
            f->direction[k] = -f->direction[k];
}

}  // namespace

TEST(EdgeFixType5, EveryEdgeOfACylinderPatchBecomesItsIsoCurveFromItsFirstVertex)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("cyl_patch", &s));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, e5_solid(s), &rows));
    ASSERT_EQ(4, rows.nedges);
    // The last two edges (a ruling and an arc) turned round: their curves
    // then run from high to low parameter, so the iso curve must be turned.
    for (int i = 2; i < 4; i++)
        e5_turn_edge(s, rows.edges[i].id);
    free_brep_fixer_rows(&rows);
    ASSERT_EQ(0, build_brep_fixer_rows(&s, e5_solid(s), &rows));
    for (int i = 0; i < rows.nedges; i++) {
        SCOPED_TRACE(i);
        const edge_data &e = rows.edges[i];
        ASSERT_EQ(5, e.form);
        // The curve moved off the cylinder, its vertices not.
        brep_damage d{BREP_DAMAGE_SHIFT_EDGE, i + 1, {2e-5, -1e-5, 0}};
        ASSERT_EQ(0, apply_brep_damage(&s, &d, nullptr));
        EXPECT_EQ(0, fix_edge_type5_iso(&s, rows.fix_tol, &e, rows.verts));
        e5_expect_runs_between_vertices(s, rows, e, 1e-9);
        // Exactly on the cylinder of radius 5 about z.
        const double at[3] = {0.25, 0.5, 0.75};
        double p[9];
        ASSERT_EQ(0, eval_gco_curve(s.gco_data, e5_curve(s, e), 3, at, 1, p));
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(5.0, std::hypot(p[3 * k], p[3 * k + 1]), 1e-12);
    }
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}

TEST(EdgeFixType5, AnEndOffTheIsoLineSlidesOntoItsOtherEdgeOnlyWithTwoEdges)
{
    set_default_translator_options();
    for (int ncurves : {2, 3}) {
        SCOPED_TRACE(ncurves);
        gco_block s{};
        init_gco_block(&s, 1);
        ASSERT_EQ(0, make_brep_fixture("cyl_patch", &s));
        brep_fixer_rows rows;
        ASSERT_EQ(0, build_brep_fixer_rows(&s, e5_solid(s), &rows));
        // The first edge is the ruling at angle 0 from (5, 0, 0) to (5, 0,
        // 4); its end at the top moves out and round the cylinder.
        const edge_data &e = rows.edges[0];
        double *top = e5_org(s, rows, e.vrow[1]);
        ASSERT_NEAR(4.0, top[2], 1e-12);
        top[0] += 1e-5;
        top[1] += 3e-6;
        vertex *v = static_cast<vertex *>(s.gco_data[rows.verts[e.vrow[1]].id].entity);
        v->ncurves = ncurves;
        const std::vector<double> before(top, top + 3);
        const int status = fix_edge_type5_iso(&s, rows.fix_tol, &e, rows.verts);
        v->ncurves = 2;
        if (ncurves == 3) {
            EXPECT_EQ(-1, status);
            EXPECT_EQ(before, std::vector<double>(top, top + 3));
        } else {
            EXPECT_EQ(0, status);
            // Back on the ruling's line and on the top arc.
            EXPECT_NEAR(5.0, top[0], 1e-9);
            EXPECT_NEAR(0.0, top[1], 1e-9);
            EXPECT_NEAR(4.0, top[2], 1e-9);
            e5_expect_runs_between_vertices(s, rows, e, 1e-9);
        }
        free_brep_fixer_rows(&rows);
        free_gco_block(&s);
    }
}

TEST(EdgeFixType5, ADiagonalEdgeBecomesABsplinePinnedToItsVertices)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("plate_short_edge", &s));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, e5_solid(s), &rows));
    // The chamfer from (10, 9.997) to (9.997, 10): neither coordinate runs
    // ten times the other. Its vertices move within the plane.
    int chamfer = -1;
    for (int i = 0; i < rows.nedges; i++) {
        double ends[6];
        ASSERT_EQ(0, get_curve_end_points(s.gco_data, e5_curve(s, rows.edges[i]), ends));
        if (dist(ends, ends + 3) < 0.01)
            chamfer = i;
    }
    ASSERT_GE(chamfer, 0);
    const edge_data &e = rows.edges[chamfer];
    e5_org(s, rows, e.vrow[0])[0] += 1e-6;
    e5_org(s, rows, e.vrow[1])[1] -= 1e-6;
    EXPECT_NE(0, fix_edge_type5_iso(&s, rows.fix_tol, &e, rows.verts));
    EXPECT_EQ(0, fix_edge_type5(&s, rows.fix_tol, &e, rows.verts));
    ASSERT_EQ(PCURVE, s.gco_data[e5_curve(s, e)].header->entity_type);
    const pcurve *pc = static_cast<const pcurve *>(s.gco_data[e5_curve(s, e)].entity);
    EXPECT_EQ(0, pc->rational);
    e5_expect_runs_between_vertices(s, rows, e, 1e-12);
    const double at[3] = {0.25, 0.5, 0.75};
    double p[9];
    ASSERT_EQ(0, eval_gco_curve(s.gco_data, e5_curve(s, e), 3, at, 1, p));
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(0.0, p[3 * k + 2], 1e-12);
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}

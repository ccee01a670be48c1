// The checks between the fixer's passes on the box: a whole box passes
// both; an edge curve moved off its faces makes the edge check answer 1, a
// vertex moved off its planes the vertex check (the vertex marked 100); an
// edge that cannot be measured makes the edge check fail.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brep/fix_passes/fixer_checks.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

int fc_solid(const gco_block &s)
{
    for (int id = 0; id < s.num_ents; id++)
        if (s.gco_data[id].header->entity_type == BREPSOL)
            return id;
    return -1;
}

// A vertex row of one list slot over the caller's arrays.
vertex_data fc_vertex_row(int id, int nsurf, int *surf, double *dists, int *codes, int *slots)
{
    vertex_data row{};
    row.id = id;
    row.room = 1;
    row.nsurf = nsurf;
    row.surfids = surf;
    row.dists = dists;
    row.codes = codes;
    row.edges = slots;
    return row;
}

}  // namespace

TEST(FixerChecks, TheChecksAnswerByWhatIsOffTheBox)
{
    set_default_translator_options();
    struct check_case {
        const char *what;
        brep_damage damage;  // kind 0: none
        int edge_result, vertex_result;
        int marked;  // the one vertex row at ctype 100 (-1 none, -2 not looked at)
    };
    const check_case cases[] = {
        {"a whole box", {0, 0, {0, 0, 0}}, 0, 0, -1},
        // Its vertices are then off its curve.
        {"edge 5 moved 5e-4 off its faces", {BREP_DAMAGE_SHIFT_EDGE, 5, {5e-4, 5e-4, 5e-4}}, 1, 1, -2},
        {"vertex 1 moved 5e-4 off its planes", {BREP_DAMAGE_MOVE_VERTEX, 1, {5e-4, 0, 0}}, 0, 1, 0},
    };
    for (const check_case &c : cases) {
        SCOPED_TRACE(c.what);
        gco_block s{};
        init_gco_block(&s, 1);
        ASSERT_EQ(0, make_brep_fixture("box", &s));
        if (c.damage.kind != 0) {
            ASSERT_EQ(0, apply_brep_damage(&s, &c.damage, nullptr));
        }
        brep_fixer_rows rows;
        ASSERT_EQ(0, build_brep_fixer_rows(&s, fc_solid(s), &rows));
        EXPECT_EQ(c.edge_result, check_edge_surface_dists(&s, rows.nedges, rows.fix_tol, rows.edge_ids, rows.edges));
        EXPECT_EQ(c.vertex_result, check_vertex_surface_dists(&s, rows.fix_tol, rows.nverts, rows.verts, rows.edges));
        for (int i = 0; i < rows.nverts && c.marked > -2; i++)
            EXPECT_EQ(i == c.marked, rows.verts[i].ctype == 100) << i;
        EXPECT_EQ(0, check_vertex_data(&s, rows.nverts, rows.verts, rows.edges));
        free_brep_fixer_rows(&rows);
        free_gco_block(&s);
    }
}

TEST(FixerChecks, AnEdgeThatCannotBeMeasuredFailsTheEdgeCheck)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("box", &s));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, fc_solid(s), &rows));
    // The first edge's curve entry made its first face's surface.
    edge *e = static_cast<edge *>(s.gco_data[rows.edge_ids[0]].entity);
    const int curve = e->curvid;
    e->curvid = rows.edges[0].surf1;
    int result = 0;
    const std::string log = prep_run_logged(
        [&] { result = check_edge_surface_dists(&s, rows.nedges, rows.fix_tol, rows.edge_ids, rows.edges); });
    EXPECT_EQ(-1, result);
    EXPECT_NE(std::string::npos, log.find("Error -1 in evaluation of edge for surfaces")) << log;
    e->curvid = curve;
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}

TEST(FixerChecks, AVertexJustBeyondASurfacesRangeWidensItOneFurtherOutIsMarked)
{
    // fillet_box's round: a quarter turn. A vertex on the round turned on
    // past the quarter by a share of the turn.
    set_default_translator_options();
    struct band_case {
        double beyond;   // share of the angle range past its end
        double new_end;  // share past the old end the range ends at
        int result;
    };
    const band_case cases[] = {
        {0.005, 0.005, 0},  // within the 1 % band: the range reaches it
        {1e-7, 2e-6, 0},    // just outside: at least 2e-6 of the range
        {0.02, 0.0, 1},     // beyond the band: marked, the range kept
    };
    for (const band_case &c : cases) {
        SCOPED_TRACE(c.beyond);
        gco_block s{};
        init_gco_block(&s, 1);
        ASSERT_EQ(0, make_brep_fixture("fillet_box", &s));
        int round = -1;
        for (int id = 0; id < s.num_ents && round < 0; id++)
            if (s.gco_data[id].header->entity_type == SREVOLUTION)
                round = id;
        ASSERT_GE(round, 0);
        double box[4];
        get_gco_surface_extents(s.gco_data, round, box);
        const double width = box[3] - box[1];
        const double uv[2] = {0.5 * (box[0] + box[2]), box[3] + c.beyond * width};
        double X[3];
        ASSERT_EQ(0, eval_gco_surface(s.gco_data, round, 1, uv, X));
        const int vid = add_brep_fixture_entry(&s, VERTEX, create_vertex(2300, X, 0, 0, nullptr), 'g');
        int surf[1] = {round}, codes[1] = {0}, slots[1] = {-1};
        double dists[1] = {0};
        vertex_data row = fc_vertex_row(vid, 1, surf, dists, codes, slots);
        EXPECT_EQ(c.result, check_vertex_surface_dists(&s, 2.5e-10, 1, &row, nullptr));
        EXPECT_EQ(c.result == 1, row.ctype == 100);
        double after[4];
        get_gco_surface_extents(s.gco_data, round, after);
        EXPECT_NEAR(box[3] + c.new_end * width, after[3], 1e-12 * width);
        EXPECT_EQ(box[1], after[1]);
        free_gco_block(&s);
    }
}

TEST(FixerChecks, OnlyTheEdgesOwnEndWidensItsCurveRange)
{
    // A vertex on the circle of one of fillet_box's quarter-circle edges,
    // 0.1 % of the arc before its start: as the edge's first vertex it
    // widens the arc back to it; as its second vertex (which belongs at the
    // arc's end) the range stays and the vertex is reported outside.
    set_default_translator_options();
    for (int as_second = 0; as_second < 2; as_second++) {
        SCOPED_TRACE(as_second ? "second vertex" : "first vertex");
        gco_block s{};
        init_gco_block(&s, 1);
        ASSERT_EQ(0, make_brep_fixture("fillet_box", &s));
        brep_fixer_rows rows;
        ASSERT_EQ(0, build_brep_fixer_rows(&s, fc_solid(s), &rows));
        int k = 0;
        while (k < rows.nedges &&
               s.gco_data[static_cast<edge *>(s.gco_data[rows.edge_ids[k]].entity)->curvid].header->entity_type !=
                   CONIC)
            k++;
        ASSERT_LT(k, rows.nedges);
        edge *e = static_cast<edge *>(s.gco_data[rows.edge_ids[k]].entity);
        const int curve = e->curvid;
        double t0 = 0, t1 = 0;
        ASSERT_EQ(0, get_gco_curve_extents(s.gco_data, curve, &t0, &t1));
        double ends[6], at_start[3], X[3];
        ASSERT_EQ(0, get_curve_end_points(s.gco_data, curve, ends));
        ASSERT_EQ(0, eval_gco_curve(s.gco_data, curve, 1, &t0, 0, at_start));
        for (int x = 0; x < 3; x++)
            ASSERT_NEAR(ends[x], at_start[x], 1e-12);
        const double before = t0 - 1e-3 * (t1 - t0);
        ASSERT_EQ(0, eval_gco_curve(s.gco_data, curve, 1, &before, 0, X));
        const int32_t edges[1] = {rows.edge_ids[k]};
        const int vid = add_brep_fixture_entry(&s, VERTEX, create_vertex(2300, X, 0, 1, edges), 'g');
        e = static_cast<edge *>(s.gco_data[rows.edge_ids[k]].entity);
        e->vertid[as_second] = vid;
        int surf[1] = {rows.edges[k].surf1}, codes[1] = {0}, slots[1] = {k};
        double dists[1] = {0};
        vertex_data row = fc_vertex_row(vid, 0, surf, dists, codes, slots);
        translator_options.fix_solid_debug = 1;
        const std::string log = prep_run_logged([&] {
            g_run_log.progress_debug_enabled = 1;
            check_vertex_surface_dists(&s, rows.fix_tol, 1, &row, rows.edges);
        });
        translator_options.fix_solid_debug = 0;
        double a0 = 0, a1 = 0;
        ASSERT_EQ(0, get_gco_curve_extents(s.gco_data, curve, &a0, &a1));
        EXPECT_NEAR(t1, a1, 1e-12);
        if (as_second) {
            EXPECT_EQ(t0, a0);
            EXPECT_NE(std::string::npos,
                      log.find("Curve " + std::to_string(curve) + " extents - vertex " + std::to_string(vid) + " at "))
                << log;
        } else {
            EXPECT_NEAR(before, a0, 1e-9 * (t1 - t0)) << log;
        }
        free_brep_fixer_rows(&rows);
        free_gco_block(&s);
    }
}

// A vertex at the pole of a rounded box's corner (a quarter arc turned a
// quarter turn about the corner's axis, its end on the axis): its angle
// about the axis is any, so it neither widens the turn's range nor is
// marked beyond it (every sphere ended "not within" so), while a vertex
// off the surface there still is.
TEST(FixerChecks, AVertexAtAPoleOnTheAxisIsNotJudgedByItsAngle)
{
    set_default_translator_options();
    for (double off : {0.0, 1e-6}) {
        SCOPED_TRACE(off);
        gco_block s{};
        init_gco_block(&s, 1);
        ASSERT_EQ(0, make_brep_fixture("rounded_box", &s));
        int corner = -1;
        for (int id = 0; id < s.num_ents; id++)
            if (s.gco_data[id].header->entity_type == SREVOLUTION)
                corner = id;  // the corners are the last surfaces
        ASSERT_GE(corner, 0);
        double box[4];
        get_gco_surface_extents(s.gco_data, corner, box);
        // The generator's end (u at its range's end) lies on the axis.
        double uv[2] = {box[2], 0.5 * (box[1] + box[3])}, X[9];
        ASSERT_EQ(0, eval_gco_surface_deriv(s.gco_data, corner, 1, uv, X));
        ASSERT_LT(std::sqrt(X[6] * X[6] + X[7] * X[7] + X[8] * X[8]), 1e-12);
        // A hair across the axis from the quarter (the last corner turns
        // from +x to +y about +z), as a pole computed with rounding lies:
        // its angle is then outside the quarter.
        X[0] -= 1e-12;
        X[1] -= 1e-12;
        X[2] += off;  // along the axis, off the surface
        const int vid = add_brep_fixture_entry(&s, VERTEX, create_vertex(2300, X, 0, 0, nullptr), 'g');
        int surf[1] = {corner}, codes[1] = {0}, slots[1] = {-1};
        double dists[1] = {0};
        vertex_data row = fc_vertex_row(vid, 1, surf, dists, codes, slots);
        EXPECT_EQ(off > 0 ? 1 : 0, check_vertex_surface_dists(&s, 2.5e-7, 1, &row, nullptr));
        EXPECT_EQ(off > 0, row.ctype == 100);
        double after[4];
        get_gco_surface_extents(s.gco_data, corner, after);
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(box[k], after[k]) << k;
        free_gco_block(&s);
    }
}

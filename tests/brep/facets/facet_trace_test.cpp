// Facets traced cell by cell on a flat 3 x 3 grid, one table row per
// boundary: a triangle inside one cell, a boundary dipping into the next
// cell, a triangle cut in two by a grid line, a hole inside one triangle
// (a second loop), a node exactly on the boundary. Every polygon lies in
// one cell and the polygons cover the boundary's area; a face of dirn -1
// gets reversed polygons; a missing node id ends only its triangles; a
// boundary crossing one perimeter 10,000 times traces without nesting.
#include "brep/facets/facet_trace.h"
#include "brep/facets/grid_nodes.h"
#include "brep/facets/traced_facets.h"
#include "tests/brep/facets/facet_test_options.h"
#include "tests/brep/facets/facet_trace_fixture.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FacetTrace : public FacetOptionsTest {};

struct trace_case {
    const char *what;
    std::vector<std::vector<double>> loops;
    int flag;
    int polygons;
    std::vector<int> first_loop_sizes;  // of each polygon, when given
    int holes;                          // polygons with a second loop
};

void expect_covered(flat_traced_face &t, const char *what, double tol = 1e-12)
{
    double area = 0.0;
    for (int k = 0; k < t.store.npolys; k++) {
        const ogl_polygon &p = t.store.polys[k];
        EXPECT_TRUE(t.in_one_cell(p)) << what << " polygon " << k;
        const double a = t.polygon_area(p);
        EXPECT_GT(a, 0.0) << what << " polygon " << k;
        area += a;
    }
    EXPECT_NEAR(area, t.boundary_area(), tol) << what;
}

TEST_F(FacetTrace, ThreeByThreeGridTable)
{
    const trace_case cases[] = {
        {"a triangle inside one cell", {{1.2, 0.1, 1.9, 0.2, 1.8, 0.6}}, 1, 1, {3}, 0},
        {"a boundary dipping in and out of a cell", {{0.3, 0.05, 1.4, 0.1, 0.9, 0.2, 0.5, 0.15}}, 0, 3, {}, 0},
        {"a triangle cut in two by a grid line", {{1.5, 0.9, 1.9, 0.95, 1.8, 1.3}}, 0, 2, {4, 3}, 0},
        {"a hole inside one triangle",
         {{0.1, 0.1, 1.9, 0.1, 1.9, 1.9, 0.1, 1.9}, {1.5, 0.2, 1.65, 0.35, 1.7, 0.25}},
         2,
         8,
         {},
         1},
        {"a node exactly on the boundary", {{0.4, 0.6, 1.0, 1.0, 0.4, 1.3}}, 0, 2, {3, 3}, 0},
    };
    for (const trace_case &c : cases) {
        flat_traced_face t({0, 1, 2}, {0, 1, 2});
        ASSERT_EQ(t.prepare(c.loops), 0) << c.what;
        EXPECT_EQ(t.flag, c.flag) << c.what;
        ASSERT_EQ(t.facet(), 0) << c.what;
        ASSERT_EQ(t.store.npolys, c.polygons) << c.what;
        int holes = 0;
        for (int k = 0; k < t.store.npolys; k++) {
            const ogl_polygon &p = t.store.polys[k];
            holes += p.nloops > 1;
            if (!c.first_loop_sizes.empty()) {
                EXPECT_EQ(p.loops[0], c.first_loop_sizes[size_t(k)]) << c.what << " polygon " << k;
            }
            EXPECT_DOUBLE_EQ(p.normal[2], 1.0) << c.what;
        }
        EXPECT_EQ(holes, c.holes) << c.what;
        expect_covered(t, c.what);
    }
}

TEST_F(FacetTrace, NodeOnTheBoundarySharesItsPoint)
{
    flat_traced_face t({0, 1, 2}, {0, 1, 2});
    ASSERT_EQ(t.prepare({{0.4, 0.6, 1.0, 1.0, 0.4, 1.3}}), 0);
    const node_state &centre = t.states[1 * 3 + 1];
    ASSERT_GE(centre.status, 0);
    EXPECT_EQ(t.x[centre.status].catid, centre.id);
    EXPECT_EQ(t.catids[1], centre.id);
}

TEST_F(FacetTrace, TurnedFaceGivesReversedPolygons)
{
    flat_traced_face up({0, 1, 2}, {0, 1, 2}), down({0, 1, 2}, {0, 1, 2}, -1);
    const std::vector<std::vector<double>> loop = {{0.6, 0.1, 1.6, 0.1, 1.3, 0.25}};
    ASSERT_EQ(up.prepare(loop), 0);
    ASSERT_EQ(down.prepare(loop), 0);
    ASSERT_EQ(up.facet(), 0);
    ASSERT_EQ(down.facet(), 0);
    ASSERT_EQ(up.store.npolys, down.store.npolys);
    for (int k = 0; k < up.store.npolys; k++) {
        const ogl_polygon &a = up.store.polys[k], &b = down.store.polys[k];
        ASSERT_EQ(a.loops[0], b.loops[0]);
        for (int q = 0; q < a.loops[0]; q++)
            EXPECT_EQ(a.loops[1 + q], b.loops[a.loops[0] - q]);
        EXPECT_DOUBLE_EQ(b.normal[2], -1.0);
    }
}

TEST_F(FacetTrace, MissingNodeIdEndsOnlyItsTriangles)
{
    flat_traced_face t({0, 1, 2}, {0, 1, 2});
    ASSERT_EQ(t.prepare({{0.1, 0.1, 1.9, 0.1, 1.9, 1.9, 0.1, 1.9}}), 0);
    ASSERT_EQ(t.states[4].status, NODE_INSIDE);
    t.states[4].id = -1;
    ProgressCapture log;
    EXPECT_EQ(t.facet(), -1);
    EXPECT_NE(log.text().find("Tracing error 208\n"), std::string::npos);
    EXPECT_GT(t.store.npolys, 0);
    EXPECT_LT(t.store.npolys, 8);
}

TEST_F(FacetTrace, NodeSideInconsistencies)
{
    // One crossing of u line 1 below node (1, 1) by a segment going +u: the
    // face lies above it, so a node with nothing above it is inconsistent.
    const std::vector<double> pts = {0.5, 0.5, 1.5, 0.6, 1.0, 0.2};
    const std::vector<int32_t> flags = {-1, 1, 1};
    grid_crossing below{};
    below.num = (1 * 3 + 0) * 3;
    below.seg = 0;
    below.seg_param = 0.5;
    below.v = 0.55;
    grid_crossing above = below;
    above.num = (1 * 3 + 1) * 3;  // the u piece above node (1, 1), crossed going -u
    above.seg = 1;
    above.v = 1.5;
    const grid_crossing both[2] = {below, above};
    const int32_t line[2] = {0, 1};
    int status = 0;
    ProgressCapture log;
    EXPECT_EQ(grid_node_status(both, line, 1, -1, 12, 3, pts.data(), flags.data(), 3, &status), -1);
    EXPECT_NE(log.text().find("Inconsistency in tracing facets 103\ncorner 12 uline 1 vseg 1 dirmin 1\n"),
              std::string::npos);
    // A second loop-closing segment running -u crosses above it: inside.
    const std::vector<double> pts2 = {0.5, 0.5, 1.5, 0.6, 1.5, 1.4, 0.5, 1.6};
    const std::vector<int32_t> flags2 = {-1, 1, 1, 1};
    grid_crossing both2[2] = {below, above};
    both2[1].seg = 2;
    EXPECT_EQ(grid_node_status(both2, line, 2, -1, 12, 3, pts2.data(), flags2.data(), 4, &status), 0);
    EXPECT_EQ(status, NODE_INSIDE);
}

TEST_F(FacetTrace, ManyCrossingsOnOnePerimeterTraceFlat)
{
    // A comb along the v line 1 inside column 0, clear of the diagonals:
    // 5,000 teeth, each crossing the line twice, all on the perimeters of
    // two triangles.
    const int teeth = 5000;
    std::vector<double> loop = {0.1, 0.3, 0.9, 0.3};
    for (int k = 2 * teeth; k >= 0; k--) {
        loop.push_back(0.1 + 0.8 * k / (2.0 * teeth));
        loop.push_back(k % 2 ? 1.05 : 0.95);
    }
    flat_traced_face t({0, 1, 2}, {0, 1, 2});
    ASSERT_EQ(t.prepare({loop}), 0);
    EXPECT_GE(t.count, 2 * teeth);
    ProgressCapture log;
    ASSERT_EQ(t.facet(), 0) << log.text().substr(0, 2000);
    EXPECT_GT(t.store.npolys, teeth);
    expect_covered(t, "comb", 1e-10);
}

TEST_F(FacetTrace, FacetArrayGrowthFailsWhole)
{
    ogl_point_store p{};
    ASSERT_EQ(alloc_ogl_point_store(&p, 4, 4, 8), 0);
    ProgressCapture log;
    EXPECT_EQ(grow_facet_array(&p, 1 << 29), -1);
    EXPECT_EQ(p.max_polys, 4);
    EXPECT_NE(log.text().find("Current allocation 4 facets, require 536870912 additional facets\n"), std::string::npos);
    EXPECT_EQ(grow_facet_array(&p, 10), 0);
    EXPECT_EQ(p.max_polys, 4 + 8 + 10);
    free_ogl_point_store(&p);
}

TEST_F(FacetTrace, PieceLongerThanItsBufferIsAnError)
{
    flat_traced_face t({0, 1, 2}, {0, 1, 2});
    ASSERT_EQ(t.prepare({{1.2, 0.1, 1.9, 0.2, 1.8, 0.6}}), 0);
    trace_state st{};
    st.corner = (1 * 3 + 0) * 3;
    st.codes[0] = 1;
    st.codes[1] = 3;
    st.codes[2] = -2;
    st.dirn = 1;
    st.nuvals = st.nvvals = 3;
    st.npts = 3;
    const int32_t ids[5] = {0, 1, 2, 0, 1};
    ProgressCapture log;
    EXPECT_EQ(emit_traced_facet(&st, ids, 5, 4, t.cells.data(), t.catids.data(), t.flags.data(), &t.store), -1);
    EXPECT_EQ(t.store.npolys, 0);
    EXPECT_NE(log.text().find("Error n catids used 6, malloced 4"), std::string::npos);
    EXPECT_EQ(emit_traced_facet(&st, ids, 3, 4, t.cells.data(), t.catids.data(), t.flags.data(), &t.store), 0);
    EXPECT_EQ(t.store.npolys, 1);
}

TEST_F(FacetTrace, PointInFacetLoop)
{
    ogl_point_store p{};
    ASSERT_EQ(alloc_ogl_point_store(&p, 8, 1, 8), 0);
    const double pts[][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 0}, {3, 1, 0}, {1, 2, 0}};
    for (const auto &q : pts)
        add_ogl_store_point(&p, q);
    const int32_t square[4] = {0, 1, 2, 3};
    const double o[3] = {0, 0, 0}, a1[3] = {1, 0, 0}, a2[3] = {0, 1, 0};
    double coords[10];
    facet_plane_coords(&p, square, 4, o, a1, a2, coords);
    EXPECT_EQ(point_in_facet_loop(coords, 4, &p, o, a1, a2, 4), 1);
    EXPECT_EQ(point_in_facet_loop(coords, 4, &p, o, a1, a2, 5), 0);
    free_ogl_point_store(&p);
}

}  // namespace

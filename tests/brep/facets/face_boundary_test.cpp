// A face's boundary for facetting: junctions merged (always on a plane),
// iso-parameter edges thinned, a figure of eight cut to one lobe, a
// clockwise boundary reversed with its edge slots following their points,
// the alignment failures, and points added on grid u lines where a slanted
// segment's chord leaves a cylinder.
#include "brep/facets/face_boundary.h"
#include "brep/facets/facet_records.h"
#include "gco/store/entity_header.h"
#include "tests/brep/facets/facet_grid_fixture.h"
#include "tests/brep/facets/facet_solid_records.h"
#include "tests/brep/facets/facet_test_options.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class FaceBoundary : public FacetOptionsTest {};

// Signed area (anticlockwise positive) of each loop of the boundary.
std::vector<double> boundary_loop_areas(const fsurf_boundary &b)
{
    std::vector<double> areas;
    // The loop has no step of its own: a jumps to e, the start of the next loop.
    for (int a = 0; a < b.npts;) {
        int e = a + 1;
        // A negative flag marks the first point of a loop, so the run ends just before the next
        // one or at the end of the array.
        while (e < b.npts && b.flags[e] >= 0)
            e++;
        double s = 0.0;
        for (int k = a; k < e; k++) {
            // The last point of a loop pairs with the loop's own first point, not with the next
            // point in the array, which belongs to another loop.
            const int n = k + 1 < e ? k + 1 : a;
            s += b.uv[2 * k] * b.uv[2 * n + 1] - b.uv[2 * n] * b.uv[2 * k + 1];
        }
        areas.push_back(0.5 * s);
        a = e;
    }
    return areas;
}

struct collect_case {
    const char *what;
    int surftype;
    std::vector<std::vector<double>> edges;  // u,v polylines, consecutive edges sharing ids at their ends
    int want_points;
    std::vector<int> want_thinned;
};

TEST_F(FaceBoundary, CollectTable)
{
    // Thirty points with u fixed at 0 and v rising evenly to 10, so everything between the two
    // ends can go without changing the shape.
    std::vector<double> iso;
    for (int k = 0; k < 30; k++) {
        iso.push_back(0.0);
        iso.push_back(10.0 * k / 29);
    }
    // Four two-point edges give 4 points when each junction is merged and 8 when both sides of it
    // are kept. The thinned iso edge counts 2, so three edges with three shared junctions leave 3.
    // The last case has 2 + 4 + 2 + 2 = 10 points less 4 shared ones, which is 6, so its repeated
    // points are not thinned although they lie on an iso line.
    const collect_case cases[] = {
        {"plane: junctions 0.3 apart merged",
         22,
         {{0, 0, 10, 0}, {10.3, 0, 10, 10}, {10, 10.3, 0, 10}, {0, 10.3, 0, 0.3}},
         4,
         {0, 0, 0, 0}},
        {"surface: junctions 1.5 apart kept",
         7,
         {{0, 0, 10, 0}, {11.5, 0, 10, 10}, {10, 11.5, 0, 10}, {0, 11.5, 0, 1.5}},
         8,
         {0, 0, 0, 0}},
        {"a 30-point iso edge gives 2 points", 7, {iso, {0, 10, 10, 5}, {10, 5, 0, 0}}, 3, {1, 0, 0}},
        {"an edge of one repeated point keeps them all",
         7,
         {{0, 0, 10, 0}, {10, 0, 10, 0, 10, 0, 10, 0}, {10, 0, 5, 8}, {5, 8, 0, 0}},
         6,
         {0, 0, 0, 0}},
    };
    for (const collect_case &c : cases) {
        facet_grid_face g({0, 10}, {0, 10}, c.surftype);
        facet_hand_edges h;
        std::vector<int> loop;
        int id = 1;
        for (size_t k = 0; k < c.edges.size(); k++) {
            const int n = int(c.edges[k].size() / 2);
            std::vector<int> ids;
            for (int j = 0; j < n; j++)
                ids.push_back(j == n - 1 && k + 1 == c.edges.size() ? 1 : id + j);
            // Stepping by n - 1 gives the next edge's first point the id of this edge's last. In
            // the iso case the ids run 1..30, then 30, 31, then 31, 1, the closing id being set in
            // the loop above.
            id += n - 1;
            loop.push_back(h.add(c.edges[k], ids));
        }
        g.set_loops({loop});
        fsurf_boundary b;
        ASSERT_EQ(define_fsurf_boundary(&g.f, 0, h.e.data(), &b), 0) << c.what;
        EXPECT_EQ(b.npts, c.want_points) << c.what;
        EXPECT_EQ(b.flags[0], -1) << c.what;
        for (size_t k = 0; k < c.want_thinned.size(); k++)
            EXPECT_EQ(b.thinned[k], c.want_thinned[k]) << c.what << " edge " << k;
        free_fsurf_boundary(&b);
    }
}

TEST_F(FaceBoundary, FigureOfEightKeepsOneLobe)
{
    facet_grid_face g({0, 4}, {0, 4});
    facet_hand_edges h;
    // The walk is (0,0), (4,4), (4,0), (0,4), so its first and third segments cross at (2,2).
    const int e0 = h.add({0, 0, 4, 4, 4, 0}, {1, 2, 3});
    const int e1 = h.add({4, 0, 0, 4, 0, 0}, {3, 4, 1});
    g.set_loops({{e0, e1}});
    fsurf_boundary b;
    ASSERT_EQ(define_fsurf_boundary(&g.f, 0, h.e.data(), &b), 0);
    ASSERT_EQ(b.npts, 4);
    remove_boundary_self_intersections(&b, &g.f);
    ASSERT_EQ(b.npts, 3);
    const double want[6] = {0, 0, 2, 2, 0, 4};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(b.uv[k], want[k], 1e-12);
    // The surviving corner (0,4) keeps its id 4. The crossing point takes index 1, and the second
    // edge now starts there.
    EXPECT_EQ(b.ids[2], 4);
    ASSERT_EQ(b.nedges, 2);
    EXPECT_EQ(b.edge_starts[1], 1);
    free_fsurf_boundary(&b);
}

TEST_F(FaceBoundary, ClockwiseBoundaryReversedWithItsEdges)
{
    facet_grid_face g({0, 10}, {0, 10});
    facet_hand_edges h;
    // Outer square walked clockwise, hole walked anticlockwise.
    const int o0 = h.add({0, 0, 0, 5, 0, 10}, {1, 2, 3});
    const int o1 = h.add({0, 10, 5, 10, 10, 10}, {3, 4, 5});
    const int o2 = h.add({10, 10, 10, 5, 10, 0}, {5, 6, 7});
    const int o3 = h.add({10, 0, 5, 0, 0, 0}, {7, 8, 1});
    const int i0 = h.add({4, 4, 6, 4, 6, 6}, {11, 12, 13});
    const int i1 = h.add({6, 6, 4, 6, 4, 4}, {13, 14, 11});
    g.set_loops({{o0, o1, o2, o3}, {i0, i1}});
    fsurf_boundary b;
    ASSERT_EQ(define_fsurf_boundary(&g.f, 0, h.e.data(), &b), 0);
    // This area is twice the enclosed one and positive for clockwise, the opposite sign to
    // boundary_loop_areas. The outer square gives +200 and the 2 by 2 hole -8, together 192.
    EXPECT_NEAR(b.area, 2 * 100.0 - 2 * 4.0, 1e-9);
    // A result of -1 reports a reversal. Both loops turn round together, so the outer one becomes
    // anticlockwise and the hole clockwise.
    ASSERT_EQ(orient_face_boundary_loops(&b, &g.f), -1);
    const std::vector<double> areas = boundary_loop_areas(b);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_NEAR(areas[0], 100.0, 1e-9);
    EXPECT_NEAR(areas[1], -4.0, 1e-9);
    // Every edge slot's run of points lies on the edge its slot names, so
    // the points can later be put back onto their own edge curves.
    const int E = b.nedges;
    for (int i = 0; i < E; i++) {
        const ogl_edge &e = h.e[size_t(g.f.edges[E + i])];
        // The edges array holds the ids first and the record indices after them. The fixture gives
        // record k the id 100 + k, so this fails if the reversal reorders one half and not the
        // other.
        EXPECT_EQ(g.f.edges[i], 100 + g.f.edges[E + i]);
        // The start is stored negative for an edge that opens a further loop, hence the absolute
        // value.
        const int from = std::abs(b.edge_starts[i]);
        int to = from + 1;
        // An edge's run ends where the next edge starts, where a new loop begins or at the end of
        // the points, whichever comes first.
        while (to < b.npts && b.flags[to] >= 0 && !(i + 1 < E && to == std::abs(b.edge_starts[i + 1])))
            to++;
        for (int k = from; k < to; k++) {
            // Exact comparison works here because the points are moved about and not recalculated.
            bool found = false;
            for (int j = 0; j < e.npts; j++)
                found = found || (b.uv[2 * k] == e.uv[2 * j] && b.uv[2 * k + 1] == e.uv[2 * j + 1]);
            EXPECT_TRUE(found) << "slot " << i << " point " << k;
        }
    }
    // The outer edges are iso lines: two points each, shared at the corners.
    EXPECT_EQ(b.edge_starts[4], -4);
    // Already anticlockwise: nothing changes.
    fsurf_boundary again;
    ASSERT_EQ(define_fsurf_boundary(&g.f, 0, h.e.data(), &again), 0);
    // The area is overwritten with a negative value, which stands for anticlockwise, so the call
    // must return 1 and leave the boundary as it is.
    again.area = -1.0;
    EXPECT_EQ(orient_face_boundary_loops(&again, &g.f), 1);
    free_fsurf_boundary(&again);
    free_fsurf_boundary(&b);
}

TEST_F(FaceBoundary, AlignmentFailures)
{
    facet_grid_face g({0, 10}, {0, 10});
    facet_hand_edges h;
    const int a = h.add({0, 0, 10, 0}, {1, 2});
    const int b = h.add({10, 0, 10, 10}, {2, 3});
    const int c = h.add({10, 10, 0, 0}, {3, 1}, false);  // stored backwards though it runs on
    const int d = h.add({5, 5, 6, 6}, {8, 9});
    g.set_loops({{a, b, c}});
    {
        // Each block has its own capture, so a message from an earlier case cannot satisfy a later
        // search.
        ProgressCapture log;
        fsurf_boundary out;
        // An edge whose stored direction disagrees with the way its points run is only reported;
        // the boundary is still built.
        ASSERT_EQ(define_fsurf_boundary(&g.f, 0, h.e.data(), &out), 0);
        EXPECT_NE(log.text().find("it discrepancy curve"), std::string::npos);
        free_fsurf_boundary(&out);
    }
    {
        // Edge d shares neither a position nor an id with its neighbours, so turning it round
        // cannot close the gap, and the call fails.
        g.set_loops({{a, d, c}});
        ProgressCapture log;
        fsurf_boundary out;
        EXPECT_EQ(define_fsurf_boundary(&g.f, 0, h.e.data(), &out), -1);
        EXPECT_NE(log.text().find("constituent edges non-continuous"), std::string::npos);
        // The boundary is freed after a failed call too, so define_fsurf_boundary must leave it in
        // a state that can be freed.
        free_fsurf_boundary(&out);
    }
    {
        g.set_loops({{a, b, c}});
        // The edge now names face record 4 while face 0 is being worked on. The change is not
        // undone, so this case has to stay last.
        h.e[size_t(b)].face_rec[0] = 4;
        ProgressCapture log;
        fsurf_boundary out;
        EXPECT_EQ(define_fsurf_boundary(&g.f, 0, h.e.data(), &out), -1);
        EXPECT_NE(log.text().find("Sorting error - face data 0 incorrectly aligned with edges 1"), std::string::npos);
        free_fsurf_boundary(&out);
    }
}

TEST_F(FaceBoundary, SlantedSegmentGetsPointsOnGridLines)
{
    facet_fixture_store s("cyl_patch");
    ASSERT_EQ(s.status, 0);
    int surface = -1;
    for (int id = 0; id < s.block.num_ents && surface < 0; id++)
        if (facet_fixture_is(&s.block, id, CYLINDER))
            surface = id;
    ASSERT_GE(surface, 0);
    facet_grid_face g({0, 1, 2, 3, 4}, {0, 0.5, 1.0, 1.5});
    // The face is made by hand but refers to a real cylinder in the store, since how far a chord
    // leaves the surface can only be measured on one.
    g.f.surfid = surface;
    facet_hand_edges h;
    // A helix-like chord across the grid, then back along a v line and a u line.
    const int e0 = h.add({0, 0, 4, 1.5}, {1, 2});
    const int e1 = h.add({4, 1.5, 0, 1.5}, {2, 3});
    const int e2 = h.add({0, 1.5, 0, 0}, {3, 1});
    g.set_loops({{e0, e1, e2}});
    fsurf_boundary b;
    ASSERT_EQ(define_fsurf_boundary(&g.f, 0, h.e.data(), &b), 0);
    ASSERT_EQ(b.npts, 3);
    // New points take their ids from this counter, which the call moves on: three points use 1000
    // to 1002 and leave 1003.
    int counter = 1000;
    ASSERT_EQ(insert_boundary_grid_points(s.block.gco_data, &g.f, &counter, 0.01, &b), 0);
    // Only the slanted edge gains points, at u 1, 2 and 3. The second edge passes the same u lines
    // but runs along v 1.5, and the third along u 0, and neither gets one.
    ASSERT_EQ(b.npts, 6);
    EXPECT_EQ(counter, 1003);
    for (int k = 1; k <= 3; k++) {
        EXPECT_DOUBLE_EQ(b.uv[2 * k], double(k));
        EXPECT_GT(b.uv[2 * k + 1], b.uv[2 * (k - 1) + 1]);
        EXPECT_EQ(b.ids[k], 999 + k);
    }
    // Three points inserted in edge 0 shift the starts of the later edges by three, from 1 and 2
    // to 4 and 5.
    EXPECT_EQ(b.edge_starts[1], 4);
    EXPECT_EQ(b.edge_starts[2], 5);
    free_fsurf_boundary(&b);
}

}  // namespace

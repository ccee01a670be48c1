// The edge repairs for crossing face boundaries, on the box's straight
// edges: quartering 3, 9, 33 points, even subdivision, inserted points
// (one too close to a point dropped), the grid quartering table, the point
// store's growth, the quartering limit per edge and the junction rule.
#include "brep/facets/boundary_overlaps.h"
#include "brep/facets/edge_refinement.h"
#include "brep/facets/face_boundary.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/brep/facets/facet_face_records.h"
#include "tests/brep/facets/facet_grid_fixture.h"
#include "tests/brep/facets/facet_test_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class EdgeRefinement : public FacetOptionsTest {};

// Every point of the edge lies on its curve at its parameter and on each
// face's surface at its u,v; parameters rise.
void expect_edge_consistent(gco_data *entries, const facet_face_records &fr, int index)
{
    // The edge holds only indices into the shared point store, three doubles a point, so its j-th
    // point starts at 3 * ipts[j]. New points can thus be added to the store in any order while
    // the edge stays sorted by parameter.
    const ogl_edge &e = fr.r.edges[size_t(index)];
    for (int j = 0; j < e.npts; j++) {
        const double *P = fr.r.store.points + 3 * e.ipts[j];
        double C[3];
        // A failed ASSERT returns from this helper only, so the calling test carries on after it.
        ASSERT_EQ(eval_gco_curve(entries, e.curvid, 1, e.t + j, 1, C), 0);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(P[c], C[c], 1e-9) << "point " << j;
        if (j > 0) {
            EXPECT_GT(e.t[j], e.t[j - 1]);
        }
        for (int k = 0; k < 2; k++) {
            // A negative face_id means no face on that side, and its face_rec must not be used to
            // index the faces.
            if (e.face_id[k] < 0)
                continue;
            const int surface = fr.faces[size_t(e.face_rec[k])].surfid;
            double S[3];
            // Both sides share one u,v array, all of side 0 first, so side k starts at 2 * npts *
            // k. With 3 points, point 1 of side 1 is at 2 * 3 + 2 = 8. Side 1 therefore has to
            // move whenever npts changes, and a repair that forgot this would fail here.
            ASSERT_EQ(eval_gco_surface(entries, surface, 1, e.uv + 2 * e.npts * k + 2 * j, S), 0);
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(P[c], S[c], 1e-9) << "point " << j << " face " << k;
        }
    }
}

TEST_F(EdgeRefinement, QuarteringGivesThreeNineThirtyThree)
{
    facet_fixture_store s("box");
    facet_face_records fr;
    ASSERT_EQ(make_facet_face_records(&s.block, &fr), 0);
    gco_data *E = s.block.gco_data;
    ASSERT_EQ(fr.r.edges[0].npts, 2);
    // One added point turns the single segment into two. Each quartering multiplies the segments
    // by four, 2 to 8 to 32, which gives the 3, 9 and 33 points below.
    ASSERT_EQ(increase_edge_definition(E, 1, fr.r.edges.data(), 0, &fr.r.store), 0);
    const int face = fr.r.edges[0].face_rec[0];
    for (int want : {3, 9, 33}) {
        // The first pass only checks what increase_edge_definition left; quartering starts with
        // the second.
        if (want != 3) {
            ASSERT_EQ(quarter_edge_segments(E, fr.faces.data(), face, fr.r.edges.data(), 0, &fr.r.store), 0);
        }
        EXPECT_EQ(fr.r.edges[0].npts, want);
        expect_edge_consistent(E, fr, 0);
    }
    // Quartering changes npts but not npts_plan, which keeps the 3 that the even subdivision set.
    EXPECT_EQ(fr.r.edges[0].npts_plan, 3);
}

TEST_F(EdgeRefinement, EvenSubdivisionTable)
{
    // Each row is the number of points to add and the points wanted afterwards. The edge starts
    // with its 2 ends, so h added points give h + 2, and h of 0 leaves it as it was.
    const int table[][2] = {{9, 11}, {5, 7}, {1, 3}, {0, 2}};
    for (const auto &row : table) {
        // A new store for each row brings the edge back to 2 points; on a shared one the counts
        // would build up from row to row.
        facet_fixture_store s("box");
        facet_face_records fr;
        ASSERT_EQ(make_facet_face_records(&s.block, &fr), 0);
        ASSERT_EQ(increase_edge_definition(s.block.gco_data, row[0], fr.r.edges.data(), 2, &fr.r.store), 0);
        EXPECT_EQ(fr.r.edges[2].npts, row[1]) << "h " << row[0];
        EXPECT_EQ(fr.r.edges[2].npts_plan, row[1]) << "h " << row[0];
        expect_edge_consistent(s.block.gco_data, fr, 2);
    }
}

TEST_F(EdgeRefinement, InsertedPointsMergeIntoTheEdge)
{
    facet_fixture_store s("box");
    facet_face_records fr;
    ASSERT_EQ(make_facet_face_records(&s.block, &fr), 0);
    gco_data *E = s.block.gco_data;
    double lo, hi;
    ASSERT_EQ(get_gco_curve_extents(E, fr.r.edges[1].curvid, &lo, &hi), 0);
    // The third lies within 1e-4 of the edge's start and adds nothing.
    const double params[3] = {lo + 0.00005 * (hi - lo), lo + 0.25 * (hi - lo), lo + 0.5 * (hi - lo)};
    const int before = fr.r.store.npts;
    ASSERT_EQ(
        insert_edge_points(E, fr.faces.data(), fr.r.edges[1].face_rec[0], fr.r.edges.data(), 1, 3, params, &fr.r.store),
        0);
    // Two of the three parameters survive, so the edge goes from 2 to 4 points and the store grows
    // by 2. The dropped point must not be left behind in the store.
    EXPECT_EQ(fr.r.edges[1].npts, 4);
    EXPECT_EQ(fr.r.store.npts, before + 2);
    // The wanted values are bare fractions, so they hold only for a curve running from 0 to 1,
    // where lo + 0.25 * (hi - lo) is 0.25.
    EXPECT_NEAR(fr.r.edges[1].t[1], 0.25, 1e-12);
    EXPECT_NEAR(fr.r.edges[1].t[2], 0.5, 1e-12);
    expect_edge_consistent(E, fr, 1);
}

TEST_F(EdgeRefinement, GridQuarteringTable)
{
    // A direction with n values, n above 2, ends with 4 * (n - 1) + 1: 5 gives 17, 3 gives 9 and 4
    // gives 13. A direction with just its two end values is left alone.
    struct {
        int nu, nv, want_nu, want_nv;
    } rows[] = {{2, 5, 2, 17}, {3, 2, 9, 2}, {2, 2, 2, 2}, {4, 3, 13, 9}};
    for (const auto &row : rows) {
        std::vector<double> u, v;
        // Squares make the u steps uneven, so a quartering that spread the values evenly over the
        // whole range would be caught.
        for (int k = 0; k < row.nu; k++)
            u.push_back(k * k);
        for (int k = 0; k < row.nv; k++)
            v.push_back(2.0 * k);
        facet_grid_face g(u, v);
        ASSERT_EQ(quarter_face_grid(&g.f, 0), 0);
        EXPECT_EQ(g.f.nuvals, row.want_nu);
        EXPECT_EQ(g.f.nvvals, row.want_nv);
        // The v values 0, 2, 4, 6, 8 quarter to steps of 0.5. The test on row.nv inside the loop
        // condition makes the loop run zero times for the other rows.
        for (int k = 0; row.nv == 5 && k < 17; k++) {
            EXPECT_DOUBLE_EQ(g.f.vvals[k], 0.5 * k);
        }
        // From u values 0, 1, 4 the first segment fills indices 0 to 4, so index 5 is a quarter of
        // the way from 1 to 4, which is 1.75.
        if (row.nu == 3) {
            EXPECT_DOUBLE_EQ(g.f.uvals[5], 1.75);
        }
    }
}

TEST_F(EdgeRefinement, PointStoreGrowthTable)
{
    // When the room runs out, a request m below the step adds the step alone (10 + 4 = 14), and
    // one at or above it adds both (10 + 5 + 4 = 19, 0 + 3 + 3 = 6). In the third row 8 + 2 fills
    // the 10 exactly, so nothing grows.
    struct {
        int npts, max_pts, grow_step, m, want_max;
    } rows[] = {{10, 10, 4, 2, 14}, {10, 10, 4, 5, 19}, {8, 10, 4, 2, 10}, {0, 0, 3, 3, 6}};
    for (const auto &row : rows) {
        ogl_point_store p{};
        // The store is allocated with room for at least one point and max_pts is then set from the
        // row, so the last row can start from a stated size of 0.
        ASSERT_EQ(alloc_ogl_point_store(&p, row.max_pts > 0 ? row.max_pts : 1, 1, row.grow_step), 0);
        p.max_pts = row.max_pts;
        p.npts = row.npts;
        ASSERT_EQ(grow_facet_points_array(&p, row.m), 0);
        EXPECT_EQ(p.max_pts, row.want_max);
        // The count was set by hand with no points written, so it goes back to 0 before the store
        // is freed.
        p.npts = 0;
        free_ogl_point_store(&p);
    }
}

TEST_F(EdgeRefinement, EdgesAreQuarteredAtMostTwiceAFace)
{
    facet_fixture_store s("box");
    facet_face_records fr;
    ASSERT_EQ(make_facet_face_records(&s.block, &fr), 0);
    gco_data *E = s.block.gco_data;
    fsurf_boundary b;
    ASSERT_EQ(build_face_boundary_polygons(&fr.faces[0], 0, fr.r.edges.data(), &b), 0);
    ASSERT_EQ(b.nedges, 4);
    // The face's edges array holds two runs of four, and the second run gives indices into the
    // edge records. Entries 4 and 6 are therefore the records of boundary edges 0 and 2.
    const int e0 = fr.faces[0].edges[4], e2 = fr.faces[0].edges[6];
    // One counter for each boundary edge, kept over all three calls. Fresh counters for a call
    // would lift the limit this test is about.
    std::vector<int> counters(4, 0);
    // Segments of boundary edges 0 and 2: both quartered each time.
    EXPECT_EQ(refine_crossing_edges(E, fr.faces.data(), 0, counters.data(), 0, 2, b.edge_starts, 4, fr.r.edges.data(),
                                    0, &fr.r.store),
              0);
    EXPECT_EQ(fr.r.edges[size_t(e0)].npts, 5);
    EXPECT_EQ(fr.r.edges[size_t(e2)].npts, 5);
    // The boundary is not rebuilt between calls, so segments 0 and 2 still refer to its own
    // edge_starts and still name edges 0 and 2, although those edges now have more points.
    EXPECT_EQ(refine_crossing_edges(E, fr.faces.data(), 0, counters.data(), 0, 2, b.edge_starts, 4, fr.r.edges.data(),
                                    1, &fr.r.store),
              0);
    EXPECT_EQ(fr.r.edges[size_t(e0)].npts, 17);
    EXPECT_EQ(refine_crossing_edges(E, fr.faces.data(), 0, counters.data(), 0, 2, b.edge_starts, 4, fr.r.edges.data(),
                                    2, &fr.r.store),
              -1);
    // One segment became 4 and then 16, hence 5 and 17 points. The third call is refused with -1
    // and must leave the edge at 17.
    EXPECT_EQ(fr.r.edges[size_t(e0)].npts, 17);
    free_fsurf_boundary(&b);
}

TEST_F(EdgeRefinement, JunctionOfConsecutiveEdgesQuartersOne)
{
    facet_fixture_store s("box");
    facet_face_records fr;
    ASSERT_EQ(make_facet_face_records(&s.block, &fr), 0);
    fsurf_boundary b;
    ASSERT_EQ(build_face_boundary_polygons(&fr.faces[0], 0, fr.r.edges.data(), &b), 0);
    const int e0 = fr.faces[0].edges[4], e1 = fr.faces[0].edges[5];
    std::vector<int> counters(4, 0);
    // Edge 0's last segment (from point 0) against edge 1's first (point 1).
    ASSERT_EQ(refine_crossing_edges(s.block.gco_data, fr.faces.data(), 0, counters.data(), 0, 1, b.edge_starts, 4,
                                    fr.r.edges.data(), 0, &fr.r.store),
              0);
    // The two segments share the corner at boundary point 1. Only the first edge is quartered,
    // from 2 to 5 points, and its neighbour keeps its 2.
    EXPECT_EQ(fr.r.edges[size_t(e0)].npts, 5);
    EXPECT_EQ(fr.r.edges[size_t(e1)].npts, 2);
    free_fsurf_boundary(&b);
}

}  // namespace

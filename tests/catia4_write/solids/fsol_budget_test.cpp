// The facet budget: opposite edges matched along chains and rings of
// faces, three-edge loops rotated to their sides, and the estimate.
#include "catia4_write/solids/fsol_budget.h"
#include "tests/catia4_write/solids/fsol_tables.h"

#include <gtest/gtest.h>

namespace {

TEST(FsolBudget, TwoEdgeFacesTakeTheLargerCountAtLeastThree)
{
    struct {
        int a, b, both, added;
    } cases[] = {{2, 5, 5, 3}, {2, 2, 3, 2}, {7, 7, 7, 0}};
    for (const auto &c : cases) {
        fsol_test_tables t;
        // Edges name their faces by index before those faces exist, so the index given here has to
        // agree with the order of the later face() calls.
        const int e0 = t.edge(c.a, 0, -1), e1 = t.edge(c.b, 0, -1);
        t.face({e0, e1});
        int added = -1;
        match_two_edge_face(0, t.faces.data(), t.edges.data(), &added);
        EXPECT_EQ(c.both, t.edges[0].npts);
        EXPECT_EQ(c.both, t.edges[1].npts);
        EXPECT_EQ(c.added, added);
    }
}

TEST(FsolBudget, ThreeEdgeLoopPutsTheClosestCountsFirst)
{
    struct {
        int a, b, c;
        int first;  // the edge now at position 0
    } cases[] = {{10, 3, 11, 2}, {3, 10, 11, 1}, {10, 11, 3, 0}};
    for (const auto &c : cases) {
        fsol_test_tables t;
        t.face({t.edge(c.a, 0, -1), t.edge(c.b, 0, -1), t.edge(c.c, 0, -1)});
        rotate_three_edge_loop(0, t.faces.data(), t.edges.data());
        // Slots 3 to 5 hold the edge ids and slot 0 the fixture's companion value, 100 plus the
        // edge index; the two halves must turn together or they would describe different edges.
        EXPECT_EQ(c.first, t.faces[0].edges[3]);
        EXPECT_EQ(100 + c.first, t.faces[0].edges[0]);
        EXPECT_EQ((c.first + 1) % 3, t.faces[0].edges[4]);
    }
}

// Three four-edge faces round a ring share their side edges; the bottoms
// and tops have nothing beyond.
struct ring_tables : fsol_test_tables {
    int s[3], b[3], top[3];
    ring_tables()
    {
        const int side_counts[3] = {3, 7, 5};
        // Side s[i] lies between face i - 1 and face i, so s[0] joins faces 2 and 0 and closes the
        // ring.
        for (int i = 0; i < 3; i++)
            s[i] = edge(side_counts[i], (i + 2) % 3, i);
        for (int i = 0; i < 3; i++) {
            b[i] = edge(4 + i, i, -1);
            top[i] = edge(2, i, -1);
        }
        // Opposite edges sit two places apart in a loop: bottom against top, and s[i + 1] against
        // s[i]. A walk along the sides therefore goes round the ring, while one from bottom to top
        // stops at once.
        for (int i = 0; i < 3; i++)
            face({b[i], s[(i + 1) % 3], top[i], s[i]});
    }
};

TEST(FsolBudget, RingOfFourEdgeFacesClosesOnThePairsSecondEdge)
{
    ring_tables t;
    int32_t chain[2 * 9 + 4];
    int added = -1;
    // Starting from s[1], the walk crosses face 1 to s[2] and face 2 to s[0], the pair's other
    // edge, where it has to stop.
    const int32_t pair[2] = {t.s[1], t.s[0]};
    match_edge_chain(0, pair, 9, t.edges.data(), t.faces.data(), chain, &added);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(7, t.edges[t.s[i]].npts_plan) << i;
    // The largest side count, 7, wins: the sides of 3 and 5 gain 4 and 2 points, and the one of 7
    // gains none.
    EXPECT_EQ(4 + 2, added);
    // Walked once: a second walk adds nothing.
    match_edge_chain(1, pair, 9, t.edges.data(), t.faces.data(), chain, &added);
    // The count is set afresh by each call, not added to the 6 of the first walk.
    EXPECT_EQ(0, added);
}

TEST(FsolBudget, StripEndsAtAFaceWithoutOppositeAndAtAPlane)
{
    ring_tables t;
    int32_t chain[2 * 9 + 4];
    int added = -1;
    // Nothing lies beyond either edge, so the chain is just these two: the top goes from 2 to the
    // bottom's 4.
    const int32_t pair[2] = {t.b[0], t.top[0]};
    match_edge_chain(0, pair, 9, t.edges.data(), t.faces.data(), chain, &added);
    EXPECT_EQ(4, t.edges[t.b[0]].npts_plan);
    EXPECT_EQ(4, t.edges[t.top[0]].npts_plan);
    EXPECT_EQ(2, added);
    int g = -1, o = -1;
    // Only the surface kind of the neighbour changes between the two calls, so it alone decides
    // whether the walk may cross face 1.
    t.faces[1].surftype = PLANE;
    EXPECT_EQ(-1, next_opposite_edge(0, t.s[1], t.edges.data(), t.faces.data(), &g, &o));
    t.faces[1].surftype = PSURFACE;
    EXPECT_EQ(0, next_opposite_edge(0, t.s[1], t.edges.data(), t.faces.data(), &g, &o));
    EXPECT_EQ(1, g);
    EXPECT_EQ(t.s[2], o);
}

TEST(FsolBudget, EstimateCountsStructuredFacesFromTheirMatchedEdges)
{
    ring_tables t;
    // The point count goes in holding the edge points and comes out with the gains and the faces'
    // inner points added.
    int points = 30, facets = -1;
    estimate_fsol_size(nullptr, int(t.edges.size()), 3, t.edges.data(), t.faces.data(), 0.25, &points, &facets);
    // Sides matched to 7 (adding 6 points), tops of 2 raised to their
    // bottoms' 4 + i (adding 9).
    int want_facets = 0, want_points = 30 + 6 + 9;
    for (int i = 0; i < 3; i++) {
        // A grid of 7 by n points has 6 (n - 1) cells of two facets each, giving 36 + 48 + 60 =
        // 144 for n = 4, 5, 6. Its inner points are 5 (n - 2), 45 in all, so the total is 45 + 45
        // = 90.
        want_facets += (2 * 7 - 2) * (4 + i - 1);
        want_points += (4 + i - 2) * (7 - 2);
    }
    EXPECT_EQ(want_facets, facets);
    EXPECT_EQ(want_points, points);
}

TEST(FsolBudget, PlanarFaceCountsOneFacetWhateverItsEdges)
{
    fsol_test_tables t;
    std::vector<int> loop;
    for (int k = 0; k < 7; k++)
        loop.push_back(t.edge(50, 0, -1));
    t.face(loop, PLANE);
    // Seven edges of 50 points make the 350, which must come back unchanged: a plane adds no inner
    // points and its edges are not matched.
    int points = 350, facets = -1;
    estimate_fsol_size(nullptr, 7, 1, t.edges.data(), t.faces.data(), 0.25, &points, &facets);
    EXPECT_EQ(1, facets);
    EXPECT_EQ(350, points);
}

TEST(FsolBudget, GridFacesAloneAreCappedAtFiftyThousand)
{
    // Faces of five edges on a grid-less surface kind: their facets come
    // from their edges alone, 3 s each.
    fsol_test_tables t;
    // Each loop carries 5 x 2000 = 10000 edge points, so ten faces go far past the limit and the
    // result shows the cap itself, not a sum.
    for (int f = 0; f < 10; f++) {
        std::vector<int> loop;
        for (int k = 0; k < 5; k++)
            loop.push_back(t.edge(2000, f, -1));
        t.face(loop, SPHERE);
    }
    int points = 0, facets = -1;
    estimate_fsol_size(nullptr, int(t.edges.size()), 10, t.edges.data(), t.faces.data(), 0.25, &points, &facets);
    EXPECT_EQ(50000, facets);
}

}  // namespace

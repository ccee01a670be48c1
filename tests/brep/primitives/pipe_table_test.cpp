// Pipe primitives as B-rep tables: the numbered layout of one and two
// segments and two radii, which route a centre line takes (and what it
// does to the store), rings, and the centre lines that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brep/primitives/brep_linkage.h"
#include "gco/records/rec_pcurve.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/brep/primitives/pipe_fixtures.h"
#include "tests/brep/primitives/pipe_table_fixtures.h"

namespace {

// The four poles stand evenly along the z axis, for L = 10 at 0, 3.33, 6.67 and 10, so the cubic
// runs at constant speed. Four poles of degree 3 take 4 + 3 - 1 = 6 knots in this store, each end
// value three times.
int pipe_straight_cubic(brep_test_store &st, double L)
{
    return st.add(PCURVE, pipe_test_curve(3, {0, 0, 0, 0, 0, L / 3, 0, 0, 2 * L / 3, 0, 0, L}, {0, 0, 0, 1, 1, 1}));
}

// edgeptr holds a face's loops one after another, nedges[d] entries for loop d, so the sum over
// the loops is the length to copy. A cap with a bore gives its outer loop first, then the bore's.
std::vector<int> pipe_face_edges(const pipe_table_run &run, int id)
{
    const face *f = run.rec<face>(id);
    int total = 0;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    return std::vector<int>(f->edgeptr, f->edgeptr + total);
}

}  // namespace

// One segment takes 25 entries: the brep at 0, four surface and face pairs at 1 to 8, six edges at
// 9 to 14, their curves at 15 to 20 and four vertices at 21 to 24. The ids are compared as
// literals, so a change of the numbering fails here.
TEST(PipeTable, OneSegmentOneRadiusLayout)
{
    brep_test_store st;
    const int pipe = pipe_table_entry(st, {pipe_straight_cubic(st, 10)}, 2);
    // A mark on the pipe's own entry, which the conversion has to carry over to entry 0 of the
    // table.
    st.block.gco_data[pipe].he_id = 77;
    pipe_table_run run;
    pipe_table_convert(st, pipe, &run);
    // A refused pipe leaves an empty table, so the test must stop here before it reads entries by
    // id.
    ASSERT_EQ(0, run.status);
    ASSERT_EQ(25, run.table.num_ents);
    EXPECT_EQ(77, run.table.gco_data[0].he_id);
    EXPECT_EQ(0, check_brep_linkage_default(&run.table, 0));
    EXPECT_EQ(2, run.euler());
    EXPECT_EQ(PLANE, run.type(1));
    EXPECT_EQ(PSURFACE, run.type(3));
    EXPECT_EQ(PLANE, run.type(7));
    // Each edge turns up in two of the four lists: 9 in cap 2 and wall 4, 11 and 12 in both wall
    // halves, 14 in wall 6 and cap 8.
    EXPECT_EQ((std::vector<int>{9, 10}), pipe_face_edges(run, 2));
    EXPECT_EQ((std::vector<int>{11, 13, 12, 9}), pipe_face_edges(run, 4));
    EXPECT_EQ((std::vector<int>{12, 14, 11, 10}), pipe_face_edges(run, 6));
    EXPECT_EQ((std::vector<int>{13, 14}), pipe_face_edges(run, 8));
    EXPECT_EQ(-1, run.rec<face>(2)->dirn);
    EXPECT_EQ(-1, run.rec<face>(4)->dirn);
    EXPECT_EQ(1, run.rec<face>(8)->dirn);
    const edge *e9 = run.rec<edge>(9), *e11 = run.rec<edge>(11), *e13 = run.rec<edge>(13);
    EXPECT_EQ(15, e9->curvid);
    // Two faces, then start and end vertex. Edge 9 is half of a cap's circle, from 21 to 22; edge
    // 11 runs the length of the tube, from 21 to 23.
    EXPECT_EQ((std::vector<int>{2, 4, 21, 22}),
              (std::vector<int>{e9->faceid[0], e9->faceid[1], e9->vertid[0], e9->vertid[1]}));
    EXPECT_EQ((std::vector<int>{4, 6, 21, 23}),
              (std::vector<int>{e11->faceid[0], e11->faceid[1], e11->vertid[0], e11->vertid[1]}));
    EXPECT_EQ((std::vector<int>{8, 4, 23, 24}),
              (std::vector<int>{e13->faceid[0], e13->faceid[1], e13->vertid[0], e13->vertid[1]}));
    const vertex *v23 = run.rec<vertex>(23);
    // The order counts: the two halves of the circle through the vertex come first, then the
    // lengthwise edge that ends there.
    EXPECT_EQ((std::vector<int>{13, 14, 11}), std::vector<int>(v23->edgelist, v23->edgelist + v23->ncurves));
    for (int id = 15; id <= 20; id++)
        EXPECT_EQ(PCURVE, run.type(id)) << id;
    for (int id = 1; id < 25; id++)
        EXPECT_EQ(id == 0 ? 'n' : 'g', run.table.gco_data[id].header->usage) << id;
    EXPECT_EQ('n', run.table.gco_data[0].header->usage);
}

TEST(PipeTable, TwoRadiiAndTwoSegments)
{
    {
        brep_test_store st;
        const int pipe = pipe_table_entry(st, {pipe_straight_cubic(st, 10)}, 3, 2);
        pipe_table_run run;
        pipe_table_convert(st, pipe, &run);
        ASSERT_EQ(0, run.status);
        // The bore adds two wall halves, six edges with their curves and four vertices: 1 + 2 * 6
        // + 12 + 12 + 8 = 45.
        ASSERT_EQ(45, run.table.num_ents);
        EXPECT_EQ(0, check_brep_linkage_default(&run.table, 0));
        // Each cap now has a second loop, which the value subtracts: 8 - 12 + 6 - 2 = 0, as for a
        // solid with one hole through it.
        EXPECT_EQ(0, run.euler());
        // The bore's walls face the axis, so their dirn is opposite to the -1 of an outer wall.
        EXPECT_EQ(1, run.rec<face>(8)->dirn);
        EXPECT_EQ(1, run.rec<face>(10)->dirn);
        // Outer loop 13, 14, then the bore's loop 19, 20. Position 2 of direction therefore
        // belongs to edge 19, which the cap runs through backwards.
        EXPECT_EQ((std::vector<int>{13, 14, 19, 20}), pipe_face_edges(run, 2));
        EXPECT_EQ(-1, run.rec<face>(2)->direction[2]);
        EXPECT_EQ(PLANE, run.type(11));
        EXPECT_EQ(FACE, run.type(12));
    }
    {
        // Two cubic segments of one line: the worked ids of N = 2.
        brep_test_store st;
        // Five poles of degree 3 take 5 + 3 - 1 = 7 knots. The single inner knot 0.5 cuts the
        // curve into two spans, so one curve counts as two segments.
        const int curve =
            st.add(PCURVE, pipe_test_curve(3, {0, 0, 0, 0, 0, 2, 1, 0, 5, 1, 2, 7, 0, 3, 9}, {0, 0, 0, 0.5, 1, 1, 1}));
        const int pipe = pipe_table_entry(st, {curve}, 1);
        pipe_table_run run;
        pipe_table_convert(st, pipe, &run);
        ASSERT_EQ(0, run.status);
        // Six surface and face pairs, ten edges, ten curves and six vertices after the brep: 1 +
        // 12 + 10 + 10 + 6 = 39. The type checks below probe the ends of these blocks.
        ASSERT_EQ(39, run.table.num_ents);
        EXPECT_EQ(0, check_brep_linkage_default(&run.table, 0));
        EXPECT_EQ(2, run.euler());
        EXPECT_EQ(EDGE, run.type(13));
        EXPECT_EQ(EDGE, run.type(22));
        EXPECT_EQ(PCURVE, run.type(23));
        EXPECT_EQ(VERTEX, run.type(33));
        EXPECT_EQ(VERTEX, run.type(38));
        // Edges 17 and 18 form the circle between the segments, so each joins the same wall half
        // of both: 4 to 8 and 6 to 10.
        const edge *e17 = run.rec<edge>(17), *e18 = run.rec<edge>(18);
        EXPECT_EQ((std::vector<int>{4, 8}), (std::vector<int>{e17->faceid[0], e17->faceid[1]}));
        EXPECT_EQ((std::vector<int>{6, 10}), (std::vector<int>{e18->faceid[0], e18->faceid[1]}));
        const vertex *v35 = run.rec<vertex>(35), *v36 = run.rec<vertex>(36);
        // A vertex between segments has four edges: the circle's halves, the lengthwise edge of
        // the next segment, then that of the previous one.
        EXPECT_EQ((std::vector<int>{17, 18, 19, 15}), std::vector<int>(v35->edgelist, v35->edgelist + v35->ncurves));
        EXPECT_EQ((std::vector<int>{17, 18, 20, 16}), std::vector<int>(v36->edgelist, v36->edgelist + v36->ncurves));
    }
}

// An inner radius of zero, equal to the outer one or above it gives the 25 entries of a solid rod;
// the pipe is converted, not refused.
TEST(PipeTable, BoreNotInsideTheTubeIsIgnored)
{
    for (double inner : {0.0, 2.0, 2.5}) {
        SCOPED_TRACE(inner);
        brep_test_store st;
        const int pipe = pipe_table_entry(st, {pipe_straight_cubic(st, 10)}, 2, inner);
        pipe_table_run run;
        pipe_table_convert(st, pipe, &run);
        ASSERT_EQ(0, run.status);
        EXPECT_EQ(25, run.table.num_ents);
    }
}

TEST(PipeTable, RoutesOfCentreLines)
{
    {
        // Two strings: both become degree-1 pcurves in the store and the
        // spline route runs over the two legs.
        brep_test_store st;
        const int a = pipe_table_line(st, 0, 0, 0, 10, 0, 0), b = pipe_table_line(st, 10, 0, 0, 10, 10, 0);
        const int pipe = pipe_table_entry(st, {a, b}, 1);
        pipe_table_run run;
        pipe_table_convert(st, pipe, &run);
        // The conversion rewrites these two store entries in place under their old ids, so whoever
        // reads them afterwards finds pcurves instead of strings.
        for (int id : {a, b}) {
            ASSERT_EQ(PCURVE, st.block.gco_data[id].header->entity_type);
            const pcurve *pc = static_cast<const pcurve *>(st.block.gco_data[id].entity);
            EXPECT_EQ(1, pc->degree);
            EXPECT_EQ(2, pc->npoints);
        }
        ASSERT_EQ(0, run.status);
        // Two segments give 14 * 2 + 11 = 39 entries, the same count as the two-span cubic.
        EXPECT_EQ(14 * 2 + 6 + 5, run.table.num_ents);
        EXPECT_EQ(PSURFACE, run.type(3));
    }
    {
        // One line is swept along its straight pcurve (exact circles), the
        // store's string left as it is; one arc takes the route of
        // revolved walls.
        brep_test_store st;
        const int line = pipe_table_line(st, 0, 0, 0, 0, 0, 10);
        const int pipe = pipe_table_entry(st, {line}, 2);
        pipe_table_run run;
        pipe_table_convert(st, pipe, &run);
        ASSERT_EQ(0, run.status);
        EXPECT_EQ(25, run.table.num_ents);
        EXPECT_EQ(PSURFACE, run.type(3));
        EXPECT_EQ(STRING, st.block.gco_data[line].header->entity_type);
        EXPECT_EQ(0, check_brep_linkage_default(&run.table, 0));
        brep_test_store st2;
        const int arc = pipe_table_entry(st2, {pipe_table_arc(st2, 50, 0, kPipePi / 2)}, 5);
        pipe_table_run run2;
        pipe_table_convert(st2, arc, &run2);
        ASSERT_EQ(0, run2.status);
        EXPECT_EQ(SREVOLUTION, run2.type(3));
        EXPECT_EQ(0, check_brep_linkage_default(&run2.table, 0));
        EXPECT_EQ(2, run2.euler());
    }
}

// R is the number of radii. In a closed ring the last circle is the first one, so the caps and one
// circle's edges and vertices drop out.
TEST(PipeTable, RingsCloseOnlyWhereTheChainDoes)
{
    for (int R : {1, 2}) {
        SCOPED_TRACE(R);
        brep_test_store st;
        const int pipe = pipe_table_entry(
            st, {pipe_table_arc(st, 20, 0, kPipePi), pipe_table_arc(st, 20, kPipePi, 2 * kPipePi)}, 3, R == 2 ? 1 : 0);
        pipe_table_run run;
        pipe_table_convert(st, pipe, &run);
        ASSERT_EQ(0, run.status);
        // Four walls as pairs, eight edges, eight curves and four vertices: 1 + 8 + 8 + 8 + 4 =
        // 29. A bore doubles everything but the brep: 1 + 2 * 28 = 57.
        EXPECT_EQ(R == 1 ? 29 : 57, run.table.num_ents);
        const brep *b = run.rec<brep>(0);
        // Without caps nothing joins the bore to the outer wall, so each radius forms a shell of
        // its own.
        EXPECT_EQ(R, b->nshells);
        EXPECT_EQ(4, b->nfaces[0]);
        EXPECT_EQ(0, run.euler());
        EXPECT_EQ(0, check_brep_linkage_default(&run.table, 0));
    }
    {
        // Two arcs that do not close: both caps stay.
        brep_test_store st;
        const int pipe = pipe_table_entry(
            st, {pipe_table_arc(st, 20, 0, kPipePi / 2), pipe_table_arc(st, 20, kPipePi / 2, kPipePi)}, 3);
        pipe_table_run run;
        pipe_table_convert(st, pipe, &run);
        ASSERT_EQ(0, run.status);
        EXPECT_EQ(39, run.table.num_ents);
        EXPECT_EQ(0, check_brep_linkage_default(&run.table, 0));
    }
    {
        // Angles 0 to pi and pi to 2 pi, but the second arc in the plane
        // x = -20, going on from (-20, 0, 0) tangentially and ending at
        // (-20, 0, 40): no ring.
        brep_test_store st;
        const double c2[3] = {-20, 0, 20}, x2[3] = {0, 0, 1}, y2[3] = {0, 1, 0};
        const int pipe = pipe_table_entry(
            st, {pipe_table_arc(st, 20, 0, kPipePi), pipe_table_arc(st, 20, kPipePi, 2 * kPipePi, c2, x2, y2)}, 3);
        pipe_table_run run;
        pipe_table_convert(st, pipe, &run);
        ASSERT_EQ(0, run.status);
        // 39 and not the ring's 29, although the angles are the same: the chain starts at (20, 0,
        // 0) and ends elsewhere.
        EXPECT_EQ(39, run.table.num_ents);
        EXPECT_EQ(2, run.euler());
    }
}

TEST(PipeTable, RefusedCentreLines)
{
    {
        brep_test_store st;
        // The line goes on from the arc's end (0, 10, 0) along its tangent, so the chain itself is
        // smooth; it is the pcurve after an arc that is refused.
        const int pipe = pipe_table_entry(
            st,
            {pipe_table_arc(st, 10, 0, kPipePi / 2), st.add(PCURVE, pipe_test_curve(1, {0, 10, 0, -5, 10, 0}, {0, 1}))},
            1);
        pipe_table_run run;
        std::string log = prep_run_logged([&] { pipe_table_convert(st, pipe, &run); });
        EXPECT_EQ(-1, run.status);
        // The refusal leaves no half-built entries behind in the table.
        EXPECT_EQ(0, run.table.num_ents);
        EXPECT_NE(std::string::npos, log.find("Error - unsupported curve for split contour - type 2\n")) << log;
    }
    {
        brep_test_store st;
        const int pipe = pipe_table_entry(st, {}, 1);
        pipe_table_run run;
        std::string log = prep_run_logged([&] { pipe_table_convert(st, pipe, &run); });
        EXPECT_EQ(-1, run.status);
        EXPECT_NE(std::string::npos, log.find("no centre line curve")) << log;
    }
}

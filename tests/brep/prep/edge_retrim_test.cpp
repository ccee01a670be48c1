// Edge curves re-trimmed to their vertices by curve kind: an arc's angles
// (a full turn when both vertices coincide), a line's end points, a
// pcurve's trim, and vertices out of order on a curve that is not closed.
#include "brep/prep/edge_retrim.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "tests/brep/brep_test_store.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/brep/prep/small_feature_fixtures.h"

#include <gtest/gtest.h>

namespace {

// An edge on the curve between vertices at a and b.
int retrim_edge(brep_test_store &s, int curve, const double a[3], const double b[3])
{
    const int e = s.add_edge(curve);
    edge *E = static_cast<edge *>(s.block.gco_data[e].entity);
    // The vertices that came with the edge are moved in place while the curve stays as it was,
    // which leaves the curve out of step with its ends for the call under test to mend.
    std::copy(a, a + 3, static_cast<vertex *>(s.block.gco_data[E->vertid[0]].entity)->org);
    std::copy(b, b + 3, static_cast<vertex *>(s.block.gco_data[E->vertid[1]].entity)->org);
    return e;
}

}  // namespace

TEST(EdgeRetrim, ArcAnglesFromVertices)
{
    struct arc_case {
        const char *name;
        double a, b;        // vertex angles
        double start, end;  // expected
    };
    // Equal vertex angles could mean an empty arc or a whole circle. The second case fixes the
    // choice: the end becomes the start plus 2 pi, not 1.0 again.
    const arc_case cases[] = {
        {"part of the circle", 0.5, 2.0, 0.5, 2.0},
        {"both vertices at one point: a full turn", 1.0, 1.0, 1.0, 1.0 + 6.283185307179586},
    };
    for (const arc_case &c : cases) {
        brep_test_store s;
        const int curve = s.add(CONIC, prep_circle(5));
        const double pa[3] = {5 * std::cos(c.a), 5 * std::sin(c.a), 0},
                     pb[3] = {5 * std::cos(c.b), 5 * std::sin(c.b), 0};
        const int e = retrim_edge(s, curve, pa, pb);
        ASSERT_EQ(0, retrim_edge_curve_to_vertices(s.block.gco_data, s.block.num_ents, e)) << c.name;
        const conic *k = static_cast<const conic *>(s.block.gco_data[curve].entity);
        EXPECT_NEAR(c.start, k->start_angle, 1e-7) << c.name;
        EXPECT_NEAR(c.end, k->end_angle, 1e-7) << c.name;
    }
}

TEST(EdgeRetrim, LineEndsMoveToTheVertices)
{
    brep_test_store s;
    const int curve = s.add(STRING, create_string(302, 0.0, 0.0, 0.0, 10.0, 0.0, 0.0, 304));
    // The first vertex lies 0.001 off the line. The end point expected below is (2, 0), so it
    // slides along the line to the foot of the vertex and the line's direction does not tilt.
    const double a[3] = {2, 0.001, 0}, b[3] = {7, 0, 0};
    const int e = retrim_edge(s, curve, a, b);
    ASSERT_EQ(0, retrim_edge_curve_to_vertices(s.block.gco_data, s.block.num_ents, e));
    const string *str = static_cast<const string *>(s.block.gco_data[curve].entity);
    EXPECT_NEAR(2.0, str->sections[0].points[0], 1e-12);
    EXPECT_NEAR(0.0, str->sections[0].points[1], 1e-12);
    // Points are stored as x, y, z in turn, so index 3 is the x of the second end.
    EXPECT_NEAR(7.0, str->sections[0].points[3], 1e-12);
}

TEST(EdgeRetrim, PcurveTrimFromVertices)
{
    struct pcurve_case {
        const char *name;
        double a, b;  // x of the vertices on the line from 0 to 10
        int status;
        int trim;
        double start, end;
    };
    // The line runs from x = 0 to 10 over the knots 0 to 1, so a vertex at x = 2 gives parameter
    // 0.2 and one at x = 7 gives 0.7.
    const pcurve_case cases[] = {
        {"inside: trimmed", 2, 7, 0, 1, 0.2, 0.7},
        {"at the end knots: untouched", 0, 10, 0, 0, 0, 1},
        {"out of order on an open curve", 7, 2, -1, 0, 0, 1},
    };
    for (const pcurve_case &c : cases) {
        // Collects the progress messages, so that the failing case can be checked for its message
        // as well as its status.
        sf_progress log;
        brep_test_store s;
        const int curve = s.add(PCURVE, prep_pcurve(1, {0, 0, 0, 1, 10, 0, 0, 1}, {0, 1}));
        const double pa[3] = {c.a, 0, 0}, pb[3] = {c.b, 0, 0};
        const int e = retrim_edge(s, curve, pa, pb);
        EXPECT_EQ(c.status, retrim_edge_curve_to_vertices(s.block.gco_data, s.block.num_ents, e)) << c.name;
        const pcurve *pc = static_cast<const pcurve *>(s.block.gco_data[curve].entity);
        EXPECT_EQ(c.trim, pc->trim) << c.name;
        // The start and end columns count only when a trim is set. In the other two cases the flag
        // staying 0 is the check, including after the failure.
        if (c.trim) {
            EXPECT_NEAR(c.start, pc->trim_start, 1e-9) << c.name;
            EXPECT_NEAR(c.end, pc->trim_end, 1e-9) << c.name;
        }
        // Vertices at 7 and then 2 would need a trim running backwards, which an open curve cannot
        // give by passing through its seam. The call fails and reports it exactly once.
        if (c.status != 0) {
            EXPECT_EQ(1, log.count("incorrect order")) << c.name;
        }
    }
}

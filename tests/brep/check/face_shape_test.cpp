// Face shape checks on plane faces: corner angles and wedges, sliver
// widths, segment trees, crossings and pinches of the boundary, and loops
// that pass twice through a vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "brep/check/curve_segment_tree.h"
#include "brep/check/face_corners.h"
#include "brep/check/face_self_intersection.h"
#include "brep/check/face_split_domains.h"
#include "brep/check/solid_check_attributes.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/attributes.h"
#include "tests/brep/check/plane_loop_faces.h"
#include "tests/geometry/random_curves.h"

namespace {

const double fst_pi = 3.14159265358979323846;

// Every face attribute of a code, as value lists.
std::vector<std::vector<double>> fst_attributes(plane_loop_face &p, int code)
{
    std::vector<std::vector<double>> out;
    const attributes *a = p.block.gco_data[p.face_id].attributes;
    // A face without attributes has a null record, so the test on a ends the loop at once and the
    // result is an empty list. The tests below rely on that to show that nothing was reported.
    for (int r = 0; a && r < a->count; r++) {
        if (a->items[r].code != code)
            continue;
        std::vector<double> v;
        for (int k = 0; k < a->items[r].count; k++)
            v.push_back(a->items[r].values[k].d);
        out.push_back(v);
    }
    return out;
}

// The self-intersection check of the face at c, with trees of its edges.
void fst_self_intersection(plane_loop_face &p, double c)
{
    gco_data *E = p.block.gco_data;
    const face *f = static_cast<const face *>(E[p.face_id].entity);
    std::vector<curve_segment_tree *> trees;
    // One tree is made for each slot that holds an edge, in slot order. Slots with an id of 0 or
    // less are passed over, so a position in trees counts edges and can fall behind the slot
    // number.
    for (int i = 0; i < face_entry_count(f); i++) {
        if (f->edgeptr[i] <= 0)
            continue;
        const int curve = static_cast<const edge *>(E[f->edgeptr[i]].entity)->curvid;
        curve_segment_tree *t = nullptr;
        // ASSERT_EQ may only be used in a function that returns void, so this helper hands nothing
        // back. Its callers read the outcome from the attributes that the check leaves on the
        // face.
        ASSERT_EQ(0, create_curve_segment_tree(E[curve].entity, E[curve].header->entity_type, &t));
        trees.push_back(t);
    }
    check_face_self_intersection(E, p.block.num_ents, p.face_id, trees.data(), c);
    // The trees serve only this one check and can go now. The curves they were built from stay in
    // the store, and the reported attributes stay on the face.
    for (curve_segment_tree *t : trees)
        free_curve_segment_tree(t);
}

}  // namespace

TEST(FaceShape, CornerAnglesAndWedges)
{
    set_default_translator_options();
    // This corner lies 10 from the origin at 30 degrees, about (8.66, 5). The triangle thus has
    // two sides of length 10 meeting at (0, 0) with exactly pi / 6 between them.
    const double c30 = 10 * std::cos(fst_pi / 6), s30 = 10 * std::sin(fst_pi / 6);
    // A slot stands for the corner where its edge starts. In the straight-on case slot 1 is the
    // edge from (5, 0) to (10, 0), and the expected pi is the angle at (5, 0), not the right angle
    // at (10, 0). The cusp doubles back at (10, 0): its angle is 0, yet it is not to be flagged as
    // a wedge.
    const struct {
        const char *what;
        std::vector<double> xy;
        int slot;
        double angle;
        int wedge;
    } cases[] = {
        {"30 degree corner", {0, 0, 10, 0, c30, s30}, 0, fst_pi / 6, 1},
        {"right angle", {0, 0, 10, 0, 10, 10, 0, 10}, 1, fst_pi / 2, 0},
        {"straight on", {0, 0, 5, 0, 10, 0, 10, 10, 0, 10}, 1, fst_pi, 0},
        {"cusp", {0, 0, 10, 0, 5, 0, 5, 5}, 1, 0.0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        plane_loop_face p;
        p.polygon(c.xy);
        // Neither -1 can match an expected value, since the angles run from 0 to pi and the flag
        // is 0 or 1. A call that returns 0 without writing its outputs therefore fails the test.
        double angle = -1;
        int wedge = -1;
        ASSERT_EQ(0, calc_face_edge_angle(p.block.gco_data, p.block.num_ents, p.face_id, c.slot, 0.1, &angle, &wedge));
        EXPECT_NEAR(c.angle, angle, 1e-12);
        EXPECT_EQ(c.wedge, wedge);
    }
    // No wedge test without a tolerance; a slot without an edge fails.
    plane_loop_face p;
    p.polygon({0, 0, 10, 0, c30, s30});
    double angle;
    int wedge = -1;
    // This is the same 30 degree corner that gave a wedge with tolerance 0.1, so the tolerance of
    // 0.0 alone turns the flag off.
    ASSERT_EQ(0, calc_face_edge_angle(p.block.gco_data, p.block.num_ents, p.face_id, 0, 0.0, &angle, &wedge));
    EXPECT_EQ(0, wedge);
    // A triangle fills slots 0 to 2, so slot 3 is the first one past its edges.
    EXPECT_EQ(-1, calc_face_edge_angle(p.block.gco_data, p.block.num_ents, p.face_id, 3, 0.1, &angle, &wedge));
}

TEST(FaceShape, SliverWidths)
{
    set_default_translator_options();
    // The answer 2 * a means that no narrow place was found. It is a fixed value and not a
    // measurement, which is why those cases compare it exactly, while the measured 0.4 gets a
    // tolerance.
    const double a = 1.0;
    {
        // A strip 0.4 a wide closed by two short ends.
        plane_loop_face p;
        p.polygon({0, 0, 10, 0, 10, 0.4, 0, 0.4});
        double w = -1;
        ASSERT_EQ(0, calc_face_sliver_width(p.block.gco_data, p.block.num_ents, p.face_id, -1, a, &w));
        EXPECT_NEAR(0.4, w, 1e-9);
    }
    {
        // Wide somewhere: 2a.
        plane_loop_face p;
        // The sides are 10 and 5 apart, both more than 2 * a = 2. The result stops at 2 and does
        // not give the true width of 5.
        p.polygon({0, 0, 10, 0, 10, 5, 0, 5});
        double w = -1;
        ASSERT_EQ(0, calc_face_sliver_width(p.block.gco_data, p.block.num_ents, p.face_id, -1, a, &w));
        EXPECT_EQ(2 * a, w);
    }
    {
        // A sharp wedge opens like straight edges: 2a at once.
        plane_loop_face p;
        // Two sides of length 10 meet at 0.3 radians, so the far side is 20 * sin(0.15), about
        // 2.99, long. Close to the tip the face is narrower than a, and still the tip must not
        // count as a sliver.
        p.polygon({0, 0, 10, 0, 10 * std::cos(0.3), 10 * std::sin(0.3)});
        double w = -1;
        ASSERT_EQ(0, calc_face_sliver_width(p.block.gco_data, p.block.num_ents, p.face_id, -1, a, &w));
        EXPECT_EQ(2 * a, w);
    }
    {
        // One closed edge alone: no sliver.
        plane_loop_face p;
        // The circle starts and ends at angle 0, which is (5, 0), so the one point serves as both
        // ends of the edge.
        p.point(5, 0);
        const double centre[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const int circle = p.add(CONIC, create_conic(200, centre, 5.0, 0.0, 2 * fst_pi, frame));
        p.finish({{p.edge_on(circle, 0, 0), 1}});
        double w = -1;
        ASSERT_EQ(0, calc_face_sliver_width(p.block.gco_data, p.block.num_ents, p.face_id, -1, a, &w));
        EXPECT_EQ(2 * a, w);
    }
}

// The memo the solid check keeps for a face's measures from each slot gives
// each measure the very number it gives alone, also when the memo moves on
// to another face and back.
TEST(FaceShape, SliverMeasuresThroughOneMemoMatchEachAlone)
{
    set_default_translator_options();
    const double a = 1.0;
    plane_loop_face strip, taper;
    // The strip has four slots and one width. The taper has five, and narrows from 0.6 at x = 10
    // over 0.45 at x = 5 to 0.2 at x = 0. A number left in the memo from the other face would thus
    // tend to show up as a difference.
    strip.polygon({0, 0, 10, 0, 10, 0.4, 0, 0.4});
    taper.polygon({0, 0, 10, 0, 10, 0.6, 5, 0.45, 0, 0.2});
    face_sliver_memo *memo = create_face_sliver_memo();
    ASSERT_NE(nullptr, memo);
    // In the second round the memo comes back to the strip after holding the taper, so the switch
    // is tested in both directions.
    for (int round = 0; round < 2; round++)
        for (plane_loop_face *p : {&strip, &taper}) {
            gco_data *E = p->block.gco_data;
            const int n = p->block.num_ents;
            const int slots = face_entry_count(static_cast<const face *>(E[p->face_id].entity));
            // Start -1 names no slot and asks for the measure of the face as such, as in the
            // sliver test above. It goes through the same memo as the measures from single slots.
            for (int start = -1; start < slots; start++) {
                SCOPED_TRACE(testing::Message() << "round " << round << " slots " << slots << " start " << start);
                // The two sides of each pair start from different values. If both calls returned
                // without writing, the comparisons below would still fail, as -1 is not -2.
                double alone = -1, kept = -2, angle = -1, kept_angle = -2;
                int wedge = -1, kept_wedge = -2;
                const int rc = calc_face_sliver_width(E, n, p->face_id, start, a, &alone);
                // The return code only has to agree with that of the plain call. A start for which
                // the plain measure fails has to fail through the memo in the same way.
                ASSERT_EQ(rc, calc_face_sliver_width_memo(E, n, p->face_id, start, a, memo, &kept));
                // This is exact equality on purpose: the memo may save work, but it must not
                // change the last bit of a result.
                EXPECT_EQ(alone, kept);
                if (start < 0)
                    continue;
                const int arc = calc_face_edge_angle(E, n, p->face_id, start, a, &angle, &wedge);
                ASSERT_EQ(arc, calc_face_edge_angle_memo(E, n, p->face_id, start, a, memo, &kept_angle, &kept_wedge));
                EXPECT_EQ(angle, kept_angle);
                EXPECT_EQ(wedge, kept_wedge);
            }
        }
    // The loops only compare the two ways of asking with each other. This last call, made while
    // the memo was last used for the taper, ties the result to the known width of 0.4.
    double w = -1;
    ASSERT_EQ(0,
              calc_face_sliver_width_memo(strip.block.gco_data, strip.block.num_ents, strip.face_id, -1, a, memo, &w));
    EXPECT_NEAR(0.4, w, 1e-9);
    free_face_sliver_memo(memo);
}

TEST(FaceShape, SegmentTrees)
{
    set_default_translator_options();
    const double centre[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    conic *circle = create_conic(200, centre, 3.0, 0.0, 2 * fst_pi, frame);
    curve_segment_tree *t = nullptr;
    ASSERT_EQ(0, create_curve_segment_tree(circle, CONIC, &t));
    // A full turn is cut into seven segments of about 51 degrees each, and the last one must end
    // exactly at the end of the curve.
    EXPECT_EQ(7, t->nseg);
    EXPECT_DOUBLE_EQ(2 * fst_pi, t->segments[6].t1);
    // Each box holds its arc: the quarter points lie inside.
    for (int i = 0; i < t->nseg; i++) {
        // The sample is the point at the middle angle of the segment, where an arc bulges farthest
        // from its chord. A box laid around the two end points alone would miss it. The box keeps
        // its lower x and y at 0 and 1 and its upper ones at 3 and 4.
        const double m = 0.5 * (t->segments[i].t0 + t->segments[i].t1);
        const double x = 3 * std::cos(m), y = 3 * std::sin(m);
        EXPECT_TRUE(x >= t->segments[i].box[0] - 1e-12 && x <= t->segments[i].box[3] + 1e-12);
        EXPECT_TRUE(y >= t->segments[i].box[1] - 1e-12 && y <= t->segments[i].box[4] + 1e-12);
    }
    // Subdividing twice leaves one set of five children.
    ASSERT_EQ(0, subdivide_curve_segment(t, 2));
    // The pointer is kept to show that a second call leaves the children in place. If they were
    // built anew, pointers into the first set would be left dangling.
    curve_segment_tree *kids = t->segments[2].children;
    ASSERT_NE(nullptr, kids);
    ASSERT_EQ(0, subdivide_curve_segment(t, 2));
    EXPECT_EQ(kids, t->segments[2].children);
    EXPECT_EQ(5, kids->nseg);
    EXPECT_EQ(2, kids->segments[4].depth);
    // The children divide the parameter range of their parent, so the last child has to end where
    // the parent ends.
    EXPECT_DOUBLE_EQ(t->segments[2].t1, kids->segments[4].t1);
    free_curve_segment_tree(t);
    free_conic(&circle);

    // Straight pcurves of 10 mm with a cache of 201 points give 100
    // segments of two intervals; with 150 points, 149 segments.
    for (int points : {201, 150}) {
        random_curve c;
        c.degree = 1;
        c.npoles = 2;
        // A knot vector here has poles + degree - 1 entries, so two poles of degree 1 need two
        // knots. The range 0 to points - 1 makes each cache interval one unit of the parameter.
        c.knots = {0, double(points - 1)};
        c.poles = {0, 0, 0, 10, 0, 0};
        c.weights = {1, 1};
        pcurve *pc = random_pcurve_record(c, 0);
        // The record starts zeroed, so members not set below are null or 0. It is hung on pc
        // further down, and the test afterwards frees pc alone.
        pcurve_cache *cache = static_cast<pcurve_cache *>(std::calloc(1, sizeof(pcurve_cache)));
        cache->nsamples = points;
        cache->sample_params = static_cast<double *>(std::malloc(sizeof(double) * points));
        cache->samples = static_cast<double *>(std::malloc(sizeof(double) * 6 * points));
        for (int i = 0; i < points; i++) {
            cache->sample_params[i] = i;
            // A sample is a position followed by the derivative. With 201 points x grows by 10 /
            // 200 = 0.05 per unit of the parameter, and the derivative has to say the same.
            const double s6[6] = {10.0 * i / (points - 1), 0, 0, 10.0 / (points - 1), 0, 0};
            for (int k = 0; k < 6; k++)
                cache->samples[6 * i + k] = s6[k];
        }
        pc->cache = cache;
        ASSERT_EQ(0, create_curve_segment_tree(pc, PCURVE, &t));
        // The 201 points have 200 intervals of 0.05 mm, taken in pairs. The 150 points have 149
        // intervals of about 0.067 mm, and each becomes a segment of its own.
        EXPECT_EQ(points == 201 ? 100 : 149, t->nseg);
        EXPECT_DOUBLE_EQ(points - 1.0, t->segments[t->nseg - 1].t1);
        EXPECT_DOUBLE_EQ(10.0, t->segments[t->nseg - 1].end[0]);
        free_curve_segment_tree(t);
        free_pcurve(&pc);
    }
}

TEST(FaceShape, CrossingEdgesGiveOneSelfIntersection)
{
    set_default_translator_options();
    // (10, 0)-(0, 10) crosses (10, 10)-(0, 0) at (5, 5); a steeper pair
    // crosses off the middle.
    const std::vector<double> cases[] = {{0, 0, 10, 0, 0, 10, 10, 10}, {0, 0, 12, 0, 0, 10, 8, 10}};
    for (const auto &xy : cases) {
        plane_loop_face p;
        p.polygon(xy);
        fst_self_intersection(p, 0.01);
        // Edges 1 and 3 cross once, and the pair must be reported once, not once from each edge.
        const auto hits = fst_attributes(p, CHECK_FACE_SELF_INTERSECT);
        ASSERT_EQ(1u, hits.size());
        // The crossing of the lines through (x1, y1)-(x2, y2) of edges 1 and 3.
        const double *q = xy.data();
        const double ax = q[2], ay = q[3], bx = q[4], by = q[5], cx = q[6], cy = q[7];
        const double d1x = bx - ax, d1y = by - ay, d2x = -cx, d2y = -cy;
        // The parameter s runs along edge 1. In the second case it is 120 / 200 = 0.6, which puts
        // the crossing at (12 - 7.2, 6) = (4.8, 6). Values 2 to 4 of the attribute hold that
        // point.
        const double s = ((cx - ax) * d2y - (cy - ay) * d2x) / (d1x * d2y - d1y * d2x);
        EXPECT_NEAR(ax + s * d1x, hits[0][2], 1e-9);
        EXPECT_NEAR(ay + s * d1y, hits[0][3], 1e-9);
        EXPECT_NEAR(0.0, hits[0][4], 1e-12);
        EXPECT_TRUE(fst_attributes(p, CHECK_FACE_MIN_WIDTH).empty());
    }
}

TEST(FaceShape, EdgesMeetingAtAVertexGiveNothingThere)
{
    set_default_translator_options();
    {
        // A square: right angles only.
        plane_loop_face p;
        p.polygon({0, 0, 10, 0, 10, 10, 0, 10});
        fst_self_intersection(p, 0.01);
        EXPECT_TRUE(fst_attributes(p, CHECK_FACE_SELF_INTERSECT).empty());
        EXPECT_TRUE(fst_attributes(p, CHECK_FACE_MIN_WIDTH).empty());
    }
    {
        // The line (0, 0)-(10, 0) and an arc of radius 50 touching it at
        // (0, 0) leave the vertex tangentially and part slowly.
        plane_loop_face p;
        // The arc's centre is (0, 50), and h is its height at x = 10: 50 - sqrt(2400), about 1.01.
        // The third point is put there so that the short edge e1 closes the gap.
        const double R = 50.0, h = R - std::sqrt(R * R - 100.0);
        const int v0 = p.point(0, 0), v1 = p.point(10, 0), v2 = p.point(10, h);
        const double centre[3] = {0, R, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const int arc = p.add(CONIC, create_conic(200, centre, R, -fst_pi / 2, std::atan2(h - R, 10.0), frame));
        const int e0 = p.line(v0, v1), e1 = p.line(v1, v2), e2 = p.edge_on(arc, v0, v2);
        // The arc runs from v0 to v2, but the loop has to come back from v2 to v0, so this edge is
        // used against its direction.
        p.finish({{e0, 1}, {e1, 1}, {e2, -1}});
        fst_self_intersection(p, 0.01);
        EXPECT_TRUE(fst_attributes(p, CHECK_FACE_SELF_INTERSECT).empty());
        // At x the arc is about x * x / 100 above the line, so the gap is below the 0.01 passed in
        // until x is about 1. A place reported nearer to the shared vertex than that would only be
        // the tangential start. Reports farther out are allowed.
        for (const auto &w : fst_attributes(p, CHECK_FACE_MIN_WIDTH))
            EXPECT_GT(std::hypot(w[3], w[4]), 1.0) << w[2];
    }
}

TEST(FaceShape, LoopsThroughAVertexTwice)
{
    set_default_translator_options();
    {
        // Two squares touching at (5, 5), both anticlockwise: split there.
        plane_loop_face p;
        // The point (5, 5) is both number 2 and number 6 of the list. Cutting there leaves the
        // squares (0, 0)-(5, 5) and (5, 5)-(10, 10), each a closed loop of four edges.
        p.polygon({0, 0, 5, 0, 5, 5, 10, 5, 10, 10, 5, 10, 5, 5, 0, 5});
        int e1 = 0, e2 = 0, v = 0;
        ASSERT_EQ(1, find_face_split_domains(p.block.gco_data, p.block.num_ents, p.face_id, &e1, &e2, &v));
        const double *at = static_cast<const vertex *>(p.block.gco_data[v].entity)->org;
        EXPECT_EQ(5.0, at[0]);
        EXPECT_EQ(5.0, at[1]);
        EXPECT_EQ(p.edges[6], e1);  // the second part starts at (5, 5) towards (0, 5)
        // The first part starts where the loop first leaves (5, 5), along the edge towards (10,
        // 5).
        EXPECT_EQ(p.edges[2], e2);
        // The uv curves built for the question are gone again.
        const face *f = static_cast<const face *>(p.block.gco_data[p.face_id].entity);
        for (int k = 0; k < 8; k++)
            EXPECT_EQ(nullptr, f->edgecurve[k]);
    }
    {
        // A notch out and back along one edge passes (5, 10) twice: no split.
        plane_loop_face p;
        const int a = p.point(0, 0), b = p.point(10, 0), c = p.point(10, 10), d = p.point(5, 10), e = p.point(5, 5),
                  g = p.point(0, 10);
        const int ab = p.line(a, b), bc = p.line(b, c), cd = p.line(c, d), de = p.line(d, e), dg = p.line(d, g),
                  ga = p.line(g, a);
        // The edge de is used forwards and then backwards, so the stretch between the two passes
        // through d encloses no area and cannot be a part of its own.
        p.finish({{ab, 1}, {bc, 1}, {cd, 1}, {de, 1}, {de, -1}, {dg, 1}, {ga, 1}});
        int e1 = 0, e2 = 0, v = 0;
        EXPECT_EQ(0, find_face_split_domains(p.block.gco_data, p.block.num_ents, p.face_id, &e1, &e2, &v));
    }
    {
        // One edge: nothing to split.
        plane_loop_face p;
        p.point(5, 0);
        const double centre[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const int circle = p.add(CONIC, create_conic(200, centre, 5.0, 0.0, 2 * fst_pi, frame));
        p.finish({{p.edge_on(circle, 0, 0), 1}});
        int e1 = 0, e2 = 0, v = 0;
        EXPECT_EQ(0, find_face_split_domains(p.block.gco_data, p.block.num_ents, p.face_id, &e1, &e2, &v));
    }
}

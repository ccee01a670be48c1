// Loops of faces read from CATIA V4: senses, chaining, orientation, gaps
// bridged across a collapsed side, single-edge loops, and the face record,
// edges and vertices that face assembly makes from them.
#include "catia4_read/solids/face_assembly.h"
#include "catia4_read/solids/face_loop_check.h"
#include "catia4_read/solids/loop_ends.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "tests/catia4_read/solids/face_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double gap(const double *a, const double *b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Summed signed area of one loop of the face as it stands (its u,v curves
// all run along the loop after the checks).
double loop_area(const face *f, int first, int n)
{
    double sum = 0.0;
    for (int i = first; i < first + n; i++) {
        double a = 0.0;
        EXPECT_EQ(uv_curve_signed_area(f->edgecurve[i], &a), 0);
        sum += a;
    }
    return sum;
}

// Everything a built face must satisfy: each loop a closed chain of u,v
// curves, as many vertices as edges with geometry, each edge used once,
// each vertex at the ends of the curves that meet at it.
void expect_sound_face(gco_data *entries, int face_slot, int expected_domains)
{
    ASSERT_TRUE(entries[face_slot].header);
    ASSERT_EQ(entries[face_slot].header->entity_type, FACE);
    const face *f = static_cast<const face *>(entries[face_slot].entity);
    ASSERT_EQ(f->ndom, expected_domains);
    int first = 0;
    for (int d = 0; d < f->ndom; d++) {
        int n = f->nedges[d];
        std::vector<int> seen;
        for (int i = 0; i < n; i++) {
            double a[6], b[6];
            ASSERT_EQ(get_pcurve_end_points(f->edgecurve[first + i], a), 0);
            ASSERT_EQ(get_pcurve_end_points(f->edgecurve[first + (i + 1) % n], b), 0);
            EXPECT_LT(gap(a + 3, b), 1e-9) << "loop " << d << " junction " << i;
            int id = f->edgeptr[first + i];
            if (id <= 0)
                continue;
            EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0);
            seen.push_back(id);
            const edge *e = static_cast<const edge *>(entries[id].entity);
            ASSERT_EQ(e->ent_type, EDGE);
            EXPECT_EQ(e->faceid[0], face_slot);
            static const double params[2] = {0.0, 1.0};
            double P[6];
            ASSERT_EQ(eval_gco_curve(entries, e->curvid, 2, params, 1, P), 0);
            for (int end = 0; end < 2; end++) {
                const vertex *v = static_cast<const vertex *>(entries[e->vertid[end]].entity);
                ASSERT_TRUE(v);
                EXPECT_LT(gap(v->org, P + 3 * end), 1e-4) << "edge " << id << " end " << end;
            }
        }
        double area = loop_area(f, first, n);
        if (d == 0)
            EXPECT_LE(area, 0.0);
        else
            EXPECT_GE(area, 0.0);
        first += n;
    }
}

struct FaceLoops : ::testing::Test {
    double units = 1.0;
    void SetUp() override
    {
        units = translator_options.units_factor;
        translator_options.units_factor = 1.0;
    }
    void TearDown() override { translator_options.units_factor = units; }
};

TEST_F(FaceLoops, SquareTracedClockwiseWithMixedCurvesBecomesCounterClockwiseChain)
{
    FaceFixture fx;
    int s = fx.flat();
    // Listed clockwise: up the left side, along the top to the right, down
    // the right side, along the bottom back; 3D curves and u,v curves each
    // run either way.
    int e0 = fx.flat_edge(s, {0, 0}, {0, 1}, true);
    int e1 = fx.flat_edge(s, {1, 1}, {0, 1});
    int e2 = fx.flat_edge(s, {1, 1}, {1, 0}, true);
    int e3 = fx.flat_edge(s, {1, 0}, {0, 0});
    const std::vector<int32_t> ids = {e0, e1, e2, e3};
    int slot = -1;
    ASSERT_EQ(fx.build({4}, ids, &slot), 0);
    const int ngco = fx.ngco();
    EXPECT_EQ(ngco, slot + 5);
    expect_sound_face(fx.e(), slot, 1);
    const face *f = static_cast<const face *>(fx.e()[slot].entity);
    EXPECT_NEAR(loop_area(f, 0, 4), -2.0, 1e-12);
    EXPECT_EQ(f->surfid, s);
    // Each sense says whether the 3D curve runs along the loop.
    for (int i = 0; i < 4; i++) {
        double uv[6], P[6];
        static const double params[2] = {0.0, 1.0};
        get_pcurve_end_points(f->edgecurve[i], uv);
        const edge *e = static_cast<const edge *>(fx.e()[f->edgeptr[i]].entity);
        eval_gco_curve(fx.e(), e->curvid, 2, params, 1, P);
        const double *start3d = f->direction[i] > 0 ? P : P + 3;
        EXPECT_LT(std::hypot(start3d[0] - uv[0], start3d[1] - uv[1]), 1e-9) << i;
    }
}

TEST_F(FaceLoops, InnerLoopTracedCounterClockwiseIsReversedInOrderAndSense)
{
    FaceFixture fx;
    int s = fx.patch({0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {3, 3, 0});
    auto e = [&](uv_point a, uv_point b) {
        int c = fx.line({3 * a[0], 3 * a[1], 0}, {3 * b[0], 3 * b[1], 0});
        return fx.uv_edge(s, c, a, b);
    };
    const double l = 1.0 / 3, h = 2.0 / 3;
    int outer[4] = {e({0, 0}, {1, 0}), e({1, 0}, {1, 1}), e({1, 1}, {0, 1}), e({0, 1}, {0, 0})};
    int inner[4] = {e({l, l}, {h, l}), e({h, l}, {h, h}), e({h, h}, {l, h}), e({l, h}, {l, l})};
    const std::vector<int32_t> ids = {outer[0], outer[1], outer[2], outer[3], inner[0], inner[1], inner[2], inner[3]};
    int slot = -1;
    ASSERT_EQ(fx.build({4, 4}, ids, &slot), 0);
    expect_sound_face(fx.e(), slot, 2);
    const face *f = static_cast<const face *>(fx.e()[slot].entity);
    // The outer loop stays as given; the hole is walked the other way:
    // its entries in reverse order, every sense -1.
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(f->edgeptr[i], outer[i]);
        EXPECT_EQ(f->direction[i], 1);
        EXPECT_EQ(f->edgeptr[4 + i], inner[3 - i]);
        EXPECT_EQ(f->direction[4 + i], -1);
    }
    EXPECT_NEAR(loop_area(f, 4, 4), 2.0 / 9, 1e-12);
}

TEST_F(FaceLoops, EndMatchingTiesGoToTheFirstCandidate)
{
    int sa = 0, sb = 0;
    // B's start and end both lie 0.001 from A's end: the first pairing wins.
    const double a[6] = {0, 0, 0, 1, 0, 0};
    const double b[6] = {1, 0.001, 0, 1, -0.001, 0};
    ASSERT_EQ(match_edge_ends(a, b, 0.01, &sa, &sb), 0);
    EXPECT_EQ(sa, 1);
    EXPECT_EQ(sb, 1);
    // A point halfway between both ends of a tiny curve: sense -1.
    const double p[3] = {0.5, 0, 0};
    const double tiny[6] = {0.495, 0, 0, 0.505, 0, 0};
    int sense = 0;
    ASSERT_EQ(match_free_end(p, tiny, 0.01, &sense), 0);
    EXPECT_EQ(sense, -1);
    // Nothing within the tolerance.
    const double far[6] = {5, 5, 0, 6, 6, 0};
    EXPECT_EQ(match_edge_ends(a, far, 0.01, &sa, &sb), -1);
    EXPECT_EQ(match_free_end(p, far, 0.01, &sense), -1);
}

TEST_F(FaceLoops, GapAtAnApexIsBridgedByOneDegenerateEdge)
{
    FaceFixture fx;
    // A patch collapsing to the apex (0, 0, 0) along v = 0.
    int s = fx.patch({0, 0, 0}, {0, 0, 0}, {1, 0, 1}, {0, 1, 1});
    int c0 = fx.line({0, 0, 0}, {1, 0, 1});
    int c1 = fx.line({1, 0, 1}, {0, 1, 1});
    int c2 = fx.line({0, 1, 1}, {0, 0, 0});
    // u,v: up u = 0, along v = 1, down u = 1; the apex side v = 0 has no edge.
    const std::vector<int32_t> ids = {fx.uv_edge(s, c0, {0, 0}, {0, 1}), fx.uv_edge(s, c1, {0, 1}, {1, 1}),
                                      fx.uv_edge(s, c2, {1, 1}, {1, 0})};
    int slot = -1;
    ASSERT_EQ(fx.build({3}, ids, &slot), 0);
    const int ngco = fx.ngco();
    const face *f = static_cast<const face *>(fx.e()[slot].entity);
    ASSERT_EQ(f->nedges[0], 4);
    int degenerate = 0;
    for (int i = 0; i < 4; i++)
        if (f->edgeptr[i] == 0) {
            degenerate++;
            int surface = -1, curve = -1;
            get_uv_curve_links(f->edgecurve[i], &surface, &curve);
            EXPECT_EQ(curve, 0);
            EXPECT_EQ(surface, s);
        }
    EXPECT_EQ(degenerate, 1);
    EXPECT_EQ(ngco, slot + 1 + 3);  // vertices only for the edges with geometry
    expect_sound_face(fx.e(), slot, 1);
}

TEST_F(FaceLoops, SmallUvGapIsJoinedOntoOnePoint)
{
    FaceFixture fx;
    int s = fx.flat();
    // The top edge ends 0.004 short in u,v of where the left edge begins.
    const std::vector<int32_t> ids = {fx.flat_edge(s, {0, 0}, {1, 0}), fx.flat_edge(s, {1, 0}, {1, 1}),
                                      fx.uv_edge(s, fx.line({1, 1, 0}, {0, 1, 0}), {1, 1}, {0.004, 1}),
                                      fx.flat_edge(s, {0, 1}, {0, 0})};
    int slot = -1;
    ASSERT_EQ(fx.build({4}, ids, &slot), 0);
    expect_sound_face(fx.e(), slot, 1);
}

TEST_F(FaceLoops, EdgesThatCannotMeetFailTheFaceAndLeaveNoRecords)
{
    FaceFixture fx;
    int s = fx.flat();
    const int32_t ids[3] = {fx.flat_edge(s, {0, 0}, {1, 0}), fx.flat_edge(s, {1, 0.5}, {1, 1}),
                            fx.flat_edge(s, {1, 1}, {0, 0})};
    const int before = fx.ngco();
    EXPECT_EQ(fx.build({3}, {ids, ids + 3}), -1);
    EXPECT_EQ(fx.ngco(), before);
    for (int id : ids) {
        EXPECT_EQ(fx.e()[id].entity, nullptr);
        EXPECT_EQ(fx.gco_ids[fx.e()[id].he_id], -1);
    }
}

TEST_F(FaceLoops, FaceWhoseOuterEdgesHaveNoCurveIsRefused)
{
    FaceFixture fx;
    int s = fx.flat();
    const int32_t ids[2] = {fx.uv_edge(s, 0, {0, 0}, {1, 0}), fx.uv_edge(s, 0, {1, 0}, {0, 0})};
    EXPECT_EQ(fx.build({2}, {ids, ids + 2}), -1);
}

TEST_F(FaceLoops, LoopTableThatDoesNotFitItsEdgesIsRefused)
{
    FaceFixture fx;
    int s = fx.flat();
    const int32_t ids[1] = {fx.flat_edge(s, {0, 0}, {1, 0})};
    const int element = fx.e()[ids[0]].he_id;
    EXPECT_EQ(fx.build({4}, {ids, ids + 1}), -1);
    EXPECT_EQ(fx.e()[ids[0]].entity, nullptr);
    EXPECT_EQ(fx.gco_ids[element], -1);
    // A table cut short inside its own count of loops.
    FaceFixture fy;
    const int32_t other[1] = {fy.flat_edge(fy.flat(), {0, 0}, {1, 0})};
    auto table = FaceFixture::loop_table({4});
    int ngco = fy.ngco();
    EXPECT_EQ(build_catia_face(table.data(), 3, &ngco, 7, 0, other, 1, fy.e(), 64, fy.gco_ids.data()), -1);
    EXPECT_EQ(fy.e()[other[0]].entity, nullptr);
}

// A single-edge loop: a square polyline of side 10 whose end stops `gap`
// short of its start.
struct SingleLoopCase {
    double gap;
    int expected;
};

class SingleLoop : public FaceLoops, public ::testing::WithParamInterface<SingleLoopCase> {};

TEST_P(SingleLoop, GapDecides)
{
    FaceFixture fx;
    const double g = GetParam().gap;
    const double pts[15] = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0, 0, g, 0};
    int c = fx.add(STRING, create_string(301, 5, pts, 304));
    EXPECT_EQ(check_single_loop_curve(fx.e(), c), GetParam().expected) << "gap " << g;
}

INSTANTIATE_TEST_SUITE_P(Gaps, SingleLoop,
                         ::testing::Values(SingleLoopCase{0.0, 0}, SingleLoopCase{0.01, 0}, SingleLoopCase{0.05, 0},
                                           SingleLoopCase{0.11, -1}));

}  // namespace

// An edge curve's ends asked again are the evaluation's bits while the
// curve is unchanged, and follow every change an evaluation reads: a pole
// moved by a last bit, a knot, the trim and its flag, the origin, the
// weights.
TEST_F(FaceLoops, EdgeCurveEndsAreTheEvaluationsAndFollowTheCurvesChanges)
{
    struct change_case {
        const char *name;
        void (*change)(pcurve *pc);
    };
    const change_case cases[] = {
        {"unchanged", [](pcurve *) {}},
        {"a pole's last bit", [](pcurve *pc) { pc->points[4] = std::nextafter(pc->points[4], 10.0); }},
        {"the last pole", [](pcurve *pc) { pc->points[4 * 4 + 1] += 0.25; }},
        {"an inner knot", [](pcurve *pc) { pc->knots[3] = 0.4; }},
        {"the trim",
         [](pcurve *pc) {
             pc->trim = 1;
             pc->trim_start = 0.1;
             pc->trim_end = 0.9;
         }},
        {"the origin", [](pcurve *pc) { pc->origin[2] += 1.0; }},
        {"the weights",
         [](pcurve *pc) {
             pc->rational = 1;
             pc->points[4 * 2 + 3] = 2.0;
         }},
    };
    for (const change_case &c : cases) {
        SCOPED_TRACE(c.name);
        FaceFixture fx;
        // A cubic of five poles with one inner knot, trimmed to its middle.
        const double poles[20] = {0, 0, 0, 1, 1, 2, 0, 1, 2, 2, 1, 1, 3, 1, 1, 1, 4, 0, 0, 1};
        const double knots[7] = {0, 0, 0, 0.5, 1, 1, 1}, origin[3] = {1, 2, 3}, range[2] = {0.1, 0.9};
        const int id = fx.add(PCURVE, create_pcurve(702, 3, 5, poles, knots, origin, 1, range, 0, 0, 0, 0, 0));
        static const double params[2] = {0.0, 1.0};
        double want[6], got[6];
        ASSERT_EQ(eval_gco_curve(fx.e(), id, 2, params, 1, want), 0);
        ASSERT_EQ(edge_curve_ends(fx.e(), id, got), 0);
        EXPECT_EQ(std::memcmp(want, got, sizeof want), 0);
        c.change(static_cast<pcurve *>(fx.e()[id].entity));
        ASSERT_EQ(eval_gco_curve(fx.e(), id, 2, params, 1, want), 0);
        ASSERT_EQ(edge_curve_ends(fx.e(), id, got), 0);
        EXPECT_EQ(std::memcmp(want, got, sizeof want), 0);
    }
}

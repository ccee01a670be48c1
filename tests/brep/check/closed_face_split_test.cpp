// The closed-face split preparation's steps on faces built from u,v lines:
// a loop that jumps by one period is joined up and one whose ends lie a
// period apart is refused; a pole vertex loop that a boundary already
// reaches goes; the anticlockwise loop comes first; a rectangle inside one
// period needs no split and a band round the surface does; a face without
// u,v curves is split on curves made for the work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brep/check/closed_face_split.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/shared_types.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "tests/brep/topology_snapshot.h"
#include "tests/gco/capture.h"

namespace {

const double kCfPi = 3.14159265358979323846;

// A face record whose domains are the given u,v lines (u0 v0 u1 v1); an
// entry id below 0 in `ids` makes that domain a vertex loop.
face *cf_face(const std::vector<std::vector<std::vector<double>>> &loops, const std::vector<int> &ids = {})
{
    int total = 0;
    for (const auto &l : loops)
        total += int(l.size());
    face *f = create_face(2100, -1, 0, int(loops.size()), total, 1);
    int k = 0;
    for (size_t d = 0; d < loops.size(); d++) {
        f->nedges[d] = int(loops[d].size());
        for (const auto &l : loops[d]) {
            f->edgeptr[k] = d < ids.size() ? ids[d] : 40 + k;
            f->direction[k] = 1;
            create_uv_line_pcurve(l[0], l[1], l[2], l[3], &f->edgecurve[k]);
            k++;
        }
    }
    return f;
}

double cf_uv(const face *f, int k, bool end, int coord)
{
    const pcurve *c = f->edgecurve[k];
    return c->points[GCO_POLE_SIZE * (end ? c->npoints - 1 : 0) + coord] + c->origin[coord];
}

}  // namespace

TEST(ClosedFaceSplit, LoopsJoinedAcrossAPeriodOrRefusedWhenDisconnected)
{
    const double two = 2 * kCfPi, box[4] = {0, 0, 4, two};
    face *f = cf_face({{{0, 1, 1, 1}, {1, 1 + two, 1, 2 + two}, {1, 2, 0, 1}}});
    EXPECT_EQ(0, shift_loops_into_period(f, 0, 1, box));
    EXPECT_NEAR(1.0, cf_uv(f, 1, false, 1), 1e-12);
    EXPECT_NEAR(2.0, cf_uv(f, 1, true, 1), 1e-12);
    free_face(&f);
    face *g = cf_face({{{0, 1, 1, 1}, {1, 1, 0, 1 + two}}});
    ProgressCapture log;
    EXPECT_EQ(-1, shift_loops_into_period(g, 0, 1, box));
    EXPECT_NE(std::string::npos, log.text().find("Error - disconnected face edges\n"));
    free_face(&g);
}

TEST(ClosedFaceSplit, PoleVertexLoopGoesWhenABoundaryReachesThePole)
{
    const double h = kCfPi / 2, two = 2 * kCfPi, box[4] = {-h, 0, h, two};
    for (bool touching : {true, false}) {
        // The north pole as a vertex loop, and a loop that reaches it (or
        // stays below it).
        const double top = touching ? h : 1.0;
        face *f = cf_face({{{h, two, h, 0}}, {{0, 1, top, 1}, {top, 1, 0, 2}, {0, 2, 0, 1}}}, {-9});
        EXPECT_EQ(0, remove_redundant_pole_vertex_loops(&f, box, 3, 0));
        EXPECT_EQ(touching ? 1 : 2, f->ndom) << touching;
        EXPECT_EQ(touching ? 40 + 1 : -9, f->edgeptr[0]) << touching;
        free_face(&f);
    }
}

TEST(ClosedFaceSplit, OuterLoopFirstAndTheNeedToSplit)
{
    const double two = 2 * kCfPi, box[4] = {-10000, 0, 10000, two};
    // A hole (clockwise) before the outer rectangle (anticlockwise).
    face *f = cf_face({{{1, 1, 1, 1.5}, {1, 1.5, 1.5, 1.5}, {1.5, 1.5, 1, 1}},
                       {{0, 0.5, 3, 0.5}, {3, 0.5, 3, 2.5}, {3, 2.5, 0, 2.5}, {0, 2.5, 0, 0.5}}});
    EXPECT_EQ(0, put_outer_loop_first(f, 0, 1, box));
    EXPECT_EQ(4, f->nedges[0]);
    EXPECT_NEAR(0.0, cf_uv(f, 0, false, 0), 1e-12);
    int need = -1;
    EXPECT_EQ(0, check_closed_face_split_needed(f, 0, 1, 0, 0, box, &need));
    EXPECT_EQ(0, need);
    free_face(&f);
    // A band between two circles round the closed direction.
    face *band = cf_face({{{0, two, 0, 0}}, {{4, 0, 4, two}}});
    EXPECT_EQ(0, check_closed_face_split_needed(band, 0, 1, 0, 0, box, &need));
    EXPECT_EQ(1, need);
    free_face(&band);
}

// A face on a closed surface that comes without u,v curves has them made
// for the work before its orientation is measured: the band is split into
// two halves, and the curves made for the work go again.
TEST(ClosedFaceSplit, FaceWithoutUvCurvesIsSplitOnCurvesMadeForTheWork)
{
    TopoStore s("cyl_two_circles");
    int face_id = -1;
    for (int id = 0; id < s.block.num_ents && face_id < 0; id++)
        if (s.block.gco_data[id].header && s.block.gco_data[id].header->entity_type == FACE)
            face_id = id;
    ASSERT_GE(face_id, 0);
    int count = 0, ids[4] = {0, 0, 0, 0};
    ProgressCapture log;
    ASSERT_EQ(0, process_closed_face_split(&s.block, face_id, 0, &count, ids, 4)) << log.text();
    ASSERT_EQ(1, count);
    for (int id : {face_id, ids[0]}) {
        const face *f = static_cast<const face *>(s.block.gco_data[id].entity);
        EXPECT_EQ(4, face_entry_count(f)) << id;
        for (int k = 0; k < face_entry_count(f); k++)
            EXPECT_TRUE(!f->edgecurve || !f->edgecurve[k]) << id << " " << k;
    }
}

// The circle where a ball meets another, as its face's loop: two curves
// that start and end on the u line `at`, one bulging 0.93 to each side.
// On the seam (u 0 of the period 0 .. 2 pi) the loop crosses it between
// its curves' ends and the face must be split; half a turn away it lies
// inside one period and needs none.
TEST(ClosedFaceSplit, ALoopAcrossTheSeamBetweenItsEndsNeedsTheSplit)
{
    const double two = 2 * kCfPi, h = kCfPi / 2, box[4] = {0, -h, two, h};
    for (double at : {0.0, kCfPi}) {
        SCOPED_TRACE(at);
        face *f = create_face(2100, -1, 0, 1, 2, 1);
        f->nedges[0] = 2;
        // Anticlockwise: up on the right of `at`, down on its left.
        const double side[2] = {0.93, -0.93};
        for (int k = 0; k < 2; k++) {
            const double v0 = k == 0 ? -0.92 : 0.92;
            const double pts[12] = {at, v0, 0, 1, at + side[k], 0, 0, 1, at, -v0, 0, 1};
            const double knots[3] = {0, 1, 2}, origin[3] = {0, 0, 0}, range[2] = {0, 2};
            f->edgeptr[k] = 40 + k;
            f->direction[k] = 1;
            f->edgecurve[k] = create_pcurve(702, 1, 3, pts, knots, origin, 0, range, 0, 0, 0, 0, 0);
        }
        int need = -1;
        EXPECT_EQ(0, check_closed_face_split_needed(f, 1, 0, 0, 3, box, &need));
        EXPECT_EQ(at == 0.0 ? 1 : 0, need);
        free_face(&f);
    }
}

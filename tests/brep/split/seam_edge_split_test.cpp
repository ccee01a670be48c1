// The seam split's edge cuts and its tables: running directions and corner
// turns follow the quarters of the split box, the corner tables of the
// boundary edges, the link table and the free-edge faces agree, the seam's
// two sides match; a cylinder band is cut at its mid line only, a torus
// face at both mid lines; a walk round three corners of a quarter needs
// four boundary uses; a cut forced to fail leaves the store as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brep/split/face_edge_seam_split.h"
#include "brep/split/seam_boundary_edges.h"
#include "brep/split/seam_quarter_faces.h"
#include "brep/check/seam_split_links.h"
#include "brep/split/uv_curve_box.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "tests/brep/split/seam_split_fixtures.h"
#include "tests/gco/capture.h"
#include "tests/support/store/topology_checker.h"

namespace {

const double kSeamPi = 3.14159265358979323846;
const double kSeamBox[6] = {0.0, 10.0, 2.0, 15.0, 4.0, 20.0};  // u 0 .. 4, v 10 .. 20

// The u range (box entries) and v range of quarter q.
void quarter_box(int q, int *u0, int *u1, int *v0, int *v1)
{
    const bool low_u = q == 1 || q == 3, low_v = q == 1 || q == 2;
    *u0 = low_u ? 0 : 2;
    *u1 = low_u ? 2 : 4;
    *v0 = low_v ? 1 : 3;
    *v1 = low_v ? 3 : 5;
}

// The corner index (C0 .. C3) of a box corner given by its entries: the
// far seams meet the near ones.
int corner_index(int u_at, int v_at)
{
    const bool mid_u = u_at == 2, mid_v = v_at == 3;
    return mid_u && mid_v ? 3 : mid_v ? 2 : mid_u ? 1 : 0;
}

}  // namespace

TEST(SeamSplitTables, RunningDirectionsKeepThePieceOnTheLeft)
{
    for (int q = 1; q <= 4; q++) {
        int u0, u1, v0, v1;
        quarter_box(q, &u0, &u1, &v0, &v1);
        // Left side runs down, right side up, bottom right, top left.
        EXPECT_EQ(-1, seam_line_direction(u0 + 1, q)) << q;
        EXPECT_EQ(1, seam_line_direction(u1 + 1, q)) << q;
        EXPECT_EQ(1, seam_line_direction(v0 + 1, q)) << q;
        EXPECT_EQ(-1, seam_line_direction(v1 + 1, q)) << q;
    }
    EXPECT_EQ(0, seam_line_direction(7, 1));
    EXPECT_EQ(0, seam_line_direction(1, 5));
}

TEST(SeamSplitTables, CornerTurnsReachTheQuarterCorners)
{
    int rows = 0;
    for (int q = 1; q <= 4; q++) {
        int u0, u1, v0, v1;
        quarter_box(q, &u0, &u1, &v0, &v1);
        const int sides[4] = {u0 + 1, u1 + 1, v0 + 1, v1 + 1};
        for (int line : sides) {
            int next = 0, corner = -1;
            double here = 0, there = 0;
            ASSERT_EQ(0, next_split_line_at_corner(line, q, kSeamBox, &next, &corner, &here, &there))
                << line << " " << q;
            rows++;
            // The corner lies ahead along the line and on the next line,
            // which bounds the same quarter.
            const int s = seam_line_direction(line, q);
            const bool u_line = line % 2 == 1;
            const int ahead_at = u_line ? (s > 0 ? v1 : v0) : (s > 0 ? u1 : u0);
            EXPECT_DOUBLE_EQ(kSeamBox[ahead_at], here) << line << " " << q;
            EXPECT_DOUBLE_EQ(kSeamBox[line - 1], there) << line << " " << q;
            EXPECT_NE(u_line, next % 2 == 1);
            EXPECT_TRUE(next == sides[0] || next == sides[1] || next == sides[2] || next == sides[3]);
            EXPECT_EQ(corner_index(u_line ? line - 1 : ahead_at, u_line ? ahead_at : line - 1), corner)
                << line << " " << q;
        }
    }
    EXPECT_EQ(16, rows);
    int next = 0, corner = 0;
    double here = 0, there = 0;
    EXPECT_EQ(-1, next_split_line_at_corner(5, 1, kSeamBox, &next, &corner, &here, &there));
}

TEST(SeamSplitTables, TheSeamsTwoSidesMatch)
{
    struct Case {
        int a, b, match;
    } cases[] = {{1, 5, 1}, {5, 1, 1}, {2, 6, 1}, {6, 2, 1}, {3, 3, 1}, {1, 3, 0},
                 {2, 4, 0}, {4, 6, 0}, {3, 5, 0}, {1, 2, 0}, {0, 4, 0}, {-1, 3, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(c.match, seam_lines_match(c.a, c.b)) << c.a << " " << c.b;
}

// Each quarter corner walked: the link a use gets at a corner (start:
// the line the boundary arrives on; end: the line it leaves on) is the
// boundary's corner turn, and the free-edge faces' corner turns and
// segments run the same lines in the same directions.
TEST(SeamSplitTables, CornerTablesAgreeAtEveryQuarterCorner)
{
    for (int q = 1; q <= 4; q++) {
        int u0, u1, v0, v1;
        quarter_box(q, &u0, &u1, &v0, &v1);
        for (int line : {u0 + 1, u1 + 1, v0 + 1, v1 + 1}) {
            int next = 0, corner = 0;
            double here = 0, there = 0;
            ASSERT_EQ(0, next_split_line_at_corner(line, q, kSeamBox, &next, &corner, &here, &there));
            const int ul = line % 2 == 1 ? line : next, vl = line % 2 == 1 ? next : line;
            int link = 0;
            double param = 0;
            ASSERT_EQ(0, link_seam_corner_end(kSeamBox, ul, vl, q, 0, &link, &param)) << line << " " << q;
            EXPECT_EQ(line, link) << "start at corner, line " << line << " quarter " << q;
            EXPECT_DOUBLE_EQ(here, param);
            ASSERT_EQ(0, link_seam_corner_end(kSeamBox, ul, vl, q, 1, &link, &param));
            EXPECT_EQ(next, link) << "end at corner, line " << line << " quarter " << q;
            EXPECT_DOUBLE_EQ(there, param);
        }
    }
    // The free-edge turns: the leg after each turn bounds the turn's
    // quarter, is run in that quarter's direction, and its segment lies on
    // the leg's line (or its seam twin) between the two corners.
    seam_split_work w{};
    for (int k = 0; k < 4; k++)
        w.corners[k] = 100 + k;
    for (int k = 0; k < 6; k++)
        w.split_box[k] = kSeamBox[k];
    int turns = 0;
    for (int left = 0; left < 4; left++)
        for (int reached = 0; reached < 4; reached++)
            for (int dir : {1, -1}) {
                int next = 0, ndir = 0, q = 0, line = 0;
                ProgressCapture quiet;
                if (next_free_edge_corner(left, reached, dir, &next, &ndir, &q, &line) != 0)
                    continue;
                turns++;
                EXPECT_EQ(ndir, seam_line_direction(line, q)) << left << reached << dir;
                double a = 0, b = 0;
                int seg_line = 0;
                ASSERT_EQ(0, locate_free_edge_segment(&w, 100 + reached, 100 + next, ndir, &a, &b, &seg_line));
                EXPECT_TRUE(seam_lines_match(line, seg_line)) << line << " " << seg_line;
                EXPECT_EQ(ndir, b > a ? 1 : -1);
                int u0, u1, v0, v1;
                quarter_box(q, &u0, &u1, &v0, &v1);
                const double lo = line % 2 == 1 ? kSeamBox[v0] : kSeamBox[u0];
                const double hi = line % 2 == 1 ? kSeamBox[v1] : kSeamBox[u1];
                EXPECT_DOUBLE_EQ(lo, std::fmin(a, b)) << left << reached << dir;
                EXPECT_DOUBLE_EQ(hi, std::fmax(a, b)) << left << reached << dir;
            }
    EXPECT_EQ(16, turns);
}

TEST(UvCurveBox, PeriodsAreCountedFromTheDomainStart)
{
    // The domain -pi .. pi (a torus whose tube meets its axis).
    const double a = -kSeamPi, b = kSeamPi, P = 2 * kSeamPi, t = P * 5e-6;
    struct Case {
        const char *what;
        double u0, u1, want_u0;
    } cases[] = {
        {"inside", -1.0, 1.0, -1.0},
        {"one period up", 1.0 + P, 2.0 + P, 1.0},
        {"two periods down", -2.5 - 2 * P, -2.0 - 2 * P, -2.5},
        {"ends just above the start, middle below", a - 1.0, a + 0.5 * t, a - 1.0 + P},
        {"starts just below the end, middle above", b - 0.5 * t, b + 1.0, b - 0.5 * t - P},
        {"straddles the start, middle inside", a - 0.2, a + 1.0, a - 0.2},
    };
    for (const Case &c : cases) {
        pcurve *p = nullptr;
        create_uv_line_pcurve(c.u0, 0.3, c.u1, 0.4, &p);
        ASSERT_NE(nullptr, p);
        ASSERT_EQ(0, shift_uv_curve_into_domain(p, a, b, t, 1)) << c.what;
        EXPECT_NEAR(c.want_u0, p->points[0] + p->origin[0], 1e-12) << c.what;
        EXPECT_NEAR(0.3, p->points[1] + p->origin[1], 1e-15) << c.what;
        free_pcurve(&p);
    }
}

TEST(SeamEdgeSplit, CylinderBandIsCutAtItsMidLineOnly)
{
    SeamFixture s("cyl_two_circles");
    ASSERT_GE(s.face_id, 0);
    const int dir = s.cu ? 1 : 2, c = dir - 1;
    ASSERT_EQ(1, s.cu + s.cv);
    const int before = s.block.num_ents;
    ProgressCapture log;
    ASSERT_EQ(0, split_face_edges_seam(&s.block, s.face_id, dir, s.box)) << log.text();
    // Each circle cut once: a new edge, vertex and curve each.
    EXPECT_EQ(before + 6, s.block.num_ents);
    const face *f = s.record();
    ASSERT_EQ(2, f->ndom);
    EXPECT_EQ(2, f->nedges[0]);
    EXPECT_EQ(2, f->nedges[1]);
    const double mid = 0.5 * (s.box[c] + s.box[c + 2]);
    for (int k = 0; k < 4; k++) {
        double box[4];
        ASSERT_EQ(0, get_uv_curve_box(f->edgecurve[k], box));
        // Every piece in one half, ending exactly on the mid line.
        EXPECT_TRUE(box[c + 2] <= mid || box[c] >= mid) << k;
        EXPECT_GE(box[c], s.box[c] - 1e-9);
        EXPECT_LE(box[c + 2], s.box[c + 2] + 1e-9);
    }
    std::string why;
    EXPECT_EQ(0, check_brep_topology(&s.block, s.solid, 0, &why)) << why;
}

TEST(SeamEdgeSplit, TorusFaceIsCutAtBothMidLines)
{
    SeamFixture s("torus_hole");
    ASSERT_EQ(1, s.cu);
    ASSERT_EQ(1, s.cv);
    const int before = s.block.num_ents;
    ProgressCapture log;
    ASSERT_EQ(0, split_face_edges_seam(&s.block, s.face_id, 1, s.box)) << log.text();
    EXPECT_EQ(before + 6, s.block.num_ents);  // the two hole edges across u = umid
    ASSERT_EQ(0, split_face_edges_seam(&s.block, s.face_id, 2, s.box)) << log.text();
    EXPECT_EQ(before + 12, s.block.num_ents);
    const face *f = s.record();
    ASSERT_EQ(2, f->ndom);
    EXPECT_EQ(8, f->nedges[1]);
    const double umid = 0.5 * (s.box[0] + s.box[2]), vmid = 0.5 * (s.box[1] + s.box[3]);
    int on_u = 0, on_v = 0;
    for (int k = 0; k < 8; k++) {
        const pcurve *pc = f->edgecurve[k];
        const double u = pc->points[0] + pc->origin[0], v = pc->points[1] + pc->origin[1];
        on_u += u == umid;
        on_v += v == vmid;
    }
    EXPECT_EQ(2, on_u);
    EXPECT_EQ(2, on_v);
    std::string why;
    EXPECT_EQ(0, check_brep_topology(&s.block, s.solid, 0, &why)) << why;
}

TEST(SeamEdgeSplit, ACutForcedToFailLeavesTheStoreAsItWas)
{
    SeamFixture s("torus_hole");
    // The hole's last edge loses its 3D curve: the cut of the other edge
    // across u = umid is made, then this one fails.
    face *f = s.record();
    const int last = f->edgeptr[face_entry_count(f) - 1];
    edge *e = static_cast<edge *>(s.block.gco_data[last].entity);
    e->curvid = e->vertid[0];
    const std::string was = topo_snapshot(&s.block);
    const int before = s.block.num_ents;
    ProgressCapture log;
    EXPECT_EQ(-1, split_face_edges_seam(&s.block, s.face_id, 1, s.box));
    EXPECT_NE(std::string::npos, log.text().find("Error in evaluation of geometry curve split point")) << log.text();
    EXPECT_EQ(before, s.block.num_ents);
    EXPECT_EQ(was, topo_snapshot(&s.block));
    for (int id = before; id < s.block.capacity; id++)
        EXPECT_TRUE(gco_entry_is_free(s.block.gco_data, id)) << id;
}

TEST(SeamBoundaryEdges, AWalkRoundThreeCornersNeedsFourBoundaryUses)
{
    // Quarter 1 of a torus face: one use ends on umid below vmid, the next
    // use of the quarter starts on vmin; no other piece has a vertex there.
    seam_split_work w{};
    for (int k = 0; k < 6; k++)
        w.split_box[k] = kSeamBox[k];
    w.closed = 3;
    w.n = 2;
    w.split_side = {1, 1};
    w.curvends = {2, 3, 4, 2};  // use 0 starts on vmin, ends on umid; use 1 starts on vmid
    w.curveuv = {1.0, 12.0, 1.5, 0.5};
    for (int &c : w.corners)
        c = -1;
    int next = -1, uses = 0;
    ASSERT_EQ(0, find_next_seam_split_edge(&w, 3, 12.0, 1, &next, &uses));
    // Up umid to C3, along vmid: use 1 starts there, one boundary use.
    EXPECT_EQ(1, next);
    EXPECT_EQ(2, uses);
    w.curvends = {2, 3, 1, 2};  // use 1 now starts on umin
    w.curveuv = {1.0, 12.0, 11.0, 0.5};
    ASSERT_EQ(0, find_next_seam_split_edge(&w, 3, 12.0, 1, &next, &uses));
    EXPECT_EQ(1, next);
    EXPECT_EQ(3, uses);
    w.curvends = {2, 3, 3, 2};  // the gap round to use 0's own start on vmin
    ASSERT_EQ(0, find_next_seam_split_edge(&w, 3, 12.0, 1, &next, &uses));
    EXPECT_EQ(0, next);
    EXPECT_GE(uses, 4);
    // A face closed in one direction searches its one line only.
    w.closed = 1;
    EXPECT_EQ(-1, find_next_seam_split_edge(&w, 3, 12.0, 1, &next, &uses));
}

TEST(SeamEdgeSplit, RationalSplitPointIsBroughtOntoTheMidLine)
{
    // A quarter of the unit circle about (2, 0) from (3, 0) to (2, 1) in a
    // box of u 0 .. 4: near its end it comes to the mid line u = 2.
    const double s = std::sqrt(0.5);
    const double poles[12] = {3, 0, 0, 1, 3, 1, 0, s, 2, 1, 0, 1};
    const double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
    pcurve *pc = create_pcurve(702, 2, 3, poles, knots, origin, 0, range, 0, 1, 0, 0, 0);
    ASSERT_NE(nullptr, pc);
    const double box[6] = {0, 0, 2, 0.5, 4, 1};
    double t = 0.9, d[6];
    ASSERT_EQ(0, eval_nurbs_pcurve_deriv(pc, 1, &t, 0, d));
    ASSERT_GT(std::fabs(d[0] - 2), 2e-5);
    ASSERT_LT(std::fabs(d[0] - 2), 0.4);
    snap_rational_split_point_to_iso(pc, &t, d, 1, box);
    EXPECT_DOUBLE_EQ(2.0, d[0]);
    EXPECT_NEAR(1.0, d[1], 1e-4);
    EXPECT_NEAR(1.0, t, 1e-3);
    // Far from every line the point stays.
    t = 0.3;
    ASSERT_EQ(0, eval_nurbs_pcurve_deriv(pc, 1, &t, 0, d));
    const double u = d[0];
    snap_rational_split_point_to_iso(pc, &t, d, 1, box);
    EXPECT_EQ(u, d[0]);
    EXPECT_EQ(0.3, t);
    free_pcurve(&pc);
}

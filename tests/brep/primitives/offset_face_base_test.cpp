// Offset primitives on trimmed faces: the base face's loops prepared into
// one piece per Bezier segment (end poles snapped onto the parameter box,
// collapsed segments dropped, the store's face untouched), and the thick
// solids of a square, a boundary of three segments and a face with a hole,
// judged by Open CASCADE against area times thickness.
#include "brep/primitives/base_face_loops.h"
#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/offset_face_base.h"
#include "brep/primitives/offset_primitive.h"

#include "gco/records/rec_swept.h"
#include "geometry/entity_ops/curve_eval.h"
#include "tests/brep/primitives/offset_fixtures.h"
#include "tests/brep/primitives/offset_occt.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_euler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

face *off_face(brep_test_store &st, int id)
{
    return static_cast<face *>(st.block.gco_data[id].entity);
}

std::string off_curve_bytes(const pcurve *pc)
{
    std::string b(reinterpret_cast<const char *>(pc->points), sizeof(double) * 4 * pc->npoints);
    b.append(reinterpret_cast<const char *>(pc->knots), sizeof(double) * (pc->npoints + pc->degree - 1));
    return b;
}

// A flat psurface over [0, 10] x [0, 10] with u from 0 to 2 and v from 0
// to 1 (knots), so the snap distances differ in u and v.
int off_flat_box(brep_test_store &st)
{
    return ofx_psurface(st, 1, 1, 2, 2, {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1}, 0, {0, 2}, {0, 1});
}

TEST(BaseFaceLoops, EndPolesSnapOntoTheBoxWithinATenThousandth)
{
    const struct {
        double du;  // fraction of the u range off umin
        bool snaps;
    } cases[] = {{0.5e-4, true}, {-0.5e-4, true}, {2e-4, false}, {0.0, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.du);
        brep_test_store st;
        const double u = 0 + c.du * 2;
        std::vector<pcurve *> loop = {ofx_uv_curve(1, {u, 0.5, 1.0, 0.5}, {0, 1}),
                                      ofx_uv_curve(1, {1.0, 0.5, 1.0, 0.8}, {0, 1}),
                                      ofx_uv_curve(1, {1.0, 0.8, u, 0.5}, {0, 1})};
        const int f = ofx_face(st, off_flat_box(st), {loop});
        const std::string before = off_curve_bytes(off_face(st, f)->edgecurve[0]);
        base_face_loops l;
        ASSERT_EQ(0, prepare_base_face_loops(off_face(st, f), f, st.block.gco_data, &l));
        ASSERT_EQ(3, l.nuses);
        const double got = l.edgecurve[0]->points[0] + l.edgecurve[0]->origin[0];
        EXPECT_EQ(c.snaps ? 0.0 : u, got);
        EXPECT_EQ(c.snaps ? 0.0 : u, l.edgecurve[2]->points[4] + l.edgecurve[2]->origin[0]);
        // The store's face keeps its own curves, unsnapped.
        EXPECT_EQ(before, off_curve_bytes(off_face(st, f)->edgecurve[0]));
        free_base_face_loops(&l);
    }
}

// One closed degree-1 curve of four segments round the square (2, 2) to
// (8, 8) in model space; `collapse` moves the end of segment k onto its
// start in model space (less than 0.003 away), -1 for none.
pcurve *off_square_curve(int collapse)
{
    std::vector<double> c = {0.2, 0.2, 0.8, 0.2, 0.8, 0.8, 0.2, 0.8, 0.2, 0.2};
    std::vector<double> uv;
    for (int k = 0; k < 5; k++) {
        uv.push_back(c[2 * k] * 2);  // u runs 0 .. 2 over x 0 .. 10
        uv.push_back(c[2 * k + 1]);
        if (collapse == k) {
            // An extra point 0.002 (model) after corner k: a segment of its own.
            uv.push_back(c[2 * k] * 2 + 0.0002 * 2);
            uv.push_back(c[2 * k + 1]);
        }
    }
    std::vector<double> knots;
    for (size_t k = 0; k < uv.size() / 2; k++)
        knots.push_back((double)k);
    return ofx_uv_curve(1, uv, knots);
}

TEST(BaseFaceLoops, CollapsedSegmentsAreDroppedAndTheRestSplit)
{
    const struct {
        const char *name;
        int collapse;
    } cases[] = {{"none", -1}, {"first", 0}, {"middle", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        brep_test_store st;
        const int f = ofx_face(st, off_flat_box(st), {{off_square_curve(c.collapse)}});
        base_face_loops l;
        ASSERT_EQ(0, prepare_base_face_loops(off_face(st, f), f, st.block.gco_data, &l));
        ASSERT_EQ(1, l.ndom);
        ASSERT_EQ(4, l.nuses);
        EXPECT_EQ(4, l.nedges[0]);
        // Every piece is a single segment from one corner to the next; all
        // name the base's one edge.
        const double corners[5][2] = {{0.4, 0.2}, {1.6, 0.2}, {1.6, 0.8}, {0.4, 0.8}, {0.4, 0.2}};
        for (int k = 0; k < 4; k++) {
            const pcurve *p = l.edgecurve[k];
            EXPECT_EQ(off_face(st, f)->edgeptr[0], l.edgeptr[k]);
            EXPECT_EQ(2, p->npoints);
            const double *a = p->points, *b = p->points + 4;
            const double tol = c.collapse >= 0 ? 5e-4 : 1e-12;
            EXPECT_NEAR(corners[k][0], a[0] + p->origin[0], tol) << k;
            EXPECT_NEAR(corners[k][1], a[1] + p->origin[1], 1e-12) << k;
            EXPECT_NEAR(corners[k + 1][0], b[0] + p->origin[0], tol) << k;
            EXPECT_NEAR(corners[k + 1][1], b[1] + p->origin[1], 1e-12) << k;
        }
        // A dropped first segment: the curve keeps its start pole. A dropped
        // middle one: the segment before it ends where it ended.
        if (c.collapse == 0) {
            EXPECT_EQ(0.4, l.edgecurve[0]->points[0] + l.edgecurve[0]->origin[0]);
        }
        if (c.collapse == 2) {
            const pcurve *p = l.edgecurve[1];
            EXPECT_NEAR(1.6 + 0.0004, p->points[4] + p->origin[0], 1e-12);
            EXPECT_NEAR(1.6 + 0.0004, l.edgecurve[2]->points[0] + l.edgecurve[2]->origin[0], 1e-12);
        }
        free_base_face_loops(&l);
    }
}

TEST(BaseFaceLoops, AUseWithoutCurveIsRefused)
{
    brep_test_store st;
    const int f = ofx_face(st, off_flat_box(st), {ofx_square_loop(0.2, 0.8, false)});
    pcurve *kept = off_face(st, f)->edgecurve[2];
    off_face(st, f)->edgecurve[2] = nullptr;
    base_face_loops l;
    std::string log;
    {
        ProgressCapture cap;
        EXPECT_EQ(-1, prepare_base_face_loops(off_face(st, f), f, st.block.gco_data, &l));
        log = cap.text();
    }
    EXPECT_NE(std::string::npos, log.find("edge use 2 has no u,v curve")) << log;
    EXPECT_EQ(0, l.nuses);
    // The converter says so too and hands out nothing.
    ofx_table tb;
    EXPECT_EQ(-1, offset_primitive_to_brep(st.block.gco_data, ofx_offset(st, f, 0, 1), 5e-6, &tb.t));
    EXPECT_EQ(0, tb.t.num_ents);
    off_face(st, f)->edgecurve[2] = kept;
}

TEST(OffsetFaceBase, FacesOnOtherSurfacesAreRefused)
{
    brep_test_store st;
    const int rev = st.add(SREVOLUTION, create_srevolution(0));
    const int f = ofx_face(st, rev, {ofx_square_loop(0.2, 0.8, false)});
    ofx_table tb;
    std::string log;
    {
        ProgressCapture cap;
        EXPECT_EQ(-1, offset_primitive_to_brep(st.block.gco_data, ofx_offset(st, f, 0, 1), 5e-6, &tb.t));
        log = cap.text();
    }
    EXPECT_NE(std::string::npos, log.find("Error - cannot create offset solid from face of surface type 9\n")) << log;
    EXPECT_EQ(0, tb.t.num_ents);
}

TEST(OffsetFaceBase, SquareFaceLayout)
{
    brep_test_store st;
    const int f = ofx_face(st, ofx_plane(st), {ofx_square_loop(0, 4, false)});
    ofx_table tb;
    ASSERT_EQ(0, offset_primitive_to_brep(st.block.gco_data, ofx_offset(st, f, 0, 2), 5e-6, &tb.t));
    ASSERT_EQ(45, tb.t.num_ents);
    brep_euler_counts e{};
    ASSERT_EQ(0, count_brep_euler(&tb.t, 0, &e));
    EXPECT_EQ(6, e.faces);
    EXPECT_EQ(12, e.edges);
    EXPECT_EQ(8, e.vertices);
    EXPECT_EQ(PLANE, tb.t.gco_data[1].header->entity_type);
    EXPECT_EQ(-1, tb.at<face>(2)->dirn);
    EXPECT_EQ(1, tb.at<face>(4)->dirn);
    EXPECT_EQ(st.block.gco_data[f].he_id, tb.t.gco_data[2].he_id);
    EXPECT_EQ(0, check_brep_linkage_default(&tb.t, 0));
}

TEST(OffsetFaceBase, PlanePairMovesOnlyBeyondAThousandth)
{
    const double org[3] = {1, 2, 3}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    plane *base = create_plane(2500, 0.0, 0.0, 1.0, -3.0, org, u, v);
    plane *p0 = nullptr, *p1 = nullptr;
    ASSERT_EQ(0, offset_plane_pair(base, 0.0005, 2, &p0, &p1));
    EXPECT_EQ(3.0, p0->org[2]);
    EXPECT_EQ(-3.0, p0->d);
    EXPECT_EQ(5.0, p1->org[2]);
    EXPECT_EQ(-5.0, p1->d);
    free_plane(&p0);
    free_plane(&p1);
    free_plane(&base);
}

// The area inside a closed chain of quadratic Bezier segments (poles
// P0 P1 P2, P2 P3 P4, ...): one half of the integral of x dy - y dx,
// exactly (1/3) P0 x P1 + (1/6) P0 x P2 + (1/3) P1 x P2 per segment.
double off_quadratic_area(const std::vector<double> &uv)
{
    auto cr = [&](int a, int b) { return uv[2 * a] * uv[2 * b + 1] - uv[2 * a + 1] * uv[2 * b]; };
    double area = 0;
    for (int s = 0; 2 * s + 2 < (int)uv.size() / 2; s++)
        area += cr(2 * s, 2 * s + 1) / 3 + cr(2 * s, 2 * s + 2) / 6 + cr(2 * s + 1, 2 * s + 2) / 3;
    return area;
}

#ifdef QX_HAVE_OCCT
TEST(OffsetFaceBase, SolidsAreAreaTimesThickness)
{
    const double W = 4;
    std::vector<double> tri;
    pcurve *triangle = ofx_bulged_triangle(&tri);
    const double tri_area = W * W * off_quadratic_area(tri);
    struct face_case {
        const char *name;
        int kind;  // 0 square, 1 segments, 2 hole, 3 on a cylinder
        double o1, o2, volume;
        int sides;
    } cases[] = {
        {"square 0 to 2", 0, 0, 2, W * W * 2, 4},
        {"square 2 to -1", 0, 2, -1, W * W * 3, 4},
        {"three segments 0 to 2", 1, 0, 2, tri_area * 2, 3},
        {"three segments 1 to 0.5", 1, 1, 0.5, tri_area * 0.5, 3},
        {"hole 0 to 2", 2, 0, 2, (W * W - W * W / 4) * 2, 8},
        // A face over the whole of a quarter cylinder of radius 10, 5 long:
        // the offset cap is interpolated, so 1e-4.
        {"quarter cylinder face 0 to 2", 3, 0, 2, OFX_PI / 4 * (144 - 100) * 5, 4},
    };
    for (const face_case &c : cases) {
        SCOPED_TRACE(c.name);
        brep_test_store st;
        int f = 0;
        if (c.kind == 0) {
            f = ofx_face(st, ofx_plane(st), {ofx_square_loop(0, W, false)});
        } else if (c.kind == 1) {
            const int s = ofx_psurface(st, 1, 1, 2, 2, {0, 0, 0, 1, W, 0, 0, 1, 0, W, 0, 1, W, W, 0, 1}, 0);
            pcurve *copy = copy_pcurve(&triangle);
            f = ofx_face(st, s, {{copy}});
        } else if (c.kind == 2) {
            f = ofx_face(st, ofx_plane(st), {ofx_square_loop(0, W, false), ofx_square_loop(W / 4, 3 * W / 4, true)});
        } else {
            f = ofx_face(st, ofx_cylinder_u(st, 10, 5, 1, 6), {ofx_square_loop(0, 1, false)});
        }
        ofx_table tb;
        ASSERT_EQ(0, offset_primitive_to_brep(st.block.gco_data, ofx_offset(st, f, c.o1, c.o2), 5e-6, &tb.t));
        const int n = (tb.t.num_ents - 5) / 10;
        EXPECT_EQ(c.sides, n);
        EXPECT_EQ(10 * n + 5, tb.t.num_ents);
        EXPECT_EQ(0, check_brep_linkage_default(&tb.t, 0));
        const offset_occt_result r = offset_occt_solid(tb.t, 0);
        EXPECT_TRUE(r.valid) << r.why;
        EXPECT_NEAR(c.volume, r.volume, (c.kind == 3 ? 1e-4 : 1e-6) * c.volume);
        if (c.kind == 2) {
            // Each vertex's edges lie in its own loop: the outer loop's
            // segments are 0 to 3, the hole's 4 to 7.
            for (int k = 0; k < 2; k++)
                for (int s = 0; s < n; s++) {
                    const vertex *v = tb.at<vertex>((8 + k) * n + 5 + s);
                    std::set<int> loops;
                    for (int m = 0; m < v->ncurves; m++)
                        loops.insert(((v->edgelist[m] - 5) % n) / 4);
                    EXPECT_EQ(1u, loops.size()) << "vertex " << (8 + k) * n + 5 + s;
                    EXPECT_EQ(s / 4, *loops.begin());
                }
        }
    }
    free_pcurve(&triangle);
}
#endif

// A segment of the boundary along a collapsed side of the surface (less
// than 0.003 long in model space) gives no side face.
TEST(OffsetFaceBase, SegmentShorterThanThreeThousandthsHasNoSide)
{
    brep_test_store st;
    const int f = ofx_face(st, off_flat_box(st), {{off_square_curve(1)}});
    ofx_table tb;
    ASSERT_EQ(0, offset_primitive_to_brep(st.block.gco_data, ofx_offset(st, f, 0, 1), 5e-6, &tb.t));
    EXPECT_EQ(45, tb.t.num_ents);
    EXPECT_EQ(0, check_brep_linkage_default(&tb.t, 0));
}

}  // namespace

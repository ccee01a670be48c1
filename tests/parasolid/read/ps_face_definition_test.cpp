// Faces read from the kernel completed with their uv curves: fixture
// bodies' faces whose curves lie along their edges and whose loops close;
// pole lines of pcurve edges and their sampling; loops joined across the
// seam, the outer loop moved first, vertex loops off every pole dropped,
// torus pole loops added and analytic surfaces left unextended.
#include "parasolid/read/ps_face_definition.h"
#include "parasolid/read/ps_pole_uv_curves.h"
#include "parasolid/read/ps_read_store.h"
#include "parasolid/read/ps_shell_reader.h"

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "geometry/kernels/surface_closure.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/os/vec3.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/platform/kernel_fixture.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

class PsFaceDefine : public PsKernelTest {};

// The surface point of a uv curve at a fraction of its range.
void psdef_surface_at(PsTestStore &st, int s, pcurve *pc, double t, double P[3])
{
    // The ASSERT macros need a function returning void, so the point comes back through P. A
    // failure here ends this helper and not the test that called it.
    double uv[3];
    ASSERT_EQ(0, eval_pcurve(pc, 1, &t, 1, uv));
    ASSERT_EQ(0, eval_gco_surface(st.entries(), s, 1, uv, P));
}

// A face of empty loops on surface s: domains of the given slot counts.
int psdef_face(PsTestStore &st, int s, std::vector<int> counts)
{
    // The slots of all domains lie one after another in one array, so counts {4, 4} put the second
    // loop at slots 4 to 7. The uv curves are left for the caller to fill in.
    int total = 0;
    for (int n : counts)
        total += n;
    face *f = create_face(2100, -1, s, static_cast<int>(counts.size()), total, 1);
    for (size_t d = 0; d < counts.size(); d++)
        f->nedges[d] = counts[d];
    // A positive entry stands for an ordinary edge. Tests that need a vertex loop overwrite it
    // with the negated vertex id.
    for (int i = 0; i < total; i++)
        f->edgeptr[i] = 1;
    return st.add(FACE, f);
}

void psdef_line(face *f, int slot, double u0, double v0, double u1, double v1)
{
    // The slot is counted over the whole face, not within its domain.
    create_uv_line_pcurve(u0, v0, u1, v1, &f->edgecurve[slot]);
}

TEST_F(PsFaceDefine, FixtureFacesGetUvCurvesAlongTheirEdgesAndLoopsThatClose)
{
    translator_options.read_nurbs = 0;
    // The count is of filled slots, not of edges: the cube's 12 edges each bound two faces, which
    // gives 6 * 4 = 24. The whole sphere has no edges, so its two curves belong to no edge, and
    // the whole torus must end up with none.
    struct Case {
        const char *name;
        int (*make)();
        int curves;
    } cases[] = {
        {"cube", [] { return kt::box_solid(0.01, 0.01, 0.01).body; }, 24},
        {"sphere", [] { return kt::whole_sphere_solid(0.01); }, 2},
        {"torus", [] { return kt::whole_torus_solid(0.02, 0.005); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int body = c.make();
        int n = 0, *shells = nullptr;
        ASSERT_EQ(0, PK_BODY_ask_shells(body, &n, &shells));
        int shell = shells[0];
        // The array belongs to the kernel's memory and is released once the first shell's tag has
        // been copied out.
        PK_MEMORY_free(shells);
        PsTestStore st;
        PsLogCapture log;
        ps_read_index *index = create_ps_read_index();
        // Room for eight faces, enough for the cube's six. A fixture body with more faces needs
        // larger arrays.
        int nfaces = 0, ids[8], types[8];
        ASSERT_EQ(0, RD_shell(shell, &st.block, index, &nfaces, ids, types));
        // The index is needed while the shell is being read; define_face_ps then works from the
        // store alone.
        free_ps_read_index(&index);
        int curves = 0;
        for (int i = 0; i < nfaces; i++) {
            ASSERT_EQ(0, define_face_ps(&st.block, ids[i], types[i])) << log.text();
            face *f = st.rec<face>(ids[i]);
            int at = 0;
            // The slot offset grows by the size of the loop just done before d moves on. In the
            // other order it would add the size of the next loop and start at the wrong slot.
            for (int d = 0; d < f->ndom; at += f->nedges[d], d++)
                for (int j = 0; j < f->nedges[d]; j++) {
                    // The last slot is followed by the first: in a loop of four, slot 3 is checked
                    // against slot 0. A loop with a single slot is checked against itself, so its
                    // curve has to close.
                    int slot = at + j, next = at + (j + 1) % f->nedges[d];
                    ASSERT_NE(nullptr, f->edgecurve[slot]);
                    curves++;
                    double end[3], start[3];
                    // The ends are compared in space and not in u,v. Across a seam two u,v points
                    // may differ by a whole period, and on a collapsed side by any amount, and
                    // still be one point.
                    psdef_surface_at(st, f->surfid, f->edgecurve[slot], 1, end);
                    psdef_surface_at(st, f->surfid, f->edgecurve[next], 0, start);
                    EXPECT_LT(dist(end, start), 1e-3) << "loop " << d << " slot " << j;
                    // Slots without an edge, those with zero or a negative entry, have no edge
                    // curve to compare with. They have already been counted and checked for
                    // closing.
                    if (f->edgeptr[slot] <= 0)
                        continue;
                    // Every point of the uv curve lies on the edge's own curve.
                    const edge *x = st.rec<edge>(f->edgeptr[slot]);
                    // The distance to the curve is taken as that to the nearest of 4001 samples.
                    // On a 10 mm cube edge they are 0.0025 mm apart, so the sampling adds at most
                    // about 0.00125 mm, far less than the 0.02 allowed.
                    std::vector<double> t(4001), pts(3 * 4001);
                    for (int k = 0; k <= 4000; k++)
                        t[k] = k / 4000.0;
                    ASSERT_EQ(0, eval_gco_curve(st.entries(), x->curvid, 4001, t.data(), 1, pts.data()));
                    for (double q : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                        double P[3], best = 1e300;
                        psdef_surface_at(st, f->surfid, f->edgecurve[slot], q, P);
                        for (int k = 0; k <= 4000; k++)
                            best = std::min(best, dist(P, &pts[3 * k]));
                        EXPECT_LT(best, 0.02) << "slot " << j << " at " << q;
                    }
                }
        }
        EXPECT_EQ(c.curves, curves);
    }
}

TEST(PsPoleUvSamples, FourStepsPerBreakIntervalAndASingleSpanInHalves)
{
    struct Case {
        int degree, npoints;
        // The knot vectors leave out the outermost knot at each end: their length is npoints +
        // degree - 1, so 4 poles of degree 3 have 6 knots.
        std::vector<double> knots;
        int want;
    } cases[] = {
        {3, 4, {0, 0, 0, 1, 1, 1}, 9},        // one span: 4 * 3 - 3
        {1, 4, {0, 1, 2, 3}, 13},             // four break values
        {2, 5, {0, 0, 0.5, 0.75, 1, 1}, 13},  // breaks 0, 0.5, 0.75, 1
    };
    for (const Case &c : cases) {
        // The poles all coincide, since the numbers expected here follow from the knots. Repeated
        // knots count as one break: b breaks give 4 * (b - 1) + 1 samples, 13 for four breaks. A
        // single span is first halved, making three breaks and 9 samples.
        std::vector<double> poles(4 * c.npoints, 1.0);
        double origin[3] = {0, 0, 0}, range[2] = {0, 1};
        pcurve *pc =
            create_pcurve(702, c.degree, c.npoints, poles.data(), c.knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
        ASSERT_NE(nullptr, pc);
        double *params = nullptr;
        int n = 0;
        ASSERT_EQ(0, pole_uv_sample_params(pc, &params, &n));
        EXPECT_EQ(c.want, n);
        // The samples are fractions of the curve's range: the second case has knots from 0 to 3,
        // yet its last sample must be 1. They must also rise strictly, with no break sampled
        // twice.
        EXPECT_EQ(0, params[0]);
        EXPECT_EQ(1, params[n - 1]);
        for (int i = 1; i < n; i++)
            EXPECT_LT(params[i - 1], params[i]);
        // The array of samples is handed over to the caller, who releases it with free.
        free(params);
        free_pcurve(&pc);
    }
}

TEST_F(PsFaceDefine, APcurveAlongTheSphereSeamIsATwoPoleLineEndingOnThePole)
{
    PsTestStore st;
    double centre[3] = {0, 0, 0};
    int s = st.add(SPHERE, create_sphere(3202, 10.0, centre));
    int ud = 0, vd = 0;
    double box[4];
    check_gco_surface_degenerate(st.entries(), s, &ud, &vd, box);
    ASSERT_NE(0, ud | vd);
    // A polyline of the iso line of the free direction at its lower value,
    // from the collapsed corner (umin, vmin) on.
    int c = vd == 0 ? 1 : 0, f = 1 - c;
    // Coordinate c is held at its lower bound while f moves away from the pole. With collapsed u
    // sides, c is v and f is u.
    const int n = 7;
    std::vector<double> poles(4 * n), knots(n);
    for (int i = 0; i < n; i++) {
        double uv[2];
        uv[c] = box[c];
        // The seven points cover the lower half of the range at fractions 0, 1/12 and so on up to
        // 1/2. The first lies on the collapsed side, the last halfway between the two sides.
        uv[f] = box[f] + (box[f + 2] - box[f]) * (0.5 * i) / (n - 1);
        ASSERT_EQ(0, eval_gco_surface(st.entries(), s, 1, uv, &poles[4 * i]));
        poles[4 * i + 3] = 1;
        knots[i] = i;
    }
    double origin[3] = {0, 0, 0}, range[2] = {0, 0};
    int k = st.add(PCURVE, create_pcurve(702, 1, n, poles.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0));
    // Direction 0 uses the same curve backwards. The line must then run towards the pole, and the
    // start point in ends must be the polyline's last point.
    for (int direction : {1, 0}) {
        SCOPED_TRACE(direction);
        pcurve *out = nullptr;
        double ends[6];
        ASSERT_EQ(0, fit_pcurve_edge_uv_degenerate(st.entries(), s, k, direction, 0.01, ends, &out));
        ASSERT_EQ(2, out->npoints);
        ASSERT_EQ(1, out->degree);
        // The poles of a pcurve are stored relative to its origin and take four numbers each, so
        // the second one starts at points[4] and the origin has to be added to both.
        double a[2] = {out->origin[0] + out->points[0], out->origin[1] + out->points[1]};
        double b[2] = {out->origin[0] + out->points[4], out->origin[1] + out->points[5]};
        double *first = direction == 1 ? a : b, *last = direction == 1 ? b : a;
        EXPECT_EQ(box[c], a[c]);
        EXPECT_EQ(box[c], b[c]);
        // The end on the collapsed corner is exactly on it.
        EXPECT_EQ(box[f], first[f]);
        EXPECT_NEAR(box[f] + 0.5 * (box[f + 2] - box[f]), last[f], 1e-6);
        const double *want_start = direction == 1 ? &poles[0] : &poles[4 * (n - 1)];
        EXPECT_LT(dist(ends, want_start), 1e-9);
        free_pcurve(&out);
    }
}

TEST_F(PsFaceDefine, ASecondCurveOneSeamPeriodAwayIsJoinedToTheFirst)
{
    PsTestStore st;
    double centre[3] = {0, 0, 0};
    int s = st.add(CYLINDER, create_cylinder(3002, 5.0, centre));
    int cu = 0, cv = 0;
    double box[4];
    ASSERT_EQ(0, check_gco_surface_closed(st.entries(), s, &cu, &cv, box));
    ASSERT_EQ(1, cu + cv);
    // The index of the closed direction within a u,v pair. The box is umin, vmin, umax, vmax, so
    // box[c + 2] - box[c] is the period.
    int c = cu == 1 ? 0 : 1;
    double p = box[c + 2] - box[c];
    int id = psdef_face(st, s, {4});
    face *f = st.rec<face>(id);
    // (a, b): a along the closed direction.
    auto line = [&](int slot, double a0, double b0, double a1, double b1) {
        if (c == 0)
            psdef_line(f, slot, a0, b0, a1, b1);
        else
            psdef_line(f, slot, b0, a0, b1, a1);
    };
    // Slot 0 ends at a = 2, but slot 1 starts at 2 + p, the same point of the cylinder one turn
    // on. Slot 2 starts at 2 again, so moving slot 1 back by p closes the loop in u,v.
    line(0, 1, 0, 2, 0);
    line(1, 2 + p, 0, 2 + p, 1);  // one period on
    line(2, 2, 1, 1, 1);
    line(3, 1, 1, 1, 0);
    ASSERT_EQ(0, align_face_domains_to_periods(f, &st.block));
    const pcurve *second = f->edgecurve[1], *first = f->edgecurve[0];
    // Origin and pole are added, so the check holds whichever of the two took the shift. Both ends
    // must have moved, and the first curve must stay where it was.
    EXPECT_NEAR(2, second->origin[c] + second->points[c], 1e-12);
    EXPECT_NEAR(2, second->origin[c] + second->points[4 + c], 1e-12);
    EXPECT_NEAR(1, first->origin[c] + first->points[c], 1e-12);
}

TEST_F(PsFaceDefine, AnInnerLoopListedFirstGivesWayToTheOuterLoop)
{
    PsTestStore st;
    int s = st.add(PLANE, create_plane(-1));
    int id = psdef_face(st, s, {4, 4});
    face *f = st.rec<face>(id);
    // Inner square clockwise, outer square anticlockwise.
    psdef_line(f, 0, 4, 4, 4, 6);
    psdef_line(f, 1, 4, 6, 6, 6);
    psdef_line(f, 2, 6, 6, 6, 4);
    psdef_line(f, 3, 6, 4, 4, 4);
    psdef_line(f, 4, 0, 0, 10, 0);
    psdef_line(f, 5, 10, 0, 10, 10);
    psdef_line(f, 6, 10, 10, 0, 10);
    psdef_line(f, 7, 0, 10, 0, 0);
    // Both loops have four slots, so their sizes cannot show a swap. This pointer and the edge
    // number 7 set below mark the outer loop's first slot, and both must arrive at slot 0
    // together.
    pcurve *outer_first = f->edgecurve[4];
    f->edgeptr[4] = 7;
    ASSERT_EQ(0, order_face_outer_domain(f));
    EXPECT_EQ(outer_first, f->edgecurve[0]);
    EXPECT_EQ(7, f->edgeptr[0]);
    EXPECT_EQ(4, f->nedges[0]);
    EXPECT_EQ(4, f->nedges[1]);
    // The inner loop has moved back behind the outer one: its first curve, starting at u = 4, is
    // now in slot 4.
    EXPECT_DOUBLE_EQ(4, f->edgecurve[4]->points[0]);
}

TEST_F(PsFaceDefine, AVertexLoopOffEveryPoleLeavesTheFaceAndOneAtTheApexGetsItsLine)
{
    PsTestStore st;
    double centre[3] = {0, 0, 0};
    int s = st.add(CONE, create_cone(3102, 5.0, 0.5, centre));
    int ud = 0, vd = 0;
    double box[4];
    check_gco_surface_degenerate(st.entries(), s, &ud, &vd, box);
    ASSERT_NE(0, ud);
    // Bit 1 of ud means that the umin side collapses to a point, bit 2 that the umax side does. On
    // the collapsed side any v gives the apex, so vmin will do.
    double corner[2] = {ud & 1 ? box[0] : box[2], box[1]}, apex[3];
    ASSERT_EQ(0, eval_gco_surface(st.entries(), s, 1, corner, apex));
    double far[3] = {100, 100, 100};
    int v_far = st.add(VERTEX, create_vertex(2300, far, -1, 0, nullptr));
    int v_apex = st.add(VERTEX, create_vertex(2300, apex, -1, 0, nullptr));
    int id = psdef_face(st, s, {1, 1});
    face *f = st.rec<face>(id);
    // A vertex loop is a single slot holding the negated vertex id. The surface was added first
    // and is entity 0, so both vertex ids are at least 1 and keep their sign when negated.
    f->edgeptr[0] = -v_far;
    f->edgeptr[1] = -v_apex;
    ASSERT_EQ(0, build_face_edge_uv_curves(&st.block, id, KI_surface_cone));
    // The record is looked up again, because the call has changed the face's loops. The far vertex
    // came first, so the apex loop must have moved down from slot 1 to slot 0.
    f = st.rec<face>(id);
    ASSERT_EQ(1, f->ndom);
    EXPECT_EQ(-v_apex, f->edgeptr[0]);
    ASSERT_NE(nullptr, f->edgecurve[0]);
    double u = f->edgecurve[0]->origin[0] + f->edgecurve[0]->points[0];
    EXPECT_DOUBLE_EQ(corner[0], u);
}

// A vertex loop at the pole of a surface whose v side collapses (a
// triangular patch, the poles of its first or last row one point) gets its
// line along that side, where the pole is, not along a u side.
TEST_F(PsFaceDefine, AVertexLoopAtAPoleOfACollapsedVSideLiesAlongThatSide)
{
    for (bool low : {true, false}) {
        SCOPED_TRACE(low ? "pole at v = 0" : "pole at v = 1");
        PsTestStore st;
        const double apex[3] = {0, low ? 0.0 : 1.0, 0};
        std::vector<double> poles;
        for (int r = 0; r < 2; r++)
            for (int c = 0; c < 2; c++) {
                // The pole row is row 0 when low is set and row 1 otherwise. Both of its poles are
                // the apex at x = 0, while the other row runs from x = -1 to x = 1, which gives a
                // triangle.
                const bool at_pole = (r == 0) == low;
                poles.insert(poles.end(), {at_pole ? apex[0] : (c == 0 ? -1.0 : 1.0), double(r), 0.0, 1.0});
            }
        const double uk[2] = {0, 1}, vk[2] = {0, 1}, origin[3] = {0, 0, 0};
        const int s =
            st.add(PSURFACE, create_psurface(802, 1, 1, 2, 2, poles.data(), 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0));
        int ud = 0, vd = 0;
        double box[4];
        check_gco_surface_degenerate(st.entries(), s, &ud, &vd, box);
        ASSERT_EQ(0, ud);
        // The bits of vd work as those of ud do: 1 for the vmin side, 2 for the vmax side. No u
        // side may collapse, or the line could rightly lie along that one.
        ASSERT_EQ(low ? 1 : 2, vd);
        const int v_pole = st.add(VERTEX, create_vertex(2300, apex, -1, 0, nullptr));
        const int id = psdef_face(st, s, {1});
        face *f = st.rec<face>(id);
        f->edgeptr[0] = -v_pole;
        ASSERT_EQ(0, make_vertex_loop_uv_curve(&st.block, f, 0));
        const pcurve *pc = f->edgecurve[0];
        ASSERT_NE(nullptr, pc);
        // The v value of the collapsed side. Each pole of the line must have it, while u is free
        // to change, because all u values there name the apex.
        const double side = low ? box[1] : box[3];
        for (int i = 0; i < pc->npoints; i++)
            EXPECT_NEAR(side, pc->points[4 * i + 1] + pc->origin[1], 1e-12) << i;
        // It runs the way the boundary runs along that side: up u at the
        // bottom, down u at the top.
        const double du = pc->points[4 * (pc->npoints - 1)] - pc->points[0];
        EXPECT_EQ(low, du > 0);
        // Every point of it is the pole.
        for (double t : {0.0, 0.5, 1.0}) {
            double P[3];
            psdef_surface_at(st, s, f->edgecurve[0], t, P);
            EXPECT_NEAR(0.0, std::hypot(P[0] - apex[0], P[1] - apex[1]), 1e-12);
        }
    }
}

TEST_F(PsFaceDefine, AnalyticSurfacesStayAsTheyAreWhenCurvesPassTheirRange)
{
    PsTestStore st;
    double centre[3] = {0, 0, 0};
    int s = st.add(CYLINDER, create_cylinder(3002, 5.0, centre));
    int cu = 0, cv = 0;
    double box[4];
    ASSERT_EQ(0, check_gco_surface_closed(st.entries(), s, &cu, &cv, box));
    ASSERT_EQ(1, cu + cv);
    int o = cu == 1 ? 1 : 0;  // the open direction
    // A copy is kept because box is filled again after the call.
    double before[4] = {box[0], box[1], box[2], box[3]};
    // The face curve stays at the lower bound of the closed direction and runs from 50 below to 50
    // above the range of the open one, so it passes both ends.
    double a[2] = {box[0], box[1]}, b[2] = {box[0], box[1]};
    a[o] = box[o] - 50;
    b[o] = box[o + 2] + 50;
    int id = psdef_face(st, s, {1});
    psdef_line(st.rec<face>(id), 0, a[0], a[1], b[0], b[1]);
    PsLogCapture log;
    EXPECT_EQ(0, extend_surface_to_face_curves(&st.block, id)) << log.text();
    EXPECT_EQ(std::string::npos, log.text().find("Unsupported")) << log.text();
    ASSERT_EQ(0, check_gco_surface_closed(st.entries(), s, &cu, &cv, box));
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(before[i], box[i]);
}

TEST_F(PsFaceDefine, APsurfaceIsExtendedOverCurvesPastItsRangeKeepingItsParameters)
{
    struct Case {
        const char *name;
        // In the first two cases the range grows just as far as the curve goes, and an end that is
        // not passed stays put: 0.3 to 1.4 gives 0 to 1.4. In the third the curve passes the end
        // by 1.5, more than the span of 1, so the range stays 0 to 1 and a line is logged.
        double u0, u1;  // the face curve's u ends along v = 0.5
        double lo, hi;  // the u range after
        bool large;     // the INFO line about a large extension
    } cases[] = {
        {"past both ends", -0.2, 1.1, -0.2, 1.1, false},
        {"past the upper end only", 0.3, 1.4, 0.0, 1.4, false},
        {"by more than the span", 0.0, 2.5, 0.0, 1.0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PsTestStore st;
        // The square [0, 10] x [0, 10] of z = 0 as a bilinear psurface on [0, 1]^2.
        const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
        const double knots[2] = {0, 1}, origin[3] = {0, 0, 0};
        int s =
            st.add(PSURFACE, create_psurface(802, 1, 1, 2, 2, poles, 0.0, knots, knots, origin, 0, 0, 0, 0, 0, 0, 0));
        int id = psdef_face(st, s, {1});
        psdef_line(st.rec<face>(id), 0, c.u0, 0.5, c.u1, 0.5);
        // The capture is made anew for each case, so a line logged in one case cannot satisfy the
        // check of the next.
        PsLogCapture log;
        EXPECT_EQ(0, extend_surface_to_face_curves(&st.block, id)) << log.text();
        int cu = 0, cv = 0;
        double box[4];
        ASSERT_EQ(0, check_gco_surface_closed(st.entries(), s, &cu, &cv, box));
        EXPECT_NEAR(c.lo, box[0], 1e-12);
        EXPECT_NEAR(c.hi, box[2], 1e-12);
        EXPECT_NEAR(0.0, box[1], 1e-12);
        EXPECT_NEAR(1.0, box[3], 1e-12);
        // Every parameter names the point it named before (x = 10 u, y = 10 v).
        for (double u : {c.lo, 0.25, 0.5, c.hi}) {
            double uv[2] = {u, 0.5}, P[3];
            ASSERT_EQ(0, eval_gco_surface(st.entries(), s, 1, uv, P));
            EXPECT_NEAR(10 * u, P[0], 1e-9);
            EXPECT_NEAR(5.0, P[1], 1e-9);
        }
        EXPECT_EQ(c.large, log.text().find("Large U surface extension") != std::string::npos) << log.text();
    }
}

TEST_F(PsFaceDefine, ATorusFaceWithoutLoopsAroundVGetsBothPoleLoopsInFront)
{
    PsTestStore st;
    double centre[3] = {0, 0, 0};
    int s = st.add(TORUS, create_torus(3302, 2.0, 5.0, centre));  // spindle: both u sides collapse
    int ud = 0, vd = 0;
    double box[4];
    check_gco_surface_degenerate(st.entries(), s, &ud, &vd, box);
    ASSERT_EQ(3, ud);
    ASSERT_EQ(0, vd);
    int id = psdef_face(st, s, {4});
    face *f = st.rec<face>(id);
    // A small rectangle in the middle of the u range, between v = 1 and v = 2. It touches neither
    // collapsed side and does not go round in v, so the face needs a loop at each pole.
    double um = 0.5 * (box[0] + box[2]), du = 0.1 * (box[2] - box[0]), v0 = 1, v1 = 2;
    // Clockwise in (u, v): a positive signed area.
    psdef_line(f, 0, um - du, v0, um - du, v1);
    psdef_line(f, 1, um - du, v1, um + du, v1);
    psdef_line(f, 2, um + du, v1, um + du, v0);
    psdef_line(f, 3, um + du, v0, um - du, v0);
    pcurve *old_first = f->edgecurve[0];
    int before = st.block.num_ents;
    ASSERT_EQ(0, complete_torus_face_domains(&st.block, id));
    // Looked up again because the face has gained two domains. The old loop keeps its curves, so
    // the pointer that was in slot 0 must now be in slot 2, behind the two new slots.
    f = st.rec<face>(id);
    ASSERT_EQ(3, f->ndom);
    EXPECT_EQ(1, f->nedges[0]);
    EXPECT_EQ(1, f->nedges[1]);
    EXPECT_EQ(4, f->nedges[2]);
    EXPECT_EQ(old_first, f->edgecurve[2]);
    EXPECT_EQ(before + 2, st.block.num_ents);
    // The umin loop first, running down in v, then the umax loop running up.
    const double want_u[2] = {box[0], box[2]}, want_v0[2] = {box[3], box[1]};
    for (int d = 0; d < 2; d++) {
        ASSERT_LT(f->edgeptr[d], 0);
        const vertex *v = st.rec<vertex>(-f->edgeptr[d]);
        // On a collapsed side the point does not depend on v, so evaluating at vmin gives the pole
        // at which the new vertex must lie.
        double P[3], uv[2] = {want_u[d], box[1]};
        ASSERT_EQ(0, eval_gco_surface(st.entries(), s, 1, uv, P));
        EXPECT_LT(dist(P, v->org), 1e-9);
        EXPECT_EQ('g', st.block.gco_data[-f->edgeptr[d]].header->usage);
        const pcurve *pc = f->edgecurve[d];
        EXPECT_DOUBLE_EQ(want_u[d], pc->origin[0] + pc->points[0]);
        EXPECT_DOUBLE_EQ(want_v0[d], pc->origin[1] + pc->points[1]);
    }
}

TEST_F(PsFaceDefine, ALoopThroughThePoleOfATorusGetsAPoleBridge)
{
    PsTestStore st;
    double centre[3] = {0, 0, 0};
    int s = st.add(TORUS, create_torus(3302, 2.0, 5.0, centre));
    int ud = 0, vd = 0;
    double box[4];
    check_gco_surface_degenerate(st.entries(), s, &ud, &vd, box);
    ASSERT_EQ(3, ud);
    int id = psdef_face(st, s, {3});
    face *f = st.rec<face>(id);
    // The first curve ends at (u0, 1) and the second starts at (u0, 2). On the collapsed umin side
    // both are the same point in space, so the loop is closed there but has a gap in u,v. The
    // other ends meet, which leaves one bridge to insert.
    double u0 = box[0], u1 = box[0] + 0.5;
    psdef_line(f, 0, u1, 1, u0, 1);  // down to the pole at v = 1
    psdef_line(f, 1, u0, 2, u1, 2);  // away from it at v = 2
    psdef_line(f, 2, u1, 2, u1, 1);
    int inserted = -1;
    ASSERT_EQ(0, bridge_sphere_domain_poles(f, box, ud, 1, &inserted));
    ASSERT_EQ(1, inserted);
    ASSERT_EQ(4, f->nedges[0]);
    // The bridge goes in between the two curves, at slot 1, and the later slots move up. Its zero
    // entry says that it belongs to neither an edge nor a vertex.
    EXPECT_EQ(0, f->edgeptr[1]);
    EXPECT_EQ(1, f->direction[1]);
    const pcurve *b = f->edgecurve[1];
    ASSERT_EQ(2, b->npoints);
    EXPECT_DOUBLE_EQ(u0, b->origin[0] + b->points[0]);
    EXPECT_DOUBLE_EQ(1, b->origin[1] + b->points[1]);
    EXPECT_DOUBLE_EQ(u0, b->origin[0] + b->points[4]);
    // The previous end is not above the next start: one period lower.
    EXPECT_NEAR(2 - (box[3] - box[1]), b->origin[1] + b->points[5], 1e-12);
    // A jump that meets no pole is refused.
    int id2 = psdef_face(st, s, {2});
    face *g = st.rec<face>(id2);
    // Here v jumps from 1 to 3 at u1 + 0.2, which lies on neither collapsed side. The two ends are
    // different points in space, so no line along a pole can join them and the call returns -1.
    psdef_line(g, 0, u1, 1, u1 + 0.2, 1);
    psdef_line(g, 1, u1 + 0.2, 3, u1, 1);
    EXPECT_EQ(-1, bridge_sphere_domain_poles(g, box, ud, 1, &inserted));
}

}  // namespace

// The edge fix pass and its smooth-edge fixes: two psurface boundaries
// matched knot for knot both ways round, a linear direction raised to
// degree 3 without changing the surface (Open CASCADE's degree elevation
// the reference), knots snapped within their windows, a range end moved to
// an inner iso line near it and not to one far from it, a dependency cycle
// whose edges are each fixed once, an unknown edge type reported and still
// snapped, a sharp edge not fixed for its gap alone, and the box's shifted
// edge put back by the pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "brep/fix_passes/edge_curve_ends.h"
#include "brep/fix_passes/edge_fix_pass.h"
#include "brep/fix_passes/edge_fix_type0.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "tests/brep/brep_test_store.h"
#include "tests/brep/fix/edge_fix_fixtures.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"

#ifdef QX_HAVE_OCCT
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#endif

namespace {

// Counts the places where the text occurs. The search moves on by one character after a hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
int ep_count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

// A NURBS net: nc x nr poles at f(r, c), degrees du, dv, the given stored
// knots.
template <class F>
psurface *ep_net(int nc, int nr, int du, int dv, const std::vector<double> &uk, const std::vector<double> &vk, F f)
{
    // The poles are laid out row by row with the column (u) running fastest, four doubles each.
    // The weight starts at 1, so an f that writes just the coordinates gives a polynomial surface.
    // The stored knots number poles + degree - 1 per direction, one fewer at each end than in the
    // textbook vector: 4 poles at degree 3 take 6 knots, 3 poles at degree 1 take 3.
    std::vector<double> poles;
    for (int r = 0; r < nr; r++)
        for (int c = 0; c < nc; c++) {
            double P[4] = {0, 0, 0, 1};
            f(r, c, P);
            poles.insert(poles.end(), P, P + 4);
        }
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, du, dv, nc, nr, poles.data(), 0.0, uk.data(), vk.data(), origin, 0, 0, 0, 0, 0, 0, 0);
}

// Gives the coordinates inside the stored vertex itself, not a copy, so writing through the
// pointer moves the vertex. The end is an index into vertid, 0 for the first vertex and 1 for the
// second.
double *ep_org(brep_test_store &st, int edge_id, int end)
{
    const edge *e = static_cast<edge *>(st.block.gco_data[edge_id].entity);
    return static_cast<vertex *>(st.block.gco_data[e->vertid[end]].entity)->org;
}

// The plane's normal is +z and its fourth coefficient is -z, so that a point at height z satisfies
// the equation. Its u and v axes are x and y.
int ep_plane(brep_test_store &st, double z)
{
    const double org[3] = {0, 0, z}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    return st.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, -z, org, u, v));
}

// Fields not set here are zero, so a row starts with no gap and a test raises just the gaps it
// needs. The vertex rows are -1 because these tests pass no vertex table to the pass.
edge_data ep_row(int id, int s1, int s2, int form)
{
    edge_data r{};
    r.id = id;
    r.surf1 = s1;
    r.surf2 = s2;
    r.form = form;
    r.vrow[0] = r.vrow[1] = -1;
    return r;
}

}  // namespace

TEST(EdgeFixType0, TwoBoundariesAreMatchedKnotForKnotEitherWayRound)
{
    // A: cubic, 4 columns, 5 rows over y 0 .. 3 (inner v knot 0.3 of
    // 0 .. 1); its u-max column at x = 3. B starts there (u-min column),
    // its v knots 0 .. 2 with another inner knot, poles 1e-3 off.
    const std::vector<double> uk = {0, 0, 0, 1, 1, 1}, va = {0, 0, 0, 0.3, 1, 1, 1}, vb = {0, 0, 0, 1.2, 2, 2, 2};
    // B's inner knot ends up where A's lies in proportion. A has 0.3 on 0 .. 1, which is 0.6 on
    // B's 0 .. 2; run the other way round it is 2 - 0.6 = 1.4. B starts with 1.2, so neither case
    // passes by leaving the knots alone.
    struct ep_case {
        bool reversed;
        std::vector<double> want;  // B's stored v knots afterwards
    } cases[] = {{false, {0, 0, 0, 0.6, 2, 2, 2}}, {true, {0, 0, 0, 1.4, 2, 2, 2}}};
    for (const ep_case &c : cases) {
        SCOPED_TRACE(c.reversed);
        brep_test_store st;
        const int A = st.add(PSURFACE, ep_net(4, 5, 3, 3, uk, va, [](int r, int col, double *P) {
                                 P[0] = col, P[1] = 0.75 * r, P[2] = 0.1 * r * r;
                             }));
        const bool rev = c.reversed;
        const int B = st.add(PSURFACE, ep_net(4, 5, 3, 3, uk, vb, [rev](int r, int col, double *P) {
                                 const int rr = rev ? 4 - r : r;
                                 // The 1e-3 offset goes on the inner poles of the shared column
                                 // alone (rr 1 to 3). The two end poles agree exactly with A's,
                                 // since boundaries whose ends do not meet are refused, as the
                                 // last part of this test shows.
                                 P[0] = 3 + col, P[1] = 0.75 * rr + (col == 0 && rr > 0 && rr < 4 ? 1e-3 : 0),
                                 P[2] = 0.1 * rr * rr;
                             }));
        // The boundary codes are 2 for u-max on A and 1 for u-min on B. B is the surface whose
        // knots and boundary poles are expected to follow A.
        ASSERT_EQ(0, match_psurf_boundaries(&st.block, A, 2, B, 1));
        const psurface *a = static_cast<psurface *>(st.block.gco_data[A].entity);
        const psurface *b = static_cast<psurface *>(st.block.gco_data[B].entity);
        for (size_t i = 0; i < c.want.size(); i++)
            EXPECT_NEAR(c.want[i], b->vknots[i], 1e-12) << i;
        // A's last column (index 3) is compared with B's first. In the reversed case B's row 0
        // pairs with A's row 4. The comparison is exact, so the two boundaries must hold the same
        // pole coordinates, not merely close ones.
        for (int r = 0; r < 5; r++)
            for (int x = 0; x < 3; x++)
                EXPECT_EQ(a->rows[rev ? 4 - r : r][GCO_POLE_SIZE * 3 + x], b->rows[r][x]) << r;
    }
    // Boundaries whose ends do not meet, or whose pole counts differ.
    brep_test_store st;
    const int A =
        st.add(PSURFACE, ep_net(4, 5, 3, 3, uk, va, [](int r, int col, double *P) { P[0] = col, P[1] = 0.75 * r; }));
    // This surface starts at x = 3.1 while A ends at x = 3, so the boundary ends are 0.1 apart.
    const int far = st.add(
        PSURFACE, ep_net(4, 5, 3, 3, uk, va, [](int r, int col, double *P) { P[0] = 3.1 + col, P[1] = 0.75 * r; }));
    // Here the ends do meet: four rows at y = r reach y = 3, just as A's five rows at 0.75 r do.
    // The difference that must lead to -1 is the pole count, 4 against 5.
    const int fewer =
        st.add(PSURFACE, ep_net(4, 4, 3, 3, uk, uk, [](int r, int col, double *P) { P[0] = 3 + col, P[1] = r; }));
    EXPECT_EQ(-1, match_psurf_boundaries(&st.block, A, 2, far, 1));
    EXPECT_EQ(-1, match_psurf_boundaries(&st.block, A, 2, fewer, 1));
}

TEST(EdgeFixType0, ALinearDirectionRaisedToDegreeThreeKeepsTheSurface)
{
    // Linear in u over three columns (knots 0, 0.4, 1), cubic in v.
    const std::vector<double> uk = {0, 0.4, 1}, vk = {0, 0, 0, 1, 1, 1};
    // The middle column sits at x = 1.3 instead of halfway at 2, and the inner knot is at 0.4, so
    // the two linear spans have different speeds. The same function feeds the reference surface
    // below, which keeps both inputs identical.
    auto pole = [](int r, int c, double *P) {
        P[0] = c == 1 ? 1.3 : 2.0 * c, P[1] = r + 0.2 * c, P[2] = 0.3 * r * c - 0.1 * r * r;
    };
    psurface *s = ep_net(3, 4, 1, 3, uk, vk, pole);
    psurface *raised = nullptr;
    ASSERT_EQ(0, raise_linear_psurface_degree(s, 3, &raised));
    EXPECT_EQ(3, raised->degree_u);
    EXPECT_EQ(3, raised->degree_v);
    // Two linear spans become two cubic ones that share a pole at the inner knot: 2 * 3 + 1 = 7
    // columns.
    EXPECT_EQ(7, raised->ncols);
    double worst = 0.0;
    // The samples form a 40 x 25 grid over the unit square: i % 40 runs u from 0 to 39/39 and i /
    // 40 runs v from 0 to 24/24, so the boundaries are included.
    for (int i = 0; i < 1000; i++) {
        const double uv[2] = {(i % 40) / 39.0, (i / 40) / 24.0};
        double A[3], B[3];
        ASSERT_EQ(0, eval_psurface(s, 1, uv, A));
        ASSERT_EQ(0, eval_psurface(raised, 1, uv, B));
        worst = std::fmax(worst, std::fabs(A[0] - B[0]) + std::fabs(A[1] - B[1]) + std::fabs(A[2] - B[2]));
    }
    EXPECT_LT(worst, 1e-12);
#ifdef QX_HAVE_OCCT
    TColgp_Array2OfPnt poles(1, 3, 1, 4);
    for (int c = 0; c < 3; c++)
        for (int r = 0; r < 4; r++) {
            double P[4];
            pole(r, c, P);
            poles.SetValue(c + 1, r + 1, gp_Pnt(P[0], P[1], P[2]));
        }
    // The reference takes distinct knots with full multiplicities, which must add up to poles +
    // degree + 1: 2 + 1 + 2 = 5 for 3 linear poles in u, and 4 + 4 = 8 for 4 cubic poles in v.
    TColStd_Array1OfReal ku(1, 3), kv(1, 2);
    TColStd_Array1OfInteger mu(1, 3), mv(1, 2);
    ku(1) = 0, ku(2) = 0.4, ku(3) = 1, mu(1) = 2, mu(2) = 1, mu(3) = 2;
    kv(1) = 0, kv(2) = 1, mv(1) = 4, mv(2) = 4;
    Handle(Geom_BSplineSurface) ref = new Geom_BSplineSurface(poles, ku, kv, mu, mv, 1, 3);
    // The v direction is already cubic, so this raises u alone. For a given knot vector the poles
    // of a spline are unique, which is why the results can be compared pole by pole and not just
    // by sampled points.
    ref->IncreaseDegree(3, 3);
    ASSERT_EQ(7, ref->NbUPoles());
    for (int c = 0; c < 7; c++)
        for (int r = 0; r < 4; r++) {
            const gp_Pnt q = ref->Pole(c + 1, r + 1);
            const double *P = raised->rows[r] + GCO_POLE_SIZE * c;
            EXPECT_NEAR(q.X(), P[0], 1e-12);
            EXPECT_NEAR(q.Y(), P[1], 1e-12);
            EXPECT_NEAR(q.Z(), P[2], 1e-12);
        }
#endif
    // The raised surface has no linear direction left, so a second raise has to be refused.
    psurface *none = nullptr;
    EXPECT_EQ(-1, raise_linear_psurface_degree(raised, 3, &none));
    // These two surfaces were never added to a store, so the test frees them itself.
    free_psurface(&raised);
    free_psurface(&s);
}

TEST(EdgeFixType0, KnotsSnapWithinTheirWindows)
{
    // Distinct u knots 0, 1, 2, 4; window 0.001 of the neighbouring span.
    psurface *s = ep_net(6, 4, 3, 3, {0, 0, 0, 1, 2, 4, 4, 4}, {0, 0, 0, 1, 1, 1},
                         [](int r, int c, double *P) { P[0] = c, P[1] = r; });
    // The window scales with the span. Near 1 the spans are 1 wide, so 1.0008 snaps and 1.0015
    // does not. Below 4 the span is 2 wide and the window 0.002, so 3.999 snaps. A hit must give
    // exactly the knot value and a miss must leave x untouched, hence the exact comparison below.
    struct ep_case {
        double x, want;
        int hit;
    } cases[] = {{0.0005, 0.0, 1},    {0.9995, 1.0, 1}, {1.0008, 1.0, 1},
                 {1.0015, 1.0015, 0}, {3.999, 4.0, 1},  {0.5, 0.5, 0}};
    for (const ep_case &c : cases) {
        double x = c.x;
        EXPECT_EQ(c.hit, snap_to_psurface_knot(s, &x, 1, 0.001)) << c.x;
        EXPECT_EQ(c.want, x) << c.x;
    }
    free_psurface(&s);
}

TEST(EdgeFixType0, ARangeEndMovesToAnInnerLineNearItOnly)
{
    set_default_translator_options();
    struct ep_case {
        double u;
        int result_is_minus_one;
    } cases[] = {{0.005, 0}, {0.5, 1}};
    for (const ep_case &c : cases) {
        SCOPED_TRACE(c.u);
        brep_test_store st;
        // Evenly spaced cubic poles make the surface linear in its parameters, x = 3u and y = 3v.
        // The iso line u = 0.005 is therefore the straight line x = 0.015, and the edge can be
        // built from c.u directly.
        const int s = st.add(PSURFACE, ep_net(4, 4, 3, 3, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1},
                                              [](int r, int col, double *P) { P[0] = col, P[1] = r; }));
        const int pl = ep_plane(st, 0.0);
        // The edge along u = c.u, y 0 .. 3; its face on s has the box [0, 1]^2.
        const int curve = st.add(STRING, create_string(302, 3 * c.u, 0.0, 0.0, 3 * c.u, 3.0, 0.0, 304));
        const int e = st.add_edge(curve);
        ep_org(st, e, 0)[0] = 3 * c.u;
        double *V2 = ep_org(st, e, 1);
        V2[0] = 3 * c.u, V2[1] = 3.0;
        // The same edge fills all four places of the loop. The trim range comes from the parameter
        // curves set below, so the loop need not be a real boundary.
        const int f = st.add_face(s, {e, e, e, e}, {1, 1, 1, 1});
        face *fc = st.face_at(f);
        if (!fc->edgecurve)
            fc->edgecurve = static_cast<pcurve **>(calloc(4, sizeof(pcurve *)));
        // The four lines run round the unit square in order, each starting where the last one
        // ended, which gives the face the trim range 0 .. 1 in both directions.
        create_uv_line_pcurve(0, 0, 1, 0, &fc->edgecurve[0]);
        create_uv_line_pcurve(1, 0, 1, 1, &fc->edgecurve[1]);
        create_uv_line_pcurve(1, 1, 0, 1, &fc->edgecurve[2]);
        create_uv_line_pcurve(0, 1, 0, 0, &fc->edgecurve[3]);
        edge *ed = static_cast<edge *>(st.block.gco_data[e].entity);
        // The edge is linked back to the face by hand, so that the face can be reached from the
        // edge as well as the edge from the face.
        ed->nface = 1;
        ed->faceid[0] = f;
        edge_data row = ep_row(e, s, pl, 0);
        // Code 5 goes with iso1, the u value of the line the edge lies on, unlike codes 1 and 2,
        // which stand for the u-min and u-max boundaries in the other tests.
        row.bnd1 = 5;
        row.iso1 = c.u;
        const int r = fix_edge_type0_tsur(&st.block, 2.5e-7, &row, nullptr);
        double box[4];
        get_gco_surface_extents(st.block.gco_data, s, box);
        if (c.result_is_minus_one) {
            EXPECT_EQ(-1, r);
            // A refusal must also leave the range as it was, so the lower u end is still 0.
            EXPECT_EQ(0.0, box[0]);
        } else {
            // The extents are ordered u-min, v-min, u-max, v-max. The lower u end moves to the
            // line and the upper one stays at 1.
            EXPECT_NEAR(0.005, box[0], 1e-12);
            EXPECT_NEAR(1.0, box[2], 1e-12);
        }
    }
}

TEST(EdgeFixPass, ADependencyCycleFixesEachEdgeOnce)
{
    set_default_translator_options();
    brep_test_store st;
    const std::vector<double> k = {0, 0, 0, 1, 1, 1};
    const int P = st.add(PSURFACE, ep_net(4, 4, 3, 3, k, k, [](int r, int c, double *X) { X[0] = c, X[1] = r; }));
    const int Q = st.add(
        PSURFACE, ep_net(4, 4, 3, 3, k, k, [](int r, int c, double *X) { X[0] = 3 + c, X[1] = r, X[2] = 1e-3 * c; }));
    const int c1 = st.add(STRING, create_string(302, 3.0, 0.0, 0.0, 3.0, 3.0, 0.0, 304));
    const int c2 = st.add(STRING, create_string(302, 3.0, 0.0, 0.0, 3.0, 3.0, 0.0, 304));
    const int e1 = st.add_edge(c1), e2 = st.add_edge(c2);
    for (int e : {e1, e2}) {
        ep_org(st, e, 0)[0] = 3.0;
        double *V = ep_org(st, e, 1);
        V[0] = 3.0, V[1] = 3.0;
    }
    // e1 moves P's u-max boundary and relies on Q; e2 moves Q's u-min
    // boundary and relies on P.
    edge_data rows[2] = {ep_row(e1, P, Q, 0), ep_row(e2, Q, P, 0)};
    rows[0].bnd1 = 2, rows[0].bnd2 = 1;
    rows[1].bnd1 = 1, rows[1].bnd2 = 2;
    // A gap of 1e-3 is far above the 2.5e-7 given to the pass, so both edges call for a fix.
    for (edge_data &r : rows)
        r.gap1 = r.gap2 = r.tol = 1e-3;
    // Each edge changes its first surface and uses its second, so the two rows wait for each
    // other. Neither can go first by the dependencies alone, and the pass has to break the tie
    // without dropping or repeating an edge.
    edge_fix_deps deps[2];
    ASSERT_EQ(0, build_edge_fix_deps(&st.block, 2, rows, deps));
    EXPECT_EQ(P, deps[0].changed_surf);
    EXPECT_EQ(Q, deps[0].used_surf1);
    EXPECT_EQ(Q, deps[1].changed_surf);
    EXPECT_EQ(P, deps[1].used_surf1);
    ef_log log;
    fix_edges_pass(&st.block, 2.5e-7, 2, nullptr, rows);
    const std::string text = log.text();
    // The space after the id keeps one id from matching as the start of a longer one, such as 1 in
    // 12.
    const std::string first = "fix_edge_type0 edge gco_id " + std::to_string(e1) + " ";
    const std::string second = "fix_edge_type0 edge gco_id " + std::to_string(e2) + " ";
    EXPECT_EQ(1, ep_count(text, first)) << text;
    EXPECT_EQ(1, ep_count(text, second)) << text;
    // e1 waits for the edge that moves the surface it relies on.
    EXPECT_LT(text.find(second), text.find(first));
}

TEST(EdgeFixPass, AnUnknownTypeIsReportedAndASharpEdgeIsNotFixedForItsGapAlone)
{
    set_default_translator_options();
    // The edge runs from x = 0 to 10 on the line where z = 0 meets z = 0
    // (the same plane twice); its curve reaches from -1 to 11, so its
    // vertices lie on it and only the after-work would shorten it.
    struct ep_case {
        int type;
        double dist3;
        bool snapped;
        const char *line;
    } cases[] = {
        {4, 0.0, true, "fix edge type 4 required"},  // fixed: none known, after-work all the same
        {2, 1.0, false, nullptr},                    // a gap between the surfaces alone: no fix
        {0, 1.0, true, "fix_edge_type0 edge gco_id"},
    };
    for (const ep_case &c : cases) {
        SCOPED_TRACE(c.type);
        brep_test_store st;
        const int pl = ep_plane(st, 0.0);
        const int curve = st.add(STRING, create_string(302, -1.0, 0.0, 0.0, 11.0, 0.0, 0.0, 304));
        const int e = st.add_edge(curve);
        ep_org(st, e, 1)[0] = 10.0;
        edge_data row = ep_row(e, pl, pl, c.type);
        // The rows of types 2 and 0 carry the same value here and zero gaps to their surfaces, so
        // the type alone decides between them whether the edge is fixed.
        row.tol = c.dist3;
        // The unknown type needs a gap of its own so that the pass sees a fix as required and
        // reaches the report.
        if (c.type == 4)
            row.gap1 = 1.0;
        ef_log log;
        const int r = fix_edges_pass(&st.block, 2.5e-7, 1, nullptr, &row);
        const std::string text = log.text();
        const string *s = static_cast<string *>(st.block.gco_data[curve].entity);
        // The points are stored as x, y, z triples, so index 0 is the x of the start and index 3
        // the x of the end. Snapping cuts the curve from -1 .. 11 back to the vertices at 0 and
        // 10.
        EXPECT_EQ(c.snapped ? 0.0 : -1.0, s->sections[0].points[0]);
        EXPECT_EQ(c.snapped ? 10.0 : 11.0, s->sections[0].points[3]);
        if (c.line) {
            EXPECT_NE(std::string::npos, text.find(c.line)) << text;
        }
        // The unknown type shows up in the log but not in the result, which is 0 in all three
        // cases.
        EXPECT_EQ(0, r);
    }
}

TEST(EdgeFixPass, TheBoxsShiftedEdgeIsPutBackOnItsPlanes)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    kernel_test_reset();
    gco_block st{};
    init_gco_block(&st, 1);
    ASSERT_EQ(0, make_brep_fixture("box", &st));
    brep_damage d{BREP_DAMAGE_SHIFT_EDGE, 5, {5e-4, 5e-4, 0}};
    ASSERT_EQ(0, apply_brep_damage(&st, &d, nullptr));
    int solid = -1;
    for (int id = 0; id < st.num_ents && solid < 0; id++)
        if (st.gco_data[id].header->entity_type == BREPSOL)
            solid = id;
    // The gap is measured to a face, not along the move: 5e-4 in both x and y reads as 5e-4, not
    // as the move's length of about 7.1e-4. This also proves the damage is there before the pass
    // runs.
    EXPECT_NEAR(5e-4, ef_bare_edge_face(&st), 1e-9);
    brep_fixer_rows rows{};
    ASSERT_EQ(0, build_brep_fixer_rows(&st, solid, &rows));
    EXPECT_EQ(0, fix_edges_pass(&st, rows.fix_tol, rows.nedges, rows.verts, rows.edges));
    // The rows hold gaps measured when they were built, so they are freed after the pass and built
    // again before the next one.
    free_brep_fixer_rows(&rows);
    EXPECT_LE(ef_bare_edge_face(&st), 2.5e-7);
    // A second pass finds nothing to do.
    ASSERT_EQ(0, build_brep_fixer_rows(&st, solid, &rows));
    EXPECT_EQ(0, fix_edges_pass(&st, rows.fix_tol, rows.nedges, rows.verts, rows.edges));
    free_brep_fixer_rows(&rows);
    free_gco_block(&st);
}

TEST(EdgeFixPass, OnePassPutsEveryShiftedEdgeOfAHoledPlateBackOnItsSurfaces)
{
    set_default_translator_options();
    gco_block st{};
    init_gco_block(&st, 1);
    ASSERT_EQ(0, make_brep_holed_plate(&st, 2, 0.0, 7));
    int solid = -1;
    for (int id = 0; id < st.num_ents && solid < 0; id++)
        if (st.gco_data[id].header->entity_type == BREPSOL)
            solid = id;
    brep_fixer_rows rows{};
    ASSERT_EQ(0, build_brep_fixer_rows(&st, solid, &rows));
    // This first build serves just to learn the edge count and the tolerance. Both are copied out
    // before the rows are freed, since the damage below makes their measurements stale.
    const int nedges = rows.nedges;
    const double tol = rows.fix_tol;
    free_brep_fixer_rows(&rows);
    // Every edge curve moved by up to 2e-6 (hole circles and straight edges alike).
    for (int i = 1; i <= nedges; i++) {
        // Damage counts edges from 1. The move differs from edge to edge and is nonzero along all
        // three axes: edge 1 moves by (1e-6, -4e-7, 1e-6), edge 2 by (1.5e-6, 6e-7, 1e-6), the
        // latter about 1.9e-6 long.
        brep_damage d{BREP_DAMAGE_SHIFT_EDGE, i, {(1 + i % 3) * 5e-7, (i % 2 ? -4e-7 : 6e-7), 1e-6}};
        ASSERT_EQ(0, apply_brep_damage(&st, &d, nullptr)) << i;
    }
    ASSERT_EQ(0, build_brep_fixer_rows(&st, solid, &rows));
    int off = 0;
    // An edge counts once if it is off either surface. The total must equal the edge count, or the
    // test would not show that the pass repairs each of them.
    for (int i = 0; i < rows.nedges; i++)
        off += rows.edges[i].gap1 > tol || rows.edges[i].gap2 > tol;
    EXPECT_EQ(nedges, off);
    {
        // No rebuild fails on the way.
        ef_log log;
        EXPECT_EQ(0, fix_edges_pass(&st, rows.fix_tol, rows.nedges, rows.verts, rows.edges));
        // The log is checked as well as the result, because the pass can answer 0 with trouble
        // reported in the log, as it does for the unknown type above.
        EXPECT_EQ(std::string::npos, log.text().find("Error")) << log.text();
    }
    free_brep_fixer_rows(&rows);
    ASSERT_EQ(0, build_brep_fixer_rows(&st, solid, &rows));
    for (int i = 0; i < rows.nedges; i++) {
        EXPECT_LE(rows.edges[i].gap1, tol) << rows.edges[i].id;
        EXPECT_LE(rows.edges[i].gap2, tol) << rows.edges[i].id;
        // Small gaps to the surfaces do not show that the curve still meets its end vertices, so
        // that is checked separately on the freshly measured rows.
        EXPECT_EQ(0, check_edge_vertex_dists(&st, &rows.edges[i], rows.verts, tol)) << rows.edges[i].id;
    }
    free_brep_fixer_rows(&rows);
    free_gco_block(&st);
}

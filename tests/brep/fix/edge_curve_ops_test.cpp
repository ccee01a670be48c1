// Edge curves against their vertices and psurface boundaries rewritten:
// a conic's ends snap within their windows only, a pcurve edge wraps
// across the seam of its closed curve, a boundary row takes new points
// after knots that leave the surface as it was (Open CASCADE's knot
// insertion the reference), a Bezier boundary is fitted to an arc, a
// lifted boundary row is pushed back onto its plane within its clamp, and
// the lifted top boundary of psurf_top is fitted back onto its neighbour's
// edge until the bare body's edge-to-face deviation is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brep/fix_passes/edge_curve_ends.h"
#include "brep/fix_passes/psurf_boundary_edges.h"
#include "brep/fix_passes/psurf_boundary_fit.h"
#include "brep/fix_passes/psurf_boundary_points.h"
#include "frame/log/translator_options.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_eval.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/os/vec3.h"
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

const double ec_pi = 3.14159265358979323846;

double *ec_org(brep_test_store &st, int id)
{
    return static_cast<vertex *>(st.block.gco_data[id].entity)->org;
}

edge *ec_edge(brep_test_store &st, int id)
{
    return static_cast<edge *>(st.block.gco_data[id].entity);
}

// An edge row naming the edge only (the snaps read the EDGE record).
edge_data ec_row(int edge_id)
{
    edge_data r{};
    r.id = edge_id;
    r.surf2 = -1;
    return r;
}

// The circle of radius r about the z axis in z = 0, angles a0 .. a1.
conic *ec_arc(double r, double a0, double a1)
{
    const double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return create_conic(200, centre, r, a0, a1, orient);
}

void ec_on_circle(double r, double a, double *P)
{
    P[0] = r * std::cos(a);
    P[1] = r * std::sin(a);
    P[2] = 0.0;
}

// A bicubic NURBS net of nr rows by nc columns, pole (r, c) at f(r, c),
// uniform clamped knots in both directions.
template <class F>
psurface *ec_net(int nc, int nr, int p, F f)
{
    std::vector<double> poles;
    for (int r = 0; r < nr; r++)
        for (int c = 0; c < nc; c++) {
            double P[3];
            f(r, c, P);
            poles.insert(poles.end(), {P[0], P[1], P[2], 1.0});
        }
    auto knots = [p](int n) {
        std::vector<double> k;
        for (int i = 0; i < p - 1; i++)
            k.push_back(0.0);
        for (int i = 0; i <= n - p; i++)
            k.push_back(i);
        for (int i = 0; i < p - 1; i++)
            k.push_back(n - p);
        return k;
    };
    std::vector<double> uk = knots(nc), vk = knots(nr);
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, p, p, nc, nr, poles.data(), 0.0, uk.data(), vk.data(), origin, 0, 0, 0, 0, 0, 0, 0);
}

void ec_eval(psurface *s, double u, double v, double *P)
{
    const double uv[2] = {u, v};
    ASSERT_EQ(0, eval_psurface(s, 1, uv, P));
}

}  // namespace

TEST(EdgeCurveEnds, AConicEndSnapsInsideItsWindowOnly)
{
    // The arc runs from 0.5 to 2.0 rad; each case puts one vertex off an end.
    struct ec_case {
        double start_vertex, end_vertex;  // angles of the two vertices
        double want_start, want_end;
        int check;  // check_edge_vertex_dists afterwards
    } cases[] = {
        {0.0, 2.0, 0.0, 2.0, 0},             // 0.5 rad wider at the start: taken
        {0.5 - 1.5, 2.0, 0.5, 2.0, -1},      // 1.5 rad wider: kept, the vertex off the arc
        {0.55, 2.0 + 0.5, 0.55, 2.5, 0},     // shorter by 0.05 at the start, wider by 0.5 at the end
        {0.5 + 0.2, 2.0 - 0.2, 0.5, 2.0, 0}  // shorter by 0.2 at both ends: kept
    };
    for (const ec_case &c : cases) {
        SCOPED_TRACE(c.start_vertex);
        brep_test_store st;
        const int curve = st.add(CONIC, ec_arc(5.0, 0.5, 2.0));
        const int e = st.add_edge(curve);
        ec_on_circle(5.0, c.start_vertex, ec_org(st, ec_edge(st, e)->vertid[0]));
        ec_on_circle(5.0, c.end_vertex, ec_org(st, ec_edge(st, e)->vertid[1]));
        const edge_data row = ec_row(e);
        EXPECT_EQ(0, snap_conic_ends_to_vertices(&st.block, curve, &row, nullptr));
        const conic *k = static_cast<conic *>(st.block.gco_data[curve].entity);
        EXPECT_NEAR(c.want_start, k->start_angle, 1e-9);
        EXPECT_NEAR(c.want_end, k->end_angle, 1e-9);
        EXPECT_EQ(c.check, check_edge_vertex_dists(&st.block, &row, nullptr, 1e-7));
    }
}

TEST(EdgeCurveEnds, APcurveEdgeWrapsAcrossTheSeamOfItsClosedCurve)
{
    brep_test_store st;
    pcurve *pc = nullptr;
    conic *circle = ec_arc(5.0, 0.0, 2 * ec_pi);
    ASSERT_EQ(0, convert_conic_to_rational_pcurve(circle, &pc));
    free_conic(&circle);
    const int curve = st.add(PCURVE, pc);
    const int e = st.add_edge(curve);
    // From 300 degrees round through 0 to 60 degrees.
    double *V1 = ec_org(st, ec_edge(st, e)->vertid[0]), *V2 = ec_org(st, ec_edge(st, e)->vertid[1]);
    ec_on_circle(5.0, 5 * ec_pi / 3, V1);
    ec_on_circle(5.0, ec_pi / 3, V2);
    const edge_data row = ec_row(e);
    EXPECT_EQ(0, check_edge_vertex_dists(&st.block, &row, nullptr, 1e-7));
    ASSERT_EQ(0, snap_pcurve_ends_to_vertices(&st.block, curve, &row, nullptr));
    ASSERT_EQ(PCURVE, st.block.gco_data[curve].header->entity_type);
    const double at[3] = {0.0, 0.5, 1.0};
    double P[9];
    ASSERT_EQ(0, eval_gco_curve(st.block.gco_data, curve, 3, at, 1, P));
    const double mid[3] = {5.0, 0.0, 0.0};
    EXPECT_LT(dist(P, V1), 1e-12);
    EXPECT_LT(dist(P + 6, V2), 1e-12);
    EXPECT_LT(dist(P + 3, mid), 1e-9);
    // The vertices lie on the new curve too.
    EXPECT_EQ(0, check_edge_vertex_dists(&st.block, &row, nullptr, 1e-9));
}

TEST(EdgeCurveEnds, AClosedEdgeKeepsItsPcurveAndAnOpenOneIsNotStretched)
{
    // An edge with one vertex at both ends: nothing changes.
    {
        brep_test_store st;
        pcurve *pc = nullptr;
        conic *circle = ec_arc(5.0, 0.0, 2 * ec_pi);
        ASSERT_EQ(0, convert_conic_to_rational_pcurve(circle, &pc));
        free_conic(&circle);
        const int curve = st.add(PCURVE, pc);
        const int e = st.add_edge(curve);
        ec_edge(st, e)->vertid[1] = ec_edge(st, e)->vertid[0];
        ec_on_circle(5.0, 1.0, ec_org(st, ec_edge(st, e)->vertid[0]));
        pcurve *before = copy_pcurve(&pc);
        const edge_data row = ec_row(e);
        EXPECT_EQ(0, snap_pcurve_ends_to_vertices(&st.block, curve, &row, nullptr));
        EXPECT_EQ(1, check_pcurves_equal(before, static_cast<pcurve *>(st.block.gco_data[curve].entity), 0.0));
        free_pcurve(&before);
    }
    // A straight pcurve 0 .. 10 along x; its end vertex 2 past the end and
    // 1e-3 off the line: the curve keeps its length and its end pole moves
    // onto the vertex, by no more than the vertex's distance from the end.
    {
        brep_test_store st;
        string *line = create_string(302, 0.0, 0.0, 0.0, 10.0, 0.0, 0.0, 304);
        pcurve *pc = nullptr;
        ASSERT_EQ(0, string_to_pcurve(line, &pc));
        free_string(&line);
        const int curve = st.add(PCURVE, pc);
        const int e = st.add_edge(curve);
        double *V1 = ec_org(st, ec_edge(st, e)->vertid[0]), *V2 = ec_org(st, ec_edge(st, e)->vertid[1]);
        V1[0] = 1.0;
        V2[0] = 12.0, V2[1] = 1e-3;
        const edge_data row = ec_row(e);
        EXPECT_EQ(0, snap_pcurve_ends_to_vertices(&st.block, curve, &row, nullptr));
        const double at[2] = {0.0, 1.0};
        double P[6];
        ASSERT_EQ(0, eval_gco_curve(st.block.gco_data, curve, 2, at, 1, P));
        EXPECT_LT(dist(P, V1), 1e-12);
        EXPECT_LT(dist(P + 3, V2), 1e-12);
    }
}

TEST(PsurfBoundaryPoints, KnotsGoInFirstAndOnlyTheBoundaryTakesThePoints)
{
    // A bicubic 4 x 4 net with a bump; two u knots make the rows 6 long.
    auto bump = [](int r, int c, double *P) {
        P[0] = c * 1.0, P[1] = r * 1.5, P[2] = (r == 1 || r == 2) && (c == 1 || c == 2) ? 0.7 : 0.1 * c;
    };
    psurface *s = ec_net(4, 4, 3, bump);
    psurface *old = copy_psurface(&s);
    const double knots[2] = {0.3, 0.55};
    const int once[2] = {1, 1};
    ASSERT_EQ(0, insert_psurface_net_knots(s, true, knots, once, 2));
    EXPECT_EQ(6, s->ncols);
    EXPECT_EQ(4, s->nrows);
    // The refined net is the same surface.
    double worst = 0.0;
    for (int i = 0; i < 1000; i++) {
        const double u = (i % 40) / 39.0, v = (i / 40) / 24.0;
        double A[3], B[3];
        ec_eval(old, u, v, A);
        ec_eval(s, u, v, B);
        worst = std::fmax(worst, dist(A, B));
    }
    EXPECT_LT(worst, 1e-12);
    // The same across the rows (v), a knot twice among them.
    psurface *sv = copy_psurface(&old);
    const double vknots[2] = {0.25, 0.7};
    const int twice[2] = {2, 1};
    ASSERT_EQ(0, insert_psurface_net_knots(sv, false, vknots, twice, 2));
    EXPECT_EQ(7, sv->nrows);
    worst = 0.0;
    for (int i = 0; i < 1000; i++) {
        const double u = (i % 40) / 39.0, v = (i / 40) / 24.0;
        double A[3], B[3];
        ec_eval(old, u, v, A);
        ec_eval(sv, u, v, B);
        worst = std::fmax(worst, dist(A, B));
    }
    EXPECT_LT(worst, 1e-12);
    free_psurface(&sv);
#ifdef QX_HAVE_OCCT
    // Open CASCADE inserts the same knots into the same net.
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) {
            double P[3];
            bump(r, c, P);
            poles.SetValue(c + 1, r + 1, gp_Pnt(P[0], P[1], P[2]));
        }
    TColStd_Array1OfReal k(1, 2);
    TColStd_Array1OfInteger m(1, 2);
    k(1) = 0, k(2) = 1, m(1) = 4, m(2) = 4;
    Handle(Geom_BSplineSurface) ref = new Geom_BSplineSurface(poles, k, k, m, m, 3, 3);
    ref->InsertUKnot(0.3, 1, 1e-12);
    ref->InsertUKnot(0.55, 1, 1e-12);
    ASSERT_EQ(6, ref->NbUPoles());
    for (int c = 0; c < 6; c++)
        for (int r = 0; r < 4; r++) {
            const gp_Pnt q = ref->Pole(c + 1, r + 1);
            const double *P = s->rows[r] + GCO_POLE_SIZE * c;
            EXPECT_NEAR(q.X(), P[0], 1e-12);
            EXPECT_NEAR(q.Y(), P[1], 1e-12);
            EXPECT_NEAR(q.Z(), P[2], 1e-12);
        }
#endif
    // The same through fix_psurf_to_points with six new points for row 0:
    // every row has 6 poles, row 0 is the points, the other rows are the
    // refined net's.
    psurface *t = copy_psurface(&old);
    std::vector<double> pts, w;
    for (int i = 0; i < 6; i++)
        pts.insert(pts.end(), {i * 0.6, -0.25, 0.05 * i}), w.push_back(1.0);
    ASSERT_EQ(0, fix_psurf_to_points(t, 3, pts.data(), w.data(), 6, knots, 2));
    ASSERT_EQ(6, t->ncols);
    for (int c = 0; c < 6; c++) {
        EXPECT_EQ(pts[3 * c + 1], t->rows[0][GCO_POLE_SIZE * c + 1]);
        for (int r = 1; r < 4; r++)
            for (int x = 0; x < 3; x++)
                EXPECT_EQ(s->rows[r][GCO_POLE_SIZE * c + x], t->rows[r][GCO_POLE_SIZE * c + x]);
    }
    // A count that does not match is refused with the surface as it was;
    // with no knots only the boundary moves (a last column here).
    EXPECT_EQ(-1, fix_psurf_to_points(t, 3, pts.data(), w.data(), 5, knots, 2));
    EXPECT_EQ(-1, fix_psurf_to_points(t, 2, pts.data(), w.data(), 5, nullptr, 0));
    EXPECT_EQ(6, t->ncols);
    std::vector<double> col = {9, 0, 0, 9, 1, 0, 9, 2, 0, 9, 3, 0};
    const double cw[4] = {1, 0.5, 0.5, 1};
    ASSERT_EQ(0, fix_psurf_to_points(t, 2, col.data(), cw, 4, nullptr, 0));
    for (int r = 0; r < 4; r++) {
        EXPECT_EQ(9.0, t->rows[r][GCO_POLE_SIZE * 5]);
        EXPECT_EQ(cw[r], t->rows[r][GCO_POLE_SIZE * 5 + 3]);
        EXPECT_EQ(r == 0 ? pts[12] : s->rows[r][GCO_POLE_SIZE * 4], t->rows[r][GCO_POLE_SIZE * 4]);
    }
    free_psurface(&t);
    free_psurface(&old);
    free_psurface(&s);
}

TEST(PsurfBoundaryFit, ABezierBoundaryFollowsAnArcWithExactEnds)
{
    set_default_translator_options();
    gco_block st{};
    init_gco_block(&st, 1);
    // Rows of a cubic Bezier net at z = r; row 0 a straight chord between
    // the ends of a quarter circle of radius 10.
    psurface *s =
        ec_net(4, 4, 3, [](int r, int c, double *P) { P[0] = 10.0 - 10.0 * c / 3.0, P[1] = 10.0 * c / 3.0, P[2] = r; });
    psurface *old = copy_psurface(&s);
    pcurve *arc = nullptr;
    conic *quarter = ec_arc(10.0, 0.0, ec_pi / 2);
    ASSERT_EQ(0, convert_conic_to_rational_pcurve(quarter, &arc));
    free_conic(&quarter);
    std::vector<double> pts, w(4, 1.0);
    for (int c = 0; c < 4; c++)
        for (int x = 0; x < 3; x++)
            pts.push_back(s->rows[0][GCO_POLE_SIZE * c + x]);
    std::vector<double> knots(s->uknots, s->uknots + 6);
    const double tol = 1e-7;
    ASSERT_EQ(0, fit_psurf_edge_to_pcurve(&st, s, 3, arc, 1, tol, pts.data(), pts.data() + 9, 4, 3, knots.data(),
                                          pts.data(), w.data(), 0, 0));
    EXPECT_GT(s->ncols, 4);
    EXPECT_EQ(4, s->nrows);
    // Row 0 lies on the arc; its end poles are the arc's ends exactly.
    double worst = 0.0;
    for (int i = 0; i < 1000; i++) {
        double P[3];
        ec_eval(s, i / 999.0, 0.0, P);
        worst = std::fmax(worst, std::fabs(std::hypot(P[0], P[1]) - 10.0) + std::fabs(P[2]));
    }
    EXPECT_LT(worst, 1e-7);
    const double *first = s->rows[0], *last = s->rows[0] + GCO_POLE_SIZE * (s->ncols - 1);
    EXPECT_NEAR(10.0, first[0], 1e-12);
    EXPECT_NEAR(0.0, first[1], 1e-12);
    EXPECT_NEAR(0.0, last[0], 1e-12);
    EXPECT_NEAR(10.0, last[1], 1e-12);
    // The other rows got the knots, not a new shape: the last row is as it was.
    for (int i = 0; i <= 20; i++) {
        double A[3], B[3];
        ec_eval(old, i / 20.0, 1.0, A);
        ec_eval(s, i / 20.0, 1.0, B);
        EXPECT_LT(dist(A, B), 1e-12);
    }
    free_pcurve(&arc);
    free_psurface(&old);
    free_psurface(&s);
    free_gco_block(&st);
}

TEST(PsurfBoundaryEdges, ALiftedRowIsPushedBackOntoItsPlaneWithinTheClamp)
{
    // A flat 4 x 4 net in z = 0 over 0 .. 3 whose last row (v max, y = 3)
    // is lifted 1e-3 off the plane y = 3; the edge runs along that row.
    struct ec_case {
        double K;     // the edge row's largest gap
        double left;  // the row's distance from the plane afterwards
    } cases[] = {{1e-3, 0.0}, {2e-4, 6e-4}};
    for (const ec_case &c : cases) {
        SCOPED_TRACE(c.K);
        brep_test_store st;
        const int s = st.add(PSURFACE, ec_net(4, 4, 3, [](int r, int col, double *P) {
                                 P[0] = col, P[1] = r + (r == 3 ? 1e-3 : 0.0), P[2] = 0.0;
                             }));
        const double org[3] = {0, 3, 0}, u[3] = {0, 0, 1}, v[3] = {1, 0, 0};
        const int pl = st.add(PLANE, create_plane(2500, 0.0, 1.0, 0.0, -3.0, org, u, v));
        const int curve = st.add(STRING, create_string(302, 0.0, 3.001, 0.0, 3.0, 3.001, 0.0, 304));
        const int e = st.add_edge(curve);
        double *V1 = ec_org(st, ec_edge(st, e)->vertid[0]), *V2 = ec_org(st, ec_edge(st, e)->vertid[1]);
        V1[1] = V2[1] = 3.001;
        V2[0] = 3.0;
        edge_data row = ec_row(e);
        row.gap1 = c.K;
        ASSERT_EQ(0, push_psurf_boundary_onto_plane(&st.block, s, 4, pl, &row));
        const psurface *q = static_cast<psurface *>(st.block.gco_data[s].entity);
        for (int col = 0; col < 4; col++) {
            EXPECT_NEAR(3.0 + c.left, q->rows[3][GCO_POLE_SIZE * col + 1], 1e-15);
            EXPECT_EQ(2.0, q->rows[2][GCO_POLE_SIZE * col + 1]);
        }
        // The edge's curve is now the boundary.
        ASSERT_EQ(PCURVE, st.block.gco_data[curve].header->entity_type);
        const double at = 0.5;
        double P[3];
        ASSERT_EQ(0, eval_gco_curve(st.block.gco_data, curve, 1, &at, 1, P));
        EXPECT_NEAR(3.0 + c.left, P[1], 1e-12);
    }
    // A boundary row lying on its neighbour gives no direction: refused,
    // nothing moved.
    brep_test_store st;
    const int s = st.add(
        PSURFACE, ec_net(4, 4, 3, [](int r, int col, double *P) { P[0] = col, P[1] = r == 3 ? 2.0 : r, P[2] = 0.0; }));
    const double org[3] = {0, 3, 0}, u[3] = {0, 0, 1}, v[3] = {1, 0, 0};
    const int pl = st.add(PLANE, create_plane(2500, 0.0, 1.0, 0.0, -3.0, org, u, v));
    const int curve = st.add(STRING, create_string(302, 0.0, 2.0, 0.0, 3.0, 2.0, 0.0, 304));
    const int e = st.add_edge(curve);
    ec_org(st, ec_edge(st, e)->vertid[0])[1] = 2.0;
    double *V2 = ec_org(st, ec_edge(st, e)->vertid[1]);
    V2[0] = 3.0, V2[1] = 2.0;
    edge_data row = ec_row(e);
    row.gap1 = 1.0;
    EXPECT_EQ(-1, push_psurf_boundary_onto_plane(&st.block, s, 4, pl, &row));
    EXPECT_EQ(2.0, static_cast<psurface *>(st.block.gco_data[s].entity)->rows[3][1]);
    EXPECT_EQ(STRING, st.block.gco_data[curve].header->entity_type);
}

TEST(PsurfBoundaryFit, TheLiftedTopBoundaryOfPsurfTopIsFittedBackOntoItsEdge)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    kernel_test_reset();
    gco_block st{};
    init_gco_block(&st, 1);
    ASSERT_EQ(0, make_brep_fixer_fixture("psurf_top", &st));
    int top = -1;
    for (int id = 0; id < st.num_ents && top < 0; id++)
        if (st.gco_data[id].header->entity_type == PSURFACE)
            top = id;
    ASSERT_GE(top, 0);
    psurface *s = static_cast<psurface *>(st.gco_data[top].entity);
    // Row 0 (y = 0) lifted 5e-4.
    for (int c = 0; c < s->ncols; c++)
        s->rows[0][GCO_POLE_SIZE * c + 2] += 5e-4;
    free_psurface_cache(&s->cache);
    // The edge along y = 0 at the top: a straight curve from (0,0,4) to (2,0,4).
    int edge_id = -1;
    for (int id = 0; id < st.num_ents && edge_id < 0; id++) {
        if (st.gco_data[id].header->entity_type != EDGE)
            continue;
        const edge *ed = static_cast<const edge *>(st.gco_data[id].entity);
        const double *a = static_cast<vertex *>(st.gco_data[ed->vertid[0]].entity)->org;
        const double *b = static_cast<vertex *>(st.gco_data[ed->vertid[1]].entity)->org;
        if (a[1] == 0 && b[1] == 0 && a[2] == 4 && b[2] == 4)
            edge_id = id;
    }
    ASSERT_GE(edge_id, 0);
    EXPECT_NEAR(5e-4, ef_bare_edge_face(&st), 1e-6);
    // The neighbour's edge curve as the target pcurve.
    const int curve = static_cast<const edge *>(st.gco_data[edge_id].entity)->curvid;
    ASSERT_EQ(STRING, st.gco_data[curve].header->entity_type);
    pcurve *target = nullptr;
    ASSERT_EQ(0, string_to_pcurve(static_cast<string *>(st.gco_data[curve].entity), &target));
    std::vector<double> pts, w;
    for (int c = 0; c < s->ncols; c++) {
        for (int x = 0; x < 3; x++)
            pts.push_back(s->rows[0][GCO_POLE_SIZE * c + x] + s->origin[x]);
        w.push_back(1.0);
    }
    std::vector<double> knots(s->uknots, s->uknots + s->ncols + s->degree_u - 1);
    const double tol = 2.5e-7;
    EXPECT_EQ(0, fit_psurf_edge_to_pcurve(&st, s, 3, target, 1, tol, pts.data(), pts.data(), s->ncols, s->degree_u,
                                          knots.data(), pts.data(), w.data(), 0, 0));
    EXPECT_LE(ef_bare_edge_face(&st), 2.5e-7);
    free_pcurve(&target);
    free_gco_block(&st);
}

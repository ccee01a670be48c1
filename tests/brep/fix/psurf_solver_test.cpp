// The psurface solver and its fixes: the pole net deformed to moved
// corners by the bilinear blend of their displacements; an arc boundary
// written as exact rational poles below 120 degrees and through its pcurve
// beyond; corners on two constraint curves meeting at a flat angle taken
// to the midpoint of their feet; corner snaps at the tolerance's edge; a
// boundary on a neighbour's interior u line solved along constant u;
// repeated constraints on one boundary replacing or keeping as their types
// say; and psurf_top's perturbed top solved back against its side planes
// end to end; a twin row is left to the twin split.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "brep/fix_passes/edge_fix_pass.h"
#include "brep/fix_passes/multi_surface_vertices.h"
#include "brep/fix_solvers/plane_solver.h"
#include "brep/fix_solvers/psurf_boundary_kind.h"
#include "brep/fix_solvers/psurf_constraint_fix.h"
#include "brep/fix_solvers/psurf_corner_fixes.h"
#include "brep/fix_solvers/psurf_corner_snap.h"
#include "brep/fix_solvers/psurf_solver.h"
#include "brep/fix_passes/vertex_origin_pass.h"
#include "brep/fix_passes/zero_length_edges.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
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
#include "geometry/entity_ops/surface_eval.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/support/store/brep_constraint_rows.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"

#ifdef QX_HAVE_OCCT
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp_Ax2.hxx>
#endif

namespace {

const double kPstPi = 3.14159265358979323846;

// What fn writes to the progress file with the fixer's debug lines on.
std::string pst_logged(const std::function<void()> &fn)
{
    const int debug = translator_options.fix_solid_debug;
    translator_options.fix_solid_debug = 1;
    const std::string out = prep_run_logged([&] {
        g_run_log.progress_debug_enabled = 1;
        g_run_log.progress_info_enabled = 1;
        fn();
    });
    translator_options.fix_solid_debug = debug;
    return out;
}

// A NURBS psurface of ncols x nrows poles given by at(row, col, xyz), the
// same clamped knots both ways (degrees from them).
psurface *pst_net(int pu, int pv, int ncols, int nrows, const std::vector<double> &uk, const std::vector<double> &vk,
                  const std::function<void(int, int, double *)> &at)
{
    std::vector<double> poles(4 * ncols * nrows);
    for (int r = 0; r < nrows; r++)
        for (int c = 0; c < ncols; c++) {
            double *p = &poles[4 * (ncols * r + c)];
            at(r, c, p);
            p[3] = 1.0;
        }
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, pu, pv, ncols, nrows, poles.data(), 0.0, uk.data(), vk.data(), origin, 0, 0, 0, 0, 0, 0,
                           0);
}

const std::vector<double> kPstBezier3 = {0, 0, 0, 1, 1, 1};

double *pst_pole(psurface *s, int row, int col)
{
    return s->rows[row] + GCO_POLE_SIZE * col;
}

int pst_add(gco_block &s, int type, void *record)
{
    return add_brep_fixture_entry(&s, type, record, 'g');
}

int pst_vertex(gco_block &s, double x, double y, double z)
{
    const double X[3] = {x, y, z};
    return pst_add(s, VERTEX, create_vertex(2300, X, 0, 0, nullptr));
}

int pst_line(gco_block &s, const double a[3], const double b[3])
{
    return pst_add(s, STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304));
}

int pst_edge(gco_block &s, int curve, int v0, int v1)
{
    const int32_t faces[2] = {-1, -1}, verts[2] = {v0, v1};
    return pst_add(s, EDGE, create_edge(2200, curve, 0, faces, verts));
}

int pst_plane(gco_block &s, const double n[3], const double org[3], const double u[3], const double v[3])
{
    const double d = -(n[0] * org[0] + n[1] * org[1] + n[2] * org[2]);
    return pst_add(s, PLANE, create_plane(2500, n[0], n[1], n[2], d, org, u, v));
}

// An arc of radius 2 about the origin in the xy plane, angles a0 .. a1.
conic *pst_arc(double a0, double a1)
{
    const double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return create_conic(200, centre, 2.0, a0, a1, orient);
}

// A quadratic x linear net whose first row (code 3) is to become an arc
// of radius 2 from angle 0 to `span`; its poles start near the chord.
psurface *pst_arc_net(double span)
{
    const std::vector<double> uk = {0, 0, 1, 1}, vk = {0, 1};
    return pst_net(2, 1, 3, 2, uk, vk, [&](int r, int c, double *p) {
        const double a = span * c / 2;
        p[0] = 1.9 * std::cos(a), p[1] = 1.9 * std::sin(a), p[2] = r;
    });
}

// The boundary poles of code 3 (first row) as the fixes take them.
std::vector<double> pst_row0(const psurface *s)
{
    std::vector<double> out(s->rows[0], s->rows[0] + GCO_POLE_SIZE * s->ncols);
    for (int j = 0; j < s->ncols; j++)
        for (int i = 0; i < 3; i++)
            out[GCO_POLE_SIZE * j + i] += s->origin[i];
    return out;
}

// Largest distance from the radius-2 circle about z (and from z = 0) of
// the surface's first row sampled at 101 points.
double pst_off_circle(const psurface *s)
{
    double worst = 0.0;
    for (int i = 0; i <= 100; i++) {
        const double uv[2] = {
            s->uknots[0] + (s->uknots[gco_knot_count(s->ncols, s->degree_u) - 1] - s->uknots[0]) * i / 100.0,
            s->vknots[0]};
        double P[3];
        if (eval_psurface(s, 1, uv, P) != 0)
            return 1e9;
        worst = std::max(worst, std::fabs(std::hypot(P[0], P[1]) - 2.0) + std::fabs(P[2]));
    }
    return worst;
}

}  // namespace

TEST(PsurfSolver, TheNetFollowsAMovedCornerByTheBilinearBlend)
{
    // A uniform flat 4 x 4 cubic net: chord parameters are the Greville
    // values k / 3 and l / 3, so pole (k, l) moves by (1 - u)(1 - v) d0.
    psurface *s =
        pst_net(3, 3, 4, 4, kPstBezier3, kPstBezier3, [](int r, int c, double *p) { p[0] = c, p[1] = r, p[2] = 0; });
    std::vector<double> before(s->rows[0], s->rows[0] + 64);
    double corners[12] = {0, 0, 0, 3, 0, 0, 0, 3, 0, 3, 3, 0};
    const double d0[3] = {0.01, -0.02, 0.03};
    for (int i = 0; i < 3; i++)
        corners[i] += d0[i];
    const int all[4] = {1, 1, 1, 1};
    deform_psurf_net_to_corners(s, corners, all);
    for (int k = 0; k < 4; k++)
        for (int l = 0; l < 4; l++) {
            const double u = l / 3.0, v = k / 3.0;
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(before[16 * k + 4 * l + i] + (1 - u) * (1 - v) * d0[i], pst_pole(s, k, l)[i], 1e-15)
                    << k << " " << l << " " << i;
            EXPECT_EQ(1.0, pst_pole(s, k, l)[3]);
        }
    // A collapsed first column (all its poles at one point) takes the last
    // column's parameters, so the blend still runs 0 .. 1 along it.
    psurface *t = pst_net(3, 3, 4, 4, kPstBezier3, kPstBezier3,
                          [](int r, int c, double *p) { p[0] = c, p[1] = c == 0 ? 0 : r, p[2] = 0; });
    double tc[12] = {0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 3, 0};
    tc[11] = 0.3;  // corner 3 lifted
    deform_psurf_net_to_corners(t, tc, all);
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(0.3 * k / 3.0, pst_pole(t, k, 3)[2], 1e-15) << k;
    free_psurface(&t);
    free_psurface(&s);
}

TEST(PsurfSolver, AQuarterCircleOnAQuadraticBoundaryGetsItsExactRationalPoles)
{
    set_default_translator_options();
    gco_block st{};
    init_gco_block(&st, 1);
    psurface *s = pst_arc_net(kPstPi / 2);
    void *curve = pst_arc(0, kPstPi / 2);
    int kind = CONIC;
    const double A[3] = {2, 0, 0}, B[3] = {0, 2, 0};
    const std::vector<double> poles = pst_row0(s);
    const double knots[4] = {0, 0, 1, 1};
    ASSERT_EQ(0, fix_psurf_edge_conic(&st, s, 3, &curve, &kind, 1, 1e-7, A, B, 3, 2, knots, poles.data()));
    EXPECT_EQ(CONIC, kind);  // the ends met the corners: no pcurve
    const std::vector<double> row = pst_row0(s);
    const double expect[3][4] = {{2, 0, 0, 1}, {2, 2, 0, std::sqrt(0.5)}, {0, 2, 0, 1}};
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(expect[j][i], row[4 * j + i], 1e-15) << j << " " << i;
    EXPECT_LE(pst_off_circle(s), 1e-12);
#ifdef QX_HAVE_OCCT
    Handle(Geom_Circle) circle = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), 2.0);
    Handle(Geom_TrimmedCurve) arc = new Geom_TrimmedCurve(circle, 0, kPstPi / 2);
    Handle(Geom_BSplineCurve) ref = GeomConvert::CurveToBSplineCurve(arc, Convert_TgtThetaOver2_1);
    ASSERT_EQ(3, ref->NbPoles());
    for (int j = 0; j < 3; j++) {
        const gp_Pnt P = ref->Pole(j + 1);
        EXPECT_NEAR(P.X(), row[4 * j], 1e-12);
        EXPECT_NEAR(P.Y(), row[4 * j + 1], 1e-12);
        EXPECT_NEAR(P.Z(), row[4 * j + 2], 1e-12);
        EXPECT_NEAR(ref->Weight(j + 1), row[4 * j + 3], 1e-12);
    }
#endif
    conic *c = static_cast<conic *>(curve);
    free_conic(&c);
    free_psurface(&s);
    free_gco_block(&st);
}

TEST(PsurfSolver, WideArcsAndCubicBoundariesGoThroughTheConicsPcurve)
{
    set_default_translator_options();
    struct {
        double span;
        bool cubic;
    } cases[] = {
        {150.0, false},  // middle weight cos 75 degrees: the pcurve route
        {119.0, false},  // still the three-pole form
        {90.0, true},    // a cubic boundary always takes the pcurve
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.span);
        gco_block st{};
        init_gco_block(&st, 1);
        const double span = c.span * kPstPi / 180.0;
        psurface *s = c.cubic ? pst_net(3, 1, 4, 2, kPstBezier3, {0, 1},
                                        [&](int r, int col, double *p) {
                                            const double a = span * col / 3;
                                            p[0] = 1.9 * std::cos(a), p[1] = 1.9 * std::sin(a), p[2] = r;
                                        })
                              : pst_arc_net(span);
        void *curve = pst_arc(0, span);
        int kind = CONIC;
        const double A[3] = {2, 0, 0}, B[3] = {2 * std::cos(span), 2 * std::sin(span), 0};
        const std::vector<double> poles = pst_row0(s);
        const int n = s->ncols, p = s->degree_u;
        const std::vector<double> knots(s->uknots, s->uknots + gco_knot_count(n, p));
        int result = -1;
        const std::string log = pst_logged([&] {
            result = fix_psurf_edge_conic(&st, s, 3, &curve, &kind, 1, 1e-7, A, B, n, p, knots.data(), poles.data());
        });
        EXPECT_EQ(0, result) << log;
        const bool route = c.span >= 120.0 || c.cubic;
        EXPECT_EQ(route ? PCURVE : CONIC, kind);
        EXPECT_EQ(route, log.find("use pcurve") != std::string::npos) << log;
        EXPECT_LE(pst_off_circle(s), route ? 1e-6 : 1e-12);
        // Every weight stays positive.
        for (int j = 0; j < s->ncols; j++)
            EXPECT_GT(pst_pole(s, 0, j)[3], 0.0);
        if (kind == PCURVE) {
            pcurve *pc = static_cast<pcurve *>(curve);
            free_pcurve(&pc);
        } else {
            conic *cc = static_cast<conic *>(curve);
            free_conic(&cc);
        }
        free_psurface(&s);
        free_gco_block(&st);
    }
}

TEST(PsurfSolver, ACornerBetweenSurfacesMeetingTooFlatGoesToTheMidpointOfItsFeet)
{
    set_default_translator_options();
    for (const double angle : {kPstPi / 2, 0.1}) {
        SCOPED_TRACE(angle);
        gco_block st{};
        init_gco_block(&st, 1);
        // Boundary 3 on the x axis in z = 0; boundary 1 on a line through
        // the origin in the plane turned by `angle` about the x axis.
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
        const double w[3] = {0, std::cos(angle), std::sin(angle)}, n2[3] = {0, -std::sin(angle), std::cos(angle)};
        const int p1 = pst_plane(st, z, o, x, y), p2 = pst_plane(st, n2, o, x, w);
        const double a0[3] = {-1, 0, 0}, a1[3] = {3, 0, 0};
        const double b0[3] = {0, -w[1], -w[2]}, b1[3] = {0, 3 * w[1], 3 * w[2]};
        string *L1 = create_string(302, a0[0], a0[1], a0[2], a1[0], a1[1], a1[2], 304);
        string *L2 = create_string(302, b0[0], b0[1], b0[2], b1[0], b1[1], b1[2], 304);
        const int fixed[4] = {1, 0, 1, 0}, kinds[4] = {STRING, 0, STRING, 0}, surfs[4] = {p2, 0, p1, 0};
        void *const curves[4] = {L2, nullptr, L1, nullptr};
        double corners[12] = {0.01, 0.02, 0.03, 2, 0.01, 0.01, 0.01, 2, 0.01, 2, 2, 0};
        const double C[3] = {0.01, 0.02, 0.03};
        ASSERT_EQ(0, fix_psurf_corners(&st, fixed, curves, kinds, surfs, corners, 2.5e-7));
        // The two feet of the corner.
        const double F1[3] = {0.01, 0, 0};
        const double s2 = C[0] * 0 + C[1] * w[1] + C[2] * w[2];
        const double F2[3] = {0, s2 * w[1], s2 * w[2]};
        if (angle > 1) {
            // Square planes (z = 0 and y = 0): onto their common line, the
            // x axis.
            EXPECT_NEAR(0.0, corners[1], 1e-9);
            EXPECT_NEAR(0.0, corners[2], 1e-9);
        } else {
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(0.5 * (F1[i] + F2[i]), corners[i], 1e-12) << i;
        }
        // Corner 1 on boundary 3 alone goes to its foot; corner 3 on none
        // stays.
        EXPECT_NEAR(2.0, corners[3], 1e-12);
        EXPECT_NEAR(0.0, corners[4], 1e-12);
        EXPECT_NEAR(0.0, corners[5], 1e-12);
        EXPECT_EQ(2.0, corners[9]);
        EXPECT_EQ(0.0, corners[11]);
        // A curve of a kind that is no constraint curve refuses the fix and
        // leaves every corner as it was.
        double again[12];
        std::copy(corners, corners + 12, again);
        again[0] += 0.5;
        const int bad[4] = {STRING, 0, 9, 0};
        double keep[12];
        std::copy(again, again + 12, keep);
        EXPECT_EQ(-1, fix_psurf_corners(&st, fixed, curves, bad, surfs, again, 2.5e-7));
        for (int i = 0; i < 12; i++)
            EXPECT_EQ(keep[i], again[i]);
        free_string(&L1);
        free_string(&L2);
        free_gco_block(&st);
    }
}

TEST(PsurfSolver, ACornerSnapsOnlyStrictlyInsideItsTolerance)
{
    set_default_translator_options();
    // The first distance x whose square reaches the tolerance 0.0006.
    double x = std::sqrt(0.0006);
    while (x * x < 0.0006)
        x = std::nextafter(x, 1.0);
    while (std::nextafter(x, 0.0) * std::nextafter(x, 0.0) >= 0.0006)
        x = std::nextafter(x, 0.0);
    for (const double d : {x, std::nextafter(x, 0.0)}) {
        gco_block st{};
        init_gco_block(&st, 1);
        const int surf =
            pst_add(st, PSURFACE,
                    pst_net(1, 1, 2, 2, {0, 1}, {0, 1}, [](int r, int c, double *p) { p[0] = c, p[1] = r, p[2] = 0; }));
        const int v0 = pst_vertex(st, d, 0, 0), v1 = pst_vertex(st, 0, 5, 0);
        const double a[3] = {d, 0, 0}, b[3] = {0, 5, 0};
        edge_data row{};
        row.id = pst_edge(st, pst_line(st, a, b), v0, v1);
        psurface *s = static_cast<psurface *>(st.gco_data[surf].entity);
        const int none[4] = {0, 0, 0, 0}, one[4] = {1, 0, 0, 0}, edges[4] = {0, -1, -1, -1};
        // A corner with a constrained boundary is never snapped.
        EXPECT_EQ(0, fix_psurf_vertex_corners(&st, surf, &row, nullptr, one, edges));
        EXPECT_EQ(0.0, pst_pole(s, 0, 0)[0]);
        EXPECT_EQ(0, fix_psurf_vertex_corners(&st, surf, &row, nullptr, none, edges));
        EXPECT_EQ(d == x ? 0.0 : d, pst_pole(s, 0, 0)[0]) << d;
        EXPECT_EQ(1.0, pst_pole(s, 0, 0)[3]);
        // The other corners had no vertex in reach.
        EXPECT_EQ(1.0, pst_pole(s, 1, 1)[0]);
        EXPECT_EQ(-1, fix_psurf_vertex_corners(&st, v0, &row, nullptr, none, edges));
        free_gco_block(&st);
    }
}

namespace {

// A wall x = 1 (u along y from 0 to 2, v along z from 0 to 1, bicubic
// Bezier) whose first row (code 3) is lifted and pushed off, standing on
// neighbours that the test adds; the fixer rows of the wall's face.
struct pst_wall {
    gco_block st{};
    int wall = -1;
    std::vector<edge_data> edges;
    std::vector<vertex_data> verts;
    face_data face{};
    std::vector<int> edge_rows;
    constraint *table = nullptr;
    int nrows = 0;

    pst_wall()
    {
        set_default_translator_options();
        init_gco_block(&st, 1);
        wall = pst_add(st, PSURFACE, pst_net(3, 3, 4, 4, kPstBezier3, kPstBezier3, [](int r, int c, double *p) {
                           p[0] = r == 0 ? 1.0002 : 1.0, p[1] = 2.0 * c / 3, p[2] = r == 0 ? 3e-4 : r / 3.0;
                       }));
    }
    ~pst_wall()
    {
        free_constraint_table(table, nrows);
        free_gco_block(&st);
    }
    psurface *surface() { return static_cast<psurface *>(st.gco_data[wall].entity); }
    // A vertex row for a new VERTEX.
    int vertex_row(double x, double y, double z)
    {
        vertex_data v{};
        v.id = pst_vertex(st, x, y, z);
        v.cparam1 = v.cparam2 = -1.0;
        verts.push_back(v);
        return static_cast<int>(verts.size()) - 1;
    }
    // An edge row along the wall's foot from vertex row a to b, on the
    // wall (code 3) and surface `other` (its code and iso value).
    void edge_row(int a, int b, int other, int other_code, double other_iso)
    {
        const double *A = static_cast<vertex *>(st.gco_data[verts[a].id].entity)->org;
        const double *B = static_cast<vertex *>(st.gco_data[verts[b].id].entity)->org;
        edge_data e{};
        e.id = pst_edge(st, pst_line(st, A, B), verts[a].id, verts[b].id);
        e.vrow[0] = a, e.vrow[1] = b;
        e.surf1 = wall, e.surf2 = other;
        e.bnd1 = 3, e.bnd2 = other_code;
        e.iso1 = 0.0, e.iso2 = other_iso;
        edges.push_back(e);
        edge_rows.push_back(static_cast<int>(edges.size()) - 1);
    }
    // Row 0 the wall, rows 1.. the neighbours, each solved before it with
    // the constraint of `type` (code 3 on the wall, value2 the neighbour's
    // iso parameter).
    void rows(const std::vector<int> &others, int type, double value2)
    {
        nrows = 1 + static_cast<int>(others.size());
        table = create_constraint_table(nrows, 4);
        table[0].gco_id = wall;
        for (int i = 0; i < static_cast<int>(others.size()); i++) {
            table[i + 1].gco_id = others[i];
            constraint_entry c{};
            c.type = type, c.gco_id = others[i], c.face_id = i + 1, c.iso_type = 3, c.value2 = value2;
            ASSERT_EQ(0, add_constraint_entry(&table[0], &c));
            table[0].fconstraint++;
            ASSERT_EQ(0, add_constraint_order(table, nrows, i + 1, 0));
        }
        face.nedges = static_cast<int>(edge_rows.size());
        face.edge_rows = edge_rows.data();
    }
    int solve(std::string *log)
    {
        std::vector<face_data> faces(nrows);
        faces[0] = face;
        int r = -2;
        *log = pst_logged(
            [&] { r = solve_psurf_constraints(&st, 0, table, faces.data(), edges.data(), verts.data(), 2.5e-7); });
        return r;
    }
};

// A flat bicubic Bezier floor z = 0 over 0 .. 2 in x (u) and y (v).
psurface *pst_floor()
{
    return pst_net(3, 3, 4, 4, kPstBezier3, kPstBezier3,
                   [](int r, int c, double *p) { p[0] = 2.0 * c / 3, p[1] = 2.0 * r / 3, p[2] = 0; });
}

// The wall standing on the floor's line u = 0.5 (x = 1) from vertex row a
// at y = 0 to b at y = 2, the floor solved before it with a type 1
// constraint. The floor's gco id.
int pst_on_floor(pst_wall &w, int *a, int *b)
{
    const int floor = pst_add(w.st, PSURFACE, pst_floor());
    *a = w.vertex_row(1, 0, 0), *b = w.vertex_row(1, 2, 0);
    w.edge_row(*a, *b, floor, 5, 0.5);
    w.rows({floor}, 1, 0.5);
    return floor;
}

}  // namespace

TEST(PsurfSolver, ABoundaryOnANeighboursInteriorULineIsSolvedAlongConstantU)
{
    // The wall stands on the floor's interior line u = 0.5 (x = 1, code 5
    // on the floor): its foot row goes onto that line, not across it.
    pst_wall w;
    int a = -1, b = -1;
    const int floor = pst_on_floor(w, &a, &b);
    std::string log;
    ASSERT_EQ(0, w.solve(&log)) << log;
    psurface *s = w.surface();
    for (int c = 0; c < 4; c++) {
        EXPECT_NEAR(1.0, pst_pole(s, 0, c)[0], 1e-12) << c;
        EXPECT_NEAR(2.0 * c / 3, pst_pole(s, 0, c)[1], 1e-12) << c;
        EXPECT_NEAR(0.0, pst_pole(s, 0, c)[2], 1e-12) << c;
    }
    // The top row stays where it was (its corners did not move).
    for (int c = 0; c < 4; c++)
        EXPECT_NEAR(1.0, pst_pole(s, 3, c)[2], 1e-15);
    EXPECT_NE(std::string::npos,
              log.find("psurf " + std::to_string(w.wall) + " constrained to surface " + std::to_string(floor)))
        << log;
    // Both vertices were put on the floor's line and their rows say so.
    EXPECT_EQ(1, w.verts[a].ctype);
    EXPECT_EQ(1, w.verts[b].ctype);
    // The edge's curve is the floor's line between them.
    const int curve = static_cast<const edge *>(w.st.gco_data[w.edges[0].id].entity)->curvid;
    EXPECT_EQ(PCURVE, w.st.gco_data[curve].header->entity_type);
}

TEST(PsurfSolver, ARepeatedBoundaryIsReplacedOrKeptAsItsTypesSay)
{
    // Two neighbours under the wall's foot, one edge each (y 0 .. 1 and
    // 1 .. 2). Types 5 and 6 replace the first target by the second; the
    // plane type 7 keeps the first. The run's units factor 0 is taken as 1
    // without being written back.
    for (const int type : {6, 7}) {
        SCOPED_TRACE(type);
        pst_wall w;
        translator_options.units_factor = 0.0;
        int first = -1, second = -1;
        if (type == 6) {
            first = pst_add(w.st, PSURFACE, pst_floor());
            second = pst_add(w.st, PSURFACE, pst_floor());
        } else {
            const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
            first = pst_plane(w.st, z, o, x, y);
            second = pst_plane(w.st, z, o, x, y);
        }
        const int a = w.vertex_row(1, 0, 0), m = w.vertex_row(1, 1, 0), b = w.vertex_row(1, 2, 0);
        w.edge_row(a, m, first, type == 6 ? 5 : 0, 0.5);
        w.edge_row(m, b, second, type == 6 ? 5 : 0, 0.5);
        w.rows({first, second}, type, 0.5);
        std::string log;
        EXPECT_EQ(0, w.solve(&log)) << log;
        const int kept = type == 7 ? first : second;
        EXPECT_NE(std::string::npos, log.find("psurf " + std::to_string(w.wall) + " constrained to surface " +
                                              std::to_string(kept) + "\n"))
            << log;
        if (type == 7) {
            EXPECT_NE(std::string::npos, log.find("psurf constraint - matching plane\n")) << log;
        } else {
            EXPECT_NE(std::string::npos, log.find("Error in psurf repeat edge constraint type 6\n")) << log;
        }
        EXPECT_EQ(0.0, translator_options.units_factor);
        for (int c = 0; c < 4; c++)
            EXPECT_NEAR(0.0, pst_pole(w.surface(), 0, c)[2], 1e-12) << c;
    }
    set_default_translator_options();
}

TEST(PsurfSolver, AConstraintOffTheBoundariesFailsTheRowAndAFaceWithoutRowsBeforeOnlySnapsCorners)
{
    pst_wall w;
    int a = -1, b = -1;
    pst_on_floor(w, &a, &b);
    w.table[0].constraints[0].iso_type = 6;  // an interior line of the wall
    std::string log;
    EXPECT_EQ(-1, w.solve(&log));
    EXPECT_NE(std::string::npos,
              log.find("psurf constraint isurface " + std::to_string(w.wall) + " type 6 not supported\n"))
        << log;
    // Nothing moved.
    EXPECT_EQ(1.0002, pst_pole(w.surface(), 0, 0)[0]);
    // Without rows before it the corners within reach of the foot edge's
    // vertices are snapped onto them (the lifted foot is 3.6e-4 off).
    w.table[0].nbefore = 0;
    EXPECT_EQ(0, w.solve(&log)) << log;
    EXPECT_EQ(1.0, pst_pole(w.surface(), 0, 0)[0]);
    EXPECT_EQ(0.0, pst_pole(w.surface(), 0, 0)[2]);
    EXPECT_EQ(2.0, pst_pole(w.surface(), 0, 3)[1]);
    EXPECT_EQ(1.0002, pst_pole(w.surface(), 0, 1)[0]);
}

TEST(PsurfSolver, ATwinRowIsLeftToTheTwinSplit)
{
    // One type-10 constraint: with its one row before it the row is the
    // split's (here no pair: the twin row has no constraint, -1); without
    // rows before it the twin does the work and nothing changes, not even
    // a corner snap.
    pst_wall w;
    int a = -1, b = -1;
    pst_on_floor(w, &a, &b);
    w.table[0].constraints[0].type = 10;
    std::string log;
    EXPECT_EQ(-1, w.solve(&log));
    w.table[0].nbefore = 0;
    EXPECT_EQ(0, w.solve(&log));
    EXPECT_EQ(1.0002, pst_pole(w.surface(), 0, 0)[0]);
    EXPECT_EQ(3e-4, pst_pole(w.surface(), 0, 0)[2]);
}

namespace {

// The driver's pass loop: the vertices on many surfaces once, then up to
// five passes over fresh rows.
void pst_passes(gco_block &s)
{
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, last_brep_solid(&s), &rows));
    EXPECT_EQ(0, fix_multi_surface_vertices(&s, rows.fix_tol, rows.heal_tol, rows.nverts, rows.nfaces, rows.verts,
                                            rows.edges, rows.faces));
    free_brep_fixer_rows(&rows);
    for (int pass = 0; pass < 5; pass++) {
        ASSERT_EQ(0, build_brep_fixer_rows(&s, last_brep_solid(&s), &rows));
        int r = fix_vertex_orgs(&s, rows.fix_tol, rows.nverts, rows.nfaces, rows.verts, rows.edges, rows.faces);
        if (r == 0)
            r = fix_edges_pass(&s, rows.fix_tol, rows.nedges, rows.verts, rows.edges);
        EXPECT_EQ(0, r) << pass;
        if (r == 0)
            r = delete_zero_length_edges(&s, rows.fix_tol, &rows.nedges, &rows.nverts, rows.nfaces, rows.verts,
                                         rows.edges, rows.faces, rows.edge_ids, rows.vertex_ids);
        free_brep_fixer_rows(&rows);
        if (r != 0)
            break;
    }
}

double pst_worst(const KernelDeviations &d)
{
    return 1000 * std::max(d.vertex_face, std::max(d.vertex_curve, d.edge_face));
}

}  // namespace

TEST(PsurfSolver, APerturbedPsurfTopIsSolvedBackOntoItsSidePlanes)
{
    set_default_translator_options();
    kernel_test_reset();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("psurf_top", &s));
    int top = -1;
    for (int id = 0; id < s.num_ents && top < 0; id++)
        if (s.gco_data[id].header->entity_type == PSURFACE)
            top = id;
    ASSERT_GE(top, 0);
    psurface *ps = static_cast<psurface *>(s.gco_data[top].entity);
    // Every pole coordinate moved by up to 1e-5 (a fixed sequence from
    // seed 1), then the corner at (0, 0) lifted 5e-4.
    unsigned seed = 1;
    for (int i = 0; i < ps->nrows * ps->ncols; i++)
        for (int k = 0; k < 3; k++) {
            seed = seed * 1103515245u + 12345u;
            ps->rows[0][GCO_POLE_SIZE * i + k] += 1e-5 * (((seed >> 8) & 0xffff) / 32767.5 - 1.0);
        }
    ps->rows[0][2] += 5e-4;
    free_psurface_cache(&ps->cache);
    {
        std::vector<int> bodies;
        std::string why;
        ASSERT_EQ(0, make_store_bodies(&s, &bodies, &why)) << why;
        KernelDeviations before{};
        ASSERT_EQ(0, kernel_test_deviations(bodies[0], &before));
        EXPECT_GT(pst_worst(before), 4e-4);
        kernel_test_reset();
    }
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, last_brep_solid(&s), &rows));
    brep_constraint_rows cr;
    ASSERT_EQ(0, detect_brep_constraint_rows(&rows, rows.heal_tol, &cr));
    int solved = 0;
    std::string log;
    for (std::vector<int> &group : cr.groups) {
        std::vector<int> order;
        ASSERT_EQ(0, order_brep_constraint_group(&rows, &cr, group, &order));
        for (int f : order) {
            const int kind = s.gco_data[cr.rows[f].gco_id].header->entity_type;
            if (kind == PSURFACE) {
                int r = -2;
                log += pst_logged([&] {
                    r = solve_psurf_constraints(&s, f, cr.rows, rows.faces, rows.edges, rows.verts, rows.fix_tol);
                });
                EXPECT_EQ(0, r) << log;
                solved++;
            } else if (kind == PLANE && cr.rows[f].nbefore > 0) {
                EXPECT_EQ(0, solve_plane_constraints(&s, f, cr.rows, rows.faces, rows.edges, rows.verts)) << f;
            }
        }
    }
    EXPECT_EQ(1, solved);
    // The top meets its sides at sharp edges: its row has no rows before
    // it, and the solver snaps the lifted corner onto its vertex.
    const double *corner = pst_pole(ps, 0, 0);
    EXPECT_EQ(0.0, corner[0] + ps->origin[0]);
    EXPECT_EQ(0.0, corner[1] + ps->origin[1]);
    EXPECT_EQ(4.0, corner[2] + ps->origin[2]);
    free_brep_constraint_rows(&cr);
    free_brep_fixer_rows(&rows);
    pst_passes(s);
    // The top's boundary poles lie on the side planes.
    ps = static_cast<psurface *>(s.gco_data[top].entity);
    std::vector<const plane *> planes;
    for (int id = 0; id < s.num_ents; id++)
        if (s.gco_data[id].header->entity_type == PLANE)
            planes.push_back(static_cast<const plane *>(s.gco_data[id].entity));
    for (int code = 1; code <= 4; code++) {
        const int n = code <= 2 ? ps->nrows : ps->ncols;
        auto pole = [&](int j) {
            return code == 1   ? pst_pole(ps, j, 0)
                   : code == 2 ? pst_pole(ps, j, ps->ncols - 1)
                   : code == 3 ? pst_pole(ps, 0, j)
                               : pst_pole(ps, ps->nrows - 1, j);
        };
        // The side plane of this boundary: the one its middle pole is on.
        const plane *side = nullptr;
        double best = 1e9;
        for (const plane *p : planes) {
            const double *P = pole(n / 2);
            const double h = std::fabs(p->a * P[0] + p->b * P[1] + p->c * P[2] + p->d);
            if (h < best && std::fabs(p->c) < 0.5)
                best = h, side = p;
        }
        ASSERT_NE(nullptr, side);
        for (int j = 0; j < n; j++) {
            const double *P = pole(j);
            EXPECT_LE(std::fabs(side->a * (P[0] + ps->origin[0]) + side->b * (P[1] + ps->origin[1]) +
                                side->c * (P[2] + ps->origin[2]) + side->d),
                      1e-12)
                << code << " " << j;
        }
    }
    std::vector<int> bodies;
    std::string why;
    ASSERT_EQ(0, make_store_bodies(&s, &bodies, &why)) << why;
    KernelDeviations after{};
    ASSERT_EQ(0, kernel_test_deviations(bodies[0], &after));
    EXPECT_LE(pst_worst(after), 2.5e-7) << log;
    EXPECT_EQ("check valid", kernel_body_check(bodies[0]));
    kernel_test_reset();
    free_gco_block(&s);
}

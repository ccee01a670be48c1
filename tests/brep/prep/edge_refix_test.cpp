// Edge curves rebuilt on their surfaces: the planar face mapped exactly, an
// edge along an iso line of a psurface given the surface's iso curve, the
// sampled cubic of a helix on a cylinder (its points checked against the
// cylinder through Open CASCADE where it is installed), the degenerate
// curve, the cubic through points and tangents, and the end pole rows that
// coincide.
#include "brep/prep/curve_on_surface.h"
#include "brep/prep/edge_refix.h"

#include "gco/records/rec_quadric.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/brep/prep/prep_occt.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <gp_Ax3.hxx>
#endif

#include <cmath>
#include <string>
#include <vector>

namespace {

// A one-face open solid on surface s: a loop of straight 3D edges through
// the corners (x, y, z each), each edge a degree-1 pcurve; the vertices
// list their two edges.
int refix_test_polygon_face(brep_test_store &st, int s, const std::vector<double> &corners)
{
    const int n = (int)corners.size() / 3;
    std::vector<int> verts, edges;
    for (int i = 0; i < n; i++)
        verts.push_back(st.add(VERTEX, create_vertex(2300, &corners[3 * i], 0, 0, nullptr)));
    for (int i = 0; i < n; i++) {
        const double *a = &corners[3 * i], *b = &corners[3 * ((i + 1) % n)];
        const int c = st.add(PCURVE, prep_pcurve(1, {a[0], a[1], a[2], 1, b[0], b[1], b[2], 1}, {0, 1}));
        const int32_t faces[2] = {-1, -1}, ends[2] = {verts[i], verts[(i + 1) % n]};
        edges.push_back(st.add(EDGE, create_edge(2200, c, 0, faces, ends)));
    }
    const int solid = st.add(OPENSOL, nullptr);
    const int f = st.add_face(s, edges, std::vector<int>(n, 1));
    st.face_at(f)->solid = solid;
    const int32_t nf[1] = {1}, fl[1] = {f};
    st.block.gco_data[solid].entity = create_bsolid(2400, 1, 1, nf, fl);
    for (int e : edges) {
        edge *er = static_cast<edge *>(st.block.gco_data[e].entity);
        er->faceid[er->nface++] = f;
    }
    for (int i = 0; i < n; i++) {
        vertex *old = static_cast<vertex *>(st.block.gco_data[verts[i]].entity);
        const double org[3] = {old->org[0], old->org[1], old->org[2]};
        free_vertex(&old);
        const int32_t list[2] = {edges[(i + n - 1) % n], edges[i]};
        st.block.gco_data[verts[i]].entity = create_vertex(2300, org, solid, 2, list);
    }
    return f;
}

// Points of a curve entry at count fractions of its range.
std::vector<double> refix_test_samples(brep_test_store &st, int c, int count)
{
    std::vector<double> t(count), out(3 * (size_t)count);
    for (int i = 0; i < count; i++)
        t[i] = (double)i / (count - 1);
    EXPECT_EQ(0, eval_gco_curve(st.block.gco_data, c, count, t.data(), 1, out.data()));
    return out;
}

int refix_test_curve_of(brep_test_store &st, int e)
{
    return static_cast<const edge *>(st.block.gco_data[e].entity)->curvid;
}

TEST(EdgeRefix, PlanarFaceEdgesMappedExactlyOntoThePlane)
{
    brep_test_store st;
    const int pl = st.add(PLANE, create_plane(-1));
    // The edges stray 0.0004 above the plane z = 0, within the tolerance.
    const int f = refix_test_polygon_face(st, pl, {0, 0, 0.0004, 4, 0, 0.0004, 4, 3, 0.0004, 0, 3, 0.0004});
    std::vector<std::vector<double>> before;
    for (int k = 0; k < 4; k++)
        before.push_back(refix_test_samples(st, refix_test_curve_of(st, st.face_at(f)->edgeptr[k]), 9));
    ASSERT_EQ(0, refix_edges_on_surfaces(st.block.gco_data, f, 0.001));
    for (int k = 0; k < 4; k++) {
        const int c = refix_test_curve_of(st, st.face_at(f)->edgeptr[k]);
        EXPECT_EQ(PCURVE, st.block.gco_data[c].header->entity_type);
        const std::vector<double> after = refix_test_samples(st, c, 9);
        for (int i = 0; i < 9; i++) {
            EXPECT_NEAR(0.0, after[3 * i + 2], 1e-12) << "edge " << k;
            EXPECT_NEAR(before[k][3 * i], after[3 * i], 1e-6) << "edge " << k;
            EXPECT_NEAR(before[k][3 * i + 1], after[3 * i + 1], 1e-6) << "edge " << k;
        }
    }
}

// A psurface of 3 x 2 poles, quadratic in u with a bump, linear in v.
int refix_test_bump(brep_test_store &st)
{
    const double poles[] = {0, 0, 0, 1, 2, 0, 1.5, 1, 4, 0, 0, 1, 0, 3, 0, 1, 2, 3, 0.5, 1, 4, 3, 0, 1};
    const double uk[] = {0, 0, 1, 1}, vk[] = {0, 1}, origin[3] = {0, 0, 0};
    return st.add(PSURFACE, create_psurface(802, 2, 1, 3, 2, poles, 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0));
}

TEST(EdgeRefix, EdgeAlongAnIsoLineBecomesTheSurfaceIsoCurve)
{
    brep_test_store st;
    const int s = refix_test_bump(st);
    const int f = prep_psurface_sheet(st, s, false);
    const int bottom = st.face_at(f)->edgeptr[0];
    // The bottom edge's curve is spoilt a little in its middle.
    pcurve *old = static_cast<pcurve *>(st.block.gco_data[refix_test_curve_of(st, bottom)].entity);
    old->points[6] += 0.0003;
    ASSERT_EQ(0, refix_edges_on_surfaces(st.block.gco_data, f, 0.001));
    const int c = refix_test_curve_of(st, bottom);
    ASSERT_EQ(PCURVE, st.block.gco_data[c].header->entity_type);
    const std::vector<double> pts = refix_test_samples(st, c, 11);
    for (int i = 0; i < 11; i++) {
        // The iso curve v = 0 of the surface: x runs 0 .. 4 with u, the
        // bump z = 3 u (1 - u) in the middle.
        const double *p = &pts[3 * i];
        double uv[2] = {0, 0}, S[3];
        uv[0] = (double)i / 10;
        ASSERT_EQ(0, eval_gco_surface(st.block.gco_data, s, 1, uv, S));
        EXPECT_NEAR(0.0, p[1], 1e-12);
        EXPECT_NEAR(0.75 * p[0] * (4 - p[0]) / 4 * 1.0, p[2], 1e-9) << i;
    }
    EXPECT_EQ(3, static_cast<const pcurve *>(st.block.gco_data[c].entity)->npoints);
}

TEST(EdgeRefix, EdgeAlongACollapsedSideKeepsItsCurve)
{
    brep_test_store st;
    // Row 1 collapses to the apex (1, 2, 1): the top side is a point.
    const double poles[] = {0, 0, 0, 1, 1, 0, 0.5, 1, 2, 0, 0, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1};
    const double uk[] = {0, 0, 1, 1}, vk[] = {0, 1}, origin[3] = {0, 0, 0};
    const int s = st.add(PSURFACE, create_psurface(802, 2, 1, 3, 2, poles, 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0));
    const int f = prep_psurface_sheet(st, s, false);
    const int top = st.face_at(f)->edgeptr[2];
    const int c = refix_test_curve_of(st, top);
    const void *old = st.block.gco_data[c].entity;
    std::string log;
    log = prep_run_logged([&] { EXPECT_EQ(0, refix_edges_on_surfaces(st.block.gco_data, f, 0.001)); });
    EXPECT_EQ(old, st.block.gco_data[c].entity) << log;
    EXPECT_EQ(std::string::npos, log.find("Error in creation of curve on surface")) << log;
    // The bottom edge is rebuilt as the surface's iso curve all the same.
    const int b = refix_test_curve_of(st, st.face_at(f)->edgeptr[0]);
    const std::vector<double> pts = refix_test_samples(st, b, 5);
    EXPECT_NEAR(0.5 * 2 * 0.5 * 0.5, pts[3 * 2 + 2], 1e-12) << log;
}

TEST(CurveOnSurface, HelixOnACylinderStaysOnIt)
{
    brep_test_store st;
    const double centre[3] = {0, 0, 0};
    const int cyl = st.add(CYLINDER, create_cylinder(3002, 10.0, centre));
    // u along the axis 0 .. 5, v round it 0 .. 3 rad.
    pcurve *uv = prep_uv_line(0, 0, 5, 3);
    const double tol = 0.001;
    pcurve *fit = nullptr;
    ASSERT_EQ(0, make_curve_on_surface(uv, &st.block.gco_data[cyl], tol, &fit));
    ASSERT_NE(nullptr, fit);
    EXPECT_EQ(3, fit->degree);
    double S[6];
    const double ends_uv[4] = {0, 0, 5, 3};
    ASSERT_EQ(0, eval_gco_surface(st.block.gco_data, cyl, 2, ends_uv, S));
    double t0 = 0, t1 = 0;
    t0 = fit->knots[0];
    t1 = fit->knots[fit->npoints + 1];
    const double te[2] = {t0, t1};
    double E[6];
    ASSERT_EQ(0, eval_pcurve_at_params(fit, 2, te, 0, E));
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(S[k], E[k], 1e-9);
    double worst = 0;
#ifdef QX_HAVE_OCCT
    Handle(Geom_BSplineCurve) ref = prep_occt_curve(fit);
    Handle(Geom_CylindricalSurface) cs = new Geom_CylindricalSurface(gp_Ax3(gp::Origin(), gp::DZ(), gp::DX()), 10.0);
    for (int i = 0; i <= 200; i++) {
        const gp_Pnt P = ref->Value(t0 + (t1 - t0) * i / 200);
        GeomAPI_ProjectPointOnSurf proj(P, cs);
        ASSERT_GT(proj.NbPoints(), 0);
        worst = std::max(worst, proj.LowerDistance());
    }
#else
    for (int i = 0; i <= 200; i++) {
        const double t = t0 + (t1 - t0) * i / 200;
        double P[3];
        ASSERT_EQ(0, eval_pcurve_at_params(fit, 1, &t, 0, P));
        worst = std::max(worst, std::fabs(std::hypot(P[0], P[1]) - 10.0));
    }
#endif
    EXPECT_LT(worst, tol);
    free_pcurve(&fit);
    free_pcurve(&uv);
}

TEST(CurveOnSurface, CurveAlongACollapsedSideIsDegenerate)
{
    brep_test_store st;
    // Row 1 of the patch collapses to one point: v = 1 is a point.
    const double poles[] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1};
    const double uk[] = {0, 0, 1, 1}, vk[] = {0, 1}, origin[3] = {0, 0, 0};
    const int s = st.add(PSURFACE, create_psurface(802, 2, 1, 3, 2, poles, 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0));
    pcurve *uv = prep_uv_line(0.1, 1, 0.9, 1);
    pcurve *out = nullptr;
    EXPECT_EQ(1, make_curve_on_surface(uv, &st.block.gco_data[s], 0.001, &out));
    EXPECT_EQ(nullptr, out);
    free_pcurve(&uv);
}

TEST(CurveOnSurface, CubicThroughPointsAndTangents)
{
    // Two points with the tangents of the Bezier P0..P3 over [2, 5] give
    // that Bezier back, relative to its first point.
    const double B[4][3] = {{1, 1, 1}, {2, 3, 1}, {4, 3, 0}, {5, 1, 2}};
    const double h = 3.0;
    double Q[6], T[6];
    for (int k = 0; k < 3; k++) {
        Q[k] = B[0][k], Q[3 + k] = B[3][k];
        T[k] = 3 * (B[1][k] - B[0][k]) / h, T[3 + k] = 3 * (B[3][k] - B[2][k]) / h;
    }
    const double t[2] = {2, 5};
    pcurve *pc = nullptr;
    ASSERT_EQ(0, fit_cubic_through_points_tangents(Q, T, t, 2, &pc));
    ASSERT_EQ(4, pc->npoints);
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(B[i][k] - B[0][k], pc->points[4 * i + k], 1e-12);
            EXPECT_EQ(1.0, pc->points[4 * i + 3]);
        }
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(B[0][k], pc->origin[k]);
    const double knots[6] = {0, 0, 0, 3, 3, 3};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(knots[i], pc->knots[i]);
    free_pcurve(&pc);
    // Four points of a circle: n + 2 poles, knots n + 4, through both ends.
    double Qc[12], Tc[12], tc[4];
    for (int i = 0; i < 4; i++) {
        const double a = 0.5 * i;
        Qc[3 * i] = std::cos(a), Qc[3 * i + 1] = std::sin(a), Qc[3 * i + 2] = 0;
        Tc[3 * i] = -std::sin(a), Tc[3 * i + 1] = std::cos(a), Tc[3 * i + 2] = 0;
        tc[i] = a + 1;
    }
    ASSERT_EQ(0, fit_cubic_through_points_tangents(Qc, Tc, tc, 4, &pc));
    ASSERT_EQ(6, pc->npoints);
    const double kc[8] = {0, 0, 0, 0.5, 1.0, 1.5, 1.5, 1.5};
    for (int i = 0; i < 8; i++)
        EXPECT_NEAR(kc[i], pc->knots[i], 1e-15);
    const double te[2] = {0, 1.5};
    double E[6];
    ASSERT_EQ(0, eval_pcurve_at_params(pc, 2, te, 0, E));
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(Qc[k], E[k], 1e-12);
        EXPECT_NEAR(Qc[9 + k], E[3 + k], 1e-12);
    }
    for (int i = 0; i <= 30; i++) {
        const double x = 1.5 * i / 30;
        double P[3];
        ASSERT_EQ(0, eval_pcurve_at_params(pc, 1, &x, 0, P));
        EXPECT_NEAR(1.0, std::hypot(P[0], P[1]), 2e-3);
    }
    free_pcurve(&pc);
    EXPECT_EQ(-1, fit_cubic_through_points_tangents(Qc, Tc, tc, 1, &pc));
}

TEST(EdgeRefix, CoincidentEndPoleRowsRemoved)
{
    struct row {
        const char *name;
        int degree_v;
        bool rational;
        int rows_after;
    } cases[] = {
        {"quadratic in v, rows 0 and 1 equal", 2, false, 4},
        {"rational: weights move with their poles", 2, true, 4},
        {"linear in v keeps its rows", 1, false, 5},
    };
    for (const row &c : cases) {
        // 2 columns, 5 rows at y = 0, 0, 1, 2, 3; weights 1 + row / 10.
        std::vector<double> poles;
        const double ys[5] = {0, 0, 1, 2, 3};
        for (int r = 0; r < 5; r++)
            for (int col = 0; col < 2; col++)
                poles.insert(poles.end(), {(double)col, ys[r], 0.0, c.rational ? 1 + r / 10.0 : 1.0});
        std::vector<double> vk;
        const int nvk = 5 + c.degree_v - 1;
        for (int i = 0; i < nvk; i++)
            vk.push_back(c.degree_v == 2 ? std::min(3.0, std::max(0.0, i - 1.0)) : i);
        const double uk[2] = {0, 1}, origin[3] = {0, 0, 0};
        psurface *s = create_psurface(802, 1, c.degree_v, 2, 5, poles.data(), 0.0, uk, vk.data(), origin, 0, 0,
                                      c.rational ? 1 : 0, 0, 0, 0, 0);
        remove_coincident_end_pole_rows(s, 1e-6);
        EXPECT_EQ(c.rows_after, s->nrows) << c.name;
        EXPECT_EQ(2, s->ncols) << c.name;
        if (c.rows_after == 4) {
            // Knots 0 0 1 2 3 3 lose their first interior knot.
            const double kept[5] = {0, 0, 2, 3, 3};
            for (int i = 0; i < 5; i++)
                EXPECT_EQ(kept[i], s->vknots[i]) << c.name;
            const int from[4] = {0, 2, 3, 4};
            for (int r = 0; r < 4; r++) {
                EXPECT_EQ(ys[from[r]], s->rows[r][4 + 1]) << c.name << " row " << r;
                EXPECT_EQ(c.rational ? 1 + from[r] / 10.0 : 1.0, s->rows[r][4 + 3]) << c.name << " row " << r;
            }
        }
        free_psurface(&s);
    }
}

}  // namespace

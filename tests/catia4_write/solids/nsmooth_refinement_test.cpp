// Junctions of converted edge curves tied to the 3D edge (nsmooth): fixed
// points exactly on their patch numbers, crossings on the edge, the curve's
// ends kept; and the two geometric searches beneath it, checked against
// closed forms and Open CASCADE's point-to-surface projection.
#include "catia4_write/solids/edge_patch_curves.h"
#include "catia4_write/solids/edge_preparation.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_string.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/catia4_write/solids/edge_patch_fixtures.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#endif

#include <cmath>
#include <string>
#include <vector>

namespace {

// The plane z = 0 as two by two bicubic patches of unequal widths (x from
// -5 over -1 to 5, y from -5 over 0 to 5): its u and v speeds jump at the
// inner knots.
struct nsm_plane_store {
    brep_test_store st;
    ep_map mu{{-5, -1, 5}};
    ep_map mv{{-5, 0, 5}};
    int surf = -1;
    nsm_plane_store() { surf = st.add(PSURFACE, ep_flat_surface(mu, mv)); }
    gco_data *e() { return st.block.gco_data; }
};

struct nsm_case {
    const char *name;
    int curve;                         // the 3D edge
    pcurve *uv;                        // its u,v curve in old parameters
    double (*off)(const double p[3]);  // distance of a point from the edge
};

double nsm_off_circle(const double p[3])
{
    return std::fabs(std::hypot(p[0], p[1]) - 3.0) + std::fabs(p[2]);
}

double nsm_off_line(const double p[3])
{
    // The line from (-4, -4) to (4, 3).
    const double dx = 8, dy = 7, len = std::hypot(dx, dy);
    return std::fabs((p[0] + 4) * dy - (p[1] + 4) * dx) / len + std::fabs(p[2]);
}

}  // namespace

TEST(NsmoothRefinement, FixedPointsOnPatchNumbersAndEndsKept)
{
    ep_options(100.0);
    nsm_plane_store s;
    const int circle = s.st.add(CONIC, prep_circle(3.0));
    const int line = s.st.add(STRING, create_string(302, -4.0, -4.0, 0.0, 4.0, 3.0, 0.0, 304));
    // The line's u,v curve bulges off it by up to 2e-3; the arc's junctions
    // lie 1e-3 outside the circle.
    std::vector<double> luv;
    for (int i = 0; i <= 6; i++) {
        const double s6 = i / 6.0, bulge = (i == 0 || i == 6) ? 0.0 : 2e-3 * std::sin(3.14159 * s6);
        luv.insert(luv.end(),
                   {-4 + 8 * s6 - 7 / std::hypot(8.0, 7.0) * bulge, -4 + 7 * s6 + 8 / std::hypot(8.0, 7.0) * bulge});
    }
    nsm_case cases[] = {
        {"arc", circle, ep_arc_chain(0, 0, 3, 0.3, 3.6, 3, 1e-3), nsm_off_circle},
        {"line", line, ep_bezier_chain(luv), nsm_off_line},
    };
    for (auto &c : cases) {
        pcurve *plain = nullptr, *smooth = nullptr;
        const ep_map &mu = s.mu, &mv = s.mv;
        const double m = 1e-7 * catia_prep_model_dim;
        EXPECT_EQ(0, fix_edge_catia(c.uv, mu.n(), mu.old_p.data(), mu.new_p.data(), mv.n(), mv.old_p.data(),
                                    mv.new_p.data(), 1, &s.e()[s.surf], m, 0, 0, &plain))
            << c.name;
        EXPECT_EQ(0,
                  fix_edge_nsmooth_catia(s.e(), s.surf, c.curve, 1, 0, c.uv, mu.n(), mu.old_p.data(), mu.new_p.data(),
                                         mv.n(), mv.old_p.data(), mv.new_p.data(), 1, m, 0, 0, &smooth))
            << c.name;
        ASSERT_NE(nullptr, plain);
        ASSERT_NE(nullptr, smooth);
        const int d = smooth->degree, n = smooth->npoints;
        // The ends are exactly the plain conversion's.
        EXPECT_EQ(plain->points[0], smooth->points[0]) << c.name;
        EXPECT_EQ(plain->points[1], smooth->points[1]) << c.name;
        EXPECT_EQ(plain->points[4 * (plain->npoints - 1)], smooth->points[4 * (n - 1)]) << c.name;
        EXPECT_EQ(plain->points[4 * (plain->npoints - 1) + 1], smooth->points[4 * (n - 1) + 1]) << c.name;
        // A fixed point on u = 1 and one on v = 1, exactly, each on the edge.
        int on_u = 0, on_v = 0;
        double worst_plain = 0;
        for (int j = d; j < n - 1; j += d) {
            const double *uv = &smooth->points[4 * j];
            double p[3];
            ASSERT_EQ(0, eval_gco_surface(s.e(), s.surf, 1, uv, p));
            if (uv[0] == 1.0 || uv[1] == 1.0) {
                EXPECT_LT(c.off(p), 1e-6) << c.name << " junction " << j;
                on_u += uv[0] == 1.0;
                on_v += uv[1] == 1.0;
            }
        }
        for (int j = d; j < plain->npoints - 1; j += d) {
            double p[3];
            ASSERT_EQ(0, eval_gco_surface(s.e(), s.surf, 1, &plain->points[4 * j], p));
            worst_plain = std::fmax(worst_plain, c.off(p));
        }
        EXPECT_EQ(1, on_u) << c.name;
        EXPECT_EQ(1, on_v) << c.name;
        // Without nsmooth the crossings stay where the u,v curve put them.
        EXPECT_GT(worst_plain, 1e-4) << c.name;
        // The Bezier knots still fit the pole count.
        EXPECT_EQ(0, (n - 1) % d) << c.name;
        free_pcurve(&plain);
        free_pcurve(&smooth);
        free_pcurve(&c.uv);
    }
}

TEST(NsmoothRefinement, ShortBoundaryRunIsRemoved)
{
    // Junctions 0.3 and 0.3 + 1e-9 apart in v along the u = 1 boundary: the
    // segment between them goes; one 0.4 long stays.
    ep_options(100.0);
    nsm_plane_store s;
    const int line = s.st.add(STRING, create_string(302, -1.0, -4.0, 0.0, -1.0, 4.0, 0.0, 304));
    struct {
        double run;
        int segments;
    } cases[] = {{1e-9, 2}, {0.4, 3}};
    for (const auto &c : cases) {
        // Patch numbers: u = 1 is x = -1; v from 0.2 to 0.3, along u = 1,
        // then on to 0.9.
        std::vector<double> p = {0.8, 0.2, 0.87, 0.23, 0.93, 0.27, 1.0, 0.3};
        const double v2 = 0.3 + c.run;
        p.insert(p.end(), {1.0, 0.3 + c.run / 3, 1.0, 0.3 + 2 * c.run / 3, 1.0, v2});
        p.insert(p.end(), {1.05, v2 + 0.1, 1.1, v2 + 0.2, 1.2, 0.9});
        int n = (int)p.size() / 2;
        const double bu[] = {0, 1, 2}, bv[] = {0, 1, 2};
        fix_edge_points_nsmooth(s.e(), s.surf, line, p.data(), &n, 3, 2, 2, bu, bv, 0, 0);
        EXPECT_EQ(c.segments * 3 + 1, n) << c.run;
        EXPECT_EQ(0.8, p[0]);
        EXPECT_EQ(1.2, p[2 * (n - 1)]);
    }
}

namespace {

// The plane store's patch map in x (u = 1 at x = -1) and in y for y >= 0
// (v = 1 at y = 0), both ways.
double nsm_u_of(double x, bool left)
{
    return left ? (x + 5) / 4 : 1 + (x + 1) / 6;
}

double nsm_x_of(double u)
{
    return u < 1 ? -5 + 4 * u : -1 + 6 * (u - 1);
}

// Cubic Bezier segments along the circle of radius 3 about the origin
// between the angles given (tangent-length rule), in patch numbers: each
// segment mapped by the patch of its middle, so the u,v chain is the x,y
// one exactly.
std::vector<double> nsm_arc_poles(const std::vector<double> &angles)
{
    std::vector<double> p;
    for (size_t s = 0; s + 1 < angles.size(); s++) {
        const double t0 = angles[s], t1 = angles[s + 1], k = 4.0 / 3.0 * std::tan((t1 - t0) / 4);
        const bool left = 3 * std::cos(0.5 * (t0 + t1)) < -1;
        const double xy[4][2] = {{std::cos(t0), std::sin(t0)},
                                 {std::cos(t0) - k * std::sin(t0), std::sin(t0) + k * std::cos(t0)},
                                 {std::cos(t1) + k * std::sin(t1), std::sin(t1) - k * std::cos(t1)},
                                 {std::cos(t1), std::sin(t1)}};
        for (int i = s == 0 ? 0 : 1; i < 4; i++)
            p.insert(p.end(), {nsm_u_of(3 * xy[i][0], left), 1 + 3 * xy[i][1] / 5});
    }
    return p;
}

// The same along the line from (-4, 4) to (2, 1), junctions at the
// fractions given, inner poles at thirds.
std::vector<double> nsm_line_poles(const std::vector<double> &at)
{
    std::vector<double> p;
    for (size_t s = 0; s + 1 < at.size(); s++) {
        const bool left = -4 + 6 * 0.5 * (at[s] + at[s + 1]) < -1;
        for (int i = s == 0 ? 0 : 1; i < 4; i++) {
            const double f = at[s] + (at[s + 1] - at[s]) * i / 3.0;
            p.insert(p.end(), {nsm_u_of(-4 + 6 * f, left), 1 + (4 - 3 * f) / 5});
        }
    }
    return p;
}

// The largest distance (model units) of the cubic chain's points from the
// edge, by the test's own evaluation and patch map.
double nsm_chain_off(const std::vector<double> &p, int n, double (*off)(const double p[3]))
{
    double worst = 0;
    for (int a = 0; a + 3 < n; a += 3)
        for (int k = 0; k <= 40; k++) {
            const double s = k / 40.0, b[4] = {(1 - s) * (1 - s) * (1 - s), 3 * s * (1 - s) * (1 - s),
                                               3 * s * s * (1 - s), s * s * s};
            double u = 0, v = 0;
            for (int i = 0; i < 4; i++)
                u += b[i] * p[2 * (a + i)], v += b[i] * p[2 * (a + i) + 1];
            const double X[3] = {nsm_x_of(u), 5 * (v - 1), 0};
            worst = std::fmax(worst, off(X));
        }
    return worst;
}

double nsm_off_line2(const double p[3])
{
    // The line from (-4, 4) to (2, 1).
    const double dx = 6, dy = -3, len = std::hypot(dx, dy);
    return std::fabs((p[0] + 4) * dy - (p[1] - 4) * dx) / len + std::fabs(p[2]);
}

}  // namespace

TEST(NsmoothRefinement, JunctionCrowdingAFixedPointLeavesWithTheCurveKeptOnTheEdge)
{
    // A junction on the u = 1 boundary (x = -1) becomes a fixed point; the
    // free junction just after it crowds it (within a tenth of the two
    // segments after) and leaves. On the circle the segment left behind
    // must be refitted, and the inner poles beside the fixed point may not
    // be respaced along their chords: either would take the curve 1e-4 to
    // 1e-3 model units off the circle. On the straight edge both passes
    // keep it on the edge as they are. Model dimension 100: the curve must
    // stay within a tenth of the point tolerance, 1e-6 model units.
    ep_options(100.0);
    nsm_plane_store s;
    const int circle = s.st.add(CONIC, prep_circle(3.0));
    const int line = s.st.add(STRING, create_string(302, -4.0, 4.0, 0.0, 2.0, 1.0, 0.0, 304));
    const double cross = std::acos(-1.0 / 3.0), cross_f = 0.5;  // where each edge meets x = -1
    struct {
        const char *name;
        int curve;
        std::vector<double> poles;
        double (*off)(const double p[3]);
    } cases[] = {
        {"arc", circle, nsm_arc_poles({1.3, 1.6, cross, cross + 0.02, 2.3, 2.6}), nsm_off_circle},
        {"line", line, nsm_line_poles({0.0, 0.25, cross_f, cross_f + 0.01, 0.75, 1.0}), nsm_off_line2},
    };
    for (auto &c : cases) {
        std::vector<double> p = c.poles;
        int n = (int)p.size() / 2;
        const double bu[] = {0, 1, 2}, bv[] = {0, 1, 2};
        // The cubic arcs' own error, model units.
        ASSERT_LT(nsm_chain_off(p, n, c.off), 2e-7) << c.name;
        fix_edge_points_nsmooth(s.e(), s.surf, c.curve, p.data(), &n, 3, 2, 2, bu, bv, 0, 0);
        // The crowding junction is gone, the fixed point lies exactly on
        // the boundary, and the ends are where they were.
        EXPECT_EQ(16 - 3, n) << c.name;
        EXPECT_EQ(1.0, p[2 * 6]) << c.name;
        EXPECT_EQ(c.poles[0], p[0]) << c.name;
        EXPECT_EQ(c.poles[c.poles.size() - 2], p[2 * (n - 1)]) << c.name;
        EXPECT_LT(nsm_chain_off(p, n, c.off), 1e-6) << c.name;
    }
}

TEST(EdgePointLocation, LocatedFeetAgreeWithProjection)
{
    ep_options(100.0);
    brep_test_store st;
    const ep_map mu({-5, -1, 5}), mv({-5, 0, 5});
    // Curved across x only: every line along y on it is straight.
    const int surf = st.add(PSURFACE, ep_patch_surface(mu, mv, [](double x, double) { return 0.05 * x * x; }));
    double uv[2] = {1.5, 0.7}, S[3];
    ASSERT_EQ(0, eval_gco_surface(st.block.gco_data, surf, 1, uv, S));
    const int edge = st.add(STRING, create_string(302, S[0], -4.0, S[2], S[0], 4.0, S[2], 304));
    double t = -1, point[3], foot[9];
    const double start[2] = {uv[0], uv[1]};
    ASSERT_EQ(0, locate_uv_point_on_edge(st.block.gco_data, surf, edge, uv, 1e-6, &t, point, foot));
    EXPECT_NEAR(start[0], uv[0], 1e-8);
    EXPECT_NEAR(start[1], uv[1], 1e-8);
    EXPECT_NEAR(S[1], point[1], 1e-8);
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(S[i], foot[i], 1e-8);
#ifdef QX_HAVE_OCCT
    const psurface *ps = static_cast<const psurface *>(st.block.gco_data[surf].entity);
    TColgp_Array2OfPnt poles(1, ps->ncols, 1, ps->nrows);
    for (int r = 0; r < ps->nrows; r++)
        for (int c = 0; c < ps->ncols; c++)
            poles.SetValue(c + 1, r + 1, gp_Pnt(ps->rows[r][4 * c], ps->rows[r][4 * c + 1], ps->rows[r][4 * c + 2]));
    TColStd_Array1OfReal k(1, 3);
    TColStd_Array1OfInteger mult(1, 3);
    for (int i = 0; i < 3; i++)
        k.SetValue(i + 1, i), mult.SetValue(i + 1, i == 1 ? 3 : 4);
    Handle(Geom_BSplineSurface) occ = new Geom_BSplineSurface(poles, k, k, mult, mult, 3, 3);
    GeomAPI_ProjectPointOnSurf proj(gp_Pnt(point[0], point[1], point[2]), occ);
    ASSERT_GT(proj.NbPoints(), 0);
    double ou = 0, ov = 0;
    proj.LowerDistanceParameters(ou, ov);
    EXPECT_NEAR(ou, uv[0], 1e-7);
    EXPECT_NEAR(ov, uv[1], 1e-7);
#endif
    // An edge far from the normal line is not located; uv stays.
    const int away = st.add(STRING, create_string(302, S[0] + 2, -4.0, S[2] + 3, S[0] + 2, 4.0, S[2] + 3, 304));
    double uv2[2] = {1.5, 0.7};
    EXPECT_EQ(-1, locate_uv_point_on_edge(st.block.gco_data, surf, away, uv2, 1e-6, &t, point, foot));
    EXPECT_EQ(1.5, uv2[0]);
    EXPECT_EQ(0.7, uv2[1]);
}

TEST(EdgePointLocation, CrossingSearchFindsWhereTheEdgeMeetsABoundary)
{
    ep_options(100.0);
    nsm_plane_store s;
    const int circle = s.st.add(CONIC, prep_circle(3.0));
    struct {
        int coordinate;
        double uv[2];  // start, patch numbers; the target is its coordinate
        double x, y;   // the edge point expected
    } cases[] = {
        {1, {1.0, 1.5}, -1.0, std::sqrt(8.0)},                       // x = -1 upper half
        {2, {0.35, 1.0}, -3.0, 0.0},                                 // y = 0 left
        {1, {1.0, 1.0 + std::sqrt(8.0) / 5}, -1.0, std::sqrt(8.0)},  // already there
    };
    for (const auto &c : cases) {
        double uv[2] = {c.uv[0], c.uv[1]}, p[3], t = 0;
        ASSERT_EQ(0, eval_gco_surface(s.e(), s.surf, 1, uv, p));
        ASSERT_EQ(0, find_edge_crossing_point(s.e(), s.surf, circle, c.coordinate, uv, p, 1e-6, &t));
        EXPECT_NEAR(c.x, p[0], 1e-6) << c.coordinate;
        EXPECT_NEAR(c.y, p[1], 1e-6) << c.coordinate;
        EXPECT_NEAR(c.uv[c.coordinate - 1], uv[c.coordinate - 1], 1e-7);
        EXPECT_NEAR(std::atan2(c.y, c.x), t, 1e-6);
    }
}

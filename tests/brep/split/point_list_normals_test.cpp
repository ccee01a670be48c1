// Point lists inverted onto surfaces: feet on the surface for two points
// and for lists in either order on a NURBS patch (the fast path from a
// corner), points on the far side of a torus retried globally, and points
// round a cylinder across its seam made continuous, as Open CASCADE's
// ShapeAnalysis_Surface::NextValueOfUV makes them.
#include "brep/split/point_list_normals.h"
#include "brep/split/uv_unwrap.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"

#include "tests/brep/brep_test_store.h"
#include "tests/support/store/brep_fixtures.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <Geom_CylindricalSurface.hxx>
#include <ShapeAnalysis_Surface.hxx>
#endif

#include <cmath>
#include <vector>

namespace {

const double kPlnPi = 3.14159265358979323846;

// Each foot lies on the surface at its uv, within tol of its point.
void expect_feet(gco_data *e, int s, const std::vector<double> &P, const std::vector<double> &S9,
                 const std::vector<double> &uv, double tol)
{
    const int n = (int)P.size() / 3;
    std::vector<double> X(3 * (size_t)n);
    ASSERT_EQ(eval_gco_surface(e, s, n, uv.data(), X.data()), 0);
    for (int i = 0; i < n; i++)
        for (int c = 0; c < 3; c++) {
            EXPECT_NEAR(X[3 * i + c], P[3 * i + c], tol) << i;
            EXPECT_NEAR(S9[9 * i + c], P[3 * i + c], tol) << i;
        }
}

TEST(PointListNormals, TwoPointsAndBothOrdersOnANurbsPatch)
{
    set_default_translator_options();
    brep_test_store st;
    ASSERT_EQ(make_brep_fixture("psurf_bicubic_face", &st.block), 0);
    gco_data *e = st.block.gco_data;
    // The patch in NURBS form, so that the fast path applies.
    psurface *ps = static_cast<psurface *>(e[0].entity);
    const double U[7] = {0, 0, 0, 1, 2, 2, 2};
    std::vector<double> poles(100);
    for (int r = 0; r < 5; r++)
        for (int c = 0; c < 5; c++)
            for (int q = 0; q < 4; q++)
                poles[4 * (5 * r + c) + q] = ps->rows[r][4 * c + q];
    const double o[3] = {0, 0, 0};
    const int s = st.add(PSURFACE, create_psurface(802, 3, 3, 5, 5, poles.data(), 0.0, U, U, o, 0, 0, 0, 0, 0, 0, 0));
    e = st.block.gco_data;
    struct list_case {
        const char *name;
        double uv0[2], uv1[2];
        int n;
    };
    // Lists from a corner of the box (the fast path inverts it from there)
    // and the same reversed, and one inside.
    const list_case cases[] = {
        {"two points", {0.3, 0.4}, {1.6, 1.2}, 2},
        {"from the corner", {0.0, 0.0}, {1.7, 1.3}, 25},
        {"to the corner", {1.7, 1.3}, {2.0, 2.0}, 25},
        {"inside", {0.2, 1.8}, {1.8, 0.3}, 25},
    };
    for (const list_case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> uvw(2 * c.n), P(3 * c.n), S9(9 * c.n), uv(2 * c.n);
        for (int i = 0; i < c.n; i++) {
            const double g = i / (c.n - 1.0);
            uvw[2 * i] = c.uv0[0] + g * (c.uv1[0] - c.uv0[0]);
            uvw[2 * i + 1] = c.uv0[1] + g * (c.uv1[1] - c.uv0[1]);
        }
        ASSERT_EQ(eval_gco_surface(e, s, c.n, uvw.data(), P.data()), 0);
        ASSERT_EQ(define_point_list_normals_mid(P.data(), c.n, e, s, 1e-9, S9.data(), uv.data()), 0);
        expect_feet(e, s, P, S9, uv, 1e-7);
        for (int i = 0; i < 2 * c.n; i++)
            EXPECT_NEAR(uv[i], uvw[i], 1e-6) << i;
    }
}

TEST(PointListNormals, PointsOnTheFarSideOfATorusAreRetried)
{
    set_default_translator_options();
    brep_test_store st;
    ASSERT_EQ(make_brep_fixture("torus_face", &st.block), 0);
    gco_data *e = st.block.gco_data;
    // Once round the tube at v = 1.3: the walk meets points whose start
    // from a neighbour leads to the wrong side.
    const int n = 9;
    std::vector<double> uvw(2 * n), P(3 * n), S9(9 * n), uv(2 * n);
    for (int i = 0; i < n; i++) {
        uvw[2 * i] = 0.3 + 2.6 * i / (n - 1.0);
        uvw[2 * i + 1] = 1.3;
    }
    ASSERT_EQ(eval_gco_surface(e, 0, n, uvw.data(), P.data()), 0);
    reset_point_list_counts();
    ASSERT_EQ(define_point_list_normals_mid(P.data(), n, e, 0, 1e-9, S9.data(), uv.data()), 0);
    expect_feet(e, 0, P, S9, uv, 1e-7);
    EXPECT_GE(get_point_list_counts().projections, n);
}

TEST(PointListNormals, PointsRoundACylinderCrossItsSeamContinuously)
{
    set_default_translator_options();
    brep_test_store st;
    ASSERT_EQ(make_brep_fixture("cyl_face", &st.block), 0);
    gco_data *e = st.block.gco_data;
    // A helix-like run from angle -1 to 1.2 (across 0 = 2 pi) and back the
    // other way, rising along the axis.
    for (int dir : {1, -1}) {
        SCOPED_TRACE(dir);
        const int n = 31;
        std::vector<double> P(3 * n), S9(9 * n), uv(2 * n);
        for (int i = 0; i < n; i++) {
            const double a = dir * (-1.0 + 2.2 * i / (n - 1.0));
            P[3 * i] = 5 * std::cos(a);
            P[3 * i + 1] = 5 * std::sin(a);
            P[3 * i + 2] = 0.1 * i;
        }
        ASSERT_EQ(define_point_list_normals_mid(P.data(), n, e, 0, 1e-9, S9.data(), uv.data()), 0);
        expect_feet(e, 0, P, S9, uv, 1e-7);
        int uc = 0, vc = 0;
        double box[4];
        ASSERT_EQ(check_gco_surface_closed(e, 0, &uc, &vc, box), 0);
        ASSERT_EQ(unwrap_uv_points_periodic(uv.data(), n, uc, vc, box), 0);
        for (int i = 1; i < n; i++)
            EXPECT_LT(std::fabs(uv[2 * i + 1] - uv[2 * i - 1]), 0.2) << i;
#ifdef QX_HAVE_OCCT
        // Open CASCADE's angle is our v (the reference axes agree), up to
        // whole turns: its next value from the one before gives the angle,
        // ours keeps it continuous where Open CASCADE starts a new turn.
        Handle(Geom_Surface) cyl = new Geom_CylindricalSurface(gp_Ax3(gp::Origin(), gp::DZ(), gp::DX()), 5.0);
        Handle(ShapeAnalysis_Surface) sas = new ShapeAnalysis_Surface(cyl);
        gp_Pnt2d prev = sas->ValueOfUV(gp_Pnt(P[0], P[1], P[2]), 1e-9);
        for (int i = 0; i < n; i++) {
            const gp_Pnt2d q = i ? sas->NextValueOfUV(prev, gp_Pnt(P[3 * i], P[3 * i + 1], P[3 * i + 2]), 1e-9) : prev;
            const double d = uv[2 * i + 1] - q.X();
            EXPECT_NEAR(d, 2 * kPlnPi * std::round(d / (2 * kPlnPi)), 1e-7) << i;
            EXPECT_NEAR(uv[2 * i], q.Y(), 1e-7) << i;
            prev = q;
        }
#endif
    }
}

}  // namespace

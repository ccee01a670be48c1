// Point inversion on psurfaces: Newton steps and their control, the corner
// walk, start values, the inversion caches, and round trips against Open
// CASCADE and a dense-grid oracle.
#include "geometry/kernels/psurface_corner_inversion.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "geometry/kernels/psurface_newton_steps.h"
#include "geometry/kernels/psurface_start_values.h"
#include "gco/records/surface_caches.h"
#include "geometry/kernels/surface_inversion_caches.h"
#include "geometry/kernels/surface_inversion_steps.h"

#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/surface_deriv_eval.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"

#include "platform/os/vec3.h"
#include "tests/geometry/geometry_constants.h"
#include "tests/geometry/occt_reference.h"
#include "tests/geometry/surface_records.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <GeomAPI_ProjectPointOnSurf.hxx>
#endif

#include <cmath>
#include <random>
#include <vector>

namespace {

// A bicubic (or other degree) NURBS over [0, 3] x [0, 2] with uneven
// interior knots: a gently waved sheet, rational when asked.
psurface *psinv_wavy_surface(int du, int dv, int ncols, int nrows, int rational, unsigned seed)
{
    std::vector<double> poles = make_pole_grid(ncols, nrows, seed);
    for (size_t i = 0; i < poles.size(); i += 4) {
        poles[i + 2] *= 0.4;
        if (!rational)
            poles[i + 3] = 1.0;
    }
    return make_nurbs_surface(du, dv, ncols, nrows, poles, make_stored_knots(du, ncols, 3.0),
                              make_stored_knots(dv, nrows, 2.0), rational);
}

// A flat degree 1 x 1 net over a parallelogram: pole (r, c) at
// c A + r B, knots 0 .. ncols - 1 and 0 .. nrows - 1.
psurface *psinv_flat_net(int ncols, int nrows, const double A[3], const double B[3])
{
    std::vector<double> poles;
    for (int r = 0; r < nrows; r++)
        for (int c = 0; c < ncols; c++) {
            for (int i = 0; i < 3; i++)
                poles.push_back(c * A[i] + r * B[i]);
            poles.push_back(1.0);
        }
    std::vector<double> uk, vk;
    for (int c = 0; c < ncols; c++)
        uk.push_back(c);
    for (int r = 0; r < nrows; r++)
        vk.push_back(r);
    return make_nurbs_surface(1, 1, ncols, nrows, poles, uk, vk, 0);
}

// The cone u in 0 .. 1 (u = 0 the apex at the origin), v the angle over a
// closed quadratic rational circle of 9 poles: the u = umin side collapses
// and v is closed.
psurface *psinv_cone(double height, double radius)
{
    const double w = std::sqrt(0.5);
    const double cx[9] = {1, 1, 0, -1, -1, -1, 0, 1, 1};
    const double cy[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
    std::vector<double> poles;
    for (int r = 0; r < 9; r++) {
        const double wt = (r % 2) ? w : 1.0;
        for (int c = 0; c < 2; c++) {
            poles.push_back(c * radius * cx[r]);
            poles.push_back(c * radius * cy[r]);
            poles.push_back(c * height);
            poles.push_back(wt);
        }
    }
    const std::vector<double> uk = {0.0, 1.0};
    const std::vector<double> vk = {0, 0, 0.5 * kPi, 0.5 * kPi, kPi, kPi, 1.5 * kPi, 1.5 * kPi, 2 * kPi, 2 * kPi};
    psurface *s = make_nurbs_surface(1, 2, 2, 9, poles, uk, vk, 1);
    s->vclosed = 1;
    return s;
}

struct psinv_context {
    psurface_eval_context ctx{};
    explicit psinv_context(const psurface *s) { EXPECT_EQ(init_psurface_eval_context(&ctx, s), 0); }
    ~psinv_context() { free_psurface_eval_context(&ctx); }
};

void psinv_eval(const psurface *s, double u, double v, double S[9])
{
    const double uv[2] = {u, v};
    ASSERT_EQ(eval_psurface_deriv(s, 1, uv, S), 0);
}

// ---- Newton steps ------------------------------------------------------------

// On a flat parallelogram patch one step lands on the foot exactly, for
// any offset along the normal and derivatives of any lengths up to the
// unequal-length rules.
TEST(PsurfaceNewtonStep, OneStepIsExactOnAParallelogram)
{
    struct step_case {
        double A[3], B[3];
        double a, b, h;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 0.3, -0.7, 0.0},
        {{2, 0.5, 0}, {0.4, 1.5, 0.2}, 1.25, 0.5, 3.0},
        {{0.01, 0, 0}, {0, 0.3, 0}, 40.0, -2.0, -1.0},
        {{1, 1, 1}, {-1, 2, 0.5}, -0.2, 0.9, 0.01},
    };
    for (const step_case &c : cases) {
        const double P[3] = {1.0, -2.0, 0.5};
        double n[3] = {c.A[1] * c.B[2] - c.A[2] * c.B[1], c.A[2] * c.B[0] - c.A[0] * c.B[2],
                       c.A[0] * c.B[1] - c.A[1] * c.B[0]};
        const double ln = std::sqrt(dot(n, n));
        double S[9], X[3];
        for (int i = 0; i < 3; i++) {
            S[i] = P[i];
            S[3 + i] = c.A[i];
            S[6 + i] = c.B[i];
            X[i] = P[i] + c.a * c.A[i] + c.b * c.B[i] + c.h * n[i] / ln;
        }
        double du, dv, dist;
        int flag = -1;
        ASSERT_EQ(calc_surface_newton_step(X, S, &du, &dv, &dist, &flag), 0);
        EXPECT_NEAR(du, c.a, 1e-12);
        EXPECT_NEAR(dv, c.b, 1e-12);
        EXPECT_EQ(flag, 0);
        // The estimate measures the step along the unit tangents.
        const double a = du * std::sqrt(dot(c.A, c.A)), b = dv * std::sqrt(dot(c.B, c.B));
        EXPECT_NEAR(dist, std::sqrt(a * a + b * b), 1e-12);
    }
}

TEST(PsurfaceNewtonStep, ShortDerivativesAndUnequalLengths)
{
    const double X[3] = {0.5, 2.0, 0.0};
    double du, dv, dist;
    int flag;
    // Pu of length 1e-8: the step is purely in v.
    const double flat_u[9] = {0, 0, 0, 1e-8, 0, 0, 0, 1, 0};
    ASSERT_EQ(calc_surface_newton_step(X, flat_u, &du, &dv, &dist, &flag), 0);
    EXPECT_EQ(du, 0.0);
    EXPECT_NEAR(dv, 2.0, 1e-12);
    // Both below 1e-7: no step.
    const double none[9] = {0, 0, 0, 1e-8, 0, 0, 0, 5e-8, 0};
    EXPECT_EQ(calc_surface_newton_step(X, none, &du, &dv, &dist, &flag), -1);
    // Pu 100 times Pv with the u correction five times the v one: the v
    // step is held to a tenth of the u step.
    const double longer_u[9] = {0, 0, 0, 100, 0, 0, 0, 1, 0};
    const double Y[3] = {500.0, 20.0, 0.0};
    ASSERT_EQ(calc_surface_newton_step(Y, longer_u, &du, &dv, &dist, &flag), 0);
    EXPECT_NEAR(du, 5.0, 1e-12);
    EXPECT_LE(std::fabs(dv), 0.1 * std::fabs(du) + 1e-12);
}

// A clamped cubic with interior knots in both directions, 7 x 7 poles.
psurface *psinv_cubic_sheet()
{
    std::vector<double> poles;
    for (int r = 0; r < 7; r++)
        for (int c = 0; c < 7; c++) {
            poles.push_back(c);
            poles.push_back(r);
            poles.push_back(0.1 * c * r);
            poles.push_back(1.0);
        }
    const std::vector<double> k = {0, 0, 0, 1, 2, 3, 4, 4, 4};
    return make_nurbs_surface(3, 3, 7, 7, poles, k, k, 0);
}

TEST(PsurfaceNewtonStep, DampingAndLimits)
{
    psurface *s = psinv_cubic_sheet();
    psinv_context c(s);
    struct limit_case {
        const char *what;
        double u, du, prev_du;
        int span, iteration, closed;
        double expect_u;
        int expect_cross;
    } cases[] = {
        // Reversals: exactly back is halved, further than the last step is
        // cut to 0.5 c / |F|, a mild turn is scaled by 0.8.
        {"exact reversal", 2.5, -0.2, 0.2, 2, 5, 0, 2.4, 0},
        // F = -0.08, c = 0.04: E = 0.25.
        {"long reversal", 2.5, -0.4, 0.2, 2, 5, 0, 2.5 - 0.4 * 0.25, 0},
        {"mild reversal", 2.5, -0.05, 0.2, 2, 5, 0, 2.5 - 0.8 * 0.05, 0},
        // Three domains long: cut to 0.75 of the domain, then held at 1%
        // past the support of the span (knot 4 of span 0 is the domain end).
        {"too long", 0.5, 12.0, 0.0, 3, 5, 0, 0.5 + 3.0, 0},
        // From span 0 (knots 0 .. 1) a step cannot pass 1% into the
        // interval after knot a + 3 = 3.
        {"support limit", 0.5, 3.0, 0.0, 0, 5, 0, 0.99 * (3.0 + 4e-9) + 0.01 * 4.0, 1},
        // In the first two iterations a step beyond umax ends at umax.
        {"first iterations", 3.9, 0.5, 0.0, 3, 1, 0, 4.0, 0},
        {"later iterations", 3.9, 0.5, 0.0, 3, 2, 0, 4.4, 0},
        // A closed direction wraps a step past the seam by the period.
        {"past the seam", 3.9, 0.5, 0.0, 3, 2, 1, 0.4, 1},
    };
    for (const limit_case &lc : cases) {
        SCOPED_TRACE(lc.what);
        double uv[2] = {lc.u, 2.5};
        int uc = -1, vc = -1;
        EXPECT_EQ(apply_psurface_newton_step(uv, lc.du, 0.0, lc.prev_du, 0.0, lc.closed, 0, lc.span, 2, s, lc.iteration,
                                             &uc, &vc, &c.ctx),
                  0);
        EXPECT_NEAR(uv[0], lc.expect_u, 1e-9);
        EXPECT_EQ(uc, lc.expect_cross);
        EXPECT_EQ(vc, 0);
        EXPECT_EQ(uv[1], 2.5);
    }
    free_psurface(&s);
}

// After 21 reversing knot crossings the parameter goes onto the knot that
// lies between it and its previous value; at 20 nothing moves.
TEST(PsurfaceNewtonStep, OscillationSnapsToAKnot)
{
    psurface *s = psinv_cubic_sheet();
    psinv_context c(s);
    struct snap_case {
        int u_count;
        double u, prev_u;
        int expect;
        double expect_u;
    } cases[] = {
        {20, 2.1, 1.9, -1, 2.1},
        {21, 2.1, 1.9, 0, 2.0},
        {25, 1.95, 2.2, 0, 2.0},
        // Nowhere near a knot on either side: the knot 2.0 is not between
        // 2.4 and 2.3, nor within the mirrored reach.
        {21, 2.4, 2.3, -1, 2.4},
    };
    for (const snap_case &sc : cases) {
        double uv[2] = {sc.u, 1.5}, out[9];
        EXPECT_EQ(snap_psurface_params_to_knots(uv, sc.prev_u, 1.5, 1, 1, s, out, sc.u_count, 0, 0, 0, &c.ctx),
                  sc.expect);
        EXPECT_NEAR(uv[0], sc.expect_u, 1e-12);
        if (sc.expect == 0) {
            double S[9];
            psinv_eval(s, uv[0], uv[1], S);
            EXPECT_NEAR(dist(S, out), 0.0, 1e-12);
        }
    }
    free_psurface(&s);
}

// ---- corner walk -------------------------------------------------------------

TEST(PsurfaceCornerInversion, ClampedCornerIsTakenFromThePoles)
{
    psurface *s = psinv_wavy_surface(3, 3, 6, 5, 0, 7);
    psinv_context c(s);
    const double *pole = s->rows[4] + 4 * 5;  // corner 3: (umax, vmax)
    const double X[3] = {pole[0], pole[1], pole[2]};
    const double box[4] = {0, 0, 3, 2};
    double out[9], uv[2] = {-1, -1};
    ASSERT_EQ(invert_point_on_psurface(X, s, 1e-6, 0, 0, 0, 0, 0, box, out, uv, &c.ctx), 0);
    EXPECT_EQ(uv[0], 3.0);
    EXPECT_EQ(uv[1], 2.0);
    EXPECT_NEAR(dist(out, X), 0.0, 1e-12);
    double S[9];
    psinv_eval(s, 3.0, 2.0, S);
    for (int i = 3; i < 9; i++)
        EXPECT_NEAR(out[i], S[i], 1e-9);
    free_psurface(&s);
}

TEST(PsurfaceCornerInversion, FarPointsAndCornersOfACollapsedSide)
{
    psurface *s = psinv_cone(4.0, 2.0);
    psinv_context c(s);
    const double box[4] = {0, 0, 1, 2 * kPi};
    const double tol = 1e-3;
    double out[9], uv[2];
    // Within 50 tol of the apex: accepted at an apex corner, then two
    // gradient steps move it towards the point.
    const double near_apex[3] = {0.02, 0.0, 0.01};
    ASSERT_EQ(invert_point_on_psurface(near_apex, s, tol, 1, 0, 0, 1, 0, box, out, uv, &c.ctx), 0);
    EXPECT_LT(dist(out, near_apex), 0.021);
    EXPECT_GT(uv[0], 0.0);
    // Beyond 100 tol of every ordinary corner and 5000 tol of the apex
    // corners: nothing.
    const double far[3] = {0.0, 0.0, 20.0};
    uv[0] = uv[1] = 7.0;
    EXPECT_EQ(invert_point_on_psurface(far, s, tol, 1, 0, 0, 1, 0, box, out, uv, &c.ctx), -1);
    EXPECT_EQ(uv[0], 7.0);
    free_psurface(&s);
}

// On a surface closed in u, a walk that leaves below umin re-enters near
// umax; a start beyond umid visits only the umax corners.
TEST(PsurfaceCornerInversion, SeamOfAClosedDirection)
{
    psurface *cone = psinv_cone(4.0, 2.0);
    // Make u the closed direction: swap the roles by building the
    // transposed net.
    std::vector<double> poles;
    for (int c = 0; c < 2; c++)
        for (int r = 0; r < 9; r++) {
            const double *p = cone->rows[r] + 4 * c;
            poles.insert(poles.end(), p, p + 4);
        }
    const std::vector<double> uk(cone->vknots, cone->vknots + 10);
    const std::vector<double> vk = {0.0, 1.0};
    psurface *s = make_nurbs_surface(2, 1, 9, 2, poles, uk, vk, 1, nullptr, 1);
    free_psurface(&cone);
    psinv_context c(s);
    const double box[4] = {0, 0, 2 * kPi, 1};
    // A point on the rim just before the seam (angle -0.01).
    double S[9];
    psinv_eval(s, 2 * kPi - 0.01, 1.0, S);
    double out[9], uv[2] = {0, 0};
    ASSERT_EQ(invert_point_on_psurface(S, s, 1e-3, 0, 1, 1, 0, 0, box, out, uv, &c.ctx), 0);
    EXPECT_NEAR(uv[0], 2 * kPi - 0.01, 1e-5);
    EXPECT_NEAR(uv[1], 1.0, 1e-9);
    // With a start beyond umid only the umax corners are visited: the rim
    // point at the seam is found at umax, not at umin.
    psinv_eval(s, 0.0, 1.0, S);
    double start[2] = {0.75 * 2 * kPi, 0.5};
    EXPECT_EQ(invert_point_on_psurface(S, s, 1e-6, 0, 1, 1, 0, 1, box, out, start, &c.ctx), 0);
    EXPECT_NEAR(start[0], 2 * kPi, 1e-9);
    free_psurface(&s);
}

TEST(PsurfaceCornerInversion, SnapOntoACollapsedSide)
{
    psurface *s = psinv_cone(4.0, 2.0);
    psinv_context c(s);
    const double box[4] = {0, 0, 1, 2 * kPi};
    double out[9];
    double near[2] = {0.0005, 7.0};
    ASSERT_EQ(snap_uv_to_degenerate_edge(s, 1, 0, box, out, near, &c.ctx), 0);
    EXPECT_EQ(near[0], 0.0);
    EXPECT_EQ(near[1], 2 * kPi);
    EXPECT_NEAR(dot(out, out), 0.0, 1e-20);
    double off[2] = {0.002, 1.0};
    EXPECT_EQ(snap_uv_to_degenerate_edge(s, 1, 0, box, out, off, &c.ctx), -1);
    EXPECT_EQ(off[0], 0.002);
    free_psurface(&s);
}

TEST(PsurfaceCoordinateStep, StopsOnACollapsedSideOnly)
{
    psurface *s = psinv_cone(4.0, 2.0);
    psinv_context c(s);
    const double box[4] = {0, 0, 1, 2 * kPi};
    // From u = 0.1 towards a point beyond the apex: the step runs below
    // umin unless the side collapses.
    const double X[3] = {-0.2, 0.0, -2.0};
    for (int collapsed = 0; collapsed < 2; collapsed++) {
        double uv[2] = {0.1, 0.0}, S[9], d2 = -1.0;
        psinv_eval(s, uv[0], uv[1], S);
        ASSERT_EQ(step_psurface_coordinate(X, s, collapsed, 0, 0, 1, box, S, uv, 0.5, kPi, &d2, &c.ctx), 0);
        if (collapsed)
            EXPECT_EQ(uv[0], 0.0);
        else
            EXPECT_LT(uv[0], 0.0);
        EXPECT_NEAR(d2, dist(S, X) * dist(S, X), 1e-12);
    }
    free_psurface(&s);
}

// ---- start values -------------------------------------------------------------

TEST(PsurfaceStartValues, ControlNetOfABilinearSurface)
{
    const double A[3] = {2.0, 0.0, 0.0}, B[3] = {0.0, 1.0, 0.0};
    psurface *s = psinv_flat_net(4, 3, A, B);
    psinv_context c(s);
    struct net_case {
        double X[3];
        int expect;
        double u, v;
    } cases[] = {
        // Inside cell (1, 2): the bilinear weights give the parameters.
        {{2.0 * 2.3, 1.6, 0.2}, 0, 2.3, 1.6},
        // Above the top row: on the top row's edge, v at the domain end.
        {{2.0 * 1.5, 3.0, 0.0}, 0, 1.5, 2.0},
        // More than 1000 units from every pole.
        {{5000.0, 0.0, 0.0}, -1, 0, 0},
    };
    for (const net_case &nc : cases) {
        double u = -9, v = -9;
        EXPECT_EQ(find_psurface_start_from_poles(nc.X, s, &u, &v, &c.ctx), nc.expect);
        if (nc.expect == 0) {
            EXPECT_NEAR(u, nc.u, 1e-12);
            EXPECT_NEAR(v, nc.v, 1e-12);
        }
    }
    free_psurface(&s);
}

TEST(PsurfaceStartValues, IsoCurvesGiveANearStart)
{
    for (int rational = 0; rational < 2; rational++) {
        psurface *s = psinv_wavy_surface(3, 3, 10, 10, rational, 11 + rational);
        std::mt19937 gen(5);
        std::uniform_real_distribution<double> ur(0.1, 2.9), vr(0.1, 1.9);
        for (int i = 0; i < 20; i++) {
            const double u0 = ur(gen), v0 = vr(gen);
            double S[9];
            psinv_eval(s, u0, v0, S);
            double u, v, d;
            ASSERT_EQ(invert_point_on_psurface_by_isocurves(S, s, &u, &v, &d), 0);
            EXPECT_NEAR(u, u0, 0.05);
            EXPECT_NEAR(v, v0, 0.05);
            ASSERT_EQ(find_psurface_start_on_isocurves(S, s, &u, &v), 0);
            EXPECT_NEAR(u, u0, 0.05);
            EXPECT_NEAR(v, v0, 0.05);
        }
        free_psurface(&s);
    }
}

// ---- caches ------------------------------------------------------------------

TEST(SurfaceInversionCaches, PsurfaceIsoParameterCounts)
{
    struct count_case {
        int du, rational;
        int nu_iso;
    } cases[] = {{5, 0, 3}, {3, 0, 2}, {3, 1, 3}};
    for (const count_case &cc : cases) {
        // One u span (2 distinct u values) and 6 distinct v values.
        const int ncols = cc.du + 1, nrows = 8;
        std::vector<double> poles = make_pole_grid(ncols, nrows, 3);
        psurface *s = make_nurbs_surface(cc.du, 3, ncols, nrows, poles, make_stored_knots(cc.du, ncols, 1.0),
                                         make_stored_knots(3, nrows, 5.0), cc.rational);
        ASSERT_EQ(build_psurface_cache(s), 0);
        const psurface_cache *c = static_cast<const psurface_cache *>(s->cache);
        EXPECT_EQ(c->nu_distinct, 2);
        EXPECT_EQ(c->nu_iso, cc.nu_iso);
        EXPECT_EQ(c->nv_distinct, 6);
        EXPECT_EQ(c->nv_iso, 6);
        EXPECT_EQ(psurface_cache_iso_slots(c->nu_distinct, c->u_distinct_knots, c->u_iso_params), c->nu_iso);
        EXPECT_NEAR(c->u_iso_params[0], 0.001, 1e-12);
        EXPECT_NEAR(c->u_iso_params[c->nu_iso - 1], 0.999, 1e-12);
        for (int i = 0; i < c->nu_iso; i++)
            EXPECT_NE(c->u_iso_curves[i], nullptr);
        // v keeps stride 2 unless a curved u iso curve asked for all.
        EXPECT_NE(c->v_iso_curves[0], nullptr);
        EXPECT_NE(c->v_iso_curves[5], nullptr);
        free_psurface(&s);
    }
}

TEST(SurfaceInversionCaches, FailedBuildLeavesNoCache)
{
    psurface *s = psinv_wavy_surface(3, 3, 5, 5, 0, 2);
    ASSERT_EQ(build_psurface_cache(s), 0);
    s->degree_u = 9;  // more than the poles carry
    EXPECT_EQ(build_psurface_cache(s), -1);
    EXPECT_EQ(s->cache, nullptr);
    s->degree_u = 3;
    free_psurface(&s);
}

TEST(SurfaceInversionCaches, SweptSurfaceSampleCounts)
{
    const double a0[3] = {0, 0, 0}, a1[3] = {0, 0, 1};
    struct arc_case {
        double end;
        int circles;
    } arcs[] = {{2 * kPi, 8}, {0.5 * kPi, 3}};
    for (const arc_case &ac : arcs) {
        const double centre[3] = {5, 0, 0};
        conic *arc = create_conic(200, centre, 1.0, 0.0, ac.end, kIdentity);
        srevolution *s = make_srevolution(a0, a1, make_generator(2, arc));
        free_conic(&arc);
        ASSERT_EQ(build_srevolution_cache(s), 0);
        const srevolution_cache *c = static_cast<const srevolution_cache *>(s->cache);
        EXPECT_EQ(c->ncircles, ac.circles);
        for (int i = 0; i < c->ncircles; i++)
            ASSERT_NE(c->circles[i], nullptr);
        free_srevolution(&s);
    }
    // A straight generator from the axis: no circle at or below the
    // crossing.
    srevolution *cone = make_srevolution(a0, a1, make_string_generator({0, 0, 0, 3, 0, 3}));
    ASSERT_EQ(build_srevolution_cache(cone), 0);
    const srevolution_cache *cc = static_cast<const srevolution_cache *>(cone->cache);
    EXPECT_EQ(cc->ncircles, 4);
    for (int i = 0; i < cc->ncircles; i++)
        EXPECT_GT(cc->circle_params[i], 0.0);
    free_srevolution(&cone);

    const double d0[3] = {0, 0, 0}, d1[3] = {0, 0, 2};
    tcylinder *t = make_tcylinder(0.0, 1.0, d0, d1, make_string_generator({1, 0, 0, 4, 1, 0}));
    ASSERT_EQ(build_tcylinder_cache(t), 0);
    const tcylinder_cache *tc = static_cast<const tcylinder_cache *>(t->cache);
    ASSERT_EQ(tc->npoints, 2);
    EXPECT_EQ(tc->sample_params[0], 0.0);
    EXPECT_EQ(tc->sample_params[1], 1.0);
    EXPECT_EQ(tc->sample_points[3], 4.0);
    free_tcylinder(&t);
}

// ---- round trips -------------------------------------------------------------

// Nearest distance by a dense grid, refined by plain Newton on the
// evaluator: an oracle independent of the inversion's start and control.
double psinv_oracle(const psurface *s, const double X[3], double uv[2])
{
    double best = 1e300;
    const int n = 40;
    for (int i = 0; i <= n; i++)
        for (int j = 0; j <= n; j++) {
            double S[9];
            psinv_eval(s, 3.0 * i / n, 2.0 * j / n, S);
            const double d = dist(S, X);
            if (d < best) {
                best = d;
                uv[0] = 3.0 * i / n;
                uv[1] = 2.0 * j / n;
            }
        }
    for (int it = 0; it < 50; it++) {
        double S[9];
        psinv_eval(s, uv[0], uv[1], S);
        const double d[3] = {X[0] - S[0], X[1] - S[1], X[2] - S[2]};
        const double a = dot(S + 3, S + 3), b = dot(S + 3, S + 6), c = dot(S + 6, S + 6);
        const double r = dot(d, S + 3), q = dot(d, S + 6);
        const double det = a * c - b * b;
        uv[0] = std::min(3.0, std::max(0.0, uv[0] + (c * r - b * q) / det));
        uv[1] = std::min(2.0, std::max(0.0, uv[1] + (a * q - b * r) / det));
    }
    double S[9];
    psinv_eval(s, uv[0], uv[1], S);
    return dist(S, X);
}

TEST(PsurfaceProjection, RoundTripsOnRandomNurbs)
{
    for (int rational = 0; rational < 2; rational++) {
        for (unsigned seed = 1; seed <= 3; seed++) {
            psurface *s = psinv_wavy_surface(3, 3, 10, 10, rational, 100 * seed + rational);
#ifdef QX_HAVE_OCCT
            Handle(Geom_BSplineSurface) ref = occt_surface_of(s);
#endif
            std::mt19937 gen(seed);
            std::uniform_real_distribution<double> ur(0.15, 2.85), vr(0.15, 1.85), off(-0.03, 0.03);
            for (int i = 0; i < 20; i++) {
                const double u0 = ur(gen), v0 = vr(gen), h = off(gen);
                double S[9];
                psinv_eval(s, u0, v0, S);
                double n[3];
                util_cross_product(S + 3, S + 6, n);
                const double ln = std::sqrt(dot(n, n));
                const double X[3] = {S[0] + h * n[0] / ln, S[1] + h * n[1] / ln, S[2] + h * n[2] / ln};
                double out[9], uv[2] = {0, 0};
                ASSERT_EQ(project_point_to_psurface(X, s, 1e-10, 0, 0, out, uv), 0);
                EXPECT_NEAR(uv[0], u0, 1e-9);
                EXPECT_NEAR(uv[1], v0, 1e-9);
                const double d[3] = {X[0] - out[0], X[1] - out[1], X[2] - out[2]};
                EXPECT_NEAR(dot(d, out + 3), 0.0, 1e-9);
                EXPECT_NEAR(dot(d, out + 6), 0.0, 1e-9);
                double ouv[2] = {0, 0};
                EXPECT_NEAR(dist(out, X), psinv_oracle(s, X, ouv), 1e-9);
#ifdef QX_HAVE_OCCT
                GeomAPI_ProjectPointOnSurf proj(gp_Pnt(X[0], X[1], X[2]), ref);
                ASSERT_GT(proj.NbPoints(), 0);
                EXPECT_NEAR(dist(out, X), proj.LowerDistance(), 1e-9);
#endif
            }
            free_psurface(&s);
        }
    }
}

// A point a hair beyond a patch corner, asked for at a tolerance finer than
// the Newton steps settle: the projection answers the corner's nearest
// point (the coarser search it fell back on once answered a point far off).
TEST(PsurfaceProjection, AStallBeyondACornerAnswersTheNearestPoint)
{
    for (int rational = 0; rational < 2; rational++) {
        SCOPED_TRACE(rational ? "rational" : "polynomial");
        psurface *s = psinv_wavy_surface(3, 3, 10, 10, rational, 7 + rational);
        const double corners[2][3] = {{3.0, 2.0, 1.0}, {0.0, 0.0, -1.0}};  // u, v, outward sign
        for (const auto &c : corners) {
            double S[9];
            psinv_eval(s, c[0], c[1], S);
            const double lu = std::sqrt(dot(S + 3, S + 3)), lv = std::sqrt(dot(S + 6, S + 6));
            double X[3];
            for (int k = 0; k < 3; k++)
                X[k] = S[k] + c[2] * 2e-10 * (S[3 + k] / lu + S[6 + k] / lv);
            double out[9], uv[2] = {0, 0};
            ASSERT_EQ(project_point_to_psurface(X, s, 1e-11, 0, 0, out, uv), 0);
            EXPECT_LT(dist(out, X), 1e-9);
            EXPECT_NEAR(uv[0], c[0], 1e-8);
            EXPECT_NEAR(uv[1], c[1], 1e-8);
        }
        free_psurface(&s);
    }
}

// A closed psurface started one period beyond its range comes back into it.
TEST(PsurfaceProjection, StartBeyondAClosedRangeWraps)
{
    psurface *s = psinv_cone(4.0, 2.0);
    double S[9];
    psinv_eval(s, 0.6, 1.0, S);
    double out[9], uv[2] = {0.6, 1.0 + 2 * kPi};
    ASSERT_EQ(project_point_to_psurface(S, s, 1e-10, 1, 1, out, uv), 0);
    EXPECT_NEAR(uv[0], 0.6, 1e-9);
    EXPECT_NEAR(uv[1], 1.0, 1e-9);
    free_psurface(&s);
}

}  // namespace

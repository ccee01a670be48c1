// Newton steps and step control of surface point inversion.
#include "geometry/kernels/psurface_newton_steps.h"

#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/psurface_hinted_eval.h"

#include "gco/records/rec_psurface.h"
#include "platform/os/vec3.h"

#include <cmath>

namespace {

// Keeps the short direction's step in proportion when one derivative is
// over 50 times the other: mostly-long corrections allow a tenth, balanced
// ones a half of the long step, with the sign the pair had.
void balance_short_step(double a, double b, double dlong, double *dshort)
{
    const double same = dlong * *dshort > 0.0 ? 1.0 : -1.0;
    if (std::fabs(a) > 5.0 * std::fabs(b) && std::fabs(*dshort) > 0.2 * std::fabs(dlong))
        *dshort = 0.1 * same * dlong;
    else if (std::fabs(b) < std::fabs(a) && std::fabs(dlong) < std::fabs(*dshort))
        *dshort = 0.5 * same * dlong;
}

// One direction's knot bookkeeping of a psurface step.
struct step_direction {
    const double *K;  // the context's stored knots
    int nk;           // their count
    int n;            // poles in the direction
    int p;            // degree
    int span;         // relative span of the last evaluation
    int closed;
};

// Knot index of the span, stepped down over a run of equal knots when the
// step goes down from a parameter below the span's first knot.
int span_knot_index(const step_direction &d, double x, double dx, double eps)
{
    int a = d.span + d.p - 1;
    if (a < 0)
        a = 0;
    if (a > d.nk - 1)
        a = d.nk - 1;
    const double *K = d.K;
    if (a > 0 && x < K[a] && K[a - 1] > K[a] - eps && dx < 0.0) {
        a--;
        while (a >= d.p && x < K[a] && K[a - 1] > K[a] - eps)
            a--;
    }
    return a;
}

// Applies one direction of a (damped) step dx of damping factor E: the
// crossing flag, the support limit, the box clamp of the first iterations
// and the seam. Returns the new parameter.
double apply_direction(const step_direction &d, double x, double dx, double E, int iteration, int *cross)
{
    const double *K = d.K;
    const double lo = K[0], hi = K[d.nk - 1];
    const double eps = 1e-7 * (hi - lo);
    const int a = span_knot_index(d, x, dx, eps);
    const double m = 0.01 * eps;
    double x1 = x + dx;
    const double T = x + dx / E;
    const bool upper = a < d.n - 2 && a + d.p + 1 < d.nk;
    const bool lower = a >= d.p && a - d.p >= 0;
    *cross = (upper && T > K[a + d.p] + m) || (lower && T < K[a - d.p + 1] + m) ? 1 : 0;
    if (upper && x1 > 0.99 * (K[a + d.p] + m) + 0.01 * K[a + d.p + 1])
        x1 = 0.99 * (K[a + d.p] + m) + 0.01 * K[a + d.p + 1];
    else if (lower && x1 < 0.99 * K[a - d.p + 1] + 0.01 * K[a - d.p])
        x1 = 0.99 * K[a - d.p + 1] + 0.01 * K[a - d.p];
    if (iteration < 2) {
        if (x1 > hi)
            x1 = x <= hi ? hi : (dx > 0.0 ? x : x1);
        else if (x1 < lo)
            x1 = x >= lo ? lo : (dx < 0.0 ? x : x1);
    }
    if (d.closed == 1) {
        // Past the seam the step goes on from the other side by the same
        // amount: the overshoot is part of the answer.
        if (x1 > hi) {
            x1 -= hi - lo;
            *cross = 1;
        } else if (x1 < lo) {
            x1 += hi - lo;
            *cross = 1;
        }
    }
    return x1;
}

// The snap of one direction; 1 when x moved.
int snap_direction(const step_direction &d, double *x, double prev, double offset)
{
    const double *K = d.K;
    const double eps = 1e-7 * (K[d.nk - 1] - K[0]);
    if (d.closed == 1 && (std::fabs(*x - K[0]) < eps || std::fabs(*x - K[d.nk - 1]) < eps)) {
        *x = K[0];
        return 1;
    }
    if (d.span < 0 || d.span + d.p >= d.nk)
        return 0;
    const double domain = K[d.n - 1] - K[0];
    double k = 0.0, best = domain;
    bool found = false;
    for (int i = d.span; i <= d.span + d.p; i++) {
        const double g = std::fabs(K[i] - *x);
        if (g < best) {
            best = g;
            k = K[i];
            found = true;
        }
    }
    if (!found)
        return 0;
    auto between = [](double t, double a, double b) { return (t > a && t < b) || (t > b && t < a); };
    if (between(k, *x, prev)) {
        *x = k;
        return 1;
    }
    const double k1 = k + 0.01 * eps;
    if (between(k1, *x, prev) || between(k1, prev, 2.0 * *x - prev)) {
        *x = k1 + offset * eps;
        return 1;
    }
    return 0;
}

step_direction direction_of(const psurface *s, const psurface_eval_context *ctx, int dir, int span, int closed)
{
    step_direction d{};
    d.K = dir == 1 ? ctx->u_knots : ctx->v_knots;
    d.n = dir == 1 ? s->ncols : s->nrows;
    d.p = dir == 1 ? s->degree_u : s->degree_v;
    d.nk = d.n + d.p - 1;
    d.span = span;
    d.closed = closed;
    return d;
}

bool context_serves(const psurface *s, const psurface_eval_context *ctx)
{
    return s && ctx && ctx->surface == s && ctx->u_knots && ctx->v_knots && s->degree_u >= 1 && s->degree_v >= 1 &&
           s->ncols > s->degree_u && s->nrows > s->degree_v;
}

}  // namespace

int calc_surface_newton_step(const double X[3], const double S[9], double *du, double *dv, double *dist, int *parallel)
{
    const double d[3] = {X[0] - S[0], X[1] - S[1], X[2] - S[2]};
    const double lu = std::sqrt(dot(S + 3, S + 3)), lv = std::sqrt(dot(S + 6, S + 6));
    *parallel = 0;
    if (lu < 1e-7) {
        if (lv < 1e-7)
            return -1;
        *du = 0.0;
        *dv = dot(d, S + 6) / (lv * lv);
        *dist = std::sqrt(dot(d, d));
        return 0;
    }
    if (lv < 1e-7) {
        *dv = 0.0;
        *du = dot(d, S + 3) / (lu * lu);
        *dist = std::sqrt(dot(d, d));
        return 0;
    }
    const double tu[3] = {S[3] / lu, S[4] / lu, S[5] / lu};
    const double tv[3] = {S[6] / lv, S[7] / lv, S[8] / lv};
    double n[3];
    util_cross_product(tu, tv, n);
    const double uv_cos = dot(tu, tv);
    // |n| is the sine of the angle between the tangents.
    const double sine = std::sqrt(dot(n, n));
    const bool unequal = lu > 50.0 * lv || lv > 50.0 * lu;
    if (unequal && sine < 0.02) {
        const double a = 0.5 * dot(d, tu), b = 0.5 * dot(d, tv);
        *dist = std::fabs(a) + std::fabs(b);
        if (std::fabs(a + uv_cos * b) > 0.005 * *dist) {
            *du = a / lu;
            *dv = b / lv;
            return 0;
        }
        *parallel = 1;
    }
    if (sine < 1e-7) {
        // No in-plane direction across tu: half steps along both.
        const double a = 0.5 * dot(d, tu), b = 0.5 * dot(d, tv);
        *dist = std::fabs(a) + std::fabs(b);
        *du = a / lu;
        *dv = b / lv;
        return 0;
    }
    // m: the unit vector in the tangent plane across tu (n x tu has length
    // |n| since tu is a unit vector normal to n).
    double m[3];
    util_cross_product(n, tu, m);
    for (int i = 0; i < 3; i++)
        m[i] /= sine;
    const double b = dot(m, d) / dot(m, tv);
    const double a = dot(d, tu) - b * uv_cos;
    *du = a / lu;
    *dv = b / lv;
    if (lu > 50.0 * lv)
        balance_short_step(a, b, *du, dv);
    else if (lv > 50.0 * lu)
        balance_short_step(b, a, *dv, du);
    *dist = std::sqrt(a * a + b * b);
    return 0;
}

int apply_psurface_newton_step(double uv[2], double du, double dv, double prev_du, double prev_dv, int uclosed,
                               int vclosed, int u_span, int v_span, const psurface *s, int iteration, int *u_cross,
                               int *v_cross, psurface_eval_context *ctx)
{
    *u_cross = 0;
    *v_cross = 0;
    if (!context_serves(s, ctx))
        return 0;
    const double F = du * prev_du + dv * prev_dv, c = prev_du * prev_du + prev_dv * prev_dv;
    double E = 1.0;
    if (F < 0.0 && c > 1e-25)
        E = F < -c ? -0.5 * c / F : (F < -0.5 * c ? 0.5 : 0.8);
    du *= E;
    dv *= E;
    const step_direction su = direction_of(s, ctx, 1, u_span, uclosed);
    const step_direction sv = direction_of(s, ctx, 2, v_span, vclosed);
    const double Hu = 1.5 * (su.K[su.n - 1] - su.K[0]);
    const double Hv = 1.5 * (sv.K[sv.n - 1] - sv.K[0]);
    if (du > Hu)
        du = 0.5 * Hu;
    else if (du < -Hu)
        du = -0.5 * Hu;
    if (dv > Hv)
        dv = 0.5 * Hv;
    else if (dv < -Hv)
        dv = -0.5 * Hv;
    const double u = apply_direction(su, uv[0], du, E, iteration, u_cross);
    const double v = apply_direction(sv, uv[1], dv, E, iteration, v_cross);
    uv[0] = u;
    uv[1] = v;
    return 0;
}

int snap_psurface_params_to_knots(double uv[2], double prev_u, double prev_v, int u_span, int v_span, const psurface *s,
                                  double out[9], int u_count, int v_count, int uclosed, int vclosed,
                                  psurface_eval_context *ctx)
{
    if (!context_serves(s, ctx))
        return -1;
    const step_direction su = direction_of(s, ctx, 1, u_span, uclosed);
    const step_direction sv = direction_of(s, ctx, 2, v_span, vclosed);
    int moved = 0;
    if (u_count >= 21)
        moved = snap_direction(su, &uv[0], prev_u, 1e-4);
    if (v_count >= 21) {
        const double eps_v = 1e-7 * (sv.K[sv.nk - 1] - sv.K[0]);
        if (vclosed == 1 && (std::fabs(uv[1] - sv.K[0]) < eps_v || std::fabs(uv[1] - sv.K[sv.nk - 1]) < eps_v)) {
            uv[1] = sv.K[0];
            moved = 1;
        } else if (!moved) {
            step_direction open_v = sv;
            open_v.closed = 0;
            moved = snap_direction(open_v, &uv[1], prev_v, 1e-3);
        }
    }
    if (!moved)
        return -1;
    int hu = u_span, hv = v_span;
    return eval_psurface_deriv_hinted(uv, s, out, &hu, &hv, ctx);
}

// Point inversion on surfaces of revolution.
#include "geometry/kernels/srevolution_inversion.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_intersections.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/conic_projection.h"
#include "geometry/kernels/psurface_newton_steps.h"
#include "gco/records/surface_caches.h"
#include "geometry/kernels/surface_inversion_caches.h"
#include "geometry/kernels/surface_inversion_steps.h"
#include "geometry/kernels/surface_iso_curves.h"
#include "geometry/kernels/swept_surface_eval.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "platform/os/math_constants.h"
#include "platform/os/vec3.h"

#include <cmath>

namespace {

// The part of a straight generator off the axis when one of its ends lies
// on it: lo < t or t < hi.
struct end_restriction {
    bool low, high;
    double c;
    // The crossing parameter itself is refused too, and with neither flag set each t passes.
    bool accepts(double t) const { return !(low && t <= c) && !(high && t >= c); }
};

// The generator turned to angle v, and X projected on it.
int project_on_generator_at(const srevolution *s, double v, const double X[3], double *t, double *d)
{
    int type = 0;
    void *curve = nullptr;
    if (extract_srevolution_iso_curve(s, 2, v, 0, &type, &curve) != 0)
        return -1;
    double foot[3];
    const int status = project_point_to_curve_tol(curve, type, X, 1e-4, foot, t, d);
    // The extracted curve belongs to this function, so it is released before the status is looked
    // at.
    free_generator_curve(curve, type);
    return status;
}

// Damping of a step that turns back on the previous one.
double reversal_factor(double du, double dv, double pdu, double pdv, double threshold)
{
    // F is the dot product of the two steps and c the previous one's squared length. Previous (1,
    // 0) and step (-4, 0) give 0.5 * 1 / 4 = 0.125, so the move back is half the previous step.
    const double F = du * pdu + dv * pdv, c = pdu * pdu + pdv * pdv;
    if (F < 0.0 && c > threshold)
        return F < -c ? -0.5 * c / F : (F < -0.5 * c ? 0.5 : 0.8);
    return 1.0;
}

}  // namespace

// Finds a start in stages: a straight generator first tries its own direct inversion, then the
// nearest cached circle gives (u, v). The generator turned to that v refines u, and the generator
// half a turn away gets a chance to do better. Later stages replace the result only when their
// distance is smaller.
int invert_point_on_srevolution(const double X[3], srevolution *s, double *u, double *v)
{
    if (!s || !s->generator || !s->generator->curve)
        return -1;
    if (!s->cache && build_srevolution_cache(s) != 0)
        return -1;
    const generator *g = s->generator;
    end_restriction r{false, false, 0.0};
    if (g->type == 3) {
        if (invert_point_on_srevolution_line(X, s, u, v) == 0)
            return 0;
        double c, ta, P[3];
        // c is where the generator's line meets the axis. When that is at or before the start, or
        // at or after the end, feet beyond c lie on the line's continuation across the axis and
        // are refused. Without an intersection no restriction applies.
        if (intersect_string_lines(static_cast<const string *>(g->curve), s->axis, &c, &ta, P) == 0) {
            r.c = c;
            r.low = c < 1e-4;
            r.high = c > 0.9999;
        }
    }
    const srevolution_cache *c = static_cast<const srevolution_cache *>(s->cache);
    double best = 1e6;
    for (int i = 0; i < c->ncircles; i++) {
        double foot[3], t, d;
        if (!c->circles[i] || project_point_to_conic_section(c->circles[i], X, foot, &t, &d) != 0)
            return -1;
        if (d < best) {
            best = d;
            *u = c->circle_params[i];
            *v = t;
        }
    }
    // From here on a failed projection is not an error: the result reached so far is returned.
    int result = best < 1e6 ? 0 : -1;
    double t, d;
    if (project_on_generator_at(s, *v, X, &t, &d) != 0)
        return result;
    if (d < best && r.accepts(t)) {
        *u = t;
        best = d;
        result = 0;
    }
    const double mid = 0.5 * (s->start_angle + s->end_angle);
    // Adding or subtracting by the side of the middle keeps a full turn in range: on 0 .. 2 pi, 3
    // pi / 2 becomes pi / 2 and the other way round.
    const double opposite = *v > mid ? *v - QX_PI : *v + QX_PI;
    if (project_on_generator_at(s, opposite, X, &t, &d) != 0)
        return result;
    bool take = false;
    if (d < best && r.accepts(t)) {
        if (g->type == 2) {
            const conic *cn = static_cast<const conic *>(g->curve);
            const double lo = cn->start_angle, hi = cn->end_angle;
            const bool t_in = t >= lo && t <= hi, u_in = *u >= lo && *u <= hi;
            const double t_gap = std::fmin(std::fabs(t - lo), std::fabs(t - hi));
            const double u_gap = std::fmin(std::fabs(*u - lo), std::fabs(*u - hi));
            // A foot within the conic's extents wins unless u is within them too and d is no more
            // than 1e-5 of best. A foot below the start can win only if u is outside as well and
            // farther from an end.
            take = (t_in && (d > 1e-5 * best || !u_in)) || (t <= hi && !u_in && t_gap < u_gap);
        } else if (g->type == 6) {
            double lo, hi;
            get_pcurve_extents(static_cast<const pcurve *>(g->curve), &lo, &hi);
            take = t >= lo && t <= hi;
        } else {
            take = true;
        }
    }
    if (take) {
        *u = t;
        *v = opposite;
        best = d;
    }
    return best < 1e6 ? 0 : -1;
}

// S holds the point, then the u and v derivatives. Where these are perpendicular the two steps
// separate: du is the offset's projection on the u derivative, and dv is the actual angle about
// the axis, not a linear estimate. The axis direction must have unit length. On this path dist is
// the length of the step in space, not the distance to X, and parallel is not written.
int calc_srevolution_newton_step(const double X[3], const double S[9], const double axis_start[3],
                                 const double axis_dir[3], double *du, double *dv, double *dist, int *parallel)
{
    if (std::fabs(dot(S + 3, S + 6)) > 1e-7)
        return calc_surface_newton_step(X, S, du, dv, dist, parallel);
    const double d[3] = {X[0] - S[0], X[1] - S[1], X[2] - S[2]};
    const double su2 = dot(S + 3, S + 3), sv2 = dot(S + 6, S + 6);
    *du = su2 > 1e-14 ? dot(S + 3, d) / su2 : 0.0;
    const double gv = dot(S + 6, d);
    // With no offset along the v derivative there is no turn to make. This also covers a pole,
    // where that derivative vanishes, and an X diametrically opposite, which gets dv = 0 and not
    // half a turn.
    if (gv * gv > 1e-29) {
        const double PA[3] = {S[0] - axis_start[0], S[1] - axis_start[1], S[2] - axis_start[2]};
        const double along = dot(PA, axis_dir);
        const double rP[3] = {PA[0] - along * axis_dir[0], PA[1] - along * axis_dir[1], PA[2] - along * axis_dir[2]};
        const double XA[3] = {X[0] - axis_start[0], X[1] - axis_start[1], X[2] - axis_start[2]};
        double w[3];
        util_cross_product(axis_dir, rP, w);
        // rP and w are equally long and both perpendicular to the axis, so the height of X drops
        // out and the ratio is a true angle. With the z axis, S at (2, 0, 0) and X at (0, 3, 5), x
        // = 0 and y = 6 give dv = pi / 2.
        const double x = dot(XA, rP), y = dot(XA, w);
        *dv = (x == 0.0 && y == 0.0) ? 0.0 : std::atan2(y, x);
        *dist = std::sqrt(*du * *du * su2 + *dv * *dv * sv2);
    } else {
        *dv = 0.0;
        *dist = std::sqrt(*du * *du * su2);
    }
    return 0;
}

// The order matters: damping comes first, then the seam and knot limits on u, then the turn of v,
// and last the reflection at a pole, which needs the limited u.
int apply_srevolution_newton_step(double uv[2], double du, double dv, double prev_du, double prev_dv, int uclosed,
                                  int vclosed, int pole_code, const double box[4], int span, const srevolution *s)
{
    const double E = reversal_factor(du, dv, prev_du, prev_dv, 1e-10);
    du *= E;
    dv *= E;
    double u1 = uv[0] + du, v1 = uv[1] + dv;
    const generator *g = s && s->generator ? s->generator : nullptr;
    if (g && g->curve && g->type == 2 && uclosed) {
        // A closed generator goes on across its seam by the overshoot.
        const conic *c = static_cast<const conic *>(g->curve);
        const double period = c->end_angle - c->start_angle;
        if (u1 > c->end_angle)
            u1 -= period;
        else if (u1 < c->start_angle)
            u1 += period;
    } else if (g && g->curve && g->type == 6) {
        const pcurve *pc = static_cast<const pcurve *>(g->curve);
        const int p = pc->degree, n = pc->npoints, nk = n + p - 1;
        if (pc->knots && p >= 1 && n > p) {
            const double *K = pc->knots;
            const double R = K[nk - 1] - K[0];
            // As long as a further knot exists, u may enter the interval beyond the span's support
            // by one hundredth of its length only.
            if (span >= 0 && span < n - 2 && span + p + 1 < nk && u1 > 0.99 * K[span + p] + 0.01 * K[span + p + 1])
                u1 = 0.99 * K[span + p] + 0.01 * K[span + p + 1];
            else if (span >= p && span < nk && u1 < 0.99 * K[span - p + 1] + 0.01 * K[span - p])
                u1 = 0.99 * K[span - p + 1] + 0.01 * K[span - p];
            // On an open generator an overshoot is cut only for steps longer than a tenth of the
            // range, and then to 0.9 of the range past the end: on knots 0 .. 1 a u of 3.9 becomes
            // 1.9.
            if (u1 > K[nk - 1]) {
                if (uclosed)
                    u1 -= R;
                else if (du > 0.1 * R)
                    u1 = std::fmin(u1, K[nk - 1] + 0.9 * R);
            } else if (u1 < K[0]) {
                if (uclosed)
                    u1 += R;
                else if (du < -0.1 * R)
                    u1 = std::fmax(u1, K[0] - 0.9 * R);
            }
        }
    }
    // A single turn is added or removed, so a larger excess remains. s must be given when vclosed
    // is set.
    if (vclosed) {
        const double turn = 2.0 * QX_PI;
        if (v1 > s->end_angle)
            v1 -= turn;
        else if (v1 < s->start_angle)
            v1 += turn;
    }
    bool reflect = pole_code != 0;
    if (reflect && g && g->type == 3) {
        double ge[6], gd[3], ae[6], ad[3];
        // A straight generator is reflected only when nearly square to the axis, where the surface
        // is a flat disc and a path through its centre comes out on the opposite side.
        reflect = get_line_from_string(static_cast<const string *>(g->curve), ge, gd) == 0 &&
                  get_line_from_string(s->axis, ae, ad) == 0 && std::fabs(dot(gd, ad)) < 0.01;
    }
    if (reflect) {
        const double vmid = 0.5 * (box[1] + box[3]);
        const bool low = (pole_code & 1) && u1 < box[0];
        const bool high = !low && (pole_code & 2) && u1 > box[2];
        // Going past a pole mirrors u about the box side and turns v by pi toward the other half:
        // with the low side at 0, vmid = pi, u = -0.2 and v = 1, the point becomes (0.2, 1 + pi).
        if (low || high) {
            u1 = low ? 2.0 * box[0] - u1 : 2.0 * box[2] - u1;
            v1 += v1 < vmid ? QX_PI : -QX_PI;
        }
    }
    uv[0] = u1;
    uv[1] = v1;
    return 0;
}

// Evaluates both ends of the knot span at the same v and moves to the nearer one if it is also
// nearer to X than S is. When neither wins, which includes a tie between the ends, uv and S stay
// as they were and -1 tells the caller.
int snap_srevolution_to_generator_knot(const srevolution *s, double uv[2], const double X[3], double S[9], int span)
{
    if (!s || !s->generator || s->generator->type != 6 || !s->generator->curve)
        return -1;
    const pcurve *pc = static_cast<const pcurve *>(s->generator->curve);
    const int nk = pc->npoints + pc->degree - 1;
    if (!pc->knots || span < 0 || span + 1 >= nk)
        return -1;
    const double d0[3] = {S[0] - X[0], S[1] - X[1], S[2] - X[2]};
    // Squared distances are enough, as they are only compared with each other.
    const double g0 = dot(d0, d0);
    double A[9], B[9];
    int sa = 0, sb = 0;
    const double ua[2] = {pc->knots[span], uv[1]}, ub[2] = {pc->knots[span + 1], uv[1]};
    if (eval_srevolution_deriv(ua, s, A, &sa) != 0 || eval_srevolution_deriv(ub, s, B, &sb) != 0)
        return -1;
    const double da[3] = {A[0] - X[0], A[1] - X[1], A[2] - X[2]};
    const double db[3] = {B[0] - X[0], B[1] - X[1], B[2] - X[2]};
    const double g1 = dot(da, da), g2 = dot(db, db);
    const double *take = nullptr;
    if (g2 > g1 && g1 < g0) {
        take = A;
        uv[0] = ua[0];
    } else if (g2 < g1 && g2 < g0) {
        take = B;
        uv[0] = ub[0];
    }
    if (!take)
        return -1;
    for (int i = 0; i < 9; i++)
        S[i] = take[i];
    return 0;
}

int retry_srevolution_newton(const double X[3], const srevolution *s, double tol, double S[9], double uv[2])
{
    int ucode = 0, vcode = 0;
    double box[4];
    check_srevolution_poles(s, 0.001, &ucode, &vcode, box);
    // Starting above tol keeps the first pass from being taken as converged before a step has been
    // computed.
    double dist = 2.0 * tol, pdu = 0.0, pdv = 0.0;
    for (int it = 0; it < 100; it++) {
        int span = 0;
        if (eval_srevolution_deriv(uv, s, S, &span) != 0)
            return -1;
        // The test comes after the evaluation and looks at the previous step's length, so on
        // success S belongs to the final uv.
        if (dist < tol)
            return 0;
        double du, dv;
        if (srevolution_newton_step(s, X, S, &du, &dv, &dist) != 0)
            return -1;
        // Iterations 0 to 24 take the full step, 25 to 74 half and 75 to 99 a tenth, to settle an
        // iteration that swings about the solution. dist was measured before this scaling.
        if (it >= 75) {
            du *= 0.1;
            dv *= 0.1;
        } else if (it >= 25) {
            du *= 0.5;
            dv *= 0.5;
        }
        // Both closed flags are 0, so u and v are not wrapped at a seam and may end outside their
        // ranges; only the pole reflection can still jump.
        apply_srevolution_newton_step(uv, du, dv, pdu, pdv, 0, 0, ucode, box, span, s);
        pdu = du;
        pdv = dv;
    }
    return -1;
}

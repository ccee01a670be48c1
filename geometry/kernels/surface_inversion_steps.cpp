// Pieces of surface point inversion around the main loops.
#include "geometry/kernels/surface_inversion_steps.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "gco/records/surface_caches.h"
#include "geometry/kernels/surface_iso_curves.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "platform/os/math_constants.h"
#include "platform/os/vec3.h"

#include <cmath>

namespace {

double clamp_step(double d, double limit)
{
    return d > limit ? limit : (d < -limit ? -limit : d);
}

// x + d, held on a low or high side that stops steps.
double step_within(double x, double d, double lo, double hi, bool stop_lo, bool stop_hi)
{
    if (stop_lo && x + d < lo)
        return lo;
    if (stop_hi && x + d > hi)
        return hi;
    return x + d;
}

// Foot of P on the axis line (A, unit e): the radial vector and radius.
double radial_of(const double P[3], const double A[3], const double e[3], double r[3])
{
    const double d[3] = {P[0] - A[0], P[1] - A[1], P[2] - A[2]};
    const double t = dot(d, e);
    for (int i = 0; i < 3; i++)
        r[i] = d[i] - t * e[i];
    return std::sqrt(dot(r, r));
}

// The whole circle swept at generator parameter u; -1 when it cannot be
// made.
int circle_at(const srevolution *s, double u, conic **circle)
{
    int type = 0;
    void *curve = nullptr;
    if (extract_srevolution_iso_curve(s, 1, u, 0, &type, &curve) != 0)
        return -1;
    if (type != 2) {
        free_generator_curve(curve, type);
        return -1;
    }
    *circle = static_cast<conic *>(curve);
    (*circle)->start_angle = 0.0;
    (*circle)->end_angle = 2.0 * QX_PI;
    return 0;
}

int project_on_turned_generator(const srevolution *s, double v, const double Q[3], double *t, double *d)
{
    int type = 0;
    void *curve = nullptr;
    if (extract_srevolution_iso_curve(s, 2, v, 0, &type, &curve) != 0)
        return -1;
    double foot[3];
    const int status = project_point_to_curve(curve, type, Q, foot, t, d);
    free_generator_curve(curve, type);
    return status;
}

// Place of x among increasing knots k[0 .. n]: the index of a knot within
// d, k + 0.5 between knots k and k + 1, -0.5 before the first.
double knot_position(double x, const double *k, int n, double d)
{
    if (x < k[0] - d)
        return -0.5;
    double pos = -0.5;
    for (int i = 0; i <= n; i++) {
        if (std::fabs(x - k[i]) < d)
            return i;
        if (x > k[i])
            pos = i + 0.5;
        else
            break;
    }
    return pos;
}

// The crossing search in one direction (dir 0: u knot lines); returns 1, 0,
// -1 as find_edge_knot_line_crossing, 2 when the direction has no target.
int crossing_in(gco_data *entries, int sid, int cid, const double seg[4], const double params[2],
                const surface_knot_intervals *kl, int dir, double *param, double uv[2])
{
    const int n = dir == 0 ? kl->nu : kl->nv;
    const double *k = dir == 0 ? kl->u_knots : kl->v_knots;
    if (n < 2 || !k)
        return 2;
    const double d = 5e-8 * (kl->box[dir + 2] - kl->box[dir]);
    const int o = 1 - dir;
    const double xs = seg[dir], xe = seg[dir + 2], ys = seg[o], ye = seg[o + 2];
    const double pos0 = knot_position(xs, k, n, d), pos1 = knot_position(xe, k, n, d);
    const int up = (int)std::ceil(pos0 + 0.1), down = (int)std::floor(pos0 - 0.1);
    double g;
    if (pos1 > up && up > 0 && up < n)
        g = k[up];
    else if (pos1 < down && down > 0 && down < n)
        g = k[down];
    else
        return 2;
    const double f0 = (g - xs) / (xe - xs);
    double w[2];
    w[dir] = g;
    w[o] = ys + f0 * (ye - ys);
    double p = params[0] + f0 * (params[1] - params[0]);
    const double plo = std::fmin(params[0], params[1]), phi = std::fmax(params[0], params[1]);
    for (int pass = 0; pass < 10; pass++) {
        double C[6], S[9];
        if (eval_gco_curve_deriv(entries, cid, 1, &p, 0, C) != 0 ||
            project_point_to_gco_surface(C, entries, sid, 1e-6, 1, 0, S, w) != 0)
            return -1;
        *param = p;
        uv[0] = w[0];
        uv[1] = w[1];
        if (std::fabs(w[dir] - g) < d)
            return 1;
        const double c2 = dot(C + 3, C + 3);
        const double p1 = c2 > 0.0 ? p + (g - w[dir]) * dot(S + 3 + 3 * dir, C + 3) / c2 : p;
        int anchor = -1;
        if ((w[dir] - g) * (g - xs) > 0.0)
            anchor = 0;
        else if ((w[dir] - g) * (g - xe) > 0.0)
            anchor = 1;
        if (anchor >= 0 && (p1 < plo || p1 > phi)) {
            const double xa = anchor == 0 ? xs : xe, ya = anchor == 0 ? ys : ye;
            const double pa = params[anchor];
            const double f = (g - xa) / (w[dir] - xa);
            p = pa + f * (p - pa);
            w[o] = ya + f * (w[o] - ya);
            w[dir] = g;
        } else {
            p = p1;
        }
    }
    return std::fabs(uv[dir] - g) < 10.0 * d ? 1 : 0;
}

}  // namespace

int step_psurface_coordinate(const double Q[3], const psurface *s, int u_edges, int v_edges, int u_closed, int v_closed,
                             const double box[4], double S[9], double uv[2], double max_du, double max_dv,
                             double *dist2, psurface_eval_context *ctx)
{
    const double d[3] = {Q[0] - S[0], Q[1] - S[1], Q[2] - S[2]};
    const double gu = d[0] * S[3] + d[1] * S[4] + d[2] * S[5];
    const double gv = d[0] * S[6] + d[1] * S[7] + d[2] * S[8];
    if (std::fabs(gu) > std::fabs(gv)) {
        const double lu = S[3] * S[3] + S[4] * S[4] + S[5] * S[5];
        const double du = clamp_step(lu > 0.0 ? gu / lu : 0.0, max_du);
        uv[0] = step_within(uv[0], du, box[0], box[2], (u_edges & 1) || u_closed == 1, (u_edges & 2) || u_closed == 1);
    } else if (std::fabs(gv) > 1e-9) {
        const double lv = S[6] * S[6] + S[7] * S[7] + S[8] * S[8];
        const double dv = clamp_step(lv > 0.0 ? gv / lv : 0.0, max_dv);
        uv[1] = step_within(uv[1], dv, box[1], box[3], (v_edges & 1) || v_closed == 1, (v_edges & 2) || v_closed == 1);
    }
    int su = -1, sv = -1;
    double P[9];
    if (eval_psurface_deriv_hinted(uv, s, P, &su, &sv, ctx) != 0)
        return -1;
    for (int i = 0; i < 9; i++)
        S[i] = P[i];
    const double e[3] = {P[0] - Q[0], P[1] - Q[1], P[2] - Q[2]};
    *dist2 = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
    return 0;
}

void free_generator_curve(void *curve, int type)
{
    if (!curve)
        return;
    if (type == 2) {
        conic *c = static_cast<conic *>(curve);
        free_conic(&c);
    } else if (type == 3) {
        string *s = static_cast<string *>(curve);
        free_string(&s);
    } else if (type == 6) {
        pcurve *p = static_cast<pcurve *>(curve);
        free_pcurve(&p);
    }
}

int srevolution_newton_step(const srevolution *s, const double Q[3], const double PD[6], double *du, double *dv,
                            double *len)
{
    double ends[6], e[3];
    if (!s || get_line_from_string(s->axis, ends, e) != 0)
        return -1;
    const double d[3] = {Q[0] - PD[0], Q[1] - PD[1], Q[2] - PD[2]};
    const double r = dot(d, PD + 3), g = dot(PD + 3, PD + 3), d2 = dot(d, d);
    *du = g > 1e-22 ? r / g : 0.0;
    const double a = *du * *du * g;
    if (d2 > 10.0 * a)
        *du *= 0.25;
    else if (d2 > 2.0 * a)
        *du *= 0.5;
    double q[3], p[3];
    const double rq = radial_of(Q, ends, e, q), rp = radial_of(PD, ends, e, p);
    *dv = 0.0;
    const double qp = dot(q, p);
    if (rq > 1e-11 && rp > 1e-11 && std::fabs(qp) < rq * rp) {
        *dv = std::acos(qp / (rq * rp));
        double c[3] = {q[1] * p[2] - q[2] * p[1], q[2] * p[0] - q[0] * p[2], q[0] * p[1] - q[1] * p[0]};
        if (dot(c, e) > 0.0)
            *dv = -*dv;
    }
    const double m = std::fmin(rq, rp) * *dv;
    *len = std::sqrt(*du * *du * g + m * m);
    return 0;
}

int invert_point_on_srevolution_line(const double Q[3], srevolution *s, double *u, double *v)
{
    if (!s || !s->generator || s->generator->type != 3 || !s->axis)
        return -1;
    double G[6], gd[3];
    if (get_line_from_string(static_cast<const string *>(s->generator->curve), G, gd) != 0)
        return -1;
    double F[3], F0[3], F1[3], aQ, a0, a1, dq, d0, d1;
    if (project_point_to_string(s->axis, Q, F, &aQ, &dq) != 0 ||
        project_point_to_string(s->axis, G, F0, &a0, &d0) != 0 ||
        project_point_to_string(s->axis, G + 3, F1, &a1, &d1) != 0 || std::fabs(a1 - a0) < 1e-5)
        return -1;
    *u = (aQ - a0) / (a1 - a0);
    const srevolution_cache *c = static_cast<const srevolution_cache *>(s->cache);
    if (c && c->ncircles > 1 && c->circles[0] && c->circles[c->ncircles - 1]) {
        const conic *first = c->circles[0], *last = c->circles[c->ncircles - 1];
        // The circles lie in parallel planes with one radial direction: the
        // angle is read in their frame.
        const double X[3] = {first->orient[0][0], first->orient[1][0], first->orient[2][0]};
        const double Y[3] = {first->orient[0][1], first->orient[1][1], first->orient[2][1]};
        const double Xl[3] = {last->orient[0][0], last->orient[1][0], last->orient[2][0]};
        if (dot(X, Xl) > 0.9999999) {
            const double w[3] = {Q[0] - F[0], Q[1] - F[1], Q[2] - F[2]};
            double x = dot(w, X), y = dot(w, Y);
            if (std::fabs(x) < 1e-7 && std::fabs(y) < 1e-7)
                return -1;
            const double Gu[3] = {G[0] + *u * (G[3] - G[0]) - F[0], G[1] + *u * (G[4] - G[1]) - F[1],
                                  G[2] + *u * (G[5] - G[2]) - F[2]};
            if (dot(Gu, X) < 0.0) {
                x = -x;
                y = -y;
            }
            *v = std::atan2(y, x);
            return 0;
        }
    }
    conic *circle = nullptr;
    if (circle_at(s, *u, &circle) != 0)
        return -1;
    double foot[3], t, d;
    const int status = project_point_to_conic_section(circle, Q, foot, &t, &d);
    free_conic(&circle);
    if (status != 0)
        return -1;
    *v = t;
    if (d < 1e-4)
        return 0;
    double t2, d2;
    if (project_on_turned_generator(s, *v, Q, &t2, &d2) == 0 && d2 < d) {
        *u = t2;
        d = d2;
    }
    const double mid = 0.5 * (s->start_angle + s->end_angle);
    const double opposite = *v > mid ? *v - QX_PI : *v + QX_PI;
    if (project_on_turned_generator(s, opposite, Q, &t2, &d2) == 0 && d2 < d) {
        *u = t2;
        *v = opposite;
    }
    return 0;
}

int find_edge_knot_line_crossing(gco_data *entries, int surface_id, int curve_id, const double seg[4],
                                 const double params[2], const surface_knot_intervals *knots, double *param,
                                 double uv[2])
{
    if (!knots)
        return -1;
    for (int dir = 0; dir < 2; dir++) {
        const int r = crossing_in(entries, surface_id, curve_id, seg, params, knots, dir, param, uv);
        if (r != 2)
            return r;
    }
    return 0;
}

// Projection of a point onto surfaces of revolution, tabulated cylinders
// and ruled surfaces: Newton iterations from the kernels' start values.
#include "geometry/entity_ops/surface_projection.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/surface_conversions.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "geometry/kernels/psurface_newton_steps.h"
#include "geometry/kernels/ruled_surface_inversion.h"
#include "geometry/kernels/srevolution_inversion.h"
#include "geometry/kernels/surface_closure.h"
#include "geometry/kernels/swept_surface_eval.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_swept.h"
#include "platform/os/math_constants.h"
#include "platform/os/vec3.h"

#include <cmath>

namespace {

// The middle of a generator's range: conic angles, pcurve extents, else 0.5.
double generator_middle(const generator *g)
{
    if (g && g->curve && g->type == 2) {
        const conic *c = static_cast<const conic *>(g->curve);
        return 0.5 * (c->start_angle + c->end_angle);
    }
    if (g && g->curve && g->type == 6) {
        double a, b;
        get_pcurve_extents(static_cast<const pcurve *>(g->curve), &a, &b);
        return 0.5 * (a + b);
    }
    return 0.5;
}

struct srev_pass {
    const double *X;
    const srevolution *s;
    double tol;
    int uclosed, vclosed, ucode;
    double box[4];
    double A[6], a[3];
    int span;
};

bool near_collapsed_u(const srev_pass &p, double u, double eps)
{
    return ((p.ucode & 1) && std::fabs(u - p.box[0]) < eps) || ((p.ucode & 2) && std::fabs(u - p.box[2]) < eps);
}

// One Newton pass; 0 converged, -1 not.
int srev_newton(srev_pass &p, int pass, double S[9], double uv[2])
{
    double dist = 2.0 * p.tol, pdu = 0.0, pdv = 0.0;
    int j = 1;
    const double vrange = p.box[3] - p.box[1];
    for (int it = 0; it < 100; it++) {
        if (eval_srevolution_deriv(uv, p.s, S, &p.span) != 0)
            return -1;
        if (dist < p.tol)
            return 0;
        double du, dv;
        int flag = 0;
        if (calc_srevolution_newton_step(p.X, S, p.A, p.a, &du, &dv, &dist, &flag) != 0)
            return -1;
        if (it < j) {
            if (std::fabs(dv) > 0.05)
                du = 0.0;
        } else if (pass == 0 && (it == 50 || it == 80) && near_collapsed_u(p, uv[0], 0.001) && std::fabs(dv) < 1e-7) {
            // Stuck on a pole: turn the angle and try again from there.
            dv = it == 50 ? 1.57 : QX_PI;
        }
        const double v0 = uv[1];
        apply_srevolution_newton_step(uv, du, dv, pdu, pdv, p.uclosed, p.vclosed, p.ucode, p.box, p.span, p.s);
        if (it < 2 && std::fabs((uv[1] - v0) - dv) > 0.05 * vrange)
            j++;
        pdu = du;
        pdv = dv;
    }
    return -1;
}

// A pass that did not converge: 0 at a pole, the knot snap of a pcurve
// generator, else the cautious retry.
int srev_rescue(srev_pass &p, double S[9], double uv[2])
{
    if (near_collapsed_u(p, uv[0], 1e-4))
        return 0;
    if (p.s->generator && p.s->generator->type == 6 && snap_srevolution_to_generator_knot(p.s, uv, p.X, S, p.span) == 0)
        return 0;
    return retry_srevolution_newton(p.X, p.s, p.tol, S, uv);
}

// v into the box by whole turns: a closed v into [vmin, vmax], an open one
// into the turn centred on the box.
void bring_v_into_box(const srev_pass &p, double *v)
{
    const double turn = 2.0 * QX_PI;
    double lo = p.box[1], hi = p.box[3];
    if (!p.vclosed) {
        hi = 0.5 * (p.box[1] + p.box[3]) + QX_PI;
        lo = hi - turn;
    }
    if (*v < lo)
        *v += turn * (std::trunc((lo - *v) / turn) + 1.0);
    else if (*v > hi)
        *v -= turn * (std::trunc((*v - hi) / turn) + 1.0);
}

// The foot of X on a tabulated cylinder whose generator is an arc with its
// directrix across the arc's plane: X moved along the directrix onto that
// plane, its angle about the centre, and v from X's offset along the
// directrix at that angle. Exact on a right cylinder and near on an oblique
// one, so that Newton's method only confirms it; -1, leaving the start to
// the sampled generator, for another generator, a directrix within 60
// degrees of the plane, a point on the axis or an angle off the arc.
int arc_tcylinder_start(const double X[3], const tcylinder *t, double uv[2])
{
    const generator *g = t->generator;
    if (!g || g->type != 2 || !g->curve)
        return -1;
    const conic *c = static_cast<const conic *>(g->curve);
    double D[6];
    if (c->type != 'a' || !(c->hmajor > 0.0) || !(t->high_bound != t->low_bound) || get_tcylinder_directrix(t, D) != 0)
        return -1;
    double d[3] = {D[3] - D[0], D[4] - D[1], D[5] - D[2]};
    const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(L > 0.0))
        return -1;
    double ex[3], ey[3], N[3], C[3];
    const double vertex[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    for (int i = 0; i < 3; i++) {
        d[i] /= L;
        ex[i] = c->orient[i][0];
        ey[i] = c->orient[i][1];
        N[i] = c->orient[i][2];
        C[i] = c->orient[i][0] * vertex[0] + c->orient[i][1] * vertex[1] + c->orient[i][2] * vertex[2];
    }
    const double dn = d[0] * N[0] + d[1] * N[1] + d[2] * N[2];
    if (!(std::fabs(dn) >= 0.5))
        return -1;
    double w[3] = {X[0] - D[0] - C[0], X[1] - D[1] - C[1], X[2] - D[2] - C[2]};
    const double lift = (w[0] * N[0] + w[1] * N[1] + w[2] * N[2]) / dn;
    double px = 0.0, py = 0.0;
    for (int i = 0; i < 3; i++) {
        px += (w[i] - lift * d[i]) * ex[i];
        py += (w[i] - lift * d[i]) * ey[i];
    }
    const double r = c->hmajor;
    if (!(std::sqrt(px * px + py * py) > 1e-6 * r))
        return -1;
    const double turn = 2.0 * QX_PI, s = c->start_angle;
    double a = std::atan2(py, px);
    a += turn * std::ceil((s - a) / turn);
    if (!(a >= s && a <= c->end_angle))
        return -1;
    const double ca = std::cos(a), sa = std::sin(a);
    double beta = 0.0;
    for (int i = 0; i < 3; i++)
        beta += (w[i] - r * (ca * ex[i] + sa * ey[i])) * d[i];
    uv[0] = a;
    uv[1] = t->low_bound + beta * (t->high_bound - t->low_bound) / L;
    return 0;
}

}  // namespace

int project_point_to_srevolution(const double X[3], srevolution *s, double tol, int use_start, int periodic,
                                 double out9[9], double uv[2])
{
    if (!s || !s->generator)
        return -1;
    if (use_start != 1 && invert_point_on_srevolution(X, s, &uv[0], &uv[1]) != 0) {
        uv[0] = generator_middle(s->generator);
        uv[1] = 0.5 * (s->start_angle + s->end_angle);
    }
    srev_pass p{};
    p.X = X;
    p.s = s;
    p.tol = tol;
    double cbox[4];
    if (periodic == 1)
        check_srevolution_closed(s, &p.uclosed, &p.vclosed, cbox);
    int vcode = 0;
    check_srevolution_poles(s, 0.001, &p.ucode, &vcode, p.box);
    if (get_line_from_string(s->axis, p.A, p.a) != 0)
        return -1;
    double S[9];
    int status = srev_newton(p, 0, S, uv);
    if (status == 0) {
        // The far side of the axis may be as near (a point near the axis of
        // a surface that turns round it): iterate from there too.
        double w[2] = {uv[0], uv[1] >= QX_PI ? uv[1] - QX_PI : uv[1] + QX_PI}, T[9];
        int sp = 0;
        if (eval_srevolution_deriv(w, s, T, &sp) == 0 && dist(T, X) <= dist(S, X) &&
            !near_collapsed_u(p, uv[0], 1e-6)) {
            double S2[9];
            if (srev_newton(p, 1, S2, w) == 0 && dist(S2, X) < dist(S, X)) {
                uv[0] = w[0];
                uv[1] = w[1];
                for (int i = 0; i < 9; i++)
                    S[i] = S2[i];
            }
        }
    } else {
        status = srev_rescue(p, S, uv);
        if (status != 0 && srev_newton(p, 1, S, uv) == 0)
            status = 0;
    }
    if (status != 0)
        return -1;
    bring_v_into_box(p, &uv[1]);
    if (eval_srevolution_deriv(uv, s, out9, &p.span) != 0)
        return -1;
    return 0;
}

int project_point_to_tcylinder(const double X[3], tcylinder *t, double tol, int use_start, int periodic, double out9[9],
                               double uv[2])
{
    if (!t || !t->generator)
        return -1;
    if (use_start != 1 && arc_tcylinder_start(X, t, uv) != 0 && invert_point_on_tcylinder(X, t, &uv[0], &uv[1]) != 0) {
        uv[0] = generator_middle(t->generator);
        uv[1] = 0.5 * (t->low_bound + t->high_bound);
    }
    int uclosed = 0;
    double box[4];
    if (periodic == 1)
        check_tcylinder_closed(t, &uclosed, box);
    double dist = 2.0 * tol, pdu = 0.0, pdv = 0.0;
    int crossings = 0, span = 0;
    bool evaluated = false;  // out9 and span already hold the surface at uv
    for (int it = 0; it < 100; it++) {
        if (!evaluated && eval_tcylinder_deriv(uv, t, out9, &span) != 0)
            return -1;
        evaluated = false;
        if (dist < tol)
            return 0;
        double du, dv;
        int flag = 0, cross = 0;
        if (calc_surface_newton_step(X, out9, &du, &dv, &dist, &flag) != 0)
            return -1;
        // The full step first (no previous step: no damping); the damped
        // one only when the full step does not bring the point closer.
        double full[2] = {uv[0], uv[1]}, S[9];
        int full_span = 0;
        apply_tcylinder_newton_step(full, du, dv, 0.0, 0.0, uclosed, span, t, &cross);
        if (eval_tcylinder_deriv(full, t, S, &full_span) == 0 && ::dist(S, X) < ::dist(out9, X)) {
            uv[0] = full[0];
            uv[1] = full[1];
            for (int k = 0; k < 9; k++)
                out9[k] = S[k];
            evaluated = true;
        } else {
            apply_tcylinder_newton_step(uv, du, dv, pdu, pdv, uclosed, span, t, &cross);
        }
        crossings = cross ? crossings + 1 : 0;
        if (crossings > 10 && step_tcylinder_to_generator_knot(uv, du, dv, span, t, out9) == 0)
            return 0;
        if (evaluated)
            span = full_span;
        pdu = du;
        pdv = dv;
    }
    return -1;
}

int project_point_to_rsurface(const double X[3], rsurface *r, double tol, int use_start, int periodic, double out9[9],
                              double uv[2])
{
    (void)periodic;
    if (!r)
        return -1;
    if (use_start == 0) {
        double est;
        if (invert_point_on_rsurface(X, r, &uv[0], &uv[1], &est) == 0) {
            if (est < 0.01 * tol && eval_rsurface_deriv(uv, r, out9) == 0)
                return 0;
        } else {
            // Through the ruled surface's psurface, its parameters scaled
            // back onto the unit box.
            psurface *ps = nullptr;
            if (convert_rsurface_to_psurface(r, &ps) == 0) {
                double S[9], w[2] = {0, 0}, pb[4];
                if (project_point_to_psurface(X, ps, tol, 0, 0, S, w) == 0) {
                    get_psurface_extents(ps, pb);
                    for (int k = 0; k < 2; k++)
                        if (pb[k + 2] - pb[k] > 1e-4)
                            uv[k] = (w[k] - pb[k]) / (pb[k + 2] - pb[k]);
                }
                free_psurface(&ps);
            }
        }
    }
    int uclosed = 0, vclosed = 0, udeg = 0, vdeg = 0;
    double box[4];
    check_rsurface_closed(r, &uclosed, &vclosed, box);
    check_rsurface_degenerate(r, &udeg, &vdeg, box);
    double dist = 2.0 * tol, pdu = 0.0, pdv = 0.0;
    for (int it = 0; it < 100; it++) {
        if (eval_rsurface_deriv(uv, r, out9) != 0)
            return -1;
        if (dist < tol)
            return 0;
        double du, dv;
        int flag = 0;
        if (calc_surface_newton_step(X, out9, &du, &dv, &dist, &flag) != 0)
            return -1;
        apply_rsurface_newton_step(uv, du, dv, pdu, pdv, udeg, vdeg, uclosed, box);
        pdu = du;
        pdv = dv;
    }
    return -1;
}

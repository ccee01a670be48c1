// Projection of a point onto a psurface.
#include "geometry/entity_ops/surface_projection.h"

#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/kernels/psurface_corner_inversion.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "geometry/kernels/psurface_newton_steps.h"
#include "geometry/kernels/psurface_start_values.h"
#include "geometry/kernels/surface_closure.h"

#include "gco/records/rec_psurface.h"

#include <cmath>

namespace {

// One psurface projection: its evaluation context and what the Newton
// passes share.
struct psurface_projection {
    const double *X;
    psurface *s;
    psurface_eval_context ctx;
    double tol;
    int uclosed, vclosed;  // closure the Newton steps may wrap
    int udeg, vdeg;
    double box[4];
    int u_span, v_span;
    int u_count, v_count;   // consecutive knot crossings
    double prev_u, prev_v;  // parameters before the last step
    // The nearest point the Newton passes evaluated and their smallest
    // step: a pass that stalls a hair short of a tolerance finer than the
    // evaluation settles still found the foot.
    double best_d2 = -1.0, best_out9[9], best_uv[2];
    double least_step = -1.0;
};

void keep_nearest(psurface_projection &p, const double out9[9], const double uv[2])
{
    double d2 = 0.0;
    for (int k = 0; k < 3; k++)
        d2 += (p.X[k] - out9[k]) * (p.X[k] - out9[k]);
    if (!std::isfinite(d2) || (p.best_d2 >= 0.0 && d2 >= p.best_d2))
        return;
    p.best_d2 = d2;
    for (int k = 0; k < 9; k++)
        p.best_out9[k] = out9[k];
    p.best_uv[0] = uv[0];
    p.best_uv[1] = uv[1];
}

// A Newton pass counts as stalled at the foot when its steps came within
// this many tolerances.
constexpr double kStalledSteps = 100.0;

enum pass_result { PASS_CONVERGED, PASS_FAILED, PASS_OSCILLATED };

pass_result newton_pass(psurface_projection &p, int pass, double out9[9], double uv[2])
{
    double dist = 2.0 * p.tol;
    int backoffs = 0, last_cross = 0;
    double pdu = 0.0, pdv = 0.0;  // previous step
    double Du = 0.0, Dv = 0.0;    // last applied change
    p.u_count = 0;
    p.v_count = 0;
    p.u_span = -1;
    p.v_span = -1;
    for (int it = 0; it < 100; it++) {
        if (eval_psurface_deriv_hinted(uv, p.s, out9, &p.u_span, &p.v_span, &p.ctx) != 0)
            return PASS_FAILED;
        if (it > 0) {
            keep_nearest(p, out9, uv);
            if (p.least_step < 0.0 || dist < p.least_step)
                p.least_step = dist;
        }
        if (dist < p.tol)
            return PASS_CONVERGED;
        double du, dv, step;
        int flag = 0;
        if (calc_surface_newton_step(p.X, out9, &du, &dv, &step, &flag) != 0)
            return PASS_FAILED;
        if (it > 0 && step > dist && !last_cross && backoffs < 2 && !flag) {
            // The step grew: go back most of the way and try again from
            // there with a quarter of the change.
            uv[0] -= 0.75 * Du;
            uv[1] -= 0.75 * Dv;
            Du *= 0.25;
            Dv *= 0.25;
            backoffs++;
            continue;
        }
        p.prev_u = uv[0];
        p.prev_v = uv[1];
        backoffs = 0;
        int uc = 0, vc = 0;
        apply_psurface_newton_step(uv, du, dv, pdu, pdv, p.uclosed, p.vclosed, p.u_span, p.v_span, p.s, it, &uc, &vc,
                                   &p.ctx);
        if ((p.udeg & 1) && uv[0] < p.box[0])
            uv[0] = p.box[0];
        if ((p.udeg & 2) && uv[0] > p.box[2])
            uv[0] = p.box[2];
        if ((p.vdeg & 1) && uv[1] < p.box[1])
            uv[1] = p.box[1];
        if ((p.vdeg & 2) && uv[1] > p.box[3])
            uv[1] = p.box[3];
        p.u_count = uc ? p.u_count + 1 : 0;
        p.v_count = vc ? p.v_count + 1 : 0;
        last_cross = uc || vc;
        const bool reverses = du * pdu + dv * pdv < 0.0;
        if (reverses && (p.u_count > 20 || (p.v_count > 20 && pass == 0)))
            return PASS_OSCILLATED;
        pdu = du;
        pdv = dv;
        Du = uv[0] - p.prev_u;
        Dv = uv[1] - p.prev_v;
        dist = step;
    }
    return PASS_FAILED;
}

// Start values from the net or the cached iso curves: 1 when they already
// answer (out9 evaluated there), else 0 with uv set.
int start_values(psurface_projection &p, double out9[9], double uv[2])
{
    psurface *s = p.s;
    const double *U = p.ctx.u_knots, *V = p.ctx.v_knots;
    double u, v, est;
    int status;
    if (s->degree_u == 1 && s->degree_v == 1) {
        status = find_psurface_start_from_poles(p.X, s, &u, &v, &p.ctx);
        est = 10.0 * p.tol;
    } else {
        status = invert_point_on_psurface_by_isocurves(p.X, s, &u, &v, &est);
    }
    const double um = 0.5 * (U[0] + U[s->ncols - 1]), vm = 0.5 * (V[0] + V[s->nrows - 1]);
    if (status != 0) {
        uv[0] = um;
        uv[1] = vm;
        return 0;
    }
    uv[0] = u;
    uv[1] = v;
    if (est < 0.01 * p.tol) {
        int hu = -1, hv = -1;
        if (eval_psurface_deriv_hinted(uv, s, out9, &hu, &hv, &p.ctx) == 0)
            return 1;
    }
    // A start exactly on a knot or a side can stall the first step: move it
    // a little towards the middle.
    auto nudge = [](double x, double lo, double hi) {
        const double mid = 0.5 * (lo + hi), range = hi - lo;
        return range > 5.0 ? x + 0.01 * (mid - x) / range : 0.99 * x + 0.01 * mid;
    };
    uv[0] = nudge(uv[0], U[0], U[s->ncols - 1]);
    uv[1] = nudge(uv[1], V[0], V[s->nrows - 1]);
    return 0;
}

int project(psurface_projection &p, int use_start, int raw_uclosed, int raw_vclosed, double out9[9], double uv[2])
{
    if (invert_point_on_psurface(p.X, p.s, p.tol, p.udeg, p.vdeg, raw_uclosed, raw_vclosed, use_start, p.box, out9, uv,
                                 &p.ctx) == 0)
        return 0;
    if (use_start != 1 && start_values(p, out9, uv) == 1)
        return 0;
    pass_result r = newton_pass(p, 0, out9, uv);
    if (r == PASS_CONVERGED)
        return 0;
    if (r == PASS_OSCILLATED && snap_psurface_params_to_knots(uv, p.prev_u, p.prev_v, p.u_span, p.v_span, p.s, out9,
                                                              p.u_count, p.v_count, p.uclosed, p.vclosed, &p.ctx) == 0)
        return 0;
    double u, v;
    if (find_psurface_start_on_isocurves(p.X, p.s, &u, &v) == 0) {
        const double *U = p.ctx.u_knots, *V = p.ctx.v_knots;
        uv[0] = 0.999 * u + 0.0005 * (U[0] + U[p.s->ncols - 1]);
        uv[1] = 0.999 * v + 0.0005 * (V[0] + V[p.s->nrows - 1]);
        if (newton_pass(p, 1, out9, uv) == PASS_CONVERGED)
            return 0;
    }
    if ((p.udeg || p.vdeg) && snap_uv_to_degenerate_edge(p.s, p.udeg, p.vdeg, p.box, out9, uv, &p.ctx) == 0)
        return 0;
    // Steps that settled within a few tolerances of a finer tolerance than
    // the evaluation reaches (a vertex a hair beyond a patch corner, checked
    // at the fixer's accuracy in inch): the nearest point they met is the
    // foot, not a failure that sends the caller to a coarser search.
    if (p.best_d2 >= 0.0 && p.least_step >= 0.0 && p.least_step < kStalledSteps * p.tol) {
        for (int k = 0; k < 9; k++)
            out9[k] = p.best_out9[k];
        uv[0] = p.best_uv[0];
        uv[1] = p.best_uv[1];
        return 0;
    }
    return -1;
}

}  // namespace

int project_point_to_psurface(const double X[3], psurface *s, double tol, int use_start, int periodic, double out9[9],
                              double uv[2])
{
    if (!s)
        return -1;
    psurface_projection p{};
    p.X = X;
    p.s = s;
    p.tol = tol;
    int uclosed = 0, vclosed = 0;
    double box[4];
    check_psurface_closed(s, &uclosed, &vclosed, box);
    if (periodic == 1 && use_start == 1) {
        // A start beyond a closed direction's range comes back one period.
        if (uclosed == 1 && uv[0] > box[2])
            uv[0] -= box[2] - box[0];
        else if (uclosed == 1 && uv[0] < box[0])
            uv[0] += box[2] - box[0];
        if (vclosed == 1 && uv[1] > box[3])
            uv[1] -= box[3] - box[1];
        else if (vclosed == 1 && uv[1] < box[1])
            uv[1] += box[3] - box[1];
    }
    p.uclosed = periodic == 1 ? uclosed : 0;
    p.vclosed = periodic == 1 ? vclosed : 0;
    check_psurface_degenerate_default(s, &p.udeg, &p.vdeg, p.box);
    if (init_psurface_eval_context(&p.ctx, s) != 0)
        return -1;
    const int status = project(p, use_start, uclosed, vclosed, out9, uv);
    free_psurface_eval_context(&p.ctx);
    return status;
}

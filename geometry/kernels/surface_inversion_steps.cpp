// Pieces of surface point inversion around the main loops.
#include "geometry/kernels/surface_inversion_steps.h"

#include "geometry/kernels/psurface_hinted_eval.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"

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

}  // namespace

int step_psurface_coordinate(const double Q[3], const psurface *s, int u_edges, int v_edges,
                             int u_closed, int v_closed, const double box[4], double S[9],
                             double uv[2], double max_du, double max_dv, double *dist2,
                             psurface_eval_context *ctx)
{
    const double d[3] = {Q[0] - S[0], Q[1] - S[1], Q[2] - S[2]};
    const double gu = d[0] * S[3] + d[1] * S[4] + d[2] * S[5];
    const double gv = d[0] * S[6] + d[1] * S[7] + d[2] * S[8];
    if (std::fabs(gu) > std::fabs(gv)) {
        const double lu = S[3] * S[3] + S[4] * S[4] + S[5] * S[5];
        const double du = clamp_step(lu > 0.0 ? gu / lu : 0.0, max_du);
        uv[0] = step_within(uv[0], du, box[0], box[2], (u_edges & 1) || u_closed == 1,
                            (u_edges & 2) || u_closed == 1);
    } else if (std::fabs(gv) > 1e-9) {
        const double lv = S[6] * S[6] + S[7] * S[7] + S[8] * S[8];
        const double dv = clamp_step(lv > 0.0 ? gv / lv : 0.0, max_dv);
        uv[1] = step_within(uv[1], dv, box[1], box[3], (v_edges & 1) || v_closed == 1,
                            (v_edges & 2) || v_closed == 1);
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

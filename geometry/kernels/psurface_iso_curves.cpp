// Iso curves of psurfaces and straight u,v curves.
//
// The curve at a fixed u of a tensor-product surface is exact: with the u
// basis N_i(u) fixed, S(u, v) = sum_j (sum_i N_i(u) P_ij) M_j(v), so the
// new poles are the basis-weighted sums of each row's poles over the v
// basis of the surface (in homogeneous form when rational).
#include "geometry/kernels/psurface_iso_curves.h"

#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/surface_deriv_eval.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/shared_types.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// How the two extractors differ: the NURBS one puts the curve's origin at
// its first pole and takes a parameter within 1e-7 of the range of an end
// as that end's poles exactly; the uniform one keeps the surface's origin.
struct iso_rules {
    int relocate_origin;
    double end_snap;      // fraction of the knot range; 0 for none
    const char *surface;  // word of the failure message
};

int extract_iso_curve(const psurface *s, int dir, double value, int normalised, const iso_rules &rules, pcurve **out)
{
    if (!psurface_evaluable(s))
        return -1;
    const int nc = s->ncols, nr = s->nrows, pu = s->degree_u, pv = s->degree_v;
    const int nku = gco_knot_count(nc, pu), nkv = gco_knot_count(nr, pv);
    std::vector<double> uniform;
    const double *U = s->uknots, *V = s->vknots;
    if (s->form != 'n') {
        if (s->form != 's' && s->form != 'z')
            return -1;
        uniform.resize((size_t)(nku + nkv));
        make_uniform_knots(pu, nku, uniform.data());
        make_uniform_knots(pv, nkv, uniform.data() + nku);
        U = uniform.data();
        V = uniform.data() + nku;
    } else if (!U || !V) {
        return -1;
    }

    const int u_fixed = (dir == 1);
    const int pf = u_fixed ? pu : pv, nf = u_fixed ? nc : nr, nkf = u_fixed ? nku : nkv;
    const int pr = u_fixed ? pv : pu, nrun = u_fixed ? nr : nc;
    const double *Kf = u_fixed ? U : V, *Kr = u_fixed ? V : U;
    const double range = Kf[nkf - 1] - Kf[0];
    const double t = (normalised == 1) ? Kf[0] + value * range : value;

    double N[PSURFACE_MAX_DEGREE + 1];
    int first = 0, count = pf + 1;
    const double snap = rules.end_snap * range;
    if (std::fabs(t - Kf[0]) < snap) {
        N[0] = 1.0;
        count = 1;
    } else if (std::fabs(t - Kf[nkf - 1]) < snap) {
        N[0] = 1.0;
        count = 1;
        first = nf - 1;
    } else if (eval_bspline_basis(nkf, pf, Kf, t, 0, N, &first) != 0 || first < 0 || first + count > nf) {
        const char *w = u_fixed ? "u" : "v";
        progress_error("Failure to evaluate %s basis values for %s = %f on %s\n", w, w, t, rules.surface);
        return -1;
    }

    const int rational = s->rational > 0;
    std::vector<double> poles((size_t)GCO_POLE_SIZE * nrun);
    for (int j = 0; j < nrun; j++) {
        double sum[4] = {0, 0, 0, 0};
        for (int i = 0; i < count; i++) {
            const double *P =
                u_fixed ? s->rows[j] + GCO_POLE_SIZE * (first + i) : s->rows[first + i] + GCO_POLE_SIZE * j;
            const double w = rational ? N[i] * P[3] : N[i];
            for (int x = 0; x < 3; x++)
                sum[x] += w * P[x];
            sum[3] += w;
        }
        double *Q = poles.data() + GCO_POLE_SIZE * j;
        if (rational) {
            // The evaluators refuse such weight sums too: no finite point.
            if (std::fabs(sum[3]) < 1e-12)
                return -1;
            for (int x = 0; x < 3; x++)
                Q[x] = sum[x] / sum[3];
            Q[3] = sum[3];
        } else {
            for (int x = 0; x < 3; x++)
                Q[x] = sum[x];
            Q[3] = 1.0;
        }
    }

    double origin[3] = {s->origin[0], s->origin[1], s->origin[2]};
    if (rules.relocate_origin) {
        const double P0[3] = {poles[0], poles[1], poles[2]};
        for (int x = 0; x < 3; x++)
            origin[x] += P0[x];
        for (int j = 0; j < nrun; j++)
            for (int x = 0; x < 3; x++)
                poles[(size_t)GCO_POLE_SIZE * j + x] -= P0[x];
    }
    const int nkr = gco_knot_count(nrun, pr);
    const double extents[2] = {Kr[0], Kr[nkr - 1]};
    pcurve *pc =
        create_pcurve(702, pr, nrun, poles.data(), Kr, origin, 0, extents, (int)(u_fixed ? s->uniform_v : s->uniform_u),
                      (int)s->rational, (int)(u_fixed ? s->vclosed : s->uclosed), 0, 0);
    if (!pc)
        return -1;
    *out = pc;
    return 0;
}

}  // namespace

int extract_nurbs_psurface_iso_curve(const psurface *s, int dir, double value, int normalised, pcurve **out)
{
    const iso_rules rules = {1, 1e-7, "nsurface"};
    return extract_iso_curve(s, dir, value, normalised, rules, out);
}

int extract_bsurface_iso_curve(const psurface *s, int dir, double value, int mode, pcurve **out)
{
    if (!s || (s->form != 's' && s->form != 'z'))
        return -1;
    const iso_rules rules = {0, 0.0, "bsurface"};
    return extract_iso_curve(s, dir, value, mode, rules, out);
}

void check_uv_curve_iso(const pcurve *pc, int *kind, double *constant, double *start, double *end)
{
    *kind = 0;
    if (!pc || !pc->points || pc->npoints < 1)
        return;
    const int n = pc->npoints;
    const double *P = pc->points;
    const double x0 = P[0], y0 = P[1];
    int u_const = 1, v_const = 1;
    for (int i = 1; i < n; i++) {
        if (std::fabs(P[GCO_POLE_SIZE * i] - x0) > 1e-5)
            u_const = 0;
        if (std::fabs(P[GCO_POLE_SIZE * i + 1] - y0) > 1e-5)
            v_const = 0;
    }
    const double xl = P[GCO_POLE_SIZE * (n - 1)], yl = P[GCO_POLE_SIZE * (n - 1) + 1];
    if (u_const && v_const) {
        // A short curve: the direction of its chord decides.
        const double dx = std::fabs(xl - x0), dy = std::fabs(yl - y0);
        u_const = v_const = 0;
        if (dx > 100.0 * dy)
            v_const = 1;
        else if (dy > 100.0 * dx)
            u_const = 1;
    }
    const double *o = pc->origin;
    if (u_const) {
        *kind = 1;
        *constant = o[0] + x0;
        *start = o[1] + y0;
        *end = o[1] + yl;
    } else if (v_const) {
        *kind = 2;
        *constant = o[1] + y0;
        *start = o[0] + x0;
        *end = o[0] + xl;
    }
}

void create_uv_line_pcurve(double u_s, double v_s, double u_e, double v_e, pcurve **out)
{
    const double poles[8] = {u_s, v_s, 0.0, 1.0, u_e, v_e, 0.0, 1.0};
    const double knots[2] = {0.0, 1.0};
    const double origin[3] = {0.0, 0.0, 0.0};
    *out = create_pcurve(702, 1, 2, poles, knots, origin, 0, knots, 0, 0, 0, 1, 0);
}

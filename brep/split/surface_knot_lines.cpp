// Surface knot lines and the edge's crossings of them; see
// surface_knot_lines.h.
#include "brep/split/surface_knot_lines.h"

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/knot_multiplicities.h"
#include "geometry/kernels/uniform_knot_mults.h"

#include <cmath>
#include <cstdlib>

namespace {

// The interior knots of full multiplicity of one direction into lines.
void knot_lines_of(const double *knots, int npoints, int degree, char form, int *nlines, double **lines, double *tol)
{
    *nlines = 0;
    *lines = nullptr;
    *tol = 0.0;
    int count = 0;
    double *values = nullptr;
    int *mults = nullptr;
    // Only form 'n' reads the stored knots; other forms, or a missing array, get the
    // multiplicities of a uniform vector.
    if (form == 'n' && knots)
        get_knot_multiplicities(knots, npoints + degree - 1, &count, &values, &mults);
    else
        make_uniform_knot_mults(degree, npoints, &count, &values, &mults);
    int full = 0;
    for (int i = 1; i + 1 < count; i++)
        if (mults[i] == degree)
            full++;
    if (full > 0) {
        // Room for the interior lines and both ends. If the allocation fails, the direction
        // reports no lines.
        double *l = static_cast<double *>(std::malloc(sizeof(double) * (full + 2)));
        if (l) {
            int j = 0;
            l[j++] = values[0];
            for (int i = 1; i + 1 < count; i++)
                if (mults[i] == degree)
                    l[j++] = values[i];
            l[j] = values[count - 1];
            *nlines = full + 1;
            *lines = l;
            *tol = 2e-7 * (values[count - 1] - values[0]);
        }
    }
    std::free(values);
    std::free(mults);
}

}  // namespace

int build_surface_knot_lines(gco_data *entries, int s, surface_knot_lines *kl)
{
    *kl = surface_knot_lines{};
    int uc = 0, vc = 0;
    // A failed closure check leaves both closed flags at 0 and does not stop the search for lines.
    if (check_gco_surface_closed(entries, s, &uc, &vc, kl->box) == 0) {
        kl->closed_u = uc == 1;
        kl->closed_v = vc == 1;
    }
    if (!entries || s < 0 || !entries[s].header || !entries[s].entity)
        return 0;
    const int type = entries[s].header->entity_type;
    if (type == PSURFACE) {
        const psurface *ps = static_cast<const psurface *>(entries[s].entity);
        knot_lines_of(ps->uknots, ps->ncols, ps->degree_u, ps->form, &kl->nu, &kl->u_lines, &kl->u_tol);
        knot_lines_of(ps->vknots, ps->nrows, ps->degree_v, ps->form, &kl->nv, &kl->v_lines, &kl->v_tol);
    } else if (type == TCYLINDER || type == SREVOLUTION) {
        // Both kinds take their u lines from the knots of the generator curve; nv and v_lines keep
        // their zero values.
        const generator *g = type == TCYLINDER ? static_cast<const tcylinder *>(entries[s].entity)->generator
                                               : static_cast<const srevolution *>(entries[s].entity)->generator;
        if (g && g->type == PCURVE && g->curve) {
            const pcurve *pc = static_cast<const pcurve *>(g->curve);
            knot_lines_of(pc->knots, pc->npoints, pc->degree, pc->form, &kl->nu, &kl->u_lines, &kl->u_tol);
        }
    }
    return 0;
}

void free_surface_knot_lines(surface_knot_lines *kl)
{
    std::free(kl->u_lines);
    std::free(kl->v_lines);
    // Resetting the pointers lets the record be freed again without harm. The closure flags, box
    // and tolerances keep their values.
    kl->u_lines = kl->v_lines = nullptr;
    kl->nu = kl->nv = 0;
}

int find_knot_crossing_on_edge(gco_data *entries, int s, int k, const double uv0[2], const double uv1[2], double t0,
                               double t1, const surface_knot_lines *kl, double *t, double uv[2])
{
    // The v lines are tried only when no u line lies strictly between the samples; a u search that
    // fails to converge returns 0 without turning to v.
    for (int c = 0; c < 2; c++) {
        const int nl = c ? kl->nv : kl->nu;
        const double *lines = c ? kl->v_lines : kl->u_lines;
        if (nl < 2 || !lines)
            continue;
        const double a = uv0[c], b = uv1[c];
        const double lo = std::fmin(a, b), hi = std::fmax(a, b);
        double knot = 0.0;
        bool found = false;
        for (int i = 1; i < nl && !found; i++)
            if (lines[i] > lo && lines[i] < hi) {
                knot = lines[i];
                found = true;
            }
        if (!found)
            continue;
        const double range = lines[nl] - lines[0];
        const double close = 5e-8 * range;
        // A bracketed secant (regula falsi) on u(t) - knot: the samples lie
        // either side, so the root stays between them.
        double ta = t0, tb = t1, fa = a - knot, fb = b - knot;
        // Starts on the straight line between the samples: a = 1, b = 4 and a knot at 2 give fa =
        // -1, fb = 2 and a fraction of 1/3. Later projections start from whatever the previous one
        // left here.
        double cur[2] = {uv0[0] + (uv1[0] - uv0[0]) * (fa / (fa - fb)), uv0[1] + (uv1[1] - uv0[1]) * (fa / (fa - fb))};
        double best = 1e300;
        for (int step = 0; step < 10; step++) {
            const double tm = ta + (tb - ta) * (fa / (fa - fb));
            double C[6], S[9];
            if (eval_gco_curve_deriv(entries, k, 1, &tm, 0, C) != 0 ||
                project_point_to_gco_surface(C, entries, s, 1e-6, 1, 0, S, cur) != 0)
                return -1;
            // t and uv are overwritten at every step, so after a return of 0 they hold the last
            // estimate and not a crossing.
            const double f = cur[c] - knot;
            *t = tm;
            uv[0] = cur[0];
            uv[1] = cur[1];
            best = std::fabs(f);
            if (best <= close)
                return 1;
            // The end whose sign matches f is replaced, which keeps the sign change between ta and
            // tb.
            if ((f < 0.0) == (fa < 0.0)) {
                ta = tm;
                fa = f;
            } else {
                tb = tm;
                fb = f;
            }
        }
        // best is the residual of the last step, the one that t and uv belong to. For a range of
        // 10 the limit is 5e-7 during the steps and 5e-6 here.
        return best <= 10.0 * close ? 1 : 0;
    }
    return 0;
}

// Point inversion on tabulated cylinders and ruled surfaces.
#include "geometry/kernels/ruled_surface_inversion.h"

#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/conic_projection.h"
#include "geometry/kernels/generator_trims.h"
#include "gco/records/surface_caches.h"
#include "geometry/kernels/surface_deriv_eval.h"
#include "geometry/kernels/surface_inversion_caches.h"
#include "geometry/kernels/swept_surface_eval.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_swept.h"
#include "platform/os/vec3.h"

#include <cmath>

namespace {

// Returns the factor for a step given the previous one, where F is their dot product and c the
// previous step's squared length. A step turning back by more than the previous length is cut so
// that its part along the previous step is half that length: previous (1, 0) and step (-2, 0) give
// F = -2, c = 1, factor 0.25 and a move of -0.5. Milder reversals get 0.5 or 0.8.
double damping(double du, double dv, double pdu, double pdv)
{
    const double F = du * pdu + dv * pdv, c = pdu * pdu + pdv * pdv;
    // A zero or tiny previous step has no usable direction, so a first iteration that passes zeros
    // is not damped.
    if (F < 0.0 && c > 1e-10)
        return F < -c ? -0.5 * c / F : (F < -0.5 * c ? 0.5 : 0.8);
    return 1.0;
}

// Does the step from u by du leave the support of knot span `span` (knots
// raised by `lift`)?
bool leaves_support(const double *K, int span, int p, double u, double du, double lift)
{
    // The first test asks that u still lies below the span's upper knot, so a point already past
    // it is not reported as leaving again.
    if (du > 0.0)
        return u < K[span + 1] + lift && u + du > K[span + p] + lift;
    if (du < 0.0)
        return u > K[span] + lift && u + du < K[span + 1 - p] + lift;
    return false;
}

}  // namespace

// Treats each segment of the generator's polyline as an endless strip along the directrix. X is
// dropped onto the strip's plane, and its oblique coordinates there give u (along the segment) and
// v (along the directrix). Only u is clamped to the segment, so v may fall outside the bounds.
int invert_point_on_tcylinder(const double X[3], tcylinder *t, double *u, double *v)
{
    if (!t)
        return -1;
    if (!t->cache && build_tcylinder_cache(t) != 0)
        return -1;
    const tcylinder_cache *c = static_cast<const tcylinder_cache *>(t->cache);
    double D[6];
    if (get_tcylinder_directrix(t, D) != 0 || c->npoints < 2)
        return -1;
    double d[3] = {D[3] - D[0], D[4] - D[1], D[5] - D[2]};
    // The directrix length is taken before d is normalised; the last conversion from beta to v
    // needs it.
    const double L = std::sqrt(dot(d, d));
    if (util_normalise_vector(d) != 0)
        return -1;
    double best = 1e7, bu = 0.0, bbeta = 0.0;
    // One spacing serves for all segments, so the cached sample parameters must be evenly spaced.
    const double ds = c->sample_params[1] - c->sample_params[0];
    for (int i = 0; i + 1 < c->npoints; i++) {
        const double *G0 = c->sample_points + 3 * i, *G1 = G0 + 3;
        // The samples are relative to the directrix start, so D is subtracted along with G0.
        double w[3] = {X[0] - G0[0] - D[0], X[1] - G0[1] - D[1], X[2] - G0[2] - D[2]};
        double s[3] = {G1[0] - G0[0], G1[1] - G0[1], G1[2] - G0[2]};
        const double ls = std::sqrt(dot(s, s));
        double n[3];
        if (util_normalise_vector(s) != 0 || util_unit_cross_product(s, d, n, 1e-4) != 0)
            return -1;
        // h is the signed distance from the strip's plane; removing it leaves w as a combination
        // of s and d alone.
        const double h = dot(w, n);
        for (int k = 0; k < 3; k++)
            w[k] -= h * n[k];
        double cr[3];
        util_cross_product(s, d, cr);
        int k = 0;
        for (int j = 1; j < 3; j++)
            if (std::fabs(cr[j]) > std::fabs(cr[k]))
                k = j;
        if (std::fabs(cr[k]) < 1e-4)
            return -1;
        // w = alpha s + beta d, read from w x d = alpha (s x d) and
        // s x w = beta (s x d) in their largest component.
        const int e = (k + 1) % 3, f = (k + 2) % 3;
        // Since s and d are unit vectors by now, alpha and beta are lengths. That is why alpha is
        // compared with ls, and not with 1.
        const double alpha = (w[e] * d[f] - w[f] * d[e]) / cr[k];
        const double beta = (s[e] * w[f] - s[f] * w[e]) / cr[k];
        double dist, cu;
        if (alpha >= 0.0 && alpha <= ls) {
            dist = std::fabs(h);
            cu = c->sample_params[i] + alpha * ds / ls;
        } else if (alpha > ls) {
            dist = std::sqrt(h * h + (alpha - ls) * (alpha - ls));
            cu = c->sample_params[i + 1];
        } else {
            dist = std::sqrt(h * h + alpha * alpha);
            cu = c->sample_params[i];
        }
        // On equal distances the earlier segment stays, so a point nearest to a shared corner
        // keeps the first strip's beta.
        if (dist < best) {
            best = dist;
            bu = cu;
            bbeta = beta;
        }
    }
    *u = bu;
    *v = t->low_bound + bbeta * (t->high_bound - t->low_bound) / L;
    // The search starts at 1e7 but a best distance of 1e6 or more counts as failure, although u
    // and v have been written.
    return best < 1e6 ? 0 : -1;
}

int apply_tcylinder_newton_step(double uv[2], double du, double dv, double prev_du, double prev_dv, int uclosed,
                                int span, const tcylinder *t, int *cross)
{
    const double E = damping(du, dv, prev_du, prev_dv);
    *cross = 0;
    // The old u is kept because the seam and support tests below compare it with the new one.
    const double u = uv[0];
    double u1 = u + du * E;
    const double v1 = uv[1] + dv * E;
    const generator *g = t ? t->generator : nullptr;
    if (g && g->curve && g->type == 2 && uclosed) {
        const conic *c = static_cast<const conic *>(g->curve);
        const double period = c->end_angle - c->start_angle;
        // A closed generator goes on across its seam by the overshoot.
        if (u1 > c->end_angle && u < c->end_angle)
            u1 -= period;
        else if (u1 < c->start_angle && u > c->start_angle)
            u1 += period;
    } else if (g && g->curve && g->type == 6) {
        const pcurve *pc = static_cast<const pcurve *>(g->curve);
        const int p = pc->degree, n = pc->npoints, nk = n + p - 1;
        // Knot arrays here hold npoints + degree - 1 entries, and the span must index into them
        // before any neighbour is read.
        if (pc->knots && p >= 1 && n > p && span >= 0 && span < nk) {
            const double *K = pc->knots;
            // The new u may go at most one hundredth of the way into the knot interval beyond the
            // support: with knots 2 and 3 there it stops at 2.01. The lower side mirrors this, and
            // both skip the hold where no further knot exists.
            if (span < n - 2 && span + p + 1 < nk && u1 > 0.99 * K[span + p] + 0.01 * K[span + p + 1])
                u1 = 0.99 * K[span + p] + 0.01 * K[span + p + 1];
            else if (span >= p && u1 < 0.99 * K[span + 1 - p] + 0.01 * K[span - p])
                u1 = 0.99 * K[span + 1 - p] + 0.01 * K[span - p];
            if (uclosed) {
                const double period = K[nk - 1] - K[0];
                if (u1 > K[nk - 1] && u < K[nk - 1])
                    u1 -= period;
                else if (u1 < K[0] && u > K[0])
                    u1 += period;
            }
            if (span + p < nk && span + 1 - p >= 0) {
                // The test is repeated with the knots raised by a ten-millionth of the range, so
                // that a u lying on a knot, give or take rounding, is still seen as crossing.
                const double lift = 1e-7 * (K[nk - 1] - K[0]);
                *cross = leaves_support(K, span, p, u, du, 0.0) || leaves_support(K, span, p, u, du, lift) ? 1 : 0;
            }
        }
    }
    uv[0] = u1;
    uv[1] = v1;
    return 0;
}

// Cuts the step at the knot it is heading for. With du = 0 the point stays where it is and is only
// evaluated; uv keeps its new value even if the evaluation fails.
int step_tcylinder_to_generator_knot(double uv[2], double du, double dv, int span, const tcylinder *t, double S[9])
{
    if (!t || !t->generator || t->generator->type != 6 || !t->generator->curve)
        return -1;
    const pcurve *pc = static_cast<const pcurve *>(t->generator->curve);
    const int nk = pc->npoints + pc->degree - 1;
    if (!pc->knots || span < 0 || span + 1 >= nk)
        return -1;
    const double *K = pc->knots;
    if (du > 0.0) {
        // v has to move first, since the fraction uses the old u. From u = 0.5 with du = 0.25, dv
        // = 0.1 and the knot at 1, v gains 0.1 * 0.5 / 0.25 = 0.2.
        uv[1] += dv * (K[span + 1] - uv[0]) / du;
        uv[0] = K[span + 1];
    } else if (du < 0.0) {
        uv[1] += dv * (K[span] - uv[0]) / du;
        uv[0] = K[span];
    }
    int sp = 0;
    return eval_tcylinder_deriv(uv, t, S, &sp);
}

int invert_point_on_rsurface(const double X[3], const rsurface *r, double *u, double *v, double *dist)
{
    if (!r || !r->curves || !r->curves[0] || !r->curves[1])
        return -1;
    double params[11], c1[33], c2[33];
    for (int i = 0; i < 11; i++)
        params[i] = 0.1 * i;
    if (eval_generator(r->curves[0], 11, params, 1, c1) != 0 || eval_generator(r->curves[1], 11, params, 1, c2) != 0)
        return -1;
    double best = 1e5;
    bool found = false;
    *u = 0.5;
    *v = 0.5;
    for (int i = 0; i < 11; i++) {
        // With jdir 1 the first curve runs against the second, so ruling i joins its sample 10 - i
        // to sample i: ruling 2 uses samples 8 and 2.
        const double *a = c1 + 3 * (r->jdir == 1 ? 10 - i : i), *b = c2 + 3 * i;
        double foot[3], t, d;
        util_project_point_to_line(a, b, X, 3, foot, &t, &d);
        // The first ruling sets the bound from its endless line, even when its foot lies outside
        // the ruling. The small margin lets the same ruling pass the strict comparison below.
        if (i == 0)
            best = d + 1e-6;
        if (d < best && t >= 0.0 && t <= 1.0) {
            *u = 0.1 * i;
            *v = t;
            best = d;
            found = true;
        }
    }
    // The boundary curves compete with the rulings' best, and the second must also beat the first.
    for (int k = 0; k < 2; k++) {
        double foot[3], t, d, t0, t1;
        if (project_point_to_generator(r->curves[k], X, foot, &t, &d) != 0 || d >= best ||
            get_generator_extents(r->curves[k], &t0, &t1) != 0 || t1 == t0)
            continue;
        // The curve parameter becomes a fraction of the extents: t = 3 on 2 .. 6 gives 0.25, or u
        // = 0.75 on a reversed first curve.
        const double f = (t - t0) / (t1 - t0);
        *u = (k == 0 && r->jdir == 1) ? 1.0 - f : f;
        *v = k;
        best = d;
        found = true;
    }
    // The status is still 0 here, and dist then carries the first ruling's bound.
    if (!found) {
        *u = 0.5;
        *v = 0.5;
    }
    *dist = best;
    return 0;
}

int apply_rsurface_newton_step(double uv[2], double du, double dv, double prev_du, double prev_dv, int udeg, int vdeg,
                               int uclosed, const double box[4])
{
    const double E = damping(du, dv, prev_du, prev_dv);
    const double u = uv[0], umin = box[0], umax = box[2];
    double u1 = u + du * E, v1 = uv[1] + dv * E;
    if (uclosed) {
        // A step that starts inside stops on the seam first, and only one that starts at the seam
        // or past it wraps. On 0 .. 1, a move from 0.9 to 1.1 ends at 1, and the next one from 1
        // to 1.1 ends at 0.1.
        if (u1 > umax)
            u1 = u < umax ? umax : u1 - (umax - umin);
        else if (u1 < umin)
            u1 = u > umin ? umin : u1 + (umax - umin);
    }
    // The codes are 1 for the low side, 2 for the high side and 3 for both; a side without its
    // code does not limit the step.
    if ((udeg == 1 || udeg == 3) && u1 < umin)
        u1 = umin;
    else if ((udeg == 2 || udeg == 3) && u1 > umax)
        u1 = umax;
    if ((vdeg == 1 || vdeg == 3) && v1 < box[1])
        v1 = box[1];
    else if ((vdeg == 2 || vdeg == 3) && v1 > box[3])
        v1 = box[3];
    uv[0] = u1;
    uv[1] = v1;
    return 0;
}

// Surface points of a face's u,v edge curve tied to the edge's 3D curve:
// the foot of the matching edge point, and the edge point where the edge
// crosses a patch boundary line of the surface.
#include "catia4_write/solids/edge_patch_curves.h"
#include "brep/prep/fixer_geometry.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/kernels/curve_line_intersection.h"

#include <cmath>
#include <cstring>

namespace {

// Squared distance between two 3D points; callers compare it with a squared tolerance, which
// spares the root.
double dist_sq(const double *a, const double *b)
{
    const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}

// The edge point at t and the surface foot of it, projected from uv.
int edge_point_foot(gco_data *entries, int surf_id, int curve_id, double t, double tol, double uv[2], double point[3],
                    double foot[9])
{
    // uv serves as the start of the projection and receives the foot's parameters, so callers hand
    // in a working copy when their own uv must survive a failure.
    if (eval_gco_curve(entries, curve_id, 1, &t, 0, point) != 0)
        return -1;
    return project_point_to_gco_surface(point, entries, surf_id, tol, 1, 0, foot, uv);
}

}  // namespace

// Works on local copies throughout and writes uv, t, point and foot only once every geometry call
// has succeeded, which is what keeps uv unchanged on -1.
int locate_uv_point_on_edge(gco_data *entries, int surf_id, int curve_id, double uv[2], double tol, double *t,
                            double point[3], double foot[9])
{
    double S[3], n[3];
    if (!entries[curve_id].header || !entries[curve_id].entity)
        return -1;
    if (eval_gco_surface(entries, surf_id, 1, uv, S) != 0 || eval_gco_surface_unit_normal(entries, surf_id, uv, n) != 0)
        return -1;
    // X starts at the surface point and is not read afterwards; only the edge parameter t0 is
    // carried on.
    double X[3] = {S[0], S[1], S[2]};
    double t0 = 0;
    if (intersect_line_and_gco_curve(entries[curve_id].entity, entries[curve_id].header->entity_type, S, n, X, tol,
                                     &t0) != 0)
        return -1;
    // c0 receives the edge point in its first three values and the derivative by t in the last
    // three, which d picks up below.
    double c0[6], f0[9], uv0[2] = {uv[0], uv[1]};
    if (eval_gco_curve_deriv(entries, curve_id, 1, &t0, 0, c0) != 0 ||
        project_point_to_gco_surface(c0, entries, surf_id, tol, 1, 0, f0, uv0) != 0)
        return -1;
    if (dist_sq(f0, S) < tol * tol) {
        *t = t0;
        std::memcpy(point, c0, 3 * sizeof(double));
        std::memcpy(foot, f0, 9 * sizeof(double));
        uv[0] = uv0[0];
        uv[1] = uv0[1];
        return 0;
    }
    const double *d = c0 + 3;
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // dd is the divisor of the step below. A derivative shorter than about 3e-4 gives no usable
    // direction along the edge.
    if (dd < 1e-7)
        return -1;
    const double t1 = t0 + ((f0[0] - S[0]) * d[0] + (f0[1] - S[1]) * d[1] + (f0[2] - S[2]) * d[2]) / dd;
    double c1[3], f1[9], uv1[2] = {uv0[0], uv0[1]};
    if (edge_point_foot(entries, surf_id, curve_id, t1, tol, uv1, c1, f1) != 0)
        return -1;
    *t = t1;
    std::memcpy(point, c1, 3 * sizeof(double));
    std::memcpy(foot, f1, 9 * sizeof(double));
    uv[0] = uv1[0];
    uv[1] = uv1[1];
    return 0;
}

// Each pass projects the current edge point, tests its coordinate, probes the edge at p + h and p
// - h, and picks the next p from the two results. uv and point are overwritten along the way, so
// after -1 they may differ from their entry values, while t is written only together with a 0.
int find_edge_crossing_point(gco_data *entries, int surf_id, int curve_id, int coordinate, double uv[2],
                             double point[3], double tol, double *t)
{
    if (!entries[curve_id].header || !entries[curve_id].entity)
        return -1;
    const int k = coordinate == 2 ? 1 : 0;
    // Taken before any call, because uv is overwritten by every projection of the current point.
    const double target = uv[k];
    double p = *t;
    if (iterate_point_onto_surface_curve(entries[curve_id].entity, entries[curve_id].header->entity_type, entries,
                                         surf_id, coordinate, uv, point, tol, &p) != 0)
        return -1;
    // The probe step is 0.05 in parameter, or a tenth of the range on an edge shorter than 0.5: a
    // range of 0.2 gives 0.02.
    double h = 0.05, t0 = 0, t1 = 0;
    if (get_gco_curve_extents(entries, curve_id, &t0, &t1) == 0 && std::fabs(t1 - t0) < 0.5)
        h = 0.1 * std::fabs(t1 - t0);
    const double ptol = 0.01 * tol;
    double foot[9];
    // The bracket [lo, hi] in parameter order; lo_side is the side of the
    // target (+1 above, -1 below) on which the coordinate at lo lies.
    bool bracket = false, ever_bracket = false, have_estimate = false;
    double lo = 0, hi = 0, lo_side = 0, estimate = 0, est_point[3] = {0, 0, 0};
    // A coordinate exactly on the target counts as below.
    auto side = [&](double c) { return c > target ? 1.0 : -1.0; };
    auto project = [&](const double *x, double *w) {
        return project_point_to_gco_surface(x, entries, surf_id, ptol, 1, 0, foot, w);
    };
    for (int pass = 0; pass < 20; pass++) {
        if (project(point, uv) != 0)
            return -1;
        double c = uv[k];
        // The estimate left by the previous pass competes with p, and whichever foot lies nearer
        // the target is used. Point, uv, p and c are replaced together so that they keep
        // describing the same edge point.
        if (bracket && have_estimate) {
            double w[2] = {uv[0], uv[1]};
            if (project(est_point, w) != 0)
                return -1;
            if (std::fabs(w[k] - target) < std::fabs(c - target)) {
                std::memcpy(point, est_point, 3 * sizeof(double));
                uv[0] = w[0];
                uv[1] = w[1];
                p = estimate;
                c = w[k];
            }
        }
        have_estimate = false;
        if (std::fabs(c - target) < 1e-7) {
            *t = p;
            return 0;
        }
        double pp = p + h, pm = p - h;
        // A probe that would leave the bracket is pulled back to nine tenths of the way from p to
        // that end: with p = 0.4 and hi = 0.5 it becomes 0.49.
        if (bracket) {
            if (pp > hi)
                pp = 0.9 * hi + 0.1 * p;
            if (pm < lo)
                pm = 0.9 * lo + 0.1 * p;
        }
        double xp[3], xm[3], wp[2] = {uv[0], uv[1]}, wm[2] = {uv[0], uv[1]};
        if (eval_gco_curve(entries, curve_id, 1, &pp, 0, xp) != 0 ||
            eval_gco_curve(entries, curve_id, 1, &pm, 0, xm) != 0 || project(xp, wp) != 0 || project(xm, wm) != 0)
            return -1;
        const double cp = wp[k], cm = wm[k];
        bool new_estimate = true;
        // Narrows the bracket to p once c* lies between c and the trial
        // value at q (whose coordinate is cq).
        auto narrow = [&](double q, double cq) {
            // The first sign change creates the bracket from p and the probe. Later calls only
            // move the end lying on the same side as c up to p.
            if (!bracket) {
                bracket = ever_bracket = true;
                lo = std::fmin(p, q);
                hi = std::fmax(p, q);
                lo_side = side(lo == p ? c : cq);
            }
            if (side(c) == lo_side)
                lo = p;
            else
                hi = p;
        };
        if ((c - target) * (cp - target) < 0) {
            narrow(pp, cp);
            // The next p interpolates between p and the probe, but moves at least a fifth of the
            // way. The estimate instead extends the line through the opposite probe. For target 2,
            // p = 0.4, h = 0.05, c = 1.9, cp = 2.3 and cm = 1.65, p becomes 0.4125 and the
            // estimate 0.42.
            const double r = std::fmax((target - c) / (cp - c), 0.2);
            // When the coordinate hardly changes between pm and p, the extended line would shoot
            // far off, so a hundredth of h is used instead.
            const double e =
                std::fabs(c - cm) > 0.01 * std::fabs(target - c) ? ((target - c) / (c - cm)) * (p - pm) : 0.01 * h;
            estimate = p + e;
            p += r * (pp - p);
            h /= 4;
        } else if ((c - target) * (cm - target) < 0) {
            // Mirror of the case above, with the line for the estimate taken through pp.
            narrow(pm, cm);
            const double r = std::fmax((target - c) / (cm - c), 0.2);
            const double e =
                std::fabs(c - cp) > 0.01 * std::fabs(target - c) ? ((target - c) / (c - cp)) * (p - pp) : -0.01 * h;
            estimate = p + e;
            p -= r * (p - pm);
            h /= 4;
        } else {
            // No sign change on either side, so the search walks towards the nearer probe. A probe
            // exactly on the target gives a zero product and also lands here; p then moves onto it
            // and the next pass ends.
            new_estimate = false;
            const double dp = std::fabs(cp - target), dm = std::fabs(cm - target);
            if (dm > dp) {
                // The probe covered more than the distance still left, so it becomes p and the
                // step halves: target 2, c = 1.7 and cp = 1.9 is such a case. Otherwise p jumps
                // beyond the probe, with a longer step as long as no bracket exists.
                if (std::fabs(c - cp) > dp) {
                    p = pp;
                    h /= 2;
                } else {
                    if (std::fabs(c - cp) < 5 * dp && !ever_bracket)
                        h *= 2.5;
                    p = pp + 1.5 * h;
                }
            } else {
                if (std::fabs(c - cm) > dm) {
                    p = pm;
                    h /= 2;
                } else {
                    if (std::fabs(c - cm) < 5 * dm && !ever_bracket)
                        h *= 2.5;
                    p = pm - 1.5 * h;
                }
            }
        }
        // Keeps point in step with p for the projection that opens the next pass.
        if (eval_gco_curve(entries, curve_id, 1, &p, 0, point) != 0)
            return -1;
        // An estimate outside the bracket is dropped, since the crossing is known to lie between
        // lo and hi.
        if (bracket && new_estimate && estimate > lo && estimate < hi) {
            if (eval_gco_curve(entries, curve_id, 1, &estimate, 0, est_point) != 0)
                return -1;
            have_estimate = true;
        }
    }
    *t = p;
    return 0;
}

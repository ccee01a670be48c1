// uv lines out of surface poles; see uv_pole_lines.h.
#include "brep/split/uv_pole_lines.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/curve_line_intersection.h"
#include "geometry/kernels/psurface_iso_curves.h"

#include <cmath>
#include <utility>

namespace {

// Builds the uv line of an edge that meets a collapsed corner of its surface, and cuts a curve's
// range where it passes such a pole near an end. fit_pole_iso_edge_uv first lets
// trim_curve_range_at_poles shorten the range, then compares the remaining 3D ends with the two
// pole points. The matching end fixes one limit of the line; projecting the other end, or the
// middle when both ends are poles, gives the fixed coordinate. The line is created only after
// eleven surface points along it are found on the edge.
double pl_dist2(const double *a, const double *b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

bool low_side(int code)
{
    return code == 1 || code == 3;
}
bool high_side(int code)
{
    return code == 2 || code == 3;
}

// The two pole points S(umin, vmin) and S(umax, vmax) with the box.
int pole_points(gco_data *entries, int s, double box[4], double Smin[3], double Smax[3])
{
    get_gco_surface_extents(entries, s, box);
    const double lo[2] = {box[0], box[1]}, hi[2] = {box[2], box[3]};
    return eval_gco_surface(entries, s, 1, lo, Smin) == 0 && eval_gco_surface(entries, s, 1, hi, Smax) == 0 ? 0 : -1;
}

}  // namespace

int trim_curve_range_at_poles(gco_data *entries, int s, int k, int ucode, int vcode, double tol, int *found,
                              double range[2])
{
    *found = 0;
    const double uf = translator_options.units_factor;
    const double reach = uf > 1e-4 && uf < 10000.0 ? 0.1 / uf : tol;
    const double tn[3] = {0.0, 0.5, 1.0};
    double P[9];
    if (eval_gco_curve(entries, k, 3, tn, 1, P) != 0)
        return -1;
    // A two-chord estimate of the curve's length, used below to judge whether a gap to the pole is
    // small for this curve.
    const double L = std::sqrt(pl_dist2(P, P + 3)) + std::sqrt(pl_dist2(P + 3, P + 6));
    double t0 = 0.0, t1 = 0.0;
    if (get_gco_curve_extents(entries, k, &t0, &t1) != 0)
        return -1;
    double box[4], Smin[3], Smax[3];
    if (pole_points(entries, s, box, Smin, Smax) != 0)
        return -1;
    for (int side = 0; side < 2; side++) {
        const bool applies = side == 0 ? (low_side(ucode) || low_side(vcode)) : (high_side(ucode) || high_side(vcode));
        if (!applies)
            continue;
        double foot[3], t = 0.0, d = 0.0;
        if (project_point_to_gco_curve_tol(entries, k, side == 0 ? Smin : Smax, tol, foot, &t, &d) != 0)
            continue;
        // A foot exactly on an end leaves nothing to cut. Side 1 compares with the range already
        // narrowed by side 0.
        if (!(t > t0 && t < t1))
            continue;
        // Beyond tol, a gap must be below reach and the curve long in comparison. With reach 0.1
        // and d 0.002, a length of 0.5 fails the first test (over 1.0) but passes the second (over
        // 0.2).
        if (!(d < tol || (d < reach && (L > 10.0 * reach || L > 100.0 * d))))
            continue;
        // Only a pole near an end is cut off: within the first or last
        // sixth of the range.
        if (t - t0 < 0.2 * (t1 - t)) {
            t0 = t;
            *found = 1;
        } else if (t1 - t < 0.2 * (t - t0)) {
            t1 = t;
            *found = 1;
        }
    }
    if (*found) {
        range[0] = t0;
        range[1] = t1;
    }
    return 0;
}

int fit_pole_iso_edge_uv(gco_data *entries, int s, int k, int ucode, int vcode, double tol, int sense, double *ends,
                         pcurve **out)
{
    *out = nullptr;
    if (!ucode && !vcode)
        return -1;
    int found = 0, mode = 1;
    // Without a cut the range is the fractions 0 and 1 (mode 1); after a cut it holds the curve's
    // own parameters (mode 0). The two must change together, or the ends are evaluated at the
    // wrong places.
    double range[2] = {0.0, 1.0};
    if (trim_curve_range_at_poles(entries, s, k, ucode, vcode, tol, &found, range) == 0 && found)
        mode = 0;
    else
        range[0] = 0.0, range[1] = 1.0;
    double Ce[6];
    if (eval_gco_curve(entries, k, 2, range, mode, Ce) != 0)
        return -1;
    const double *cs = Ce, *ce = Ce + 3;
    double box[4], Smin[3], Smax[3];
    if (pole_points(entries, s, box, Smin, Smax) != 0)
        return -1;
    // pl_dist2 returns squared distances, so the tolerance is squared too.
    const double t2 = tol * tol;
    const bool s_min = pl_dist2(cs, Smin) < t2, e_min = pl_dist2(ce, Smin) < t2;
    const bool s_max = pl_dist2(cs, Smax) < t2, e_max = pl_dist2(ce, Smax) < t2;
    if (!s_min && !e_min && !s_max && !e_max)
        return -1;
    auto project = [&](const double *X, double uv[2]) {
        double S9[9];
        uv[0] = uv[1] = 0.0;
        return project_point_to_gco_surface(X, entries, s, 0.01 * tol, 0, 1, S9, uv) == 0;
    };
    auto mid_uv = [&](double uv[2]) {
        const double half = 0.5;
        double M[3];
        return eval_gco_curve(entries, k, 1, &half, 1, M) == 0 && project(M, uv);
    };
    // The line runs along the collapsing direction (u for a u code) at the
    // fixed other coordinate F, from L0 to L1.
    const int dir = ucode ? 0 : 1, other = 1 - dir, code = ucode ? ucode : vcode;
    const double lo = box[dir], hi = box[dir + 2];
    double F = 0.0, L0 = 0.0, L1 = 0.0, q[2];
    bool made = false;
    if (low_side(code)) {
        if (s_min) {
            // With a pole at both ends neither end determines the other coordinate, so the middle
            // of the edge supplies it.
            if (code == 3 && e_max) {
                if (!mid_uv(q))
                    return -1;
                F = q[other], L0 = lo, L1 = hi;
            } else {
                // Both ends at the low pole give no far end to project, so such an edge is
                // refused.
                if (e_min || !project(ce, q))
                    return -1;
                F = q[other], L0 = lo, L1 = q[dir];
                double mq[2];
                // Here the start matches both pole points, so the middle tells which side the edge
                // left. With limits 0 and 10 and the far end at 4, a middle at 7 means it came
                // down from 10, and a middle at 2 leaves the start at 0.
                if (code == 3 && s_max && mid_uv(mq) && mq[dir] > q[dir])
                    L0 = hi;
            }
            made = true;
        } else if (e_min) {
            if (code == 3 && s_max) {
                if (!mid_uv(q))
                    return -1;
                F = q[other], L0 = hi, L1 = lo;
            } else {
                if (!project(cs, q))
                    return -1;
                F = q[other], L0 = q[dir], L1 = lo;
                double mq[2];
                if (code == 3 && e_max && mid_uv(mq) && mq[dir] > q[dir])
                    L1 = hi;
            }
            made = true;
        } else if (code == 3 && s_max) {
            if (e_max || !project(ce, q))
                return -1;
            F = q[other], L0 = hi, L1 = q[dir];
            made = true;
        } else if (code == 3 && e_max) {
            if (!project(cs, q))
                return -1;
            F = q[other], L0 = q[dir], L1 = hi;
            made = true;
        }
    } else if (code == 2) {
        if (s_max) {
            if (e_max || !project(ce, q))
                return -1;
            F = q[other], L0 = hi, L1 = q[dir];
            made = true;
        } else if (e_max) {
            if (!project(cs, q))
                return -1;
            F = q[other], L0 = q[dir], L1 = hi;
            made = true;
        }
    }
    if (!made)
        return -1;
    // The surface along the line must lie on the edge.
    const double step = (L1 - L0) / 10.0;
    double uv[22], X[33], params[11];
    for (int i = 0; i <= 10; i++) {
        // The outer two samples are pulled in by a fifth of a step so that the pole itself is not
        // evaluated. From 0 to 10 they lie at 0.2, 1, 2 ... 9, 9.8; step is signed, so a line
        // running downwards works too.
        const double val = i == 0 ? L0 + 0.2 * step : (i == 10 ? L1 - 0.2 * step : L0 + i * step);
        uv[2 * i + dir] = val;
        uv[2 * i + other] = F;
    }
    if (eval_gco_surface(entries, s, 11, uv, X) != 0)
        return -1;
    bool falling = true;
    for (int i = 0; i <= 10; i++) {
        double foot[3], d = 0.0;
        if (project_point_to_gco_curve(entries, k, X + 3 * i, foot, &params[i], &d) != 0 || d > tol)
            return -1;
        // One equal or rising parameter is enough to clear the flag: only a strict fall along all
        // eleven points counts as running against the curve.
        if (i > 0 && !(params[i] < params[i - 1]))
            falling = false;
    }
    int closed = 0;
    double crange[2];
    // On a closed curve the two ends coincide, so matching them to poles cannot settle the
    // direction. The order of the projected parameters does, and the line is turned to follow the
    // curve.
    if (falling && check_gco_curve_closed(entries, k, &closed, crange) == 0 && closed)
        std::swap(L0, L1);
    if (dir == 0)
        create_uv_line_pcurve(L0, F, L1, F, out);
    else
        create_uv_line_pcurve(F, L0, F, L1, out);
    if (!*out)
        return -1;
    if (sense < 1)
        reverse_pcurve(out);
    // The ends come from the range after any cut and are exchanged along with the reversal, so
    // they keep matching the returned line's start and end.
    if (ends)
        for (int c = 0; c < 3; c++) {
            ends[c] = sense < 1 ? ce[c] : cs[c];
            ends[3 + c] = sense < 1 ? cs[c] : ce[c];
        }
    return 0;
}

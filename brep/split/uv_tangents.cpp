// uv tangents and pole ends; see uv_tangents.h.
#include "brep/split/uv_tangents.h"

#include "gco/records/record_vectors.h"
#include "platform/os/vec3.h"

#include <cmath>

namespace {

// Turns 3D edge derivatives into uv derivatives and repairs end samples that lie on a collapsed
// side. calc_uv_tangents walks the samples in order, choosing for each between a rule for a
// vanishing partial, a rule for parallel partials, finite differences and a direct split of C'
// along the partials. fix_uv_pole_ends extrapolates from neighbouring tangents, so duv must be
// filled before it runs. It first tries set_uv_iso_ends, which flattens an end onto an iso line,
// and extrapolates only when that declines.
const double kTanZero = 1e-7;

// The finite-difference tangent at sample i (1 .. n-2) into out.
void tan_diff(const double *uv, const double *t, int n, int i, double *out)
{
    if (n == 2) {
        for (int c = 0; c < 2; c++)
            out[c] = (uv[2 + c] - uv[c]) / (t[1] - t[0]);
        return;
    }
    const double l1 = t[i] - t[i - 1], l2 = t[i + 1] - t[i];
    for (int c = 0; c < 2; c++) {
        const double d1 = uv[2 * i + c] - uv[2 * (i - 1) + c];
        const double d2 = uv[2 * (i + 1) + c] - uv[2 * i + c];
        out[c] = (d1 / l1 * l2 + d2 / l2 * l1) / (l1 + l2);
    }
}

bool on_low(int code)
{
    return code == 1 || code == 3;
}
bool on_high(int code)
{
    return code == 2 || code == 3;
}

// An edge that runs along a side of the box has no speed across it: the
// tangent component across the side is zeroed here and at the neighbour
// when the neighbour is the previous sample.
void zero_along_box_side(const double *uv, int n, int i, const double box[4], double *duv)
{
    if (n < 2)
        return;
    const int nb = i == 0 ? 1 : i - 1;
    const double *a = uv + 2 * i, *b = uv + 2 * nb;
    for (int side = 0; side < 2; side++) {
        const double ub = box[side ? 2 : 0], vb = box[side ? 3 : 1];
        // Both samples must be on the same side and clearly apart along it; two samples bunched at
        // a corner would otherwise pass for an edge along the side.
        if (std::fabs(a[0] - ub) < 1e-5 && std::fabs(b[0] - ub) < 1e-5 && std::fabs(a[1] - b[1]) > 0.001) {
            duv[2 * i] = 0.0;
            // At sample 0 the neighbour is sample 1, whose tangent is not yet computed and would
            // be overwritten, so only a previous sample is corrected.
            if (nb == i - 1)
                duv[2 * nb] = 0.0;
            return;
        }
        if (std::fabs(a[1] - vb) < 1e-5 && std::fabs(b[1] - vb) < 1e-5 && std::fabs(a[0] - b[0]) > 0.001) {
            duv[2 * i + 1] = 0.0;
            if (nb == i - 1)
                duv[2 * nb + 1] = 0.0;
            return;
        }
    }
}

}  // namespace

int calc_uv_tangent_parallel_end(const double Cd[3], const double eu[3], const double ev[3], const double uv[2],
                                 const double uv_nb[2], double lu, double lv, const double box[4], double duv[2])
{
    // Relative to the box: a u range of 2 gives a tolerance of 2e-5.
    const double tol_u = 1e-5 * (box[2] - box[0]), tol_v = 1e-5 * (box[3] - box[1]);
    const double du = std::fabs(uv_nb[0] - uv[0]), dv = std::fabs(uv_nb[1] - uv[1]);
    if ((std::fabs(uv[0] - box[0]) < tol_u || std::fabs(uv[0] - box[2]) < tol_u) && du > 10.0 * dv) {
        // The unit vector gives the 3D speed along u, and dividing by the length of dS/du turns it
        // into a parameter speed: 6 along eu with lu = 3 gives du/dt = 2.
        duv[0] = dot(eu, Cd) / lu;
        duv[1] = 0.0;
        return 0;
    }
    if ((std::fabs(uv[1] - box[1]) < tol_v || std::fabs(uv[1] - box[3]) < tol_v) && dv > 10.0 * du) {
        duv[0] = 0.0;
        duv[1] = dot(ev, Cd) / lv;
        return 0;
    }
    return -1;
}

int calc_uv_tangents(const double *C, const double *S, const double *uv, const double *t, int n, int ucode, int vcode,
                     const double box[4], double *duv)
{
    if (n < 1)
        return -1;
    for (int i = 0; i < n; i++) {
        const double *Su = S + 9 * (size_t)i + 3, *Sv = Su + 3, *D = C + 6 * (size_t)i + 3;
        const double lu = std::sqrt(dot(Su, Su)), lv = std::sqrt(dot(Sv, Sv));
        const double lc = std::sqrt(dot(D, D));
        const bool first = i == 0, last = i == n - 1, end = first || last;
        const double *p = uv + 2 * (size_t)i;
        double *out = duv + 2 * (size_t)i;
        if (lu < kTanZero && lv < kTanZero)
            return -1;
        if (lu < kTanZero) {
            // A v side collapsed: only v moves the point off it.
            if (!end)
                return -1;
            double sign;
            // On the low side v can only grow when leaving and shrink when arriving, hence + at
            // the first sample and - at the last; the high side is the mirror image. The size is
            // the full edge speed over the v partial, since u contributes no motion here.
            if (std::fabs(p[1] - box[1]) < kTanZero && on_low(vcode))
                sign = last ? -1.0 : 1.0;
            else if (std::fabs(p[1] - box[3]) < kTanZero && on_high(vcode))
                sign = first ? -1.0 : 1.0;
            else
                return -1;
            out[0] = 0.0;
            out[1] = sign * lc / lv;
            continue;
        }
        if (lv < kTanZero) {
            // A u side collapsed: the edge leaves it in u.
            if (!end)
                return -1;
            double sign;
            if (std::fabs(p[0] - box[0]) < kTanZero && on_low(ucode))
                sign = last ? -1.0 : 1.0;
            else if (std::fabs(p[0] - box[2]) < kTanZero && on_high(ucode))
                sign = first ? -1.0 : 1.0;
            else if (first)
                sign = n > 1 && uv[0] > uv[2] ? -1.0 : 1.0;
            else
                sign = n > 1 && uv[2 * (n - 2)] > uv[2 * (n - 1)] ? -1.0 : 1.0;
            out[0] = sign * lc / lu;
            out[1] = 0.0;
            continue;
        }
        const double eu[3] = {Su[0] / lu, Su[1] / lu, Su[2] / lu};
        const double ev[3] = {Sv[0] / lv, Sv[1] / lv, Sv[2] / lv};
        double N[3] = {eu[1] * ev[2] - eu[2] * ev[1], eu[2] * ev[0] - eu[0] * ev[2], eu[0] * ev[1] - eu[1] * ev[0]};
        double w[3];
        // Parallel partials make N vanish, so no w can be formed. Otherwise w is the unit vector
        // in the tangent plane at right angles to eu.
        if (util_unit_cross_product(N, eu, w, kTanZero) != 0) {
            if (!end || n < 2)
                return -1;
            const int nb = first ? 1 : n - 2;
            if (calc_uv_tangent_parallel_end(D, eu, ev, p, uv + 2 * nb, lu, lv, box, out) != 0)
                return -1;
            continue;
        }
        const double c = dot(eu, ev);
        // Partials within about 18 degrees of parallel, or with lengths more than 100 to 1 apart,
        // would magnify small errors in the split.
        if (std::fabs(c) > 0.95 || lu > 100.0 * lv || lv > 100.0 * lu) {
            if (n == 2)
                tan_diff(uv, t, n, 0, out);
            else
                tan_diff(uv, t, n, first ? 1 : (last ? n - 2 : i), out);
            continue;
        }
        // C' = a eu + b ev in the tangent plane: b from the direction in the
        // plane normal to eu, a from the rest.
        const double beta = dot(w, D) / dot(w, ev);
        const double alpha = dot(eu, D) - beta * c;
        out[0] = alpha / lu;
        out[1] = beta / lv;
        zero_along_box_side(uv, n, i, box, duv);
    }
    return 0;
}

int set_uv_iso_ends(double *uv, double *duv, int n, int coordinate, int end)
{
    // Each end reads five samples, so ten is the least at which the two ends do not overlap.
    if (n < 10 || (coordinate != 1 && coordinate != 2))
        return -1;
    // These codes run opposite to the mode of fit_uv_iso_line_at, where 1 means u.
    const int c = coordinate == 2 ? 0 : 1;
    const int idx[3] = {end ? n - 3 : 2, end ? n - 4 : 3, end ? n - 5 : 4};
    double mean = 0.0;
    for (int j : idx)
        mean += uv[2 * j + c];
    mean /= 3.0;
    // All three are tested before anything is written, so a refusal leaves uv and duv untouched.
    // Values 1.0000, 1.0003, 1.0006 have mean 1.0003 and pass; samples 0 to 3 are then set to
    // 1.0003.
    for (int j : idx)
        if (std::fabs(uv[2 * j + c] - mean) > 0.001)
            return -1;
    for (int q = 0; q < 4; q++) {
        const int j = end ? n - 1 - q : q;
        uv[2 * j + c] = mean;
        duv[2 * j + c] = 0.0;
    }
    return 0;
}

int fix_uv_pole_ends(double *uv, double *duv, int n, double tol, int ucode, int vcode, const double box[4])
{
    if (n < 3)
        return 0;
    for (int end = 0; end < 2; end++) {
        const int i0 = end ? n - 1 : 0, step = end ? -1 : 1;
        double *p = uv + 2 * i0;
        const bool u_side =
            (on_low(ucode) && std::fabs(p[0] - box[0]) < tol) || (on_high(ucode) && std::fabs(p[0] - box[2]) < tol);
        const bool v_side =
            (on_low(vcode) && std::fabs(p[1] - box[1]) < tol) || (on_high(vcode) && std::fabs(p[1] - box[3]) < tol);
        // On a collapsed v side u is free; on a collapsed u side v is.
        int fixed, free_c;
        // At a corner that lies on two collapsed sides the v side wins.
        if (v_side) {
            fixed = 1;
            free_c = 0;
        } else if (u_side) {
            fixed = 0;
            free_c = 1;
        } else {
            continue;
        }
        const int i1 = i0 + step, i2 = i1 + step, i3 = i2 + step;
        // A neighbour with the same fixed coordinate means that the edge does not leave the side
        // here, so the end is kept as it is.
        if (!(std::fabs(p[fixed] - uv[2 * i1 + fixed]) > tol))
            continue;
        if (free_c == 1 && set_uv_iso_ends(uv, duv, n, 1, end) == 0)
            continue;
        if (free_c == 0 && set_uv_iso_ends(uv, duv, n, 2, end) == 0)
            continue;
        duv[2 * i0 + free_c] = 2.0 * duv[2 * i1 + free_c] - duv[2 * i2 + free_c];
        const double v1 = uv[2 * i1 + free_c], v2 = uv[2 * i2 + free_c];
        // Continues the parabola through the next three samples: 4, 9, 16 give 12 - 27 + 16 = 1.
        // With only three samples in all it continues a straight line, and 4, 9 give -1.
        double v = n >= 4 ? 3.0 * v1 - 3.0 * v2 + uv[2 * i3 + free_c] : 2.0 * v1 - v2;
        const double lo = box[free_c], hi = box[free_c + 2];
        // Clamps only an overshoot from inside the box: with lo = 0, values 0.1, 0.5, 1.1
        // extrapolate to -0.1 and become 0. A neighbour already on or past the bound leaves the
        // result unclamped.
        if (v < lo && v1 > lo)
            v = lo;
        else if (v > hi && v1 < hi)
            v = hi;
        p[free_c] = v;
    }
    return 0;
}

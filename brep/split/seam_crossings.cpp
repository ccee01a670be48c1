// Crossings and split points of the seam split.
#include "brep/split/seam_crossings.h"

#include <cmath>

#include "geometry/kernels/bezier_forms.h"

namespace {

// How far the segment lies beyond the line on the side away from its
// start (s the start's side).
double beyond(const double *poles, int degree, int c, double iso, int s, double t)
{
    double out[6];
    eval_bezier_point_deriv(poles, degree, t, out);
    return -s * (out[c] - iso);
}

double clamp01(double t)
{
    return t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
}

// The crossing between the turning point tp (beyond the line) and the
// segment's end in direction dir, stepping out by h and narrowing the step
// to a fifth whenever a step crosses the line.
double crossing_from(const double *poles, int degree, int c, double iso, int s, double tol, double tp, int dir,
                     double h)
{
    double x0 = tp;
    for (int level = 0; level < 50; level++) {
        for (int step = 0; step < 50; step++) {
            const double x1 = clamp01(x0 + dir * h);
            const double f0 = beyond(poles, degree, c, iso, s, x0), f1 = beyond(poles, degree, c, iso, s, x1);
            if (f1 <= 0.0) {
                if (std::fabs(f0) <= 0.05 * tol && std::fabs(f1) <= 0.05 * tol)
                    return f0 == f1 ? x0 : x0 + (x1 - x0) * f0 / (f0 - f1);
                break;
            }
            if (x1 == x0)
                return x0;
            x0 = x1;
        }
        h *= 0.2;
    }
    return x0;
}

}  // namespace

void eval_bezier_point_deriv(const double *poles, int degree, double t, double out[6])
{
    eval_bezier_deriv(poles, degree, 3, t, out);
}

int find_bezier_double_crossing(const double *poles, int degree, double iso, double tol, int direction, int *count,
                                double *params)
{
    if (!poles || degree < 1 || (direction != 1 && direction != 2) || !count || !params || *count < 1)
        return -1;
    const int c = direction - 1;
    const int s = poles[c] < iso ? -1 : 1;
    // The turning point: the window moves towards the side that goes on
    // away from the start, and narrows once both its ends fall short of
    // its middle.
    double m = clamp01(params[0]), w = 0.1;
    for (int step = 0; step < 50; step++) {
        const double lo = clamp01(m - w), hi = clamp01(m + w);
        const double fl = beyond(poles, degree, c, iso, s, lo), fm = beyond(poles, degree, c, iso, s, m),
                     fh = beyond(poles, degree, c, iso, s, hi);
        if (fl > fm || fh > fm) {
            const double to = fl > fh ? lo : hi;
            if (to == m) {
                w *= 0.5;
                continue;
            }
            m = to;
            continue;
        }
        if (fm - fl < 0.05 * tol && fm - fh < 0.05 * tol)
            break;
        w *= 0.2;
    }
    const double fm = beyond(poles, degree, c, iso, s, m);
    if (std::fabs(fm) <= tol) {
        params[0] = m;
        *count = 1;
        return 0;
    }
    if (fm < 0.0) {
        // The segment turns back before it reaches the line: no crossing.
        *count = 0;
        return 0;
    }
    const double first = crossing_from(poles, degree, c, iso, s, tol, m, -1, 0.05);
    const double second =
        crossing_from(poles, degree, c, iso, s, tol, m, 1, 0.75 * (m - first) > 0 ? 0.75 * (m - first) : 0.05);
    params[0] = first;
    params[1] = second;
    *count = 2;
    return 0;
}

void snap_split_point_to_iso(double uv[2], int direction, const double split_box[6])
{
    if (direction != 1 && direction != 2)
        return;
    const int c = direction - 1;
    const double lo = split_box[c], mid = split_box[c + 2], hi = split_box[c + 4];
    const double d = 1e-5 * (hi - lo);
    if (std::fabs(uv[c] - lo) <= d)
        uv[c] = lo;
    else if (std::fabs(uv[c] - mid) <= d)
        uv[c] = mid;
    else if (std::fabs(uv[c] - hi) <= d)
        uv[c] = hi;
}

// Crossings of uv curves with iso-parameter lines.
#include "brep/split/uv_iso_crossings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/kernels/bezier_eval.h"
#include "geometry/kernels/knots_degree_joins.h"

namespace {

// Subdivisions nest once per crossing found or per split of a leg; a search
// deeper than this is not converging and is failed rather than followed.
const int kCrossingSearchDepth = 200;

// Stored knots hold the end value degree times, and index npoints - 1 is the first of these. A
// cubic with four poles has 0 0 0 1 1 1, where knots[3] - knots[0] = 1. A curve without knots runs
// over 0..1.
double pcurve_knot_range(const pcurve *pc)
{
    if (!pc->knots)
        return 1.0;
    return pc->knots[pc->npoints - 1] - pc->knots[0];
}

// A half of a split segment runs along the line when its far end lies on
// it and none of its inner poles strays from it. Every inner pole counts,
// the one beside the split point too: without it a quadratic half that
// leaves the line and comes back (two crossings) has no inner pole to
// test and would pass as running along.
bool half_runs_along(const double *h, int a, int c, double iso, double d, double far_c)
{
    if (std::fabs(far_c - iso) > 0.1 * d)
        return false;
    // First and last legs heading opposite ways across the line mean a bulge, so inner poles are
    // held to a quarter of d. Offsets 0, 0.5 d, 0 are thus not taken as running along.
    const bool opposite_legs = (h[3 + c] - h[c]) * (h[3 * a + c] - h[3 * (a - 1) + c]) < 0.0;
    for (int i = 1; i <= a - 1; i++) {
        const double off = std::fabs(h[3 * i + c] - iso);
        if (off > d || (opposite_legs && off > 0.25 * d))
            return false;
    }
    return true;
}

// Splits the segment where a leg of its control polygon meets the line, judges the split point,
// then searches both halves. Results are in this segment's own parameter and not sorted. -1 means
// too deep a search or a failed split.
int search_segment(const double *poles, const double *weights, int a, int rational, double iso, double d, int c,
                   int depth, std::vector<double> *found)
{
    if (depth > kCrossingSearchDepth)
        return -1;
    int leg = -1;
    double t = 0.0;
    for (int j = 0; j < a; j++) {
        const double cj = poles[3 * j + c];
        const double cj1 = poles[3 * (j + 1) + c];
        // The line must lie between the leg's ends, and the leg must change by more than d across
        // it. The second condition also keeps the divisions below away from zero.
        if ((cj1 - iso) * (iso - cj) < 0.0 || std::fabs(cj1 - cj) <= d)
            continue;
        const double tj = (iso - cj) / (cj1 - cj);
        // On the end legs a hit too close to the segment's end is ignored, as otherwise each half
        // would find the split point again. With d = 0.001, degree 3 and a leg of 0.1, the margin
        // is about 0.0017.
        const double lo = j == 0 ? 0.5 * d / (a * std::fabs(poles[3 + c] - poles[c])) : -1.0;
        const double hi = j == a - 1 ? 1.0 - 0.5 * d / (a * std::fabs(poles[3 * a + c] - poles[3 * (a - 1) + c])) : 2.0;
        if (tj > lo && tj < hi) {
            leg = j;
            t = tj;
            break;
        }
    }
    if (leg < 0)
        return 0;
    // Leg 1 of a cubic hit at t = 0.5 gives 0.5. The margins on the end legs keep l strictly
    // inside 0..1, so both halves are real and 1 - l can be divided by.
    const double l = (leg + t) / a;
    const size_t np = (size_t)(3 * (a + 1));
    std::vector<double> left(np), right(np), lw((size_t)(a + 1)), rw((size_t)(a + 1));
    if (subdivide_bezier(poles, weights, a, 3, rational, l, left.data(), right.data(), lw.data(), rw.data()) != 0)
        return -1;

    bool recorded = false;
    double crossing = 0.0, radius = 0.0;
    const double sc = right[(size_t)c];
    // A split point near the line is a crossing unless the half between it and an end lying on the
    // line runs along the line.
    if (std::fabs(sc - iso) <= 0.9 * d) {
        bool is_crossing = true;
        if (std::fabs(left[(size_t)c] - iso) <= 0.1 * d)
            is_crossing = !half_runs_along(left.data(), a, c, iso, d, left[(size_t)c]);
        else if (std::fabs(right[(size_t)(3 * a + c)] - iso) <= 0.1 * d)
            is_crossing = !half_runs_along(right.data(), a, c, iso, d, right[(size_t)(3 * a + c)]);
        if (is_crossing) {
            const double f = a * (right[(size_t)(3 + c)] - sc) / (1.0 - l);
            if (std::fabs(f) > 5.0 * std::fabs(iso - sc)) {
                crossing = l + (iso - sc) / f;
                radius = std::fabs(d / f);
            } else {
                // Too flat for that step to be trusted, so the crossing moves by a fixed fifth of
                // the remaining range, towards the side where the line lies.
                radius = 0.2 * (1.0 - l);
                const double s = f * (iso - sc);
                crossing = l + (s > 0.0 ? radius : s < 0.0 ? -radius : 0.0);
            }
            recorded = true;
        }
    }

    std::vector<double> sub;
    if (search_segment(left.data(), lw.data(), a, rational, iso, d, c, depth + 1, &sub) != 0)
        return -1;
    const size_t nleft = sub.size();
    if (search_segment(right.data(), rw.data(), a, rational, iso, d, c, depth + 1, &sub) != 0)
        return -1;
    if (recorded)
        found->push_back(crossing);
    // Hits from the halves are mapped back: at l = 0.5, 0.9 from the left becomes 0.45 and 0.2
    // from the right 0.6. Those within the radius of the recorded crossing are the same crossing
    // and are dropped.
    for (size_t i = 0; i < sub.size(); i++) {
        const double x = i < nleft ? sub[i] * l : l + sub[i] * (1.0 - l);
        if (recorded && std::fabs(x - crossing) <= radius)
            continue;
        found->push_back(x);
    }
    return 0;
}

// The curve's start (end 0) or end (1) put onto the line, with the
// neighbour's matching end.
int move_end_onto_iso(pcurve **curve, int end, double param, double t0, double t1, int c, double iso, pcurve *neighbour)
{
    pcurve *pc = *curve;
    const double edge_param = end == 0 ? t0 : t1;
    // An end already within a millionth of the knot range is not trimmed, only its end point is
    // set.
    if (std::fabs(param - edge_param) > 1e-6 * pcurve_knot_range(pc)) {
        if (!pc->trim) {
            pc->trim_start = t0;
            pc->trim_end = t1;
        }
        pc->trim = 1;
        if (end == 0)
            pc->trim_start = param;
        else
            pc->trim_end = param;
        if (apply_pcurve_trim(curve) != 0)
            return -1;
        // Trimming takes the curve by its handle, so the pointer is read again.
        pc = *curve;
    }
    double ends[6];
    if (get_pcurve_end_points(pc, ends) != 0)
        return -1;
    double point[3] = {ends[3 * end], ends[3 * end + 1], 0.0};
    // Only the coordinate across the line is replaced. The neighbour's opposite end gets the same
    // point, so the two curves still meet.
    point[c] = iso;
    set_pcurve_end_point(pc, end, point);
    if (neighbour)
        set_pcurve_end_point(neighbour, 1 - end, point);
    return 0;
}

}  // namespace

int snap_uv_poles_to_iso(pcurve *pc, double iso, double tol, int direction)
{
    if (direction != 1 && direction != 2)
        return -1;
    if (!pc || !pc->points)
        return 0;
    const int c = direction - 1;
    const int o = 1 - c;
    const int n = pc->npoints;
    double *P = pc->points;
    // Poles are stored relative to the origin: a line at 1.0 with origin 0.25 is compared at 0.75.
    const double x = iso - pc->origin[c];
    double before = n > 0 ? P[c] : 0.0;  // pole i - 1's value before this pass changed it
    bool changed = false;
    for (int i = 0; i < n; i++) {
        const double ci = P[4 * i + c];
        const double original_ci = ci;
        const double off = std::fabs(ci - x);
        bool keep = off >= tol;
        if (!keep && i > 0) {
            const double prev_c = direction == 1 ? before : P[4 * (i - 1) + c];
            // A pole stays if a neighbour is nearer the line and the leg between them runs more
            // across the line than beside it, as where the curve passes through. The test against
            // the next pole is the same.
            keep = std::fabs(prev_c - x) < off && std::fabs(ci - prev_c) > std::fabs(P[4 * i + o] - P[4 * (i - 1) + o]);
        }
        if (!keep && i + 1 < n) {
            const double next_c = P[4 * (i + 1) + c];
            keep = std::fabs(next_c - x) < off && std::fabs(next_c - ci) > std::fabs(P[4 * (i + 1) + o] - P[4 * i + o]);
        }
        if (!keep) {
            // Poles that follow go onto the line too while they are nearer to it on the same side,
            // or within tol with the next one nearer still. The first that is neither ends the
            // run.
            for (int k = i + 1; k < n; k++) {
                const double ck = P[4 * k + c];
                const bool between = (ck - x) * (ci - x) > 0.0 && std::fabs(ck - x) < off;
                const bool leads_on =
                    std::fabs(ck - x) < tol && k + 1 < n && std::fabs(P[4 * (k + 1) + c] - x) < std::fabs(ck - x);
                if (!between && !leads_on)
                    break;
                P[4 * k + c] = x;
                changed = true;
            }
            if (P[4 * i + c] != x) {
                P[4 * i + c] = x;
                changed = true;
            }
        }
        before = original_ci;
    }
    if (changed)
        free_pcurve_cache(&pc->cache);
    return 0;
}

// Tests the control poles, not the curve itself. The first pole more than 1e-9 off the line fixes
// the side; a later one on the line or beyond it sets the flag. Offsets 0, 0.2, 0.5 give 0, while
// 0.5, 0.2, 0 give 1.
int uv_curve_crosses_iso(const pcurve *pc, double iso, int direction, int *crosses)
{
    *crosses = 0;
    if (direction != 1 && direction != 2)
        return -1;
    if (!pc || !pc->points)
        return 0;
    const int c = direction - 1;
    const double x = iso - pc->origin[c];
    int first = -1;
    for (int i = 0; i < pc->npoints; i++) {
        const double ci = pc->points[4 * i + c];
        if (first < 0) {
            if (std::fabs(ci - x) > 1e-9)
                first = i;
        } else if ((ci - x) * (pc->points[4 * first + c] - x) <= 0.0) {
            *crosses = 1;
            break;
        }
    }
    return 0;
}

// The parameters come unsorted in a malloc block that the caller frees. No crossing is a success
// with count 0 and a null array.
int find_bezier_iso_crossings(const double *poles, const double *weights, int degree, int rational, double iso,
                              double tol, int direction, int *count, double **params)
{
    *count = 0;
    *params = nullptr;
    if ((direction != 1 && direction != 2) || degree < 1 || !poles || (rational && !weights) || !(tol >= 0.0))
        return -1;
    std::vector<double> found;
    if (search_segment(poles, weights, degree, rational, iso, tol, direction - 1, 0, &found) != 0)
        return -1;
    if (found.empty())
        return 0;
    *params = static_cast<double *>(std::malloc(sizeof(double) * found.size()));
    if (!*params)
        return -1;
    std::memcpy(*params, found.data(), sizeof(double) * found.size());
    *count = (int)found.size();
    return 0;
}

// Returns the number kept, or -1, when *count is unchanged but params is already sorted. Values at
// either end are taken out of the list and the curve's end is put on the line instead. For t0 = 0
// and t1 = 2 the margin is 0.00001.
int clean_iso_split_params(double *params, int *count, double t0, double t1, int direction, double iso, pcurve **curve,
                           pcurve *prev, pcurve *next)
{
    if ((direction != 1 && direction != 2) || !curve || !*curve)
        return -1;
    const int c = direction - 1;
    std::sort(params, params + *count);
    const double f = 5e-6 * (t1 - t0);
    int kept = 0;
    for (int i = 0; i < *count; i++) {
        const double p = params[i];
        if (std::fabs(p - t0) <= f) {
            if (move_end_onto_iso(curve, 0, p, t0, t1, c, iso, prev) != 0)
                return -1;
        } else if (std::fabs(p - t1) <= f) {
            // The end of this curve meets the start of next, as its start meets the end of prev
            // above.
            if (move_end_onto_iso(curve, 1, p, t0, t1, c, iso, next) != 0)
                return -1;
        } else if (kept == 0 || std::fabs(p - params[kept - 1]) > f) {
            params[kept++] = p;
        }
    }
    *count = kept;
    return kept;
}

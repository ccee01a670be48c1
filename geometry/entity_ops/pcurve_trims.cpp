// Pcurve trims: ends cut by knot insertion, ends a hair off the knot range
// moved by a first-order shift, and a guard against trims that would leave
// next to nothing of the curve.
#include "geometry/entity_ops/pcurve_trims.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/shared_types.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/knot_insertion.h"
#include "gco/records/pcurve_cache.h"
#include "platform/os/vec3.h"

namespace {

int extent_too_small(const pcurve *pc)
{
    progress_error("Error in trim - parametric extent too small\n");
    progress_error("Extent from %f to %f\n", pc->trim_start, pc->trim_end);
    return -1;
}

int outside_range()
{
    progress_error("Error in curve definition - trim value outside curve range\n");
    return -1;
}

// Whether what a trim leaves near one end is long enough: `left` is the
// parameter length left, `span` the end span and `leg` the distance between
// the two poles of that end.
bool remainder_long_enough(double left, double span, double leg)
{
    double u = effective_units_factor(translator_options.units_factor);
    return left * leg * u > 0.001 * span;
}

// Whether a point `by` past the curve's start (end 0) or end (end 1) lies
// within the model's point tolerance (model units, as the poles) of that
// end, by the end span's first derivative: p / span times the leg between
// the two end poles, times their weights' ratio when rational.
bool within_point_tolerance(const pcurve *pc, int end, double by)
{
    const double tol = translator_options.model_point_tolerance;
    const int p = pc->degree, n = pc->npoints;
    const double *g = pc->knots;
    const double span = end == 0 ? g[p] - g[0] : g[gco_knot_count(n, p) - 1] - g[n - 2];
    const double *a = pc->points + (end == 0 ? 0 : n - 1) * GCO_POLE_SIZE;
    const double *b = pc->points + (end == 0 ? 1 : n - 2) * GCO_POLE_SIZE;
    const bool rational = pc->rational > 0;
    if (!(tol > 0.0) || !(span > 0.0) || (rational && !(a[3] > 0.0)) || !std::isfinite(by))
        return false;
    const double ratio = rational ? b[3] / a[3] : 1.0;
    return by * p / span * ratio * dist(a, b) <= tol;
}

// One cut of cut_pcurve_at_param on arrays with room for p more poles and
// knots; sets *second to the requested value when a knot just inside the
// kept side was taken instead of it.
int cut_once(double *poles, int *n, int p, double *knots, int rational, double *weights, int dim, double t, int side,
             int *again, double *requested)
{
    const int N = *n + p - 1;
    const double tau = 1e-7 * (knots[N - 1] - knots[0]);
    const double reach = side == 1 ? tau : 10.0 * tau;
    int K = 0, m = 0;
    *again = 0;
    for (int i = p; i < N - p && knots[i] < t + reach; i++) {
        const double k = knots[i];
        int snap = std::fabs(k - t) < tau;
        if (!snap && ((side == 2 && t < k && k < t + 10.0 * tau) || (side == 1 && t - 10.0 * tau < k && k < t))) {
            snap = 1;
            *again = 1;
            *requested = t;
        }
        if (snap) {
            t = k;
            for (int j = i; j < N - p && knots[j] < k + tau; j++)
                m++;
            break;
        }
        K++;
    }
    int count = *n;
    if (p - m > 0 && insert_knot(poles, &count, p, knots, rational, weights, dim, t, p - m) != 0)
        return -1;
    const int snapped = m > 0;
    if (side == 1) {
        const int nn = p + K + 1;
        if (snapped)
            for (int i = 0; i < p; i++)
                knots[K + p + i] = t;
        *n = nn;
        return 0;
    }
    if (m > p)
        K += m - p;
    const int nn = count - K - p;
    const int nk = count - K - 1;
    std::memmove(knots, knots + p + K, sizeof(double) * (size_t)nk);
    std::memmove(poles, poles + (size_t)(K + p) * dim, sizeof(double) * (size_t)nn * dim);
    if (rational)
        std::memmove(weights, weights + K + p, sizeof(double) * (size_t)nn);
    if (snapped)
        for (int i = 0; i < p; i++)
            knots[i] = t;
    *n = nn;
    return 0;
}

// Both trims: the cuts and shifts run on copies of the poles, weights and
// knots, and only a trim that succeeds writes them back, so a failure leaves
// the curve as it was (but for the conversion to form 'n').
int apply_trim(pcurve **address, int from_zero)
{
    pcurve *pc = address ? *address : nullptr;
    if (!pc || !pc->trim)
        return 0;
    const int p = pc->degree, n = pc->npoints;
    const int count = gco_knot_count(n, p);
    if (p < 1 || n < p + 1 || count < 2 || !pc->points)
        return extent_too_small(pc);
    if (pc->form != 'n' || !pc->knots) {
        if (!pc->knots) {
            double *k = static_cast<double *>(malloc(static_cast<size_t>(count) * sizeof(double)));
            if (!k)
                return -1;
            make_uniform_knots(p, count, k);
            pc->knots = k;
        }
        pc->form = 'n';
    }
    const double *g = pc->knots;
    const double k0 = g[0], kL = g[count - 1], R = kL - k0;
    if (!(R > 0.0) || !std::isfinite(pc->trim_start) || !std::isfinite(pc->trim_end))
        return extent_too_small(pc);
    // A trim a hair past an end that would be refused (the foot of a vertex
    // a jitter beyond the curve's end, within 1e-5 of the knot range) is
    // that end: cut there, not refused. So is one whose point would lie
    // within the model's point tolerance of that end (a curve stopping a
    // fraction of the tolerance short of its vertices, as written edges
    // of small bodies do). Closer ones are judged as before.
    const double hair = 1e-5 * R;
    if (pc->trim_start < k0 - 1e-7 * R &&
        (pc->trim_start >= k0 - hair || within_point_tolerance(pc, 0, k0 - pc->trim_start)))
        pc->trim_start = k0;
    if (pc->trim_end > kL + 1e-7 * R && (pc->trim_end <= kL + hair || within_point_tolerance(pc, 1, pc->trim_end - kL)))
        pc->trim_end = kL;
    const double first_span = g[p] - k0, last_span = kL - g[n - 2];
    const double b = std::fabs(pc->trim_start - k0), m = std::fabs(pc->trim_end - kL);
    const int start_class = b > 1e-7 * R ? 1 : (b > 1e-10 * R && first_span > p * b ? 2 : 0);
    const int end_class = m > 1e-7 * R ? 1 : (m > 1e-10 * R && last_span > p * m ? 2 : 0);
    // A trim beyond the knot range would extrapolate the end spans; the
    // curve is refused instead and left as it is.
    if (pc->trim_start < k0 - 1e-7 * R || pc->trim_end > kL + 1e-7 * R || !(pc->trim_end > pc->trim_start))
        return outside_range();
    if (start_class == 0 && end_class == 0) {
        if (from_zero)
            pc->trim = 0;
        return 0;
    }
    // Guards against trims that leave next to nothing of the curve.
    if (start_class == 1 && pc->trim_start > kL - 1e-6 * R &&
        (pc->trim_start >= kL ||
         !remainder_long_enough(kL - pc->trim_start, last_span,
                                dist(pc->points + (n - 2) * GCO_POLE_SIZE, pc->points + (n - 1) * GCO_POLE_SIZE))))
        return extent_too_small(pc);

    const bool rational = pc->rational > 0;
    std::vector<double> poles(3 * (size_t)(n + p)), weights((size_t)(n + p)), knots((size_t)(count + p));
    for (int i = 0; i < n; i++) {
        for (int c = 0; c < 3; c++)
            poles[3 * i + c] = pc->points[i * GCO_POLE_SIZE + c];
        weights[i] = pc->points[i * GCO_POLE_SIZE + 3];
    }
    std::copy(g, g + count, knots.begin());
    int nn = n;
    if (start_class == 1) {
        if (cut_pcurve_at_param(poles.data(), &nn, p, knots.data(), rational, weights.data(), 3, pc->trim_start, 2) !=
            0)
            return outside_range();
    } else if (start_class == 2) {
        const double d = pc->trim_start - k0, w = d * p / first_span;
        for (int c = 0; c < 3; c++)
            poles[c] += w * (poles[3 + c] - poles[c]);
        for (int i = 0; i < p; i++)
            knots[i] += d;
    }
    const double start = knots[0];
    if (end_class == 1) {
        if (pc->trim_end < start + 1e-6 * R &&
            (pc->trim_end <= start ||
             !remainder_long_enough(pc->trim_end - start, first_span, dist(poles.data(), poles.data() + 3))))
            return extent_too_small(pc);
        if (cut_pcurve_at_param(poles.data(), &nn, p, knots.data(), rational, weights.data(), 3, pc->trim_end, 1) != 0)
            return outside_range();
    } else if (end_class == 2) {
        const int nk = nn + p - 1;
        const double last = knots[nk - 1], before = knots[nn - 2];
        const double d = pc->trim_end - last, w = p * d / (last - before);
        double *a = &poles[3 * (nn - 2)], *z = &poles[3 * (nn - 1)];
        for (int c = 0; c < 3; c++)
            z[c] += w * (z[c] - a[c]);
        for (int i = nk - p; i < nk; i++)
            knots[i] += d;
    }
    if (nn > n || nn < p + 1)
        return outside_range();

    // Commit.
    if (pc->cache)
        free_pcurve_cache(&pc->cache);
    for (int i = 0; i < nn; i++) {
        double *dst = pc->points + i * GCO_POLE_SIZE;
        for (int c = 0; c < 3; c++)
            dst[c] = poles[3 * i + c];
        dst[3] = weights[i];
    }
    pc->npoints = static_cast<int16_t>(nn);
    const int new_count = gco_knot_count(nn, p);
    const double first = from_zero ? knots[0] : 0.0;
    for (int i = 0; i < new_count; i++)
        pc->knots[i] = knots[i] - first;
    pc->trim_start = pc->knots[0];
    pc->trim_end = pc->knots[nn - 1];
    pc->trim = 0;
    return 0;
}

}  // namespace

int cut_pcurve_at_param(double *poles, int *n, int p, double *knots, int rational, double *weights, int dim, double t,
                        int side)
{
    if (!poles || !n || !knots || p < 1 || *n < p + 1 || (side != 1 && side != 2) || (rational && !weights))
        return -1;
    // Copies with room for p more poles and knots.
    const int n0 = *n, N0 = n0 + p - 1;
    std::vector<double> P((size_t)(n0 + p) * dim), W((size_t)(n0 + p), 1.0), K((size_t)(N0 + p));
    std::copy(poles, poles + (size_t)n0 * dim, P.begin());
    if (rational)
        std::copy(weights, weights + n0, W.begin());
    std::copy(knots, knots + N0, K.begin());
    int nn = n0, again = 0;
    double requested = t;
    if (cut_once(P.data(), &nn, p, K.data(), rational, W.data(), dim, t, side, &again, &requested) != 0)
        return -1;
    if (again && nn < n0) {
        // The knot just inside was taken; the end span is now extended to
        // the value asked for, so no tiny span is ever made.
        int unused;
        double ignored;
        if (cut_once(P.data(), &nn, p, K.data(), rational, W.data(), dim, requested, side, &unused, &ignored) != 0)
            return -1;
    }
    std::copy(P.begin(), P.begin() + (size_t)nn * dim, poles);
    if (rational)
        std::copy(W.begin(), W.begin() + nn, weights);
    std::copy(K.begin(), K.begin() + (nn + p - 1), knots);
    *n = nn;
    return 0;
}

int trim_pcurve(pcurve **address)
{
    return apply_trim(address, 1);
}

int apply_pcurve_trim(pcurve **address)
{
    return apply_trim(address, 0);
}

int get_pcurve_end_points(const pcurve *pc, double ends[6])
{
    if (!pc || pc->npoints < 1 || !pc->points)
        return -1;
    if (pc->form == 'n' && pc->trim) {
        double t[2] = {pc->trim_start, pc->trim_end};
        return eval_pcurve_at_params(pc, 2, t, 0, ends) == 0 ? 0 : -1;
    }
    if (pc->form != 'n' && pc->form != 's' && pc->form != 'z')
        return -1;
    const double *a = pc->points, *b = pc->points + (pc->npoints - 1) * GCO_POLE_SIZE;
    for (int c = 0; c < 3; c++) {
        ends[c] = a[c] + pc->origin[c];
        ends[3 + c] = b[c] + pc->origin[c];
    }
    return 0;
}

void get_pcurve_extents(const pcurve *pc, double *t0, double *t1)
{
    if (pc->trim) {
        *t0 = pc->trim_start;
        *t1 = pc->trim_end;
    } else if (pc->knots) {
        *t0 = pc->knots[0];
        *t1 = pc->knots[pc->npoints + pc->degree - 2];
    } else {
        *t0 = 0.0;
        *t1 = pc->npoints - pc->degree;
    }
}

int clamp_to_pcurve_range(const pcurve *pc, double fraction, double *t)
{
    if (!pc || !t || !std::isfinite(*t) || pc->npoints < 2)
        return 0;
    double k0 = 0.0, k1 = 0.0;
    if (pc->knots) {
        k0 = pc->knots[0];
        k1 = pc->knots[gco_knot_count(pc->npoints, pc->degree) - 1];
    } else {
        k0 = 0.0;
        k1 = pc->npoints - pc->degree;
    }
    const double reach = fraction * (k1 - k0);
    if (!(reach > 0.0))
        return 0;
    if (*t < k0 && *t >= k0 - reach) {
        *t = k0;
        return 1;
    }
    if (*t > k1 && *t <= k1 + reach) {
        *t = k1;
        return 1;
    }
    return 0;
}

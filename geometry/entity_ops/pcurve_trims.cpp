// Pcurve trims: ends cut by knot insertion, ends a hair off the knot range
// moved by a first-order shift, and a guard against trims that would leave
// next to nothing of the curve.
#include "geometry/entity_ops/pcurve_trims.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "frame/run/run_log.h"
#include "frame/run/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/shared_types.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/knot_insertion.h"
#include "geometry/kernels/pcurve_cache.h"

namespace {

double pole_distance(const double *a, const double *b)
{
    double s = 0;
    for (int c = 0; c < 3; c++)
        s += (a[c] - b[c]) * (a[c] - b[c]);
    return std::sqrt(s);
}

int extent_too_small(const pcurve *pc)
{
    progress_error("Error in trim - parametric extent too small\n");
    progress_error("Extent from %f to %f\n", pc->trim_start, pc->trim_end);
    return -1;
}

// Whether what a trim leaves near one end is long enough: `left` is the
// parameter length left, `span` the end span and `leg` the distance between
// the two poles of that end.
bool remainder_long_enough(double left, double span, double leg)
{
    double u = translator_options.units_factor > 0.0 ? translator_options.units_factor : 1.0;
    return left * leg * u > 0.001 * span;
}

}  // namespace

int trim_pcurve(pcurve **address)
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
    double *g = pc->knots;
    const double k0 = g[0], kL = g[count - 1], R = kL - k0;
    if (!(R > 0.0) || !std::isfinite(pc->trim_start) || !std::isfinite(pc->trim_end))
        return extent_too_small(pc);
    const double first_span = g[p] - k0, last_span = kL - g[n - 2];
    const double b = std::fabs(pc->trim_start - k0), m = std::fabs(pc->trim_end - kL);
    int start_class = b > 1e-7 * R ? 1 : (b > 1e-10 * R && first_span > p * b ? 2 : 0);
    int end_class = m > 1e-7 * R ? 1 : (m > 1e-10 * R && last_span > p * m ? 2 : 0);
    if (pc->trim_start < k0 - 1e-7 * R || pc->trim_end > kL + 1e-7 * R ||
        !(pc->trim_end > pc->trim_start)) {
        progress_error("Error in curve definition - trim value outside curve range\n");
        return -1;
    }
    if (start_class == 0 && end_class == 0) {
        pc->trim = 0;
        return 0;
    }
    if (pc->cache)
        free_pcurve_cache(&pc->cache);

    const bool rational = pc->rational > 0;
    spline_lines s;
    s.degree = p;
    s.n = n;
    s.lines = 1;
    s.full_knots.reserve(static_cast<size_t>(count) + 2 + 2 * p);
    s.full_knots.push_back(k0);
    s.full_knots.insert(s.full_knots.end(), g, g + count);
    s.full_knots.push_back(kL);
    s.poles.resize(static_cast<size_t>(n) * GCO_POLE_SIZE);
    for (int i = 0; i < n; i++) {
        const double *src = pc->points + i * GCO_POLE_SIZE;
        double w = rational ? src[3] : 1.0;
        if (rational && !(w > 0.0))
            return extent_too_small(pc);
        for (int c = 0; c < 3; c++)
            s.poles[i * GCO_POLE_SIZE + c] = src[c] * w;
        s.poles[i * GCO_POLE_SIZE + 3] = rational ? w : src[3];
    }
    const double tau = 1e-7 * R;
    double *pole0 = spline_pole_at(s, 0, 0);

    if (start_class == 1) {
        if (pc->trim_start > kL - 1e-6 * R &&
            (pc->trim_start >= kL ||
             !remainder_long_enough(kL - pc->trim_start, last_span,
                                    pole_distance(pc->points + (n - 2) * GCO_POLE_SIZE,
                                                  pc->points + (n - 1) * GCO_POLE_SIZE))))
            return extent_too_small(pc);
        cut_spline_lines(s, pc->trim_start, tau, false);
    } else if (start_class == 2) {
        double d = pc->trim_start - k0;
        double w = d * p / first_span;
        for (int c = 0; c < 3; c++)
            pole0[c] += w * (pole0[GCO_POLE_SIZE + c] - pole0[c]);
        for (int i = 0; i <= p; i++)
            s.full_knots[i] += d;
    }
    const double start = s.full_knots[p];
    if (end_class == 1) {
        if (pc->trim_end < start + 1e-6 * R &&
            (pc->trim_end <= start ||
             !remainder_long_enough(pc->trim_end - start, first_span,
                                    pole_distance(pc->points, pc->points + GCO_POLE_SIZE))))
            return extent_too_small(pc);
        cut_spline_lines(s, pc->trim_end, tau, true);
    } else if (end_class == 2) {
        const int nn = s.n;
        const double last = s.full_knots[nn], before = s.full_knots[nn - 1];
        double d = pc->trim_end - last;
        double w = p * d / (last - before);
        double *a = spline_pole_at(s, 0, nn - 2), *z = spline_pole_at(s, 0, nn - 1);
        for (int c = 0; c < 3; c++)
            z[c] += w * (z[c] - a[c]);
        for (int i = nn; i <= nn + p; i++)
            s.full_knots[i] += d;
    }
    if (s.n > n || s.n < p + 1) {
        progress_error("Error in curve definition - trim value outside curve range\n");
        return -1;
    }

    for (int i = 0; i < s.n; i++) {
        const double *src = spline_pole_at(s, 0, i);
        double *dst = pc->points + i * GCO_POLE_SIZE;
        double w = rational ? src[3] : 1.0;
        for (int c = 0; c < 3; c++)
            dst[c] = src[c] / w;
        dst[3] = src[3];
    }
    pc->npoints = static_cast<int16_t>(s.n);
    const int new_count = gco_knot_count(s.n, p);
    const double first = s.full_knots[1];
    for (int i = 0; i < new_count; i++)
        g[i] = s.full_knots[i + 1] - first;
    pc->trim_start = 0.0;
    pc->trim_end = g[new_count - 1];
    pc->trim = 0;
    return 0;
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

// Span-wise polynomial refits of pcurves and arcs.
#include "geometry/kernels/pcurve_refits.h"

#include "geometry/entity_ops/curve_end_fitting.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/curve_fitting.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/shared_types.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr double kStep = 0.2617993877991494;  // 15 degrees
constexpr int kMaxOrder = 10;

// Ratio thresholds (radius in mm 1e-6 / tol) of the rows of the degree
// table, and the degrees by row and 15-degree column (0: no single segment
// of that sweep at that ratio).
const double kArcThresholds[25] = {0.01,       0.05,       0.12,       0.28,       0.69,     1.36,      2.65,
                                   5.17,       12.62,      30.81,      75.23,      183.67,   448.42,    1094.76,
                                   2672.76,    6525.3,     15930.92,   38893.85,   94955.68, 231825.38, 565979.94,
                                   1381786.97, 3373503.34, 8236092.14, 16086117.47};

const unsigned char kArcDegrees[25][12] = {
    {5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 7},       {5, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7},
    {5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 8},       {5, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8},
    {5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 9},       {5, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8, 9},
    {5, 5, 6, 6, 6, 7, 7, 8, 8, 8, 9, 9},       {5, 5, 6, 6, 7, 7, 8, 8, 8, 9, 9, 9},
    {5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 9, 9},       {5, 6, 6, 7, 7, 8, 8, 8, 9, 9, 9, 10},
    {5, 6, 6, 7, 8, 8, 8, 9, 9, 9, 10, 10},     {5, 6, 6, 7, 8, 8, 9, 9, 9, 10, 10, 11},
    {5, 6, 7, 8, 8, 8, 9, 9, 10, 10, 11, 11},   {5, 6, 7, 8, 8, 9, 9, 10, 10, 11, 11, 11},
    {6, 6, 7, 8, 8, 9, 10, 10, 10, 11, 11, 11}, {6, 6, 8, 8, 9, 9, 10, 10, 11, 11, 11, 0},
    {6, 7, 8, 8, 9, 10, 10, 11, 11, 11, 0, 0},  {6, 7, 8, 9, 9, 10, 10, 11, 11, 0, 0, 0},
    {6, 8, 8, 9, 10, 10, 11, 11, 11, 0, 0, 0},  {6, 8, 8, 9, 10, 10, 11, 11, 0, 0, 0, 0},
    {6, 8, 9, 10, 10, 11, 11, 0, 0, 0, 0, 0},   {6, 8, 9, 10, 10, 11, 11, 0, 0, 0, 0, 0},
    {7, 8, 9, 10, 11, 11, 0, 0, 0, 0, 0, 0},    {7, 8, 9, 10, 11, 0, 0, 0, 0, 0, 0, 0},
    {7, 8, 10, 10, 11, 0, 0, 0, 0, 0, 0, 0},
};

// The 15-degree column of a sweep, kept inside the table.
int arc_column(double sweep)
{
    const int c = (int)std::floor((sweep - 1e-6) / kStep);
    return std::min(11, std::max(0, c));
}

// Fits segment k at the order into poles (order x 3); its deviation when
// dev is not null.
int fit_segment(const double *samples, int m, const double *local, const double *tstart, const double *tend, int k,
                int order, double *poles, double *dev)
{
    const double *pts = samples + (size_t)3 * k * m;
    if (fit_bspline_with_end_tangents(pts, m + 1, local, tstart + 3 * k, tend + 3 * k, 3, order, poles) != 0)
        return -1;
    if (dev)
        calc_fit_max_deviation(pts, m + 1, local, 3, order, poles, dev);
    return 0;
}

// The piecewise pcurve of samples (nseg m + 1 points) with the source's
// points and derivatives at the breaks (6 doubles each): each segment's
// end tangents are the derivatives times its parameter length.
int piecewise_from_samples(const double *samples, int nseg, int m, const double *D, const double *breaks, int order,
                           double tol, pcurve **out)
{
    std::vector<double> t0((size_t)3 * nseg), t1((size_t)3 * nseg);
    for (int i = 0; i < nseg; i++) {
        const double h = breaks[i + 1] - breaks[i];
        for (int x = 0; x < 3; x++) {
            t0[(size_t)3 * i + x] = D[(size_t)6 * i + 3 + x] * h;
            t1[(size_t)3 * i + x] = D[(size_t)6 * (i + 1) + 3 + x] * h;
        }
    }
    const int room = (tol > 0.0) ? kMaxOrder : order;
    std::vector<double> poles((size_t)3 * ((room - 2) * nseg + 2));
    int used = order;
    if (fit_piecewise_bezier(samples, nseg, m, t0.data(), t1.data(), order, tol, &used, poles.data()) != 0)
        return -1;
    *out = create_piecewise_pcurve(poles.data(), nseg, used - 1, breaks, samples);
    return *out ? 0 : -1;
}

// A source curve by its own parameter: points (3 doubles each) and points
// with first derivatives (6 doubles each) at raw parameters.
struct fit_source {
    std::function<int(int, const double *, double *)> points, derivs;
};

constexpr int kMaxSegments = 1024;    // splitting stops here (pole counts stay 16-bit)
constexpr int kMeasurePerSample = 4;  // dense measure: this many points per sample interval

// The piecewise fit over the breaks: m + 1 samples a segment.
int fit_over_breaks(const fit_source &src, const std::vector<double> &b, int m, int order, double tol, pcurve **out)
{
    const int nseg = (int)b.size() - 1;
    std::vector<double> params((size_t)nseg * m + 1);
    for (int i = 0; i < nseg; i++)
        for (int j = 0; j < m; j++)
            params[(size_t)i * m + j] = b[i] + (b[i + 1] - b[i]) * j / m;
    params.back() = b[nseg];
    std::vector<double> samples(params.size() * 3), D((size_t)6 * (nseg + 1));
    if (src.points((int)params.size(), params.data(), samples.data()) != 0 ||
        src.derivs(nseg + 1, b.data(), D.data()) != 0)
        return -1;
    return piecewise_from_samples(samples.data(), nseg, m, D.data(), b.data(), order, tol, out);
}

// The Bezier poles (p + 1 points of 3 doubles, origin added) of segment
// k of a fit made by create_piecewise_pcurve over the breaks: its own
// inner poles, and at each inner break the joint pole its neighbours
// imply (the knot there raised to multiplicity p: the two poles beside it
// in the ratio of the segments' lengths).
void segment_bezier(const pcurve *fit, const std::vector<double> &b, int k, double *Q)
{
    const int p = fit->degree, nseg = (int)b.size() - 1;
    const double *P = fit->points;  // 4 doubles a pole
    const int first = k * (p - 1);  // the pole before the segment's inner ones
    auto put = [&](int i, const double *pole) {
        for (int x = 0; x < 3; x++)
            Q[3 * i + x] = pole[x] + fit->origin[x];
    };
    for (int i = 1; i < p; i++)
        put(i, P + (size_t)4 * (first + i));
    auto joint = [&](int at, int before, int after, double *out) {
        const double h0 = b[at] - b[at - 1], h1 = b[at + 1] - b[at];
        const double *a = P + (size_t)4 * before, *c = P + (size_t)4 * after;
        for (int x = 0; x < 3; x++)
            out[x] = (h1 * a[x] + h0 * c[x]) / (h0 + h1) + fit->origin[x];
    };
    if (k == 0)
        put(0, P);
    else
        joint(k, first, first + 1, Q);
    if (k == nseg - 1)
        put(p, P + (size_t)4 * (first + p));
    else
        joint(k + 1, first + p - 1, first + p, Q + 3 * p);
}

// The Bernstein basis of degree p at j / per, j = 0 .. per: (per + 1)
// rows of p + 1 values, made once for each degree and density and kept for
// every later measure: a run's fits share a handful of them, and making
// them anew cost more than the measure itself (tens of thousands of far
// arcs, each fitted and measured once).
const std::vector<double> &bernstein_rows(int p, int per)
{
    static std::map<std::pair<int, int>, std::vector<double>> kept;
    std::vector<double> &rows = kept[std::make_pair(p, per)];
    if (rows.empty()) {
        rows.resize((size_t)(per + 1) * (p + 1));
        for (int j = 0; j <= per; j++)
            bernstein_row((double)j / per, p, &rows[(size_t)j * (p + 1)]);
    }
    return rows;
}

// The largest distance of each segment of the fit from the source at the
// same parameters, densely between and at the samples: each segment's
// points evaluated once from its Bezier poles and the basis of the dense
// local parameters, shared by all segments. A segment stops being measured
// at its first point farther than stop_above (HUGE_VAL: measure all), its
// deviation then that point's distance.
int measure_segments(const fit_source &src, pcurve *fit, const std::vector<double> &b, int m, double stop_above,
                     std::vector<double> *dev)
{
    const int nseg = (int)b.size() - 1, per = kMeasurePerSample * m, p = fit->degree;
    if (p < 1 || fit->npoints != (p - 1) * nseg + 2 || !fit->points)
        return -1;
    const std::vector<double> &basis = bernstein_rows(p, per);
    std::vector<double> params((size_t)per + 1), Q((size_t)3 * (per + 1)), B((size_t)3 * (p + 1));
    dev->assign((size_t)nseg, 0.0);
    for (int k = 0; k < nseg; k++) {
        for (int j = 0; j <= per; j++)
            params[j] = (j == per) ? b[k + 1] : b[k] + (b[k + 1] - b[k]) * j / per;
        if (src.points(per + 1, params.data(), Q.data()) != 0)
            return -1;
        segment_bezier(fit, b, k, B.data());
        double &worst = (*dev)[k];
        for (int j = 0; j <= per; j++) {
            const double *r = &basis[(size_t)j * (p + 1)];
            double f[3] = {0.0, 0.0, 0.0};
            for (int i = 0; i <= p; i++)
                for (int x = 0; x < 3; x++)
                    f[x] += r[i] * B[3 * i + x];
            const double *q = &Q[3 * j];
            const double d = std::sqrt((f[0] - q[0]) * (f[0] - q[0]) + (f[1] - q[1]) * (f[1] - q[1]) +
                                       (f[2] - q[2]) * (f[2] - q[2]));
            // A point that cannot be evaluated counts as missing everything.
            worst = std::isfinite(d) ? std::fmax(worst, d) : HUGE_VAL;
            if (worst > stop_above)
                break;
        }
    }
    return 0;
}

// Fits over the breaks and, with measure > 0, measures each segment and
// splits those off by more than measure in two, until every one meets it
// or the segments run out; *worst the largest deviation of the result
// (0 unmeasured). order_tol > 0 lets the order rise up to 10 as the samples
// need.
// The largest deviation of a whole fit; -1 when it cannot be measured.
double whole_deviation(const fit_source &src, pcurve *fit, const std::vector<double> &b, int m)
{
    std::vector<double> all;
    if (measure_segments(src, fit, b, m, HUGE_VAL, &all) != 0)
        return -1.0;
    double w = 0.0;
    for (double d : all)
        w = std::fmax(w, d);
    return w;
}

int fit_measured(const fit_source &src, std::vector<double> b, int m, int order, double order_tol, double measure,
                 pcurve **out, double *worst)
{
    *worst = 0.0;
    pcurve *kept = nullptr;  // the last fit, kept when a finer one cannot be made
    std::vector<double> kept_b;
    // A fit kept with segments off is measured whole (the measure of a
    // segment stops at its first point off), so that its miss is said at
    // its size.
    auto keep_with_miss = [&](pcurve *fit, const std::vector<double> &breaks, double w) {
        const double whole = whole_deviation(src, fit, breaks, m);
        *worst = std::fmax(w, whole);
        *out = fit;
        return 0;
    };
    for (;;) {
        pcurve *fit = nullptr;
        if (fit_over_breaks(src, b, m, order, order_tol, &fit) != 0) {
            if (!kept)
                return -1;
            return keep_with_miss(kept, kept_b, 0.0);
        }
        if (kept)
            free_pcurve(&kept);
        if (!(measure > 0.0)) {
            *out = fit;
            return 0;
        }
        std::vector<double> dev;
        if (measure_segments(src, fit, b, m, measure, &dev) != 0) {
            free_pcurve(&fit);
            return -1;
        }
        double w = 0.0;
        size_t off = 0;
        for (double d : dev) {
            w = std::fmax(w, d);
            off += d > measure;
        }
        const size_t nseg = b.size() - 1;
        if (off == 0) {
            *worst = w;
            *out = fit;
            return 0;
        }
        if (nseg + off > (size_t)kMaxSegments)
            return keep_with_miss(fit, b, w);
        std::vector<double> split;
        split.reserve(nseg + off + 1);
        bool halves = true;
        for (size_t i = 0; i < nseg; i++) {
            split.push_back(b[i]);
            if (dev[i] > measure) {
                const double mid = 0.5 * (b[i] + b[i + 1]);
                // A segment too short to halve in doubles: nothing more to gain.
                halves = halves && mid > b[i] && mid < b[i + 1];
                split.push_back(mid);
            }
        }
        split.push_back(b[nseg]);
        if (!halves)
            return keep_with_miss(fit, b, w);
        kept = fit;
        kept_b = b;
        b.swap(split);
    }
}

fit_source pcurve_source(pcurve *pc)
{
    fit_source s;
    s.points = [pc](int n, const double *t, double *out) { return eval_pcurve(pc, n, t, 0, out); };
    s.derivs = [pc](int n, const double *t, double *out) { return eval_pcurve_deriv(pc, n, t, 0, out); };
    return s;
}

fit_source conic_source(const conic *c)
{
    fit_source s;
    s.points = [c](int n, const double *t, double *out) { return eval_conic(c, n, t, 0, out); };
    s.derivs = [c](int n, const double *t, double *out) { return eval_conic_deriv(c, n, t, 0, out); };
    return s;
}

// Refits the source span by span (S - 1 sample intervals a span), the
// spans split further where the fit misses measure.
int refit_spans(pcurve *pc, int S, int order, double tol, double measure, pcurve **out, double *worst)
{
    if (!pc || !pc->points || pc->degree < 1 || pc->npoints <= pc->degree)
        return -1;
    const int nk = gco_knot_count(pc->npoints, pc->degree);
    std::vector<double> uniform;
    const double *K = pc->knots;
    if (!K) {
        uniform.resize((size_t)nk);
        make_uniform_knots(pc->degree, nk, uniform.data());
        K = uniform.data();
    }
    int nd = 0;
    double *distinct = nullptr;
    if (get_distinct_knots(K, nk, pc->degree, &nd, &distinct) != 0 || nd < 2) {
        std::free(distinct);
        return -1;
    }
    const std::vector<double> u(distinct, distinct + nd);
    std::free(distinct);
    return fit_measured(pcurve_source(pc), u, S - 1, order, tol, measure, out, worst);
}

}  // namespace

int fit_piecewise_bezier(const double *samples, int nseg, int m, const double *tstart, const double *tend, int order,
                         double tol, int *order_out, double *poles)
{
    if (nseg < 1 || m < 1 || order < 4 || order > m + 1 || (tol > 0.0 && order > kMaxOrder))
        return -1;
    std::vector<double> local((size_t)m + 1);
    for (int j = 0; j <= m; j++)
        local[j] = (j == m) ? 1.0 : (double)j / m;
    // Each segment's poles at the order it was fitted with: the order rises
    // while a segment stays off, and segments fitted before it rose are
    // fitted again at the final order.
    const int room = (tol > 0.0) ? kMaxOrder : order;
    std::vector<double> seg((size_t)3 * room * nseg);
    std::vector<int> fitted((size_t)nseg, 0);
    int k = order;
    for (int s = 0; s < nseg; s++) {
        double dev = 0.0;
        double *P = seg.data() + (size_t)3 * room * s;
        for (;;) {
            if (fit_segment(samples, m, local.data(), tstart, tend, s, k, P, tol > 0.0 ? &dev : nullptr) != 0)
                return -1;
            if (!(tol > 0.0) || !(dev > tol) || k >= kMaxOrder || k >= m + 1)
                break;
            k++;
        }
        fitted[s] = k;
    }
    const int p = k - 1;
    for (int x = 0; x < 3; x++)
        poles[x] = 0.0;
    int n = 1;
    for (int s = 0; s < nseg; s++) {
        double *P = seg.data() + (size_t)3 * room * s;
        if (fitted[s] != k && fit_segment(samples, m, local.data(), tstart, tend, s, k, P, nullptr) != 0)
            return -1;
        // The joint pole of two segments is implied by its neighbours.
        const int last = (s == nseg - 1) ? p : p - 1;
        for (int i = 1; i <= last; i++, n++)
            for (int x = 0; x < 3; x++)
                poles[(size_t)3 * n + x] = P[(size_t)3 * i + x] - samples[x];
    }
    *order_out = k;
    return 0;
}

void make_piecewise_knots(const double *breaks, int nseg, int degree, double *knots)
{
    int n = 0;
    for (int i = 0; i < degree; i++)
        knots[n++] = breaks[0];
    for (int s = 1; s < nseg; s++)
        for (int i = 0; i < degree - 1; i++)
            knots[n++] = breaks[s];
    for (int i = 0; i < degree; i++)
        knots[n++] = breaks[nseg];
}

pcurve *create_piecewise_pcurve(const double *poles, int nseg, int p, const double *breaks, const double origin[3])
{
    const int npoles = (p - 1) * nseg + 2;
    std::vector<double> p4((size_t)4 * npoles), knots((size_t)gco_knot_count(npoles, p));
    for (int i = 0; i < npoles; i++) {
        for (int x = 0; x < 3; x++)
            p4[(size_t)4 * i + x] = poles[(size_t)3 * i + x];
        p4[(size_t)4 * i + 3] = 1.0;
    }
    make_piecewise_knots(breaks, nseg, p, knots.data());
    const double range[2] = {breaks[0], breaks[nseg]};
    return create_pcurve(702, p, npoles, p4.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
}

int approximate_rational_pcurve(pcurve *pc, double tol, pcurve **out)
{
    if (!pc || !(tol > 0.0))
        return -1;
    const int S = (pc->degree < 11) ? 15 : pc->degree + 5;
    double worst = 0.0;
    if (refit_spans(pc, S, 4, tol, tol, out, &worst) != 0)
        return -1;
    report_fit_miss("rational curve", worst, tol);
    return 0;
}

int refit_pcurve_to_degree(pcurve *pc, int p, pcurve **out)
{
    return refit_pcurve_to_degree_tol(pc, p, 0.0, out);
}

int refit_pcurve_to_degree_tol(pcurve *pc, int p, double tol, pcurve **out)
{
    if (!pc || p < 3)
        return -1;
    double worst = 0.0;
    if (refit_spans(pc, std::max((int)pc->degree, p) + 5, p + 1, 0.0, tol, out, &worst) != 0)
        return -1;
    report_fit_miss("rational curve", worst, tol);
    return 0;
}

namespace {
int fit_miss_quiet = 0;
}  // namespace

int quiet_fit_misses(int quiet)
{
    const int was = fit_miss_quiet;
    fit_miss_quiet = quiet;
    return was;
}

void report_fit_miss(const char *what, double deviation, double tol)
{
    if (fit_miss_quiet || !(tol > 0.0) || !(deviation > tol))
        return;
    progress_error("Error: %s converted within %g, beyond the tolerance %g\n", what, deviation, tol);
    translator_options.write_status = 1;
}

int calc_arc_pcurve_segments(double radius, double sweep, double tol, int *degree, int *segments)
{
    if (!(sweep > 0.0) || !(tol > 0.0) || !std::isfinite(sweep) || !std::isfinite(radius))
        return -1;
    // Both lengths in millimetres: the table was made for millimetre models.
    const double uf = translator_options.units_factor;
    const double scale = (uf > 1e-5) ? uf : 1.0;
    const double q = std::fabs(radius) * scale * 1e-6 / (tol * scale);
    int row = 0;
    while (row < 24 && kArcThresholds[row] <= q)
        row++;
    // Segments of at most a half turn: one, or two halves (a sweep of more
    // than a full turn is cut so that no segment leaves the table).
    int n = (sweep > QX_PI) ? std::max(2, (int)std::ceil(sweep / QX_PI)) : 1;
    int d = kArcDegrees[row][arc_column(sweep / n)];
    if (d == 0) {
        int i = 1;
        while (i < 12 && kArcDegrees[row][i] != 0)
            i++;
        n = (int)std::floor(sweep / (i * kStep) + 1.0);
        d = kArcDegrees[row][arc_column(QX_PI / n)];
        if (d == 0)
            d = 11;
    }
    *degree = d;
    *segments = n;
    return 0;
}

int build_arc_pcurve(const conic *c, int degree, int segments, pcurve **out)
{
    if (!c || c->type != 'a' || degree < 3 || segments < 1)
        return -1;
    return fit_conic_segments(c, segments, degree + 5, degree + 1, 0.0, out);
}

int fit_conic_segments(const conic *c, int nseg, int m, int order, double tol, pcurve **out)
{
    double worst = 0.0;
    return fit_conic_measured(c, nseg, m, order, tol, 0.0, out, &worst);
}

int fit_conic_measured(const conic *c, int nseg, int m, int order, double order_tol, double measure, pcurve **out,
                       double *worst)
{
    if (!c || nseg < 1)
        return -1;
    const double s = c->start_angle, e = c->end_angle;
    std::vector<double> b((size_t)nseg + 1);
    for (int k = 0; k <= nseg; k++)
        b[k] = (k == nseg) ? e : s + k * ((e - s) / nseg);
    return fit_measured(conic_source(c), b, m, order, order_tol, measure, out, worst);
}

// B-spline and NURBS curves as power-form segments: Bezier pieces taken in
// one pass by blossoming (each span from its own poles, so a knot of any
// multiplicity is safe), polynomial pieces converted exactly, rational
// pieces fitted, measured and halved until they meet the tolerance.
#include "catia4_write/approx/power_segments.h"

#include "catia4_write/approx/bezier_extraction.h"

#include "geometry/entity_ops/curve_end_fitting.h"
#include "geometry/kernels/lane_width.h"
#include "geometry/kernels/bezier_eval.h"
#include "geometry/kernels/bezier_forms.h"

#include <cmath>
#include <immintrin.h>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// The sampling functions write this many points and parameters through raw pointers, so callers
// must provide 15 * dim doubles and 15 parameters; raising it means enlarging their buffers too.
const int FIT_SAMPLES = 15;
// The step is 1/56, so every fourth dense sample falls on a fit sample (4 * 14 = 56) and the other
// 42 test the fit in between.
const int DENSE_SAMPLES = 57;
// One span yields at most 2^8 = 256 segments; at that depth a piece is accepted even if it misses
// the tolerance.
const int MAX_HALVINGS = 8;
const int MAX_FIT_DEGREE = 9;
const double END_WEIGHT_MIN = 1e-4;

// Evaluates by Horner's rule from the highest power down. Coefficients lie three to a power
// whatever the curve's dimension, the layout store_power writes.
void power_value(const double *coeffs, int degree, double t, double out[3])
{
    for (int c = 0; c < 3; ++c) {
        double v = 0.0;
        for (int m = degree; m >= 0; --m)
            v = v * t + coeffs[3 * m + c];
        out[c] = v;
    }
}

// Converts Bezier poles to power coefficients and widens each row to three columns, zero-filled
// when dim is below 3, so later code can use a fixed stride of 3.
void store_power(const double *poles, int degree, int dim, double *coeffs)
{
    // Holds up to degree 15 in space (16 * 3 = 48 doubles) without an allocation; larger cases go
    // to the heap.
    double local[3 * 16];
    std::vector<double> big;
    double *out = local;
    if ((degree + 1) * dim > 3 * 16) {
        big.resize(size_t((degree + 1) * dim));
        out = big.data();
    }
    convert_bezier_to_power_basis(poles, degree, dim, out);
    for (int m = 0; m <= degree; ++m)
        for (int c = 0; c < 3; ++c)
            coeffs[3 * m + c] = c < dim ? out[m * dim + c] : 0.0;
}

// The samples of a rational cubic in space (homogeneous poles x, y, z, w)
// at i/14, as eval_rational_bezier_point gives them: de Casteljau's passes
// over whole poles in a lane quad, each coordinate multiplied and added as
// the pairs of that evaluation have it, and the point divided by its
// weight unless the weight is 1e-4 or less. For processors with lane
// quads.
typedef double lane_quad __attribute__((vector_size(32)));

// Only this function is compiled for AVX, so it must be called after has_lane_quads has said yes;
// elsewhere its instructions may be illegal.
__attribute__((target("avx"))) void space_cubic_samples(const double *hp, double *samples)
{
    // Each pole loaded into its lanes: a copy to the stack is made in halves
    // that the whole poles' loads cannot take from the stores.
    lane_quad poles[4];
    for (int k = 0; k < 4; ++k)
        poles[k] = lane_quad(_mm256_loadu_pd(hp + 4 * k));
    for (int i = 0; i < FIT_SAMPLES; ++i) {
        const double t = double(i) / (FIT_SAMPLES - 1);
        // The passes overwrite their points, so each sample starts from a new copy of the poles.
        lane_quad v[4] = {poles[0], poles[1], poles[2], poles[3]};
        // Ascending j reads v[j + 1] before this pass changes it, which allows working in place;
        // after three passes v[0] holds the homogeneous point.
        for (int r = 0; r < 3; ++r)
            for (int j = 0; j < 3 - r; ++j)
                v[j] += t * (v[j + 1] - v[j]);
        // The point divided by its weight in one step, each lane divided
        // as a double alone is.
        const double wt = v[0][3];
        // The magnitude counts, so a weight of -0.5 still divides; a weight near zero leaves the
        // coordinates undivided.
        const lane_quad point = std::fabs(wt) > 1e-4 ? v[0] / wt : v[0];
        double *out = samples + 3 * i;
        for (int c = 0; c < 3; ++c)
            out[c] = point[c];
    }
}

// Lane quads where the processor has four lanes or more.
bool has_lane_quads()
{
    return lane_width() >= 4;
}

// Samples at i/14 and the exact end derivatives of a rational Bezier;
// -1 when an end weight is 1e-4 or less (no finite end point).
int rational_samples(const double *hp, int p, int dim, double *samples, double *params, double *D0, double *D1)
{
    int h = dim + 1;
    double w0 = hp[dim], w1 = hp[h + dim], wp = hp[p * h + dim], wq = hp[(p - 1) * h + dim];
    // The negated comparisons also reject a NaN weight, which a plain <= test would let through.
    if (!(w0 > END_WEIGHT_MIN) || !(wp > END_WEIGHT_MIN))
        return -1;
    // Example at the start: p = 2, w0 = 1, P0 = 0, w1 = 0.5 and P1 = 3 give a weighted pole of
    // 1.5, so D0 = 2 * (1.5 - 0.5 * 0) / 1 = 3. The end mirrors this with the last two poles.
    for (int c = 0; c < dim; ++c) {
        double P0 = hp[c] / w0, Pp = hp[p * h + c] / wp;
        // C'(0) = p (w1 P1 - w1 P0) / w0 written on the weighted poles, so
        // that no inner weight divides.
        D0[c] = p * (hp[h + c] - w1 * P0) / w0;
        D1[c] = p * (wq * Pp - hp[(p - 1) * h + c]) / wp;
    }
    for (int i = 0; i < FIT_SAMPLES; ++i)
        params[i] = double(i) / (FIT_SAMPLES - 1);
    // Only a cubic in space fits the four-lane routine; other shapes go through the general
    // evaluator below, with the same sample layout.
    if (dim == 3 && p == 3 && has_lane_quads()) {
        space_cubic_samples(hp, samples);
        return 0;
    }
    for (int i = 0; i < FIT_SAMPLES; ++i)
        eval_rational_bezier_point(hp, dim, p, params[i], samples + size_t(i) * dim);
    return 0;
}

}  // namespace

int rational_bezier_fit_samples(const double *hpoles, int degree, int dim, double *samples, double *params, double *D0,
                                double *D1)
{
    // Degree 1 is the least that has a neighbouring pole at each end for the derivatives.
    if (degree < 1 || dim < 1 || dim > 3)
        return -1;
    return rational_samples(hpoles, degree, dim, samples, params, D0, D1);
}

// Samples and params are outputs as well as working space: approx_rational_bezier_poly measures
// the fit on them without evaluating the curve again.
int fit_rational_bezier_poles(const double *hp, int p, int dim, int target, double *poles, double *samples,
                              double *params)
{
    double D0[3], D1[3];
    if (p < 1 || dim < 1 || dim > 3 || rational_samples(hp, p, dim, samples, params, D0, D1) != 0)
        return -1;
    return fit_bspline_with_end_tangents(samples, FIT_SAMPLES, params, D0, D1, dim, target + 1, poles);
}

namespace {

// Collects segments in parameter order. Breaks starts with the curve's first parameter, so it
// holds one entry more than there are segments, and each segment takes 3 * (degree + 1)
// coefficients.
struct segment_sink {
    std::vector<double> coeffs, breaks;
    int degree;
    // Counts halvings, not resulting pieces.
    int split;
    double max_error;
};

// Fits one rational span at the sink's degree, halving it while a dense
// measure misses the tolerance.
int emit_rational_span(const double *hp, int p, int dim, double a, double b, double tolerance, int depth,
                       segment_sink *sink)
{
    int c = sink->degree;
    std::vector<double> coeffs(size_t(3 * (c + 1)));
    if (fit_rational_bezier_poly(hp, p, dim, c, coeffs.data()) != 0)
        return -1;
    // The fit matches its own samples too well to judge itself, so the piece is compared with the
    // exact span at the denser spacing.
    double dev = measure_power_segment(hp, p, dim, coeffs.data(), c);
    if (dev > tolerance && depth < MAX_HALVINGS) {
        int h = dim + 1;
        std::vector<double> left(size_t((p + 1) * h)), right(left.size());
        halve_bezier(hp, p, h, left.data(), right.data());
        double mid = 0.5 * (a + b);
        ++sink->split;
        // The left half goes first because segments and breaks are only appended. Halving 0..1 and
        // then its left half gives breaks 0.25, 0.5, 1.
        if (emit_rational_span(left.data(), p, dim, a, mid, tolerance, depth + 1, sink) != 0)
            return -1;
        return emit_rational_span(right.data(), p, dim, mid, b, tolerance, depth + 1, sink);
    }
    if (dev > sink->max_error)
        sink->max_error = dev;
    sink->coeffs.insert(sink->coeffs.end(), coeffs.begin(), coeffs.end());
    // Only the end is pushed; the start is already the last break, from the previous piece or the
    // initial entry.
    sink->breaks.push_back(b);
    return 0;
}

// The Bezier spans of a curve as homogeneous poles (weights 1 when not
// rational), with their breakpoints.
int bezier_spans(const double *poles, int npoles, int p, const double *knots, int rational, const double *weights,
                 int dim, std::vector<double> *spans, std::vector<double> *ranges)
{
    if (!poles || !knots || p < 1 || npoles < p + 1 || dim < 1 || dim > 3 || (rational && !weights))
        return -1;
    std::vector<double> U(size_t(npoles + p + 1));
    if (make_bezier_knot_vector(knots, npoles, p, U.data()) != 0)
        return -1;
    // The first call, without an output array, only counts the spans so that ranges can be sized;
    // the second call fills it.
    int h = dim + 1, n = count_bezier_spans(U.data(), npoles, p, nullptr);
    if (n < 1)
        return -1;
    std::vector<double> hpoles(size_t(npoles * h)), work(size_t((p + 1) * h));
    for (int i = 0; i < npoles; ++i) {
        double w = rational ? weights[i] : 1.0;
        // Coordinates are stored multiplied by their weight, so the linear steps of extraction and
        // halving act on them exactly as on a polynomial curve.
        for (int c = 0; c < dim; ++c)
            hpoles[size_t(i * h + c)] = w * poles[i * dim + c];
        hpoles[size_t(i * h + dim)] = w;
    }
    ranges->resize(size_t(n + 1));
    count_bezier_spans(U.data(), npoles, p, ranges->data());
    spans->resize(size_t(n) * size_t((p + 1) * h));
    extract_bezier_spans(hpoles.data(), npoles, h, h, p, U.data(), spans->data(), work.data());
    return 0;
}

// Copies the result into malloc memory that the caller owns and releases with free_power_segments.
int hand_over(segment_sink *sink, power_segments *out)
{
    int n = int(sink->breaks.size()) - 1;
    // The extra element keeps the request above zero bytes, for which malloc may return null and
    // look like a failure.
    out->coeffs = static_cast<double *>(malloc(sizeof(double) * (sink->coeffs.size() + 1)));
    out->breaks = static_cast<double *>(malloc(sizeof(double) * sink->breaks.size()));
    if (!out->coeffs || !out->breaks) {
        free_power_segments(out);
        return -1;
    }
    memcpy(out->coeffs, sink->coeffs.data(), sizeof(double) * sink->coeffs.size());
    memcpy(out->breaks, sink->breaks.data(), sizeof(double) * sink->breaks.size());
    out->nseg = n;
    out->degree = sink->degree;
    out->split = sink->split;
    out->max_error = sink->max_error;
    return 0;
}

// Both conversions: search 0 fits rational spans at the fixed degree,
// 1 at the lowest common degree meeting the tolerance.
int to_power_segments(const double *poles, int npoles, int p, const double *knots, int rational, const double *weights,
                      int dim, double tolerance, int search, power_segments *out)
{
    // Cleared first so that after a failure the result holds null pointers and can still be given
    // to free_power_segments.
    memset(out, 0, sizeof(*out));
    std::vector<double> spans, ranges;
    if (bezier_spans(poles, npoles, p, knots, rational, weights, dim, &spans, &ranges) != 0)
        return -1;
    int h = dim + 1, nspan = int(ranges.size()) - 1;
    size_t span_size = size_t((p + 1) * h);
    segment_sink sink;
    sink.split = 0;
    sink.max_error = 0.0;
    sink.breaks.push_back(ranges[0]);
    // Polynomial spans went in with weights of 1, so the weight column is dropped without
    // dividing. Tolerance plays no part here, and split and max_error stay 0.
    if (!rational) {
        sink.degree = p;
        sink.coeffs.resize(size_t(nspan) * 3 * (p + 1));
        std::vector<double> cart(size_t((p + 1) * dim));
        for (int s = 0; s < nspan; ++s) {
            const double *bez = spans.data() + size_t(s) * span_size;
            for (int i = 0; i <= p; ++i)
                for (int c = 0; c < dim; ++c)
                    cart[size_t(i * dim + c)] = bez[i * h + c];
            store_power(cart.data(), p, dim, sink.coeffs.data() + size_t(s) * 3 * (p + 1));
            sink.breaks.push_back(ranges[size_t(s + 1)]);
        }
        return hand_over(&sink, out);
    }
    int c = p <= 2 ? 9 : 11;
    if (search) {
        // The search starts at the curve's degree but not below 3: degree 2 starts at 3, 5 at 5,
        // 12 at 12.
        c = p > MAX_FIT_DEGREE ? p : (p > 3 ? p : 3);
        // The sum of both sizes covers whichever is larger, the search limit or a starting degree
        // above it.
        std::vector<double> scratch(size_t(3 * (MAX_FIT_DEGREE + 1) + 3 * (c + 1)));
        double dev = 0.0;
        // c carries over from span to span and only rises, ending at a degree common to them all.
        // These coefficients are thrown away, since earlier spans may have been fitted at a lower
        // degree.
        for (int s = 0; s < nspan; ++s)
            if (approx_rational_bezier_poly(spans.data() + size_t(s) * span_size, p, dim, &c, tolerance, scratch.data(),
                                            &dev) != 0)
                return -1;
    }
    sink.degree = c;
    // Every span is fitted again at the common degree, and halved if the dense measure still
    // misses the tolerance.
    for (int s = 0; s < nspan; ++s)
        if (emit_rational_span(spans.data() + size_t(s) * span_size, p, dim, ranges[size_t(s)], ranges[size_t(s + 1)],
                               tolerance, 0, &sink) != 0)
            return -1;
    return hand_over(&sink, out);
}
}  // namespace

void free_power_segments(power_segments *s)
{
    free(s->coeffs);
    free(s->breaks);
    // Nulling the pointers makes a second call harmless.
    s->coeffs = s->breaks = nullptr;
    s->nseg = 0;
}

int fit_rational_bezier_poly(const double *hpoles, int degree, int dim, int target, double *coeffs)
{
    std::vector<double> poles(size_t((target + 1) * dim)), samples(size_t(FIT_SAMPLES * dim));
    double params[FIT_SAMPLES];
    if (target < 1 || fit_rational_bezier_poles(hpoles, degree, dim, target, poles.data(), samples.data(), params) != 0)
        return -1;
    store_power(poles.data(), target, dim, coeffs);
    return 0;
}

// On entry target is the first degree tried, on success the degree used; on failure it is
// unchanged. Coeffs needs room for 3 * (max(start, 9) + 1) doubles.
int approx_rational_bezier_poly(const double *hpoles, int degree, int dim, int *target, double tolerance,
                                double *coeffs, double *deviation)
{
    int c = *target;
    std::vector<double> samples(size_t(FIT_SAMPLES * dim));
    double params[FIT_SAMPLES];
    for (;;) {
        std::vector<double> poles(size_t((c + 1) * dim));
        if (fit_rational_bezier_poles(hpoles, degree, dim, c, poles.data(), samples.data(), params) != 0)
            return -1;
        calc_fit_max_deviation(samples.data(), FIT_SAMPLES, params, dim, c + 1, poles.data(), deviation);
        // At degree 9 or above the fit is accepted whatever its error and 0 is returned, so
        // callers who need the tolerance must check deviation.
        if (*deviation < tolerance || c >= MAX_FIT_DEGREE) {
            store_power(poles.data(), c, dim, coeffs);
            *target = c;
            return 0;
        }
        ++c;
    }
}

// Compares points at equal parameters, so a fit that follows the shape at a different pace also
// counts as deviating.
double measure_power_segment(const double *hpoles, int degree, int dim, const double *coeffs, int cdegree)
{
    double worst = 0.0;
    for (int i = 0; i < DENSE_SAMPLES; ++i) {
        double t = double(i) / (DENSE_SAMPLES - 1), exact[3] = {0, 0, 0}, fitted[3];
        eval_rational_bezier_point(hpoles, dim, degree, t, exact);
        power_value(coeffs, cdegree, t, fitted);
        double d = 0.0;
        for (int c = 0; c < dim; ++c)
            d += (exact[c] - fitted[c]) * (exact[c] - fitted[c]);
        if (d > worst)
            worst = d;
    }
    return std::sqrt(worst);
}

int convert_bspline_to_power_segments(const double *poles, int npoles, int degree, const double *knots, int rational,
                                      const double *weights, int dim, double tolerance, power_segments *out)
{
    return to_power_segments(poles, npoles, degree, knots, rational, weights, dim, tolerance, 0, out);
}

int approx_bspline_power_segments(const double *poles, int npoles, int degree, const double *knots, int rational,
                                  const double *weights, int dim, double tolerance, power_segments *out)
{
    return to_power_segments(poles, npoles, degree, knots, rational, weights, dim, tolerance, 1, out);
}

// Works in place: a segment that hardly moves is removed and its displacement given to a
// neighbour, so the joins still meet.
void remove_short_power_segments(double *coeffs, double *breaks, int *nseg, int degree, int dim, double tolerance)
{
    int n = *nseg, k = 3 * (degree + 1);
    auto seg = [&](int s) { return coeffs + size_t(s) * k; };
    auto dist = [&](const double *a, const double *b) {
        double d = 0.0;
        for (int c = 0; c < dim; ++c)
            d += (a[c] - b[c]) * (a[c] - b[c]);
        return std::sqrt(d);
    };
    auto norm = [&](const double *a) {
        double d = 0.0;
        for (int c = 0; c < dim; ++c)
            d += a[c] * a[c];
        return std::sqrt(d);
    };
    // Removes segment s and break b. There are n + 1 breaks, so n - b follow b; both moves need
    // the old n.
    auto drop = [&](int s, int b) {
        memmove(seg(s), seg(s + 1), sizeof(double) * size_t((n - s - 1) * k));
        memmove(breaks + b, breaks + b + 1, sizeof(double) * size_t(n - b));
        --n;
    };
    int s = 0;
    while (s < n && degree >= 1) {
        double end[3] = {0, 0, 0};
        // The end is taken from the next segment's constant term, its value at t = 0; the last
        // segment is summed instead, its value at t = 1.
        if (s + 1 < n) {
            memcpy(end, seg(s + 1), sizeof(end));
        } else {
            for (int m = 0; m <= degree; ++m)
                for (int c = 0; c < 3; ++c)
                    end[c] += seg(s)[3 * m + c];
        }
        double *c0 = seg(s), *c1 = seg(s) + 3;
        // Both tests are needed: a closed loop ends where it starts, but its initial derivative
        // shows that it is not short.
        if (!(dist(end, c0) < tolerance && norm(c1) < tolerance)) {
            ++s;
            continue;
        }
        // Raising the linear coefficient moves the previous segment's end and keeps its start. If
        // it ended at 10 and the short piece ran to 10.001, it now ends at 10.001. Dropping break
        // s stretches its range over the gap.
        if (s > 0) {
            for (int c = 0; c < 3; ++c)
                seg(s - 1)[3 + c] += end[c] - c0[c];
            drop(s, s);
        } else if (n > 1) {
            // With no predecessor, the next segment starts at the dropped one's start; the linear
            // term gains what the constant loses, so its end stays put. Break 1 goes, keeping the
            // curve's first parameter.
            double *next = seg(1);
            for (int c = 0; c < 3; ++c) {
                next[3 + c] += end[c] - c0[c];
                next[c] = c0[c];
            }
            drop(0, 1);
        } else {
            // A lone short segment has no neighbour to absorb it, so callers must expect a count
            // of zero.
            n = 0;
        }
    }
    *nseg = n;
}

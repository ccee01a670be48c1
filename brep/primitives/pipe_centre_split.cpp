// Centre lines of pipes cut into Bezier segments; see pipe_centre_split.h.
#include "brep/primitives/pipe_centre_split.h"

#include <cmath>
#include <vector>

#include "brep/split/rational_bezier_fit.h"
#include "frame/log/run_log.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/kernels/bezier_eval.h"
#include "geometry/kernels/knot_insertion.h"

namespace {

// Fixes the size of a refit at 8 poles, 24 doubles, and is also the segment degree that
// split_bspline_to_bezier reports for a rational curve.
const int kRefitDegree = 7;
// Halvings of one rational span before its refit is given up: 2^12 pieces
// of a span that still stray are far below any modelling tolerance.
const int kMaxRefitDepth = 12;
// Parameters at which a refit is compared with its rational span.
const int kDeviationSamples = 64;

// The largest distance between the rational span and its polynomial refit
// at the same parameters.
double refit_deviation(const double *poles, const double *weights, int p, const double *fit)
{
    // Homogeneous form, four doubles per pole: x, y and z times the weight, then the weight. A
    // pole (2, 0, 0) of weight 0.5 is stored as (1, 0, 0, 0.5).
    std::vector<double> hom((size_t)(4 * (p + 1)));
    for (int i = 0; i <= p; i++) {
        for (int k = 0; k < 3; k++)
            hom[(size_t)(4 * i + k)] = poles[3 * i + k] * weights[i];
        hom[(size_t)(4 * i + 3)] = weights[i];
    }
    // The refit gets weights of 1 so that the same evaluator serves both curves.
    std::vector<double> poly((size_t)(4 * (kRefitDegree + 1)));
    for (int i = 0; i <= kRefitDegree; i++) {
        for (int k = 0; k < 3; k++)
            poly[(size_t)(4 * i + k)] = fit[3 * i + k];
        poly[(size_t)(4 * i + 3)] = 1.0;
    }
    double worst = 0.0;
    // 65 parameters, both ends included. The result is the worst sampled distance, so a peak
    // between two samples can be slightly higher.
    for (int s = 0; s <= kDeviationSamples; s++) {
        const double t = (double)s / kDeviationSamples;
        double a[3], b[3];
        eval_rational_bezier_point(hom.data(), 3, p, t, a);
        eval_rational_bezier_point(poly.data(), 3, kRefitDegree, t, b);
        const double d =
            std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
        if (d > worst)
            worst = d;
    }
    return worst;
}

// Appends the degree-7 refits of one rational span (p + 1 Cartesian poles
// and weights), halving it while a refit strays more than tol (tol 0 or
// below: one refit whatever it strays). -1 after a message when a refit
// cannot be made or still strays after the deepest halving.
int refit_rational_span(const double *poles, const double *weights, int p, double tol, int depth,
                        std::vector<double> *out)
{
    double fit[3 * (kRefitDegree + 1)];
    if (fit_polynomial_bezier_to_rational(poles, weights, p, 3, kRefitDegree, fit) != 0) {
        progress_error("Error - rational centre line span cannot be refitted as a polynomial\n");
        return -1;
    }
    if (tol > 0.0) {
        const double dev = refit_deviation(poles, weights, p, fit);
        if (dev > tol) {
            // The first call has depth 0 and each halving adds one, so a span yields at most 4096
            // refits before this gives up.
            if (depth >= kMaxRefitDepth) {
                progress_error(
                    "Error - rational centre line span strays %g from its polynomial "
                    "refit, above the pipe tolerance %g\n",
                    dev, tol);
                return -1;
            }
            std::vector<double> left((size_t)(3 * (p + 1))), right((size_t)(3 * (p + 1)));
            std::vector<double> lw((size_t)(p + 1)), rw((size_t)(p + 1));
            // Halving at 0.5 gives each half its own poles and weights, again of degree p, so the
            // recursion treats a half like a whole span.
            if (subdivide_bezier(poles, weights, p, 3, 1, 0.5, left.data(), right.data(), lw.data(), rw.data()) != 0)
                return -1;
            // The left half must be appended before the right one, since the order in out is the
            // order along the curve. After a failure out may hold some refits already; the caller
            // drops the whole vector.
            if (refit_rational_span(left.data(), lw.data(), p, tol, depth + 1, out) != 0)
                return -1;
            return refit_rational_span(right.data(), rw.data(), p, tol, depth + 1, out);
        }
    }
    out->insert(out->end(), fit, fit + 3 * (kRefitDegree + 1));
    return 0;
}

// 1 when the stored knot vector (m values) repeats its first and its last
// value p times within e.
int knots_clamped(const double *knots, int m, int p, double e)
{
    // Index 0 and index m - 1 are the references, so p - 1 comparisons at each end suffice. For
    // degree 1 the loop does not run and the vector counts as clamped.
    for (int i = 1; i < p; i++) {
        if (std::fabs(knots[i] - knots[0]) > e || std::fabs(knots[m - 1 - i] - knots[m - 1]) > e)
            return 0;
    }
    return 1;
}

}  // namespace

// Works in three steps: group the knots into distinct values, raise each interior value to
// multiplicity p by knot insertion, then read the spans off the poles, p apart. Outputs are
// cleared on entry and set only after the last check, so a failure leaves a null array and zero
// counts.
int split_bspline_to_bezier(const double *poles, int n, int p, const double *knots, int rational, const double *weights,
                            double tol, double **poles_out, int *count, int *degree_out)
{
    *poles_out = nullptr;
    *count = 0;
    *degree_out = 0;
    if (!poles || !knots || n < 2 || p < 1 || n < p + 1 || (rational && !weights)) {
        progress_error("Error - centre line curve of %d poles and degree %d cannot be split\n", n, p);
        return -1;
    }
    // The stored vector lacks the extra knot at each end of the textbook form: 5 poles of degree 3
    // have 7 knots, such as 0 0 0 1 2 2 2.
    const int m = n + p - 1;
    const double e = 1e-7 * (knots[m - 1] - knots[0]);
    // Written as a negated comparison so that a NaN range is refused along with a zero or
    // decreasing one.
    if (!(knots[m - 1] - knots[0] > 0.0) || !knots_clamped(knots, m, p, e)) {
        // A periodic or open curve does not begin and end at its end poles:
        // its spans would not be the curve's Bezier segments.
        progress_error("Error - centre line curve is not clamped at its ends - not split\n");
        return -1;
    }
    const int c = rational ? kRefitDegree : p;

    // Distinct values after the first, near-equal knots made equal.
    std::vector<double> work(knots, knots + m);
    std::vector<double> values;
    std::vector<int> counts;
    double current = knots[0];
    int run = 1;
    // Starts behind the p copies of the first value. Index n - 1 is the first of the p copies of
    // the last value, so later knots are only made equal and never open a span. For 0 0 0 1 2 2 2
    // with p = 3 and n = 5, values becomes 1, 2 and counts 1, 1.
    for (int i = p; i < m; i++) {
        if (i <= n - 1 && (knots[i] > current + e || run == p)) {
            current = knots[i];
            values.push_back(current);
            counts.push_back(1);
            run = 1;
        } else {
            // Snapping to the first knot of the run makes stored knots equal exactly the value
            // passed to insert_knot below.
            work[(size_t)i] = current;
            run++;
            if (i <= n - 1 && !counts.empty())
                counts.back()++;
        }
    }
    const int S = (int)values.size();
    if (S < 1) {
        progress_error("Error - centre line curve has no span - not split\n");
        return -1;
    }

    // Every interior value raised to multiplicity p.
    int room = n;
    // The last value is the curve's end and needs no raising. In the example the knot 1 lacks two
    // copies, so room is 5 + 2 = 7 poles.
    for (int s = 0; s + 1 < S; s++)
        room += counts[(size_t)s] < p ? p - counts[(size_t)s] : 0;
    // The arrays get their final size up front because insert_knot extends poles, weights and
    // knots in place.
    std::vector<double> pts((size_t)(3 * room)), wts((size_t)room, 1.0);
    std::vector<double> kn((size_t)(room + p - 1));
    std::copy(poles, poles + 3 * n, pts.begin());
    if (rational)
        std::copy(weights, weights + n, wts.begin());
    std::copy(work.begin(), work.end(), kn.begin());
    int np = n;
    for (int s = 0; s + 1 < S; s++) {
        if (counts[(size_t)s] < p)
            insert_knot(pts.data(), &np, p, kn.data(), rational ? 1 : 0, wts.data(), 3, values[(size_t)s],
                        p - counts[(size_t)s]);
    }
    // S spans sharing their joints need S * p + 1 poles: 2 * 3 + 1 = 7 in the example. Fewer would
    // make the copies below read past the valid poles.
    if (np < S * p + 1) {
        progress_error("Error - centre line curve knots cannot be raised for its split\n");
        return -1;
    }

    std::vector<double> out;
    if (!rational) {
        out.reserve((size_t)(3 * S * (p + 1)));
        // Span s owns poles s * p to s * p + p, so the example gives poles 0 to 3 and 3 to 6.
        for (int s = 0; s < S; s++)
            out.insert(out.end(), pts.begin() + 3 * s * p, pts.begin() + 3 * (s * p + p + 1));
    } else {
        for (int s = 0; s < S; s++) {
            if (refit_rational_span(&pts[(size_t)(3 * s * p)], &wts[(size_t)(s * p)], p, tol, 0, &out) != 0)
                return -1;
        }
    }
    *count = (int)(out.size() / (size_t)(3 * (c + 1)));
    *poles_out = new double[out.size()];
    std::copy(out.begin(), out.end(), *poles_out);
    *degree_out = c;
    return 0;
}

void free_pipe_segments(pcurve **segments, int count)
{
    // A null array is accepted, so the result of a failed split can be passed here.
    if (!segments)
        return;
    for (int i = 0; i < count; i++)
        free_pcurve(&segments[i]);
    delete[] segments;
}

namespace {

// Appends the Bezier segments of one centre-line pcurve. -1 after a
// message.
int append_curve_segments(const pcurve *pc, double tol, std::vector<pcurve *> *made)
{
    const int n = pc->npoints, p = pc->degree;
    if (!pc->points || n < 2 || p < 1) {
        progress_error("Error - centre line curve has no poles\n");
        return -1;
    }
    // Record poles are x, y, z, weight; the splitter wants points and weights apart.
    std::vector<double> xyz((size_t)(3 * n)), w((size_t)n);
    for (int k = 0; k < n; k++) {
        for (int d = 0; d < 3; d++)
            xyz[(size_t)(3 * k + d)] = pc->points[4 * k + d];
        w[(size_t)k] = pc->points[4 * k + 3];
    }
    std::vector<double> knots((size_t)(n + p - 1));
    if (pc->knots)
        std::copy(pc->knots, pc->knots + n + p - 1, knots.begin());
    else
        make_uniform_knots(p, n + p - 1, knots.data());
    double *seg = nullptr;
    int nseg = 0, c = 0;
    if (split_bspline_to_bezier(xyz.data(), n, p, knots.data(), pc->rational > 0 ? 1 : 0, w.data(), tol, &seg, &nseg,
                                &c) != 0)
        return -1;
    // A clamped Bezier knot vector in the stored form has 2c values: 0 0 0 1 1 1 for degree 3.
    std::vector<double> bez((size_t)(2 * c)), pts4((size_t)(4 * (c + 1)));
    for (int k = 0; k < c; k++) {
        bez[(size_t)k] = 0.0;
        bez[(size_t)(c + k)] = 1.0;
    }
    const double range[2] = {0.0, 1.0};
    int status = 0;
    for (int s = 0; s < nseg && status == 0; s++) {
        for (int k = 0; k <= c; k++) {
            for (int d = 0; d < 3; d++)
                pts4[(size_t)(4 * k + d)] = seg[3 * (s * (c + 1) + k) + d];
            pts4[(size_t)(4 * k + 3)] = 1.0;
        }
        // The poles stay relative to the source curve's origin, which is therefore passed on;
        // without it the segments would be displaced.
        pcurve *sp = create_pcurve(702, c, c + 1, pts4.data(), bez.data(), pc->origin, 0, range, 0, 0, 0, 0, 0);
        if (sp)
            made->push_back(sp);
        else
            status = -1;
    }
    // Reached also when a record could not be made; the segments already in made are then released
    // by hand_out_segments.
    delete[] seg;
    return status;
}

// The one place where ownership passes to the caller: on a bad status every record made so far is
// freed and the outputs stay as the caller cleared them. An empty list still yields a non-null
// array, of one unset slot, with count 0.
int hand_out_segments(std::vector<pcurve *> *made, int status, int *count, pcurve ***segments)
{
    if (status != 0) {
        for (pcurve *s : *made)
            free_pcurve(&s);
        return -1;
    }
    *count = (int)made->size();
    *segments = new pcurve *[made->empty() ? 1 : made->size()];
    std::copy(made->begin(), made->end(), *segments);
    return 0;
}

}  // namespace

int split_pipe_pcurve(const pcurve *pc, double tol, int *count, pcurve ***segments)
{
    *count = 0;
    *segments = nullptr;
    std::vector<pcurve *> made;
    // The append runs before hand_out_segments is entered, and made goes in by pointer, so the
    // filled list is seen there.
    return hand_out_segments(&made, append_curve_segments(pc, tol, &made), count, segments);
}

int split_pipe_centre_line(int curve_count, const int32_t *curve_ids, gco_data *entries, double tol, int *count,
                           pcurve ***segments)
{
    *count = 0;
    *segments = nullptr;
    // All curves are checked before any is touched, so an unsupported type leaves the store
    // unchanged. The ids index entries directly and must be in range.
    for (int i = 0; i < curve_count; i++) {
        const gco_data &e = entries[curve_ids[i]];
        const int type = e.header ? e.header->entity_type : 0;
        if (type != PCURVE || !e.entity) {
            progress_error("Error - unsupported curve for split contour");
            progress_error(" - type %d\n", type);
            return -1;
        }
    }
    std::vector<pcurve *> made;
    int status = 0;
    for (int i = 0; i < curve_count && status == 0; i++) {
        // The address of the store's own pointer, not a copy, goes to trim_pcurve, and *address is
        // read again afterwards for the split. Curves trimmed before a later failure stay trimmed.
        pcurve **address = reinterpret_cast<pcurve **>(&entries[curve_ids[i]].entity);
        if ((*address)->trim == 1 && trim_pcurve(address) != 0) {
            progress_error("Pipe centre line curve cannot be trimmed\n");
            progress_error("Error in conversion\n");
            status = -1;
        } else {
            status = append_curve_segments(*address, tol, &made);
        }
    }
    return hand_out_segments(&made, status, count, segments);
}

// Face edge u,v curves as edge curve descriptions: split where the path
// turns back inside a knot span, converted to power segments, short
// segments merged or dropped by the patch they lie in, trimmed and encoded
// with their patches.
#include "catia4_write/approx/curve_conversion.h"

#include "catia4_write/approx/power_segments.h"
#include "catia4_write/approx/edge_curves.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/knot_insertion.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// The block is 32 zero bytes, the size of a description header without segments. A converted
// description starts with a first segment number of at least 1, so zeros in the first four bytes
// tell the caller that nothing was converted. If even this allocation fails, the buffer is null
// and the size 0.
void empty_edge_block(unsigned char **buffer, int *size)
{
    *buffer = static_cast<unsigned char *>(calloc(1, 32));
    *size = *buffer ? 32 : 0;
}

// Middles of the knot spans inside which the u,v path turns back (its
// chord or its end tangent against the start tangent).
int find_turning_edge_spans(const double *poles, int npoles, int p, const double *knots, int rational,
                            const double *weights, std::vector<double> *splits)
{
    // The knot vector holds npoles + p - 1 values, so its last index is npoles + p - 2. The
    // tolerance scales with the parameter range, so that repeated knots collapse into one span end
    // whatever that range is.
    double first = knots[0], last = knots[npoles + p - 2], tol = 1e-7 * (last - first);
    std::vector<double> values(1, first);
    for (int i = p; i < npoles + p - 1; ++i)
        if (knots[i] - values.back() > tol)
            values.push_back(knots[i]);
    std::vector<double> here(4), there(4);
    if (eval_bspline_curve_deriv(poles, npoles, p, knots, rational, weights, 2, 1, values[0], here.data()) != 0)
        return -1;
    for (size_t i = 1; i < values.size(); ++i) {
        if (eval_bspline_curve_deriv(poles, npoles, p, knots, rational, weights, 2, 1, values[i], there.data()) != 0)
            return -1;
        // Entries 0 and 1 hold the point, 2 and 3 the first derivative. With start (0, 0), start
        // tangent (1, 0), end (0.5, 0.2) and end tangent (-1, 0), chord_dot is 0.5 but turn_dot is
        // -1, so the span is split at its middle. A zero start tangent makes both products zero
        // and splits as well.
        double chord_dot = (there[0] - here[0]) * here[2] + (there[1] - here[1]) * here[3];
        double turn_dot = here[2] * there[2] + here[3] * there[3];
        if (chord_dot <= 0.0 || turn_dot <= 0.0)
            splits->push_back(0.5 * (values[i - 1] + values[i]));
        here = there;
    }
    return 0;
}

int uv_cell(double u, double v, int axis)
{
    return int(axis == 0 ? u : v);
}

bool same_cell(const double a[2], const double b[2])
{
    return uv_cell(a[0], a[1], 0) == uv_cell(b[0], b[1], 0) && uv_cell(a[0], a[1], 1) == uv_cell(b[0], b[1], 1);
}

// Short u,v segments (chord below the tolerance) joined to the neighbour
// in the same surface patch, or dropped at the ends. A lone segment stays:
// an edge keeps a curve.
void merge_short_uv_segments(double *coeffs, double *breaks, int *nseg, int degree, double tolerance)
{
    // A segment is degree + 1 points of three doubles, lowest power first: its start is at 0 and
    // 1, its linear coefficients at 3 and 4.
    int n = *nseg, k = 3 * (degree + 1);
    auto seg = [&](int s) { return coeffs + size_t(s) * k; };
    // The end is read from the next segment's start, which relies on the segments joining up. The
    // last segment has no successor, so its coefficients are summed, which is its value at local
    // parameter 1.
    auto end_of = [&](int s, double e[2]) {
        if (s + 1 < n) {
            e[0] = seg(s + 1)[0];
            e[1] = seg(s + 1)[1];
        } else {
            e[0] = e[1] = 0.0;
            for (int m = 0; m <= degree; ++m) {
                e[0] += seg(s)[3 * m];
                e[1] += seg(s)[3 * m + 1];
            }
        }
    };
    // Removes segment s and break b together, keeping one break more than segments. The choice of
    // b decides which neighbour inherits the parameter interval, or whether the curve's range
    // shrinks at an end.
    auto drop = [&](int s, int b) {
        memmove(seg(s), seg(s + 1), sizeof(double) * size_t((n - s - 1) * k));
        memmove(breaks + b, breaks + b + 1, sizeof(double) * size_t(n - b));
        --n;
    };
    int s = 0;
    while (s < n && n > 1 && degree >= 1) {
        double e[2];
        end_of(s, e);
        double *c = seg(s);
        // After a drop s is not advanced, because another segment has moved into its place and
        // must be measured too.
        if (!(std::hypot(e[0] - c[0], e[1] - c[1]) < tolerance)) {
            ++s;
            continue;
        }
        if (s == n - 1) {
            drop(s, s + 1);
        } else if (s > 0) {
            const double *prev = seg(s - 1);
            // The two probes lie a tenth of the way into the previous segment and into the short
            // one. Probing the shared point itself would be ambiguous when it sits on a patch
            // boundary.
            double a[2] = {prev[0] + 0.1 * (c[0] - prev[0]), prev[1] + 0.1 * (c[1] - prev[1])};
            double b[2] = {c[0] + 0.1 * c[3], c[1] + 0.1 * c[4]};
            if (same_cell(a, b)) {
                // Raising the linear coefficient by the short segment's chord keeps the previous
                // segment's start and moves its end to e. If it ended at 0.98 and e is 1.0, the
                // coefficient grows by 0.02. Dropping break s then gives it both intervals.
                for (int x = 0; x < 2; ++x)
                    seg(s - 1)[3 + x] += e[x] - c[x];
                drop(s, s);
            } else {
                double *next = seg(s + 1);
                // The next segment is pulled back to start at c while its end stays put: what the
                // constant term loses, the linear term gains. The linear term must be changed
                // first, since it needs the old start.
                for (int x = 0; x < 2; ++x)
                    next[3 + x] += next[x] - c[x];
                for (int x = 0; x < 2; ++x)
                    next[x] = c[x];
                drop(s, s + 1);
            }
        } else {
            const double *next = seg(1);
            double a[2] = {c[0] + 0.1 * (next[0] - c[0]), c[1] + 0.1 * (next[1] - c[1])};
            double b[2] = {next[0] + 0.1 * next[3], next[1] + 0.1 * next[4]};
            if (same_cell(a, b)) {
                double *m = seg(1);
                for (int x = 0; x < 2; ++x) {
                    m[3 + x] += e[x] - c[x];
                    m[x] = c[x];
                }
                drop(0, 1);
            } else {
                // The first segment and its successor lie in different patches, so nothing is
                // joined and the curve starts at the second segment, with the first break gone
                // too.
                drop(0, 0);
            }
        }
    }
    *nseg = n;
}
}  // namespace

void conv_edge_curve_catia(cat_write_state *ws, pcurve *pc, int nu, int nv, int remove_short, double short_tolerance,
                           unsigned char **buffer, int *size)
{
    int p = pc ? pc->degree : 0;
    if (!pc || !pc->points || !pc->knots || p < 1 || pc->npoints < p + 1) {
        progress_error("Error in curve data\n");
        empty_edge_block(buffer, size);
        return;
    }
    int n = pc->npoints;
    std::vector<double> poles(static_cast<size_t>(2 * n)), weights(static_cast<size_t>(n));
    std::vector<double> knots(pc->knots, pc->knots + n + p - 1);
    for (int i = 0; i < n; ++i) {
        poles[size_t(2 * i)] = pc->points[4 * i];
        poles[size_t(2 * i + 1)] = pc->points[4 * i + 1];
        weights[size_t(i)] = pc->points[4 * i + 3];
    }
    // Weights that agree with the first one within 1e-6 cancel out, so such a curve takes the
    // polynomial path even if it is flagged rational.
    int rational = 0;
    for (int i = 1; i < n && pc->rational == 1; ++i)
        rational = rational || std::fabs(weights[size_t(i)] - weights[0]) > 1e-6;
    power_segments segs;
    if (ws->opts.surfopt && rational) {
        // The option can tighten the fit but not loosen it: 1e-3 becomes 1e-6, while 1e-8 is kept.
        double tol = ws->opts.surfopt_tolerance < 1e-6 ? ws->opts.surfopt_tolerance : 1e-6;
        if (approx_bspline_power_segments(poles.data(), n, p, knots.data(), 1, weights.data(), 2, tol, &segs) != 0) {
            progress_error("Error in rational edge curve optimisation\n");
            empty_edge_block(buffer, size);
            return;
        }
    } else {
        std::vector<double> splits;
        if (find_turning_edge_spans(poles.data(), n, p, knots.data(), rational, weights.data(), &splits) != 0) {
            progress_error("Error in curve data\n");
            empty_edge_block(buffer, size);
            return;
        }
        // The arrays get room for one more pole, weight and knot per split before the insertions,
        // because insert_knot works on raw pointers and cannot enlarge the vectors. It advances n
        // through its pointer.
        int grown = n + int(splits.size());
        poles.resize(size_t(2 * grown));
        weights.resize(size_t(grown));
        knots.resize(size_t(grown + p - 1));
        for (double x : splits)
            insert_knot(poles.data(), &n, p, knots.data(), rational, weights.data(), 2, x, 1);
        if (convert_bspline_to_power_segments(poles.data(), n, p, knots.data(), rational, weights.data(), 2,
                                              1e-7 * ws->model_dim, &segs) != 0) {
            progress_error("Error in curve data\n");
            empty_edge_block(buffer, size);
            return;
        }
    }
    if (remove_short)
        merge_short_uv_segments(segs.coeffs, segs.breaks, &segs.nseg, segs.degree, short_tolerance);
    int k = segs.degree + 1;
    // Packs the three-component coefficients into u,v pairs. The origin is added to the constant
    // term alone, since a shift leaves the higher powers unchanged.
    std::vector<double> uv(size_t(2 * k * segs.nseg));
    for (int s = 0; s < segs.nseg; ++s)
        for (int m = 0; m < k; ++m)
            for (int x = 0; x < 2; ++x)
                uv[size_t(2 * (s * k + m) + x)] =
                    segs.coeffs[size_t(3 * (s * k + m) + x)] + (m == 0 ? pc->origin[x] : 0.0);
    int first = 1, last = segs.nseg;
    double ls = 0.0, le = 1.0;
    if (pc->trim >= 1) {
        // An inverted trim is refused and one outside the curve clamped, as
        // for model curves.
        if (pc->trim_start > pc->trim_end) {
            progress_error("Error in curve data\n");
            progress_error("   trim curve start parameter > end parameter\n");
            free_power_segments(&segs);
            empty_edge_block(buffer, size);
            return;
        }
        const double *b = segs.breaks;
        if (pc->trim_start < b[0])
            pc->trim_start = b[0];
        if (pc->trim_end > b[segs.nseg])
            pc->trim_end = b[segs.nseg];
        // The strict comparison puts a start lying on an inner break into the segment after it.
        // With breaks 0, 1, 2, a start of 1 gives segment 2 at local 0, and 1.25 gives segment 2
        // at 0.25.
        for (int s = 1; s <= segs.nseg; ++s)
            if (b[s] > pc->trim_start) {
                first = s;
                ls = (pc->trim_start - b[s - 1]) / (b[s] - b[s - 1]);
                ls = ls < 0.0 ? 0.0 : ls;
                break;
            }
        // The search begins at the first used segment. With breaks 0, 1, 2, an end of 1.5 gives
        // segment 2 at local 0.5; an end on the last break matches nothing and keeps the defaults,
        // the last segment at 1.
        for (int s = first; s <= segs.nseg; ++s)
            if (b[s] > pc->trim_end) {
                last = s;
                le = (pc->trim_end - b[s - 1]) / (b[s] - b[s - 1]);
                break;
            }
    }
    *size = cat_edge_curve_size(segs.nseg, segs.degree);
    *buffer = static_cast<unsigned char *>(calloc(1, size_t(*size)));
    if (!*buffer) {
        progress_error("Error: Failed to malloc memory for edge curve of %d segments\n", segs.nseg);
        free_power_segments(&segs);
        empty_edge_block(buffer, size);
        return;
    }
    build_cat_edge_curve(ws, first, last, ls, le, segs.nseg, segs.degree, uv.data(), nu, nv, *buffer);
    free_power_segments(&segs);
}

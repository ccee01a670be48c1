// Facet segment distribution along a pcurve and the circular-arc estimate
// of a piece's length.
#include "geometry/kernels/segment_distribution.h"

#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bspline_basis.h"
#include "geometry/kernels/bspline_eval.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/shared_types.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstdlib>

namespace {

// Working copies of one pcurve: Cartesian poles, weights, the knots
// (uniform for the B-spline and Bezier forms) and a basis table of three
// rows (point, first and second derivative).
struct distribution_work {
    double *block;
    double *poles;
    double *weights;
    double *knots;
    double *table;
};

int take_work(const pcurve *pc, int uniform, distribution_work *w)
{
    const int n = pc->npoints, d = pc->degree, nk = n + d - 1;
    size_t size = (size_t)n * 4 + (size_t)nk + 3 * (size_t)(d + 1);
    w->block = static_cast<double *>(std::malloc(sizeof(double) * size));
    if (!w->block)
        return -1;
    w->poles = w->block;
    w->weights = w->poles + 3 * (size_t)n;
    w->knots = w->weights + n;
    w->table = w->knots + nk;
    for (int i = 0; i < n; i++) {
        const double *P = pc->points + GCO_POLE_SIZE * (size_t)i;
        w->poles[3 * i] = P[0];
        w->poles[3 * i + 1] = P[1];
        w->poles[3 * i + 2] = P[2];
        w->weights[i] = P[3];
    }
    if (uniform)
        make_uniform_knots(d, nk, w->knots);
    else
        for (int i = 0; i < nk; i++)
            w->knots[i] = pc->knots[i];
    return 0;
}

// The parameter step that keeps the sag of a chord within tol where the
// curve has first and second derivatives D1 and D2: from the curvature
// normal N (D2 without its part along D1), sqrt(8 tol / |N|), or the whole
// range G when even G stays within the tolerance.
double sag_step(const double *D1, const double *D2, double tol, double G)
{
    double N[3] = {D2[0], D2[1], D2[2]};
    double d11 = dot(D1, D1);
    if (d11 >= 1e-8) {
        double f = dot(D2, D1) / d11;
        for (int x = 0; x < 3; x++)
            N[x] -= f * D1[x];
    }
    double W = std::sqrt(dot(N, N));
    if (tol < W * G * G / 8.0)
        return std::sqrt(8.0 * tol / W);
    return G;
}

// Raises intervals much sparser than their neighbour, walking forward
// (dir 1) or backward (dir -1); returns the total shift S of the counts
// beyond the walk (added forward, subtracted backward).
double smooth_counts(double *counts, const double *params, const int32_t *flags, int m, int dir)
{
    double S = 0.0;
    int ref = (dir > 0) ? 0 : m - 1;
    double o = counts[ref + 1] - counts[ref];
    double len = params[ref + 1] - params[ref];
    for (int step = 1; step < m; step++) {
        const int i = (dir > 0) ? step : m - 1 - step;
        // Earlier raises move every count on this side of the walk.
        if (dir > 0)
            counts[i + 1] += S;
        else
            counts[i] += S;
        const double u = counts[i + 1] - counts[i];
        const double w = params[i + 1] - params[i];
        const int flag = (dir > 0) ? flags[i] : flags[i + 1];
        if (u / w < 0.75 * o / len && flag == 1 && u < 1.5) {
            const double D = 0.75 * o * w / len;
            const double grow = std::fmin(1.5 - u, D - u);
            if (dir > 0) {
                counts[i + 1] += grow;
                S += grow;
            } else {
                counts[i] -= grow;
                S -= grow;
            }
            o = D;
        } else {
            o = u;
        }
        len = w;
    }
    return S;
}

}  // namespace

int calc_bspline_segment_distribution(const pcurve *pc, double *seg_counts, double *seg_params, int32_t *seg_flags,
                                      int *m)
{
    if (!pc || !pc->points || pc->degree < 1 || pc->npoints < pc->degree + 1)
        return -1;
    const double tol = translator_options.surf_facet_tol;
    if (!(tol > 0.0))
        return -1;
    int uniform;
    if (pc->form == 'n') {
        if (!pc->knots)
            return -1;
        uniform = 0;
    } else if (pc->form == 's' || pc->form == 'z') {
        uniform = 1;
    } else {
        return -1;
    }
    distribution_work w;
    if (take_work(pc, uniform, &w) != 0)
        return -1;
    const int n = pc->npoints, d = pc->degree, nk = n + d - 1;
    const int rational = uniform ? 0 : (pc->rational > 0);
    const double *U = w.knots;
    double t0 = U[0], t1 = U[nk - 1];
    if (!uniform && pc->trim == 1) {
        t0 = pc->trim_start;
        t1 = pc->trim_end;
    }
    const double G = t1 - t0;
    const double h = 1e-7 * (U[nk - 1] - U[0]);
    const int force_cont = translator_options.force_cont;

    seg_params[0] = t0;
    seg_counts[0] = 0.0;
    seg_flags[0] = 0;
    int k = 0, last_whole = 0, span = -1, status = 0;
    double a = U[0];
    for (int ib = 1; ib < nk && status == 0; ib++) {
        const double b = U[ib];
        if (!(b > a + h && t0 < b - 0.5 * h && t1 > a + 0.5 * h))
            continue;
        const int first_span = (a == U[0]);
        const int continuous = d > 1 && (force_cont || (ib + 1 < nk && U[ib + 1] > b + h));
        const double P = std::fmax(a, t0);
        const double q = (std::fmin(b, t1) - P) / 4.0;
        double D[5][9], s[5];
        for (int j = 0; j <= 4 && status == 0; j++) {
            double u = P + j * q;
            if (j == 0 && seg_flags[k] == 0 && !first_span)
                u += 10.0 * h;
            if (find_knot_span(nk, d, U, u, &span) != 0 || eval_bspline_basis_derivs(d, U, u, 2, span, w.table) != 0 ||
                eval_rational_derivatives(w.poles, w.weights, d, rational, 3, 2, w.table, span, nullptr, D[j]) != 0) {
                status = -1;
                break;
            }
            const double *D1 = D[j] + 3, *D2 = D[j] + 6;
            s[j] = sag_step(D1, D2, tol, G);
            if (j > 0) {
                // A step that turns the tangent by more than half a radian
                // per segment is too long even where the sag allows it.
                const double *P1 = D[j - 1] + 3;
                const double l2 = dot(D1, D1) * dot(P1, P1);
                if (l2 > 1e-13) {
                    double c = dot(D1, P1), len = std::sqrt(l2), theta = 0.0;
                    if (c < len)
                        theta = std::acos(std::fmax(-1.0, c / len));
                    if (theta > 0.01) {
                        double as = q / (2.0 * theta);
                        if (as < s[j])
                            s[j] = as;
                        if (as < s[j - 1])
                            s[j - 1] = as;
                    }
                }
            }
        }
        if (status != 0)
            break;
        double span_total = 0.0;
        for (int j = 1; j <= 4; j++) {
            const double c = 2.0 * q / (s[j - 1] + s[j]);
            span_total += c;
            seg_counts[k + j] = seg_counts[k + j - 1] + c;
            seg_params[k + j] = seg_params[k + j - 1] + q;
            seg_flags[k + j] = 1;
        }
        if (!continuous) {
            // A break: the count at the span end becomes whole, and the
            // counts since the last whole one are stretched to meet it.
            const double c = seg_counts[k + 4];
            const double whole = std::ceil(c - 0.01 * span_total);
            const double base = seg_counts[last_whole];
            if (c - base > 0.0) {
                const double f = (whole - base) / (c - base);
                for (int i = last_whole + 1; i <= k + 4; i++)
                    seg_counts[i] = base + (seg_counts[i] - base) * f;
            }
            seg_counts[k + 4] = whole;
            seg_flags[k + 4] = 0;
            last_whole = k + 4;
        }
        k += 4;
        a = b;
    }
    std::free(w.block);
    if (status != 0)
        return -1;
    if (k > 1)
        smooth_counts(seg_counts, seg_params, seg_flags, k, 1);
    if (k >= 2) {
        double S = smooth_counts(seg_counts, seg_params, seg_flags, k, -1);
        if (S < 0.0)
            for (int i = 0; i <= k; i++)
                seg_counts[i] -= S;
    }
    *m = k;
    return 0;
}

void estimate_segment_length(const double a[6], const double b[6], double *length)
{
    double e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double c = std::sqrt(dot(e, e));
    if (c < 1e-6) {
        *length = 0.0;
        return;
    }
    for (int x = 0; x < 3; x++)
        e[x] /= c;
    double ta[3] = {a[3], a[4], a[5]}, tb[3] = {b[3], b[4], b[5]};
    const int usable_a = util_normalise_vector(ta) == 0;
    const int usable_b = util_normalise_vector(tb) == 0;
    // The arc of a circle through both points that leaves the chord at
    // angle theta has length chord theta / sin theta.
    auto arc_factor = [&](const double *t) {
        double ct = dot(e, t);
        if (std::fabs(ct) >= 0.9999)
            return 1.0;
        double theta = std::acos(ct);
        return theta / std::sin(theta);
    };
    if (usable_a && usable_b)
        *length = 0.5 * c * arc_factor(ta) + 0.5 * c * arc_factor(tb);
    else if (usable_a)
        *length = c * arc_factor(ta);
    else if (usable_b)
        *length = c * arc_factor(tb);
    else
        *length = c;
}

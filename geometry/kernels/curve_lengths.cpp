// Curve lengths of pcurves, conics, strings and composite curves.
#include "geometry/kernels/curve_lengths.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bspline_basis.h"
#include "geometry/kernels/pcurve_sample_search.h"
#include "geometry/kernels/segment_distribution.h"

#include "geometry/entity_ops/curve_length.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdlib>

namespace {

// A composite that contains itself (directly or through others) would be
// measured for ever: nesting deeper than this fails.
const int kMaxCompositeDepth = 64;
int composite_depth = 0;

// The sum of estimate_segment_length over consecutive samples (6 doubles
// each: point, first derivative).
double sum_pieces(const double *samples, int count)
{
    double total = 0.0;
    for (int i = 0; i + 1 < count; i++) {
        double piece;
        estimate_segment_length(samples + 6 * i, samples + 6 * (i + 1), &piece);
        total += piece;
    }
    return total;
}

}  // namespace

int calc_pcurve_length(pcurve *pc, double *length)
{
    if (!pc || !pc->points || !pc->knots || pc->degree < 1 || pc->npoints < pc->degree + 1)
        return -1;
    const int p = pc->degree, n = pc->npoints, nk = n + p - 1;
    // Weights count as the form's evaluator counts them: never for the
    // uniform B-spline form.
    const int rational = pc->rational > 0 && pc->form != 's';
    int D = 0;
    double *breaks = nullptr;
    if (get_distinct_knots(pc->knots, nk, p, &D, &breaks) != 0)
        return -1;
    int kd, np, nk2, unused;
    double *poles = nullptr, *weights = nullptr, *T = nullptr;
    int status = (unpack_pcurve_poles(pc, 1, &kd, &np, &nk2, &unused, &poles, &weights, &T) == 0) ? 0 : -1;
    double total = 0.0;
    if (status == 0) {
        // Each span is sampled with its own derivatives, also at its start:
        // where the curve has a kink at a knot, the derivative from the
        // previous span would make the first piece look like a turn.
        int span = -1;
        for (int s = 1; s < D && status == 0; s++) {
            const double a = breaks[s - 1], b = breaks[s];
            if (find_knot_span(nk, p, pc->knots, 0.5 * (a + b), &span) != 0) {
                status = -1;
                break;
            }
            double prev[6], cur[6];
            for (int j = 0; j <= p + 1; j++) {
                const double t = a + (b - a) * j / (p + 1);
                eval_bspline_basis_derivs(p, pc->knots, t, 1, span, T);
                if (eval_rational_derivatives(poles, weights, p, rational, 3, 1, T, span, nullptr, cur) != 0) {
                    status = -1;
                    break;
                }
                if (j > 0) {
                    double piece;
                    estimate_segment_length(prev, cur, &piece);
                    total += piece;
                }
                for (int x = 0; x < 6; x++)
                    prev[x] = cur[x];
            }
        }
    }
    if (status == 0)
        *length = total;
    std::free(poles);
    std::free(breaks);
    return status;
}

void calc_conic_length(const conic *c, double *length)
{
    if (!c)
        return;
    const double range = c->end_angle - c->start_angle;
    if (c->type == 'a') {
        *length = range * c->hmajor;
        return;
    }
    if (c->type != 'e' && c->type != 'h' && c->type != 'p')
        return;
    // About ten samples per unit of the conic's parameter. A reversed range
    // is measured over the same points in ascending order and signed as the
    // arc's length is (a negative count would size no array, and tangents
    // against the chords would read as turns).
    const double lo = std::fmin(c->start_angle, c->end_angle);
    const double size = std::fabs(range);
    if (!(size < 1e7))
        return;
    const int N = (int)(10.0 * size) + 2;
    double *params = static_cast<double *>(std::malloc(sizeof(double) * 7 * (size_t)N));
    if (!params)
        return;
    double *samples = params + N;
    params[0] = lo;
    for (int i = 1; i < N; i++)
        params[i] = lo + size * i / (N - 1);
    eval_conic_deriv(c, N, params, 0, samples);
    const double total = sum_pieces(samples, N);
    *length = (range < 0.0) ? -total : total;
    std::free(params);
}

int conic_length_reaches(const conic *c, double least)
{
    // Only ascending ranges: a reversed one measures negative.
    if (!c || (c->type != 'e' && c->type != 'h' && c->type != 'p') || !(c->end_angle > c->start_angle))
        return 0;
    const double lo = c->start_angle, size = c->end_angle - c->start_angle;
    if (!(size < 1e7))
        return 0;
    // The points calc_conic_length takes, and a few of them in order: the
    // chords between those few are no longer than the chords between all
    // (the triangle inequality), and each piece of its sum is at least its
    // chord, except the pieces shorter than 1e-6 it counts as nothing.
    const int N = (int)(10.0 * size) + 2;
    const int M = N - 1 < 32 ? N - 1 : 32;
    double params[33], samples[6 * 33];
    for (int j = 0; j <= M; j++) {
        const int i = (int)((long long)j * (N - 1) / M);
        params[j] = i == 0 ? lo : lo + size * i / (N - 1);
    }
    if (eval_conic_deriv(c, M + 1, params, 0, samples) != 0)
        return 0;
    double chords = 0.0;
    for (int j = 0; j < M; j++) {
        const double *a = samples + 6 * j, *b = samples + 6 * (j + 1);
        chords +=
            std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
    }
    // Rounding of N sums and square roots takes far less than 1e-7 of it.
    return chords * (1.0 - 1e-7) - (N - 1) * 1e-6 >= least ? 1 : 0;
}

void calc_string_length(const string *s, double *length)
{
    double total = 0.0;
    if (s && s->nsections > 0 && s->sections && s->sections[0].points) {
        const section &sec = s->sections[0];
        for (int i = 0; i + 1 < sec.npoints; i++) {
            double d;
            util_distance_3d(sec.points + 3 * i, sec.points + 3 * (i + 1), &d);
            total += d;
        }
    }
    *length = total;
}

int calc_comp_crv_length(gco_data *entries, int id, double *length)
{
    if (!entries || id < 0 || !entries[id].entity)
        return -1;
    const comp_crv *cc = static_cast<const comp_crv *>(entries[id].entity);
    if (cc->ncurves < 1 || !cc->curve_ids)
        return -1;
    if (composite_depth >= kMaxCompositeDepth)
        return -1;
    composite_depth++;
    double total = 0.0;
    int status = 0;
    for (int i = 0; i < cc->ncurves && status == 0; i++) {
        double member;
        if (get_curve_length(entries, cc->curve_ids[i], &member) != 0)
            status = -1;
        else
            total += member;
    }
    composite_depth--;
    if (status == 0)
        *length = total;
    return status;
}

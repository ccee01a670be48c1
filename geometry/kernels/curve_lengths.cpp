// Curve lengths of pcurves, conics, strings and composite curves.
#include "geometry/kernels/curve_lengths.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/segment_distribution.h"

#include "brep/check/curve_length.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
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
    if (!pc || !pc->knots || pc->degree < 1 || pc->npoints < pc->degree + 1)
        return -1;
    const int p = pc->degree;
    int D = 0;
    double *breaks = nullptr;
    if (get_distinct_knots(pc->knots, pc->npoints + p - 1, p, &D, &breaks) != 0)
        return -1;
    const int count = (p + 1) * (D - 1) + 1;
    double *params = static_cast<double *>(std::malloc(sizeof(double) * 7 * (size_t)count));
    int status = -1;
    if (params) {
        double *samples = params + count;
        int c = 0;
        params[c++] = breaks[0];
        for (int s = 1; s < D; s++)
            for (int j = 1; j <= p + 1; j++)
                params[c++] = breaks[s - 1] + (breaks[s] - breaks[s - 1]) * j / (p + 1);
        if (eval_pcurve_deriv(pc, count, params, 0, samples) == 0) {
            *length = sum_pieces(samples, count);
            status = 0;
        }
    }
    std::free(params);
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
    // About ten samples per unit of the conic's parameter; a reversed range
    // is sampled by its size (a negative count would size no array).
    const double size = std::fabs(range);
    if (!(size < 1e7))
        return;
    const int N = (int)(10.0 * size) + 2;
    double *params = static_cast<double *>(std::malloc(sizeof(double) * 7 * (size_t)N));
    if (!params)
        return;
    double *samples = params + N;
    params[0] = c->start_angle;
    for (int i = 1; i < N; i++)
        params[i] = c->start_angle + range * i / (N - 1);
    eval_conic_deriv(c, N, params, 0, samples);
    *length = sum_pieces(samples, N);
    std::free(params);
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

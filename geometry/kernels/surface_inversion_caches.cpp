// Builders of the surface point-inversion caches.
#include "geometry/kernels/surface_inversion_caches.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_intersections.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/iso_edge_curves.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/knot_multiplicities.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/surface_caches.h"
#include "geometry/kernels/surface_deriv_eval.h"
#include "geometry/kernels/surface_inversion_steps.h"
#include "geometry/kernels/surface_iso_curves.h"

#include "geometry/kernels/uniform_knot_mults.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>

namespace {

// One direction of a psurface cache while it is built.
struct iso_direction {
    int ndistinct;
    double *distinct;
    int *mults;
    // Equals ndistinct, or 2 * ndistinct - 1 once midpoints are inserted; the knot arrays stay as
    // they were, so params and distinct then no longer match index for index.
    int count;  // iso parameters and slots
    double *params;
    // Parallel to params. A null slot is a parameter whose curve was skipped by the stride or
    // failed during filling; the first and last slots are set in any finished cache.
    pcurve **curves;
    // Step between the slots built at first. Curves of the other direction may reset it to 1.
    int stride;
};

// Accepts a direction at any stage, including a zeroed one: count is set before curves is
// allocated, hence the null test in the loop. Zeroing at the end makes a second call harmless.
void free_direction(iso_direction *d)
{
    for (int i = 0; d->curves && i < d->count; i++)
        if (d->curves[i])
            free_pcurve(&d->curves[i]);
    std::free(d->curves);
    std::free(d->params);
    std::free(d->distinct);
    std::free(d->mults);
    *d = iso_direction{};
}

// Distinct knots of one direction (the stored knots of form 'n', the
// uniform vector of the other forms) and the iso parameters at them, the
// first and last moved 0.1% of their interval inwards.
int start_direction(const psurface *s, int dir, iso_direction *d)
{
    *d = iso_direction{};
    // Direction 1 pairs degree_u with ncols and uknots, direction 2 degree_v with nrows and
    // vknots.
    const int p = dir == 1 ? s->degree_u : s->degree_v;
    const int n = dir == 1 ? s->ncols : s->nrows;
    const double *knots = dir == 1 ? s->uknots : s->vknots;
    if (s->form == 'n') {
        if (!knots)
            return -1;
        // Form 'n' stores n + p - 1 knots: 4 poles of degree 3 have 6.
        get_knot_multiplicities(knots, n + p - 1, &d->ndistinct, &d->distinct, &d->mults);
    } else {
        make_uniform_knot_mults(p, n, &d->ndistinct, &d->distinct, &d->mults);
    }
    const int m = d->ndistinct;
    // A single distinct knot spans no interval. The arrays already obtained stay in d, and
    // build_psurface_cache frees them on this failure.
    if (m < 2)
        return -1;
    // Room for the midpoints, should they be inserted.
    d->params = static_cast<double *>(std::malloc(sizeof(double) * (2 * (size_t)m - 1)));
    if (!d->params)
        return -1;
    for (int i = 0; i < m; i++)
        d->params[i] = d->distinct[i];
    // Both ends are computed from distinct rather than params, so with two knots the second line
    // doesn't see the first one's shift. Knots 0, 1, 2 give parameters 0.001, 1, 1.999.
    d->params[0] = 0.999 * d->distinct[0] + 0.001 * d->distinct[1];
    d->params[m - 1] = 0.999 * d->distinct[m - 1] + 0.001 * d->distinct[m - 2];
    d->count = m;
    return 0;
}

// Doubles the density in place: 0.001, 0.999 becomes 0.001, 0.5, 0.999. It relies on the 2m - 1
// doubles allocated by start_direction.
void insert_midpoints(iso_direction *d)
{
    const int m = d->count;
    // Runs from the top down because entry i moves up to 2i; going upwards, entry 1 would
    // overwrite entry 2 before it was moved.
    for (int i = m - 1; i >= 0; i--)
        d->params[2 * i] = d->params[i];
    for (int i = 0; i + 1 < m; i++)
        d->params[2 * i + 1] = 0.5 * (d->params[2 * i] + d->params[2 * i + 2]);
    d->count = 2 * m - 1;
}

// Thins out the curves of directions with many parameters. A count of 12 gives stride 3, so slots
// 0, 3, 6, 9 are built in the loop and slot 11 separately as the last. Inserted midpoints were
// asked for to gain density, so they are all built.
int stride_of(int count, int midpoints)
{
    if (count < 5 || midpoints)
        return 1;
    if (count <= 9)
        return 2;
    if (count >= 20)
        return 4;
    return 3;
}

// The iso curve at slot i with (sample) its sample cache. A curve whose
// samples outnumber its distinct knots bends inside its spans: the other
// direction then needs every one of its curves.
int build_slot(const psurface *s, int dir, iso_direction *d, int i, int sample, int *other_stride)
{
    pcurve *pc = nullptr;
    if (extract_psurface_iso_curve(s, dir, d->params[i], 0, &pc) != 0)
        return -1;
    if (sample) {
        if (build_pcurve_cache(pc) != 0) {
            free_pcurve(&pc);
            return -1;
        }
        if (pc->cache && pc->cache->nsamples > pc->cache->ndistinct)
            *other_stride = 1;
    }
    // The slot is written on success alone, so a failed call leaves it null and has already
    // released its curve.
    d->curves[i] = pc;
    return 0;
}

// On failure the curves built so far remain in d for the caller to free.
int build_direction_curves(const psurface *s, int dir, iso_direction *d, int *other_stride)
{
    d->curves = static_cast<pcurve **>(std::calloc((size_t)d->count, sizeof(pcurve *)));
    if (!d->curves)
        return -1;
    // Stops short of the last slot, which a stride might step over; it is built below whatever the
    // stride. No sample cache is requested for that last curve, so it has no say in the other
    // direction's stride.
    for (int i = 0; i < d->count - 1; i += d->stride)
        if (build_slot(s, dir, d, i, 1, other_stride) != 0)
            return -1;
    pcurve *last = nullptr;
    if (extract_psurface_iso_curve(s, dir, d->params[d->count - 1], 0, &last) != 0)
        return -1;
    d->curves[d->count - 1] = last;
    return 0;
}

// Empty slots between the first and the last, when the direction needs
// every curve; a slot that fails stays empty.
void fill_direction(const psurface *s, int dir, iso_direction *d, int *other_stride)
{
    // With stride 1 from the outset, slot 1 was built in the first pass. An empty slot 1 therefore
    // means the stride dropped to 1 after that pass had skipped slots.
    if (d->stride != 1 || d->count < 3 || d->curves[1])
        return;
    for (int i = 1; i <= d->count - 2; i++)
        if (!d->curves[i])
            build_slot(s, dir, d, i, 1, other_stride);
}

// Generator parameters of the circles of a surface of revolution: n + 1
// evenly spaced values from lo to hi.
struct sample_range {
    int n;
    double lo, hi;
};

int srevolution_samples(const srevolution *s, sample_range *r)
{
    const generator *g = s->generator;
    if (!g || !g->curve)
        return -1;
    // Generator types as the casts show: 2 a conic, 3 a string, 6 a pcurve.
    if (g->type == 2) {
        const conic *c = static_cast<const conic *>(g->curve);
        // Truncating 1 + span keeps the steps under one radian: a full turn gives (int)7.28 = 7
        // intervals and 8 circles.
        r->n = (int)(1.0 + c->end_angle - c->start_angle);
        r->lo = 0.999 * c->start_angle + 0.001 * c->end_angle;
        r->hi = 0.001 * c->start_angle + 0.999 * c->end_angle;
    } else if (g->type == 3) {
        // A straight generator is sampled beyond its ends 0 and 1: steps of 0.998 give -0.997,
        // 0.001, 0.999, 1.997.
        r->n = 3;
        r->lo = -0.997;
        r->hi = 1.997;
    } else if (g->type == 6) {
        const pcurve *pc = static_cast<const pcurve *>(g->curve);
        double a, b;
        get_generator_u_range(g, &a, &b);
        r->n = pc->npoints - 1;
        r->lo = a + 0.001 * (b - a);
        r->hi = a + 0.999 * (b - a);
    } else {
        return -1;
    }
    // Rejects a curve too short for one interval, such as a conic whose end angle lies below its
    // start, and bounds the arrays allocated from n.
    return r->n >= 1 && r->n < 100000 ? 0 : -1;
}

// Where a straight generator meets the axis at its start (end), the range
// starts (ends) just past the crossing and no sample lies at or beyond it.
void keep_clear_of_axis(const srevolution *s, sample_range *r, double *params, int count)
{
    // b is the crossing's parameter on the string. There the circle of revolution shrinks to
    // radius zero. If no intersection is reported, the samples stay as the caller set them.
    double b, ta, X[3];
    if (intersect_string_lines(static_cast<const string *>(s->generator->curve), s->axis, &b, &ta, X) != 0)
        return;
    if (b < 1e-4) {
        // The range is moved only if the crossing falls inside it; a string meeting the axis at b
        // = -5 keeps -0.997.
        if (b + 1e-4 > -0.997)
            r->lo = b + 1e-4;
    } else if (b > 0.9999) {
        if (b - 1e-4 < 1.997)
            r->hi = b - 1e-4;
    } else {
        // A crossing strictly between the ends leaves the samples unchanged.
        return;
    }
    for (int i = 0; i < count; i++) {
        // Respaces the samples over the shortened range: b = 0 gives 0.0001, 0.6657, 1.3314,
        // 1.997.
        params[i] = r->lo + i * (r->hi - r->lo) / r->n;
        if (b < 1e-4 && params[i] < b + 1e-4)
            params[i] = b + 1e-4 + 0.001;
        // The last sample is recomputed as lo + n (hi - lo) / n, which can round to just above hi;
        // it is then pulled 0.001 further in.
        if (b > 0.9999 && params[i] > b - 1e-4)
            params[i] = b - 1e-4 - 0.001;
    }
}

}  // namespace

// Replaces the surface's cache. The new one is attached at the very end, after both directions are
// complete; every failure after the directions are started frees them both.
int build_psurface_cache(psurface *s)
{
    if (!s)
        return -1;
    // The closure and collapse answers do not depend on the iso curves.
    psurface_answers answers{};
    // Copied by value before the old cache is freed below. Without an old cache the answers start
    // zeroed.
    if (s->cache)
        answers = static_cast<psurface_cache *>(s->cache)->answers;
    free_psurface_cache(&s->cache);
    if (!psurface_evaluable(s))
        return -1;

    // Both are zeroed first so that the failure path can free v even when u fails before v is
    // started.
    iso_direction u{}, v{};
    int status = start_direction(s, 1, &u);
    if (status == 0)
        status = start_direction(s, 2, &v);
    if (status == 0) {
        // One direction that is rational or a single span of degree above 3 densifies both,
        // provided the direction concerned has fewer than 5 distinct knots.
        const bool midpoints =
            s->rational == 1 || (u.ndistinct == 2 && s->degree_u > 3) || (v.ndistinct == 2 && s->degree_v > 3);
        const bool mu = midpoints && u.ndistinct < 5, mv = midpoints && v.ndistinct < 5;
        if (mu)
            insert_midpoints(&u);
        if (mv)
            insert_midpoints(&v);
        u.stride = stride_of(u.count, mu);
        v.stride = stride_of(v.count, mv);
        // The u curves are built first and may set v.stride to 1 in time for the v pass. The v
        // curves may reset u.stride too late for the u pass, which is why filling follows.
        status = build_direction_curves(s, 1, &u, &v.stride);
        if (status == 0)
            status = build_direction_curves(s, 2, &v, &u.stride);
    }
    if (status == 0) {
        // u goes before v: v can have gaps to fill only if curves added here reset its stride.
        fill_direction(s, 1, &u, &v.stride);
        fill_direction(s, 2, &v, &u.stride);
    }
    psurface_cache *c = nullptr;
    if (status == 0) {
        c = static_cast<psurface_cache *>(std::calloc(1, sizeof(psurface_cache)));
        status = c ? 0 : -1;
    }
    if (status != 0) {
        free_direction(&u);
        free_direction(&v);
        return -1;
    }
    // The arrays and curves pass to the cache, so u and v must not be freed from here on.
    c->nu_distinct = u.ndistinct;
    c->u_distinct_knots = u.distinct;
    c->u_multiplicities = u.mults;
    c->nu_iso = u.count;
    c->u_iso_params = u.params;
    c->u_iso_curves = u.curves;
    c->nv_distinct = v.ndistinct;
    c->v_distinct_knots = v.distinct;
    c->v_multiplicities = v.mults;
    c->nv_iso = v.count;
    c->v_iso_params = v.params;
    c->v_iso_curves = v.curves;
    c->answers = answers;
    s->cache = c;
    return 0;
}

int build_srevolution_cache(srevolution *s)
{
    if (!s)
        return -1;
    free_srevolution_cache(&s->cache);
    sample_range r{};
    if (srevolution_samples(s, &r) != 0)
        return -1;
    const int count = r.n + 1;
    double *params = static_cast<double *>(std::malloc(sizeof(double) * count));
    conic **circles = static_cast<conic **>(std::calloc((size_t)count, sizeof(conic *)));
    srevolution_cache *c = static_cast<srevolution_cache *>(std::calloc(1, sizeof(srevolution_cache)));
    if (!params || !circles || !c) {
        std::free(params);
        std::free(circles);
        std::free(c);
        return -1;
    }
    // The cache takes the arrays before any circle is made, so a failure in the loop releases
    // everything through it, with the remaining slots still null from calloc.
    c->ncircles = count;
    c->circle_params = params;
    c->circles = circles;
    for (int i = 0; i < count; i++)
        params[i] = r.lo + i * (r.hi - r.lo) / r.n;
    // Must stay limited to type 3, since keep_clear_of_axis casts the generator's curve to a
    // string.
    if (s->generator->type == 3)
        keep_clear_of_axis(s, &r, params, count);
    void *cache = c;
    for (int i = 0; i < count; i++) {
        int type = 0;
        void *curve = nullptr;
        if (extract_srevolution_iso_curve(s, 1, params[i], 0, &type, &curve) != 0) {
            free_srevolution_cache(&cache);
            return -1;
        }
        // Anything but a conic is released according to its own type and fails the whole build.
        if (type != 2) {
            free_generator_curve(curve, type);
            free_srevolution_cache(&cache);
            return -1;
        }
        // The whole circle: a point may lie off the surface's angle range.
        conic *circle = static_cast<conic *>(curve);
        circle->start_angle = 0.0;
        circle->end_angle = QX_TWO_PI;
        circles[i] = circle;
    }
    s->cache = c;
    return 0;
}

int build_tcylinder_cache(tcylinder *t)
{
    if (!t)
        return -1;
    free_tcylinder_cache(&t->cache);
    const generator *g = t->generator;
    if (!g || !g->curve)
        return -1;
    // The defaults lo = 0, hi = 1 serve the string, whose two end points describe it fully. Unlike
    // the circles of a surface of revolution, these samples include the exact ends of the range.
    int n = 0;
    double lo = 0.0, hi = 1.0;
    if (g->type == 2) {
        const conic *cn = static_cast<const conic *>(g->curve);
        n = (int)(1.0 + cn->end_angle - cn->start_angle);
        lo = cn->start_angle;
        hi = cn->end_angle;
    } else if (g->type == 3) {
        n = 1;
    } else if (g->type == 6) {
        n = static_cast<const pcurve *>(g->curve)->npoints - 1;
        get_generator_u_range(g, &lo, &hi);
    } else {
        return -1;
    }
    if (n < 1 || n >= 100000)
        return -1;
    const int count = n + 1;
    double *params = static_cast<double *>(std::malloc(sizeof(double) * count));
    double *points = static_cast<double *>(std::malloc(sizeof(double) * 3 * count));
    tcylinder_cache *c = static_cast<tcylinder_cache *>(std::calloc(1, sizeof(tcylinder_cache)));
    if (!params || !points || !c) {
        std::free(params);
        std::free(points);
        std::free(c);
        return -1;
    }
    for (int i = 0; i < count; i++)
        params[i] = lo + i * (hi - lo) / n;
    c->npoints = count;
    c->sample_params = params;
    c->sample_points = points;
    // Mode 0 because params are in the curve's own range, not normalised. All points are evaluated
    // in one call, and the cache is attached to t only if it succeeds.
    if (eval_generator(g, count, params, 0, points) != 0) {
        void *cache = c;
        free_tcylinder_cache(&cache);
        return -1;
    }
    t->cache = c;
    return 0;
}

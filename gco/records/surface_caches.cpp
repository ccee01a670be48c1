// Release of the surface point-inversion caches.
#include "gco/records/surface_caches.h"

#include "gco/store/entity_header.h"
#include "gco/records/rec_conic.h"
#include "gco/store/store_kinds.h"

#include <cmath>
#include <cstdlib>

// Tears down the point-inversion caches of three surface kinds, creates an empty psurface cache on
// demand, and tells from iso parameters whether midpoints were inserted. The releases free what a
// cache owns before the cache itself, then clear the caller's pointer, so a repeated call does
// nothing.
int32_t psurface_cache_iso_slots(int32_t n, const double *knots, const double *params)
{
    if (n < 2 || !knots || !params)
        return n > 0 ? n : 0;
    double last = knots[n - 1];
    double tol = 0.01 * std::fabs(last - knots[0]);
    // Knots 0, 1, 2 with parameters 0, 0.5, 1, 1.5, 2 give 5 slots: entry 2 is 1, not the last
    // knot, and entry 4 is 2. The second test reads beyond n entries, so it must run only after
    // the first has passed.
    bool midpoints = std::fabs(params[n - 1] - last) > tol && std::fabs(params[2 * n - 2] - last) <= tol;
    return midpoints ? 2 * n - 1 : n;
}

// Iso curves are pcurve records, released by the store's pcurve release.
static void free_iso_curves(pcurve **curves, int32_t slots)
{
    const gco_kind_ops *ops = gco_kind(PCURVE);
    for (int32_t i = 0; curves && ops && ops->release && i < slots; i++) {
        void *curve = curves[i];
        if (curve)
            ops->release(&curve);
    }
    free(curves);
}

void free_psurface_cache(void **cache)
{
    if (!cache || !*cache)
        return;
    psurface_cache *c = static_cast<psurface_cache *>(*cache);
    free_iso_curves(c->u_iso_curves, c->nu_iso);
    free_iso_curves(c->v_iso_curves, c->nv_iso);
    free(c->u_distinct_knots);
    free(c->u_multiplicities);
    free(c->v_distinct_knots);
    free(c->v_multiplicities);
    free(c->u_iso_params);
    free(c->v_iso_params);
    free(c);
    *cache = nullptr;
}

void free_srevolution_cache(void **cache)
{
    if (!cache || !*cache)
        return;
    srevolution_cache *c = static_cast<srevolution_cache *>(*cache);
    for (int32_t i = 0; c->circles && i < c->ncircles; i++)
        if (c->circles[i])
            free_conic(&c->circles[i]);
    free(c->circles);
    free(c->circle_params);
    free(c);
    *cache = nullptr;
}

void free_tcylinder_cache(void **cache)
{
    if (!cache || !*cache)
        return;
    tcylinder_cache *c = static_cast<tcylinder_cache *>(*cache);
    free(c->sample_params);
    free(c->sample_points);
    free(c);
    *cache = nullptr;
}

psurface_cache *psurface_cache_of(void **cache)
{
    // Zeroed memory means null arrays, zero counts and answers marked as not found, a state
    // free_psurface_cache can already release.
    if (!*cache)
        *cache = calloc(1, sizeof(psurface_cache));
    return static_cast<psurface_cache *>(*cache);
}

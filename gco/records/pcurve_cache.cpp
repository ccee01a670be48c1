// Release of a pcurve's point-inversion cache.
#include "gco/records/pcurve_cache.h"

#include <cstdlib>

void free_pcurve_cache(pcurve_cache **cache)
{
    if (!cache || !*cache)
        return;
    pcurve_cache *c = *cache;
    // The parameters may be the same block as the knots, which must not be freed twice.
    if (c->sample_params != c->distinct_knots)
        free(c->sample_params);
    free(c->distinct_knots);
    free(c->multiplicities);
    free(c->samples);
    free(c);
    *cache = nullptr;
}

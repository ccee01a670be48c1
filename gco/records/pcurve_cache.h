// The point-inversion cache a pcurve carries in its `cache` pointer: its
// distinct knots and a sampling of the curve with first derivatives. Built
// on demand by the inversion and intersection code, dropped by every change
// to the curve and when the curve is freed.
#ifndef QX_GEOMETRY_PCURVE_CACHE_H
#define QX_GEOMETRY_PCURVE_CACHE_H

#include <cstdint>

struct pcurve_cache {
    int32_t ndistinct;        // number of distinct knot values
    double *distinct_knots;   // ndistinct values, ascending
    int32_t *multiplicities;  // multiplicity of each distinct value
    int32_t nsamples;         // number of samples
    double *sample_params;    // nsamples parameters in knot units, ascending; may be
                              // the same block as distinct_knots
    double *samples;          // nsamples x (point, first derivative)
};

// Frees the cache with its arrays and sets *cache to null; a null address or
// a null cache is left alone.
void free_pcurve_cache(pcurve_cache **cache);

#endif

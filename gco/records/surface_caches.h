// Point-inversion caches of the surface records: data derived from the
// geometry (iso curves, circles, generator samples) that lives in the
// record's `cache` pointer until the record changes. The builders live with
// the inversion code; this file fixes the layouts and releases them.
#ifndef QX_GEOMETRY_SURFACE_CACHES_H
#define QX_GEOMETRY_SURFACE_CACHES_H

#include <cstdint>

struct pcurve;
struct conic;

// Answers about the psurface that hold while its poles do: closure and the
// collapse codes, each with the tolerance it was found with (known 0: not
// found yet). They live in the cache so that every change of the surface,
// which drops the cache, drops them too.
struct psurface_answers {
    int32_t closure_known;
    double closure_tol;
    int32_t uclosed, vclosed;
    int32_t degen_known;
    double degen_tol;
    int32_t ucode, vcode;
};

struct psurface_cache {
    int32_t nu_distinct;  // distinct u knots
    double *u_distinct_knots;
    int32_t *u_multiplicities;
    int32_t nv_distinct;  // distinct v knots
    double *v_distinct_knots;
    int32_t *v_multiplicities;
    int32_t nu_iso;  // u iso parameters and curve slots: nu_distinct,
                     // or 2 nu_distinct - 1 with midpoints
    double *u_iso_params;
    pcurve **u_iso_curves;  // nu_iso slots, null where not built
    int32_t nv_iso;         // likewise in v
    double *v_iso_params;
    pcurve **v_iso_curves;
    psurface_answers answers;  // closure and collapse answers
};

// The psurface's cache, made (empty: no iso curves, no answers) when it has
// none; null only when that allocation fails. Iso curves exist once
// u_iso_params is set (build_psurface_cache).
psurface_cache *psurface_cache_of(void **cache);

struct srevolution_cache {
    int32_t ncircles;
    double *circle_params;  // generator parameters of the circles
    conic **circles;        // iso circles at those parameters, owned
};

struct tcylinder_cache {
    int32_t npoints;
    double *sample_params;  // generator parameters
    double *sample_points;  // npoints x 3
};

// Each releases the cache held at *cache with everything it owns and clears
// the pointer; a null cache is left alone.
void free_psurface_cache(void **cache);
void free_srevolution_cache(void **cache);
void free_tcylinder_cache(void **cache);

// Number of iso-curve slots of one direction as a reader recognises it from
// the parameters: 2 n - 1 when they hold inserted midpoints (entry n - 1 is
// more than 1% of the range away from the last distinct knot while entry
// 2 n - 2 is within 1% of it), else n. The release goes by the counts the
// cache stores, never by this.
int32_t psurface_cache_iso_slots(int32_t ndistinct, const double *distinct_knots, const double *iso_params);

#endif

// Every intersection of two curve records, found by sampling the first
// curve, projecting the samples onto the second and refining each place
// where the second curve is crossed or approached and left. Results as in
// curve_intersections.h: count, and two malloc'd arrays (parameters on the
// first curve, on the second) or none.
#ifndef QX_GEOMETRY_SAMPLED_CURVE_INTERSECTIONS_H
#define QX_GEOMETRY_SAMPLED_CURVE_INTERSECTIONS_H

#include <vector>

struct conic;
struct pcurve;

// The common method: curve A (type 2, 3 or 6) at its own parameters
// samples[0 .. n-1] against curve B. Hits come in the order of the samples
// along A, at most two per bracketing interval, apart by at least tol.
// 0, or -1 when an evaluation or allocation fails (outputs cleared).
int intersect_gco_curves(void *a, int type_a, void *b, int type_b, double tol, int nsamples, const double *samples,
                         int *count, double **pa, double **pb);

// The first conic sampled at trunc(2 + its angular span) even parameters.
int intersect_conic_and_conic(const conic *c1, const conic *c2, double tol, int *count, double **p1, double **p2);
// The pcurve sampled at pcurve_intersection_samples (the cache built when
// missing); parameters on the pcurve, then on the conic.
int intersect_pcurve_and_conic(pcurve *pc, const conic *c, double tol, int *count, double **ppc, double **pconic);
int intersect_pcurve_and_pcurve(pcurve *pc1, pcurve *pc2, double tol, int *count, double **p1, double **p2);

// A pcurve's samples for intersections: its cache's, each interval
// quartered. The cache must exist.
std::vector<double> pcurve_intersection_samples(const pcurve *pc);

// How many samples a conic gets: trunc(2 + its angular span), at least two
// (a full circle 8).
int conic_sample_count(const conic *c);
// Even samples over the conic's angular range into out (count values).
void fill_conic_samples(const conic *c, int count, double *out);

#endif

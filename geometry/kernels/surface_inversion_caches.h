// Builders of the point-inversion caches that psurfaces, surfaces of
// revolution and tabulated cylinders carry (layouts in surface_caches.h):
// iso curves of a psurface with their sample caches, the circles swept by
// sample points of a generator, and sample points of a tabulated
// cylinder's generator. Each drops the record's cache first and, when it
// fails, leaves the record with no cache of iso curves, circles or samples.
#ifndef QX_GEOMETRY_SURFACE_INVERSION_CACHES_H
#define QX_GEOMETRY_SURFACE_INVERSION_CACHES_H

struct psurface;
struct srevolution;
struct tcylinder;

// Iso parameters at the distinct knots (the first and last moved 0.1% of
// their interval inwards), with midpoints between them in a direction of
// fewer than 5 distinct knots when the surface is rational or a direction
// is one span of degree above 3. Iso curves at every first to fourth
// parameter (all of them where a direction needs it) and at the last.
// The closure and collapse answers of an old cache are kept. 0, or -1.
int build_psurface_cache(psurface *s);

// The circles at count evenly spaced generator parameters: a conic gives
// 1 + its angle span (whole part) intervals inside its range, a straight
// generator 3 over -0.997 .. 1.997 kept clear of its axis crossing, a
// pcurve npoints - 1 inside its range. 0, or -1 (another generator kind,
// a point on the axis or an allocation failure).
int build_srevolution_cache(srevolution *s);

// Generator points at evenly spaced parameters: a conic 1 + its angle
// span intervals, a string its two ends, a pcurve npoints - 1 intervals.
// 0, or -1.
int build_tcylinder_cache(tcylinder *t);

#endif

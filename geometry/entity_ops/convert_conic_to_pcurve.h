// A conic as a pcurve.
#ifndef QX_GEOMETRY_CONVERT_CONIC_TO_PCURVE_H
#define QX_GEOMETRY_CONVERT_CONIC_TO_PCURVE_H

struct conic;
struct pcurve;

// Arcs and ellipses become exact rational quadratic NURBS (one segment per
// quarter turn at most, knots at the segment angles), parabolas an exact
// quadratic; the curve runs from the conic's start to its end, extents the
// first to the last knot. 0, or -1 with *out null for a hyperbola, an
// unknown kind or an empty range (tol is not needed by the exact forms).
int convert_conic_to_pcurve(const conic *c, double tol, pcurve **out);

#endif

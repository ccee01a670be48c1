// The point of a surface entity nearest to a given point: its (u, v) and
// out9, the foot point with dP/du and dP/dv there (the derivative
// convention of the surface evaluators). Parameters per kind as in
// surface_eval.h. uv holds a start value on input when use_start is 1;
// periodic 1 lets a Newton iteration cross and wrap a closed direction.
// tol is the convergence tolerance in model units (1e-6 to 1e-9).
// Results are 0 or -1.
#ifndef QX_GEOMETRY_SURFACE_PROJECTION_H
#define QX_GEOMETRY_SURFACE_PROJECTION_H

struct psurface;

// Corner inversion first, then start values (control net for degree 1 x 1,
// cached iso curves otherwise), then up to two safeguarded Newton passes
// (the second from iso curves made on the spot), the snap onto a knot of a
// lasting oscillation, and at last the snap onto a collapsed side.
// "  Unsupported surface\n" for a form other than 'n', 's' and 'z'.
int project_point_to_psurface(const double X[3], psurface *s, double tol, int use_start,
                              int periodic, double out9[9], double uv[2]);

#endif

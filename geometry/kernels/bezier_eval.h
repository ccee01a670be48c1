// One rational Bezier segment from homogeneous poles: degree + 1 poles of
// dim + 1 doubles each (x w, y w, z w, w for dim 3; w = 1 when the curve is
// not rational).
#ifndef QX_GEOMETRY_BEZIER_EVAL_H
#define QX_GEOMETRY_BEZIER_EVAL_H

// out (dim doubles) = the point at t by de Casteljau, divided by its weight
// when |w| > 1e-4 (else the homogeneous coordinates as they are). Returns 0.
int eval_rational_bezier_point(const double *hpoles, int dim, int degree, double t, double *out);

// out (2 dim doubles) = the point and its first derivative with respect to
// t. The derivative is taken from the start of the de Casteljau triangle for
// t < 0.95 and from its end otherwise, so that it never divides by a small
// t or 1 - t. Returns 0, or -1 (out zero) when the weight at t is 1e-4 or
// less in size: the curve has no finite point there.
int eval_rational_bezier_deriv(const double *hpoles, int dim, int degree, double t, double *out);

// The segment (degree + 1 poles of dim doubles, weights when rational)
// split at t by de Casteljau, in homogeneous form when rational: left and
// right receive degree + 1 poles each (the left half ends and the right
// half starts at the point at t), lweights and rweights their weights when
// rational (they may be null otherwise). 0, or -1 for a degree below 1, a
// dim outside 1 .. 4 or a missing array.
int subdivide_bezier(const double *poles, const double *weights, int degree, int dim, int rational, double t,
                     double *left, double *right, double *lweights, double *rweights);

#endif

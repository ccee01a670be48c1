// Points and first derivatives of the four conic kinds in their own frame
// (before the conic's orient places them in the world).
//
// With (cx, cy, cz) the centre and th the angle of the major, transverse or
// symmetry axis, a conic point is (cx + X cos th - Y sin th,
// cy + X sin th + Y cos th, cz) with (X, Y) = (r cos t, r sin t) for an arc
// (th not used), (a cos t, b sin t) for an ellipse, (a / cos t, b tan t) for
// a hyperbola and (t^2 / (4 f), t) for a parabola of focal length f (the
// conic's hmajor, as everywhere else in the system). With `normalised` non-zero a
// parameter u maps to t = start (1 - u) + end u; otherwise t = u. The
// derivative is always taken with respect to t itself.
//
// Point evaluators write dim doubles per parameter (x, y, and z = cz when
// dim >= 3); derivative evaluators write the point and then the derivative
// (dz = 0), dim doubles each, so 2 dim per parameter.
#ifndef QX_GEOMETRY_CONIC_LOCAL_H
#define QX_GEOMETRY_CONIC_LOCAL_H

void eval_circle_points_local(const double centre[3], double r, double start, double end, int n, const double *params,
                              int dim, int normalised, double *out);
void eval_ellipse_points_local(const double centre[3], double a, double b, double start, double end, double theta,
                               int n, const double *params, int dim, int normalised, double *out);
void eval_parabola_points_local(const double centre[3], double f, double start, double end, double theta, int n,
                                const double *params, int dim, int normalised, double *out);
void eval_hyperbola_points_local(const double centre[3], double a, double b, double start, double end, double theta,
                                 int n, const double *params, int dim, int normalised, double *out);

void eval_arc_deriv_local(const double centre[3], double r, double start, double end, int n, const double *params,
                          int dim, int normalised, double *out);
void eval_ellipse_deriv_local(const double centre[3], double a, double b, double start, double end, double theta, int n,
                              const double *params, int dim, int normalised, double *out);
void eval_parabola_deriv_local(const double centre[3], double f, double start, double end, double theta, int n,
                               const double *params, int dim, int normalised, double *out);
void eval_hyperbola_deriv_local(const double centre[3], double a, double b, double start, double end, double theta,
                                int n, const double *params, int dim, int normalised, double *out);

#endif

// One Bezier segment fitted to points with both end points and both end
// tangents imposed, and the largest distance of the points from it. The
// conversions of conics and arcs raise the pole count until the deviation
// is below their tolerance.
//
// Points: npoints x dim doubles with parameters in 0 .. 1 (the first 0,
// the last 1); poles: npoles x dim, degree n = npoles - 1.
#ifndef QX_GEOMETRY_CURVE_END_FITTING_H
#define QX_GEOMETRY_CURVE_END_FITTING_H

// P0 = the first point, P1 = P0 + T0 / n, P(n) = the last point,
// P(n-1) = P(n) - T1 / n (T0, T1 the derivatives at the ends); the inner
// poles fit the inner points best (the end points count only through the
// fixed poles). 0; -1, with nothing written, for npoles <= 3, fewer than
// two points, fewer points than poles (five poles or more) or inner
// parameters that leave a pole undetermined.
int fit_bspline_with_end_tangents(const double *points, int npoints, const double *params, const double *T0,
                                  const double *T1, int dim, int npoles, double *poles);

// fit_bspline_with_end_tangents of nsets sets of points at the same
// parameters, solved together: set s's points at s npoints dim, its end
// derivatives at s dim of T0 and T1, its poles at s npoles dim, each as the
// fit of that set alone gives them. 0, or -1 with nothing written.
int fit_bspline_with_end_tangents_sets(const double *points, int nsets, int npoints, const double *params,
                                       const double *T0, const double *T1, int dim, int npoles, double *poles);

// *deviation = the largest distance between a point and the Bezier at the
// point's parameter (end points included). Returns 0.
int calc_fit_max_deviation(const double *points, int npoints, const double *params, int dim, int npoles,
                           const double *poles, double *deviation);

#endif

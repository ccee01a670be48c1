// Surfaces of the store as polynomial patches in power basis, for the
// CATIA V4 surface elements.
#ifndef QX_CATIA4_WRITE_APPROX_SURFACE_CONVERSION_H
#define QX_CATIA4_WRITE_APPROX_SURFACE_CONVERSION_H

// A Bezier net of (degree u + 1) x (degree v + 1) points (x, y, z, u index
// fastest) as power-basis coefficients in the same layout: 0, or -1 when
// it cannot be converted.
int bezier_to_power_patch(const double *net, int degree_u, int degree_v, double *coefficients);
// A (rational) B-spline surface split into npu x npv polynomial patches
// (coefficients per patch (degree u + 1) x (degree v + 1) triples, u index
// fastest, patches with the u index outer); the degrees may change. New
// blocks for the coefficients and the two further outputs, which the
// caller frees. 0, or an error status.
int bspline_to_power_patches(const double *poles, int ncols, int nrows, int *degree_u, int *degree_v,
                             const double *uknots, const double *vknots, int rational, const double *weights,
                             double **coefficients, double **first, double **second, int *npu, int *npv);
int bspline_to_power_patches_opt(const double *poles, int ncols, int nrows, int *degree_u, int *degree_v,
                                 const double *uknots, const double *vknots, int rational, const double *weights,
                                 double **coefficients, double **first, double **second, int *npu, int *npv,
                                 int limit, double tolerance);

#endif

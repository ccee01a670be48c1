// Surfaces of the store as polynomial patches in power basis, for the
// CATIA V4 surface elements: exact for polynomial patches, fitted for
// rational ones (at fixed target degrees, or at the lowest common degrees
// meeting the surface optimisation tolerance).
//
// Poles: nrows rows (along v) of ncols poles (along u), x, y, z each,
// weights apart (one per pole). Knots: the stored vectors (count + degree
// - 1 values). Patch coefficients: (degree u + 1) x (degree v + 1) triples,
// ordered by power of v with the power of u running fastest, lowest first,
// in the patch's local parameters 0 .. 1; patch (a, b) at a npv + b.
#ifndef QX_CATIA4_WRITE_APPROX_SURFACE_CONVERSION_H
#define QX_CATIA4_WRITE_APPROX_SURFACE_CONVERSION_H

// A Bezier net of (degree u + 1) x (degree v + 1) points (x, y, z, u index
// fastest) as power-basis coefficients in the same layout: 0, or -1 for a
// negative degree.
int convert_bezier_patch_to_power_basis(const double *net, int degree_u, int degree_v, double *coefficients);

// The surface cut into Bezier patches at its distinct knots (one pass per
// direction) and each patch in power form. A rational surface (weights that
// differ) is fitted at the target degrees of its kind, written back into
// the degrees; the fits are measured at dense parameters and a deviation
// above the tolerance is reported with the largest one. New blocks for the
// coefficients and the U and V breakpoints (patch count + 1 each), which
// the caller frees. 0, or -1 (nothing handed out) for bad counts or knots
// or a failed fit.
int convert_psurface_to_power_patches(const double *poles, int ncols, int nrows, int *degree_u, int *degree_v,
                                      const double *uknots, const double *vknots, int rational, const double *weights,
                                      double **coefficients, double **ubreaks, double **vbreaks, int *npu, int *npv,
                                      double tolerance);

// The same with rational patches at the lowest common degrees from
// max(degree, 3) up to max_degree that meet the tolerance; the degrees
// reached and a remaining deviation are reported in the progress file.
int approx_psurface_power_patches(const double *poles, int ncols, int nrows, int *degree_u, int *degree_v,
                                  const double *uknots, const double *vknots, int rational, const double *weights,
                                  double **coefficients, double **ubreaks, double **vbreaks, int *npu, int *npv,
                                  int max_degree, double tolerance);

// One rational Bezier patch (homogeneous poles w x, w y, w z, w; rows
// along v, u fastest) as a polynomial patch of degrees m x n: 15 iso-curves
// across v fitted with their end points and end tangents, their poles
// fitted along u with fixed ends. poles: (m + 1) (n + 1) x 3. 0, or -1.
int fit_rational_bezier_patch_poly(const double *hpatch, int degree_u, int degree_v, int m, int n, double *poles);

// The same at the lowest degrees from *m, *n up to max_degree meeting the
// tolerance at the samples (parameters corrected from degree 9 on);
// *deviation = the largest remaining deviation at max_degree (0 when every
// fit met the tolerance). 0, or -1.
int approx_rational_bezier_patch_poly(const double *hpatch, int degree_u, int degree_v, int max_degree,
                                      double tolerance, int *m, int *n, double *poles, double *deviation);

// Largest distance between a rational Bezier patch (homogeneous poles, as
// above) and its power form of degrees m x n (coefficients as above) at
// the dense grid's points, where a fit strays most.
double measure_power_patch(const double *hpatch, int degree_u, int degree_v, const double *coefficients, int m, int n);

// 1 when that measure surely comes out no larger than the tolerance, found
// more cheaply than the measure (bicubic patches at degrees 9 x 9); 0 when
// in doubt.
int power_patch_surely_within(const double *hpatch, int degree_u, int degree_v, const double *coefficients, int m,
                              int n, double tolerance);

// Largest distance of the samples (count x dim, parameters 0 .. 1) from the
// Bezier of order poles; a sample farther than the tolerance gets one
// Newton step of its parameter first. Returns 0.
int calc_fit_deviation_reproject(const double *samples, int count, const double *params, int dim, int order,
                                 const double *poles, double tolerance, double *deviation);

#endif

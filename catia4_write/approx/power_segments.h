// B-spline and NURBS curves as polynomial segments in power form, the form
// of the CATIA V4 curve elements: exact for polynomial pieces, fitted for
// rational ones (end points and end tangents kept), measured densely and
// split where a fit misses its tolerance.
//
// Poles: npoles x dim doubles (Cartesian), weights apart (one per pole).
// Knots: the stored vector of npoles + degree - 1 values.
// Coefficients: per segment degree + 1 vectors of three doubles (the third
// 0 for dim 2), lowest power first, in the segment's local parameter 0 .. 1.
#ifndef QX_CATIA4_WRITE_APPROX_POWER_SEGMENTS_H
#define QX_CATIA4_WRITE_APPROX_POWER_SEGMENTS_H

struct power_segments {
    double *coeffs;  // heap; nseg (degree + 1) vectors of three doubles
    double *breaks;  // heap; nseg + 1 breakpoints
    int nseg;
    int degree;
    int split;         // rational segments split because their fit missed the tolerance
    double max_error;  // largest measured deviation of a fitted segment; 0 when exact
};

void free_power_segments(power_segments *s);

// Exact conversion of a polynomial curve; a rational one is fitted at
// degree 9 (input degree up to 2) or 11 and every fit measured at dense
// parameters against the tolerance (a segment that misses it is halved, at
// most eight times). 0, or -1 (nothing held) for bad counts, a weight at an
// end of a rational segment of 1e-4 or less, or a failed fit.
int convert_bspline_to_power_segments(const double *poles, int npoles, int degree, const double *knots, int rational,
                                      const double *weights, int dim, double tolerance, power_segments *out);

// The same, rational segments at the lowest common degree from
// max(3, degree) up to 9 that meets the tolerance; a curve of degree above
// 9 keeps its degree. -1 when a fit fails.
int approx_bspline_power_segments(const double *poles, int npoles, int degree, const double *knots, int rational,
                                  const double *weights, int dim, double tolerance, power_segments *out);

// One rational Bezier (degree + 1 homogeneous poles of dim + 1 doubles:
// w x, w y, [w z,] w) as a polynomial of the target degree through 15
// samples, end points and end derivatives exact: target + 1 power
// coefficient vectors of three doubles. 0, or -1.
int fit_rational_bezier_poly(const double *hpoles, int degree, int dim, int target, double *coeffs);

// The fitted Bezier poles (target + 1 groups of dim doubles) of that
// polynomial, with its 15 samples (dim doubles each) and their parameters.
int fit_rational_bezier_poles(const double *hpoles, int degree, int dim, int target, double *poles, double *samples,
                              double *params);

// The 15 samples and parameters of that fit, with the exact end
// derivatives D0, D1 (dim doubles each) the fit keeps. 0, or -1 (as that
// fit refuses).
int rational_bezier_fit_samples(const double *hpoles, int degree, int dim, double *samples, double *params, double *D0,
                                double *D1);

// The same at the lowest degree from *target up to 9 whose largest
// deviation at the samples is below the tolerance (*target is raised; at 9
// the fit is taken as it is). *deviation = that deviation. 0, or -1.
int approx_rational_bezier_poly(const double *hpoles, int degree, int dim, int *target, double tolerance,
                                double *coeffs, double *deviation);

// Merges segments whose chord and first derivative are both below the
// tolerance into a neighbour; a lone short segment leaves none.
void remove_short_power_segments(double *coeffs, double *breaks, int *nseg, int degree, int dim, double tolerance);

// Largest distance between the rational Bezier and the power-form
// polynomial at 57 parameters of the segment.
double measure_power_segment(const double *hpoles, int degree, int dim, const double *coeffs, int cdegree);

#endif

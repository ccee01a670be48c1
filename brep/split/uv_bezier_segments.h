// Edge uv curves broken into polynomial Bezier segments, so that their
// crossings with an iso-parameter line can be searched segment by segment.
// Segments are stored one after another, degree + 1 poles of three doubles
// each (a segment's last pole repeats as the next one's first); the
// breakpoints are the curve's distinct knot values, nseg + 1 of them.
#ifndef QX_BREP_SPLIT_UV_BEZIER_SEGMENTS_H
#define QX_BREP_SPLIT_UV_BEZIER_SEGMENTS_H

struct pcurve;

// The uv curve's segments with absolute poles (the origin added), decomposed
// within 1e-5 where it is rational. The arrays are heap blocks the caller
// frees. 0, or -1 (both null) for a curve without knots (other than a
// single Bezier), a bad degree or a failed decomposition.
int uv_curve_to_bezier_segments(const pcurve *pc, double **poles, double **breaks, int *nseg, int *degree);

// The segments of a B-spline of n poles (three doubles each) of degree p on
// its stored knots (n + p - 1 values, the end values p times), weights used
// when rational. A rational curve is replaced segment by segment by
// polynomial ones within tol, of one degree up to 9 for all. 0, or -1 (both
// arrays null).
int bspline_to_bezier_segments(const double *points, int n, int p, const double *knots, int rational,
                               const double *weights, double tol, double **poles, double **breaks, int *nseg,
                               int *out_degree);

// out_poles (room for max_degree + 1 poles of dim doubles) = a polynomial
// Bezier within tol of the rational segment at its 15 samples, with its end
// derivatives, from degree *io_degree (at least 3) raised by one at a time
// up to max_degree; *io_degree is the degree reached, which may still miss
// tol at max_degree. 0, or -1 when no fit could be made.
int fit_bezier_to_rational_segment(const double *poles, const double *weights, int degree, double tol, int max_degree,
                                   int dim, int *io_degree, double *out_poles);

#endif

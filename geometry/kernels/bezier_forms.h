// Bezier segments: a 2D rational evaluator, the point and derivative of a
// polynomial Bezier of any dimension, the normal-equation rows of
// least-squares Bezier fits with fixed ends, and the power basis.
#ifndef QX_GEOMETRY_BEZIER_FORMS_H
#define QX_GEOMETRY_BEZIER_FORMS_H

// Point and first derivative of a 2D Bezier of degree + 1 homogeneous poles
// (X = x w, Y = y w, W): out = x, y, dx/dt, dy/dt. The derivative is that of
// X and Y divided by W(t), exact for unit weights. Returns 0, or 1 (with a
// line in the run log at the debug level, nothing on standard output) when
// the degree is above 20; a negative degree also gives 1.
int eval_2d_bezier(const double *poles, int degree, double t, double out[4]);

// Rows of the normal equations of a least-squares Bezier fit of npoles
// poles (degree p = npoles - 1) with fixed end poles through the data
// parameters t[0 .. m-1]: matrix[(b - 1) npoles + e] for the interior
// poles b = 1 .. p - 1 and every pole e, summed over the interior data
// points; the row's own binomial factor is left out. powers_t and
// powers_1t receive t^e and (1 - t)^e, e = 0 .. p, rows of m doubles.
// Returns 0, or -1 (nothing written) for fewer than 2 or more than 1000
// poles (beyond the binomial table).
int build_bezier_fit_matrix(int m, const double *t, int npoles, double *matrix, double *powers_t, double *powers_1t);

// The same rows for a fit of order poles that also fixes the end tangents:
// M[j order + c] for the inner poles j + 2, j = 0 .. order - 5, with T and U
// the power tables (order rows of nparams doubles) kept for the caller's
// right-hand sides. Returns 0 (no row for order 4 or less), or -1 for more
// than 1000 poles.
int calc_bernstein_basis(int nparams, const double *t, int order, double *M, double *T, double *U);

// Point and first derivative with respect to t (out: 2 m doubles) of the
// Bezier of degree d with poles (d + 1) x m doubles. Degree 0 gives the pole
// and a zero derivative.
void eval_bezier_deriv(const double *poles, int d, int m, double t, double *out);

// The power-basis coefficients a_0 .. a_degree (degree + 1 groups of dim
// doubles) of the Bezier with poles (degree + 1 groups of dim doubles) on
// 0 .. 1.
void convert_bezier_to_power_basis(const double *poles, int degree, int dim, double *coeffs);

#endif

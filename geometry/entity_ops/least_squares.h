// Linear least squares by Householder QR, the solver under the curve and
// surface fits: the fit's own collocation rows are reduced, not its normal
// equations, so that a fit keeps the accuracy its data allows (the normal
// equations square the condition number, and high-degree Bernstein and
// B-spline fits with clustered parameters lose every digit there).
#ifndef QX_GEOMETRY_LEAST_SQUARES_H
#define QX_GEOMETRY_LEAST_SQUARES_H

// A (m x n, row-major, m >= n) and B (m x nrhs, row-major) are overwritten.
// X (n x nrhs) minimises |A X - B| column by column. -1 when m < n or A is
// rank-deficient: a column whose remaining part is below 1e-13 of the
// largest column of A (its parameters leave a pole undetermined).
int solve_least_squares_qr(double *A, int m, int n, double *B, int nrhs, double *X);

// The same in two halves, for one A and many B: the factoring overwrites A
// with R on and above its diagonal and the reflections below it, v0 and vv
// (n values each) their first entries and squared lengths (0 or less: no
// reflection), 0 or -1 as above; the solving half overwrites B and gives
// X exactly as solve_least_squares_qr does.
int factor_least_squares_qr(double *A, int m, int n, double *v0, double *vv);
void solve_factored_least_squares(const double *A, int m, int n, const double *v0, const double *vv, double *B,
                                  int nrhs, double *X);

#endif

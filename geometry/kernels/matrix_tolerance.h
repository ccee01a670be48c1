// Element-wise comparison of 3x3 matrices within a tolerance.
#ifndef QX_GEOMETRY_MATRIX_TOLERANCE_H
#define QX_GEOMETRY_MATRIX_TOLERANCE_H

// 1 when every element of A lies within tol of the same element of B
// (row-major, nine doubles each), else 0.
int util_matrix3_equal_tol(const double A[9], const double B[9], double tol);

#endif

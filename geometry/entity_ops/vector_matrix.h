// Vector, matrix, line and plane arithmetic shared by all geometry code.
//
// A vector or point is three consecutive doubles; a 3x3 matrix is nine
// doubles, row-major (M[i][j] is value 3i + j). Two products are in use and
// each function says which: M . v (column vector, result_i = sum_j M[i][j] v_j)
// maps local coordinates to world coordinates for a frame whose columns are
// its axes; v . M (row vector, result_j = sum_i v_i M[i][j]) is how a 4x3
// transform maps points. Functions that take a 3x3 matrix read only its
// first nine values, so a 4x3 transform may be passed.
//
// Statuses are 0 for success and -1 for failure, except the two line
// intersections, which return 1 (found) or 0 (not found). Nothing here keeps
// state or writes messages.
#ifndef QX_GEOMETRY_VECTOR_MATRIX_H
#define QX_GEOMETRY_VECTOR_MATRIX_H

#include "gco/records/record_vectors.h"

// ---- vectors (normalising, cross products and norms: record_vectors.h) -----

// v becomes v / |v|, or (0, 0, 0) when |v| < 1e-5.
void util_normalise_vector_or_zero(double v[3]);
// The same as util_cross_product.
void util_cross_vectors(const double a[3], const double b[3], double out[3]);
void util_dot_product(const double a[3], const double b[3], double *out);
double util_dot_vector_point(const double a[3], const double b[3]);
void util_vector_length(const double v[3], double *out);
void util_subtract_vectors(const double a[3], const double b[3], double out[3]);
// out = a + b (out may be a or b); returns the third component of the sum.
double util_add_vectors(const double a[3], const double b[3], double out[3]);
void util_copy_vector(const double src[3], double dst[3]);
void util_swap_doubles(double *a, double *b);
void util_swap_ints(int *a, int *b);

// ---- points and distances --------------------------------------------------

// out = |a - b|. The three names are one operation.
void util_point_distance(const double a[3], const double b[3], double *out);
void util_distance_3d(const double a[3], const double b[3], double *out);
void util_calc_distance(const double a[3], const double b[3], double *out);
// out = the distance between the two points of a six-double segment.
void util_segment_length(const double segment[6], double *out);

// ---- 3x3 matrices ----------------------------------------------------------

int util_identity_matrix3(double M[9]);
// out = A . B (out may be A or B).
void util_multiply_matrix3(const double A[9], const double B[9], double out[9]);
// out = M . v (out may be v).
void util_matrix3_times_vector(const double M[9], const double v[3], double out[3]);
// out = M . v; c0, c1, c2 receive the columns of M.
void util_matrix3_times_vector_cols(const double v[3], const double M[9], double out[3], double c0[3], double c1[3],
                                    double c2[3]);
// v = v . M.
void util_vector_times_matrix3(double v[3], const double M[9]);
// Each of n packed points p becomes p . M. Returns 0.
int util_vectors_times_matrix3(double *points, int n, const double M[9]);
void util_matrix3_determinant(const double M[9], double *out);
// 1 when some element of M Mt differs from the identity's by more than tol
// (or is not a number), else 0.
int util_matrix3_check_orthogonal(const double M[9], double tol);
// 1 when every element of A and B differs by at most 1e-6, else 0.
int util_matrix3_equal(const double A[9], const double B[9]);
// Orthonormal frame from an x direction and an approximate y direction:
// x is normalised in place, z = unit(x x y), y = unit(z x x) (tol 1e-9);
// M gets x, y, z as columns and local = (p.x, p.y, p.z). -1 when a step fails.
int util_make_orthonormal_axes(const double p[3], double x[3], double y[3], double local[3], double M[9]);
// M = rotation by angle (radians) about a unit axis, counter-clockwise under
// M . v. -1 unless the axis length is 1 within 1e-10.
int util_axis_angle_matrix(double angle, const double axis[3], double M[9]);

// ---- angles ----------------------------------------------------------------

// The angle between a and b in [0, pi]; 0 when |a| |b| < 1e-6.
double util_angle_between_vectors(const double a[3], const double b[3]);
// Angle of the direction A - B from the x axis, in [0, 2 pi) turning through
// y; opposite = angle + pi (not reduced).
void util_direction_angle(const double A[3], const double B[3], double *angle, double *opposite);
// Matrix of rotation angles (a, b, c): under p . M it turns p about x by a,
// then about y by b, then about z by c.
void util_euler_angles_to_matrix(const double angles[3], double M[9]);
// Tries the eight combinations of the candidates (a0, a1, b0, b1, c0, c1),
// a outermost and c innermost; found = 1 at the first whose matrix equals M.
void util_find_euler_angles(const double M[9], const double candidates[6], double angles[3], double work[9],
                            int *found);
// Angles whose matrix equals M within 1e-6 per element; 0, or -1.
int util_matrix_to_euler_angles(const double M[9], double angles[3]);

// ---- lines and planes ------------------------------------------------------

// Foot of P on the infinite line A B over the first ndim (2 or 3)
// coordinates; a line shorter than sqrt(1e-13) gives the nearer end.
void util_project_point_to_line(const double A[3], const double B[3], const double P[3], int ndim, double foot[3],
                                double *t, double *dist);
// Lines P + t1 d1 and Q + t2 d2 in x, y: 1 with the crossing, 0 when a
// direction is shorter than 1e-6 or the lines are parallel (outputs untouched).
int util_intersect_lines_2d(const double P[2], const double d1[2], const double Q[2], const double d2[2], double *t1,
                            double *t2, double X[2]);
// The crossing of two 3D lines, or the closest points of skew lines; X is
// on the first line. 1, or 0 when parallel or degenerate.
int util_intersect_lines_3d(const double P[3], const double d1[3], const double Q[3], const double d2[3], double *t1,
                            double *t2, double X[3]);
// The line through P along d meets the plane through O with normal n at X;
// -1 when d or n is degenerate or the line is parallel to the plane.
int util_intersect_line_plane(const double P[3], const double d[3], const double O[3], const double n[3], double X[3]);
// The common point of three planes (point, unit normal); -1 when two are
// parallel or the three have no single common point.
int util_intersect_three_planes(const double P1[3], const double N1[3], const double P2[3], const double N2[3],
                                const double P3[3], const double N3[3], double X[3]);

// ---- small dense linear systems --------------------------------------------

// Solves the n x (n + 1) augmented system a (destroyed) by elimination with
// partial pivoting; -1 when it is singular.
int util_solve_linear_system(double *a, int n, double *x);
// inverse = A^-1 for the n x n row-major A, by Gauss-Jordan elimination with
// partial pivoting; -1 when A is singular (or the work area cannot be had).
int util_invert_matrix(const double *A, int n, double *inverse);

// ---- sorting and searching -------------------------------------------------

// Stable ascending sorts (bubble sort, stops after a pass without exchange).
void util_sort_doubles(double *array, int n);
void util_sort_ints(int *array, int n);
// Sorts keys ascending and moves values along with them.
void util_sort_int_pairs(int *keys, int *values, int n);
// index of key in the ascending array; -1 when absent or out of range.
int util_bsearch_int(int key, const int *array, int n, int *index);

#endif

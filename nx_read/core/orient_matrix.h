// The orientation of the plane through three points as a row-by-row 3 x 3
// matrix: how the cutting-plane symbols, the stroking readers and the curve
// readers place a text or a frame that lies in such a plane.
#ifndef QX_NX_READ_CORE_ORIENT_MATRIX_H
#define QX_NX_READ_CORE_ORIENT_MATRIX_H

// Rows u, v and n: n the unit vector of (p1 - p0) x (p2 - p0), v the unit
// vector of p2 - p0, u = v x n. 1 made; -1 when the points span no plane
// (coincident or collinear, as create_3pt_plane judges them), out untouched.
// With debug output on, the plane is listed.
int create_3pt_orient_matrix(const double p0[3], const double p1[3], const double p2[3], double out[9]);

#endif

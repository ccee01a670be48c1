// Planar geometry made from other data: the least-squares plane of a
// psurface's control net when the net is flat within a tolerance, and a
// plane with a one-loop parallelogram face on it.
#ifndef QX_GEOMETRY_PLANE_FITTING_H
#define QX_GEOMETRY_PLANE_FITTING_H

struct psurface;
struct plane;
struct face;

// The normal is the direction of least spread of the poles about their
// centroid (the eigenvector of the smallest eigenvalue of their scatter
// matrix), turned so that its components sum to a positive value; the
// plane lies mid-way in the slab the poles span, which must be at most
// 2 tol thick. uvec is the direction from the first pole towards the
// middle pole of the last row, within the plane. 0 with *out, or -1
// (nothing made) when the net is not flat or no frame can be formed.
int fit_plane_to_psurface_poles(const psurface *s, double tol, plane **out);

// A plane through P with unit side directions A and B, and a face of one
// loop of four straight u,v edges (edges[0..3], directions 1, 1, -1, -1):
// the parallelogram P, P + wA, P + wA + hB, P + hB whatever the angle
// between A and B. -1 (with four report lines) for parallel A and B.
int create_parallelogram_face(const double P[3], const double A[3], const double B[3], double w, double h, int solid,
                              int surface, const int edges[4], int dirn, plane **plane_out, face **face_out);

#endif

// Planes from points and from flat control nets, and how two planes lie.
#ifndef QX_GEOMETRY_PLANE_RELATIONS_H
#define QX_GEOMETRY_PLANE_RELATIONS_H

struct psurface;
struct plane;

// The plane through p1, p2, p3: normal unit((p2 - p1) x (p3 - p1)), uvec
// from p1 towards p2 made perpendicular to p1..p3, vvec from p1 towards
// p3. -1 for coincident or collinear points.
int create_3pt_plane(const double p1[3], const double p2[3], const double p3[3], plane **out);

// The least-squares plane of the net (fit_plane_to_psurface_poles), or
// else the plane of the net's first pole and two spanning directions when
// every pole lies within tol of it; -1 when the net is not flat.
int plane_from_psurface_poles(const psurface *s, plane **out, double tol);

// 1 the same plane record (origins and axes within tol), 2 coincident, 3
// parallel and apart by more than tol, 0 otherwise (or a plane without a
// normal).
int check_planes_coincident(const plane *p, const plane *q, double tol);

#endif

// Points and B-spline edge curves moved onto the intersection of two
// surfaces (or onto one surface).
#ifndef QX_BREP_CHECK_SURFACE_INTERSECTION_POINTS_H
#define QX_BREP_CHECK_SURFACE_INTERSECTION_POINTS_H

struct gco_data;
struct pcurve;

// Moves P onto the intersection line of surfaces a and b (Newton steps in
// a's tangent plane towards b, with backtracking), within tol: 0 with P,
// the two unit normals and the uv points there; -1 when a projection or a
// normal fails or the steps do not settle in 55 iterations (then P and the
// uv points hold the best point found, when one was). With use_uv the
// given uv points start the first projections.
int point_to_surface_intersection(gco_data *entries, int a, int b, double tol, double P[3], double na[3], double nb[3],
                                  double uva[2], double uvb[2], int use_uv);

// The midpoint of a at uva and b at uvb when the two lie within tol: 0, else
// -1.
int midpoint_if_surfaces_meet(gco_data *entries, int a, int b, const double uva[2], const double uvb[2], double tol,
                              double out[3]);

// Writes n poles (x, y, z each, weights when given, else 1) into the
// pcurve's record relative to its origin: in place when the record holds
// room for them, else into new pole and knot arrays (nk knots) that replace
// its own. The evaluation cache is dropped. -1 when memory runs out
// (record unchanged).
int write_pcurve_poles(pcurve *pc, int n, const double *poles, const double *weights, const double *knots, int nk);

// Moves the poles of the B-spline (n poles of the given degree, stored
// knots n + degree - 1, weights when rational) until the curve lies within
// tol of surface a, or of the intersection of a and b (b -1 for one
// surface), inserting knots where it stays off (to level 9). On the last
// level the pcurve record receives the poles (and new arrays when the pole
// count grew). 0 when every point tested lies within tol; -1 when not, or a
// point cannot be placed (nothing written); -2 when the work bound was
// reached (nothing written). poles is changed in place.
int massage_curve_to_surfaces(gco_data *entries, int a, int b, pcurve *pc, double tol, int n, int degree,
                              const double *knots, double *poles, const double *weights, int rational, int depth);

#endif

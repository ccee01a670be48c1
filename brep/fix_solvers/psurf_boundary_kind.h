// One boundary row or column of a polynomial surface's pole net rewritten
// to run along its constraint curve between its two (already fixed)
// corners, by the curve's kind: a line exactly through the corners, a
// conic arc as exact rational poles refined to the boundary's knots, a
// pcurve copied pole for pole when it has the boundary's structure and
// fitted otherwise.
//
// Common arguments: the psurface and the boundary code (1, 2 columns; 3, 4
// rows); the sense (+1 the curve runs with the boundary's parameter, -1
// against it); tol; the first and second corner points A and B (model
// space, A at the boundary's first pole); the boundary's pole count n,
// degree p and stored knots (n + p - 1 values); its poles, four doubles
// each (x, y, z with the origin added, weight). Each returns 0 when the
// boundary's poles were replaced, non-zero with the surface unchanged.
#ifndef QX_BREP_FIX_SOLVERS_PSURF_BOUNDARY_KIND_H
#define QX_BREP_FIX_SOLVERS_PSURF_BOUNDARY_KIND_H

struct gco_block;
struct pcurve;
struct psurface;
struct string;

// The boundary's poles projected onto the line through A and B, refused
// when A or B lies more than 0.001 off the string's line or the sense
// disagrees with their order on it. The string's points are moved onto the
// corners' line when they lie more than tol off it.
int fix_psurf_edge_string(psurface *s, int code, string *line, int sense, double tol, const double A[3],
                          const double B[3], int n, int p, const double *knots, const double *poles);

// An arc or ellipse from A to B as a rational quadratic, raised to degree p
// and refined to the boundary's knots. A boundary that is not quadratic of
// three poles, or an arc of 2 pi / 3 or more (whose middle weight would
// fall towards zero), goes through the conic's exact pcurve and the pcurve
// fix; the pcurve then replaces the conic as the constraint curve (kind 6).
// A snapped end also turns the constraint curve into its pcurve. -1 for
// another kind.
int fix_psurf_edge_conic(gco_block *store, psurface *s, int code, void **curve, int *kind, int sense, double tol,
                         const double A[3], const double B[3], int n, int p, const double *knots, const double *poles);

// The pcurve's poles taken directly when it has the boundary's degree, pole
// count and (scaled) knots and its ends on the corners; otherwise the
// boundary fitted to it. A pcurve made on a neighbour's boundary (mark
// 1012) is replaced, after a successful fit, by the surface's new boundary
// curve.
int fix_psurf_edge_pcurve(gco_block *store, psurface *s, int code, pcurve **pc, int sense, double tol,
                          const double A[3], const double B[3], int n, int p, const double *knots, const double *poles);

// A Bezier of degree p (p + 1 homogeneous poles of four doubles, its
// stored knots p copies of the first target knot and p of the last) given
// the interior target knots by knot insertion until it has n poles; poles
// and knots need room for n poles (n + p - 1 knots). 0.
int refine_curve_to_knots(int p, int n, double *poles, double *knots, const double *target);

#endif

// The corners of a polynomial surface's pole net and the vertices of its
// constrained boundary edges put onto the boundaries' constraint curves
// before the net is reshaped: a corner on two constrained boundaries goes
// to where the two constraining surfaces meet, a vertex already on one
// boundary's curve slides along it to where the second one meets it.
//
// Boundary codes 1 u-min (first column), 2 u-max (last column), 3 v-min
// (first row), 4 v-max (last row); the per-boundary arrays are indexed by
// code - 1. Corners 0 (first row, first column), 1 (first row, last
// column), 2 (last row, first column), 3 (last row, last column), as model
// points of twelve doubles. Curve kinds 2 conic, 3 string, 6 pcurve.
#ifndef QX_BREP_FIX_SOLVERS_PSURF_CORNER_FIXES_H
#define QX_BREP_FIX_SOLVERS_PSURF_CORNER_FIXES_H

#include "brep/check/solid_gaps.h"

struct gco_block;

// Each corner projected onto the constraint curves of its two boundaries
// (a pcurve foot only within the curve's range widened by 1/20 each way):
// both found, the midpoint of the feet moved onto the intersection of the
// two constraining surfaces (the midpoint itself when they meet too flat);
// one found, its foot; none, the corner stays. 0; -1 when a constrained
// boundary's curve is of another kind, with every corner as it was.
int fix_psurf_corners(gco_block *store, const int bnd_fixed[4], void *const bnd_curve[4], const int bnd_kind[4],
                      const int bnd_surf[4], double corners[12], double tol);

// P moved onto the intersection of surfaces a and b (projections at tol x
// 0.01, the steps at tol). 0; -1 with P unchanged when a projection or a
// normal fails, the surfaces meet at a sine below 0.17, or the steps do
// not settle.
int intersect_corner_constraint_surfaces(gco_block *store, int a, int b, double tol, double P[3]);

// The edge's two vertices put onto the constraint curve of its boundary
// (constraining surface surf), their rows recording on which boundary
// curves they lie (ctype 1, then 3 with the second). 0 when both were
// processed; when a vertex stops the work, 0 if it lay within tol of surf,
// else -1. The curve and kind come back unchanged.
int fix_psurf_edge_vertices(gco_block *store, const edge_data *edge, vertex_data *verts, void **curve, int *kind,
                            int surf, double tol);

// 0 when t lies near an end of the curve (a conic within 0.1 of its angle
// range of an end, a pcurve within 0.1 of its range, a string within 0.001
// of 0 or 1), else -1.
int check_param_near_curve_end(void *curve, int kind, double t);

// The point and first derivative (six doubles) of a curve record of kind
// 2, 3 or 6 at its own parameter t. 0, or -1.
int psurf_curve_point_deriv(void *curve, int kind, double t, double out[6]);

#endif

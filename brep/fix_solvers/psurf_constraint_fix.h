// A polynomial surface of a solid reshaped so that each boundary of its
// pole net that has a constraint curve runs along it: corners and the
// boundary edges' vertices put on the curves, the whole net deformed so
// that its corners land where they must, each constrained boundary
// rewritten by the curve's kind, and each boundary edge's curve replaced by
// a trimmed copy of its constraint curve.
//
// Per-boundary arrays of four, indexed by boundary code - 1 (1 u-min, 2
// u-max, 3 v-min, 4 v-max): bnd_fixed (1 when the boundary has a curve),
// bnd_edge (edge row of its edge, -1 none), bnd_kind and bnd_curve (the
// constraint curve record and its kind, 2 conic, 3 string, 6 pcurve; a fix
// may replace it by a pcurve, freeing the old one), bnd_surf (the
// constraining surface), bnd_dir and bnd_param (not used here).
#ifndef QX_BREP_FIX_SOLVERS_PSURF_CONSTRAINT_FIX_H
#define QX_BREP_FIX_SOLVERS_PSURF_CONSTRAINT_FIX_H

#include "brep/prep/fixer_tables.h"

struct gco_block;
struct psurface;

// The surface of constraint row `row`, fixed as above. 0 when done (also
// when a boundary could not be rewritten: its corner poles are then set);
// -1 when the surface is no psurface or a projection or evaluation the fix
// depends on fails (boundaries done before keep their changes). The face
// table is not used.
int fix_psurf_to_constraint_curves(gco_block *store, int row, constraint *table, face_data *faces, edge_data *edges,
                                   vertex_data *verts, const int bnd_fixed[4], const int bnd_edge[4], int bnd_kind[4],
                                   void *bnd_curve[4], const int bnd_surf[4], const int bnd_dir[4],
                                   const double bnd_param[4], double tol);

// The boundary fix by the curve's kind (2 conic, 3 string, 6 pcurve; -1
// for another). It works on a copy of the surface and puts the copy into s
// only when the boundary was rewritten, so a fix that fails part-way
// leaves the net as it was. 0 when the boundary's poles were replaced.
int fix_psurf_edge(gco_block *store, psurface *s, int code, void **curve, int *kind, int sense, double tol,
                   const double A[3], const double B[3], int n, int p, const double *knots, const double *poles);

// Every pole moved by the bilinear blend, over chord-length parameters of
// the outer rows and columns, of the displacements that put each flagged
// corner pole on its corner point (corners as in the header comment of
// psurf_corner_fixes.h). Weights stay.
void deform_psurf_net_to_corners(psurface *s, const double corners[12], const int move[4]);

// The edge's curve replaced by a copy of the constraint curve trimmed
// between the edge's vertices (their rows' boundary-curve parameters
// brought up to date), running from the start vertex to the end vertex.
// 0; -1 when a projection fails, a vertex lies farther than 0.01 / units
// from the curve, the kind is not 2, 3 or 6, or the range cannot be set.
int fix_psurf_edge_curve(gco_block *store, const edge_data *edge, vertex_data *verts, void *curve, int kind, int sense);

#endif

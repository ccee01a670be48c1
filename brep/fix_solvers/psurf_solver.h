// The psurface constraint solver: a polynomial-surface face of a solid
// made to meet the faces solved before it along its four parameter
// boundaries. Each face solved before gives at most one target curve for
// the boundary it meets (an iso curve of the neighbour, the shared edge
// carried onto the neighbour, or this surface's boundary pushed into a
// neighbouring plane); the constraint-curve fix moves the net onto the
// targets, and the corners left free are snapped onto nearby vertices.
#ifndef QX_BREP_FIX_SOLVERS_PSURF_SOLVER_H
#define QX_BREP_FIX_SOLVERS_PSURF_SOLVER_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// Row `row` of the constraint table (its face row has the same index),
// with the fixer's fine tolerance. Called for every psurface row, also
// without rows before it. A type-10 twin pair is split instead (the row
// with one row before it; 0 for the other). 0 when done; -1 for a
// constraint whose code on this surface is no boundary, or a target curve
// that cannot be made; otherwise the first non-zero result of the
// constraint-curve fix or the corner snap.
int solve_psurf_constraints(gco_block *store, int row, constraint *table, face_data *faces, edge_data *edges,
                            vertex_data *verts, double fix_tol);

// The iso curve of psurface surf in direction dir (1 constant u, 2
// constant v) through the two vertices of rows ends[0] and ends[1],
// trimmed to them: a new pcurve (*kind 6) the caller frees. 0; -1 when a
// vertex cannot be projected, the two lie more than 0.01 apart in the held
// parameter, or the curve cannot be made or trimmed (nothing made).
int psurf_iso_curve_through_vertices(gco_block *store, int surf, int dir, const int ends[2], const vertex_data *verts,
                                     int *kind, void **curve);

#endif

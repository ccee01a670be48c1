// A polynomial surface's boundary along an edge moved onto the edge's other
// surface: the boundary raised to degree 3, given knots at the edge's ends
// when the edge covers only part of it, offset where a vertex cannot move,
// fitted onto the other surface, and its iso curve made the edge's curve.
#ifndef QX_BREP_FIX_PASSES_PSURF_BOUNDARY_MOVE_H
#define QX_BREP_FIX_PASSES_PSURF_BOUNDARY_MOVE_H

#include "brep/check/solid_gaps.h"

struct gco_block;
struct psurface;

// The boundary of psurf for the form (1..4) along the edge moved onto
// surface `other`; then the edge's curve is the new boundary iso curve
// between its vertices, and vertices on two surfaces sit on it. Runs again
// (depth + 1, three runs in all) while a vertex is farther than tol from
// the new curve; callers pass depth 0. 0 done; -1 when the degree cannot
// be raised, the iso curve cannot be made or inverted onto, the trim fails
// or the edge's curve is of another kind; otherwise the fit's result. The
// surface changes only when the fit succeeds.
int fix_psurf_boundary_to_surface(gco_block *store, double tol, int psurf, int form, int other, const edge_data *edge,
                                  const vertex_data *verts, int depth);

// Raises the degree of every row (direction 1, the u degree) or column
// (any other direction, the v degree) by `increase`. 0, or -1 with the
// surface unchanged.
int raise_psurface_degree(psurface *s, int direction, int increase);

// Inserts the values with their multiplicities into the u (v) knots of a
// NURBS psurface across its whole net. 0; -1 for another form or a
// multiplicity above the degree (the surface unchanged).
int insert_psurface_knots_u(psurface **s, const double *values, const int *mults, int count);
int insert_psurface_knots_v(psurface **s, const double *values, const int *mults, int count);

#endif

// The corner poles of a polynomial surface whose two boundaries were left
// without a constraint curve snapped onto a nearby vertex of one of those
// boundaries' edges, so that the surface's corner and the solid's vertex
// coincide. The last step of the psurface solver, also for faces without
// any constraint.
#ifndef QX_BREP_FIX_SOLVERS_PSURF_CORNER_SNAP_H
#define QX_BREP_FIX_SOLVERS_PSURF_CORNER_SNAP_H

#include "brep/check/solid_gaps.h"

struct gco_block;
struct psurface;

// Each corner whose two boundaries (bnd_fixed, indexed by boundary code -
// 1: u-min, u-max, v-min, v-max) are both unconstrained: its pole put on a
// vertex of the first boundary's edge within sqrt(0.0006) / units, else on
// one of the second's (bnd_edge -1: no edge). -1 when surf is no psurface,
// else 0.
int fix_psurf_vertex_corners(gco_block *store, int surf, const edge_data *edges, const vertex_data *verts,
                             const int bnd_fixed[4], const int bnd_edge[4]);

// The pole (col, row) of psurf put on the edge's start vertex, else its end
// vertex, when strictly closer than sqrt(tol2) (the weight stays). 1 when
// moved, -1 otherwise.
int snap_psurf_corner_pole(const edge_data *edge, const vertex_data *verts, gco_block *store, psurface *psurf, int col,
                           int row, double tol2);

#endif

// Plane fixes against another plane: a planar face made the same plane as
// a neighbouring one, or coplanar with it, and the edges it shares with
// that neighbour moved into it; a further plane dependency of a plane
// fixed already only moves the edges shared with that face.
//
// Each fix takes the store, the face's row in the constraint table, the
// table, the gco id of the face's PLANE, the index of one constraint in the
// row (its gco_id the other surface), and the face, edge and vertex rows.
#ifndef QX_BREP_FIX_SOLVERS_PLANE_PLANE_FIXES_H
#define QX_BREP_FIX_SOLVERS_PLANE_PLANE_FIXES_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// The plane takes the other plane's coefficients, origin and axes. The sum
// of refit_plane_edge over the shared edges (0 when none), or -1 when either
// surface is no plane.
int fix_plane_type1(gco_block *store, int row, constraint *table, int plane_id, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts);
// The plane turned onto the other plane's normal (kept on its own side),
// its u axis projected, its origin moved into the other plane. The sum of
// the refits, or -1 (a surface that is no plane, an axis pair that gives no
// normal: the plane unchanged).
int fix_plane_type2(gco_block *store, int row, constraint *table, int plane_id, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts);
// The edges shared with the other plane refitted; the sum of the refits.
int fix_plane_echo_type1_2(gco_block *store, int row, constraint *table, int plane_id, int index,
                           const face_data *faces, const edge_data *edges, vertex_data *verts);

// Both vertices of edge row `edge` moved along the plane's normal into it
// (each row then ctype 1 on the edge's curve, cparam1 its end), and the
// curve with them: a line's two points, every pole of a B-spline, or a
// conic turned onto the plane with its angles taken from the moved ends (a
// closed edge spans one whole turn). 0; -1 for a plane without normal,
// another curve kind, a conic whose frame or ends cannot be had.
int refit_plane_edge(gco_block *store, int plane_id, int edge, const edge_data *edges, vertex_data *verts);

#endif

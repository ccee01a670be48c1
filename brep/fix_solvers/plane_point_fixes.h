// Plane fixes from point constraints: a planar face moved (and turned)
// through the vertices it depends on, through a vertex first placed on the
// two faces that define it, or through the edge it shares with a parallel
// plane and the vertices; and a vertex placed on the three faces the
// constraint analysis chose for it.
//
// The fixes take the store, the face's row in the constraint table, the
// table and the gco id of the face's PLANE; a point constraint's gco_id is
// its VERTEX, its face_id the vertex row.
#ifndef QX_BREP_FIX_SOLVERS_PLANE_POINT_FIXES_H
#define QX_BREP_FIX_SOLVERS_PLANE_POINT_FIXES_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// The vertex of row vertex_row (ctype -4) moved where the surfaces of the
// constraint rows ccurve1, ccurve2 and csurf3 meet; ctype 4. 0, or -1
// with the vertex unchanged.
int fix_point_constraint_type4(gco_block *store, constraint *table, vertex_data *verts, int vertex_row);

// The plane moved along its normal through the constraint's vertex. 0, or
// -1 (no plane, no vertex, no normal).
int fix_plane_ptype1(gco_block *store, int row, constraint *table, int plane_id, int index);

// Through the vertices of list[0] and list[1]: moved when they stand at
// one height (1e-10), else turned about the line between them. 0, or -1.
int fix_plane_ptype2(gco_block *store, int row, constraint *table, int plane_id, const int *list);

// Through the vertices of list[0..2]: moved when they stand at one height
// (1e-10), else made the plane through them with its normal on the old
// side. 0, or -1 (no plane, a vertex missing, three vertices on a line).
int fix_plane_ptype3(gco_block *store, int row, constraint *table, int plane_id, const int *list);

// The constraint's vertex (ctype -5, to be passed through by this plane)
// put where its two defining surfaces meet a helping plane (one through the
// axis of the surface of revolution it runs along, else the plane of the
// two surfaces' normals), ctype 4, then the plane moved through it. 0 also
// when the vertex cannot be placed (plane unchanged); -1 for wrong kinds, a
// plane that is not the one to pass through the vertex, a failed
// projection, or no defining surface near the plane's direction.
int fix_plane_ptype_v5(gco_block *store, int row, constraint *table, int plane_id, int index, const face_data *faces,
                       const edge_data *edges, vertex_data *verts);

// list[0] a dependency on a parallel plane (type 3), then up to five point
// constraints: the plane through the edge shared with that plane and the
// vertices best spread from it (0.1 / units_factor apart). 0, or -1.
int fix_plane_type3_points(gco_block *store, int row, constraint *table, int plane_id, const int *list, int ndep,
                           const face_data *faces, const edge_data *edges);

#endif

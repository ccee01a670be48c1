// Project primitives (psol kind 13: a face of the store pushed along a
// vector until it lies on a plane) to B-rep: the base face and its image
// on the plane as caps, one side face per edge use that leaves the plane,
// a lateral edge and a projected vertex per vertex off the plane.
//
// The projection table, with n uses, s side faces, p lateral edges,
// E = 2s + 5, C = n + s + p and V = E + 2C: 0 the solid, 1 the base
// surface's copy, 2 the base face, 3 the projection plane, 4 the projected
// face, 5 + 2i and 6 + 2i side face i's surface and face, E + k the base
// edge of use k, E + n + i the projected edge of side face i, E + n + s + m
// lateral edge m, e + C the curve of edge e, V + k the start vertex of use
// k, V + n + m projected vertex m.
#ifndef QX_BREP_PRIMITIVES_PROJECT_TO_BREP_H
#define QX_BREP_PRIMITIVES_PROJECT_TO_BREP_H

#include "brep/primitives/brep_table.h"
#include "brep/primitives/project_layout.h"

struct pproj;

// The primitive of the context as a projection table in `table`. A FACE
// goes to project_face_to_brep; a PSURFACE gives "Project primitive -
// surface not yet supported\n" and any other entry "Project primitive -
// unsupported projection entity type %d\n". 0 with the table; -1 after the
// messages, no table handed out.
int project_primitive_to_brep(prim_brep_context context, gco_data *entries, gco_block *table);

// The face's projection. The primitive's vectors, the base face's surface
// and its edge curves are prepared in place in the store first
// (project_prepare.h); a loop entry that names no edge refuses the face
// before anything is changed. Loop entries without an edge (0 or a vertex
// loop) get no side face: "Project primitive - face %d: %d loop entries
// without an edge get no side face\n" (warning level) counts them. A
// failure once the table is begun frees it. 0 or -1.
int project_face_to_brep(prim_brep_context context, gco_data *entries, gco_block *table);

// The caps (project_caps.h), then each side face with its surface: for a
// string the ruled face, for a pcurve the plane face or else the ruled one.
// 0, or -1 when the caps fail.
int build_project_faces(const pproj *p, gco_data *entries, const project_layout &L, gco_block *table);

// The n + s + p edges and the curves of the base and lateral edges.
// 0, or -1 when a record cannot be made.
int build_project_edges(gco_data *entries, const project_layout &L, gco_block *table);

// The n + p vertices with their edge lists. 0, or -1 when a record cannot
// be made.
int build_project_vertices(const project_layout &L, gco_block *table);

#endif

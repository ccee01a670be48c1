// A close primitive's open surface closed by a planar base through its
// corners (two triangles along the diagonal from corner 0 to corner 2, or
// one triangle when one boundary has zero length) and one planar side face
// between each curved boundary and its chord. With c curved and z
// zero-length boundaries the table holds c - z + 3 faces in 21 + 4c - 7z
// entries: the solid; the surface and its face; the base faces; the side
// faces in boundary order; the boundary edges, chords and diagonal; their
// curves; the vertices.
#ifndef QX_BREP_PRIMITIVES_CLOSE_OPEN_SURFACE_H
#define QX_BREP_PRIMITIVES_CLOSE_OPEN_SURFACE_H

#include "brep/primitives/brep_table.h"

struct psurface;

// Classifies the boundaries (moving their poles) and builds the table. 0
// with it; -1 after its messages ("non planar boundary", "Close primitive
// surface has %d zero length edges", "Error in generation of close base
// plane", ...), nothing handed out.
int close_open_surface(prim_brep_context context, psurface *s, gco_block *table);

// The surface face's sense: +1 when the surface's normal points away from
// the base. From the first curved boundary's corner poles; with none
// curved, from the normal at the middle of the surface against the
// direction from the base's centroid to the middle.
int close_surface_face_sense(const psurface *s, const int codes[4]);

#endif

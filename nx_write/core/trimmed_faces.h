// Faces of the store as NX trimmed sheets, and the direction test of NX
// edges against the store's edges and curves that the view, dimension and
// GD&T writers use.
#ifndef QX_NX_WRITE_TRIMMED_FACES_H
#define QX_NX_WRITE_TRIMMED_FACES_H

#include "platform/nx/uf_defs.h"

struct gco_data;
struct face;
struct plane;

// 1 when the NX edge or curve starts where the store's edge (its two
// vertices) or curve (conic, string or pcurve) starts, within 0.02 mm in
// model units; -1 when it starts farther away. 1 as well for an id that is
// no edge or curve, or when NX cannot evaluate the object.
int check_edge_direction_ug(gco_data *entries, int id, tag_t nx_tag);

// The surface entry under a face by its type: psurface ("psurf"),
// tabulated cylinder ("tcyl"), surface of revolution ("srev") or plane
// ("plane"), the writer's result; any other type, or an entry without its
// record, -1 with the kind " ". `kind` holds at least 8 bytes.
int wr_face_surface_ug(gco_data *surface, char *kind, tag_t *tag);

// The planar face as a bilinear psurface on its plane: the (u, v) box of
// every pole of its edge curves made square on its larger side and widened
// by a tenth of that side all round, reversed in u while the face is
// reversed, then written with wr_bsurface_ug (its result). -1 with an error
// line for a face without any edge-curve pole.
int wr_plane_as_psurface_ug(const plane *pl, const face *f, tag_t *tag);

#endif

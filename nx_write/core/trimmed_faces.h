// Faces of the store as NX trimmed sheets, and the direction test of NX
// edges against the store's edges and curves that the view, dimension and
// GD&T writers use.
#ifndef QX_NX_WRITE_TRIMMED_FACES_H
#define QX_NX_WRITE_TRIMMED_FACES_H

#include "platform/nx_ugopen/uf_defs.h"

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

// The face as an NX sheet trimmed to its loops (tag: the sheet). A
// reversed face is turned over with its surface first; a surface of
// revolution or tabulated cylinder under it is replaced in the store by its
// psurface. 0; -1 when a curve or the surface could not be written, an id
// of the face names nothing of its kind in the store, or the trim failed
// otherwise; the trim's status 1 to 8 when NX refused the input; for
// status 9 the result of wr_face_opt2_ug. Status 13 of the trim is a
// success that sets write_status.
int wr_face_ug(gco_data *entries, int num_ents, int id, tag_t *tag);
// The second attempt: every edge from its u,v curve on the surface entry,
// trimmed with those curves. 0, or the trim's status; -1 with *tag -9999
// (as an unsigned tag) when a curve could not be made.
int wr_face_opt2_ug(gco_data *entries, int num_ents, int id, tag_t surface, tag_t *tag);
// The dispatch's stub: work layer, then wr_face_ug.
int put_trimmed_surface_ug(gco_data *entries, int num_ents, int index, tag_t *tag);
// Forgets what the face writer counted of the last store (called as a
// write starts).
void reset_face_writer_ug(void);

#endif

// The face writer: a store face as CATIA V4 elements: its base surface
// (a polynomial surface, or an unnamed face-support plane), one face edge
// element per edge use (and, when asked or in a solide mode, a curve
// element per edge curve, written once however many faces share it), and
// the face element. Also the identifier of the entity kept while those of
// its parts are taken from their own TAGs.
#ifndef QX_CATIA4_WRITE_ENTITIES_FACE_WRITER_H
#define QX_CATIA4_WRITE_ENTITIES_FACE_WRITER_H

#include "catia4_write/file/write_state.h"

struct gco_block;
struct gco_data;
struct edge;

// The layer, the face, the no-show of a hidden face (also of every face in
// a solide mode, and of a subordinate face when edge curves are elements).
// subordinate: 1 for the faces of a skin or volume. id0 the face element,
// id1 its companion (0 none). 0, wr_face_catia's status or a no-show ier.
int put_face_catia(cat_write_state *ws, int *model, gco_block *store, int id, int subordinate, int *id0, int *id1);
// 0 (or the colour's status); -1 bad loops, no isoparametric data or no
// room in the edge curve cache; 1 an edge curve that cannot be written;
// else the first failing routine's code.
int wr_face_catia(cat_write_state *ws, int *model, gco_block *store, int id, int subordinate, int ids[2]);
// The base surface: psurface (polynomial patches, nu x nv of them), plane
// (ids[0] -1 on entry: the face-support form; nu = nv = 1), surfaces of
// revolution and tabulated cylinders (refused by their writers); -1 for
// another type.
int wr_face_surface_catia(cat_write_state *ws, int *model, const gco_data *surface, int ids[2], int *nu, int *nv);

// The edge curve cache: 1 with the ids (and last_crv_npts) of the last entry
// of the curve when it holds an element for the current mode, else 0.
int find_edge_curve_cache(cat_write_state *ws, int curve_id, int ids[2]);
// 0, or -1 when the cache cannot grow (nothing added).
int add_edge_curve_cache(cat_write_state *ws, int curve_id, const int ids[2]);

// A heap copy of the TAG identifier in force (none without one) and its
// restoring (the copy freed).
char *save_tag_ident(cat_write_state *ws);
void restore_tag_ident(cat_write_state *ws, char *copy);

// The element ids a store edge keeps per face slot while faces are written:
// the edge element made for that face and the partner curve element (or
// the neighbouring face's edge companion).
int32_t *edge_cat_edge_ids(edge *e);
int32_t *edge_cat_curve_ids(edge *e);

#endif

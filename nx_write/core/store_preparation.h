// Changes to the store before anything reaches NX: the scale to
// millimetres and the completion of empty details.
#ifndef QX_NX_WRITE_STORE_PREPARATION_H
#define QX_NX_WRITE_STORE_PREPARATION_H

struct gco_block;

// Models in units other than millimetres or inches are scaled to
// millimetres; units_factor becomes 1. Reports the entities that could not
// be scaled. Returns their count.
int scale_store_to_millimetres(gco_block *block);
// Every empty DETAIL used by another entity gets a point at the origin and
// a ditto of its own at the identity placement, so that it can be written
// as an empty part. 0, or -1 when the store cannot grow.
int complete_empty_details(gco_block *block);

// The customer-specific drawing origin: every drawing is moved to start at
// QX_SET_DRAW_ORIGIN ("x y", else 0 0), and with QX_ADJUST_DRAW_FRAME its
// frame grows by that factor times the origin.
void set_drawing_origin(gco_block *block);

// With plane_create 1: the faces on a 2 x 2 psurface that is flat within
// the plane tolerance (plane_create_tol, else 1e-6; over units_factor in
// the model) move onto a PLANE that replaces the psurface, their u,v curves
// rebuilt on it (a collapsed side's entries without geometry leave the
// first loop). When any face's curves cannot be rebuilt, the surface and
// all its faces are put back as they were. 0.
int convert_degenerate_psurfs(gco_block *block);

#endif

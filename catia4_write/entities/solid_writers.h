// The solid writers: a B-rep solid as its faces and a volume, and in a
// solide mode a solide on that volume; the validation properties of a
// written solid.
#ifndef QX_CATIA4_WRITE_ENTITIES_SOLID_WRITERS_H
#define QX_CATIA4_WRITE_ENTITIES_SOLID_WRITERS_H

#include "catia4_write/file/write_state.h"

struct gco_block;
struct gco_data;

// 0, the volume writer's status (-1, -5, -99) or the solide's ier; element:
// the solide, else the volume (not set when the volume writer failed).
int WR_solide_CATIA(cat_write_state *ws, int *model, gco_block *store, int id, int *element);

// A facetted solid record as a facetted solide: the element goes to
// element (0 when none). 0; 0x8000 too many edges, points or facets for a
// polyhedron (reported); or the element routine's ier.
int wr_fsolide_catia(cat_write_state *ws, int *model, const struct fsol *rd, int *element);
// The FCETSOL entry: layer, the solide, no-show when hidden.
int wr_fsol_catia(cat_write_state *ws, int *model, gco_data *entries, int id, int *element);

// A routed primitive (vase, pipe, prism) converted into a B-rep solid in a
// store of its own, prepared for CATIA and written as a solid; the store's
// primitive is not changed. 0 when written (element set); -1 when it
// could not be converted or written; 0 with nothing written for another
// kind or with routed geometry off.
int wr_primsol_catia(cat_write_state *ws, int *model, gco_block *store, int id, int *element);

// The solid's mass properties with the element's identifier: one line in
// the validation properties file and four in the progress file; nothing
// when the solid has none.
void print_validation_props_catia(cat_write_state *ws, gco_data *entries, int id, int element);

// An interface routine that does nothing.
void cat_wr_noop3(void *, void *, void *);

#endif

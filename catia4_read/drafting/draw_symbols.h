// Draw symbols (element type 95, instances of a symbol definition, type
// 94): the definition's sub-items read into the store as elements of the
// instance's plane and placed by the instance. The driver's read pass
// calls it.
#ifndef QX_CATIA4_READ_DRAFTING_DRAW_SYMBOLS_H
#define QX_CATIA4_READ_DRAFTING_DRAW_SYMBOLS_H

struct cat_id_map;
struct gco_block;

// The element's plane and colour are looked up for it. 0, or the failure
// the driver reports with "Error: in %s processing %d".
int RD_dsymbol_CATIA(int model, int jent, gco_block *store, cat_id_map *ids);

#endif

// Draw dittos (element type 90): the contents of a detail workspace read
// into the store as elements of the ditto's plane and placed by the
// ditto's 2D placement. The driver's read pass calls it.
#ifndef QX_CATIA4_READ_DRAFTING_DRAW_DITTOS_H
#define QX_CATIA4_READ_DRAFTING_DRAW_DITTOS_H

struct cat_id_map;
struct gco_block;

// The element's plane and colour are looked up for it. 0, or the failure
// the driver reports with "Error: in %s processing %d".
int RD_dditto_CATIA(int model, int jent, gco_block *store, cat_id_map *ids);

#endif

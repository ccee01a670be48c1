// An NX curve read into one store entry, for the readers that take the
// curves NX makes for them (section curves of model views).
#ifndef QX_NX_READ_STROKING_CURVE_ENTITY_H
#define QX_NX_READ_STROKING_CURVE_ENTITY_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;

// Reads the line, arc, conic or spline `curve` into a new entry at
// store->num_ents (the store grown as needed): he_id the tag, header type
// from the curve, its layer, realm m, status y, visible y (n when the curve
// is blanked), usage n, and its colour attribute. 0 with num_ents advanced;
// -1 when the display properties or the geometry cannot be read (nothing
// added).
int add_curve_entity_to_gco(tag_t curve, gco_block *store);

#endif

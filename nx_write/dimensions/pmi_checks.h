// After an assorted-parts dimension is made for PMI: the created object
// read back and its graphics length compared with the recorded one, and the
// record's PMI polyline attributes carried over as NX attributes.
#ifndef QX_NX_WRITE_DIMENSIONS_PMI_CHECKS_H
#define QX_NX_WRITE_DIMENSIONS_PMI_CHECKS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// The created object read back (as an assorted-parts drafting aid) and its
// total graphics length and centre of gravity reported against the
// recorded ones (model lengths). 0, or the failing step's status; the
// object stays in every case.
int validate_created_pmi_ug(tag_t object, double length, const double cog[3]);

// The PMI polyline attributes of the entry onto the object: the length and
// text under their names, the centre of gravity as <name>_X, _Y and _Z.
// The number of NX attribute values set, or -1 without memory.
int transfer_pmi_polyline_attrs_ug(gco_data *entries, int id, tag_t object);

#endif

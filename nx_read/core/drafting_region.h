// The reader of an NX PMI region (type 151: a rectangular, cylindrical or
// arbitrary area of a face by its boundary and hatch curves). The entity
// loop calls it; the body sits with the PMI readers (nx_read/pmi).
#ifndef QX_NX_READ_CORE_DRAFTING_REGION_H
#define QX_NX_READ_CORE_DRAFTING_REGION_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Reads region `tag` into the store whose entry array is `entries` (the
// store the entity loop registered, reading_store.h), adding its entries
// at *count: a pattern record over its curves, or its curves as curve
// entities in a region set. -1 for a subtype other than 0, else 0.
int RD_drafting_region_UG(tag_t tag, int subtype, gco_data *entries, int *count);

#endif

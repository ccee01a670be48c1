// The semantic reader of an NX GD&T object (type 251: feature control
// frames, size tolerances, datum identifiers, multiple datums): GDT and
// datum entries with their relations. The entity loop calls it; the body
// sits with the PMI readers (nx_read/pmi).
#ifndef QX_NX_READ_CORE_GDT_INFO_H
#define QX_NX_READ_CORE_GDT_INFO_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;

// Reads object `tag` (its subtype not used) into new entries of `store`,
// counted as they are made. 0 always.
int RD_GDT_info_UG(tag_t tag, int subtype, gco_block *store);

#endif

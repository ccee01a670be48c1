// The semantic reader of an NX GD&T object (type 251: feature control
// frames, size tolerances, datum identifiers, multiple datums): GDT and
// datum entries with their relations; and the same object read as it
// looks, its display instances stroked. The entity loop calls them; the
// bodies sit with the PMI readers (nx_read/pmi).
#ifndef QX_NX_READ_CORE_GDT_INFO_H
#define QX_NX_READ_CORE_GDT_INFO_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;
struct gco_data;

// Reads object `tag` (its subtype not used) into new entries of `store`,
// counted as they are made. 0 always.
int RD_GDT_info_UG(tag_t tag, int subtype, gco_block *store);

// Object `tag` read as it looks (PMI read level 1 or 3): its display
// instances, one request per display instance subtype its tolerance types
// ask for, rendered at level 1 into entries from *count on, counted; the
// records of one plane merged into the first, the conic graphics stored
// as entries of their own. Level 3 adds no entry. The entries grow through
// the registered store (reading_store.h) when `count` is its count. 0.
int RD_GDT_stroke_info_UG(tag_t tag, int subtype, gco_data *entries, int *count);

// 1 when drafting object `tag` is a text of a GD&T display instance (its
// PMI is the instance), which its GD&T object renders; else 0.
int is_gdt_display_text(tag_t tag);

#endif

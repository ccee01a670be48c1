// The GD&T readers' steps on the store: a display instance's record made
// an entry, and the datum entry of a tag found through the tag map.
#ifndef QX_NX_READ_PMI_GDT_ENTRIES_H
#define QX_NX_READ_PMI_GDT_ENTRIES_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;
struct dimension2;

// `record` (owned, may be null) put into a new entry at the count with a
// DIMENSION2 header, its dim_type set to `dim_type` when it is -1 and
// dim_type is 0 or more, for a store service to take over: its index, or
// -1 (the record freed) when there is none or no entry can be made.
int gdt_hand_over_record(gco_block *store, dimension2 *record, int dim_type);
// Undoes gdt_hand_over_record for entry i (-1: nothing) when the service
// did not take it.
void gdt_drop_handed_over(gco_block *store, int i);
// The first entry of `tag` that is a datum feature (DIMENSION2 of dim_type
// 11) or, with `groups`, a GROUP; -1 when none.
int gdt_find_datum_entry(const gco_block *store, tag_t tag, bool groups);

#endif

// The collection of a detail (its members and everything they reference)
// and its copy into a store of its own, renumbered: what the explosion of
// dittos copies for each placement, and what the NX writer writes as a
// sub-part.
#ifndef QX_GCO_DETAIL_COPY_H
#define QX_GCO_DETAIL_COPY_H

#include <cstdint>

struct gco_block;
struct gco_data;

// The lowest and highest id of the detail (or group) and its collection,
// with the view_visible_pmi values of its dimension2 members and the
// geometries of its sketches' constraints. The number of solids met whose
// topology names a negative id (0 when all is whole).
int get_detail_id_range(gco_data *entries, int detail_id, int *lowest, int *highest);

// flags[id - base] = 1 for every id of the collection (not the detail's
// own); ids outside the nflags cells are not written and are counted in
// the result (0 when all fitted).
int mark_detail_ids(gco_data *entries, int detail_id, int base, int32_t *flags, int nflags);

// A new store in `out` (source system -1): entry 0 stands for the detail
// (header with usage 'g', relations and attributes, no record), entries 1
// to n hold the collection in ascending order of their old ids, every
// reference translated and the entries that references name marked 'g'.
// 0; -1 with its message for a kind a detail cannot be copied with (a
// detail, a cross-hatching, the kinds no store copies) or a record that
// cannot be copied; -1 when the collection's range cannot be had.
int copy_detail_block(gco_data *entries, int detail_id, gco_block *out);

// The same for a store whose entry count is known: no entry at or beyond
// `count` is read.
int copy_detail_block_in(gco_data *entries, int count, int detail_id, gco_block *out);

#endif

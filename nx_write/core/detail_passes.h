// Passes over the store's dittos before the output part is opened: the
// leaf-geometry rounds and the detail sub-parts of CSG macro primitives and
// scaled details.
#ifndef QX_NX_WRITE_DETAIL_PASSES_H
#define QX_NX_WRITE_DETAIL_PASSES_H

struct gco_block;

// Set by the geometry-node processing when a round changed the store.
extern bool leaf_geometry_modified;

// The store is first grown to hold one more entry per ditto, then each
// round hands every ditto of the range to the geometry-node processing
// until a round changes nothing or QXL_LEAF_GEOM_MAXLOOP rounds ran. 0, or
// -1 when the writing must end.
int leaf_geometry_rounds(gco_block *block, int ditto_count);
// Sub-parts of the dittos that CSG solids use as operands, then of every
// scaled detail. 0, or -1 when a sub-part fails and the writing must end.
int detail_sub_part_passes(gco_block *block);

#endif

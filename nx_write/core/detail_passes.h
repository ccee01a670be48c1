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

// The steps these passes run, which nx_write/features writes: declared
// here, where the passes call them, so that every include points down.
// Geometry at leaf nodes for ditto `index` and the dittos of its detail
// (geometry_nodes.cpp). 0, or -1 when the store could not grow. The index
// of details and dittos it keeps is forgotten by reset_geometry_node_index
// (before each round).
int process_geometry_nodes(int parent, int index, gco_block *block);
void reset_geometry_node_index(void);
// The sub-part of the detail that ditto `index` places at the matrix (the
// product with the parents' placements) and the accumulated scale, nested
// details first; mode 1 for a ditto that a CSG solid uses
// (detail_sub_parts.cpp). 0, or non-zero when the writing must end.
int create_detail_sub_part(gco_block *block, int num_ents, int index, int detail_id, const double matrix[12],
                           double scale, int mode);

#endif

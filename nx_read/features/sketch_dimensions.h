// One sketch dimension as a DIMENSION2 record and one geometric constraint
// as a CONSTRAINT record, with NX's sketch codes turned into the store's.
#ifndef QX_NX_READ_FEATURES_SKETCH_DIMENSIONS_H
#define QX_NX_READ_FEATURES_SKETCH_DIMENSIONS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;
struct gco_data;

// The entry at id for a sketch's record, the store grown when id is its
// next one; null when there is no room or id is beyond it.
gco_data *sketch_entry_at(gco_block *store, int id);

// The store's dimension kind, sub-kind and number of datums of an NX
// sketch dimension code; 0 for a code the table does not list (-1, -1, 2).
int sketch_dimension_kind(int nx_code, int *dim_type, int *sub_type, int *ndatum);
// The store's constraint type of an NX geometric constraint code.
int sketch_constraint_type(int nx_code);

// Puts the dimension's record into the entry at *next_gco_id (after any
// objects it had to read, which advance *next_gco_id) and gives its
// expression; the caller makes the entry's header. 0, or the failing NX
// status (no record stored).
int RD_sketch_dimension_UG(tag_t sketch, tag_t dimension, int count, const tag_t *geom_tags, const int *geom_ids,
                           gco_block *store, int *next_gco_id, tag_t *expression);
// The same for a geometric constraint.
int RD_sketch_constraint_UG(tag_t sketch, tag_t constraint, int count, const tag_t *geom_tags, const int *geom_ids,
                            gco_block *store, int *next_gco_id);

#endif

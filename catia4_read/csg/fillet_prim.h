// Fillets and chamfers of smart CATIA V4 CSG histories: a constant-radius
// fillet becomes a PRIMSOL of kind 23 (pfill), a chamfer one of kind 25
// (pchmf), each with the edges its picks designate and its value stack in
// the fillet stack list, from which the division makes one history line
// per further value set.
#ifndef QX_CATIA4_READ_CSG_FILLET_PRIM_H
#define QX_CATIA4_READ_CSG_FILLET_PRIM_H

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_block;

// The dispatch's kinds of the two features.
enum {
    CSG_KIND_FILLET = 26,
    CSG_KIND_CHAMFER = 28,
};

// The fillet's values from its sub-record 14 as three numbered lists (0
// none): the radius values (8-byte doubles: value 1 of each value item,
// then, when type-9 items were read, value 2, the integer (as a double)
// and value 3 of each), the item count and the item type of each group (4
// bytes). *status 0, or 1 without sub-record 14.
void get_cat_fillet_values(int model, int element, int *radius_list, int *number_list, int *edge_list, int *status);

// Reads the constant-radius fillet (data address) of the solid: its stack
// record, its PRIMSOL (*gco, he_id the solid) and its edges. *status 0 or
// the failing step's (with its line); no entry when the values cannot be
// read.
void rd_fillet_catia(int model, int solid, int element, const void *, const void *, cat_id_map *ids, gco_block *store,
                     int *gco, int *status);
// The variable-radius reader: its block source answers "not available",
// so *status is non-zero and the constant-radius reader runs.
void rd_var_fillet_catia(int model, int solid, int element, const void *, const void *, cat_id_map *ids,
                         gco_block *store, int *gco, int *status);

// The variable-fillet interface routines. No source of blocks and
// constraints exists for a model file: each answers status 1 ("not
// available") and leaves the other outputs 0.
void cat_fillet_blocks(int model, int element, int *blocks, int *status);
void cat_fillet_block_info(int model, int element, int block, int *constraints, int *propagation, int *status);
void cat_fillet_constraint_info(int model, int element, int block, int constraint, int *type, int *definitions,
                                int *radii_count, int *radii, int *lambdas, int *tangency_types, int *tangents,
                                int *status);

// The chamfer's items from its sub-record 14: *count items, each with its
// type and two values (heap arrays the caller frees; null when none).
// *status 0, or 1 without sub-record 14.
void get_cat_chamfer_values(int model, int element, int *count, int **types, double **values1, double **values2,
                            int *status);

// Reads the chamfer (data address) as rd_fillet_catia reads a fillet.
void rd_chamfer_catia(int model, int solid, int element, const void *, const void *, cat_id_map *ids, gco_block *store,
                      int *gco, int *status);

#endif

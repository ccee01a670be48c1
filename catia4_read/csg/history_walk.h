// The solid history walks of a CATIA V4 CSG solid: its history table
// (three integers per step: operation code, operand 1, operand 2; an
// operand above 0 a primitive element, -j the result of step j, 0 none)
// read into the store, either as one CSGSOL whose operands are the GCO ids
// of the primitives read (read_csg_history_catia), or as a tree of details
// and dittos (read_csg_history_dittos_catia, the option csg_entity -1).
#ifndef QX_CATIA4_READ_CSG_HISTORY_WALK_H
#define QX_CATIA4_READ_CSG_HISTORY_WALK_H

struct cat_id_map;
struct gco_block;

// The walk's name of an operation code ("Union", "Split+ve", ...;
// "Unknown" for codes it has no name for).
const char *csg_operation_name(int code);

// *count is the store's entry count (kept equal to store->num_ents). 0, or
// -1 when a step failed: the solid's entries are then dropped, the count
// set back, the id map entries that pointed into them reset, the solid
// named and the run's error flag set.
int read_csg_history_catia(int model, int solid, int layer, int detail, const int *entmask_copy, cat_id_map *ids,
                           gco_block *store, int *count);
// Always 0; operands that cannot be read are named and left 0.
int read_csg_history_dittos_catia(int model, int solid, int layer, int detail, const int *entmask_copy, cat_id_map *ids,
                                  gco_block *store, int *count);

// CSG solids dropped by read_csg_history_catia since the last call, which
// empties the count.
int take_csg_solids_dropped(void);
// Counts n solids dropped again: a pass nested in another's walk gives back
// what the outer pass had counted before it.
void add_csg_solids_dropped(int n);

#endif

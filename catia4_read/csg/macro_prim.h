// The macro step of a CATIA V4 CSG history: the content of another
// workspace brought in through the space ditto that the step's element is
// (its matrix in sub-record 2, the workspace's head at its first pointer).
// With dittos on the DITTO entry is the step's result; with dittos off the
// CSG solids the exploded content made (placed by the ditto's matrix) are
// the result, united into one new CSG solid when there are several.
#ifndef QX_CATIA4_READ_CSG_MACRO_PRIM_H
#define QX_CATIA4_READ_CSG_MACRO_PRIM_H

struct cat_id_map;
struct gco_block;

// Reads the space ditto that the element (a macro primitive) is with the
// ditto reader, from the workspace of the given detail id (0 the main
// workspace): with dittos on a DETAIL and the DITTO entry (added last),
// with dittos off the workspace's elements under the ditto's matrix. The
// current workspace and the CSG-reading state are as before when it
// returns. *count is the store's entry count. 0, or the ditto reader's
// status (1 when the ditto made nothing, -1 or another code on failure;
// "Error: macro catia id E names no workspace - solid N" when its first
// pointer names none). The ditto reader lies above this room: the body sits
// with it, in the reader's driver.
int read_space_ditto_cat(int model, int element, int detail, const int *entmask_copy, int solid, gco_block *store,
                         cat_id_map *ids, int *count);

// The macro step (kind 100) of the solid: *result the step's entry (the
// DITTO with dittos on; with dittos off the one CSG solid read, or the new
// CSGSOL uniting them: rows (1, first, second), then (1, -(k - 1), solid
// k + 1)), or -1 when the macro brought in nothing. The history element
// tables of the solid being read are kept across the nested read. *status
// 0 (with *result -1 when nothing was read: the dispatch fails the step),
// or 1 when the new CSGSOL cannot be made.
void rd_macro_catia(int model, int element, int solid, int detail, const int *entmask_copy, cat_id_map *ids,
                    gco_block *store, int *result, int *status);

#endif

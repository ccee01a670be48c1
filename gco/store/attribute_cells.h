// The cell arrays of attribute items, for the attribute functions of this
// folder only. An item of n values owns at least attribute_cell_room(n)
// cells: short arrays exactly their values, longer ones rounded up to a
// multiple of a quarter of the largest power of two not above n (at most a
// quarter more), so that an item appended to value by value grows
// geometrically without a field of its own for the room.
#ifndef QX_GCO_STORE_ATTRIBUTE_CELLS_H
#define QX_GCO_STORE_ATTRIBUTE_CELLS_H

#include "gco/store/attributes.h"

int attribute_cell_room(int count);
// Zeroed cells for `count` values (their room), or null.
gco_attr_cell *new_attribute_cells(int count);
// Releases the cells of an item that holds `count` values.
void free_attribute_cells(gco_attr_cell *cells, int count);

#endif

// Transforms of a range of store entries by one placement.
#ifndef QX_GCO_PLACE_ENTITY_RANGE_H
#define QX_GCO_PLACE_ENTITY_RANGE_H

struct gco_data;

// Moves the records of entries first .. end - 1 by the 4x3 matrix (rows 0
// to 2 the 3x3 part, row 3 the translation). Free entries are passed over;
// a detail moves with its members and a composite curve's members move as
// entries of their own. An entry whose kind cannot be transformed yet is
// reported, left as it was and counted: the count of such entries, 0 when
// every entry moved.
int place_entity_range(gco_data *entries, int first, int end, const double matrix[12]);

#endif

// The box of a sketch: what the NX writer sizes a sketch's texts from.
#ifndef QX_GCO_TRANSFORMS_SKETCH_EXTENTS_H
#define QX_GCO_TRANSFORMS_SKETCH_EXTENTS_H

struct gco_data;

// Widens box (min x, y, z, max x, y, z) by every entity the sketch at index
// lists as its geometry: conics, strings and pcurves whole, an edge by the
// part of its curve between its vertices; other kinds, and ids outside the count entries or without a
// record, add nothing. 0, or -1 when index is not a sketch.
int calc_sketch_extents(gco_data *entries, int count, int index, double box[6]);

#endif

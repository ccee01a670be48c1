// What the EXTRUDE reader takes from a sketch: the sketch of a SKETCH
// feature among the section's or feature's objects.
#ifndef QX_NX_READ_FEATURES_EXTRUDE_READER_H
#define QX_NX_READ_FEATURES_EXTRUDE_READER_H

#include "platform/nx/uf_defs.h"

#include <vector>

struct feat_reader_args;

// For each SKETCH feature among `objects`, its sketch read into a SKETCH
// entry at *next_gco_id (layer 0, he_id the sketch), its lines, arcs,
// conics and splines appended to *curves and put end to end, and its
// plane (origin, X axis, Y axis) in `plane`. True when a sketch was read.
bool read_extrude_sketch_profile(feat_reader_args *a, const std::vector<tag_t> &objects, std::vector<int> *curves,
                                 double plane[9]);

#endif

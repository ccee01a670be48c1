// Writers the dispatch reaches that live in nx_write/features (the room
// above the dispatch's own writers): dittos as components and dittos on
// drawings as patterns.
#ifndef QX_NX_WRITE_PENDING_WRITERS_H
#define QX_NX_WRITE_PENDING_WRITERS_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

struct gco_data;

// A ditto on a drawing standing for an outside drawing symbol: its layer
// the work layer, then its patterns of pattern parts
// (nx_write/features/drawing_patterns.cpp, wr_drawing_pattern_ug).
int put_drawing_pattern_ug(gco_data *entries, int index, double scale, const double placement[12],
                           tag_t *tag);
// A ditto as a component of its sub-part: written in
// nx_write/features/ditto_components.cpp (wr_ditto_ug).
int put_ditto_ug(const char *name, gco_data *entries, int index, double scale,
                 const double placement[12], tag_t *tag);

#endif

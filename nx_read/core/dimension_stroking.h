// The reader of an NX dimension by stroking: NX draws the dimension's
// texts into strokes, which with its lines, arcs and arrows become one
// DIMENSION2 record. The core calls it for every dimension it reads as
// PMI; the body sits with the annotation readers (nx_read/stroking).
#ifndef QX_NX_READ_CORE_DIMENSION_STROKING_H
#define QX_NX_READ_CORE_DIMENSION_STROKING_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Reads dimension `tag` (its NX subtype only traced) into entries[*index]
// (not counted; the index grows only by the pcurve entries added after
// it). 0 with the record stored; NX's status when the dimension's
// information cannot be read; 1 for every other failure, with no record.
int RD_dimension2_stroke_UG(tag_t tag, int subtype, gco_data *entries, int *index);

#endif

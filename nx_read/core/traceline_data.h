// NX automatic tracelines as store curves made from their shape.
#ifndef QX_NX_READ_CORE_TRACELINE_DATA_H
#define QX_NX_READ_CORE_TRACELINE_DATA_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// The traceline's shape, a spline, into entries[*count] (the entity loop
// made room) as a PCURVE entry: usage 'n', he_id the tag, its colour and
// the name TRACE_LINE_<tag>. 0; -1 when the shape is no spline or cannot
// be read (nothing made; an NX exception is written to standard output).
int get_traceline_data(tag_t tag, gco_data *entries, int *count);

#endif

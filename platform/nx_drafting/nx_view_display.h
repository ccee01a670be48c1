// The members of a drawing view's display record beyond its first sixteen
// settings and tolerance (extracted edges, threads, interference curves,
// virtual intersections, trace lines, ...): their defaults, ranges and the
// copies between a view's data and the record.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_VIEW_DISPLAY_H
#define QX_PLATFORM_NX_DRAFTING_NX_VIEW_DISPLAY_H

#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_draw.h"

namespace nx {

// Whether values (NUM_VIEW_DISPLAY_EXTRA of them, in the record's order)
// all lie in their members' ranges, and whether they are a new view's.
bool valid_display_extra(const int values[NUM_VIEW_DISPLAY_EXTRA]);
bool default_display_extra(const int values[NUM_VIEW_DISPLAY_EXTRA]);

}  // namespace nx

#endif

// nx_stroke --curves: the items each curve, sketch and spline of a part
// gives when an annotation draws it, in the frame of the part's XY plane.
#ifndef QX_TOOLS_NX_STROKE_CURVES_H
#define QX_TOOLS_NX_STROKE_CURVES_H

#include "platform/nx_ugopen/uf_defs.h"

// Prints a line per curve (line, arc, spline) and per sketch with its
// items, lengths in millimetres whatever the part's units. 0.
int print_curve_items(tag_t part);

#endif

// nx_stroke --curves: the items each curve, sketch and spline of a part
// gives when an annotation draws it, in the frame of the part's XY plane,
// and the PCURVE entries and items each 3D centre line gives.
#ifndef QX_TOOLS_NX_STROKE_CURVES_H
#define QX_TOOLS_NX_STROKE_CURVES_H

#include "platform/nx_ugopen/uf_defs.h"

// Prints a line per curve (line, arc, spline) and per sketch with its
// items, and per 3D centre line its entries (one per segment between its
// start, the two ends of its extensions and its end) and items, lengths in
// millimetres whatever the part's units. 0.
int print_curve_items(tag_t part);

#endif

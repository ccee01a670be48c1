// What the 2D symbol writers use of the element interface's drafting
// geometry: the axes of a view of the model being written, the parameters
// of a 2D line in them, and the display counts and boxes of a 2D polynomial
// curve buffer. Those not built yet answer through the stand-ins of
// symbols_pending.cpp.
#ifndef QX_CATIA4_WRITE_ENTITIES_SYMBOL_SERVICES_H
#define QX_CATIA4_WRITE_ENTITIES_SYMBOL_SERVICES_H

#include "catia4_write/elements/write_state.h"

// The nine axis values of a view plane (origin, u, v): 0 or a failure.
int get_cat_view_axes(cat_write_state *ws, int plane, double axes[9]);
// The unit normal of the line through the two points (its y component not
// negative), its signed distance from the view origin and the parameters of
// the two points along it, smaller first: 0 or a failure.
int calc_cat_line_params(cat_write_state *ws, const double axes[9], const double start[2], int start_bound,
                         const double end[2], int end_bound, double values[5]);
// Display counts, segment boxes and the 111 mark of a 2D polynomial curve
// buffer in host order: 0 or a failure.
int calc_crv_characteristics_2d(cat_write_state *ws, unsigned char *buffer);

#endif

// Curves of the store as polynomial curve buffers (power-form segments) for
// the CATIA V4 curve elements: Bezier, uniform B-spline and NURBS curves.
// Each hands out a new buffer, the caller frees it; a buffer whose first
// four bytes are zero marks a curve that was not converted. Trim values
// outside the curve are clamped into the record; the model curves' pending
// visibility portions are moved onto segment numbers (big-endian) and
// local parameters.
#ifndef QX_CATIA4_WRITE_APPROX_CURVE_CONVERSION_H
#define QX_CATIA4_WRITE_APPROX_CURVE_CONVERSION_H

#include "catia4_write/file/write_state.h"

struct pcurve;

void conv_bezier_curve_catia(cat_write_state *ws, pcurve *pc, unsigned char **buffer, int *size);
void conv_bspline_curve_catia(cat_write_state *ws, pcurve *pc, unsigned char **buffer, int *size);
void conv_rational_curve_catia(cat_write_state *ws, pcurve *pc, unsigned char **buffer, int *size);

// The same for the curves of drafts and 2D symbols (x and y only): 0, or 1
// when the curve is degenerate, no segment remains, its trim is inverted
// or its rational fit failed (the buffer is then the empty one).
int conv_bezier_draw_curve_catia(cat_write_state *ws, pcurve *pc, unsigned char **buffer, int *size);
int conv_bspline_draw_curve_catia(cat_write_state *ws, pcurve *pc, unsigned char **buffer, int *size);
int conv_rational_draw_curve_catia(cat_write_state *ws, pcurve *pc, unsigned char **buffer, int *size);

// The u,v curve of a face edge (a NURBS pcurve in the global patch
// parameters of its surface element of nu x nv patches) as an edge curve
// description; with remove_short, segments whose chord is below the
// tolerance are joined to a neighbour in the same patch or dropped at the
// ends. A curve that cannot be converted gives the empty buffer.
void conv_edge_curve_catia(cat_write_state *ws, pcurve *pc, int nu, int nv, int remove_short, double short_tolerance,
                           unsigned char **buffer, int *size);

#endif

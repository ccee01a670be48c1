// Graphic records of 2D symbols: points, lines, arcs, ellipses, parabolas
// and hyperbolas appended to a symbol's nfig buffer in the model's form,
// each with the common 8-byte head. Every builder sets status 0, -1 when
// the buffer cannot grow (nothing is appended then), or CAT_ELEMENT_FAILED when the line
// geometry cannot be worked out.
#ifndef QX_CATIA4_WRITE_ENTITIES_SYMBOL_GRAPHICS_H
#define QX_CATIA4_WRITE_ENTITIES_SYMBOL_GRAPHICS_H

#include "catia4_write/elements/symbol_elements.h"

// Point record: thickness class 2 and the draw point type * 16 in the head.
void add_nfig_point(cat_write_state *ws, double x, double y, int point_type, int layer, int colour, nfig_buffer *buffer,
                    int *status);
// Line record from two points of the current view: unit normal, signed
// distance from the view origin and the two parameters, smaller first.
void add_nfig_line(cat_write_state *ws, const double start[2], int start_bound, const double end[2], int end_bound,
                   int thickness, int line_type, int layer, int colour, nfig_buffer *buffer, int *status);
// Angles in degrees; the record holds radians.
void add_nfig_arc(cat_write_state *ws, const double centre[2], double radius, double start, double end, int thickness,
                  int line_type, int layer, int colour, nfig_buffer *buffer, int *status);
void add_nfig_ellipse(cat_write_state *ws, const double centre[2], double major, double minor, double axis,
                      double start, double end, int thickness, int line_type, int layer, int colour,
                      nfig_buffer *buffer, int *status);
// The parameters are handed negated (as the writer takes them from the
// store's parabola) and stored the right way round.
void add_nfig_parabola(cat_write_state *ws, const double vertex[2], double focal, double axis, double start, double end,
                       int thickness, int line_type, int layer, int colour, nfig_buffer *buffer, int *status);
// asymptote and axis in degrees; start and end are parameters.
void add_nfig_hyperbola(cat_write_state *ws, const double centre[2], double semi_axis, double asymptote, double axis,
                        double start, double end, int thickness, int line_type, int layer, int colour,
                        nfig_buffer *buffer, int *status);

#endif

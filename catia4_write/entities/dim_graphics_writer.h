// Dimension graphics as drafting elements: each terminator of a DIMENSION2
// entity a CATIA terminator symbol placed by two construction points, its
// texts as annotation texts, and its remaining lines and arcs as 2D lines
// and arcs of the current view in their own style.
#ifndef QX_CATIA4_WRITE_ENTITIES_DIM_GRAPHICS_WRITER_H
#define QX_CATIA4_WRITE_ENTITIES_DIM_GRAPHICS_WRITER_H

#include "catia4_write/file/write_state.h"

struct dim2_arc;
struct dim2_term_symbol;
struct gco_data;

// The CATIA symbol number of a terminator type and sub-type, and its size
// factor (0.25 for a dot, else 1); 0 for none and undefined ones.
int cat_dim_symbol_number(int type, int sub_type, double *factor);
// The construction points of a terminator: its position, and the point its
// length away along its angle (degrees).
void calc_dim_symbol_points(const dim2_term_symbol *t, double p1[2], double p2[2]);
// The symbol's scale for its factor and length in a view of the scale:
// a third of the length, in millimetres with the rux options.
double calc_dim_symbol_scale(const cat_write_state *ws, double factor, double view_scale, double length);
// An arc's angles in degrees, the end past the start.
void calc_dim_arc_degrees(const dim2_arc *a, double *start, double *end);

// Writes entry gco_id in the current view, heights and symbols times
// view_scale: the status of the last element call (0 when all went well).
int wr_dim_graphics_catia(cat_write_state *ws, int *model, gco_data *entries, int gco_id, double view_scale);

#endif

// Dimension and cross-hatch graphics in 2D symbols: the lines, arcs and
// terminators of a DIMENSION2 entity, or the boundary and hatch lines of an
// X_HATCH entity, appended to a symbol's nfig buffer, with the centre and
// radius the symbol takes; and the symbols written from them.
#ifndef QX_CATIA4_WRITE_ENTITIES_DIM2_SYMBOL_GRAPHICS_H
#define QX_CATIA4_WRITE_ENTITIES_DIM2_SYMBOL_GRAPHICS_H

#include "catia4_write/elements/symbol_elements.h"
#include "gco/records/rec_dimension2.h"

#include <vector>

struct gco_data;

// The figures a terminator symbol is drawn with when CATIA has no arrow for
// it, made in a list of the writer's own (the store record is not
// changed): n full circles about its position, radii diam/2 (n - i)/n; and
// a cross of two lines about it, upright or diagonal.
void add_dim2_term_circles(cat_write_state *ws, std::vector<dim2_graphics> *list, int n, const dim2_term_symbol *s);
void add_dim2_term_cross(cat_write_state *ws, std::vector<dim2_graphics> *list, int diagonal,
                         const dim2_term_symbol *s);

// Appends the dimension's visible terminators, texts and graphics. *cx, *cy
// come in as sums (0 from a fresh caller) and leave as the symbol's centre;
// *radius is raised to cover the figures. The status of the last figure
// appended (0 when all went well).
int wr_dim2_symbol_graphics_catia(cat_write_state *ws, gco_data *entries, int gco_id, double scale, double *cx,
                                  double *cy, double *radius, nfig_buffer *buffer);
// The same for a cross-hatching's visible boundary and its hatch lines.
int wr_xhatch_symbol_graphics_catia(cat_write_state *ws, gco_data *entries, int gco_id, double scale, double *cx,
                                    double *cy, double *radius, nfig_buffer *buffer);

// One DIMENSION2 (X_HATCH) entity as one 2D symbol on the drafting layer:
// the status of the symbol's writing.
int wr_dim_symbol_catia(cat_write_state *ws, int *model, gco_data *entries, int gco_id, double scale);
int wr_xhatch_symbol_catia(cat_write_state *ws, int *model, gco_data *entries, int gco_id, double scale);

#endif

// What the 2D symbol and dimension text writers use of the element
// interface's drafting elements: the axes of a view of the model being
// written, the parameters of a 2D line in them, the display counts and boxes
// of a 2D polynomial curve buffer, 2D lines of the current view, the
// thickness class of a line density, and the size amendments of a text
// already written. Those not built yet answer through the stand-ins of
// symbols_pending.cpp.
#ifndef QX_CATIA4_WRITE_ENTITIES_SYMBOL_SERVICES_H
#define QX_CATIA4_WRITE_ENTITIES_SYMBOL_SERVICES_H

#include "catia4_write/elements/write_state.h"

struct cat_draft_view_item;
struct gco_data;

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

// Construction points, terminator symbols and arcs of the current view;
// ier 0 or 1994. The point mode only sets ier to 0.
void cat_create_dim_point(cat_write_state *ws, int *model, const double point[2], int *element, int *ier);
void set_cat_dim_point_mode(const int *mode, int *ier);
void cat_create_dim_symbol(cat_write_state *ws, int *model, const int *point_b, const int *point_a,
                           const double *scale, const int *symbol, const int *unused1, const int *unused2,
                           int *element, int *ier);
void cat_create_dim_arc(cat_write_state *ws, int *model, const double centre[2], const double *radius,
                        const double *start, const double *end, int *element, int *ier);
// A 2D line of the current view between two points; ier 0 or 1994.
void cat_create_dim_line(cat_write_state *ws, int *model, const double start[2], const int *start_bound,
                         const double end[2], const int *end_bound, int *element, int *ier);
// The thickness class of a store line density; its width goes to *width.
int map_line_density_catia(int density, double *width);
// The character height and width factors of a written annotation text from
// the height h and width w of the dimension text, and its height from q
// and its graphism; the other arguments are not read. ier 0 or 1994.
void amend_cat_dep_text(cat_write_state *ws, int *model, const int *text, const void *, const void *,
                        const void *, const void *, const double *h, const double *w, const void *,
                        const void *, const void *, const void *, const void *, const void *, int *ier);
void amend_cat_text(cat_write_state *ws, int *model, const int *text, const void *, const void *, const void *,
                    const char *graphism_name, const double *q, const void *, const void *, const void *,
                    const void *, const void *, int *ier);

// One point, conic, string or curve of a drawing or of one of its views as
// 2D elements of its view: 0, -1 when it belongs to no view of the
// drawing, or the status of the last step.
int wr_2d_entity_catia(cat_write_state *ws, int *model, gco_data *entries, int count, int gco_id, int nviews,
                       const cat_draft_view_item *items);

#endif

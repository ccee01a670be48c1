// The 2D elements drafting is drawn with, in the current view's background
// plane and without identifiers: construction points, lines, arcs and
// terminator symbols; the frame of a background plane; and the later
// adjustments of a dimension text's sizes and font.
#ifndef QX_CATIA4_WRITE_ELEMENTS_DIMENSION_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_DIMENSION_ELEMENTS_H

#include "catia4_write/elements/element_status.h"
#include "catia4_write/file/write_state.h"

// Creating routines: ier 0 or CAT_ELEMENT_FAILED; the element id is the DATA address.
void cat_create_dim_point(cat_write_state *ws, int *model, const double point[2], int *element, int *ier);
// Only sets ier to 0 (mode 1 before, 0 after a symbol's construction points).
void set_cat_dim_point_mode(const int *mode, int *ier);
// A terminator symbol at construction point B pointing away from A.
void cat_create_dim_symbol(cat_write_state *ws, int *model, const int *point_b, const int *point_a, const double *scale,
                           const int *symbol, const int *unused1, const int *unused2, int *element, int *ier);
// Standard symbol sizes are not kept by this writer: ier -1.
void get_cat_symbol_sizes(int *model, const int *symbol, const char *table, const int *name_length, const int *count,
                          double *sizes, double *array, int *ier);
// A line from start to end; an end whose flag is not 1 runs to the model's
// dimension.
void cat_create_dim_line(cat_write_state *ws, int *model, const double start[2], const int *start_bounded,
                         const double end[2], const int *end_bounded, int *element, int *ier);
// An arc with its angles in degrees.
void cat_create_dim_arc(cat_write_state *ws, int *model, const double centre[2], const double *radius,
                        const double *start, const double *end, int *element, int *ier);

// The frame of background plane k: origin, u and v (nine doubles). 0, or -1
// when the plane is not in the plane table.
int get_cat_view_frame(cat_write_state *ws, int plane, double frame[9]);
// The record values of a 2D line in plane coordinates: unit normal turned
// so that (n.y, -n.x) runs from start to end ((-1, 0) for a line of no
// length), signed distance from the plane's (0, 0), and the end parameters
// along (n.y, -n.x), smaller first; an end not bounded (flag other than 1)
// lies at the model's dimension. Returns 0.
int calc_cat_line_params(cat_write_state *ws, const double start[2], int start_bounded, const double end[2],
                         int end_bounded, double values[5]);
// The two coordinates of a written construction point: 0, or -2 when they
// cannot be read.
int read_cat_dim_point(cat_write_state *ws, int element, double xy[2]);
// The five values of a terminator symbol from its construction points A
// (the head) and B (the tail end): B.x, B.y, the direction angle from B to A
// (0 to 2 pi), |B - A|, scale. Read back, the line from B along the angle
// ends with its head on A.
void calc_cat_dim_symbol(const double a[2], const double b[2], double scale, double values[5]);

// Adding a line to a dimension text is not available here: ier -1.
void cat_add_text_line(const void *, const void *, const void *, const void *, const void *, const void *, const void *,
                       int *ier);
// Every output 0 or blank; ier 0.
void cat_get_text_params(int *model, const void *, const void *, int ints[2], char *c1, const void *, int pair[2],
                         int *i1, char *c2, int *i2, long long *wide, int *i3, int *ier);

// The character height and width factors of a written annotation text from
// the dimension text's v = (height, width, slant, spacing), with the ratios
// of the graphism chosen last (nothing when the width is 0). ier 0 or CAT_ELEMENT_FAILED.
void amend_cat_dep_text(cat_write_state *ws, int *model, const int *text, const double v[4], int *ier);
// The character height of a written annotation text from q over its ratio,
// and its graphism number from the graphism chosen last (or from the
// graphism name). Nothing when q is 0. ier 0 or CAT_ELEMENT_FAILED.
void amend_cat_text(cat_write_state *ws, int *model, const int *text, const char *graphism_name, const double *q,
                    int *ier);

// Builders: 0, or -1 when memory runs out; the INDEX builders give the
// element id and join chain row 1 (the row's code otherwise).
int build_cat_dim_point_rec(cat_write_state *ws, const double point[2], unsigned char **record, int *size);
int build_cat_dim_curve_rec(cat_write_state *ws, const double values[5], unsigned char **record, int *size);
int build_cat_dim_symbol_rec(cat_write_state *ws, const double values[5], unsigned char **record, int *size);
// type 80 point, 81 line, 82 arc, 86-89 2D conics and curves, 100 symbol
// (subtype symbol number + 10).
int build_cat_dim_index(cat_write_state *ws, int type, int subtype, int data_size, unsigned char **entry, int *element);

#endif

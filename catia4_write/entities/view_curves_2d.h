// Curves of a drawing or of one view written as 2D elements of the current
// view: the visible and hidden parameter ranges of a curve from its display
// attributes, one 2D writer per curve kind, the line style of a written
// element, and the thickness of a line density.
#ifndef QX_CATIA4_WRITE_ENTITIES_VIEW_CURVES_2D_H
#define QX_CATIA4_WRITE_ENTITIES_VIEW_CURVES_2D_H

#include "catia4_write/file/write_state.h"

#include <cstdint>

struct conic;
struct gco_data;
struct pcurve;
struct string;

// Codes of the 2D writers besides 0 and the element interface's codes.
enum { CAT_2D_TOO_SHORT = 100, CAT_2D_NOT_WRITTEN = -4 };
enum { CAT_VIS_RANGE_SHOWN = 0, CAT_VIS_RANGE_HIDDEN = 1 };

// The ranges of a curve in a view (-1: a drawing curve): *flags gets a heap
// list of the count followed by one flag per range (0 shown, 1 hidden),
// *ranges a heap list of (start, end) pairs; the caller frees both.
void calc_view_vis_ranges(cat_write_state *ws, int view_number, gco_data *entries, int id, int32_t **flags,
                          double **ranges);
// Appends one range; nothing when memory runs out.
void add_vis_range(int flag, double start, double end, int32_t **flags, double **ranges);

// 2D writers: 0, 100 with *element -4 when the curve is too short, -1 for a
// kind they do not write, or the element interface's code. t0 and t1: the
// normalised range of a two-point string (0 and 1 for the whole).
int wr_str_2d_catia(cat_write_state *ws, int *model, const string *s, double t0, double t1, int *element);
int wr_circle_2d_catia(cat_write_state *ws, int *model, const conic *c, int *element);
int wr_ellipse_2d_catia(cat_write_state *ws, int *model, const conic *c, int *element);
int wr_parabola_2d_catia(cat_write_state *ws, int *model, const conic *c, int *element);
int wr_hyperbola_2d_catia(cat_write_state *ws, int *model, const conic *c, int *element);
int wr_pcurve_2d_catia(cat_write_state *ws, int *model, pcurve *pc, int *element);

// Line type and thickness of a written element from the first display
// attribute with a font: the code of the thickness setting.
int set_vis_attr_style_catia(cat_write_state *ws, int *model, int *element, gco_data *entries, int view_number, int id);
// The thickness class of a line density code; *width gets the line width
// for the codes 1 and 3 and the others but 0.
int map_line_density_catia(int density, double *width);

#endif

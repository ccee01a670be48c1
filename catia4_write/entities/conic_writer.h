// The conic writer: a store conic as a CATIA V4 arc, ellipse, parabola or
// hyperbola element, or, when its definition lies outside the model space,
// as a curve. wr_conic_catia writes a CONIC entity (layer, length check,
// no-show, pending curve portions); wr_gen_conic_catia writes a conic that
// is part of other geometry (a surface generator, a face edge).
#ifndef QX_CATIA4_WRITE_ENTITIES_CONIC_WRITER_H
#define QX_CATIA4_WRITE_ENTITIES_CONIC_WRITER_H

#include "catia4_write/file/write_state.h"

struct conic;
struct gco_data;

// The arguments of the conic element routines, shared by both writers.
struct cat_conic_args {
    double axes[9];        // origin, X and Y by coordinate
    double centre[3];      // centre (a parabola's vertex) in the model
    double major, minor;   // radius, semi-axes, focal parameter
    double theta_deg;      // axis angle
    double start, end;     // degrees (arc, ellipse) or parameters u1, u2
    double asymptote_deg;  // hyperbola
    double turn_shift;     // radians taken off the arc or ellipse angles
};
// The arguments of a conic: the angle reduction to one turn, the ellipse
// whose minor half-axis is the larger one turned a quarter turn (major and
// minor exchanged, axis angle + 90 degrees, start and end - 90 degrees),
// the parabola's and hyperbola's parameters.
void make_cat_conic_args(const conic *c, cat_conic_args *a);

int wr_conic_catia(cat_write_state *ws, int *model, gco_data *entry, int *element);
int wr_arc_catia(cat_write_state *ws, int *model, gco_data *entry, int *element);
int wr_ellipse_catia(cat_write_state *ws, int *model, gco_data *entry, int *element);
int wr_parabola_catia(cat_write_state *ws, int *model, gco_data *entry, int *element);
int wr_hyperbola_catia(cat_write_state *ws, int *model, gco_data *entry, int *element);
void adjust_crv_vis_to_pcurve(cat_write_state *ws, const conic *c, pcurve *pc);
// A conic that is part of other geometry: 0, or the element routine's code;
// 0 with nothing written for another kind. A failed circle is reported and
// counted (skipped_geometry). In the solide modes 2 and 3 element is an
// array of two: the exact-solid copy's id goes second.
int wr_gen_conic_catia(cat_write_state *ws, int *model, const conic *c, int *element);

#endif

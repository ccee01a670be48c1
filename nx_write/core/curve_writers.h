// Writers of points, lines and curves into the open NX part.
#ifndef QX_NX_WRITE_CURVE_WRITERS_H
#define QX_NX_WRITE_CURVE_WRITERS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;
struct point;
struct string;
struct section;
struct conic;
struct pcurve;

int put_point_ug(gco_data *entries, int index, tag_t *tag);
int wr_point_ug(const point *rd, tag_t *tag);
int put_string_ug(gco_data *entries, int index, tag_t *tag);
int wr_string_ug(const string *rd, tag_t *tag);
// A section of other than two points as a degree-1 spline through them.
int write_polyline_section(const section *sec, tag_t *tag);
int put_conic_ug(gco_data *entries, int index, tag_t *tag);
int put_arc_ug(gco_data *entries, int index, tag_t *tag);
int put_ellipse_ug(gco_data *entries, int index, tag_t *tag);
int put_parabola_ug(gco_data *entries, int index, tag_t *tag);
int put_hyperbola_ug(gco_data *entries, int index, tag_t *tag);
int wr_arc_ug(conic *rd, tag_t *tag);
int wr_ellipse_ug(conic *rd, tag_t *tag);
int wr_parabola_ug(conic *rd, tag_t *tag);
int wr_hyperbola_ug(conic *rd, tag_t *tag);
int wr_conic_ug(conic *rd, tag_t *tag);
int put_curve_ug(gco_data *entries, int index, tag_t *tag);
int wr_spline_ug(pcurve *rd, tag_t *tag);
// By the entry's type: conic, string or pcurve; -1 for any other type.
int wr_curve_ug(gco_data *entry, tag_t *tag);
int create_orient_matrix_ug(const double m[3][3], tag_t *tag);
// A datum axis from start to end; always 0, the tag left as the caller set
// it when NX refuses the axis.
int create_datum_axis(const double start[3], const double end[3], tag_t *tag);
int put_datum_axis_ug(gco_data *entries, int index, tag_t *tag);

// Angle ranges as NX takes them (radians, in place). An arc range within
// 1e-4 of a full turn, or more than 1000 beyond one, becomes 0 .. 2 pi; a
// reversed end is raised by whole turns; the span is at most one turn.
// -1, the angles untouched, when an angle is not finite or beyond 1e6.
int normalise_arc_angles(double *start, double *end);
// As for arcs, but both ends are first brought into [0, 2 pi].
int normalise_ellipse_angles(double *start, double *end);
// -1 when the span is pi or more; else both ends shifted by whole turns so
// that start > -pi/2 and end < pi/2.
int normalise_hyperbola_angles(double *start, double *end);

// The NX knot vector of a pcurve (npoints + degree + 1 values): the stored
// knots (form 'n') or the clamped uniform vector, the first and last value
// doubled, scaled to 0 .. 1. -1 when the knots span no range.
int make_nx_spline_knots(const pcurve *pc, double *knots);

#endif

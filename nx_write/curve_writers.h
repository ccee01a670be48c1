// Writers of points, lines and curves into the open NX part.
#ifndef QX_NX_WRITE_CURVE_WRITERS_H
#define QX_NX_WRITE_CURVE_WRITERS_H

#include "platform/nx/uf_defs.h"

struct gco_data;
struct point;
struct string;
struct conic;

int put_point_ug(gco_data *entries, int index, tag_t *tag);
int wr_point_ug(const point *rd, tag_t *tag);
int put_string_ug(gco_data *entries, int index, tag_t *tag);
int wr_string_ug(const string *rd, tag_t *tag);
int put_conic_ug(gco_data *entries, int index, tag_t *tag);
int wr_arc_ug(conic *rd, tag_t *tag);
int create_orient_matrix_ug(const double m[3][3], tag_t *tag);

// Angle ranges as NX takes them (radians, in place). An arc range within
// 1e-4 of a full turn, or more than 1000 beyond one, becomes 0 .. 2 pi; a
// reversed end is raised by whole turns; the span is at most one turn.
void normalise_arc_angles(double *start, double *end);
// As for arcs, but both ends are first brought into [0, 2 pi].
void normalise_ellipse_angles(double *start, double *end);
// -1 when the span is pi or more; else both ends shifted by whole turns so
// that start > -pi/2 and end < pi/2.
int normalise_hyperbola_angles(double *start, double *end);

#endif

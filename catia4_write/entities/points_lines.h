// Points, lines and line strings: the point element, the line element with
// its geometry element (type 246), both once more as exact-solid copies
// while a solid is written, and a store string written section by section.
#ifndef QX_CATIA4_WRITE_ELEMENTS_POINTS_LINES_H
#define QX_CATIA4_WRITE_ELEMENTS_POINTS_LINES_H

#include "catia4_write/file/write_state.h"

struct string;

// ier 0; 1 or 3 when a record or entry cannot be held; 4 when a write fails
// or chain row 1 cannot grow.
void cat_create_point(cat_write_state *ws, int *model, double *x, double *y, double *z, int *element, int *ier);
// element[0] receives the line element of the normal copy, element[1] that
// of the exact-solid copy, each only when made.
void cat_create_line(cat_write_state *ws, int *model, const double p1[3], int *flag1, const double p2[3], int *flag2,
                     int element[2], int *ier);
// The line geometry of two end points: start and end parameter (0, L), the
// unit direction and the origin (the end nearer the model origin, p1 on a
// tie). Returns 1 when p2 is the origin.
int make_line_geometry(const double p1[3], const double p2[3], double geometry[8]);
// Writes the sections of a string: two-point sections as lines, others as
// degree-1 curves. A two-point section too short to be a line is left out
// with a message and counted (skipped_geometry); the others are written.
// Returns 0, or the status of the first section that failed; *element is
// the last element written, -3 for a string without sections. In the
// solide modes 2 and 3 element is an array of two: the exact-solid copy's
// id goes second.
int wr_str_catia(cat_write_state *ws, int *model, const string *s, int *element);

#endif

// 2D ellipses, parabolas, hyperbolas and polynomial curves of the current
// view (element types 86 to 89), without identifiers, in the view's
// background plane.
#ifndef QX_CATIA4_WRITE_ELEMENTS_CURVE2D_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_CURVE2D_ELEMENTS_H

#include "catia4_write/file/write_state.h"

// Interface routines: ier 0 or CAT_ELEMENT_FAILED; the element id is the DATA address.
// centre: x and y first. Angles in degrees; a parabola's and a hyperbola's
// start and end are their own parameters.
void cat_create_2d_ellipse(cat_write_state *ws, int *model, const double *centre, const double *a, const double *b,
                           const double *rotation, const double *start, const double *end, int *element, int *ier);
void cat_create_2d_parabola(cat_write_state *ws, int *model, const double *centre, const double *p,
                            const double *rotation, const double *start, const double *end, int *element, int *ier);
// *angle: the asymptote angle on entry, the second semi-axis on return.
void cat_create_2d_hyperbola(cat_write_state *ws, int *model, const double *centre, const double *a, double *angle,
                             const double *rotation, const double *start, const double *end, int *element, int *ier);
// buffer: a two-coordinate polynomial curve buffer in host order; its
// display counts, boxes and mark are completed in place.
void cat_create_2d_curve(cat_write_state *ws, int *model, unsigned char *buffer, int *element, int *ier);

// Builders: 0, or -1 when memory runs out. values: the seven doubles of the
// conic record (shape, centre x, y, size, rotation, start, end).
int build_cat_2d_conic_rec(cat_write_state *ws, const double values[7], unsigned char **record, int *size);
// S: the sum of the segment lengths in dw.
int build_cat_2d_curve_rec(cat_write_state *ws, int S, const unsigned char *buffer, unsigned char **record, int *size);
// type 86 to 89.
int build_cat_2d_curve_index(cat_write_state *ws, int type, int data_size, unsigned char **entry, int *element);

// Display point counts (2 to 500), boxes widened by 0.02 mm, the 111 mark,
// and last_crv_npts of a host-order two-coordinate buffer. Returns 0.
int calc_crv_characteristics_2d(cat_write_state *ws, unsigned char *buffer);
// Length and display point count of a segment from its sample points (x,
// y pairs), taken three at a time.
void estimate_crv_seg_length_2d(const double *points, int count, double tol, double step, double *length, int *display);

#endif

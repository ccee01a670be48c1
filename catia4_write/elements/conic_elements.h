// Conic elements: an arc, ellipse, parabola or hyperbola as a support plane
// (type 4, subtype 24) carrying the conic's axes, a curve element (type 3)
// and a geometry element (type 248) of seven doubles pointing to the plane;
// the curve and geometry pair once more as an exact-solid copy while a
// solid is written.
#ifndef QX_CATIA4_WRITE_ELEMENTS_CONIC_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_CONIC_ELEMENTS_H

#include "catia4_write/file/write_state.h"

// axes: origin, X and Y by coordinate (O.x, X.x, Y.x, O.y, ...); converted
// in place. Angles in degrees where the name says so. element[0] the normal
// copy's curve element, element[1] the exact-solid copy's.
void cat_create_arc(cat_write_state *ws, int *model, double axes[9], const double centre[3], double *radius,
                    double *start_deg, double *end_deg, int element[2], int *ier);
void cat_create_ellipse(cat_write_state *ws, int *model, double axes[9], const double centre[3], double *major,
                        double *minor, double *theta_deg, double *start_deg, double *end_deg, int element[2], int *ier);
void cat_create_parabola(cat_write_state *ws, int *model, double axes[9], const double vertex[3], double *focal,
                         double *theta_deg, double *u1, double *u2, int element[2], int *ier);
void cat_create_hyperbola(cat_write_state *ws, int *model, double axes[9], const double centre[3], double *semi_axis,
                          double *asymptote_deg, double *theta_deg, double *u1, double *u2, int element[2], int *ier);

#endif

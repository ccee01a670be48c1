// Curve elements: a polynomial curve (a curve element owning a geometry
// element of type 247 with the segments, their characteristics and the
// pending curve portions), written once more as an exact-solid copy while a
// solid is written; and a NURBS curve (type 46) with poles, weights, knots,
// its parameter range and one box per span.
#ifndef QX_CATIA4_WRITE_ELEMENTS_CURVE_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_CURVE_ELEMENTS_H

#include "catia4_write/file/write_state.h"

// buffer: a filled polynomial curve buffer of size bytes (host order); it
// is completed and put into the model's form in place. element[0] gets the
// normal copy, element[1] the exact-solid copy. ier 0, 1, 3, 4, or 1002
// for a buffer whose segments cannot be read.
void cat_create_poly_curve(cat_write_state *ws, int *model, void *buffer, int size, int element[2], int *ier);
// mult: running totals of the knot groups; vn: the full knot vector of npol
// + ndeg + 1 values. The boxes are taken from cur_src_pcurve.
void cat_create_nurbs_curve(cat_write_state *ws, int *model, int *icrea, int *npol, const double *poles, int *irat,
                            const double *weights, int *ndeg, int *nbvns, int *iuni, int *imod, const int *mult,
                            const double *vn, double *udeb, double *ufin, int *element, int *ier);

#endif

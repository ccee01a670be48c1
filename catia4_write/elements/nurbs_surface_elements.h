// NURBS surface elements (type 47): poles, weights, knots, the parameter
// range, fixed boundary and isoparametric display, and one box per span.
#ifndef QX_CATIA4_WRITE_ELEMENTS_NURBS_SURFACE_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_NURBS_SURFACE_ELEMENTS_H

#include "catia4_write/file/write_state.h"

// The knots of one direction: the number of distinct values, their running
// counts and the full vector.
struct cat_nurbs_knots {
    int nbvns;
    const int *mult;
    const double *vn;
    double start, end;
};

// Boxes are taken from cur_src_psurface; an element whose boxes cannot be
// evaluated is not written (ier CAT_ELEMENT_FAILED).
void cat_create_nurbs_surface(cat_write_state *ws, int *model, int *icrea, int *npolu, int *npolv, const double *poles,
                              int *irat, const double *weights, int *ndegu, int *ndegv, const cat_nurbs_knots *u,
                              const cat_nurbs_knots *v, int *element, int *reserved, int *ier);

#endif

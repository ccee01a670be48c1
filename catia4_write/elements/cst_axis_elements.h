// Constraint elements (a list of points, each with up to two vectors and a
// curvature value) and axis elements (three directions and an origin).
#ifndef QX_CATIA4_WRITE_ELEMENTS_CST_AXIS_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_CST_AXIS_ELEMENTS_H

#include "catia4_write/file/write_state.h"

// Per point: x, y, z; the first vector (fi, fj, fk) when has_first is 1;
// the second (si, sj, sk) when has_second is 1; the curvature when
// has_curv is 1; the lock code. inv_dir: the inversion flag (its low byte
// is written). ier 0 with the element id; 1001 for no point or when memory
// runs out; 1 or 3 when a record or entry cannot be held; 4 when a write
// fails.
void cat_create_cst(cat_write_state *ws, int *model, const double *x, const double *y, const double *z, int *n,
                    const double *fi, const double *fj, const double *fk, const unsigned char *has_first,
                    const double *si, const double *sj, const double *sk, const unsigned char *has_second,
                    const double *curv, const unsigned char *has_curv, const unsigned char *locks,
                    const unsigned char *inv_dir, int *element, int *ier);
// Length in double words of the constraint block of n points with the
// given flags.
int cat_cst_block_dw(int n, const unsigned char *has_first, const unsigned char *has_second,
                     const unsigned char *has_curv);

// An axis element: u, v, and w the unit u x v, negated for the handedness
// flags 2, 3, 6 and 7 (a left-handed system). The identifier is
// pending_axis_name when one is set, blank-padded past its length to the
// next multiple of 8, else "*AXI" and the axis counter. ier 0 with the
// element id; 1 or 3 when a record or entry cannot be held; 4 when a write
// fails.
void cat_create_axis(cat_write_state *ws, int *model, const double origin[3], const double u[3], const double v[3],
                     int *handedness, int *element, int *ier);

// Does nothing.
void cat_noop3(void *, void *, void *);

#endif

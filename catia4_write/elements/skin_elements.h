// Skin elements: the CATIA V4 skin ("*SKI") that gathers the face elements
// of one shell of an open solid with each face's orientation; and the
// curve merge routine that the volume writer may call, which does nothing
// in this system.
#ifndef QX_CATIA4_WRITE_ELEMENTS_SKIN_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_SKIN_ELEMENTS_H

#include "catia4_write/file/write_state.h"

// A skin of n faces (face element ids, orientations +1 or -1, stored as
// floats); spare is not read. The reference point is face_point_sum (the
// caller makes it the mean of the faces' points). ier: 0; 1001, 1002 the
// identifier; 1 or 3 memory; 951-953 face words; 4 work-file write; or the
// chain status.
void cat_create_skin(cat_write_state *ws, int *model, const int *n, const int *face_ids, const double *spare,
                     const int *orientations, int *skin, int *ier);

void cscte2(int *model, int *curve1, int *curve2, int *result);

#endif

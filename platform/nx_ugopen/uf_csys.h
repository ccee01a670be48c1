// Matrices and coordinate systems of the NX stand-in. A matrix holds nine
// values row by row, its rows the X, Y and Z axes; it must be orthonormal
// and right-handed.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_CSYS_H
#define QX_PLATFORM_NX_UGOPEN_UF_CSYS_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

int UF_CSYS_create_matrix(const double matrix_values[9], tag_t *matrix_id);
int UF_CSYS_ask_matrix_values(tag_t matrix_id, double matrix_values[9]);
// The matrix of an arc, conic or coordinate system.
int UF_CSYS_ask_matrix_of_object(tag_t object, tag_t *matrix_id);
// Gives a drafting object or dimension another matrix of its part (its
// plane turns about its origin, and it is laid out again). Another object
// with a matrix, or a crosshatch, NX_ERR_NOT_SUPPORTED; one without a
// matrix NX_ERR_WRONG_TYPE; a tag that is no matrix NX_ERR_WRONG_TYPE.
int UF_CSYS_edit_matrix_of_object(tag_t object, tag_t matrix_id);
int UF_CSYS_create_csys(const double csys_origin[3], tag_t matrix_id, tag_t *csys_id);
int UF_CSYS_ask_csys_info(tag_t csys_id, tag_t *matrix_id, double csys_origin[3]);
// The work coordinate system of the work part: a coordinate system object;
// setting another one makes it the WCS (and the old one stays as it is).
int UF_CSYS_ask_wcs(tag_t *wcs_id);
// The coordinates a uniform scale is centred in: the WCS origin.
#define UF_CSYS_WORK_COORDS 2
int UF_CSYS_set_wcs(tag_t wcs_id);

#ifdef __cplusplus
}
#endif

#endif

// 3x3 matrix helpers of the NX stand-in.
#ifndef QX_PLATFORM_NX_UF_MTX_H
#define QX_PLATFORM_NX_UF_MTX_H

#include "platform/nx/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// An orthonormal matrix (rows X, Y, Z) from an X direction and a Y direction
// in the XY plane: X is normalised, Y made square to it and normalised,
// Z = X x Y. NX_ERR_BAD_GEOMETRY when X is null or Y parallel to it.
int UF_MTX3_initialize(const double x_vec[3], const double y_vec[3], double mtx[9]);

#ifdef __cplusplus
}
#endif

#endif

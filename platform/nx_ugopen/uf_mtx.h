// 3x3 matrix helpers and transformation matrices of the NX stand-in.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MTX_H
#define QX_PLATFORM_NX_UGOPEN_UF_MTX_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

// An orthonormal matrix (rows X, Y, Z) from an X direction and a Y direction
// in the XY plane: X is normalised, Y made square to it and normalised,
// Z = X x Y. NX_ERR_BAD_GEOMETRY when X is null or Y parallel to it.
int UF_MTX3_initialize(const double x_vec[3], const double y_vec[3], double mtx[9]);
// The transpose of a 3x3 matrix (the two may be the same array). No status,
// as NX's has none: it cannot fail and takes no injected failure.
void UF_MTX3_transpose(const double mtx[9], double transpose[9]);
// mtx times vec: the vector's coordinates along the matrix's rows (the two
// vectors may be the same array). No status, as NX's has none.
void UF_MTX3_vec_multiply(const double vec[3], const double mtx[9], double vec_product[3]);
// The same for a 2x2 matrix (rows of two values).
void UF_MTX2_vec_multiply(const double vec[2], const double mtx[4], double vec_product[2]);

// A transformation matrix of uf5943, uf5944 and uf5947: twelve values,
// three rows of four, each row a row of the 3x3 part and then that row's
// translation: a point p goes to (m[0] p.x + m[1] p.y + m[2] p.z + m[3],
// m[4] p.x + ... + m[7], m[8] p.x + ... + m[11]) (part units).
#define UF_MTX_TRANSFORM_SIZE 12
#define UF_MTX_TX 3
#define UF_MTX_TY 7
#define UF_MTX_TZ 11

// uf5943: the matrix of a translation. It has no status to report, so it
// cannot fail: non-finite values give a matrix of them (uf5947 refuses it).
void uf5943(const double translation[3], double matrix[12]);
// uf5944: the matrix of a scaling about a point: type 1 by factors[0] in
// every direction, type 2 by the three factors along X, Y and Z. *status 0,
// or NX_ERR_BAD_ARGUMENT (another type, a zero or non-finite factor).
void uf5944(const int *type, const double factors[3], const double point[3], double matrix[12], int *status);
// uf5947: applies a matrix to n objects, mode 1 moving them and mode 2
// copying them (copies[i] the copy of objects[i]; for a move the object
// itself). Destination layer 0 keeps each object's layer, -1 takes the work
// layer, 1 to 256 that layer. Trace curves 2 (off); 1 is not supported.
// Points, lines and splines take any matrix whose 3x3 part is not
// singular; arcs and conics only a similarity (rotation, reflection and
// uniform scale), others NX_ERR_NOT_SUPPORTED. Nothing changes unless
// every object can be transformed; *status 0 or the first refusal. The
// trace group is NULL_TAG.
void uf5947(const double matrix[12], const tag_t objects[], const int *n, const int *move_or_copy,
            const int *dest_layer, const int *trace_curves, tag_t copies[], tag_t *trace_group, int *status);

#ifdef __cplusplus
}
#endif

#endif

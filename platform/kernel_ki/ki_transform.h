// Kernel transforms: translations and rotations made as entities of their
// own (class KI_class_transform) and applied to geometry or a whole body.
// `create_ps_srev`, `create_ps_tcyl` and the sweep builders make one, apply
// it and delete it with DELENT.
#ifndef QX_PLATFORM_KERNEL_KI_KI_TRANSFORM_H
#define QX_PLATFORM_KERNEL_KI_KI_TRANSFORM_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// A translation by `distance` metres along `direction` (need not be a unit
// vector; a zero direction answers KI_bad_parameter).
void CRETRA(const double direction[3], const double *distance, int *transform, int *ifail);
// A rotation by `angle` radians about the axis through `point` along
// `direction`, anticlockwise seen from the direction's tip. An angle that
// is a whole number of turns (to 1e-12 radians) makes nothing and answers
// KI_null_rotation (32), which the callers count as success with nothing
// to apply.
void CREROT(const double point[3], const double direction[3], const double *angle, int *transform, int *ifail);
// Applies a transform to a point, curve or surface (in place), or to a body
// (all its geometry). Geometry attached to a body moves that body with it.
// A result outside the modelling space is not refused here; the next check
// of the body finds it. An SP-curve answers KI_not_implemented_in_standin.
void APPTRA(const int *entity, const int *transform, int *ifail);

#ifdef __cplusplus
}
#endif

#endif

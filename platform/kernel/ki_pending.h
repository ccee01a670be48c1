// Kernel routines that later slices of the stand-in serve. Each is declared
// with the arguments its callers pass and answers
// KI_not_implemented_in_standin (its outputs zero where they are single
// values), so that a caller builds, runs and reports the failure in its own
// words. The callers named here rely on these layouts.
#ifndef QX_PLATFORM_KERNEL_KI_PENDING_H
#define QX_PLATFORM_KERNEL_KI_PENDING_H

#include "platform/kernel/ki_codes.h"
// Routines served since are declared in their own headers, with the same
// layouts; callers that include this header see them too.
#include "platform/kernel/ki_assembly.h"
#include "platform/kernel/ki_body_ops.h"
#include "platform/kernel/ki_face_enquiry.h"
#include "platform/kernel/ki_faces.h"
#include "platform/kernel/ki_lists.h"
#include "platform/kernel/ki_marks.h"
#include "platform/kernel/ki_mend.h"
#include "platform/kernel/ki_regions.h"

#ifdef __cplusplus
extern "C" {
#endif

// Bodies.
// The pipe builder: a solid cylinder from a point along a direction.
void CRCYSO(const double point[3], const double direction[3], const double *radius,
            const double *length, int *body, int *ifail);
// The contour face builders: a curve scribed on a face.
void SCRIBE(const int *entity, const int *curve, const double start[3], const double end[3],
            int *new_entities, int *ifail);
// The sweep builders: a body spun about an axis, swept along a vector, made solid (13301).
void SWIENT(const int *body, const double point[3], const double axis[3], const double *angle,
            int *new_entities, int *ifail);
void SWEENT(const int *body, const double vector[3], int *new_entity, int *ifail);
void CRSOFA(const int *sheets, const int *option, int *bodies, int *n_bodies, int *states,
            int *ifail);
// The session's error handling.
void KABORT(const int *code, int *ifail);

#ifdef __cplusplus
}
#endif

#endif

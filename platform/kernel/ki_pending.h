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
#include "platform/kernel/ki_faces.h"
#include "platform/kernel/ki_lists.h"
#include "platform/kernel/ki_marks.h"
#include "platform/kernel/ki_mend.h"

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
// `RD_body`: merge.
void MERGEN(const int *entity, int *ifail);

// Enquiries of the readers.
void ENBXEN(const int *entity, double box[6], int *ifail);
void ENSUPA(const int *surface, double range[4], int *ifail);
void IDSOFF(const int *face, int *surface, int *sense, int *ifail);
// B-spline forms of surfaces: lists of poles, knots and properties with the sizes.
void OUBSPS(const int *surface, int *poles, int *dimension, int *u_order, int *v_order,
            int *n_u_poles, int *n_v_poles, int *u_knots, int *v_knots, int *properties,
            int *n_properties, int *ifail);
void OUBSSU(const int *surface, const double box[4], const double *tolerance, int *poles,
            int *dimension, int *u_order, int *v_order, int *n_u_poles, int *n_v_poles,
            int *u_knots, int *v_knots, int *properties, int *n_properties, int *ifail);
void OUBSFA(const int *face, const double *tolerance, int *poles, int *dimension, int *u_order,
            int *v_order, int *n_u_poles, int *n_v_poles, int *u_knots, int *v_knots,
            int *properties, int *n_properties, int *ifail);

// The session's error handling.
void KABORT(const int *code, int *ifail);

// PK enquiries of the readers (arrays handed out as by PK_BODY_ask_faces).
int PK_BODY_ask_regions(int body, int *n_regions, int **regions);
int PK_REGION_ask_shells(int region, int *n_shells, int **shells);
int PK_REGION_is_solid(int region, int *is_solid);
int PK_SHELL_ask_oriented_faces(int shell, int *n_faces, int **faces, int **orientations);
int PK_SHELL_find_sign(int shell, int *sign);
int PK_FACE_find_uvbox(int face, double uvbox[4]);
int PK_SURF_ask_uvbox(int surface, double uvbox[4]);

#ifdef __cplusplus
}
#endif

#endif

// Faces made one by one: SP-curves from curves in space, and a one-face
// sheet from a surface and loops of curves (`create_ps_sheet_from_face`).
#ifndef QX_PLATFORM_KERNEL_KI_KI_FACES_H
#define QX_PLATFORM_KERNEL_KI_KI_FACES_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// SP-curves of a bounded curve (a trimmed curve) on a surface, within a
// tolerance (metres): the curve's points lie on the surface within it and
// the SP-curve follows the curve on the same parameters within it. A curve
// off the surface answers KI_not_on_surface, one the stand-in cannot
// follow KI_failed_to_create_sp. `option` must be 0; `orientation` (0 or
// 1, the face's orientation flag) is taken and does not change the result:
// the SP-curves run the way the curve does. Out: the count and a tag list
// of the SP-curves (the stand-in makes one) in the curve's order.
void CRSPTC(const int *surface, const int *curve, const double *tolerance, const int *option, const int *orientation,
            int *count, int *list, int *ifail);

// A one-face sheet body from a surface and loops of curves:
//   surface      the surface the face lies on (the body gets a copy of it
//                and copies of the curves; what is given stays free);
//   orientation  1: the face's normal runs along the surface's; 0 against;
//   loops        a tag list of tag lists, one per loop, each holding the
//                loop's bounded curves (trimmed SP-curves, SP-curves or
//                curves in space) in loop order, each running the loop's
//                way;
//   etol, ftol   the edge and face tolerances (metres, at least 1e-8): ends
//                of consecutive curves within etol make one vertex, curves
//                shorter than etol are left out;
//   option 1, token 16303 (KI_crtsfa_token), the only ones served.
// The stand-in checks the loops itself before making anything: every
// curve shorter than etol gives KI_face_redundant; a gap between
// consecutive curves above etol but within ftol KI_face_loops_senseless, a
// gap above ftol or a curve further than ftol off the surface
// KI_face_loops_invalid. A loop running the wrong way round (an outer loop
// clockwise about the face's normal, a hole anticlockwise) is turned. The
// face made is then judged by the check: crossing loops give
// KI_face_self_intersecting, other faults KI_face_loops_invalid. Out: the
// body and face tags and the state. KI_face_valid comes only with ifail 0
// and a body that checks clean; every other state comes with ifail
// KI_unsuitable_loop (KI_edges_intersect for crossing loops), nothing made
// and body and face 0. A surface no face can be bounded on (a B-surface
// with a kink, a kind the stand-in does not type) answers
// KI_invalid_surface. `create_ps_sheet_from_face` reads the state also
// when ifail is not 0.
void CRTSFA(const int *surface, const int *orientation, const int *loops, const double *etol, const double *ftol,
            const int *option, const int *token, int *body, int *face, int *state, int *ifail);

#ifdef __cplusplus
}
#endif

#endif

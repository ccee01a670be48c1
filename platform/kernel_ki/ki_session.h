// The kernel session of the stand-in: interface parameters, behaviour,
// entity deletion and enquiry, and release of the arrays that the PK
// functions hand out.
//
// Conventions of every KI routine: all arguments by address, the last one
// receiving the error code (0 success, else a code of ki_codes.h, explained
// by kernel_error_text and kernel_failure_text). A routine that fails leaves
// its outputs zero (tags 0, counts 0, arrays untouched). PK functions return
// the code. Tags are ints: 0 names nothing, each entity gets a new tag that is
// never given again in the session. Lengths are in metres, angles in radians.
// One session per process, on one thread.
#ifndef QX_PLATFORM_KERNEL_KI_KI_SESSION_H
#define QX_PLATFORM_KERNEL_KI_KI_SESSION_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Interface parameters, by number. The stand-in keeps 10 (initially 1) and 12
// (initially 0) and answers them back; its attachment of geometry works the
// same whatever their values. `create_ps_body_from_brep`,
// `create_open_solid_tolerant` and `create_ps_face_sheet_or_wire` read both,
// set 12 to 1 and 10 to 0 while they attach geometry, and set them back.
// Another number answers KI_bad_parameter.
void OUINTP(const int *parameter, int *int_value, double *real_value, int *ifail);
void SEINTP(const int *parameter, const int *int_value, const double *real_value, int *ifail);

// Deletes one entity: a body with all its topology and the geometry attached
// to it, a list, a transform, an attribute, or geometry that is attached to
// nothing. A dead tag answers
// KI_dead_tag (`create_ps_sheet_from_face` counts 0 and KI_dead_tag alike as
// "the body is gone"); geometry still attached answers KI_bad_parameter
// (detach it first, DETGEO); a face, edge or other part of a body answers
// KI_not_implemented_in_standin. Callers delete one entity per call.
void DELENT(const int *entity, int *ifail);

// The type codes of an entity, most general first: the family (2000
// geometry and transforms, 5000 topology, 10000 list, 12000 attributes and
// their definitions), then the class (KI_class_...), then
// for a curve, surface or list its type (3001 line ...; 4001 plane ...;
// 10001 integers ...). At most `max_types` codes are written; `n_types` is the
// number written. `sew_ps_bodies` and `put_brep_solid_ps` ask with room for
// 20 and take the second code (5006 a body); the sweep builders ask with 10.
void ENENTY(const int *entity, const int *max_types, int types[], int *n_types, int *ifail);

// Options of PK_SESSION_set_behaviour: the version of this record, 1.
typedef struct PK_SESSION_set_behaviour_o_s {
    int o_t_version;
} PK_SESSION_set_behaviour_o_t;

// Sets the behaviour the session follows (a non-negative number; 0 at the
// start) and gives the one it replaces. `sew_ps_bodies` sets 25841 around
// each sewing and then sets the previous value back. The stand-in keeps the
// value; its results do not depend on it.
int PK_SESSION_set_behaviour(int behaviour, const PK_SESSION_set_behaviour_o_t *options, int *previous_behaviour);

// Releases an array that a PK function handed out (null is allowed).
int PK_MEMORY_free(void *memory);

#ifdef __cplusplus
}
#endif

#endif

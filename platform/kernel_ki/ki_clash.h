// Clash enquiries: a body against a list of bodies, a point against a face.
// The NX stand-in's interference enquiry (`uf6544`) calls CLENEN and its
// line and face enquiries call CLPTFA; their layouts are fixed here for
// them. Nothing is changed by either.
#ifndef QX_PLATFORM_KERNEL_KI_KI_CLASH_H
#define QX_PLATFORM_KERNEL_KI_KI_CLASH_H

#include "platform/kernel_ki/ki_codes.h"

// CLENEN's answers per tool (the stand-in's numbers): the bodies share
// volume (a solid) or area (a sheet); they touch (faces, edges or vertices
// meet within the tolerance) with no common volume; they are apart.
enum { KI_clash_interfering = 17401, KI_clash_touching = 17402, KI_clash_apart = 17403 };
// CLPTFA's answers (the stand-in's numbers): the point lies in the face,
// on its boundary (within the edge tolerance of an edge or vertex), or off
// it (outside its loops, or farther than the tolerance from its surface).
enum { KI_point_in_face = 17411, KI_point_on_face_boundary = 17412, KI_point_off_face = 17413 };

#ifdef __cplusplus
extern "C" {
#endif

// Clashes `target` (a solid or sheet) with each body of a tag list
// (`tools`). Out: an integer list (`results`) of one answer per tool, in
// the list's order (KI_clash_...); the caller deletes it. A tool that is
// the target itself answers KI_bad_parameter; a dead tag KI_dead_tag.
void CLENEN(const int *target, const int *tools, int *results, int *ifail);
// Where a point (metres) lies against a face: KI_point_in_face,
// KI_point_on_face_boundary or KI_point_off_face.
void CLPTFA(const double point[3], const int *face, int *answer, int *ifail);

#ifdef __cplusplus
}
#endif

#endif

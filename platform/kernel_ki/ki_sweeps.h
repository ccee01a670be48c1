// Bodies made by sweeping, spinning and scribing, and the solid cylinder:
// what the swept solid writers (`sweep_profiles_linear_ps`,
// `sweep_profiles_rotational_ps`), the contour face builders
// (`create_scribed_contour_body`, `scribe_contour_loop`,
// `close_profile_through_axis`) and the pipe builder call. Lengths in
// metres, angles in radians; the journal records vectors, points and axes
// as given.
//
// A body that a sweep or spin changes keeps its own tag; its faces, edges
// and the rest get new tags (the old ones die). A failed call leaves every
// body as it was.
#ifndef QX_PLATFORM_KERNEL_KI_KI_SWEEPS_H
#define QX_PLATFORM_KERNEL_KI_KI_SWEEPS_H

#include "platform/kernel_ki/ki_codes.h"

// CRSOFA's option: make solids of the faces. Its states: the solid was made,
// or the faces do not close a volume (no body is made).
enum { KI_sheets_to_solid = 13301 };
enum { KI_solid_made = 13401, KI_faces_not_closed = 13402 };

#ifdef __cplusplus
extern "C" {
#endif

// A solid cylinder of a radius from a point along a direction for a length;
// its faces are the side, then the cap at the point, then the far cap.
void CRCYSO(const double point[3], const double direction[3], const double *radius, const double *length, int *body,
            int *ifail);
// Scribes the piece of a curve from `start` to `end` onto a minimum body or
// onto the wire body earlier scribes made of it (`entity`, the body's tag).
// The first edge replaces the minimum body's vertex and the body becomes a
// wire; each further edge must join the wire at one of its two ends. The
// edge that closes the wire makes the body a sheet of one shell holding one
// face, without surface, bounded by the wire (`create_prism_face_body` and
// `create_vase_face_body` attach the plane to that first face of the first
// shell). An edge that crosses another answers KI_crossing_edge (942); one
// that meets the wire at a vertex other than its ends KI_crossing_vertex
// (943). A closed curve scribed from a point back to it on a minimum body
// makes a closed sheet at once. `new_entities` is set to 0: no list is made.
void SCRIBE(const int *entity, const int *curve, const double start[3], const double end[3], int *new_entities,
            int *ifail);
// Spins a sheet or wire body about the axis through `point` along `axis` by
// `angle` (0 < angle <= 2 pi): a sheet becomes a solid, a wire a sheet (an
// open wire spun a full turn gives a sheet that CRSOFA can close).
// `new_entities`: a tag list of every face of the spun body, in shell order
// (`sweep_profiles_rotational_ps` hands it to CRSOFA and deletes it).
void SWIENT(const int *body, const double point[3], const double axis[3], const double *angle, int *new_entities,
            int *ifail);
// Sweeps a sheet body into a solid (a wire body into a sheet) along a
// vector. `new_entity` is set to 0: the stand-in makes no extra entity.
void SWEENT(const int *body, const double vector[3], int *new_entity, int *ifail);
// Makes a new solid of a tag list of faces of one sheet body that close a
// volume (option KI_sheets_to_solid); the sheet stays. Out: a tag list of
// the new bodies, their number (1, or 0 when the faces do not close) and an
// integer list of one state per attempt (KI_solid_made or
// KI_faces_not_closed).
void CRSOFA(const int *sheets, const int *option, int *bodies, int *n_bodies, int *states, int *ifail);

#ifdef __cplusplus
}
#endif

#endif

// Operations on whole bodies that the solid writers use
// (`put_brep_solid_ps`, `create_open_solid_tolerant`, `summarize_ps_bodies`):
// subtraction, splitting of closed faces and edges, simplification of the
// geometry, offsetting, and the box of an entity.
//
// A body that an operation changes keeps its own tag; its faces, edges and
// the rest get new tags (the old ones die), except where said otherwise.
// The modelling library works on copies: a failed operation leaves every
// body as it was.
#ifndef QX_PLATFORM_KERNEL_KI_KI_BODY_OPS_H
#define QX_PLATFORM_KERNEL_KI_KI_BODY_OPS_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Subtracts the solids of a tag list (`tools`) from a solid (`target`).
// The target takes the first piece of the result (a piece may have several
// shells: a void inside gives an inner shell); further pieces become new
// bodies; the tools are deleted. Out: a tag list of the resulting bodies,
// the target first, and their number. A result in which pieces touch or
// three faces meet at an edge answers KI_non_manifold (547), nothing left
// answers KI_empty_body; a failed boolean KI_cant_do_intersect.
// `put_brep_solid_ps` subtracts the void bodies it sewed.
void SUBBYS(const int *target, const int *tools, int *results, int *n_results, int *ifail);
// Unites the solids of a tag list (`tools`) with a solid (`target`): the
// target keeps its tag and becomes the union, the tools are deleted. Out: a
// tag list of the resulting bodies (the target alone) and their number (1).
// Bodies that share volume or a face unite; a result in which bodies meet
// only at edges or vertices answers KI_non_manifold (547); a tool that
// meets the target nowhere answers KI_tool_outside_target; a failed boolean
// KI_cant_do_intersect. Every body is as it was after a failure. The NX
// stand-in's `UF_MODL_unite_bodies` calls it; its face history is asked with
// KF_ask_history (ki_features.h).
void UNIBYS(const int *target, const int *tools, int *results, int *n_results, int *ifail);
// Splits the closed faces (a face wrapping round a cylinder) and closed
// edges (a ring) of a body so that none is closed. Out: a tag list of the
// faces and edges of the split body and its length; when nothing is closed
// the body is left as it was (its tags kept) and the list and count are 0.
void SPLTEN(const int *entity, int *new_entities, int *count, int *ifail);
// Simplifies the geometry of a body (token KI_simplify_geometry, 13681):
// B-surfaces that are planes become planes, B-curves that are straight
// become lines, within 1e-7. The geometry keeps its tags (only its kind
// changes), and so does the topology. Out: the number of items simplified.
void SIMPEN(const int *body, const int *token, int *count, int *ifail);
// Offsets a solid or sheet by a distance (metres; outward for a solid when
// positive): faces move along their normals and are extended to meet (a
// cube grows into a cube). `put_brep_solid_ps` passes 1, 0, 0, 0, 0.1 and
// 20, which are taken and not used. Out: the state, 0 when offset. A
// distance the body cannot take answers KI_bad_thickness.
void OFFABY(const int *body, const double *distance, const int *option_1, const int *option_2, const int *option_3,
            const int *option_4, const double *step, const int *limit, int *state, int *ifail);
// The box of a body, face, edge or vertex: low x, y, z, then high x, y, z
// (metres), exact for planar and analytic geometry.
int PK_TOPOL_find_box(int topol, double box[6]);
// The same box in the KI layout (`rd_face_surface` reports it for a face
// whose surface has no B-spline form).
void ENBXEN(const int *entity, double box[6], int *ifail);
// Merges redundant topology of a solid or sheet (`RD_body`): faces on the
// same surface across an edge, edges on the same curve across a vertex.
// When something merged the body keeps its tag and its entities get new
// ones; when nothing did it answers KI_nothing_merged (48) and the body is
// as it was (a wire or minimum body has nothing to merge).
void MERGEN(const int *entity, int *ifail);

#ifdef __cplusplus
}
#endif

#endif

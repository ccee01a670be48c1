// Kernel routines that later slices of the stand-in serve. Each is declared
// with the arguments its callers pass and answers
// KI_not_implemented_in_standin (its outputs zero where they are single
// values), so that a caller builds, runs and reports the failure in its own
// words. The callers named here rely on these layouts.
#ifndef QX_PLATFORM_KERNEL_KI_PENDING_H
#define QX_PLATFORM_KERNEL_KI_PENDING_H

#include "platform/kernel/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Geometry made from other geometry.
// `create_ps_sheet_from_face`: SP-curves from a 3D curve within a tolerance (0 and
// the orientation flag passed).
void CRSPTC(const int *surface, const int *curve, const double *tolerance, const int *option,
            const int *orientation, int *count, int *list, int *ifail);

// Bodies.
// The pipe builder: a solid cylinder from a point along a direction.
void CRCYSO(const double point[3], const double direction[3], const double *radius,
            const double *length, int *body, int *ifail);
// `create_ps_sheet_from_face`: a sheet from a surface and loops of SP-curves, within
// two tolerances (1 and 16303 passed): the body, its face and the face state.
void CRTSFA(const int *surface, const int *orientation, const int *loops, const double *etol,
            const double *ftol, const int *option, const int *token, int *body, int *face,
            int *state, int *ifail);
// `create_ps_face_sheet_or_wire`: an assembly (5051) and its instances (0, 5071).
void CREASS(const int *type, int *assembly, int *ifail);
void CREINS(const int *assembly, const int *body, const int *transform, const int *type,
            int *instance, int *ifail);
// The contour face builders: a face made a hole; a curve scribed on a face.
void PIERCE(const int *face, int *ifail);
void SCRIBE(const int *entity, const int *curve, const double start[3], const double end[3],
            int *new_entities, int *ifail);
// The sweep builders: a body spun about an axis, swept along a vector, made solid (13301).
void SWIENT(const int *body, const double point[3], const double axis[3], const double *angle,
            int *new_entities, int *ifail);
void SWEENT(const int *body, const double vector[3], int *new_entity, int *ifail);
void CRSOFA(const int *sheets, const int *option, int *bodies, int *n_bodies, int *states,
            int *ifail);
// `put_brep_solid_ps`: the tools in a tag list subtracted from a body; an offset (1,
// 0, 0, 0, 0.1 and 20 passed).
void SUBBYS(const int *target, const int *tools, int *results, int *n_results, int *ifail);
void OFFABY(const int *body, const double *distance, const int *option_1, const int *option_2,
            const int *option_3, const int *option_4, const double *step, const int *limit,
            int *state, int *ifail);
// `put_brep_solid_ps`, `create_ps_body_from_brep` (13681), `RD_body`, `check_ps_body_against_store`,
// `create_open_solid_tolerant` (1): split, simplify, merge, mend, turn inside out.
void SPLTEN(const int *entity, int *new_entities, int *count, int *ifail);
void SIMPEN(const int *body, const int *token, int *count, int *ifail);
void MERGEN(const int *entity, int *ifail);
void MENDEN(const int *body, const int *option, int *state, int *ifail);
void NEGENT(const int *entity, int *ifail);
// `check_ps_body_against_store` and the face position finders: the closest point of
// entities (a tag list) to a point: the point, its parameters, the distance and a
// list holding the nearest entity.
void CLPTEN(const int *entities, const double point[3], double closest[3],
            double parameters[2], double *distance, int *nearest, int *ifail);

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
// Lists joined (`create_ps_sheet_from_face`): the second's items after the first's.
void CCLIST(const int *list, const int *second, int *ifail);

// Roll-back and the session's error handling.
void ROLSMK(int *ifail);
void ROLBLM(int *ifail);
void KABORT(const int *code, int *ifail);
int PK_MARK_create(int *mark);
int PK_MARK_goto(int mark);
int PK_ERROR_ask_callbacks(void *callbacks);
int PK_ERROR_register_callbacks(const void *callbacks);

// PK enquiries of the readers (arrays handed out as by PK_BODY_ask_faces).
int PK_BODY_ask_regions(int body, int *n_regions, int **regions);
int PK_REGION_ask_shells(int region, int *n_shells, int **shells);
int PK_REGION_is_solid(int region, int *is_solid);
int PK_SHELL_ask_oriented_faces(int shell, int *n_faces, int **faces, int **orientations);
int PK_SHELL_find_sign(int shell, int *sign);
int PK_FACE_find_uvbox(int face, double uvbox[4]);
int PK_SURF_ask_uvbox(int surface, double uvbox[4]);
int PK_TOPOL_find_box(int topol, double box[6]);

#ifdef __cplusplus
}
#endif

#endif

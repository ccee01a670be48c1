// Points and the distance between two entities, as the surface check of
// faces read back from the kernel asks them (`surf_check_face_points_ps`,
// `surf_check_edge_ps`): a free point, a minimum body made at it, the
// nearest points of that body and a face or edge, deletion of what was made,
// and a surface's point at a pair of parameters. Lengths in metres.
#ifndef QX_PLATFORM_KERNEL_KI_KI_POINTS_H
#define QX_PLATFORM_KERNEL_KI_KI_POINTS_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// What PK_TOPOL_range found: the nearest pair, or nothing.
enum { PK_range_result_found = 25001, PK_range_result_none = 25002 };

// One end of a range: the entity it lies on, its position and its
// parameters on that entity (a face's u and v, an edge's parameter and 0;
// 0 and 0 on a vertex).
struct PK_range_end_t {
    int entity;
    double position[3];
    double parameters[2];
};

// The nearest pair: its distance, and the end on the first entity then the
// end on the second.
struct PK_range_1_r_t {
    double distance;
    struct PK_range_end_t end[2];
};

// A new free point at the position; its tag in *point.
int PK_POINT_create(const double position[3], int *point);
// A new minimum body whose vertex lies at the point (the point stays free
// and is deleted on its own; the vertex gets its own copy).
int PK_POINT_make_minimum_body(int point, int *body);
// The nearest points of two entities, each a body, face, edge or vertex;
// options are the defaults (null). An end names the entity given on its
// side; a body given names its face, edge or vertex nearest the other
// entity. The distance is exact (the modelling library's distance finder
// between shapes). *result says whether a pair was found.
int PK_TOPOL_range(int topol_1, int topol_2, const void *options, int *result, struct PK_range_1_r_t *range);
// Deletes entities: bodies (with their topology and attached geometry),
// free points, curves and surfaces, lists. Stops at the first that cannot
// go (a dead tag answers KI_dead_tag; geometry attached to a body
// KI_bad_parameter); those before it are gone.
int PK_ENTITY_delete(int n_entities, const int *entities);

// The point of a surface at parameters u, v with its derivatives: nu and nv
// say how many in each direction (0 or 1 each; more answers
// KI_not_implemented_in_standin). output holds the point, then with nu 1
// dP/du, then with nv 1 dP/dv, then with both d2P/dudv; `triangular` is not
// read.
void ENPAPS(const int *surface, const double *u, const double *v, const int *nu, const int *nv, const int *triangular,
            double *output, int *ifail);

#ifdef __cplusplus
}
#endif

#endif

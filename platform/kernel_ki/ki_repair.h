// Repairs of curves, surfaces, edges, faces and shells (`repair_ps_curve`,
// `repair_ps_surface`, `repair_ps_edges`, `repair_ps_faces`,
// `repair_ps_shells`). CHCKEN is the judge of what a repair of topology
// produces: a repair that would leave its body with more faults than it had
// answers its failure and leaves the body as it was. Arrays handed out are
// released with the matching `_f` call (or PK_MEMORY_free).
#ifndef QX_PLATFORM_KERNEL_KI_KI_REPAIR_H
#define QX_PLATFORM_KERNEL_KI_KI_REPAIR_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// What a repair changed, entity by entity. The stand-in's repairs keep
// every tag, so it hands out no records (0 and null).
typedef struct PK_TOPOL_track_r_s {
    int n_track_records;
    void *track_records;
} PK_TOPOL_track_r_t;
int PK_TOPOL_track_r_f(PK_TOPOL_track_r_t *tracking);

// Status tokens of the repairs.
enum {
    KI_repair_shells_ok = 24600,       // the shells check clean (the stand-in's own token)
    KI_repair_shells_failed = 24601,   // nothing was repaired
    KI_repair_shells_partial = 24602,  // fewer faults than before, some left
    KI_surf_self_int_fixed = 24030,
    KI_surf_self_int_not_fixed = 24031,  // the stand-in's own token
    KI_curve_self_int_fixed = 24040,
    KI_curve_self_int_not_fixed = 24041  // the stand-in's own token
};

// Edges: each vertex off its edge's curve by no more than the options'
// tolerance gets a tolerance that covers the gap. `repair_ps_edges` passes
// one edge at a time with the options 3, 1, 1e-5, 256. A vertex farther
// off answers KI_bad_vertex and that edge is left as it was.
typedef struct PK_EDGE_repair_o_s {
    int o_t_version;
    int value_1;
    double tolerance;
    int value_2;
} PK_EDGE_repair_o_t;
int PK_EDGE_repair(int n_edges, const int edges[], const PK_EDGE_repair_o_t *options, PK_TOPOL_track_r_t *tracking);

// Faces: loops running the wrong way round are turned. A face whose loops
// cross answers KI_su_self_intersect (141) and is left as it was.
// `repair_ps_faces` passes each face with the options 1, 257.
typedef struct PK_FACE_repair_o_s {
    int o_t_version;
    int value_1;
} PK_FACE_repair_o_t;
int PK_FACE_repair(int n_faces, const int faces[], const PK_FACE_repair_o_t *options, PK_TOPOL_track_r_t *tracking);

// Shells: faces turned so that each edge is used both ways, and a solid
// turned outward. Out: KI_repair_shells_ok, _partial or _failed (the body
// as it was). `repair_ps_shells` passes the options 1, 5607, 24590.
typedef struct PK_BODY_repair_shells_o_s {
    int o_t_version;
    int token_1;
    int token_2;
} PK_BODY_repair_shells_o_t;
int PK_BODY_repair_shells(int body, const PK_BODY_repair_shells_o_t *options, PK_TOPOL_track_r_t *tracking,
                          int *status);

// Degeneracies: knot spans of a B-curve or B-surface along which it does
// not move (shorter than 1e-8). The options may be null.
typedef struct PK_CURVE_degen_s {
    double interval[2];
} PK_CURVE_degen_t;
typedef struct PK_SURF_degen_s {
    int in_v;  // 0 a span of u, 1 of v
    double interval[2];
} PK_SURF_degen_t;
int PK_CURVE_find_degens(int curve, const void *options, int *n_degens, PK_CURVE_degen_t **degens);
int PK_SURF_find_degens(int surface, const void *options, int *n_degens, PK_SURF_degen_t **degens);
int PK_CURVE_degens_f(int n_degens, PK_CURVE_degen_t *degens);
int PK_SURF_degens_f(int n_degens, PK_SURF_degen_t *degens);

// Fixing degeneracies: a new curve or surface without the degenerate spans
// (the old one stays), handed out as an array of one tag. Options: version
// 1 and a tolerance pair (1e-5, 1e-5 passed). A surface whose degenerate
// spans are not at its ends, or a curve of nothing but degenerate spans,
// answers KI_cant_make_bspline.
typedef struct PK_fix_degens_o_s {
    int o_t_version;
    double tolerances[2];
} PK_CURVE_fix_degens_o_t, PK_SURF_fix_degens_o_t;
int PK_CURVE_fix_degens(int curve, const PK_CURVE_fix_degens_o_t *options, int *n_curves, int **curves);
int PK_SURF_fix_degens(int surface, const PK_SURF_fix_degens_o_t *options, int *n_surfaces, int **surfaces);

// Self-intersections: where a curve meets itself (two parameters) or a
// surface folds onto itself (two parameter pairs), with the point. Found
// from points sampled along the curve (256 spans) or over the surface (a
// 32 x 32 grid): what lies between the samples is not seen.
typedef struct PK_CURVE_self_int_s {
    double parameters[2];
    double position[3];
} PK_CURVE_self_int_t;
typedef struct PK_SURF_self_int_s {
    double parameters[4];  // u, v of the one place, u, v of the other
    double position[3];
} PK_SURF_self_int_t;
int PK_CURVE_find_self_int(int curve, const void *options, int *n_self_ints, PK_CURVE_self_int_t **self_ints);
int PK_SURF_find_self_int(int surface, const void *options, int *n_self_ints, PK_SURF_self_int_t **self_ints);
int PK_CURVE_self_ints_f(int n_self_ints, PK_CURVE_self_int_t *self_ints);
int PK_SURF_self_ints_f(int n_self_ints, PK_SURF_self_int_t *self_ints);

// Fixing self-intersections: one result, its status and the geometry to
// use. Without a self-intersection: KI_curve_self_int_fixed or
// KI_surf_self_int_fixed and the geometry itself. With one the stand-in
// cannot untangle it: KI_cu_self_intersect (1034) or KI_su_self_intersect
// (141) and no result. Options as `repair_ps_curve` (2, 24020, 1, 1e-5, 0,
// 0.0, 25711) and `repair_ps_surface` (1, 24020, 1, 24050, 1e-5, 0) pass.
typedef struct PK_CURVE_fix_self_int_o_s {
    int o_t_version;
    int token_1;
    int flag_1;
    double tolerance;
    int flag_2;
    double value;
    int token_2;
} PK_CURVE_fix_self_int_o_t;
typedef struct PK_SURF_fix_self_int_o_s {
    int o_t_version;
    int token_1;
    int flag_1;
    int token_2;
    double tolerance;
    int flag_2;
} PK_SURF_fix_self_int_o_t;
typedef struct PK_fix_self_int_r_s {
    int status;
    int geometry;
} PK_fix_self_int_r_t;
int PK_CURVE_fix_self_int(int curve, const PK_CURVE_fix_self_int_o_t *options, int *n_results,
                          PK_fix_self_int_r_t **results);
int PK_SURF_fix_self_int(int surface, const PK_SURF_fix_self_int_o_t *options, int *n_results,
                         PK_fix_self_int_r_t **results);

#ifdef __cplusplus
}
#endif

#endif

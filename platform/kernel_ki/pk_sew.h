// Sewing of sheet bodies.
#ifndef QX_PLATFORM_KERNEL_KI_PK_SEW_H
#define QX_PLATFORM_KERNEL_KI_PK_SEW_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Options of PK_BODY_sew_bodies, in this order and of these widths, as
// `sew_ps_bodies` and `put_brep_solid_ps` fill them: version 8, three
// logicals 0, 1, 1, the tokens 18073 and 18076 (18078 to delete duplicates),
// the number of iterations, a 64-bit 0, the tokens 24190, 24240, 25500,
// 26450. The stand-in reads the version (8) and the number of iterations (1
// or more); it sews once at the full tolerance whatever that number.
typedef struct PK_BODY_sew_bodies_o_s {
    int o_t_version;
    unsigned char logical_1;
    unsigned char logical_2;
    unsigned char logical_3;
    int token_1;
    int token_2;
    int number_of_iterations;
    long long reserved;
    int tokens[4];
} PK_BODY_sew_bodies_o_t;

// A group of edges that could not be sewn: its type (18060 overlapping
// sheets, 18061 more than two sheets along one edge, 18063 edges left open
// although another sheet's free edge runs within 100 times the tolerance),
// its edges (tags in the sewn or unsewn bodies) and their number. The edge
// arrays lie in the same block as the group array: PK_MEMORY_free of the
// group array releases them too (`sew_ps_bodies` frees the group array only).
typedef struct PK_BODY_problem_group_s {
    int type;
    int *edges;
    int n_edges;
} PK_BODY_problem_group_t;

// Sews sheet bodies along edges that meet within `tolerance` (metres,
// positive). Each set of bodies that sewed together comes back as one body,
// a solid when it closes, keeping the tag of its first body in the input
// order (the others die, and so do the faces, edges and vertices of all of
// them: the sewn body has new ones). Bodies that sewed to nothing come back
// unchanged in the unsewn array. The three arrays are handed out (release
// them with PK_MEMORY_free); an empty one is null with count 0.
// A solid among the bodies answers KI_solid_body, another non-sheet body
// KI_bad_parameter, a tag given twice KI_duplicate_item, a tolerance that is
// not positive KI_bad_tolerance; nothing is changed then.
int PK_BODY_sew_bodies(int n_bodies, const int bodies[], double tolerance, const PK_BODY_sew_bodies_o_t *options,
                       int *n_sewn_bodies, int **sewn_bodies, int *n_unsewn_bodies, int **unsewn_bodies,
                       int *n_problem_groups, PK_BODY_problem_group_t **problem_groups);

#ifdef __cplusplus
}
#endif

#endif

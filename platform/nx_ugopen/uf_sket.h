// Sketches of the NX stand-in (type UF_sketch_type): a plane (X and Y
// directions and an origin), the curves and points added to it, and its
// constraints. Constraints are recorded, not solved: the geometry stays
// where it was made. A dimensional constraint measures its objects and
// makes an expression of that value, named "p<n>".
#ifndef QX_PLATFORM_NX_UGOPEN_UF_SKET_H
#define QX_PLATFORM_NX_UGOPEN_UF_SKET_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Sketch states of UF_SKET_ask_sketch_status.
#define UF_SKET_not_evaluated 1
#define UF_SKET_under_constrained 2
#define UF_SKET_well_constrained 3
#define UF_SKET_over_constrained 4
#define UF_SKET_inconsistent 5

typedef struct UF_SKET_preferences_s {
    int flags[9];
    double char_size;
} UF_SKET_preferences_t;

// One object of a dimension: its tag, how it is taken (1 an end point,
// 2 the centre, 3 a tangent point) and the modifier (for 1: 0 the start,
// 1 the end).
typedef struct UF_SKET_dim_object_s {
    tag_t object_tag;
    int object_assoc_type;
    int object_assoc_modifier;
} UF_SKET_dim_object_t;

typedef struct UF_SKET_con_geom_s {
    tag_t geom_tag;
    int vertex_type;
    int vertex_index;
    int help_kind;
    double help_point[3];
    double help_parameter;
} UF_SKET_con_geom_t;

// Opens the sketch of the name for editing (its tag, or NULL_TAG while it
// does not exist yet, to be made by UF_SKET_create_sketch).
int UF_SKET_initialize_sketch(char name[UF_OBJ_NAME_BUFSIZE], tag_t *sketch);
// Option 2: the plane from matrix (X direction, Y direction, origin; the
// directions unit and at right angles). Makes the sketch and its feature.
int UF_SKET_create_sketch(const char *name, int option, const double matrix[9], const tag_t object[2],
                          const int reference[2], int plane_dir, tag_t *sketch);
int UF_SKET_ask_preferences(UF_SKET_preferences_t *preferences);
int UF_SKET_set_preferences(const UF_SKET_preferences_t *preferences);
// Adds the objects that lie in the sketch plane (within 1e-6 of it); each
// one taken is renamed "<sketch name>_<n>". Others are left as they are.
int UF_SKET_add_objects(tag_t sketch, int count, const tag_t objects[]);
int UF_SKET_update_sketch(tag_t sketch);
// The state and the degrees of freedom still free.
int UF_SKET_ask_sketch_status(tag_t sketch, int *status, int *dof_needed);
int UF_SKET_terminate_sketch(void);
// NX codes 17 radius, 18 diameter, 19 horizontal, 20 vertical, 21
// parallel (two points, or one line's length), 22 perpendicular (a line,
// then a point), 23 angle (two lines, degrees), 36 arc length; any other
// code, or objects it cannot measure, NX_ERR_NOT_SUPPORTED.
int UF_SKET_create_dimensional_constraint(tag_t sketch, int dim_type, int num_objects,
                                          const UF_SKET_dim_object_t objects[], const double origin[3],
                                          tag_t *constraint);
int UF_SKET_create_geometric_constraint(tag_t sketch, int con_type, int num_geoms, const UF_SKET_con_geom_t geoms[],
                                        tag_t *constraint);
// The code, the objects (a heap array for UF_free), the dimension (the
// stand-in makes no drafting dimension: NULL_TAG) and the expression.
int UF_SKET_read_dimensional_constraint(tag_t sketch, tag_t constraint, int *dim_type, int *num_objects,
                                        UF_SKET_dim_object_t **objects, tag_t *dimension, tag_t *expression);

// The geometry taken into a sketch, in order; a heap array for UF_free.
int UF_SKET_ask_geoms_of_sketch(tag_t sketch, int *count, tag_t **geoms);
// UF_SKET_read_geometric_constraint: uf_sket_enquiry.h.

// Drafting preferences of the work part: 100 integers, 70 reals and the
// radius and diameter symbols.
int UF_DRF_ask_preferences(int mpi[100], double mpr[70], char radius[27], char diameter[27]);
int UF_DRF_set_preferences(const int mpi[100], const double mpr[70], const char *radius, const char *diameter);

#ifdef __cplusplus
}
#endif

#endif

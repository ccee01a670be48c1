// What a sketch of the NX stand-in answers to a reader: its information
// (name, subtype, coordinate system), the features made from it, its
// dimensions and geometric constraints, each read as NX gives them.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_SKET_ENQUIRY_H
#define QX_PLATFORM_NX_UGOPEN_UF_SKET_ENQUIRY_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_sket.h"

#ifdef __cplusplus
extern "C" {
#endif

// Sketch subtypes: made before V13, made since, extracted.
#define UF_SKET_pre_v13_subtype 0
#define UF_SKET_v13_subtype 1
#define UF_SKET_extracted_subtype 2

// The sketch's name, subtype and its coordinate system: the X, Y and Z
// rows, then the origin (csys_tag NULL_TAG: the stand-in keeps the plane
// in the sketch itself).
typedef struct UF_SKET_info_s {
    char name[UF_OBJ_NAME_BUFSIZE];
    int subtype;
    tag_t csys_tag;
    double csys[12];
} UF_SKET_info_t;

int UF_SKET_ask_sketch_info(tag_t sketch, UF_SKET_info_t *info);
// The features made from the sketch (those that name its SKETCH feature
// or its geometry as parents), a heap array for UF_free.
int UF_SKET_ask_sketch_features(tag_t sketch, int *count, tag_t **features);
// The sketch's dimensions: the stand-in's dimensional constraints stand
// for NX's dimension objects. A heap array for UF_free.
int UF_SKET_ask_dimensions_of_sketch(tag_t sketch, int *count, tag_t **dimensions);
// The sketch's geometric constraints, a heap array for UF_free.
int UF_SKET_ask_geo_cons_of_sketch(tag_t sketch, int *count, tag_t **constraints);
// One dimension: its NX code, its two objects (the second all zero for
// a dimension of one object), its origin and its expression.
int UF_SKET_read_dimension(tag_t sketch, tag_t dimension, int *dim_type, UF_SKET_dim_object_t *object1,
                           UF_SKET_dim_object_t *object2, double origin[3], tag_t *expression);
// One geometric constraint: its NX code and its objects with their vertex
// and help data (a heap array for UF_free).
int UF_SKET_read_geometric_constraint(tag_t sketch, tag_t constraint, int *con_type, int *num_geoms,
                                      UF_SKET_con_geom_t **geoms);
// Test hook: gives a sketch another subtype (an older or an extracted
// sketch as NX would load it).
int nx_test_set_sketch_subtype(tag_t sketch, int subtype);

#ifdef __cplusplus
}
#endif

#endif

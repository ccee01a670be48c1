// Extrusions NX describes by a section (feature type "EXTRUDE"): their
// data, the section's rules and output curves, and the curve structures
// those curves are given in. Lengths are in the part's units, angles in
// degrees (as the expressions hold them).
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_MSWP_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_MSWP_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_modl_feat.h"

#ifdef __cplusplus
extern "C" {
#endif

// Sections and smart directions are objects of these types (the stand-in's
// own numbers); a section is subtype 0.
#define UF_section_type 113
#define UF_direction_type 253

#define UF_MODL_MSWP_MAX_EXP 132

// How a limit ends the extrusion: at a distance, at the next face, at a
// selected face or body, through everything.
enum UF_MODL_mswp_limit_type_e {
    UF_MODL_MSWP_LIMIT_DISTANCE = 0,
    UF_MODL_MSWP_LIMIT_UNTIL_NEXT = 1,
    UF_MODL_MSWP_LIMIT_UNTIL_SELECTED = 2,
    UF_MODL_MSWP_LIMIT_THRU_ALL = 3
};
// Offsets of the section: none; one-sided (the section grown by the end
// offset); two-sided (a wall between the start and end offsets);
// symmetric (a wall from minus to plus the end offset).
enum UF_MODL_mswp_offset_type_e {
    UF_MODL_MSWP_OFFSET_NONE = 0,
    UF_MODL_MSWP_OFFSET_SINGLE = 1,
    UF_MODL_MSWP_OFFSET_TWO_SIDED = 2,
    UF_MODL_MSWP_OFFSET_SYMMETRIC = 3
};
// Taper from the section's plane (positive narrows along the direction).
enum UF_MODL_mswp_taper_type_e { UF_MODL_MSWP_TAPER_NONE = 0, UF_MODL_MSWP_TAPER_FROM_SECTION = 1 };

// An expression's text ("name=formula" as asked back) and its tag.
typedef struct UF_MODL_mswp_string_data_s {
    char string[UF_MODL_MSWP_MAX_EXP];
    tag_t expression_tag;
} UF_MODL_mswp_string_data_t;

typedef struct UF_MODL_mswp_limit_s {
    int limit_type;
    UF_MODL_mswp_string_data_t distance;  // limit type DISTANCE
    tag_t selected_object;                // UNTIL_SELECTED: a face or body
} UF_MODL_mswp_limit_t;

typedef struct UF_MODL_mswp_limits_s {
    UF_MODL_mswp_limit_t start_limit;
    UF_MODL_mswp_limit_t end_limit;
} UF_MODL_mswp_limits_t;

typedef struct UF_MODL_mswp_offsets_s {
    int offset_type;
    UF_MODL_mswp_string_data_t start_offset;
    UF_MODL_mswp_string_data_t end_offset;
} UF_MODL_mswp_offsets_t;

typedef struct UF_MODL_mswp_taper_s {
    int taper_type;
    UF_MODL_mswp_string_data_t angle;
} UF_MODL_mswp_taper_t;

typedef struct UF_MODL_mswp_extrude_s {
    tag_t section;
    tag_t direction;
    double dist_tol;
    double chain_tol;
    double angle_tol;
    UF_MODL_mswp_limits_t limits;
    UF_MODL_mswp_offsets_t offsets;
    UF_MODL_mswp_taper_t taper;
    UF_FEATURE_SIGN sign;
    tag_t target_body;
} UF_MODL_mswp_extrude_t, *UF_MODL_mswp_extrude_p_t;

// Defaults: no section or direction, distances 0 and 25 mm (1 inch) in
// the work part's units, no taper, no offset, sign UF_NULLSIGN.
int UF_MODL_mswp_init_extrude_data(UF_MODL_mswp_extrude_p_t extrude);
// What an EXTRUDE feature was made with: its section, direction, limits
// (texts "name=formula"), offsets, taper and sign. 0, NX_ERR_BAD_TAG,
// NX_ERR_WRONG_TYPE (not an EXTRUDE), NX_ERR_BAD_ARGUMENT.
int UF_MODL_mswp_ask_extrude(tag_t feature, UF_MODL_mswp_extrude_p_t extrude);

// ---- Sections ----

// Selection-intent rule types a section rule may hold.
#define UF_SC_EDGE_DUMB_EDGES 0
#define UF_SC_EDGE_CHAIN_EDGES 1
#define UF_SC_EDGE_TANGENT_EDGES 2
#define UF_SC_EDGE_FACE_EDGES 3
#define UF_SC_EDGE_BODY_EDGES 4
#define UF_SC_EDGE_FEATURE_EDGES 5
#define UF_SC_EDGE_SHBNDARY_EDGES 6
#define UF_SC_EDGE_BOUNDARY_EDGES 7
#define UF_SC_EDGE_VERTEX_EDGES 8
#define UF_SC_EDGE_VERTEX_TANGENT_EDGES 9
#define UF_SC_EDGE_INTERSECT_EDGES 10
#define UF_SC_EDGE_MSEEDTAN_EDGES 11
#define UF_SC_FACE_DUMB_FACES 16
#define UF_SC_FACE_REGION_FACES 17
#define UF_SC_FACE_TANGENT_FACES 18
#define UF_SC_FACE_FEATURE_FACES 19
#define UF_SC_FACE_BODY_FACES 20
#define UF_SC_FACE_ADJACENT_FACES 21
#define UF_SC_CURVE_DUMB_CURVES 34
#define UF_SC_CURVE_FEATURE_CURVES 35
#define UF_SC_CURVE_FEAT_CHAIN_CURVES 36
#define UF_SC_CURVE_FEAT_TANGENT_CURVES 37
#define UF_SC_BODY_DUMB_BODIES 44

// The inputs of each rule type (one member set per type).
typedef struct UF_SC_input_data_s UF_SC_input_data_t;
struct UF_SC_input_data_s {
    struct {
        int num_edges;
        tag_t *edges;
    } edge_dumb_input;
    struct {
        tag_t start_edge, end_edge;
        logical from_start;
    } edge_chain_input;
    struct {
        tag_t start_edge, end_edge;
        logical from_start;
        double angle_tol;
        logical same_convexity;
    } edge_tangent_input;
    struct {
        int num_faces;
        tag_t *faces;
    } edge_face_input;
    struct {
        tag_t body;
    } edge_body_input;
    struct {
        int num_features;
        tag_t *features;
    } edge_feature_input;
    struct {
        tag_t sheet;
    } edge_shbndary_input;
    struct {
        int num_faces_n_features;
        tag_t *faces_n_features;
    } edge_boundary_input;
    struct {
        tag_t start_edge;
        logical from_start;
    } edge_vertex_input;
    struct {
        tag_t start_edge;
        logical from_start;
        double angle_tol;
        logical same_convexity;
    } edge_vertex_tangent_input;
    struct {
        int num_faces_n_features1;
        tag_t *faces_n_features1;
        int num_faces_n_features2;
        tag_t *faces_n_features2;
    } edge_intersect_input;
    struct {
        int num_seed_edges;
        tag_t *seed_edges;
        double angle_tol;
        logical same_convexity;
    } edge_mseedtan_input;
    struct {
        int num_faces;
        tag_t *faces;
    } face_dumb_input;
    struct {
        tag_t seed_face;
        int num_bndary_faces;
        tag_t *bndary_faces;
        int n_boundary_rules;
        int *boundary_rule_types;
        UF_SC_input_data_t *boundary_rules;
    } face_region_input;
    struct {
        tag_t seed_face;
        int num_bndary_faces;
        tag_t *bndary_faces;
        double angle_tol;
        int n_boundary_rules;
        int *boundary_rule_types;
        UF_SC_input_data_t *boundary_rules;
    } face_tangent_input;
    struct {
        int num_features;
        tag_t *features;
    } face_feature_input;
    struct {
        tag_t body;
    } face_body_input;
    struct {
        tag_t seed;
    } face_adjacent_input;
    struct {
        int num_curves;
        tag_t *curves;
    } curve_dumb_input;
    struct {
        int num_features;
        tag_t *features;
    } curve_feature_input;
    struct {
        int num_features;
        tag_t *features;
        tag_t seed_curve, end_curve;
        logical from_seed_start;
        double gap_tol;
    } curve_feat_chain_input;
    struct {
        int num_features;
        tag_t *features;
        tag_t seed_curve, end_curve;
        double gap_angle_tols[2];
    } curve_feat_tangent_input;
    struct {
        int num_bodies;
        tag_t *bodies;
    } body_dumb_input;
};

// One object a section rule gives, with what it joins at either end.
typedef struct UF_MODL_output_object_s {
    tag_t output_object;
    tag_t start_connected_object;
    double start_point[3];
    tag_t end_connected_object;
    double end_point[3];
} UF_MODL_output_object_t;

// A section rule: its selection-intent rules (count, types, inputs), its
// tolerances (part units), connectors, points and output objects.
typedef struct UF_MODL_section_rule_s {
    int n_rules;
    int *rule_types;
    UF_SC_input_data_t *rules;
    double chaining_tolerance;
    double distance_tolerance;
    tag_t start_connector;
    tag_t end_connector;
    double help_point[3];
    double intersection_point_1[3];
    double intersection_point_2[3];
    int n_output_objects;
    UF_MODL_output_object_t *output_objects;
} UF_MODL_section_rule_t;

// The rules of a section in order, as an array for UF_free (each rule's
// own arrays released first with UF_MODL_free_section_data), its starting
// object, point and direction. 0, NX_ERR_BAD_TAG, NX_ERR_WRONG_TYPE (not a
// section), NX_ERR_BAD_ARGUMENT.
int UF_MODL_ask_section(tag_t section, int *n_rules, UF_MODL_section_rule_t **sec_rules, tag_t *starting_object,
                        double starting_point[3], double direction[3]);
// Releases what one rule of UF_MODL_ask_section holds (not the rule).
int UF_MODL_free_section_data(UF_MODL_section_rule_t *rule);

// A curve as a structure of its own (UF_CURVE_ask_curve_struct_data).
typedef struct UF_CURVE_struct_s UF_CURVE_struct_t, *UF_CURVE_struct_p_t;
// The section's output curves in rule order: for each the index of the
// output object it comes from (0-based across the rules) and its
// structure. Both arrays go with UF_free (the structures with their
// array). 0 with n_curves 0 and null arrays when there are none.
int UF_MODL_ask_output_curves_from_section(tag_t section, int *n_curves, int **indices,
                                           UF_CURVE_struct_p_t **curve_structs);
// A curve structure's NX type and values (for UF_free): a point (2) its
// coordinates at 0; a line (3) the start at 3 and end at 6; an arc (5) the
// start and end angle (radians) at 3 and 4, the radius at 5, the centre at
// 6, its plane's X and Y axes at 9 and 12. Absolute coordinates.
int UF_CURVE_ask_curve_struct_data(UF_CURVE_struct_p_t curve_struct, int *type, double **curve_data);

// The unit vector of a smart direction (absolute).
int UF_SO_ask_direction_of_dirr(tag_t direction, double vector[3]);

#ifdef __cplusplus
}
#endif

#endif

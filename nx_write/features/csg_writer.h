// What the writers of one CSG solid hand each other inside this room: the
// working record of one operation, the operation writers, the operand
// writers.
#ifndef QX_NX_WRITE_FEATURES_CSG_WRITER_H
#define QX_NX_WRITE_FEATURES_CSG_WRITER_H

#include <cstdint>
#include <vector>

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

struct csg_solid_summary_node;
struct gco_data;

// Size of the kind-text and feature-name buffers, their NUL included.
enum { CSG_NAME_SIZE = 80 };

// Operation codes of a CSG history that the writers test by name.
enum {
    CSG_NULL = 0,
    CSG_UNION = 1,
    CSG_INTERSECT = 2,
    CSG_SUBTRACT = 3,
    CSG_SPLIT_POS = 4,
    CSG_SPLIT_NEG = 5,
    CSG_ASSEMBLE = 6,
    CSG_FILLET = 11,
    CSG_DRAFT = 12,
    CSG_CHAMFER = 13,
    CSG_SHELL = 14,
    CSG_SEW_POS = 18,
    CSG_SEW_NEG = 19,
    CSG_UNTIL = 20,
    CSG_THICK = 28,
    CSG_TRANSFORM = 30,
    CSG_USER_DEFINED = 106,
    CSG_INSTANCE = 107
};

// What a failed feature operation answers: the solid goes on without it
// (-9999), or for drafts, shells and thickenings falls back to its B-rep
// back-ups when it has any (-9998).
enum { CSG_FEATURE_FAILED = -9999, CSG_FEATURE_FAILED_BACKUP = -9998 };

// The working record of one operation of a CSG solid.
struct csg_op_state {
    int32_t op_code;
    int32_t operand[2];
    uf_list_p_t operand_bodies[2];    // null when the operand has none
    uf_list_p_t operand_features[2];  // made by the first feature met
};

// The name of an operation code: "UNKNOWN" for codes without one and for
// codes outside the table.
const char *csg_feature_op_name(int op_code);

// Operation i (from 0) on its operands' bodies: *result_count and
// *result_tags (heap, for the caller) the bodies standing for its result,
// also when it fails. 0, -1, an NX status or a feature failure code.
int wr_csg_operation_ug(int i, csg_op_state *op, gco_data *entries, int num_ents, csg_solid_summary_node *node,
                        int *result_count, tag_t **result_tags);
int wr_csg_boolean_ug(int op_code, int n_targets, tag_t *targets, int n_tools, tag_t *tools, int *out_count,
                      tag_t **out_tags);
int boolean_bodies_ug(int op_code, tag_t target, int n_tools, const tag_t *tools, int *out_count, tag_t **out_tags);
int wr_csg_split_ug(int op_code, tag_t tool, int n, const tag_t *bodies, char *feature_name, int *out_count,
                    tag_t **out_tags);
int wr_csg_sew_ug(int op_code, tag_t tool, int n, const tag_t *bodies, char *feature_name, int *out_count,
                  tag_t **out_tags);

// One primitive-solid operand (position 0 or 1 of op): its bodies as a heap
// array, its kind text and the NX name of its last feature (buffers of
// CSG_NAME_SIZE). 0, or a non-zero status (outputs untouched).
int wr_primitive_solid_ug(gco_data *entries, int *num_ents, csg_op_state *op, int position, char *kind,
                          char *feature_name, int *n_bodies, tag_t **bodies);

// Copies text into a buffer of CSG_NAME_SIZE, cut to fit.
void copy_csg_name(char *buffer, const char *text);

// Analytic primitives as NX features (analytic_primitives.cpp): *tag the
// feature, or for a skewed block a kernel body with *ps_tag 1. 0, -1 after
// the writer's own error line, or the first failing NX status.
int wr_sphere_ug(gco_data *entries, int id, tag_t *tag);
int wr_block_ug(gco_data *entries, int id, tag_t *tag, int *ps_tag);
int wr_cylinder_ug(gco_data *entries, int id, tag_t *tag);
int wr_cone_ug(gco_data *entries, int id, tag_t *tag);
int wr_torus_ug(gco_data *entries, int id, tag_t *tag);

// Profiles of sweep primitives (contour_sketches.cpp). A contour plane is
// nine values: its origin, its x direction and its y direction.
//
// What wr_contour_curve_ug answers for a curve without extent (a string
// whose points coincide, a conic of no size): the contour goes on without
// it.
enum { CONTOUR_CURVE_SKIPPED = 875136 };
// One curve entry (conic, string or pcurve; a copy) into the part: 0, the
// curve writer's failure, -1 for another kind, or CONTOUR_CURVE_SKIPPED.
int wr_contour_curve_ug(gco_data entry, tag_t *tag);
// The curves on the plane, in order, into tags (room for n_curves);
// *n_created how many were made (skipped curves are left out). 0, or -1
// after the first curve that failed.
int create_contour_curves_ug(int n_curves, const int32_t *curve_ids, gco_data *entries, const double plane[9],
                             int *n_created, tag_t *tags);
// A sketch named SKETCH_n (the run's next n) on the plane holding the
// curves. 0, or -1 (*sketch NULL_TAG): the caller then goes on with the
// curves.
int create_sketch_from_curves_ug(const tag_t *curves, int n_curves, const double plane[9], tag_t *sketch);
// Every store sketch naming the primitive that is not written yet, with
// its dimensions and constraints on the bodies. Always 0.
int wr_primitive_sketches_ug(gco_data *entries, int num_ents, int primitive, int n_bodies, const tag_t *bodies);
// One store sketch (made on its plane with its geometry when the part has
// no sketch of its name yet); its tag goes to the entry's tg_id and
// *sketch. The status of the last step that ran.
int wr_primitive_sketch_ug(gco_data *entries, int num_ents, int sketch_id, int n_bodies, const tag_t *bodies,
                           tag_t *sketch);

// The analytic primitives as sketch-based features (sketch_primitives.cpp),
// for smart_sketch: a cylinder (kind 3) or parallelepiped (2) extruded, a
// sphere (1) or cone (4) revolved. 0 with *tag the feature; non-zero, and
// the primitive writer makes the analytic feature: after the writer's own
// line, for a hollow cylinder, or with NX's status.
int wr_sketch_primitive_ug(gco_data *entries, int id, int kind, tag_t *tag);
int wr_primitive_as_extrude_ug(int kind, gco_data entry, tag_t *feature);
int wr_primitive_as_revolve_ug(int kind, gco_data entry, tag_t *feature);

// A profile drawn for a sweep: its curves (heap, free_primitive_profile),
// its plane (origin, x, y), and the extrusion's direction and texts or the
// revolution's axis.
enum { PROFILE_TEXT_SIZE = 32 };
struct primitive_profile {
    tag_t *curves;
    int count;
    double plane[9];
    double direction[3];
    char taper[PROFILE_TEXT_SIZE];
    char limits[2][PROFILE_TEXT_SIZE];
    char offsets[2][PROFILE_TEXT_SIZE];
    double axis_point[3];
    double axis[3];
};
struct prot;
struct ppipd;
void free_primitive_profile(primitive_profile *profile);
// 0, or -1 after the builder's line (the curves made so far stay in the
// part and in the profile).
int cylinder_extrude_profile_ug(const prot *record, primitive_profile *profile);
int block_extrude_profile_ug(const ppipd *record, primitive_profile *profile);
int cone_revolve_profile_ug(const prot *record, primitive_profile *profile);
int sphere_revolve_profile_ug(const prot *record, primitive_profile *profile);

// Feature parameters as NX expression strings.
char *feature_exp_string_ug(const char *text, double value);
char *create_scaled_exp_ug(const char *text, double value, double factor);
int delete_exp_string_ug(const char *text);

// Extruded and revolved solids, sweeps, tubes, pyramids and thickened
// sheets (extruded_revolved.cpp, guided_sweeps.cpp): the primitive id is
// operand `position` of op; features (or converter bodies) as a heap array.
int wr_rotational_sweep_ug(gco_data *entries, int *num_ents, int id, csg_op_state *op, int position, int *n_features,
                           tag_t **features);
int wr_linear_sweep_ug(gco_data *entries, int *num_ents, int id, csg_op_state *op, int position, int *n_features,
                       tag_t **features);
int wr_guided_sweep_ug(gco_data *entries, int *num_ents, int id, csg_op_state *op, int position, int *n_features,
                       tag_t **features);
// A tube: 0 and its body; TUBE_REFUSED_FOR_SIZE when the kernel refused
// its section as finer than it resolves along its centre curves (the line
// naming the pipe written, no other route to take); else NX's status or -1.
const int TUBE_REFUSED_FOR_SIZE = -3;
int wr_tube_ug(gco_data *entries, int *num_ents, int id, tag_t *tag);
int wr_pyramid_ug(gco_data *entries, int id, tag_t *tag);
int wr_thicken_sheet_ug(gco_data *entries, int *num_ents, int id, tag_t *tag);

// A heap copy of the tags for the caller (count 0 and null when empty or
// without memory); csg_operations.cpp.
void hand_out_tags(const std::vector<tag_t> &tags, int *count, tag_t **out);

// ---- ditto operands and transform steps (csg_ditto_operands.cpp) ----------
// The ditto `id` as the sub-part of its detail placed as a component, its
// solids WAVE-linked into the part being written (part_name). The linked
// bodies as a heap array; 0, -1 (no part, a transform that is not
// orthogonal, a ditto not in the sub-part list, no solid) or NX's status.
int wr_csg_macro_link_ug(const char *part_name, gco_data *entries, int num_ents, int id, int *n_bodies, tag_t **bodies);
// The transform step transform_id of the ditto ditto_id: a rotation or
// translation pattern of linked components (copy 0 at the sub-part's own
// place), or the imported sub-part scaled about the transform's fixed
// point or followed by its mirror image; the bodies united where they
// unite. -1 whenever no body results, else NX's status.
int wr_csg_transform_ug(const char *part_name, gco_data *entries, int num_ents, int ditto_id, int transform_id,
                        int *n_bodies, tag_t **bodies);

// Instance sets (instance_sets.cpp). The earlier operation (before i) and
// operand position at which the value id was first used: 0, or -1 (both
// -1) after the error line.
int find_instanced_feature(gco_data *entries, int id, const csg_op_state *ops, int i, int *op_index, int *position);
// The pattern of operand 2 of op over the repeated operand's features:
// *tag the instance set's body, its NX name into feature_name, the set as
// operand 2's feature list. The status of the last NX call, or -1.
int wr_csg_instance_ug(gco_data *entries, int num_ents, csg_op_state *op, uf_list_p_t features, tag_t *tag,
                       char *feature_name);
// The circular or rectangular set of the pinst entry over the features
// (the circular set adds its datum axis to the list): the status of the
// last NX call; the WCS is the caller's again afterwards.
int create_circular_iset_ug(gco_data *entries, int num_ents, int pinst_index, uf_list_p_t features, tag_t *out_feature);
int create_linear_iset_ug(gco_data *entries, int num_ents, int pinst_index, uf_list_p_t features, tag_t *out_feature);
// The feature operations: fillets, drafts, chamfers, shells, holes and the
// like, transforms and instances. Always gives back a copy of the bodies.
int wr_csg_feature_ug(int op_code, gco_data *entries, int num_ents, int feature_id, const tag_t *bodies, int n_bodies,
                      csg_solid_summary_node *node, char *feature_name, uf_list_p_t *feature_list, int *out_count,
                      tag_t **out_tags);

#endif

// Solid features of the NX stand-in: blocks, cylinders, cones and spheres,
// extrusions and revolutions, the booleans of bodies, trims and patches,
// and the enquiries the feature reader makes of them. Every parameter is
// an expression text ("2", "len*2", "len=2"); the feature makes a part
// expression of each (named p0, p1 ... in creation order when the text
// names none) and evaluates it in part units. Lengths are part units,
// angles degrees.
//
// A feature's body: a primitive, extrusion or revolution without a sign
// makes a new body; with a sign (UF_POSITIVE unite, UF_NEGATIVE subtract,
// UF_UNSIGNED intersect) it is combined with the work part's most recent
// solid, which keeps its tag. A boolean (UF_MODL_unite_bodies ...) is a
// "META" feature named UNITE(n), SUBTRACT(n) or INTERSECT(n) whose body is
// the target. A body that a boolean takes in goes: the features that made
// it then answer the target as their body.
//
// What the kernel stand-in cannot make answers its status
// (NX_ERR_NOT_SUPPORTED while the kernel has no such operation); nothing is
// then made.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_FEAT_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_FEAT_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum UF_FEATURE_SIGN_e {
    UF_NULLSIGN = 0,  // a new body
    UF_POSITIVE = 1,  // united with the target
    UF_NEGATIVE = 2,  // subtracted from the target
    UF_UNSIGNED = 3,  // intersected with the target
    UF_NO_BOOLEAN = 4,
    UF_TOP_TARGET = 5,
    UF_UNITE = 6,  // what UF_MODL_ask_feature_boolean answers for a sign
    UF_SUBTRACT = 7,
    UF_INTERSECT = 8
} UF_FEATURE_SIGN;

// Trimming of a sweep (uf_modl_sweep.h): extrusions take it, revolutions
// none (a null pointer).
typedef struct UF_MODL_SWEEP_TRIM_object_s *UF_MODL_SWEEP_TRIM_object_p_t;

// Primitives. A block from its corner along the WCS axes; a cylinder or
// cone from the centre of its base along `direction` (not of zero length);
// a sphere about its centre. Lengths and diameters must be above 0 (a cone's
// top diameter may be 0, not both); else NX_ERR_BAD_GEOMETRY.
int UF_MODL_create_block1(UF_FEATURE_SIGN sign, double corner_pt[3], char *edge_len[3], tag_t *blk_obj_id);
int UF_MODL_create_cyl1(UF_FEATURE_SIGN sign, double origin[3], char *height, char *diam, double direction[3],
                        tag_t *cyl_obj_id);
int UF_MODL_create_cone1(UF_FEATURE_SIGN sign, double origin[3], char *height, char *diam[2], double direction[3],
                         tag_t *cone_obj_id);
int UF_MODL_create_sphere1(UF_FEATURE_SIGN sign, double center[3], char *diam, tag_t *sphere_obj_id);

// An extrusion ("SWP104", named EXTRUDED(n)) of the closed planar profile
// the objects make (curves, or a sketch's curves) along `direction` from
// limit[0] to limit[1], the offsets and taper 0 (else NX_ERR_NOT_SUPPORTED),
// or trimmed by objects (uf_modl_sweep.h);
// a revolution (named REVOLVED(n)) about the axis through `axis_point` from
// limit[0] to limit[1] degrees, without trimming. The region point is not used.
// solid_creation 0 answers NX_ERR_NOT_SUPPORTED. The features, one, as a
// heap array for UF_free.
int UF_MODL_create_extrusion(tag_t *objects, int object_count, UF_MODL_SWEEP_TRIM_object_p_t trim_data,
                             char *taper_angle, char *limit[2], char *offsets[2], double region_point[3],
                             logical region_specified, logical solid_creation, double direction[3],
                             UF_FEATURE_SIGN sign, tag_t **features, int *number_of_features);
int UF_MODL_create_revolution(tag_t *objects, int object_count, UF_MODL_SWEEP_TRIM_object_p_t trim_data, char *limit[2],
                              char *offsets[2], double region_point[3], logical region_specified,
                              logical solid_creation, double axis_point[3], double direction[3], UF_FEATURE_SIGN sign,
                              tag_t **features, int *number_of_features);

// Booleans of two solid bodies of the work part. The target keeps its tag
// and the tool goes; a subtraction or intersection that leaves pieces gives
// each a body (the target first), as a heap array for UF_free.
// NX_ERR_TOOL_OUTSIDE_TARGET when the tool does not meet the target (both
// bodies stay as they were); NX_ERR_BAD_TAG, NX_ERR_WRONG_TYPE for what is
// no live solid body; the tool the target itself NX_ERR_BAD_ARGUMENT.
int UF_MODL_unite_bodies(tag_t target, tag_t tool);
int UF_MODL_subtract_bodies(tag_t target, tag_t tool, int *num_result, tag_t **resulting_bodies);
int UF_MODL_intersect_bodies(tag_t target, tag_t tool, int *num_result, tag_t **resulting_bodies);
// Splits each body at the plane of cutting_body (a datum plane, a plane or
// a planar face): every piece becomes a new body and the body split goes
// (a body the plane misses comes back as one new piece). The pieces' tags
// are handed out (UF_free). A sheet body or curved face as cutter answers
// NX_ERR_NOT_SUPPORTED, another object NX_ERR_WRONG_TYPE; what is no live
// body of the work part NX_ERR_BAD_TAG or NX_ERR_WRONG_TYPE; then no body
// changes.
int UF_MODL_split_body(int num_bodies, tag_t *bodies, tag_t cutting_body, int *num_split_bodies, tag_t **split_bodies);

// Interference of a target with each of `*num_tools` bodies: per tool 1
// interfering (a common volume), 2 apart, 3 touching only. *ifail 0, or the
// NX status (nothing filled).
void uf6544(const tag_t *target, const tag_t tools[], const int *num_tools, int results[], int *ifail);
// A copy of a body in its part (the copy is made by no feature). *ifail 0
// or the NX status.
void uf6511(const tag_t *body, tag_t *copy, int *ifail);

// Trims a body by a plane (UF_plane_type), a datum plane or a face of
// another body, keeping the side the plane's normal points to for
// direction_flag 1 and the other for 0 ("TRIM_SHT"). A patch ("PATCH")
// replaces the faces of the target that a sheet's boundary encloses by the
// sheet; reverse_flag 1 keeps the other side. NX_ERR_TOOL_OUTSIDE_TARGET
// when the tool does not cut the body.
int UF_MODL_trim_body(tag_t target_body, tag_t tool_tag, int direction_flag, tag_t *trim_feature);
int UF_MODL_patch_body(tag_t target_body, tag_t tool_body, int reverse_flag, tag_t *patch_feature);
// The point and unit normal of a datum plane (UF_MODL_create_fixed_dplane,
// uf_modl_face.h).
int UF_MODL_ask_datum_plane(tag_t dplane, double origin[3], double normal[3]);
// A mirror image of a solid about a datum plane or plane: a new body made by
// a "MIRROR" feature; the body stays. A uniform scale of a solid about the
// WCS origin (csys_type UF_CSYS_WORK_COORDS, the only one taken) by a
// factor above 0, given as a formula that becomes the feature's parameter:
// the body itself is scaled and keeps its tag ("SCALE"). As NX does, the
// scale keeps the centre as a point of its own, its " smart_point"
// reference: a condemned object (UF_OBJ_ask_status), never shown, that goes
// with the feature.
int UF_MODL_create_mirror_body(tag_t body, tag_t dplane, tag_t *mirror_feature);
int UF_MODL_create_uniform_scale(tag_t body, int csys_type, const char *scale_factor, tag_t *feature);
// The same scale about a point object of the part, which the feature names
// as its " smart_point" reference (nx_feat_scale.cpp). A scale's type (0,
// uniform), its point (the scale's centre point; NULL_TAG once that is
// deleted, for a scale about the absolute origin), direction and
// coordinate system (NULL_TAG) and its three factor texts ("name=formula",
// each for UF_free). A scale whose centre point away from the absolute
// origin was deleted names no point: NX_ERR_NOT_SUPPORTED.
int UF_MODL_create_scale_about_point(tag_t body, tag_t point, const char *scale_factor, tag_t *feature);
int UF_MODL_ask_scale(tag_t feature, int *scale_type, tag_t *point, tag_t *direction, tag_t *csys,
                      char *scale_factors[3]);
// A test hook: the scale answers UF_MODL_ask_scale as one of `type` (1
// axisymmetric, 2 general: no point; 0 uniform again), its factor texts the
// one factor repeated and its body as it stands: the stand-in makes uniform
// scales only. 0, NX_ERR_BAD_ARGUMENT for another type, or the feature's
// status (NX_ERR_WRONG_TYPE for no scale).
int nx_test_set_scale_type(tag_t feature, int type);

// The body of a feature as the model stands; NULL_TAG (status 0) for a
// feature without one. The faces and edges the feature made, as they are
// now after the operations on its body (a primitive's, an extrusion's or
// a revolution's; what an operation made itself, such as the rims of a
// hole, belongs to none of them); a boolean, trim or patch answers those
// of the whole body. Lists for UF_MODL_delete_list; empty without a body.
int UF_MODL_ask_feat_body(tag_t feature, tag_t *body);
int UF_MODL_ask_feat_faces(tag_t feature, uf_list_p_t *face_list);
int UF_MODL_ask_feat_edges(tag_t feature, uf_list_p_t *edge_list);
// The feature's boolean: UF_UNITE, UF_SUBTRACT, UF_INTERSECT for a signed
// feature, UF_NULLSIGN for one that made a new body or none.
int UF_MODL_ask_feature_boolean(tag_t feature, UF_FEATURE_SIGN *sign);
// Makes a live solid of the work part the one that signed features and
// form features placed on a datum plane go to (flag 0 or 1 alike), until
// another is made active or it goes; NULL_TAG goes back to the part's most
// recent solid. Kept for the session, not in the part file.
int UF_MODL_active_part(tag_t body, int flag);
// The work part's modelling angle tolerance, degrees (0.5 in a new part);
// the set value must be above 0.
int UF_MODL_ask_angle_tolerance(double *tolerance);
int UF_MODL_set_angle_tolerance(double tolerance);

// Parameters of a primitive feature as heap texts for UF_free: with edit
// 1 the expression's "name=formula" ("p4=2"), with edit 0 its value
// ("%.16g" in part units). NX_ERR_WRONG_TYPE for a feature of another type.
// A cone's half angle (degrees) is computed, not an expression of the part.
int UF_MODL_ask_block_parms(tag_t feature_obj_id, int edit, char *size[3]);
int UF_MODL_ask_cylinder_parms(tag_t feature_obj_id, int edit, char **diameter, char **height);
int UF_MODL_ask_cone_parms(tag_t feature_obj_id, int edit, char **base_diameter, char **top_diameter, char **height,
                           char **half_angle);
int UF_MODL_ask_sphere_parms(tag_t feature_obj_id, int edit, char **diameter);
// The expressions a feature's parameters made, in creation order (heap
// array for UF_free; null when none).
int UF_MODL_ask_exps_of_feature(tag_t feature, int *number_of_exps, tag_t **exps);
// The value of an expression: its formula evaluated (numbers, names of
// other expressions, + - * / and parentheses). NX_ERR_BAD_FORMULA for a
// formula that cannot be evaluated (a division by 0, another function).
int UF_MODL_ask_exp_tag_value(tag_t exp, double *value);
// A feature's placement: its location (a block's corner, a cylinder's or
// cone's base centre, a sphere's centre, an axis point) and its X and Y
// directions (a cylinder's and cone's X its axis). NX_ERR_NO_LOCATION and
// NX_ERR_NO_DIRECTION for features that have none (booleans, trims).
int UF_MODL_ask_feat_location(tag_t feature, double location[3]);
int UF_MODL_ask_feat_direction(tag_t feature, double dir_x[3], double dir_y[3]);

#ifdef __cplusplus
}
#endif

#endif

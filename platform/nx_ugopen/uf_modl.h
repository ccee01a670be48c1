// Modelling calls of the NX stand-in: splines, the per-kind object walk,
// the distance tolerance, fixed datum axes with their features, and
// expressions. Bodies, the other features and mass properties need a
// modelling kernel the stand-in has not: those calls answer "nothing there"
// or NX_ERR_NOT_SUPPORTED, as stated for each.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"
// The kernel's interface parameters (SEINTP, OUINTP), which the writers
// reach as NX routines, are the kernel stand-in's.
#include "platform/kernel_ki/ki_session.h"
// Expressions, feature order and relatives, as NX's own header gathers them.
#include "platform/nx_ugopen/uf_exp.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_MODL_SOLID_BODY 5601
#define UF_MODL_SHEET_BODY 5602

// A B-spline curve: order 2 or more, num_poles at least order, knots
// (num_poles + order, non-decreasing, the span knots[order-1] to
// knots[num_poles] not empty), poles (x w, y w, z w, w with w above 0).
// The fix-up outputs are set to 0: the stand-in never changes the data.
int UF_MODL_create_spline(int num_poles, int order, const double knots[], const double poles[], tag_t *spline,
                          int *knot_fixup, int *pole_fixup);
// The object of that type and subtype after *object (NULL_TAG: the first)
// in the work part, in creation order (condemned objects passed); NULL_TAG
// at the end.
int UF_MODL_ask_object(int type, int subtype, tag_t *object);
int UF_MODL_ask_distance_tolerance(double *tolerance);
// The work part's modelling distance tolerance, above 0.
int UF_MODL_set_distance_tolerance(double tolerance);
// A datum axis (type 196) from point1 towards point2, not of zero length,
// made by a new "DATUM_AXIS" feature (type 205). Its display size is the
// distance of the two points.
int UF_MODL_create_fixed_daxis(const double point1[3], const double point2[3], tag_t *daxis);
int UF_MODL_ask_datum_axis_data(tag_t daxis, double point1[3], double point2[3]);
// Features. The stand-in's features are the datum axis features above,
// composite curves, sketches and those the test hooks make. Their
// relatives and the feature order are in uf_exp.h.
// The feature that made an object: NULL_TAG (status 0) when none did.
int UF_MODL_ask_object_feat(tag_t object, tag_t *feature);
// The feature's type ("DATUM_AXIS", "COMPOSITE_CURVE", "SKETCH") and its
// name ("DATUM_AXIS(3)"), new heap strings for UF_free.
int UF_MODL_ask_feat_type(tag_t feature, char **feature_type);
int UF_MODL_ask_feat_name(tag_t feature, char **feature_name);
// The objects a feature made, a heap array for UF_free (null when none).
int UF_MODL_ask_feat_object(tag_t feature, int *n_objects, tag_t **objects);
// The objects the features refer to, with a name for each: a heap array
// for UF_free and a string array for UF_free_string_array.
int UF_MODL_ask_references_of_features(const tag_t *features, int n_features, tag_t **parents, char ***parent_names,
                                       int *n_parents);
// Origin and unit direction of a datum axis feature; NX_ERR_WRONG_TYPE for
// a feature of another type.
int UF_MODL_ask_datum_axis_parms(tag_t feature, double origin[3], double direction[3]);
// The display length of a datum axis.
int UF_MODL_ask_daxis_size(tag_t daxis, double *size);
// The box of an object: minimum x y z, then maximum x y z. Points, lines,
// datum axes, and bodies, faces and edges (exact for planar and analytic
// geometry); other kinds NX_ERR_NOT_SUPPORTED.
int UF_MODL_ask_bounding_box(tag_t object, double box[6]);
// Bodies (nx_body.cpp): the kernel body type (UF_MODL_SOLID_BODY,
// UF_MODL_SHEET_BODY ...); its faces or edges as a list for
// UF_MODL_delete_list; a face's body; an object mapped down from its
// promotion (the stand-in keeps no map from a promoted body to its
// component's: the object itself). A tag of
// another kind answers NX_ERR_WRONG_TYPE, a dead one NX_ERR_BAD_TAG.
int UF_MODL_ask_body_type(tag_t body, int *body_type);
int UF_MODL_ask_body_faces(tag_t body, uf_list_p_t *face_list);
int UF_MODL_ask_body_edges(tag_t body, uf_list_p_t *edge_list);
int UF_MODL_ask_face_body(tag_t face, tag_t *body);
int UF_MODL_ask_edge_body(tag_t edge, tag_t *body);  // nx_edge_body.cpp
int UF_MODL_prom_map_object_down(tag_t object, tag_t *mapped);
// The problems the kernel's check finds in a body (nx_body_heal.cpp): per
// problem its code (UF_BREP_STATE_..., uf_brep.h) and the object it
// concerns (the body, or a face or edge of it), as two arrays for UF_free
// (null when the body is consistent).
int UF_MODL_ask_body_consistency(tag_t body, int *num_problems, int **problems, tag_t **objects);
// Mass properties of solid bodies (type 1) or sheet bodies (type 2) taken
// together, in units 1 (pounds, inches) or 4 (kilograms, metres); another
// unit code answers NX_ERR_NOT_SUPPORTED. Density in those units; 0 takes
// each body's own (uf6548), else the stand-in's steel (7830 kg/m^3); the
// centre is that of the volume. Accuracy 1 takes acc_value[0] (0 to
// 1]; accuracy 2 the kernel's default. Filled: [0] area, [1] volume,
// [2] mass, [3..5] centre of mass, [6..8] first moments, [12..14] moments
// of inertia about the centre along x, y, z, [46] density; the rest and
// the statistics 0.
int UF_MODL_ask_mass_props_3d(tag_t *objects, int num_objects, int type, int units, double density, int accuracy,
                              const double acc_value[11], double mass_props[47], double statistics[13]);

// The tiny geometry of a body (nx_body_props.cpp): the body itself when its
// box's diagonal is below `tolerance` (part units; 0 takes the part's
// distance tolerance), else its faces of such a box and its edges shorter
// than it, as an array for UF_free (null when none).
int UF_MODL_ask_tiny_geometry(tag_t body, double tolerance, int *num_tiny, tag_t **tiny_objects);
// A sheet body in the face's part made of a copy of a face of a body, with
// the face's layer and colour. Mode 0 (not associative) only; another mode
// answers NX_ERR_NOT_SUPPORTED.
int UF_MODL_extract_face(tag_t face, int mode, tag_t *sheet_body);
// Gives a body a density, kept with the body in the part file and taken by
// UF_MODL_ask_mass_props_3d when asked with density 0. Unit codes: 1 pounds
// per cubic inch, 2 pounds per cubic foot, 3 grams per cubic millimetre,
// 4 kilograms per cubic metre. *failed is 0 on success, 1 for a dead tag,
// an object that is no body, another code or a density not above 0.
void uf6548(const tag_t *body, const double *density, const int *units, int *failed);
// Numbered routines of the body and boundary counts. uf6546: a failure
// flag and a body's face count. The stand-in has no bounded surfaces:
// uf5411 returns NX_ERR_NOT_SUPPORTED, uf5363 and uf5364 give 0 items.
void uf6546(const tag_t *body, int *failed, int *count);
int uf5411(const tag_t *object);
// Numbered routine asking whether an object is a live body: *failed 0 and
// *is_body 1 for a body; *is_body 0 for another live object; *failed 1
// for a dead tag. `option` must be 1 (else *failed 1).
void uf6542(const tag_t *object, const int *option, int *failed, int *is_body);
void uf5363(const tag_t *object, int *count, int *flag);
void uf5364(const tag_t *object, const int *item, int *count);

#ifdef __cplusplus
}
#endif

#endif

// Swept features of the NX stand-in beyond plain extrusions and
// revolutions (uf_modl_feat.h): extrusions trimmed by faces or planes,
// sweeps of a profile along a guide, tubes along a path and thickened
// sheets, with the enquiries the feature reader makes of every swept
// feature. Lengths are part units, angles degrees; parameters are
// expression texts as for the other solid features.
//
// Types and names (UF_MODL_ask_feat_type, _feat_name): extrusions
// "SWP104" EXTRUDED(n), revolutions REVOLVED(n), sweeps along a guide
// (UF_MODL_create_extrusion_path1, UF_MODL_create_sweep) SWEEP(n), tubes
// TUBE(n); a thickened sheet "THICKEN_SHEET". Each keeps its profile, guide
// and trim objects as parents ("Extrude Section", "Guide", "Trim Object"),
// which UF_MODL_ask_references_of_features names and the part file keeps.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_SWEEP_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_SWEEP_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_modl_feat.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_FEAT_NAME_SWEEP "SWEEP"
#define UF_FEAT_NAME_TUBE "TUBE"
#define UF_FEAT_NAME_CABLE "CABLE"
#define UF_FEAT_TYPE_THICKEN "THICKEN_SHEET"

// How an extrusion is trimmed: 1 up to one object, 2 between two objects
// (the first where it starts, the second where it ends); 0 takes one or
// two objects as those. The objects are planes (UF_plane_type), datum
// planes and faces: a planar face cuts with its plane, any other face with
// a sheet copy of itself, the side kept by its normal at its point nearest
// to the profile, and only up to it (between two objects a curved face
// answers NX_ERR_NOT_SUPPORTED, as do more than two objects and through
// bodies); up to a curved face met twice, only what starts at the profile
// is kept. Up to one object the extrusion
// runs from limit[0] to it (limit[1] is kept, not used); between two
// objects both limits are kept, not used. The taper must be 0.
enum { UF_MODL_TRIM_AS_GIVEN = 0, UF_MODL_TRIM_UP_TO = 1, UF_MODL_TRIM_BETWEEN = 2 };
typedef struct UF_MODL_SWEEP_TRIM_object_s {
    tag_t *trim_objects;
    int trim_count;
    int sign;  // UF_MODL_TRIM_...
    int num_thru_bodies;
    tag_t *thru_bodies;
} UF_MODL_SWEEP_TRIM_object_t;

// String lists: `num` strings, string i of string[i] objects, the objects
// one after the other in `id` with a direction each in `dir` (1 along the
// curve, -1 against it).
typedef struct UF_STRING_s {
    int num;
    int *string;
    int *dir;
    tag_t *id;
} UF_STRING_t, *UF_STRING_p_t;
// Empties a list (no arrays); makes room for num_string strings of
// num_object objects in all (heap arrays, the counts 0); frees the arrays
// again (the list is then empty).
void UF_MODL_init_string_list(UF_STRING_p_t list);
int UF_MODL_create_string_list(int num_string, int num_object, UF_STRING_p_t list);
void UF_MODL_free_string_list(UF_STRING_p_t list);

// The orientation and scaling of a free-form sweep: a method, an
// interpolation, an object, three values and a string of curves.
typedef struct UF_METHOD_s {
    int method;
    int inter;
    tag_t id;
    double value[3];
    UF_STRING_p_t s_curve;
} UF_METHOD_t, *UF_METHOD_p_t;
// The scaling the stand-in serves: constant, value[0] the factor.
enum { UF_SWEEP_SCALE_CONSTANT = 1 };

// A sweep of a closed profile (lines and arcs, or a sketch) along a guide
// of curves joined end to end, the profile keeping its angle to the
// guide's tangent ("SWP104", SWEEP(n)). Offsets must be 0, solid_creation
// on; no trimming. The two options are NX's and not read. Features: one,
// a heap array for UF_free.
int UF_MODL_create_extrusion_path1(tag_t *objects, int object_count, tag_t *path, int path_count,
                                   UF_MODL_SWEEP_TRIM_object_p_t trim_data, char *offsets[2], double region_point[3],
                                   logical region_specified, logical solid_creation, int option_1, int option_2,
                                   tag_t **features, int *number_of_features);
// A free-form sweep (SWEEP(n)) of one section string along one guide
// string, without spine. The stand-in serves only what no orientation
// changes: a guide of lines on one straight line, the section and guide
// objects in their own directions (1), scaling absent or constant
// (method 1, value[0] 1) and body type 1 (a solid); anything else answers
// NX_ERR_NOT_SUPPORTED (a curved guide is swept by
// UF_MODL_create_extrusion_path1). The orientation, alignment,
// interpolation and tolerances are kept as given for UF_MODL_ask_sweep.
// Out: the feature.
int UF_MODL_create_sweep(UF_STRING_p_t s_guide, UF_STRING_p_t s_section, UF_STRING_p_t s_spine,
                         UF_METHOD_p_t orientation, UF_METHOD_p_t scaling, int *alignment, int *inter, int *body_type,
                         UF_FEATURE_SIGN sign, double tol[3], tag_t *body_obj_id);
// A tube along the curves of a list joined end to end: outer and inner
// diameter (the inner 0 for a rod, below the outer); TUBE(n). Features: a
// list for UF_MODL_delete_list.
int UF_MODL_create_tube(uf_list_p_t path_list, char *limit[2], UF_FEATURE_SIGN sign, uf_list_p_t *features);
// A solid from a sheet body (or the sheet of one of its faces) thickened
// between its offsets along its face normals (not equal); the sheet stays.
int UF_MODL_create_thicken_sheet(tag_t sheet, char *thickness1, char *thickness2, UF_FEATURE_SIGN sign, tag_t *feature);

// Read back. Texts are heap strings for UF_free, "name=formula" of the
// parameter's expression; offsets the stand-in does not keep come back
// "0". Arrays for UF_free. NX_ERR_WRONG_TYPE for a feature of another kind.
//
// An extrusion: its profile objects, its trim (null when none; else a heap
// record whose arrays and itself go by UF_free), taper, limits, offsets,
// region (0 0 0, not specified), solid creation and direction.
int UF_MODL_ask_extrusion(tag_t feature, int *num_objects, tag_t **objects, UF_MODL_SWEEP_TRIM_object_p_t *trim_ptr,
                          char **taper_angle, char *limits[2], char *offsets[2], double region_point[3],
                          logical *region_specified, logical *solid_creation, double direction[3]);
// A revolution: its profile objects, no trim, its angle limits, offsets,
// region, solid creation, axis point and direction.
int UF_MODL_ask_revolution(tag_t feature, int *num_objects, tag_t **objects, UF_MODL_SWEEP_TRIM_object_p_t *trim_ptr,
                           char *limits[2], char *offsets[2], double region_point[3], logical *region_specified,
                           logical *solid_creation, double axis_point[3], double direction[3]);
// Taper and limits of an extrusion; of a sweep along a guide or a tube
// its offsets as the limits and taper "0". Edit 1 gives "name=formula",
// edit 0 the value ("%.16g").
int UF_MODL_ask_sweep_parms(tag_t feature, int edit, char **taper_angle, char **limit1, char **limit2);
// The profile and guide objects of a swept feature (a tube has no profile,
// an extrusion or revolution no guide).
int UF_MODL_ask_sweep_curves(tag_t feature, int *n_profile, tag_t **profile, int *n_guide, tag_t **guide);
// The point and axis of a swept feature: a revolution's axis, an
// extrusion's start point (0 0 0) and direction; NX_ERR_NO_DIRECTION for
// the others.
int UF_MODL_ask_sweep_direction(tag_t feature, double point[3], double direction[3]);
// The definition of a sweep (SWEEP(n)): its guide and section as one
// string each (directions 1) and an empty spine, for
// UF_MODL_free_string_list; the orientation, scaling (curve strings null,
// ids NULL_TAG), alignment, interpolation, body type and tolerances it was
// made with (a sweep along a guide by UF_MODL_create_extrusion_path1 was
// made with none: all 0, body type 1).
int UF_MODL_ask_sweep(tag_t feature, UF_STRING_p_t s_guide, UF_STRING_p_t s_section, UF_STRING_p_t s_spine,
                      UF_METHOD_p_t orientation, UF_METHOD_p_t scaling, int *alignment, int *inter, int *body_type,
                      double tol[3]);

#ifdef __cplusplus
}
#endif

#endif

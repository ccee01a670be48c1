// GD&T of the NX stand-in: the part's tolerancing standard, and true
// GD&T on the faces of bodies (tolerance features with their feature
// control frames, size tolerances, datum identifiers, multiple datums,
// datum targets and display instances; nx_gdt*.cpp).
#ifndef QX_PLATFORM_NX_UGOPEN_UF_GDT_H
#define QX_PLATFORM_NX_UGOPEN_UF_GDT_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Tolerancing standards are numbered 1 to UF_GDT_MAX_STANDARD; a part has
// none (0) until one is set. Saved with the part.
#define UF_GDT_MAX_STANDARD 9
int UF_GDT_ask_tolerancing_standard(tag_t part, int *standard);
int UF_GDT_set_tolerancing_standard(tag_t part, int standard);

// ---- True GD&T on body faces ------------------------------------------
// Objects (stand-in's numbers): tolerance features, feature control
// frames, size tolerances and datum targets are UF_gdt_type with the
// subtypes below; a datum identifier or a multiple datum is a tolerance
// feature that carries one. Display instances are their own type.
#define UF_gdt_tolerance_feature_subtype 1
#define UF_gdt_fcf_subtype 2
#define UF_gdt_size_tolerance_subtype 3
#define UF_gdt_datum_target_subtype 4
#define UF_tol_feature_instance_type 248

// Record codes of UF_GDT_init: each fills the record of its code with the
// values a new record starts from (zeros, null lists; the tolerance and
// size records' display fields 4 and the size record's 6 as NX's writer
// fills them). Any other code answers NX_ERR_BAD_ARGUMENT.
#define UF_GDT_FRAME_RECORD 0
#define UF_GDT_DATUM_RECORD 1
#define UF_GDT_NAME_RECORD 3
#define UF_GDT_DIRECTED_RECORD 4
#define UF_GDT_FCF_RECORD 5
#define UF_GDT_OPTIONS_RECORD 6
#define UF_GDT_MULTIPLE_RECORD 7
#define UF_GDT_SIZE_RECORD 8
#define UF_GDT_POINT_TARGET_RECORD 11
#define UF_GDT_LINE_TARGET_RECORD 12
#define UF_GDT_TOLERANCE_RECORD 15
#define UF_GDT_FEATURE_RECORD 16
#define UF_GDT_DIA_TARGET_RECORD 17
#define UF_GDT_RECT_TARGET_RECORD 18
#define UF_GDT_CYL_TARGET_RECORD 19

// The texts a GD&T record points to are the caller's: the stand-in copies
// what it keeps. Lists handed out by the ask calls are on the heap: give
// the record back to UF_GDT_free with its code.

// Code 3: a tolerance feature's name and description.
typedef struct UF_GDT_name_s {
    char *name;
    char *description;
} UF_GDT_name_t;

// Code 6: two lists of option values, each with its count.
typedef struct UF_GDT_options_s {
    int num_first;
    int *first;
    int num_second;
    int *second;
} UF_GDT_options_t;

// A group of faces of a tolerance feature.
typedef struct UF_GDT_face_group_s {
    int num_faces;
    tag_t *faces;
} UF_GDT_face_group_t;

// Code 16: what makes a tolerance feature. Feature types: 3 internal and 4
// external cylinder, 5 internal and 6 external sphere, 8 plane, 18
// surface of revolution, 0 none given.
typedef struct UF_GDT_feature_parms_s {
    int num_faces;
    tag_t *faces;
    UF_GDT_name_t name;
    int feature_type;
    int form;  // 3: the feature is the marked toleranced geometry
    UF_GDT_options_t options;
    int num_face_groups;
    UF_GDT_face_group_t *face_groups;
} UF_GDT_feature_parms_t;

// Code 15: one frame row's tolerance zone. Zone shapes 0 width, 1
// diameter, 2 spherical; material modifiers 0 maximum, 1 least, 2
// regardless of feature size, 4 none.
typedef struct UF_GDT_tolerance_s {
    int zone_shape;
    int zone_flags[2];
    double value;
    int value_format;  // 4 as made
    int material_modifier;
} UF_GDT_tolerance_t;

// A datum reference of a frame row: the tolerance feature that holds the
// datum identifier or multiple datum, and its material modifiers.
typedef struct UF_GDT_datum_ref_s {
    tag_t datum;
    int *modifiers;
    int num_modifiers;
} UF_GDT_datum_ref_t;

// Code 0: one frame row; an absent datum reference is null.
typedef struct UF_GDT_frame_s {
    UF_GDT_tolerance_t tolerance;
    UF_GDT_datum_ref_t *primary;
    UF_GDT_datum_ref_t *secondary;
    UF_GDT_datum_ref_t *tertiary;
    UF_GDT_options_t options;
} UF_GDT_frame_t;

// Code 5: a feature control frame: its characteristic (0 straightness, 1
// flatness, 2 circularity, 3 cylindricity, 4 profile of a line, 5 of a
// surface, 6 angularity, 7 perpendicularity, 8 parallelism, 9 position,
// 10 concentricity, 11 symmetry, 12 circular runout, 13 total runout) and
// its rows (more than one: a composite frame).
typedef struct UF_GDT_fcf_data_s {
    int characteristic;
    int num_frames;
    UF_GDT_frame_t *frames;
} UF_GDT_fcf_data_t;

// Code 8: a size tolerance. Size types 1 and 5 need a directed dimension,
// 2 radius, 3 diameter.
typedef struct UF_GDT_size_tolerance_s {
    int size_type;
    double nominal;
    int nominal_format;
    double upper;
    int upper_format;  // 4 as made
    int lower_sign;
    double lower;
    int lower_format;  // 4 as made
    int display;       // 6 as made
    UF_GDT_options_t options;
    int decimals;  // 4 as made
} UF_GDT_size_tolerance_t;

// Code 4: the direction a size is measured along: kind 0 or 1, the size
// it measures (a copy) and the objects that give the direction.
typedef struct UF_GDT_directed_s {
    int kind;
    UF_GDT_size_tolerance_t size;
    int num_objects;
    tag_t *objects;
} UF_GDT_directed_t;

// Code 1: a datum identifier's label ("A").
typedef struct UF_GDT_datum_s {
    char *label;
} UF_GDT_datum_t;

// Code 7: a multiple datum ("A-B") of the tolerance features holding its
// members' datum identifiers.
typedef struct UF_GDT_datum_multiple_s {
    int num_datums;
    tag_t *datums;
    int flag;
} UF_GDT_datum_multiple_t;

// Datum targets of a datum identifier (the tolerance feature that holds
// it), numbered as on the drawing ("A12": 12).
// Code 11: a point target at a smart point.
typedef struct UF_GDT_target_point_s {
    tag_t point;
    double location[3];
    tag_t datum;
    long long number;
} UF_GDT_target_point_t;
// Code 12: a line target between two smart points.
typedef struct UF_GDT_target_line_s {
    tag_t points[2];
    tag_t datum;
    long long number;
} UF_GDT_target_line_t;
// Code 17: a circular area target: its centre and diameter.
typedef struct UF_GDT_target_dia_area_s {
    tag_t datum;
    long long number;
    tag_t point;
    double diameter;
    int diameter_format;  // 2 as the writer gives it
    double depth;
    int depth_format;
    int shown;
    int flag;
} UF_GDT_target_dia_area_t;
// Code 18: a rectangular area target: its centre, length and width.
typedef struct UF_GDT_target_rect_area_s {
    tag_t datum;
    long long number;
    tag_t point;
    int shown;
    int flag;
    double length;
    int length_format;
    double width;
    int width_format;
} UF_GDT_target_rect_area_t;

// Code 19: a cylindrical area target: its centre, diameter and length.
typedef struct UF_GDT_target_cyl_area_s {
    tag_t datum;
    long long number;
    tag_t point;
    double diameter;
    int diameter_format;
    double length;
    int length_format;
    int shown;
    int flag;
} UF_GDT_target_cyl_area_t;

// A display instance (UF_GDT_ask_instance): its type, the GD&T object it
// shows, the view it is shown in, the edge or face it is attached to, its
// origin and attach point (absolute, part units).
typedef struct UF_GDT_instance_s {
    int instance_type;
    tag_t object;
    tag_t view;
    tag_t attach;
    double origin[3];
    double attach_point[3];
} UF_GDT_instance_t;

int UF_GDT_init(int code, void *record);
// Releases what an ask call put on the heap in a record of `code` (its
// lists and texts), not the record itself.
int UF_GDT_free(int code, void *record);

// Edges of faces that are not features themselves may be picked (0 to 3);
// kept with the work part.
int UF_GDT_set_non_feature_edge_selection(int mode);
int UF_GDT_ask_non_feature_edge_selection(int *mode);
// The GD&T keywords by index from 0 (the names of the symbols a frame's
// text may hold, "DIAMETER" ...) and the text each stands for ("<O>");
// past the last, or an unknown name, NX_ERR_NOT_FOUND. Both are on the
// heap (UF_free).
int UF_GDT_ask_keyword_name(tag_t part, int index, char **name);
int UF_GDT_ask_keyword_text(tag_t part, const char *name, char **text);

// A new tolerance feature on faces of bodies of the work part, with its
// first frame; or a frame added to a feature.
int UF_GDT_create_fcf(const UF_GDT_feature_parms_t *parms, const UF_GDT_fcf_data_t *fcf, tag_t *feature,
                      tag_t *fcf_tag);
int UF_GDT_add_fcf(tag_t feature, const UF_GDT_fcf_data_t *fcf, tag_t *fcf_tag);
// Text shown with a frame: location 1 below it, 0 above it; lines replace
// the frame's earlier text.
int UF_GDT_set_appended_text(tag_t fcf, int location, int num_lines, char **lines);
// A size tolerance on a new tolerance feature of the faces, or added to a
// feature; its tag either way.
int UF_GDT_create_size_tolerance(const UF_GDT_feature_parms_t *parms, const UF_GDT_size_tolerance_t *size,
                                 tag_t *size_tag);
int UF_GDT_add_size_tolerance(tag_t feature, const UF_GDT_size_tolerance_t *size, tag_t *size_tag);
// The direction of a size tolerance, given by the tolerance or by its
// feature (its last size tolerance).
int UF_GDT_set_directed_dimension(tag_t object, const UF_GDT_directed_t *directed);
// A datum identifier on a new tolerance feature, or added to one that has
// none: the feature's tag.
int UF_GDT_create_datum_identifier(const UF_GDT_feature_parms_t *parms, const UF_GDT_datum_t *datum, tag_t *feature);
int UF_GDT_add_datum_identifier(tag_t feature, const UF_GDT_datum_t *datum);
// A multiple datum: a tolerance feature without faces (parms' faces are
// not looked at) over two or three datum features.
int UF_GDT_create_datum_multiple(const UF_GDT_feature_parms_t *parms, const UF_GDT_datum_multiple_t *multiple,
                                 tag_t *feature);
// Datum targets of a datum feature: each answers its target's tag.
int UF_GDT_create_target_point(const UF_GDT_target_point_t *target, tag_t *target_tag);
int UF_GDT_create_target_line(const UF_GDT_target_line_t *target, tag_t *target_tag);
int UF_GDT_create_target_dia_area(const UF_GDT_target_dia_area_t *target, tag_t *target_tag);
int UF_GDT_create_target_rect_area(const UF_GDT_target_rect_area_t *target, tag_t *target_tag);
int UF_GDT_create_target_cyl_area(const UF_GDT_target_cyl_area_t *target, tag_t *target_tag);

// The tolerance features on a face, in creation order (a heap array, null
// for none), and the faces of a feature.
int UF_GDT_ask_features_of_face(tag_t face, int *num_features, tag_t **features);
int UF_GDT_ask_faces(tag_t feature, int *num_faces, tag_t **faces);
// The tolerance types of a GD&T object, NX's numbers (a heap array): of a
// tolerance feature, in creation order, UF_GDT_TOL_FCF per frame,
// UF_GDT_TOL_SIZE per size tolerance (followed by UF_GDT_TOL_DIRECTED when
// it has a direction), then UF_GDT_TOL_DATUM for a datum identifier or
// UF_GDT_TOL_MULTIPLE for a multiple datum; of a datum target, its kind
// alone; frames and size tolerances themselves answer NX_ERR_WRONG_TYPE.
#define UF_GDT_TOL_TARGET_POINT 0
#define UF_GDT_TOL_TARGET_LINE 1
#define UF_GDT_TOL_DATUM 3
#define UF_GDT_TOL_MULTIPLE 4
#define UF_GDT_TOL_FCF 5
#define UF_GDT_TOL_SIZE 6
#define UF_GDT_TOL_TARGET_DIA 7
#define UF_GDT_TOL_TARGET_RECT 8
#define UF_GDT_TOL_DIRECTED 9
#define UF_GDT_TOL_TARGET_CYL 10
int UF_GDT_ask_tolerance_types(tag_t feature, int *num_types, int **types);
int UF_GDT_ask_feature_type(tag_t feature, int *feature_type);
// Whether new display instances show their object's full display (1) or
// not (0, a new part's); kept with the work part.
int UF_GDT_ask_instance_display_information(int *information);
int UF_GDT_set_instance_display_information(int information);
// A display instance (types 1 to 8) of a tolerance feature or target in
// a view, attached to an edge or face of a body (platform/nx_pmi). It is
// made with its text objects, GD&T symbols in the WCS XY plane at the
// origin (absolute), and its frame curves about them; the object's
// subtype says what it shows (nx_gdt.h).
int UF_GDT_create_instance(int instance_type, tag_t object, tag_t view, tag_t attach, const double origin[3],
                           const double attach_point[3], tag_t *instance);

// What the ask calls give back, for the listing and the part's readers.
// A feature's parameters (its own name and lists on the heap).
int UF_GDT_ask_feature_parms(tag_t feature, UF_GDT_feature_parms_t *parms);
// The frames and size tolerances on a feature, and its datum targets, in
// creation order (heap arrays).
int UF_GDT_ask_tolerances(tag_t feature, int *num_tolerances, tag_t **tolerances);
int UF_GDT_ask_targets(tag_t feature, int *num_targets, tag_t **targets);
// The feature a frame, size tolerance or target belongs to.
int UF_GDT_ask_feature_of(tag_t object, tag_t *feature);
int UF_GDT_ask_fcf_data(tag_t fcf, UF_GDT_fcf_data_t *fcf_data);
// A frame's appended text: location -1 and no lines when it has none.
int UF_GDT_ask_appended_text(tag_t fcf, int *location, int *num_lines, char ***lines);
// A size tolerance and its direction (directed->num_objects 0, no
// objects, when it has none; directed may be null).
int UF_GDT_ask_size_tolerance(tag_t size_tag, UF_GDT_size_tolerance_t *size, UF_GDT_directed_t *directed);
// A feature's datum identifier (NX_ERR_NOT_FOUND when it holds none) and
// multiple datum (num_datums 0 when it is none).
int UF_GDT_ask_datum_identifier(tag_t feature, UF_GDT_datum_t *datum);
int UF_GDT_ask_datum_multiple(tag_t feature, UF_GDT_datum_multiple_t *multiple);
// A target: its record code (UF_GDT_..._TARGET_RECORD) and the record,
// which must be of that code's type and room enough for the largest
// (a union of them serves).
int UF_GDT_ask_target_kind(tag_t target, int *code);
int UF_GDT_ask_target(tag_t target, void *record);
int UF_GDT_ask_instance(tag_t instance, UF_GDT_instance_t *data);
// The leaders of a PMI display instance, or of all display instances of a
// PMI (platform/nx_pmi); GD&T objects answer NX_ERR_NOT_SUPPORTED (their
// leaders are not kept), other objects NX_ERR_WRONG_TYPE.
int UF_GDT_ask_num_leaders(tag_t object, int *num_leaders);

// ---- What the PMI readers ask (platform/nx_pmi, nx_pmi_gdt.cpp) ----------
// Each answers from the records above; a dead tag NX_ERR_BAD_TAG, an
// object of another kind NX_ERR_WRONG_TYPE. Arrays are on the heap
// (UF_free), records as their codes say.
// The text objects (GD&T symbols, then an area's crosshatch) and frame
// curves of a display instance, or of every display instance of a GD&T
// object (a frame: of its feature's), in creation order.
int UF_GDT_ask_tags(tag_t object, tag_t **curves, int *num_curves, tag_t **texts, int *num_texts);
// The display instances of a GD&T object (a frame: its feature's).
int UF_GDT_ask_tol_feat_instance(tag_t object, int *num_instances, tag_t **instances);
// A tolerance feature's frames, and its first size tolerance (NULL_TAG when
// it has none).
int UF_GDT_ask_fcf_tags(tag_t feature, int *num_fcfs, tag_t **fcfs);
int UF_GDT_ask_size_tolerance_tag(tag_t feature, tag_t *size_tag);
// A frame's parameters (code 5: UF_GDT_free).
int UF_GDT_ask_fcf_parms(tag_t fcf, UF_GDT_fcf_data_t *parms);
// The size tolerance of a feature (its first) or of a size tolerance's tag
// (code 8; NX_ERR_NOT_FOUND for a feature without one), and its direction
// (code 4: UF_GDT_free; NX_ERR_NOT_FOUND when it has none).
int UF_GDT_ask_size_tolerance_parms(tag_t object, UF_GDT_size_tolerance_t *parms);
int UF_GDT_ask_directed_dimension(tag_t object, UF_GDT_directed_t *directed);
// A multiple datum's members: one heap block holding the record and its
// tag array, released by one UF_free; NX_ERR_NOT_FOUND for a feature that
// is no multiple datum.
int UF_GDT_ask_datum_multiple_parms(tag_t feature, UF_GDT_datum_multiple_t **parms);
// A datum identifier's label (UF_free; NX_ERR_NOT_FOUND when the feature
// holds none, or holds a multiple datum) and its targets.
int UF_GDT_ask_label_of_datum(tag_t feature, char **label);
int UF_GDT_ask_targets_of_datum(tag_t feature, int *num_targets, tag_t **targets);
// A target's parameters into the record of its kind (codes 11, 12, 17,
// 18, 19); a target of another kind NX_ERR_WRONG_TYPE.
int UF_GDT_ask_target_point_parms(tag_t target, UF_GDT_target_point_t *parms);
int UF_GDT_ask_target_line_parms(tag_t target, UF_GDT_target_line_t *parms);
int UF_GDT_ask_target_dia_parms(tag_t target, UF_GDT_target_dia_area_t *parms);
int UF_GDT_ask_target_rect_parms(tag_t target, UF_GDT_target_rect_area_t *parms);
int UF_GDT_ask_target_cyl_parms(tag_t target, UF_GDT_target_cyl_area_t *parms);
// The cross-hatching of an area target's display instance: the distance
// between its lines (part units) and their angle (degrees), asked of the
// instance, of its crosshatch (25/6, among the instance's texts), or of
// the target (its first hatched instance). NX_ERR_NOT_FOUND for an area
// without a hatched instance (those of parts saved before areas were
// hatched have none); a point or line target, its instance or another
// object NX_ERR_WRONG_TYPE.
int UF_GDT_ask_target_area_xhatch(tag_t target, double *distance, double *angle);

#ifdef __cplusplus
}
#endif

#endif

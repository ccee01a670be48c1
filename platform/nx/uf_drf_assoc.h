// Associative dimensions of the NX stand-in (type 26): made from the
// objects they measure, each keeping the value it measured, its value text
// formatted by its drafting preferences, its appended texts and the
// annotation runs drawn from the measured points.
#ifndef QX_PLATFORM_NX_UF_DRF_ASSOC_H
#define QX_PLATFORM_NX_UF_DRF_ASSOC_H

#include "platform/nx/uf_drf.h"

#ifdef __cplusplus
extern "C" {
#endif

// Dimension subtypes (type 26).
#define UF_dim_horizontal_subtype 1
#define UF_dim_vertical_subtype 2
#define UF_dim_parallel_subtype 3
#define UF_dim_cylindrical_subtype 4
#define UF_dim_perpendicular_subtype 5
#define UF_dim_angular_minor_subtype 6
#define UF_dim_angular_major_subtype 7
#define UF_dim_arc_length_subtype 8
#define UF_dim_radius_subtype 9
#define UF_dim_diameter_subtype 10
#define UF_dim_hole_subtype 11    // * the stand-in's own
#define UF_dim_concir_subtype 12  // * the stand-in's own

// Association types of a dimension's object: an end point (modifier 1 the
// first end, 2 the last; a point object is its own end) or an arc's centre.
// Tangency, intersections and drawing positions are not measured by the
// stand-in.
#define UF_DRF_end_point 1
#define UF_DRF_arc_center 2
#define UF_DRF_tangency 3
#define UF_DRF_first_end_point 1
#define UF_DRF_last_end_point 2

// The drafting text handed to every creating call: system text only
// (user_dim_text 0, no lines); appended texts are set afterwards.
typedef struct UF_DRF_text_s {
    int user_dim_text;
    int lines_app_text;
    char **appended_text;
} UF_DRF_text_t;

// Every creating call takes its objects (object_tag, association type and
// modifier; the view is kept), the drafting text (may be null) and the
// origin of the text, as a note's origin is given (WCS coordinates in the
// model, drawing coordinates in the drawing display). The dimension lies
// in the plane a note would lie in and measures there: horizontal |dx|,
// vertical |dy|, parallel the distance, perpendicular the distance of the
// second object's point from the first object's line; radius r, diameter
// 2r, hole 2r, concentric circles the difference of their radii,
// cylindrical the distance (shown as a diameter), arc length r x the arc's
// angle; angular the angle between two lines
// (kind 1 the minor angle, 2 the major), in degrees. Values are in the
// part's units.
//
// NX_ERR_NOT_SUPPORTED and no dimension for what the stand-in cannot
// measure: a spline's or an edge's point, tangency, a user text;
// NX_ERR_BAD_ARGUMENT for an association the object does not have (the
// centre of a line, a modifier other than 1 or 2), a radius of what is no
// arc, an angle of what is no line, parallel lines' angle, or points that
// coincide.
int UF_DRF_create_horizontal_dim(const UF_DRF_object_t *object1, const UF_DRF_object_t *object2,
                                 const UF_DRF_text_t *drf_text, const double origin[3], tag_t *dimension);
int UF_DRF_create_vertical_dim(const UF_DRF_object_t *object1, const UF_DRF_object_t *object2,
                               const UF_DRF_text_t *drf_text, const double origin[3], tag_t *dimension);
int UF_DRF_create_parallel_dim(const UF_DRF_object_t *object1, const UF_DRF_object_t *object2,
                               const UF_DRF_text_t *drf_text, const double origin[3], tag_t *dimension);
int UF_DRF_create_perpendicular_dim(const UF_DRF_object_t *object1, const UF_DRF_object_t *object2,
                                    const UF_DRF_text_t *drf_text, const double origin[3], tag_t *dimension);
int UF_DRF_create_radius_dim(const UF_DRF_object_t *object, const UF_DRF_text_t *drf_text, const double origin[3],
                             tag_t *dimension);
int UF_DRF_create_diameter_dim(const UF_DRF_object_t *object, const UF_DRF_text_t *drf_text, const double origin[3],
                               tag_t *dimension);
int UF_DRF_create_hole_dim(const UF_DRF_object_t *object, const UF_DRF_text_t *drf_text, const double origin[3],
                           tag_t *dimension);
// Two arcs whose centres coincide (else NX_ERR_BAD_ARGUMENT).
int UF_DRF_create_concir_dim(const UF_DRF_object_t *object1, const UF_DRF_object_t *object2,
                             const UF_DRF_text_t *drf_text, const double origin[3], tag_t *dimension);
int UF_DRF_create_cylindrical_dim(const UF_DRF_object_t *object1, const UF_DRF_object_t *object2,
                                  const UF_DRF_text_t *drf_text, const double origin[3], tag_t *dimension);
int UF_DRF_create_arclength_dim(const UF_DRF_object_t *object, const UF_DRF_text_t *drf_text, const double origin[3],
                                tag_t *dimension);
int UF_DRF_create_angular_dim(int angle_kind, const UF_DRF_object_t *object1, const UF_DRF_object_t *object2,
                              const UF_DRF_text_t *drf_text, const double origin[3], tag_t *dimension);

// What a dimension holds. The value text is the number alone, with the
// dimension's decimals (MPI[4]), decimal point (MPI[17]: 2 a comma) and
// trailing zeros suppressed when MPI[91] is 1. Arrows: their points (x, y
// in the dimension's plane, z 0) and angles there (radians).
#define UF_DRF_DIM_ARROWS_MAX 2
typedef struct UF_DRF_dim_info_s {
    int dim_subtype;
    double value;  // part units, or degrees
    double origin[3];
    int num_objects;
    UF_DRF_object_t objects[2];
    char value_text[UF_DRF_NOTE_ROW_BUFSIZE];
    int num_arrows;
    double arrows[UF_DRF_DIM_ARROWS_MAX][3];
    double arrow_angles[UF_DRF_DIM_ARROWS_MAX];
} UF_DRF_dim_info_t;
// NX_ERR_WRONG_TYPE for an object that is no associative dimension.
int UF_DRF_ask_dim_info(tag_t dimension, UF_DRF_dim_info_t *info);

// Appended texts at their sites: 0 before the value, 1 after, 2 above,
// 3 below. Setting replaces every site's text (an entry of no lines clears
// its site); a site given twice is NX_ERR_BAD_ARGUMENT. Each line is at
// most 132 characters.
#define UF_DRF_APPENDED_BEFORE 0
#define UF_DRF_APPENDED_AFTER 1
#define UF_DRF_APPENDED_ABOVE 2
#define UF_DRF_APPENDED_BELOW 3
typedef struct UF_DRF_appended_text_s {
    int location;
    int num_lines;
    char **text;
} UF_DRF_appended_text_t;
int UF_DRF_set_appended_text(tag_t dimension, int num_text, const UF_DRF_appended_text_t *appended_text);
// The sites that hold text, in site order, into an array the call
// allocates; UF_DRF_free_appended_text releases it.
int UF_DRF_ask_appended_text(tag_t dimension, int *num_text, UF_DRF_appended_text_t **appended_text);
int UF_DRF_free_appended_text(int num_text, UF_DRF_appended_text_t *appended_text);

#ifdef __cplusplus
}
#endif

#endif

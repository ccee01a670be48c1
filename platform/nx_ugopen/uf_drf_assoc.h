// Associative dimensions of the NX stand-in (type 26): made from the
// objects they measure, each keeping the value it measured, its value text
// formatted by its drafting preferences, its appended texts and the
// annotation runs drawn from the measured points.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_DRF_ASSOC_H
#define QX_PLATFORM_NX_UGOPEN_UF_DRF_ASSOC_H

#include "platform/nx_ugopen/uf_drf.h"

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
#define UF_dim_ordinate_horiz_subtype 13
#define UF_dim_ordinate_vert_subtype 14
#define UF_dim_ordinate_origin_subtype 18
// The margin of an ordinate origin is a drafting aid (type 25).
#define UF_draft_ordinate_margin_subtype 30  // * the stand-in's own: no reader's table names it

// An edge of a body counts as the line or arc it runs along (its ends by
// the edge's direction).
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
// In the drawing display the dimension lies on the current drawing: a
// curve or point on the drawing is measured as it lies there, a model
// object as the member view its object_view_tag names (or the view it
// depends on) shows it, the view's centre at its reference point, turned
// by the view's orientation and scaled by its drawing scale; the value is
// the model's (drawing lengths divided by that scale). A model object
// without a member view is NX_ERR_BAD_ARGUMENT; objects seen at two scales
// and an arc its view does not look along the axis of are
// NX_ERR_NOT_SUPPORTED.
//
// A dimension measures its objects again whenever it is asked
// (UF_DRF_ask_dim_info) or walked (UF_DRF_ask_ann_data from cycle 0): an
// object that moved changes its value, text and runs; while an object is
// gone the last value stays.
//
// NX_ERR_NOT_SUPPORTED and no dimension for what the stand-in cannot
// measure: a spline's or a conic's point, an edge that is neither
// straight nor circular, tangency, a user text;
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

// Text runs of a dimension (UF_DRF_ask_ann_data forms): the value, its
// appended texts and its tolerance.
#define UF_DRF_TEXT_FORM_VALUE 1
#define UF_DRF_TEXT_FORM_APPENDED 2   // * the stand-in's own
#define UF_DRF_TEXT_FORM_TOLERANCE 3  // * the stand-in's own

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
    // The tolerance text by the dimension's preferences (MPI[7] type 4
    // one line "<$t>" and the value, types 5 to 7 upper over lower, signed,
    // "0" for none; MPI[5] decimals; MPR[25], MPR[26] millimetres for
    // MPI[14] 1 or 2, else MPR[2], MPR[3]). Other types and angles: none.
    int num_tolerance_lines;
    char tolerance_text[2][UF_DRF_NOTE_ROW_BUFSIZE];
    int num_arrows;
    double arrows[UF_DRF_DIM_ARROWS_MAX][3];
    double arrow_angles[UF_DRF_DIM_ARROWS_MAX];
    // Ordinate dimensions: their origin and margin (NULL_TAG when made on
    // the origin itself); an origin's quadrant (1 to 5) and display flags.
    tag_t ord_origin;
    tag_t ord_margin;
    int ord_quadrant;
    int ord_arrow_display;
    int ord_origin_display;
} UF_DRF_dim_info_t;
// NX_ERR_WRONG_TYPE for an object that is no associative dimension or
// ordinate origin. An origin answers its point as origin and its name as
// value text.
int UF_DRF_ask_dim_info(tag_t dimension, UF_DRF_dim_info_t *info);

// Ordinate dimensions. The origin is the point its object structure names
// (an end point or an arc's centre, as above), with the positive quadrant
// (1 upper right, 2 upper left, 3 lower right, 4 lower left, 5 all), the
// arrow display (1 no, 2 yes), the origin display (1 its name, 2 nothing)
// and its name (at most 30 characters). A margin is a line of the origin's
// drafting plane: through margin_point (WCS coordinates; drawing
// coordinates in the drawing display) along margin_dir, moved by
// offset along the direction turned a quarter counterclockwise; its type
// says which ordinates end on it (1 horizontal, 2 vertical). A margin
// along a line object is not made (object_tag must be NULL_TAG:
// NX_ERR_NOT_SUPPORTED).
int UF_DRF_create_ordorigin(const UF_DRF_object_t *object, int quadrant, int arrow_display, int origin_display,
                            const char *name, tag_t *origin);
int UF_DRF_create_ordmargin(int margin_type, tag_t origin, const UF_DRF_object_t *object, const double margin_point[3],
                            const double margin_dir[2], double offset, tag_t *margin);
// An ordinate dimension of the object's point on a margin or an origin
// (dimension_type 1 horizontal, 2 vertical; taken from the margin when one
// is given). The value is the point's distance from the origin along x
// (horizontal) or y (vertical) in the drafting plane, negative on the side
// the positive quadrant does not cover (quadrant 5: never). Its extension
// line runs from the point to the margin, or without one to the text's
// height (horizontal) or place across (vertical). A dogleg (angle not 0)
// is not drawn: NX_ERR_NOT_SUPPORTED. text_origin_flag 1 or 2 is kept.
int UF_DRF_create_orddimension(tag_t margin_or_origin, int dimension_type, const UF_DRF_object_t *object,
                               double dogleg_angle, double dogleg_distance, const UF_DRF_text_t *drf_text,
                               int text_origin_flag, const double origin[3], tag_t *dimension);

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

// Objects of the NX stand-in: type and status, display properties, names,
// blanking, default creation settings, enumeration and deletion.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_OBJ_H
#define QX_PLATFORM_NX_UGOPEN_UF_OBJ_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Object types. Objects of the kinds the stand-in makes today are marked *.
#define UF_point_type 2            // *
#define UF_line_type 3             // *
#define UF_circle_type 5           // * arcs and circles
#define UF_conic_type 6            // *
#define UF_spline_type 9           // *
#define UF_layer_category_type 12  // *
#define UF_pattern_type 10         // * a pattern part's content placed on a drawing
#define UF_group_type 15           // *
#define UF_drafting_entity_type 25
#define UF_dimension_type 26
#define UF_solid_type_bsurface 43
#define UF_coordinate_system_type 45  // *
#define UF_plane_type 46
#define UF_matrix_type 55   // *
#define UF_view_type 60     // * the standard modelling views
#define UF_camera_type 59   // * cameras of model views (subtype 0)
#define UF_drawing_type 62  // * drawings: size, scale, units, projection angle
#define UF_component_type 63
#define UF_solid_type 70
#define UF_faceted_model_type 139  // *
#define UF_smart_model_instance_type 158
#define UF_sketch_type 167             // * sketches
#define UF_sketch_constraint_type 168  // * the stand-in's own: subtype 1 dimensional, 2 geometric
#define UF_datum_axis_type 196         // *
// * subtype 1 sketch feature, 2 revolved, 3 tabulated sheet, 0 any other
// (datum axes, composite curves)
#define UF_feature_type 205
// Type texts of the solid features (UF_MODL_ask_feat_type), and the names
// of those named otherwise than by their type (UF_MODL_ask_feat_name:
// NAME(n)); the revolved sheets of UF_MODL_create_revolved keep "REVOLVED".
#define UF_FEAT_TYPE_BLOCK "BLOCK"
#define UF_FEAT_TYPE_CYLINDER "CYLINDER"
#define UF_FEAT_TYPE_CONE "CONE"
#define UF_FEAT_TYPE_SPHERE "SPHERE"
#define UF_FEAT_TYPE_META "META"  // booleans
#define UF_FEAT_NAME_UNITE "UNITE"
#define UF_FEAT_NAME_SUBTRACT "SUBTRACT"
#define UF_FEAT_NAME_INTERSECT "INTERSECT"
#define UF_FEAT_TYPE_SWEPT "SWP104"  // extrusions and revolutions
#define UF_FEAT_NAME_EXTRUDED "EXTRUDED"
#define UF_FEAT_NAME_REVOLVED "REVOLVED"
#define UF_FEAT_TYPE_TRIM "TRIM_SHT"
#define UF_FEAT_TYPE_PATCH "PATCH"
#define UF_FEAT_TYPE_MIRROR "MIRROR"
#define UF_FEAT_TYPE_SCALE "SCALE"
#define UF_datum_plane_type 197
#define UF_expression_type 230  // * the stand-in's own number for expressions
#define UF_gdt_type 251

// Subtypes.
#define UF_all_subtype (-1)
#define UF_point_subtype 0
#define UF_line_normal_subtype 0
#define UF_circle_normal_subtype 0
#define UF_conic_ellipse_subtype 2
#define UF_conic_parabola_subtype 3
#define UF_conic_hyperbola_subtype 4
#define UF_spline_subtype 0
#define UF_csys_normal_subtype 0
#define UF_csys_wcs_subtype 1
#define UF_matrix_normal_subtype 0
#define UF_view_normal_subtype 0
#define UF_layer_category_subtype 0
#define UF_datum_axis_subtype 0
#define UF_feature_subtype 0

// Object status of UF_OBJ_ask_status.
#define UF_OBJ_DELETED 0
#define UF_OBJ_TEMPORARY 1
#define UF_OBJ_CONDEMNED 2
#define UF_OBJ_ALIVE 3

#define UF_OBJ_NOT_BLANKED 0
#define UF_OBJ_BLANKED 1

// Line widths: normal, thick, thin, and the numbered widths 1 to 9 (5 to 13).
#define UF_OBJ_WIDTH_NORMAL 0
#define UF_OBJ_WIDTH_THICK 1
#define UF_OBJ_WIDTH_THIN 2
#define UF_OBJ_WIDTH_1 5
#define UF_OBJ_WIDTH_9 13

// Line fonts: 0 invisible, 1 solid, then the dashed kinds up to 30.
#define UF_OBJ_FONT_INVISIBLE 0
#define UF_OBJ_FONT_SOLID 1
#define UF_OBJ_FONT_MAX 30

typedef struct UF_OBJ_disp_props_s {
    int layer;
    int color;
    int blank_status;
    int line_width;
    int font;
    logical highlight_status;
} UF_OBJ_disp_props_t, *UF_OBJ_disp_props_p_t;

// The work part's settings for new objects, the colour first.
typedef struct UF_OBJ_cre_settings_s {
    int color;
    int font;
    int width;
} UF_OBJ_cre_settings_t, *UF_OBJ_cre_settings_p_t;

// An edge a later operation consumed still answers its type and subtype.
int UF_OBJ_ask_type_and_subtype(tag_t object, int *type, int *subtype);
// UF_OBJ_ALIVE for a live object (parts included), UF_OBJ_CONDEMNED for one
// kept only for the features that use it (a scale's centre point, an edge
// a later operation on its body consumed), UF_OBJ_DELETED otherwise.
int UF_OBJ_ask_status(tag_t object);
int UF_OBJ_ask_owning_part(tag_t object, tag_t *owning_part);
// Matrices and views have no display of their own.
int UF_OBJ_is_displayable(tag_t object, int *is_displayable);
int UF_OBJ_is_type_displayable(int type, int *is_displayable);
// Whether objects of a type can be exported into another part
// (UF_PART_export_with_options): curves, points, drawings, views, drafting
// objects, groups, patterns, matrices and coordinate systems.
logical UF_OBJ_is_type_transferable(int type);
int UF_OBJ_ask_display_properties(tag_t object, UF_OBJ_disp_props_t *disp_props);
int UF_OBJ_set_color(tag_t object, int color);  // 1 to 216
int UF_OBJ_set_blank_status(tag_t object, int blank_status);
int UF_OBJ_set_line_width(tag_t object, int width);
int UF_OBJ_set_font(tag_t object, int font);
int UF_OBJ_set_layer(tag_t object, int layer);  // 1 to 256
// Every displayable object is opaque in the stand-in: 0.
int UF_OBJ_ask_translucency(tag_t object, int *translucency);
// Names: at most UF_OBJ_NAME_NCHARS characters; an empty name removes it.
int UF_OBJ_set_name(tag_t object, const char *name);
// NX_ERR_NO_NAME (and an empty text) when the object has no name.
int UF_OBJ_ask_name(tag_t object, char name[UF_OBJ_NAME_BUFSIZE]);
// Deletes an object. A matrix still used by a curve or coordinate system,
// the WCS and the work view cannot be deleted (NX_ERR_BAD_STATE). An object
// made by a feature is deleted with its feature, and a feature with every
// object it made.
int UF_OBJ_delete_object(tag_t object);
// Walks: each gives the object after `object` (NULL_TAG: the first) in
// creation order, NULL_TAG at the end; the walk by type passes condemned
// objects, UF_OBJ_cycle_all gives them too.
tag_t UF_OBJ_cycle_all(tag_t part, tag_t object);
int UF_OBJ_cycle_objs_in_part(tag_t part, int type, tag_t *object);
// The next object of the work part with that name after *object (NULL_TAG:
// the first), in creation order; NULL_TAG at the end.
int UF_OBJ_cycle_by_name(const char *name, tag_t *object);
// The next object of the part with that name and type after *object
// (NULL_TAG: the first), in creation order; NULL_TAG at the end. The
// stand-in's occurrences are no objects of a part: include_occs is
// accepted and adds none.
int UF_OBJ_cycle_by_name_and_type(tag_t part, const char *name, int type, logical include_occs, tag_t *object);
// TRUE for an object a PROMOTION feature holds (uf_modl_feat_enquiries.h).
logical UF_OBJ_is_object_a_promotion(tag_t object);
int UF_OBJ_ask_def_cre_settings(UF_OBJ_cre_settings_t *settings);
int UF_OBJ_set_def_cre_settings(const UF_OBJ_cre_settings_t *settings);
int UF_OBJ_set_def_cre_width(int width);
int UF_OBJ_set_def_cre_line_font(int font);

#ifdef __cplusplus
}
#endif

#endif

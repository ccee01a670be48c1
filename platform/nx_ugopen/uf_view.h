// Views of the NX stand-in. A new part holds the standard modelling views
// "Top", "Front", "Right", "Back", "Bottom", "Left", "Isometric" and
// "Trimetric" (objects of type 60); "Trimetric" is the work view. Saved
// views, drawings' sheet views and member views are views too. Objects are
// model objects unless made dependent in a view (uc6401, uc6402).
#ifndef QX_PLATFORM_NX_UGOPEN_UF_VIEW_H
#define QX_PLATFORM_NX_UGOPEN_UF_VIEW_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int UF_VIEW_type_t;
typedef int UF_VIEW_subtype_t;
#define UF_VIEW_MODEL_TYPE 0
#define UF_VIEW_DRAWING_MEMBER_TYPE 1
#define UF_VIEW_DRAWING_SHEET_TYPE 2
#define UF_VIEW_INVALID_SUBTYPE 0
#define UF_VIEW_ORTHOGRAPHIC_SUBTYPE 1

// A view of the work part by name (exact); NX_ERR_NOT_FOUND when none.
int UF_VIEW_ask_tag_of_view_name(const char *view_name, tag_t *view_tag);
// A drawing's sheet view is UF_VIEW_DRAWING_SHEET_TYPE, a member view
// UF_VIEW_DRAWING_MEMBER_TYPE, every other view UF_VIEW_MODEL_TYPE; the subtype is orthographic
// (UF_VIEW_LIGHTWEIGHT_SECTION_SUBTYPE for a lightweight section view).
int UF_VIEW_ask_type(tag_t view, UF_VIEW_type_t *type, UF_VIEW_subtype_t *subtype);
int UF_VIEW_ask_work_view(tag_t *view);
// The view's orientation, rows X, Y, Z (the screen's right, up and out).
int UF_VIEW_ask_view_matrix(tag_t view, double matrix[9]);
// Objects shown in a view: every displayable object of the view's part
// that is not blanked, lies on a layer the view shows and is not erased
// from it, in creation order: in a sheet view the objects dependent in it,
// in another view the model objects and those dependent in it. Nothing is
// clipped. Both arrays are for UF_free (null when empty).
int UF_VIEW_ask_visible_objects(tag_t view, int *n_visible, tag_t **visible, int *n_clipped, tag_t **clipped);

// Numbered view routines. Names are at most UF_OBJ_NAME_NCHARS characters.
// uc6401: makes an object view-independent (empty view name) or dependent
// in the named view (NX_ERR_NOT_FOUND without such a view), as uc6402 does.
int uc6401(const char *view_name, tag_t object);
// uc6409: whether an object depends on a view (*is_view_dep 1) and that
// view's name; 0 and "" for a model object.
int uc6409(tag_t object, int *is_view_dep, char view_name[UF_OBJ_NAME_BUFSIZE]);
// uc6494: makes the named drawing of the work part current and shows the
// drawing display; NX_ERR_NOT_FOUND when the part has no such drawing.
int uc6494(const char *drawing_name);
// uc6446: a view's layer visibility: kind 1 (the view follows the part's
// layer status; the 256 values then give the part's visible layers as 1)
// or kind 2 (the view has its own: 1 visible, 0 not, for layers 1 to 256).
int uc6446(const char *view_name, int *kind, int layers[256]);
// uc6447: sets a view's layer visibility: kind 1 makes the view follow the
// part's layer status (layers not used), kind 2 gives it its own (each
// value 0 or 1). Saved with the part.
int uc6447(const char *view_name, int kind, const int layers[256]);
// uc6448: the work view's name.
int uc6448(char view_name[UF_OBJ_NAME_BUFSIZE]);
// uc6449: makes the named view the work view.
int uc6449(const char *view_name);
// uc6454: deletes a view by name; the work view cannot be deleted.
int uc6454(const char *view_name);

// In the routines below an empty view name names the work view; a name
// the work part has no view of gives NX_ERR_NOT_FOUND unless told otherwise.
// uc6450: saves a view under a new name, a copy with its orientation,
// centre, scale, clipping, settings and layers (an empty new name saves it
// under its own name, which changes nothing in the stand-in). 4 when the
// new name is taken by another view or a drawing. The two flags are
// accepted and not used.
int uc6450(const char *view_name, const char *new_view_name, int flag1, int flag2);
// uc6466: the current layout's name ("L1" unless a made one is open) and
// the work view's name.
int uc6466(char layout_name[UF_OBJ_NAME_BUFSIZE], char work_view_name[UF_OBJ_NAME_BUFSIZE]);
// uc6434: orients a view. Mode 4 takes an X direction and a Y direction
// (values[0..2], values[3..5]) as UF_MTX3_initialize does; the object is
// not used. Other modes NX_ERR_BAD_ARGUMENT.
int uc6434(const char *view_name, int mode, tag_t object, const double values[6]);
// uc6430, uc6431: a view's centre (absolute, part units) and scale (> 0).
int uc6430(const char *view_name, double center[3], double *scale);
int uc6431(const char *view_name, const double center[3], double scale);
// uc6432: mode 1 fits the view: its centre goes to the middle of the box,
// in the view's own axes, of what it shows (points, lines, arcs, conics
// and splines; a view showing none of these keeps its centre). The scale
// stays: the stand-in has no screen. Other modes NX_ERR_BAD_ARGUMENT.
int uc6432(const char *view_name, int mode);
// uc6444, uc6445: a view's six display settings (1 to 6; 1 to 2 for the
// second to fifth; 1 to 3 for the sixth).
int uc6444(const char *view_name, int settings[6]);
int uc6445(const char *view_name, const int settings[6]);
// uc6442, uc6443: a view's drawing reference point (drawing units) and
// drawing scale (> 0).
int uc6442(const char *view_name, double ref_point[2], double *scale);
int uc6443(const char *view_name, const double ref_point[2], double scale);
// uc6484: moves a member view of the named drawing (empty: the current
// one) to the reference point; NX_ERR_NOT_FOUND when the view is not on it.
int uc6484(const char *drawing_name, const char *view_name, const double ref_point[2]);
// uc6436, uc6437: a view's clipping planes, front then back: statuses
// (1 off, 2 at the distance, 3 automatic) and distances (part units). 31
// when both are at a distance and the front lies behind the back.
int uc6436(const char *view_name, int status[2], double distance[2]);
int uc6437(const char *view_name, const int status[2], const double distance[2]);
// uc6498: the number of member views of the named drawing (empty: the
// current one) and, unless view_names is null, their names (view_names
// holds as many as UF_DRAW_ask_num_views gives).
int uc6498(const char *drawing_name, int *num_views, char (*view_names)[UF_OBJ_NAME_BUFSIZE]);

// Per-view states. uc6402 makes an object dependent in a view: any object
// in a member view or a sheet view, drafting objects, points and curves in
// any view (another view NX_ERR_WRONG_TYPE). It is then shown in that view alone. Points and
// curves made in the drawing display lie on the current drawing: they
// depend in its sheet view.
int uc6402(const char *view_name, tag_t object);
// uc6400: erases an object from a view (it stays in the part and in other
// views). 1 when there is no such view, 3 for a feature or an occurrence
// (erase their bodies or objects instead).
int uc6400(const char *view_name, tag_t object);
// uc6406: draws a stretch of a curve (parameters 0 <= start < end <= 1 of
// its own range) in a view with its own colour (1 to 216), font (0 hides it,
// 1 to 7) and width (0 to 2, 5 to 13); -1 leaves an item unchanged. A stretch given
// again replaces the earlier one; all three -1 takes it back. Lines, arcs,
// conics and splines.
int uc6406(const char *view_name, tag_t object, const double range[2], int color, int font, int width);
// An object's view-dependent edits, in the order made: erasures (font 0
// over 0 to 1, colour and width -1) and stretches; a list for UF_free.
typedef struct UF_VIEW_vde_data_s {
    tag_t view_tag;
    double start_parameter;
    double end_parameter;
    int color;
    int font;
    int width;
} UF_VIEW_vde_data_t, *UF_VIEW_vde_data_p_t;
int UF_VIEW_ask_vde_data(tag_t object, int *num_vde, UF_VIEW_vde_data_p_t *vde_data);

// uc6457: the object after *object (NULL_TAG: the first) among the objects
// of one kind in a view of the work part, NULL_TAG after the last, in
// creation order: visible (as UF_VIEW_cycle_objects gives them), dependent
// in the view, erased from it, or with a stretch restyled in it (uc6406).
// Another kind NX_ERR_BAD_ARGUMENT; an object the list lacks
// NX_ERR_NOT_FOUND.
#define UC6457_VISIBLE 1
#define UC6457_DEPENDENT 2
#define UC6457_ERASED 3
#define UC6457_MODIFIED 4
int uc6457(const char *view_name, int kind, tag_t *object);
// uc6483: the reference point (drawing units) of a member view on the
// named drawing (empty: the current one); NX_ERR_NOT_FOUND when the view
// is not on it. uc6485: a member view's borders left, bottom, right, top
// (drawing units) as UF_DRAW_ask_view_borders gives them
// (NX_ERR_NOT_SUPPORTED without a manual boundary); another view
// NX_ERR_WRONG_TYPE.
int uc6483(const char *drawing_name, const char *view_name, double ref_point[2]);
int uc6485(const char *view_name, double borders[4]);

// Layouts beside "L1" (status 14: a layout of that name exists). uc6460
// makes one showing the given views: arrangement 1 shows one view, the
// only arrangement the stand-in serves (others NX_ERR_NOT_SUPPORTED); fit
// is accepted and not used; scale > 0. An unknown view NX_ERR_NOT_FOUND.
// uc6468 opens a layout by name ("L1" included): its first view becomes the
// work view. While a made layout is open, uc6449 shows the new work view
// in it. Layouts are saved with the part.
int uc6460(const char *layout_name, int arrangement, const char view_names[][UF_OBJ_NAME_BUFSIZE], int fit,
           double scale);
int uc6468(const char *layout_name, int fit, double scale);

// Model views by tag. NULL_TAG names the work view of the work part.
// A lightweight section view is a model view of its own subtype, made by
// the class interface's section builder (nx_open_views.h).
#define UF_VIEW_LIGHTWEIGHT_SECTION_SUBTYPE 17
// UF_VIEW_copy_view: a copy of a model view with everything it keeps
// (orientation, centre, scale, clipping, layers, zoom, camera, hidden
// components), named "<name>_#1" (the first free of _#1, _#2, ...).
// NX_ERR_WRONG_TYPE for a drawing's sheet or member view.
int UF_VIEW_copy_view(tag_t view, tag_t *copy);
// UF_VIEW_rename: a model view's new name; NX_ERR_EXISTS when another view
// or a drawing holds it, NX_ERR_BAD_ARGUMENT for an empty or null name.
int UF_VIEW_rename(tag_t view, const char *new_name);
// UF_VIEW_delete: deletes a model view; NX_ERR_BAD_STATE for the work view.
int UF_VIEW_delete(tag_t view);
// UF_VIEW_ask_zoom_scale: the view's zoom scale (1 for a new view);
// UF_VIEW_zoom_view multiplies it by a factor > 0.
int UF_VIEW_ask_zoom_scale(tag_t view, double *scale);
int UF_VIEW_zoom_view(tag_t view, double factor);
// UF_VIEW_update_view: redraws the view; the stand-in has nothing to draw.
int UF_VIEW_update_view(tag_t view);
// UF_VIEW_cycle_objects: the object after *object (NULL_TAG: the first) in
// the view, NULL_TAG after the last: kind UF_VIEW_VISIBLE_OBJECTS what the
// view shows (UF_VIEW_ask_visible_objects less the components hidden in
// it), UF_VIEW_DEPENDENT_OBJECTS the objects dependent in it. Other kinds
// NX_ERR_NOT_SUPPORTED; an object the list lacks NX_ERR_NOT_FOUND.
typedef int UF_VIEW_cycle_objects_t;
#define UF_VIEW_VISIBLE_OBJECTS 1
#define UF_VIEW_DEPENDENT_OBJECTS 2
int UF_VIEW_cycle_objects(tag_t view, UF_VIEW_cycle_objects_t kind, tag_t *object);

// Read-back of a view by name (uc6433) or tag (NULL_TAG: the work view):
// its orientation rows X, Y, Z (uc6433 and UF_VIEW_ask_rotation give the
// same nine values), its centre (absolute, part units) and its clipping
// planes as uc6436 gives them. UF_DRAW_is_sxview: whether the view is a
// drawing's section view (a member view a live section line names,
// uf_draw.h).
int uc6433(const char *view_name, double matrix[9]);
int UF_VIEW_ask_rotation(tag_t view, double matrix[9]);
int UF_VIEW_ask_center(tag_t view, double center[3]);
int UF_VIEW_ask_Z_clip(tag_t view, int status[2], double distance[2]);
int UF_DRAW_is_sxview(tag_t view, logical *is_sxview);

// A model view's projection (NULL_TAG: the work view; a drawing's views
// NX_ERR_WRONG_TYPE). UF_VIEW_set_perspective: option 1 parallel, 2
// perspective from the eye distance (part units, > 0); 3 (moving the eye
// point) NX_ERR_NOT_SUPPORTED. UF_VIEW_ask_perspective: type 1 parallel, 2
// perspective, the distance written for type 2 only. UF_VIEW_ask_xy_clip:
// x min, x max, y min, y max in the view's axes (part units) of the box the
// view was last fitted to; NX_ERR_NOT_SUPPORTED for a view never fitted.
int UF_VIEW_set_perspective(tag_t view, int option, double distance, double *eye);
int UF_VIEW_ask_perspective(tag_t view, int *type, double *distance);
int UF_VIEW_ask_xy_clip(tag_t view, double bounds[4]);

#ifdef __cplusplus
}
#endif

#endif

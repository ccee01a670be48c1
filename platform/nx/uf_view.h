// Views of the NX stand-in. A new part holds the standard modelling views
// "Top", "Front", "Right", "Back", "Bottom", "Left", "Isometric" and
// "Trimetric" (objects of type 60); "Trimetric" is the work view. Objects
// of the stand-in are model objects: none depends on a view.
#ifndef QX_PLATFORM_NX_UF_VIEW_H
#define QX_PLATFORM_NX_UF_VIEW_H

#include "platform/nx/uf_defs.h"
#include "platform/nx/nx_codes.h"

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
// A drawing's sheet view is UF_VIEW_DRAWING_SHEET_TYPE, every other view
// UF_VIEW_MODEL_TYPE; the subtype is orthographic.
int UF_VIEW_ask_type(tag_t view, UF_VIEW_type_t *type, UF_VIEW_subtype_t *subtype);
int UF_VIEW_ask_work_view(tag_t *view);
// The view's orientation, rows X, Y, Z (the screen's right, up and out).
int UF_VIEW_ask_view_matrix(tag_t view, double matrix[9]);
// Objects shown in a view: every displayable object of the view's part
// that is not blanked and lies on a layer the view shows, in creation
// order. Nothing is clipped. Both arrays are for UF_free (null when empty).
int UF_VIEW_ask_visible_objects(tag_t view, int *n_visible, tag_t **visible, int *n_clipped,
                                tag_t **clipped);

// Numbered view routines. Names are at most UF_OBJ_NAME_NCHARS characters.
// uc6401: makes an object view-independent (empty view name) or dependent
// in the named view (NX_ERR_NOT_FOUND without such a view). Only drafting
// objects can depend on a view: another object takes the empty name and
// refuses a view with NX_ERR_WRONG_TYPE.
int uc6401(const char *view_name, tag_t object);
// uc6409: whether an object depends on a view (*is_view_dep 1) and that
// view's name; 0 and "" for every object but a drafting object made
// dependent with uc6401.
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

#ifdef __cplusplus
}
#endif

#endif

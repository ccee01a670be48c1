// The view calls the core and the geometry make: finding views and
// drawings, renaming and deleting them with their views, a new curve's
// place on the drawing and the member views a moved object puts out of
// date. Declared here so that every include points down; their bodies are
// with the views and drawings (platform/nx_drafting: nx_view_model.cpp,
// nx_draw_members.cpp, nx_draw_update.cpp), whose nx_view_model.h holds
// the rest.
#ifndef QX_PLATFORM_NX_CORE_NX_VIEW_CALLS_H
#define QX_PLATFORM_NX_CORE_NX_VIEW_CALLS_H

#include "platform/nx_core/nx_model.h"

#include <string>
#include <vector>

namespace nx {

// A view of the part by its exact name, the empty name naming the work
// view; null when there is none.
Object *find_view(Part *part, const char *name);
// Whether a view is a drawing's sheet view or a member view; the drawing
// of a member view (null when it is gone).
bool is_sheet_view(const Object *view);
bool is_member_view(const Object *view);
Object *member_drawing(const Object *view);
// Every member view that shows a model object goes out of date, as when
// the object moved (a view-dependent object changes nothing).
void mark_views_showing(Object *obj);
// A drawing's member views in the order they were placed, and a drawing of
// the part by name (the empty name the current one): 0, NX_ERR_NOT_FOUND,
// NX_ERR_NO_DRAWING or NX_ERR_BAD_ARGUMENT for a null name.
std::vector<Object *> member_views_of(const Object *drawing);
int drawing_by_name(Part *part, const char *name, Object **drawing);
// Whether a drawing or view of the part has that name (drawings and views
// share one name space).
bool drawing_or_view_named(const Part *part, const std::string &name);
// A drawing's sheet view (null when gone).
Object *sheet_view_of(const Object *drawing);
// Renames a drawing with its sheet view, or a view, and the drafting
// objects that depend on the views by name follow. 0, NX_ERR_EXISTS when
// another view holds the new sheet view's name, or NX_ERR_NAME_TOO_LONG.
int rename_with_views(Object *obj, const std::string &name);
// Deletes a drawing's sheet view and member views (the work view stays)
// and the objects that depend on them.
void delete_drawing_views(Object *drawing);
// A curve or point just made: in the drawing display it lies on the
// current drawing, dependent in its sheet view (its coordinates are the
// drawing's); without a current drawing, or in the modelling display, it
// stays in the model. 0, or NX_ERR_NO_MEMORY.
int lie_on_drawing(Part *part, tag_t made);

}  // namespace nx

#endif

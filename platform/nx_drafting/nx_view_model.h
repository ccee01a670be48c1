// What the view module keeps of views beyond their orientation, and the
// per-view states of objects: shared by the view, drawing and part file
// code of the NX stand-in. The view calls of the core and the geometry are
// in nx_view_calls.h of platform/nx_core.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_VIEW_MODEL_H
#define QX_PLATFORM_NX_DRAFTING_NX_VIEW_MODEL_H

#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_view_calls.h"

#include <string>
#include <vector>

namespace nx {

// A view's data: its own entry, made on first use by `view_data`, or the
// defaults of a view that has none.
ViewData &view_data(Object *view);
ViewData view_data_or_default(const Object *view);
// The view an object depends on (null: a model object) and whether it is
// erased from a view. A view no longer alive counts as none.
Object *dependent_view(const Object *obj);
bool erased_in(const Object *obj, const Object *view);
// Both at once from the object's per-view states (its entry of
// Part::view_edits, null when it has none): the view it depends on, and in
// *erased whether it is erased from `view`.
Object *view_state_of(const Object *obj, const std::vector<ViewEdit> *edits, const Object *view, bool *erased);
// Whether an object may depend on a view: anything in a member or sheet
// view, drafting objects, points and curves in any view.
bool may_depend_on(const Object *obj, const Object *view);
// Makes an object dependent in a view (null: independent). 0, or
// NX_ERR_WRONG_TYPE when the object cannot depend on that view.
int set_dependency(Object *obj, Object *view);
// The live object of a tag and the view of its part by name (the empty
// name the work view; null when there is none). 0, NX_ERR_BAD_ARGUMENT for
// a null name, or the tag's status.
int object_and_view(const char *view_name, tag_t object, Object **obj, Object **view);
// Whether a view shows an object, and the objects a view shows, in
// creation order (UF_VIEW_ask_visible_objects).
bool view_shows(const Object *view, const Object *obj);
std::vector<Object *> shown_in_view(const Object *view);
// The member view of a tag: 0, its status, or NX_ERR_WRONG_TYPE for
// another view.
int member_view_of_tag(tag_t tag, Object **view);
// The corners of the box, in the view's own axes, of the points of a
// curve or point object; false for other kinds.
// Curves are sampled at 721 points, but only the samples that bounds
// cannot prove inside the box of the others are taken.
bool view_box_of(const Object *obj, const double matrix[9], double lo[3], double hi[3]);
// view_box_of for a box folded into held_lo..held_hi: a bound of a side
// that lies strictly inside the held box along its axis may be any value of
// the object's samples' range there instead, since it changes no bound of
// the fold; every other bound is view_box_of's, bit for bit. Without a held
// box (null) it is view_box_of.
bool view_box_beside(const Object *obj, const double matrix[9], const double held_lo[3], const double held_hi[3],
                     double lo[3], double hi[3]);
// The same box from every sample (tests hold view_box_of against it).
bool view_box_of_every_sample(const Object *obj, const double matrix[9], double lo[3], double hi[3]);
// The first and last of the points view_box_of takes of the object, merged
// into the box lo..hi (taken as empty while *any is false): points of every
// curve that the box of a view holds, so that a first pass over them lets
// the curves inside it be passed by.
void take_view_box_ends(const Object *obj, const double matrix[9], double lo[3], double hi[3], bool *any);
// Whether every point view_box_of takes of a circle, conic or spline lies
// strictly inside the box lo..hi in the view's axes, told from bounds
// without sampling, so that a box grown object by object can pass it by;
// false when it cannot tell.
bool view_box_inside(const Object *obj, const double matrix[9], const double lo[3], const double hi[3]);
// The box, in the view's axes, of what a view shows, as a walk over the
// part's objects would make it for uc6432 (view_box_of of every point and
// curve shown), found from an index of the part kept between fits; false
// when the view shows no point or curve.
bool indexed_fit_box(const Object *view, double lo[3], double hi[3]);
// An object's per-view states changed: the fit index takes its slots again.
void forget_fit_chunk(const Object *obj);

}  // namespace nx

#endif

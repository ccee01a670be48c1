// Model views by tag: copies, renames, deletion, zoom, the cycle of what a
// view shows, fitting to bodies, and objects found by name and type.
#include "platform/nx_drafting/nx_model_views.h"

#include "platform/nx_core/nx_assem_model.h"
#include "platform/nx_bodies/nx_face.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_drafting/nx_section_views.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace nx;

namespace nx {

// Makes a default record on first use, as the map's index operator does, so this is for code about
// to write. Reading goes through model_view_of, which leaves a view without a record as it is and
// answers null.
ModelView &model_view(Object *view)
{
    return view->part->model_views[view->index];
}

const ModelView *model_view_of(const Object *view)
{
    auto it = view->part->model_views.find(view->index);
    return it == view->part->model_views.end() ? nullptr : &it->second;
}

// NULL_TAG stands for the work part's work view, taken without the sheet and member checks below.
// For other tags the view may already be stored when the answer is NX_ERR_WRONG_TYPE, so callers
// go by the status and not by the pointer.
int model_view_of_tag(tag_t tag, Object **view)
{
    if (tag == NULL_TAG) {
        Part *p = work_part();
        if (p == nullptr)
            return NX_ERR_NO_PART;
        *view = p->work_view;
        return *view != nullptr ? 0 : NX_ERR_NOT_FOUND;
    }
    int status = typed_object(tag, UF_view_type, view);
    if (status != 0)
        return status;
    return is_sheet_view(*view) || is_member_view(*view) ? NX_ERR_WRONG_TYPE : 0;
}

bool is_section_view(const Object *view)
{
    return view->type == UF_view_type && view->subtype == UF_VIEW_LIGHTWEIGHT_SECTION_SUBTYPE;
}

// Views and drawings share one set of names, hence both types are searched. self is left out of
// the search so that a view may be renamed to the name it already has; null leaves nothing out.
bool view_name_taken(const Part *p, const std::string &name, const Object *self)
{
    for (int type : {UF_view_type, UF_drawing_type})
        for (Object *o = nullptr; (o = next_of_type(p, type, o));)
            if (o != self && has_name(o, name))
                return true;
    return false;
}

// The camera is kept as a slot, not a pointer, and its object may have been deleted since; a dead
// one counts as no camera.
Object *camera_of(const Object *view)
{
    const ModelView *m = model_view_of(view);
    if (m == nullptr || m->camera == NO_OBJECT)
        return nullptr;
    Object *c = object_at(view->part, m->camera);
    return c->alive ? c : nullptr;
}

bool component_hidden_in(const Object *view, const Object *instance)
{
    const ModelView *m = model_view_of(view);
    return m != nullptr && std::find(m->hidden.begin(), m->hidden.end(), instance->index) != m->hidden.end();
}

// Extents are gathered along the view's own axes, the rows of v->d, and then turned into a centre
// in part axes and a stored box. With nothing to measure it returns false and leaves the view's
// data, its record and the part unmarked.
bool fit_model_view(Object *v)
{
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool any = false;
    // The first box replaces lo and hi instead of being merged with them; merging with the
    // starting zeros would pull the origin into the fit of a body far from it.
    auto take = [&](const double a[3], const double b[3]) {
        for (int r = 0; r < 3; r++) {
            lo[r] = any ? std::fmin(lo[r], a[r]) : a[r];
            hi[r] = any ? std::fmax(hi[r], b[r]) : b[r];
        }
        any = true;
    };
    // A first pass over the shown objects widens lo and hi, so that the second can pass over those
    // view_box_inside finds within the box already and measure only the rest.
    const double *m = v->d;
    const std::vector<Object *> shown = shown_in_view(v);
    for (const Object *o : shown)
        take_view_box_ends(o, m, lo, hi, &any);
    for (Object *o : shown) {
        double a[3], b[3], box[6];
        if (any && view_box_inside(o, m, lo, hi))
            continue;
        if (view_box_of(o, m, a, b)) {
            take(a, b);
            continue;
        }
        if (o->type != UF_solid_type || topol_box(o, box) != 0)
            continue;
        // The eight corners of the box along the part's axes, in view axes.
        for (int k = 0; k < 8; k++) {
            // Each bit of k picks the minimum (places 0 to 2) or maximum (places 3 to 5) along one
            // axis: k = 5 takes box[3], box[1] and box[5]. All eight are needed because in a
            // turned view any corner may be the outermost.
            double c[3] = {box[(k & 1) ? 3 : 0], box[(k & 2) ? 4 : 1], box[(k & 4) ? 5 : 2]}, q[3];
            for (int r = 0; r < 3; r++)
                q[r] = m[3 * r] * c[0] + m[3 * r + 1] * c[1] + m[3 * r + 2] * c[2];
            take(q, q);
        }
    }
    if (!any)
        return false;
    double mid[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
    ViewData &d = view_data(v);
    // Multiplies by the transposed matrix, which undoes the turn into view axes as long as the
    // rows are orthonormal. With rows (0,1,0), (0,0,1), (1,0,0), a middle of (5,6,7) in view axes
    // becomes (7,5,6) in the part.
    for (int c = 0; c < 3; c++)
        d.center[c] = m[c] * mid[0] + m[3 + c] * mid[1] + m[6 + c] * mid[2];
    ModelView &mv = model_view(v);
    mv.fitted = true;
    // Order is least x, least y, greatest x, greatest y in view axes; depth goes into the centre
    // only.
    mv.fit_box[0] = lo[0], mv.fit_box[1] = lo[1], mv.fit_box[2] = hi[0], mv.fit_box[3] = hi[1];
    part_changed(v->part);
    return true;
}

// Builds right-handed view axes with Z pointing from the target back to the position. From
// (10,0,0) towards the origin, Z is (1,0,0), X is (0,1,0) and Y is (0,0,1). On false, rows is left
// unwritten.
bool camera_rows(const double position[3], const double target[3], double rows[9])
{
    double z[3] = {position[0] - target[0], position[1] - target[1], position[2] - target[2]};
    double len = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
    // Written as a negated comparison so that a NaN length is refused too; points closer than 1e-9
    // give no usable direction to divide by.
    if (!(len > 1e-9) || !std::isfinite(len))
        return false;
    for (double &c : z)
        c /= len;
    // X = up x Z with the part's Z as up, its Y when Z is (nearly) along it.
    double up[3] = {0, 0, 1};
    // Looking straight along the part's Z, up x Z would be almost zero and the division by its
    // length meaningless. With part Y as up, a view from directly above gets X = (1,0,0) and Y =
    // (0,1,0).
    if (std::fabs(z[2]) > 1 - 1e-9)
        up[1] = 1, up[2] = 0;
    double x[3] = {up[1] * z[2] - up[2] * z[1], up[2] * z[0] - up[0] * z[2], up[0] * z[1] - up[1] * z[0]};
    double xl = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    for (double &c : x)
        c /= xl;
    // Needs no normalising: Z and X are already unit length and at right angles.
    double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
    for (int c = 0; c < 3; c++)
        rows[c] = x[c] + 0.0, rows[3 + c] = y[c] + 0.0, rows[6 + c] = z[c] + 0.0;  // no negative zeros
    return true;
}

std::string model_view_listing(const Object *o)
{
    if (o->type != UF_view_type)
        return std::string();
    std::string text;
    if (const Object *c = camera_of(o))
        text += "Camera " + name_of(c) + "\n";
    if (is_section_view(o)) {
        const ModelView *m = model_view_of(o);
        char line[200];
        text += "Lightweight Section View\n";
        if (m != nullptr) {
            // Indexed by the section's type, so a further type needs its text here as well.
            static const char *const kinds[3] = {"One Plane", "Two Parallel Planes", "Box"};
            const LwSection &w = m->lw;
            // Seventeen significant digits are enough to tell any two doubles apart, so a changed
            // value shows in the listing.
            std::snprintf(line, sizeof line, "Section Type: %s\nPlane Thickness: %.17g\nShow Clip: %d\nShow Cap: %d\n",
                          kinds[w.type], w.thickness, w.show_clip ? 1 : 0, w.show_cap ? 1 : 0);
            text += line;
        }
        const double *at = m ? m->section_origin : nullptr, *n = m ? m->section_normal : nullptr;
        if (at != nullptr) {
            std::snprintf(line, sizeof line, "Section Plane Origin: %.17g %.17g %.17g\n", at[0], at[1], at[2]);
            text += line;
            std::snprintf(line, sizeof line, "Section Plane Normal: %.17g %.17g %.17g\n", n[0], n[1], n[2]);
            text += line;
        }
        text += "Section Geometry: none (the stand-in makes no section geometry)\n";
    }
    text += master_cut_listing(o);
    return text;
}

}  // namespace nx

namespace {

// A part occurrence and every occurrence below it.
void occurrence_tree(tag_t occ, std::vector<tag_t> &out)
{
    out.push_back(occ);
    tag_t *children = nullptr;
    int n = UF_ASSEM_ask_part_occ_children(occ, &children);
    for (int i = 0; i < n; i++)
        occurrence_tree(children[i], out);
    // The child array belongs to the caller of UF_ASSEM_ask_part_occ_children; it is released only
    // after the recursion has read every child from it.
    UF_free(children);
}

}  // namespace

std::vector<tag_t> nx::visible_in(Object *v)
{
    Part *p = v->part;
    tag_t root = UF_ASSEM_ask_root_part_occ(p->tag);
    std::vector<tag_t> all, hidden;
    if (root != NULL_TAG && !is_sheet_view(v)) {
        // Made now, so that the view shows every component it holds.
        occurrence_tree(root, all);
        // Hidden components are recorded by instance slot, while shown objects are compared by
        // tag. Each live instance is therefore turned into its occurrence under the root, and
        // everything below that is hidden with it.
        if (const ModelView *m = model_view_of(v))
            for (uint32_t slot : m->hidden)
                if (object_at(p, slot)->alive) {
                    tag_t occ = UF_ASSEM_ask_part_occ_of_inst(root, object_at(p, slot)->tag);
                    if (occ != NULL_TAG)
                        occurrence_tree(occ, hidden);
                }
    }
    // The binary search below needs this order; a tag listed twice, from a hidden component inside
    // another hidden one, does no harm.
    std::sort(hidden.begin(), hidden.end());
    std::vector<tag_t> out;
    for (Object *o : shown_in_view(v))
        if (o->type != INSTANCE_TYPE && !std::binary_search(hidden.begin(), hidden.end(), o->tag))
            out.push_back(o->tag);
    return out;
}

// Steps through a list by value: with 11, 12, 13, NULL_TAG gives 11, 12 gives 13 and 13 gives
// NULL_TAG. The list must hold no tag twice, since the search stops at the first match and would
// go round for ever. A tag not in the list is left unchanged.
int nx::next_in_list(const std::vector<tag_t> &list, tag_t *object)
{
    size_t next = 0;
    if (*object != NULL_TAG) {
        auto at = std::find(list.begin(), list.end(), *object);
        if (at == list.end())
            return NX_ERR_NOT_FOUND;
        next = (size_t)(at - list.begin()) + 1;
    }
    *object = next < list.size() ? list[next] : NULL_TAG;
    return 0;
}

std::vector<tag_t> nx::dependent_in(const Object *v)
{
    // The objects and their per-view states are both in slot order: one
    // walk along each.
    const Part *p = v->part;
    auto edit = p->view_edits.begin();
    std::vector<tag_t> out;
    for (Object *o = nullptr; (o = next_object(p, o));) {
        // The edit place only moves forward. With objects in slots 3, 5, 9 and edits for 4 and 5,
        // slot 3 finds none, slot 5 skips 4 and matches, and slot 9 runs off the end.
        while (edit != p->view_edits.end() && edit->first < o->index)
            ++edit;
        const bool has_edits = edit != p->view_edits.end() && edit->first == o->index;
        bool erased = false;
        if (view_state_of(o, has_edits ? &edit->second : nullptr, v, &erased) == v)
            out.push_back(o->tag);
    }
    return out;
}

extern "C" int UF_VIEW_copy_view(tag_t view, tag_t *copy)
{
    NX_ENTER_PART("UF_VIEW_copy_view", p);
    if (copy == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *copy = NULL_TAG;
    Object *v;
    int status = model_view_of_tag(view, &v);
    if (status != 0)
        return status;
    std::string base = name_of(v), name;
    // Tries numbers from 1 until one is free: a copy of TOP when TOP_#1 exists becomes TOP_#2.
    for (int k = 1;; k++) {
        name = base + "_#" + std::to_string(k);
        if (!view_name_taken(v->part, name, nullptr))
            break;
    }
    status = uc6450(base.c_str(), name.c_str(), 1, 1);
    if (status != 0)
        return status;
    // uc6450 works by names and hands back no tag, so the new view is found by the name just
    // given. Its subtype and record are then copied here, which makes a copied section view a
    // section view too, with the same zoom, camera slot and hidden components.
    Object *made = find_view(v->part, name.c_str());
    made->subtype = v->subtype;
    if (const ModelView *m = model_view_of(v))
        v->part->model_views[made->index] = *m;
    *copy = made->tag;
    return 0;
}

extern "C" int UF_VIEW_rename(tag_t view, const char *new_name)
{
    NX_ENTER_INIT("UF_VIEW_rename");
    Object *v;
    int status = model_view_of_tag(view, &v);
    if (status != 0)
        return status;
    if (new_name == nullptr || new_name[0] == '\0')
        return NX_ERR_BAD_ARGUMENT;
    if (std::strlen(new_name) > NAME_MAX)
        return NX_ERR_NAME_TOO_LONG;
    if (view_name_taken(v->part, new_name, v))
        return NX_ERR_EXISTS;
    status = rename_with_views(v, new_name);
    if (status == 0)
        part_changed(v->part);
    return status;
}

extern "C" int UF_VIEW_delete(tag_t view)
{
    NX_ENTER_INIT("UF_VIEW_delete");
    Object *v;
    int status = model_view_of_tag(view, &v);
    if (status != 0)
        return status;
    // The part's work_view pointer must not be left on a deleted object. NULL_TAG, which means the
    // work view, is refused here too.
    if (v == v->part->work_view)
        return NX_ERR_BAD_STATE;
    // The record is keyed by the view's slot, so it is removed while the view can still be read.
    v->part->model_views.erase(v->index);
    part_changed(v->part);
    delete_object(v);
    return 0;
}

extern "C" int UF_VIEW_ask_zoom_scale(tag_t view, double *scale)
{
    NX_ENTER_INIT("UF_VIEW_ask_zoom_scale");
    if (scale == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v;
    int status = model_view_of_tag(view, &v);
    if (status != 0)
        return status;
    const ModelView *m = model_view_of(v);
    *scale = m != nullptr ? m->zoom : 1;
    return 0;
}

extern "C" int UF_VIEW_zoom_view(tag_t view, double factor)
{
    NX_ENTER_INIT("UF_VIEW_zoom_view");
    Object *v;
    int status = model_view_of_tag(view, &v);
    if (status != 0)
        return status;
    // Zoom is relative and builds up: factors 2 and then 1.5 leave 3. A view without a record
    // counts as 1, as in UF_VIEW_ask_zoom_scale.
    double zoom = (model_view_of(v) != nullptr ? model_view_of(v)->zoom : 1) * factor;
    // The product is checked as well as the factor, because two acceptable numbers can overflow to
    // infinity or shrink to zero: 1e200 times 1e200 is infinite. The record is touched only after
    // this.
    if (!std::isfinite(factor) || !(factor > 0) || !std::isfinite(zoom) || !(zoom > 0))
        return NX_ERR_BAD_ARGUMENT;
    model_view(v).zoom = zoom;
    part_changed(v->part);
    return 0;
}

extern "C" int UF_VIEW_update_view(tag_t view)
{
    NX_ENTER_INIT("UF_VIEW_update_view");
    Object *v;
    return model_view_of_tag(view, &v);
}

extern "C" int UF_VIEW_cycle_objects(tag_t view, UF_VIEW_cycle_objects_t kind, tag_t *object)
{
    NX_ENTER_INIT("UF_VIEW_cycle_objects");
    if (object == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v;
    // A tag given outright may be any view here, sheet and member views included, unlike in the
    // routines that go through model_view_of_tag.
    int status = view == NULL_TAG ? model_view_of_tag(view, &v) : typed_object(view, UF_view_type, &v);
    if (status != 0)
        return status;
    if (kind != UF_VIEW_VISIBLE_OBJECTS && kind != UF_VIEW_DEPENDENT_OBJECTS)
        return NX_ERR_NOT_SUPPORTED;
    if (kind == UF_VIEW_DEPENDENT_OBJECTS) {
        // The walk goes on from the object given, in creation order, so
        // that a whole walk reads the part once.
        Object *from = nullptr;
        if (*object != NULL_TAG) {
            from = find_object(*object);
            if (from == nullptr || from->part != v->part || dependent_view(from) != v)
                return NX_ERR_NOT_FOUND;
        }
        for (Object *o = from; (o = next_object(v->part, o));)
            if (dependent_view(o) == v) {
                *object = o->tag;
                return 0;
            }
        *object = NULL_TAG;
        return 0;
    }
    // A walk of the visible objects works through the list made at its
    // start (a walk begins at NULL_TAG), not one made again per step.
    static struct {
        tag_t view = NULL_TAG;
        std::vector<tag_t> list;
        size_t at = 0;  // the list's next place
    } walk;
    // The kept list serves only if the caller hands back the tag given last for the same view.
    // With 11, 12, 13, the first call gives 11 and sets at to 1; the next, with 11, matches place
    // 0 and gives 12. Two walks taken in turns still work, but each step makes the list again.
    if (*object == NULL_TAG || walk.view != view || walk.at == 0 || walk.at > walk.list.size() ||
        walk.list[walk.at - 1] != *object) {
        walk.view = view;
        walk.list = visible_in(v);
        walk.at = 0;
        if (*object != NULL_TAG) {
            auto found = std::find(walk.list.begin(), walk.list.end(), *object);
            if (found == walk.list.end()) {
                walk.view = NULL_TAG;
                return NX_ERR_NOT_FOUND;
            }
            walk.at = (size_t)(found - walk.list.begin()) + 1;
        }
    }
    *object = walk.at < walk.list.size() ? walk.list[walk.at++] : NULL_TAG;
    if (*object == NULL_TAG)
        walk.view = NULL_TAG;
    return 0;
}

extern "C" int UF_OBJ_cycle_by_name_and_type(tag_t part, const char *name, int type, logical include_occs,
                                             tag_t *object)
{
    (void)include_occs;
    NX_ENTER_INIT("UF_OBJ_cycle_by_name_and_type");
    if (name == nullptr || object == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    Object *from = nullptr;
    // The start must be an object of this part; a refused start leaves *object as it was.
    if (*object != NULL_TAG) {
        from = find_object(*object);
        if (from == nullptr || from->part != p)
            return NX_ERR_BAD_TAG;
    }
    *object = NULL_TAG;
    // A start of another type is passed in creation order.
    if (from != nullptr && from->type != type) {
        // Moves on to the first later object of the wanted type. That one must be tested by itself
        // below, since next_of_type goes on from it and would pass it over.
        while ((from = next_object(p, from)) != nullptr && from->type != type)
            ;
        if (from == nullptr)
            return 0;
        if (has_name(from, name)) {
            *object = from->tag;
            return 0;
        }
    }
    for (Object *o = from; (o = next_of_type(p, type, o));)
        if (has_name(o, name)) {
            *object = o->tag;
            break;
        }
    return 0;
}

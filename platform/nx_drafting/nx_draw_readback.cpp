// What the drawings reader asks back of member views and of the objects of
// a view: a member view's angle, reference point and borders, and the
// objects of a view by kind (visible, dependent, erased, restyled).
#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_model_views.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

// The objects with an edit of that kind in the view, in creation order.
std::vector<tag_t> edited_in(const Object *v, int kind)
{
    // Only objects with per-view states can have one, and those states are
    // kept by slot, the order objects are made in.
    std::vector<tag_t> out;
    const Part *p = v->part;
    for (const auto &edits : p->view_edits) {
        if (edits.first >= p->count || !object_at(p, edits.first)->alive)
            continue;
        for (const ViewEdit &e : edits.second)
            if (e.kind == kind && e.view == v->index) {
                out.push_back(object_at(p, edits.first)->tag);
                break;
            }
    }
    return out;
}

}  // namespace

extern "C" int UF_DRAW_ask_view_angle(tag_t view, double *angle)
{
    NX_ENTER_INIT("UF_DRAW_ask_view_angle");
    if (angle == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v;
    int status = member_view_of_tag(view, &v);
    if (status != 0)
        return status;
    *angle = view_data_or_default(v).angle;
    return 0;
}

extern "C" int uc6483(const char *drawing_name, const char *view_name, double ref_point[2])
{
    NX_ENTER_PART("uc6483", p);
    if (view_name == nullptr || ref_point == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *d;
    int status = drawing_by_name(p, drawing_name, &d);
    if (status != 0)
        return status;
    Object *v = find_view(p, view_name);
    if (v == nullptr || member_drawing(v) != d)
        return NX_ERR_NOT_FOUND;
    ViewData data = view_data_or_default(v);
    ref_point[0] = data.ref_point[0], ref_point[1] = data.ref_point[1];
    return 0;
}

extern "C" int uc6485(const char *view_name, double borders[4])
{
    NX_ENTER_PART("uc6485", p);
    if (view_name == nullptr || borders == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v = find_view(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    if (!is_member_view(v))
        return NX_ERR_WRONG_TYPE;
    ViewData data = view_data_or_default(v);
    // The automatic boundary needs the view's hidden-line picture.
    if (!data.manual_rect)
        return NX_ERR_NOT_SUPPORTED;
    std::memcpy(borders, data.rect, sizeof data.rect);
    return 0;
}

extern "C" int uc6457(const char *view_name, int kind, tag_t *object)
{
    NX_ENTER_PART("uc6457", p);
    if (view_name == nullptr || object == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // A cycle is one walk over the list its first step makes: each later
    // step goes on from where the last one stopped, so a view of n objects
    // is cycled in time linear in n. A step from an object the walk did not
    // hand out starts over from a new list.
    static struct {
        const Part *part = nullptr;
        tag_t view = NULL_TAG;
        Object *view_object = nullptr;  // objects never move
        std::string view_name;
        int kind = 0;
        std::vector<tag_t> list;
        size_t at = 0;
    } walk;
    // A later step names the view the walk began with: while that view
    // lives and keeps the name (view names are unique in a part), it is the
    // one the name finds, and the search over the part's views, which made
    // a cycle of a view cost the part's views once a step, is not made.
    Object *v = nullptr;
    if (*object != NULL_TAG && walk.part == p && walk.view_object != nullptr && walk.view_object->alive &&
        walk.view_name == view_name && has_name(walk.view_object, walk.view_name))
        v = walk.view_object;
    else
        v = find_view(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    if (kind < UC6457_VISIBLE || kind > UC6457_MODIFIED)
        return NX_ERR_BAD_ARGUMENT;
    const bool going_on = *object != NULL_TAG && walk.part == p && walk.view == v->tag && walk.kind == kind &&
                          walk.at < walk.list.size() && walk.list[walk.at] == *object;
    if (!going_on) {
        switch (kind) {
        case UC6457_VISIBLE:
            walk.list = visible_in(v);
            break;
        case UC6457_DEPENDENT:
            walk.list = dependent_in(v);
            break;
        case UC6457_ERASED:
            walk.list = edited_in(v, ViewEdit::ERASED);
            break;
        default:
            walk.list = edited_in(v, ViewEdit::RESTYLED);
            break;
        }
        walk.part = p, walk.view = v->tag, walk.kind = kind;
        walk.view_object = v, walk.view_name = view_name;
        int status = next_in_list(walk.list, object);
        if (status != 0 || *object == NULL_TAG) {
            walk.part = nullptr;
            return status;
        }
        walk.at = (size_t)(std::find(walk.list.begin(), walk.list.end(), *object) - walk.list.begin());
        return 0;
    }
    size_t next = walk.at + 1;
    while (next < walk.list.size() && find_object(walk.list[next]) == nullptr)
        next++;  // deleted since the walk began
    walk.at = next;
    *object = next < walk.list.size() ? walk.list[next] : NULL_TAG;
    if (*object == NULL_TAG)
        walk.part = nullptr;
    return 0;
}

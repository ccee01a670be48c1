// Member views: modelling views placed on drawings, their placement,
// boundary and section display, and the views a drawing holds.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

int drawing_of_tag(tag_t tag, Object **drawing)
{
    return typed_object(tag, UF_drawing_type, drawing);
}

std::vector<Object *> members_of(const Object *drawing)
{
    std::vector<Object *> out;
    for (Object *v = nullptr; (v = next_of_type(drawing->part, UF_view_type, v));)
        if (member_drawing(v) == drawing)
            out.push_back(v);
    return out;
}

// A drawing of the work part by name; the empty name names the current one.
int drawing_named(Part *p, const char *name, Object **drawing)
{
    *drawing = nullptr;
    if (name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    if (name[0] == '\0') {
        *drawing = p->current_drawing;
        return *drawing == nullptr ? NX_ERR_NO_DRAWING : 0;
    }
    for (Object *d = nullptr; (d = next_of_type(p, UF_drawing_type, d));)
        if (has_name(d, name)) {
            *drawing = d;
            return 0;
        }
    return NX_ERR_NOT_FOUND;
}

int member_of_tag(tag_t tag, Object **view)
{
    int status = typed_object(tag, UF_view_type, view);
    if (status != 0)
        return status;
    return is_member_view(*view) ? 0 : NX_ERR_WRONG_TYPE;
}

}  // namespace

std::vector<Object *> nx::member_views_of(const Object *drawing)
{
    return members_of(drawing);
}

int nx::drawing_by_name(Part *p, const char *name, Object **drawing)
{
    return drawing_named(p, name, drawing);
}

int nx::member_view_of_tag(tag_t tag, Object **view)
{
    return member_of_tag(tag, view);
}

extern "C" int UF_DRAW_ask_num_views(tag_t drawing, int *num_views)
{
    NX_ENTER_INIT("UF_DRAW_ask_num_views");
    if (num_views == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_views = 0;
    Object *d;
    int status = drawing_of_tag(drawing, &d);
    if (status != 0)
        return status;
    *num_views = (int)members_of(d).size();
    return 0;
}

extern "C" int UF_DRAW_ask_views(tag_t drawing, int *num_views, tag_t **views)
{
    NX_ENTER_INIT("UF_DRAW_ask_views");
    if (num_views == nullptr || views == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_views = 0;
    *views = nullptr;
    Object *d;
    int status = drawing_of_tag(drawing, &d);
    if (status != 0)
        return status;
    return tags_of(members_of(d), views, num_views);
}

extern "C" int uc6498(const char *drawing_name, int *num_views, char (*view_names)[UF_OBJ_NAME_BUFSIZE])
{
    NX_ENTER_PART("uc6498", p);
    if (num_views == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_views = 0;
    Object *d;
    int status = drawing_named(p, drawing_name, &d);
    if (status != 0)
        return status;
    std::vector<Object *> members = members_of(d);
    *num_views = (int)members.size();
    if (view_names != nullptr)
        for (size_t i = 0; i < members.size(); i++)
            copy_text(view_names[i], UF_OBJ_NAME_BUFSIZE, name_of(members[i]));
    return 0;
}

extern "C" int UF_DRAW_initialize_view_info(UF_DRAW_view_info_t *info)
{
    NX_ENTER("UF_DRAW_initialize_view_info");
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *info = UF_DRAW_view_info_t{};
    info->view_status = 1;
    info->anchor_point = NULL_TAG;
    info->view_scale = 1;
    return 0;
}

extern "C" int UF_DRAW_import_view_nocheck(tag_t drawing, tag_t view, const double ref_point[2],
                                           const UF_DRAW_view_info_t *info, tag_t *member_view)
{
    NX_ENTER_PART("UF_DRAW_import_view_nocheck", p);
    if (member_view == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *member_view = NULL_TAG;
    Object *d, *v;
    int status = drawing_of_tag(drawing, &d);
    if (status == 0)
        status = typed_object(view, UF_view_type, &v);
    if (status != 0)
        return status;
    if (d->part != p || v->part != p)
        return NX_ERR_NOT_FOUND;
    if (ref_point == nullptr || info == nullptr || !finite_values(ref_point, 2) ||
        (info->view_status != 1 && info->view_status != 2) || !std::isfinite(info->view_scale) ||
        !(info->view_scale > 0))
        return NX_ERR_BAD_ARGUMENT;
    if (info->anchor_point != NULL_TAG)
        return NX_ERR_NOT_SUPPORTED;
    if (is_sheet_view(v) || is_member_view(v))
        return NX_ERR_WRONG_TYPE;
    int k = 1;
    for (Object *o = nullptr; (o = next_of_type(p, UF_view_type, o));)
        k += is_member_view(o) ? 1 : 0;
    std::string name;
    while (drawing_or_view_named(p, name = name_of(v) + "@" + std::to_string(k)))
        k++;
    if (name.size() > NAME_MAX)
        return NX_ERR_NAME_TOO_LONG;
    Shape shape;
    shape.type = UF_view_type;
    shape.named = true;
    set_values(shape, v->d, 9);
    Object *m = create_object(p, shape);
    if (m == nullptr)
        return NX_ERR_NO_MEMORY;
    if (set_object_name(m, name) != 0) {
        delete_object(m);
        return NX_ERR_NO_MEMORY;
    }
    ViewData data = view_data_or_default(v);
    data.drawing = d->index;
    data.source = v->index;
    data.ref_point[0] = ref_point[0], data.ref_point[1] = ref_point[1];
    data.scale = data.draw_scale = info->view_scale;
    data.status = info->view_status;
    data.manual_rect = false;
    p->view_data[m->index] = data;
    note_member_view_change();
    auto layers = p->view_layers.find(v->index);
    if (layers != p->view_layers.end())
        p->view_layers[m->index] = layers->second;
    part_changed(p);
    *member_view = m->tag;
    return 0;
}

extern "C" int UF_DRAW_define_view_manual_rect(tag_t view, const double bounds[4])
{
    NX_ENTER_INIT("UF_DRAW_define_view_manual_rect");
    Object *v;
    int status = member_of_tag(view, &v);
    if (status != 0)
        return status;
    if (bounds == nullptr || !finite_values(bounds, 4) || !(bounds[0] < bounds[2]) || !(bounds[1] < bounds[3]))
        return NX_ERR_BAD_ARGUMENT;
    ViewData &d = view_data(v);
    std::memcpy(d.rect, bounds, sizeof d.rect);
    d.manual_rect = true;
    part_changed(v->part);
    return 0;
}

extern "C" int UF_DRAW_ask_view_borders(tag_t view, double borders[4])
{
    NX_ENTER_INIT("UF_DRAW_ask_view_borders");
    if (borders == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v;
    int status = member_of_tag(view, &v);
    if (status != 0)
        return status;
    ViewData d = view_data_or_default(v);
    if (!d.manual_rect)
        return NX_ERR_NOT_SUPPORTED;
    std::memcpy(borders, d.rect, sizeof d.rect);
    return 0;
}

extern "C" int uc6484(const char *drawing_name, const char *view_name, const double ref_point[2])
{
    NX_ENTER_PART("uc6484", p);
    if (ref_point == nullptr || !finite_values(ref_point, 2))
        return NX_ERR_BAD_ARGUMENT;
    Object *d;
    int status = drawing_named(p, drawing_name, &d);
    if (status != 0)
        return status;
    Object *v = find_view(p, view_name);
    if (v == nullptr || member_drawing(v) != d)
        return NX_ERR_NOT_FOUND;
    ViewData &data = view_data(v);
    data.ref_point[0] = ref_point[0], data.ref_point[1] = ref_point[1];
    part_changed(p);
    return 0;
}

extern "C" int UF_DRAW_ask_sxview_display(tag_t view, UF_DRAW_sxview_prfs_t *prefs)
{
    NX_ENTER_INIT("UF_DRAW_ask_sxview_display");
    if (prefs == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v;
    int status = member_of_tag(view, &v);
    if (status != 0)
        return status;
    ViewData d = view_data_or_default(v);
    prefs->foreground = d.section[0];
    prefs->background = d.section[1];
    prefs->crosshatch = d.section[2];
    return 0;
}

extern "C" int UF_DRAW_set_sxview_display(tag_t view, const UF_DRAW_sxview_prfs_t *prefs)
{
    NX_ENTER_INIT("UF_DRAW_set_sxview_display");
    if (prefs == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v;
    int status = member_of_tag(view, &v);
    if (status != 0)
        return status;
    const int values[3] = {prefs->foreground, prefs->background, prefs->crosshatch};
    for (int x : values)
        if (x != 0 && x != 1)
            return NX_ERR_BAD_ARGUMENT;
    std::memcpy(view_data(v).section, values, sizeof values);
    part_changed(v->part);
    return 0;
}

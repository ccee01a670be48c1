// Out-of-date drawings of the NX stand-in: a member view goes out of date
// when a model object it shows changes, and an update of its drawing
// brings it up to date again when it updates automatically (or is named).
// Also the renaming of drawings and their sheet views.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_drafting/nx_drf_test.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <cmath>

using namespace nx;

namespace nx {

// Every member view that shows the object goes out of date. A view
// dependent object changes its own view only, and that is a drawing
// edit, not a model change.
void mark_views_showing(Object *obj)
{
    if (dependent_view(obj) != nullptr)
        return;
    Part *p = obj->part;
    for (Object *v = nullptr; (v = next_of_type(p, UF_view_type, v));) {
        if (!is_member_view(v))
            continue;
        std::vector<Object *> shown = shown_in_view(v);
        if (std::find(shown.begin(), shown.end(), obj) != shown.end())
            view_data(v).out_of_date = true;
    }
}

}  // namespace nx

extern "C" int UF_DRAW_is_object_out_of_date(tag_t object, logical *out_of_date)
{
    NX_ENTER_INIT("UF_DRAW_is_object_out_of_date");
    if (out_of_date == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *out_of_date = false;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    if (o->type == UF_drawing_type) {
        for (Object *v : member_views_of(o))
            if (view_data_or_default(v).out_of_date)
                *out_of_date = true;
        return 0;
    }
    if (o->type != UF_view_type || !is_member_view(o))
        return NX_ERR_WRONG_TYPE;
    *out_of_date = view_data_or_default(o).out_of_date;
    return 0;
}

extern "C" int UF_DRAW_ask_auto_update(tag_t view, logical *auto_update)
{
    NX_ENTER_INIT("UF_DRAW_ask_auto_update");
    if (auto_update == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v;
    int status = member_view_of_tag(view, &v);
    if (status != 0)
        return status;
    *auto_update = view_data_or_default(v).auto_update;
    return 0;
}

extern "C" int UF_DRAW_set_auto_update(tag_t view, logical auto_update)
{
    NX_ENTER_INIT("UF_DRAW_set_auto_update");
    Object *v;
    int status = member_view_of_tag(view, &v);
    if (status != 0)
        return status;
    bool value = auto_update != 0;
    if (view_data(v).auto_update != value)
        part_changed(v->part);
    view_data(v).auto_update = value;
    return 0;
}

extern "C" int UF_DRF_update_views(const char *drawing_name, int num_views, const tag_t *views)
{
    NX_ENTER_PART("UF_DRF_update_views", p);
    if (num_views < 0 || (num_views > 0 && views == nullptr))
        return NX_ERR_BAD_ARGUMENT;
    Object *d;
    int status = drawing_by_name(p, drawing_name, &d);
    if (status != 0)
        return status;
    std::vector<Object *> update;
    if (num_views == 0) {
        for (Object *v : member_views_of(d))
            if (view_data_or_default(v).auto_update)
                update.push_back(v);
    }
    for (int i = 0; i < num_views; i++) {
        Object *v;
        if ((status = member_view_of_tag(views[i], &v)) != 0)
            return status;
        if (member_drawing(v) != d)
            return NX_ERR_WRONG_TYPE;
        update.push_back(v);
    }
    for (Object *v : update)
        if (view_data(v).out_of_date) {
            view_data(v).out_of_date = false;
            note_member_view_change();
            part_changed(p);
        }
    return 0;
}

extern "C" int UF_DRAW_rename_drawing(tag_t drawing, const char *new_name)
{
    NX_ENTER_INIT("UF_DRAW_rename_drawing");
    if (new_name == nullptr || new_name[0] == '\0')
        return NX_ERR_BAD_ARGUMENT;
    Object *d;
    int status = typed_object(drawing, UF_drawing_type, &d);
    if (status != 0)
        return status;
    return rename_with_views(d, new_name);
}

extern "C" int UF_DRAW_ask_view_of_drawing(tag_t drawing, tag_t *view)
{
    NX_ENTER_INIT("UF_DRAW_ask_view_of_drawing");
    if (view == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *view = NULL_TAG;
    Object *d;
    int status = typed_object(drawing, UF_drawing_type, &d);
    if (status != 0)
        return status;
    Object *sheet = sheet_view_of(d);
    if (sheet == nullptr)
        return NX_ERR_NOT_FOUND;
    *view = sheet->tag;
    return 0;
}

extern "C" int nx_test_move_object(tag_t object, const double delta[3])
{
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    if (delta == nullptr || !std::isfinite(delta[0]) || !std::isfinite(delta[1]) || !std::isfinite(delta[2]))
        return NX_ERR_BAD_ARGUMENT;
    // Points and lines keep their coordinates as they are; other kinds
    // would need their own transforms.
    int points = o->type == UF_point_type ? 1 : o->type == UF_line_type ? 2 : 0;
    if (points == 0)
        return NX_ERR_NOT_SUPPORTED;
    note_view_input_change();
    for (int i = 0; i < 3 * points; i++)
        o->d[i] += delta[i % 3];
    part_changed(o->part);
    mark_views_showing(o);
    return 0;
}

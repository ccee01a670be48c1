// Drawings of the work part: making them, opening them, asking them back.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

// The name of a drawing's sheet view.
std::string sheet_name(const std::string &drawing)
{
    return drawing + "@0";
}

void open_drawing(Object *drawing)
{
    Part *p = drawing->part;
    if (p->current_drawing != drawing)
        part_changed(p);
    p->current_drawing = drawing;
    session().display_state = UF_DRAW_DRAWING_STATE;
}

int drawing_of_work_part(tag_t tag, Part *p, Object **drawing)
{
    int status = typed_object(tag, UF_drawing_type, drawing);
    if (status != 0)
        return status;
    return (*drawing)->part == p ? 0 : NX_ERR_NOT_FOUND;
}

}  // namespace

int nx::drawing_placement(Part *p, std::string *sheet_view, Object **plane)
{
    if (p->current_drawing == nullptr)
        return NX_ERR_NO_DRAWING;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    *plane = nullptr;
    for (Object *m = nullptr; *plane == nullptr && (m = next_of_type(p, UF_matrix_type, m));)
        if (std::memcmp(m->d, identity, sizeof identity) == 0)
            *plane = m;
    if (*plane == nullptr) {
        Shape m;
        m.type = UF_matrix_type;
        m.nd = 9;
        std::memcpy(m.d, identity, sizeof identity);
        *plane = create_object(p, m);
        if (*plane == nullptr)
            return NX_ERR_NO_MEMORY;
    }
    *sheet_view = sheet_name(name_of(p->current_drawing));
    return 0;
}

extern "C" int UF_DRAW_create_drawing(const char *drawing_name, const UF_DRAW_info_t *info, tag_t *drawing)
{
    NX_ENTER_PART("UF_DRAW_create_drawing", p);
    if (drawing_name == nullptr || info == nullptr || drawing == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *drawing = NULL_TAG;
    std::string name = drawing_name;
    if (name.empty())
        return NX_ERR_BAD_ARGUMENT;
    if (name.size() + 2 > NAME_MAX)
        return NX_ERR_NAME_TOO_LONG;
    Shape shape;
    shape.type = UF_drawing_type;
    shape.nd = 5;
    shape.named = true;
    const double values[5] = {info->size[0], info->size[1], info->drawing_scale, (double)info->drawing_units,
                              (double)info->projection_angle};
    std::memcpy(shape.d, values, sizeof values);
    if (!finite_values(values, 5) || check_object_data(&shape) != 0)
        return NX_ERR_BAD_ARGUMENT;
    if (drawing_or_view_named(p, name) || drawing_or_view_named(p, sheet_name(name)))
        return NX_ERR_EXISTS;
    Shape sheet;
    sheet.type = UF_view_type;
    sheet.nd = 9;
    sheet.named = true;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(sheet.d, identity, sizeof identity);
    Object *o = create_object(p, shape);
    if (o == nullptr)
        return NX_ERR_NO_MEMORY;
    Object *v = nullptr;
    if (set_object_name(o, name) != 0 || (v = create_object(p, sheet)) == nullptr ||
        set_object_name(v, sheet_name(name)) != 0) {
        if (v != nullptr)
            delete_object(v);
        delete_object(o);
        return NX_ERR_NO_MEMORY;
    }
    open_drawing(o);
    part_changed(p);
    *drawing = o->tag;
    return 0;
}

extern "C" int UF_DRAW_ask_current_drawing(tag_t *drawing)
{
    NX_ENTER_PART("UF_DRAW_ask_current_drawing", p);
    if (drawing == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *drawing = p->current_drawing != nullptr ? p->current_drawing->tag : NULL_TAG;
    return 0;
}

extern "C" int UF_DRAW_open_drawing(tag_t drawing)
{
    NX_ENTER_PART("UF_DRAW_open_drawing", p);
    Object *o;
    int status = drawing_of_work_part(drawing, p, &o);
    if (status != 0)
        return status;
    open_drawing(o);
    return 0;
}

extern "C" int uc6494(const char *drawing_name)
{
    NX_ENTER_PART("uc6494", p);
    if (drawing_name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    for (Object *o = nullptr; (o = next_of_type(p, UF_drawing_type, o));)
        if (has_name(o, drawing_name)) {
            open_drawing(o);
            return 0;
        }
    return NX_ERR_NOT_FOUND;
}

extern "C" int UF_DRAW_ask_drawings(int *num_drawings, tag_t **drawings)
{
    NX_ENTER_PART("UF_DRAW_ask_drawings", p);
    if (num_drawings == nullptr || drawings == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::vector<Object *> found;
    for (Object *o = nullptr; (o = next_of_type(p, UF_drawing_type, o));)
        found.push_back(o);
    return tags_of(found, drawings, num_drawings);
}

extern "C" int UF_DRAW_ask_drawing_info(tag_t drawing, UF_DRAW_info_t *info)
{
    NX_ENTER_INIT("UF_DRAW_ask_drawing_info");
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *info = UF_DRAW_info_t{};
    Object *o;
    int status = typed_object(drawing, UF_drawing_type, &o);
    if (status != 0)
        return status;
    info->size[0] = o->d[0];
    info->size[1] = o->d[1];
    info->drawing_scale = o->d[2];
    info->drawing_units = (int)o->d[3];
    info->projection_angle = (int)o->d[4];
    return 0;
}

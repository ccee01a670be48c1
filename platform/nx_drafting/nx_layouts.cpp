// Layouts of the NX stand-in beside the implicit "L1" (which shows the work
// view): made from named views, opened by name, showing the work view in
// their first place while open, and saved with the part.
#include "platform/nx_core/nx_layouts.h"

#include "platform/nx_core/nx_assem_model.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstring>

using namespace nx;
using json = nlohmann::json;

namespace {

// uc6460's answer for a layout name already in the part: callers that make
// the layout each time they show it go on and open it.
const int LAYOUT_EXISTS = 14;
const char *const FIRST_LAYOUT = "L1";

int layout_index(const Part *p, const char *name)
{
    for (size_t i = 0; i < p->layouts.size(); i++)
        if (p->layouts[i].name == name)
            return (int)i;
    return -1;
}

// A modelling view: a layout shows the model, not drawing sheets.
Object *modelling_view(Part *p, const char *name)
{
    Object *v = find_view(p, name);
    if (v == nullptr || name[0] == '\0' || is_sheet_view(v) || is_member_view(v))
        return nullptr;
    return v;
}

}  // namespace

extern "C" int uc6460(const char *layout_name, int arrangement, const char view_names[][UF_OBJ_NAME_BUFSIZE], int fit,
                      double scale)
{
    (void)fit;
    NX_ENTER_PART("uc6460", p);
    if (layout_name == nullptr || layout_name[0] == '\0' || view_names == nullptr || !std::isfinite(scale) ||
        !(scale > 0))
        return NX_ERR_BAD_ARGUMENT;
    if (std::strlen(layout_name) > UF_OBJ_NAME_NCHARS)
        return NX_ERR_NAME_TOO_LONG;
    if (arrangement != 1)
        return NX_ERR_NOT_SUPPORTED;
    if (std::strcmp(layout_name, FIRST_LAYOUT) == 0 || layout_index(p, layout_name) >= 0)
        return LAYOUT_EXISTS;
    if (memchr(view_names[0], '\0', UF_OBJ_NAME_BUFSIZE) == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v = modelling_view(p, view_names[0]);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    Layout l;
    l.name = layout_name;
    l.views.push_back(v->index);
    l.scale = scale;
    // Layouts are kept in the part record alone.
    p->layouts.push_back(l);
    part_record_changed(p);
    return 0;
}

extern "C" int uc6468(const char *layout_name, int fit, double scale)
{
    (void)fit;
    NX_ENTER_PART("uc6468", p);
    if (layout_name == nullptr || !std::isfinite(scale) || !(scale > 0))
        return NX_ERR_BAD_ARGUMENT;
    int index = -1;
    if (std::strcmp(layout_name, FIRST_LAYOUT) != 0 && (index = layout_index(p, layout_name)) < 0)
        return NX_ERR_NOT_FOUND;
    if (index >= 0) {
        Object *first = object_at(p, p->layouts[(size_t)index].views[0]);
        if (!first->alive)
            return NX_ERR_NOT_FOUND;
        p->work_view = first;
    }
    // The open layout and the work view are kept in the part record alone.
    if (p->current_layout != index)
        part_record_changed(p);
    p->current_layout = index;
    return 0;
}

namespace nx {

std::string current_layout_name(const Part *p)
{
    return p->current_layout < 0 ? std::string(FIRST_LAYOUT) : p->layouts[(size_t)p->current_layout].name;
}

void show_work_view_in_layout(Part *p)
{
    if (p->current_layout >= 0 && p->work_view != nullptr)
        p->layouts[(size_t)p->current_layout].views[0] = p->work_view->index;
}

void put_layouts(const Part *p, json &record)
{
    if (p->layouts.empty())
        return;
    json list = json::array();
    for (const Layout &l : p->layouts) {
        json views = json::array();
        for (uint32_t slot : l.views)
            if (object_at(p, slot)->alive)
                views.push_back(object_at(p, slot)->pid);
        // A layout whose views are all gone is not kept.
        if (!views.empty())
            list.push_back({{"name", l.name}, {"views", views}, {"scale", l.scale}});
    }
    record["layouts"] = list;
    if (p->current_layout >= 0)
        record["layout"] = p->layouts[(size_t)p->current_layout].name;
}

int read_layouts(Part *p, const json &record)
{
    p->layouts.clear();
    p->current_layout = -1;
    auto list = record.find("layouts");
    if (list == record.end())
        return record.contains("layout") ? NX_ERR_DAMAGED_PART_FILE : 0;
    try {
        if (!list->is_array())
            return NX_ERR_DAMAGED_PART_FILE;
        for (const json &j : *list) {
            Layout l;
            l.name = j.at("name").get<std::string>();
            l.scale = j.at("scale").get<double>();
            if (l.name.empty() || l.name == FIRST_LAYOUT || layout_index(p, l.name.c_str()) >= 0 ||
                !std::isfinite(l.scale) || !(l.scale > 0) || !j.at("views").is_array() || j.at("views").empty())
                return NX_ERR_DAMAGED_PART_FILE;
            for (const json &id : j.at("views")) {
                Object *v = id.is_number_integer() ? object_by_pid(p, id.get<long long>()) : nullptr;
                if (v == nullptr || v->type != UF_view_type)
                    return NX_ERR_DAMAGED_PART_FILE;
                l.views.push_back(v->index);
            }
            p->layouts.push_back(l);
        }
        if (record.contains("layout")) {
            p->current_layout = layout_index(p, record.at("layout").get<std::string>().c_str());
            if (p->current_layout < 0)
                return NX_ERR_DAMAGED_PART_FILE;
        }
    } catch (const json::exception &) {
        p->layouts.clear();
        p->current_layout = -1;
        return NX_ERR_DAMAGED_PART_FILE;
    }
    return 0;
}

}  // namespace nx

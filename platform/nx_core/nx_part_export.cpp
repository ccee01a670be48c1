// Exporting objects of the work part into another part (uf_part.h): a deep
// copy of the listed objects with what they cannot stand without (their
// views, members and matrices), each object's data, attributes and
// view-dependent states remapped onto the copies.
#include "platform/nx_core/nx_drf_data.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_core/nx_view_calls.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace nx;

namespace {

// The objects an export takes, in the source's creation order, and the
// listed ones it leaves behind.
struct ExportSet {
    std::vector<Object *> taken;
    std::vector<bool> in;  // by source slot
    std::vector<Object *> left;
};

void take(ExportSet &set, Object *o)
{
    if (o == nullptr || !o->alive || set.in[o->index])
        return;
    // PMI (its part's PMI record carries it) is left behind with the kinds
    // that cannot be transferred.
    if (!UF_OBJ_is_type_transferable(o->type) || is_pmi_object(o)) {
        if (std::find(set.left.begin(), set.left.end(), o) == set.left.end())
            set.left.push_back(o);
        return;
    }
    set.in[o->index] = true;
    set.taken.push_back(o);
    Part *p = o->part;
    if (o->type == UF_drawing_type) {
        take(set, sheet_view_of(o));
        for (Object *v : member_views_of(o))
            take(set, v);
    } else if (o->type == UF_view_type && is_member_view(o)) {
        take(set, member_drawing(o));
    } else if (o->type == UF_view_type && is_sheet_view(o)) {
        std::string sheet = name_of(o);
        Object *d = nullptr;
        if (drawing_by_name(p, sheet.substr(0, sheet.size() - 2).c_str(), &d) == 0)
            take(set, d);
    } else if (o->type == UF_group_type) {
        if (const ObjectList *list = list_of(o))
            for (Object *m : live_members(p, list->members))
                take(set, m);
    }
}

// The target part: loaded, read from its file, or made. `owned` when the
// export loaded or made it and unloads it after saving.
int target_part(const std::string &name, const Part *from, bool new_part, Part **to, bool *owned)
{
    *to = find_part_by_name(name);
    *owned = false;
    std::error_code ec;
    if (new_part) {
        if (*to != nullptr)
            return NX_ERR_PART_LOADED;
        if (std::filesystem::exists(name, ec))
            return NX_ERR_EXISTS;
        *to = create_part(name, from->units);
        add_part_furniture(*to);
        *owned = true;
        return 0;
    }
    if (*to != nullptr)
        return 0;
    int status = load_part_file(name, to);
    if (status != 0)
        return status;
    *owned = true;
    return 0;
}

// Copies one object's own data, display and attributes into `to`; its
// matrix comes along once per source matrix.
Object *copy_one(const Object *o, Part *to, std::map<const Object *, Object *> &matrices)
{
    Shape shape = shape_of(o);
    shape.matrix = nullptr;
    if (o->matrix != nullptr) {
        Object *&m = matrices[o->matrix];
        if (m == nullptr && (m = copy_one(o->matrix, to, matrices)) == nullptr)
            return nullptr;
        shape.matrix = m;
    }
    Object *c = create_object(to, shape);
    if (c == nullptr || set_object_name(c, name_of(o)) != 0)
        return nullptr;
    c->layer = o->layer, c->color = o->color, c->font = o->font;
    c->width = o->width, c->blank = o->blank;
    for (int a = o->attrs; a >= 0; a = attr_at(o->part, a).next)
        append_attr(to, &c->attrs, attr_value(o->part, attr_at(o->part, a)));
    return c;
}

// The data kept beside the objects, by slot, remapped onto the copies.
void copy_side_data(const Part *from, Part *to, const std::vector<Object *> &taken, const std::vector<Object *> &copy)
{
    std::vector<uint32_t> slot(from->count, NO_OBJECT);
    for (size_t i = 0; i < taken.size(); i++)
        slot[taken[i]->index] = copy[i]->index;
    auto mapped = [&](uint32_t s) { return s < slot.size() ? slot[s] : NO_OBJECT; };
    for (size_t i = 0; i < taken.size(); i++) {
        const Object *o = taken[i];
        Object *c = copy[i];
        auto vd = from->view_data.find(o->index);
        if (vd != from->view_data.end()) {
            ViewData data = vd->second;
            data.drawing = mapped(data.drawing);
            uint32_t source = mapped(data.source);
            if (source == NO_OBJECT && data.source != NO_OBJECT) {
                // The modelling view stays in the source: the target's own
                // view of that name stands for it.
                Object *same = find_view(to, name_of(object_at(from, data.source)).c_str());
                source = same != nullptr && same->part == to ? same->index : NO_OBJECT;
            }
            data.source = source;
            to->view_data[c->index] = data;
            note_member_view_change();
        }
        auto vl = from->view_layers.find(o->index);
        if (vl != from->view_layers.end())
            to->view_layers[c->index] = vl->second;
        auto edits = from->view_edits.find(o->index);
        if (edits != from->view_edits.end()) {
            // A copy: the states of the part written to may move as it grows.
            const std::vector<ViewEdit> states = edits->second;
            for (ViewEdit e : states)
                if ((e.view = mapped(e.view)) != NO_OBJECT)
                    to->view_edits[c->index].push_back(e);
        }
        auto list = from->object_lists.find(o->index);
        if (list != from->object_lists.end() && o->type == UF_group_type) {
            ObjectList &l = to->object_lists[c->index];
            for (uint32_t m : list->second.members)
                if (mapped(m) != NO_OBJECT)
                    l.members.push_back(mapped(m));
        }
        auto pattern = from->patterns.find(o->index);
        if (pattern != from->patterns.end())
            to->patterns[c->index] = pattern->second;
        if (from->drf != nullptr) {
            auto note = from->drf->notes.find(o->index);
            if (note != from->drf->notes.end()) {
                Note n = note->second;
                DrfPart &drf = drf_of(to);
                if (n.prefs < from->drf->sets.size())
                    n.prefs = intern_prefs(drf, from->drf->sets[n.prefs]);
                drf.notes[c->index] = n;
            }
        }
        copy_object_in_rows(o, c, slot);
    }
    // A note keeps its view by name: one left outside the export is none.
    if (to->drf != nullptr)
        for (Object *c : copy) {
            auto n = to->drf->notes.find(c->index);
            if (n != to->drf->notes.end() && !n->second.view.empty() &&
                find_view(to, n->second.view.c_str()) == nullptr)
                n->second.view.clear();
        }
}

}  // namespace

extern "C" logical UF_OBJ_is_type_transferable(int type)
{
    switch (type) {
    case UF_point_type:
    case UF_line_type:
    case UF_circle_type:
    case UF_conic_type:
    case UF_spline_type:
    case UF_pattern_type:
    case UF_group_type:
    case UF_drafting_entity_type:
    case UF_dimension_type:
    case UF_coordinate_system_type:
    case UF_matrix_type:
    case UF_view_type:
    case UF_drawing_type:
        return TRUE;
    default:
        return FALSE;
    }
}

extern "C" int UF_PART_export_with_options(const char *part_name, int n_objects, const tag_t *objects,
                                           const UF_PART_export_options_t *options)
{
    NX_ENTER_PART("UF_PART_export_with_options", p);
    if (n_objects <= 0 || objects == nullptr || options == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    if (options->params_mode < UF_PART_EXPORT_PARAMS_REMOVE ||
        options->params_mode > UF_PART_EXPORT_PARAMS_MAINTAIN_ALL ||
        options->expression_mode < UF_PART_EXPORT_EXP_SHALLOW || options->expression_mode > UF_PART_EXPORT_EXP_DEEP)
        return NX_ERR_BAD_ARGUMENT;
    std::string name = part_file_name(part_name);
    if (name.empty())
        return NX_ERR_BAD_FILE_NAME;
    if (name == p->file_name)
        return NX_ERR_BAD_ARGUMENT;
    ExportSet set;
    set.in.assign(p->count, false);
    for (int i = 0; i < n_objects; i++) {
        Object *o = nullptr;
        int status = live_object(objects[i], &o);
        if (status != 0)
            return status;
        if (o->part != p)
            return NX_ERR_BAD_ARGUMENT;
        take(set, o);
    }
    std::sort(set.taken.begin(), set.taken.end(), [](const Object *a, const Object *b) { return a->index < b->index; });
    Part *to = nullptr;
    bool owned = false;
    int status = target_part(name, p, options->new_part != FALSE, &to, &owned);
    if (status != 0)
        return status;
    if (to->units != p->units)
        status = NX_ERR_NOT_SUPPORTED;
    for (size_t i = 0; status == 0 && i < set.taken.size(); i++) {
        const Object *o = set.taken[i];
        if ((o->type == UF_drawing_type || o->type == UF_view_type) && drawing_or_view_named(to, name_of(o)))
            status = NX_ERR_EXISTS;
    }
    const bool was_modified = to->modified;
    std::vector<Object *> copies;
    std::map<const Object *, Object *> matrices;
    for (size_t i = 0; status == 0 && i < set.taken.size(); i++) {
        const Object *o = set.taken[i];
        // A listed matrix already copied for an earlier object is that copy.
        auto done = matrices.find(o);
        Object *c = done != matrices.end() ? done->second : copy_one(o, to, matrices);
        if (c == nullptr)
            status = NX_ERR_NO_MEMORY;
        else
            copies.push_back(c);
        if (c != nullptr && o->type == UF_matrix_type)
            matrices[o] = c;
    }
    if (status == 0) {
        copy_side_data(p, to, set.taken, copies);
        if (to->current_drawing == nullptr)
            for (Object *c : copies)
                if (c->type == UF_drawing_type) {
                    to->current_drawing = c;
                    break;
                }
        status = save_part_file(to, to->file_name);
        if (status == 0 || status == NX_ERR_BODIES_LEFT_OUT) {
            to->modified = false;
            to->saved_as = to->file_name;
        }
    } else if (!owned) {
        // A refused export leaves a loaded target as it was.
        for (Object *c : copies)
            if (c->alive)
                delete_object(c);
        for (auto &m : matrices)
            if (m.second != nullptr && m.second->alive)
                delete_object(m.second);
        to->modified = was_modified;
    }
    if (owned)
        destroy_part(to);
    if (status != 0)
        return status;
    return set.left.empty() ? 0 : UF_PART_EXPORT_NOT_TRANSFERABLE;
}

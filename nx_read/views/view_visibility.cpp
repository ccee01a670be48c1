// Per-view visibility of store entries, and the objects a model view
// shows through NX's object interface.
#include "nx_read/views/view_visibility.h"
#include "nx_read/views/view_vis_types.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/tag_map.h"
#include "platform/nx_assemblies/nx_open_assemblies.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace {

const int VIS_CODE = 20150109;
const int LAYMASK_CODE = 20141222;
const int ORIGINAL_LAYER = 9999;

struct vis_list {
    std::vector<tag_t> tags;
    std::unordered_set<tag_t> seen;
    void add(tag_t t)
    {
        tags.push_back(t);
        seen.insert(t);
    }
};

// A body occurrence of a component on its original layers brings the
// component's ditto onto the body's layer.
void add_component_of_body(tag_t body, gco_data *entries, int num_ents, vis_list *list)
{
    tag_t component = UF_ASSEM_ask_part_occurrence(body);
    if (component == NULL_TAG || nx_open::general_properties(component).layer_option != nx_open::LAYER_ORIGINAL)
        return;
    tag_t instance = UF_ASSEM_ask_inst_of_part_occ(component);
    int id = -1;
    if (find_gco_by_he_id(instance, entries, num_ents, DITTO, 0, &id) != 0 && translator_options.unique_occ)
        find_gco_by_tg_id(instance, entries, num_ents, DITTO, 0, &id);
    if (id < 0)
        return;
    UF_OBJ_disp_props_t props;
    if (UF_OBJ_ask_display_properties(body, &props) != 0)
        return;
    entries[id].header->layer_number = props.layer;
    list->add(component);
    progress_debug("INFO : Adding Ditto gco id %d (tag %d), layer %d to vis_tags for instance %d\n", id, (int)component,
                   props.layer, (int)instance);
}

// Dittos on the original layer take the first layer of a ditto of their
// detail that the view shows.
void add_original_layer_dittos(int view_id, tag_t view_tag, const std::vector<int> &mask, gco_data *entries,
                               int num_ents, vis_list *list)
{
    for (int i = 0; i < num_ents; i++) {
        gco_data &e = entries[i];
        if (e.header == nullptr || e.header->entity_type != DITTO || e.he_id <= 0 ||
            e.header->layer_number != ORIGINAL_LAYER || e.entity == nullptr)
            continue;
        int detail_id = ((ditto *)e.entity)->detail_id;
        if (detail_id < 0 || detail_id >= num_ents || entries[detail_id].entity == nullptr ||
            entries[detail_id].header == nullptr || entries[detail_id].header->entity_type != DETAIL)
            continue;
        const detail *d = (const detail *)entries[detail_id].entity;
        progress_debug("INFO :  Ditto gco id %d (tag %d), layer 'Original' ", i, (int)e.he_id);
        for (int k = 0; k < d->num_ents; k++) {
            int m = d->ents[k];
            if (m < 0 || m >= num_ents || entries[m].header == nullptr || entries[m].header->entity_type != DITTO)
                continue;
            int layer = entries[m].header->layer_number;
            if (layer < 1 || layer > (int)mask.size() || mask[layer - 1] != 1)
                continue;
            e.header->layer_number = layer;
            list->add((tag_t)e.he_id);
            add_3d_view_vis_attribute(num_ents, entries, i, view_id, view_tag, VIEW_VIS_VISIBLE);
            progress_debug(" - added to vis_tags");
            break;
        }
        progress_debug("\n");
    }
}

void add_dependent_objects(int view_id, tag_t view_tag, const char *view_name, gco_data *entries, int num_ents,
                           vis_list *list)
{
    progress_debug("INFO : START Cycling VIEW Dependent objects in view %d (%s)\n", (int)view_tag, view_name);
    tag_t object = NULL_TAG, last = NULL_TAG;
    const char *context = "UF_VIEW_cycle_objects (Dependent)";
    while (check_uf_status(context, UF_VIEW_cycle_objects(view_tag, 2, &object)) == 0 && object != NULL_TAG &&
           object != last) {
        context = "UF_VIEW_cycle_objects (dependent)";
        last = object;
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
        progress_info("   View %d dependent : object %d : %d,%d\n", (int)view_tag, (int)object, type, subtype);
        if (!is_view_vis_type_ug(type, subtype))
            continue;
        if (view_id > 0 && (type == UF_drafting_entity_type || type == UF_dimension_type)) {
            int id = -1;
            if (find_gco_by_he_id(object, entries, num_ents, DIMENSION2, 0, &id) == 0)
                add_3d_view_vis_attribute(num_ents, entries, id, view_id, view_tag, VIEW_VIS_DEPENDENT);
        }
        int displayable = 0;
        UF_OBJ_disp_props_t props;
        if (list->seen.count(object) || UF_OBJ_is_displayable(object, &displayable) != 0 || !displayable ||
            UF_OBJ_ask_display_properties(object, &props) != 0 || props.blank_status != UF_OBJ_NOT_BLANKED)
            continue;
        list->add(object);
        progress_debug("INFO : vis tag %d Type (%d, %d) on layer %d, visible = %d\n", (int)object, type, subtype,
                       props.layer, 1);
    }
    progress_debug("INFO : END Cycling VIEW DEPENDENT object in view %d (%s)\n", (int)view_tag, view_name);
}

}  // namespace

std::vector<int> view_layer_mask(gco_data *entries, int view_id, bool *has_mask)
{
    const Gco_attribute *a = view_id > 0 ? find_attribute_item(entries, view_id, LAYMASK_CODE, 'i', 1) : nullptr;
    if (has_mask != nullptr)
        *has_mask = a != nullptr;
    if (a == nullptr)
        return std::vector<int>(256, 1);
    std::vector<int> mask(a->count);
    for (int i = 0; i < a->count; i++)
        mask[i] = a->values[i].i;
    return mask;
}

int add_3d_view_vis_attribute(int, gco_data *entries, int id, int view_id, tag_t view_tag, int state)
{
    const attributes *a = entries[id].attributes;
    for (int i = 0; a != nullptr && i < a->count; i++) {
        const Gco_attribute &item = a->items[i];
        if (item.code != VIS_CODE || item.type != 'i' || item.count < 3 || item.values[0].i != view_id)
            continue;
        int had = item.values[2].i;
        const gco_data &v = entries[view_id];
        if (had == state)
            progress_debug(
                "INFO : attr QX_GCO_OBJ_3D_VIEW_VIS for view %d already exists for gco id %d with this "
                "state %d\n",
                view_id, id, state);
        else if (had == VIEW_VIS_HIDDEN && v.tg_id == -999)
            progress_debug(
                "INFO : attr QX_GCO_OBJ_3D_VIEW_VIS for view %d  (Section ClipSlice), gco id %d has state "
                "%d (NO change to %d)\n",
                view_id, id, had, state);
        else
            progress_debug("INFO : attr QX_GCO_OBJ_3D_VIEW_VIS for view %d, gco id %d has state %d (no change to %d)\n",
                           view_id, id, had, state);
        return 1;
    }
    const int32_t values[3] = {view_id, (int32_t)view_tag, state};
    return add_int_arr_attribute_k_u(entries, id, VIS_CODE, "QX_GCO_OBJ_3D_VIEW_VIS", 3, values, 'k') == 0 ? 0 : -1;
}

int get_3d_view_vis_state(int, gco_data *entries, int id, int view_id)
{
    const attributes *a = entries[id].attributes;
    for (int i = 0; a != nullptr && i < a->count; i++) {
        const Gco_attribute &item = a->items[i];
        if (item.code == VIS_CODE && item.type == 'i' && item.count >= 3 && item.values[0].i == view_id)
            return item.values[2].i;
    }
    return -1;
}

int find_gco_by_he_id(tag_t tag, gco_data *entries, int count, int entity_type, int start, int *id)
{
    *id = -1;
    if ((int32_t)tag <= 0)
        return -1;
    int found = find_gco_id_by_tag(entries, count, (int32_t)tag, entity_type);
    // The map gives the first entry of the tag; one before start means a
    // later one is looked for.
    for (int i = std::max(start, 0); found >= 0 && found < start && i < count; i++)
        if (entries[i].he_id == (int32_t)tag && entries[i].header != nullptr &&
            entries[i].header->entity_type == entity_type)
            found = i;
    if (found < start)
        return -1;
    *id = found;
    return 0;
}

int find_gco_by_tg_id(tag_t tag, gco_data *entries, int count, int entity_type, int start, int *id)
{
    *id = -1;
    // tg_id is no key of the tag map: a scan.
    for (int i = std::max(start, 0); i < count; i++)
        if (entries[i].header != nullptr && entries[i].header->entity_type == entity_type &&
            std::abs(entries[i].tg_id) == (int32_t)tag) {
            *id = i;
            return 0;
        }
    return -1;
}

int list_vis_objects_in_view(int view_id, tag_t view_tag, const char *view_name, int *n, tag_t **tags,
                             gco_data *entries, int num_ents)
{
    *n = 0;
    *tags = nullptr;
    if (translator_options.dev_debug)
        progress_info("DEBG : Begin list_vis_objects_in_view\n");
    std::vector<int> mask = view_layer_mask(entries, view_id, nullptr);
    vis_list list;
    if (make_displayed_view(view_tag, view_name) != 0) {
        progress_error("ERROR : View '%s' (tag %d) cannot be made the work view to list its objects\n", view_name,
                       (int)view_tag);
        return -1;
    }
    try {
        nx_open::view work = nx_open::work_view(nx_open::display_part());
        nx_open::fit_view(work.tag);
        std::vector<tag_t> visible = nx_open::view_visible_objects(work.tag);
        progress_debug("INFO : there are %d visible objects in view '%s'\n", (int)visible.size(), view_name);
        for (tag_t object : visible) {
            int type = 0, subtype = 0;
            if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0 || !is_view_vis_type_ug(type, subtype))
                continue;
            list.add(object);
            if (type == UF_solid_type && UF_ASSEM_is_occurrence(object))
                add_component_of_body(object, entries, num_ents, &list);
        }
        if (translator_options.use_assy_original_layer)
            add_original_layer_dittos(view_id, view_tag, mask, entries, num_ents, &list);
        add_dependent_objects(view_id, view_tag, view_name, entries, num_ents, &list);
    } catch (const nx_open::exception &e) {
        progress_error(
            "ERROR : Exception thrown in 'list_vis_objects_in_view' for view tag %d Message : %s Code : "
            "%d\n",
            (int)view_tag, e.message.c_str(), e.code);
        return -1;
    } catch (...) {
        progress_error("ERROR : Unknown Exception thrown for View Tag %d\n", (int)view_tag);
        return -1;
    }
    if (!list.tags.empty()) {
        *tags = (tag_t *)std::malloc(list.tags.size() * sizeof(tag_t));
        if (*tags == nullptr) {
            progress_error("ERROR : Error in allocation of the visible objects of view '%s'\n", view_name);
            return -1;
        }
        std::memcpy(*tags, list.tags.data(), list.tags.size() * sizeof(tag_t));
        *n = (int)list.tags.size();
    }
    if (translator_options.dev_debug)
        progress_info("DEBG : End list_vis_objects_in_view [0]\n");
    return 0;
}

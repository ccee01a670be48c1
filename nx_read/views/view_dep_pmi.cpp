// Which model views show which PMI items: every view of a part is asked
// for the objects it shows; the dimensions and notes already read are
// linked to the views showing them ("view_visible_pmi" both ways), or
// hidden in a view whose layers hide them; other objects read get the
// state "shown in this view", and drafting aids seen only in a view are
// read by stroking.
#include "nx_read/core/drafting_aid_stroke.h"
#include "nx_read/core/model_view_steps.h"
#include "nx_read/views/view_3d_read.h"
#include "nx_read/views/view_dep_ents.h"
#include "nx_read/views/view_vis_types.h"
#include "nx_read/views/view_visibility.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/entity_display.h"
#include "nx_read/core/object_count.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

const int AID_STROKED_SUBTYPE = 6;
// Room kept past the entry count for a drafting aid read by stroking.
const int STROKE_ROOM = 64;

// Each return of check_view_dependent_pmi passes its result through here, so the closing debug
// line is written whichever way the check ends; the value itself comes back unchanged.
int end_check(int result)
{
    if (translator_options.dev_debug)
        progress_info("DEBG : End check_view_dependent_pmi [%d]\n", result);
    return result;
}

// Two parallel arrays: ids[k] is the entry index of the object with tag tags[k]. Entries 7 and 9
// with tags 50 and 20 become tags {20, 50} and ids {9, 7}, which lets check_object find a tag by
// binary search.
struct pmi_table {
    std::vector<int> tags, ids;  // sorted together by tag
};

// Reads a drafting aid that only the view shows and links it to the view.
void read_stroked_aid(tag_t object, int subtype, gco_block *store, int view_id, const char *name)
{
    // Room has to be there before the reader writes past the counted entries. The entry array is
    // fetched from store again after this call, so no pointer into it is held across the growth.
    if (reserve_gco_entries(store, STROKE_ROOM) != 0) {
        progress_error("ERROR : No room in the store for the drafting aid %d seen in view %s\n", (int)object, name);
        return;
    }
    int fresh = store->num_ents;
    // The reader fills the entry at the index without counting it.
    int index = fresh;
    // On a failed read, or one that leaves no entity, num_ents is not raised here, so the slot at
    // fresh stays outside the counted entries.
    if (RD_drafting_aid2_stroke_UG(object, subtype, store->gco_data, &index) != 0 ||
        store->gco_data[fresh].entity == nullptr)
        return;
    // Counts the new entry, and keeps a higher count if one is already set: with fresh at 40 the
    // store ends with at least 41 entries.
    store->num_ents = std::max(store->num_ents, fresh + 1);
    int next = store->num_ents;
    add_ent_display_attrs_ug(object, store->gco_data, fresh, &next, DIMENSION2, "drafting aid", 0, -1, -1);
    progress_info("   - View VISIBLE pmi entity %d for view %s, gco id %d\n", fresh, name, view_id);
    link_view_pmi(store->gco_data, fresh, view_id);
}

// Sorts one visible object into one outcome: hidden or linked if it is a dimension already read,
// marked as shown if it is another entry, stroked if it is an aid without an entry. It works
// through store throughout, because the last outcome can grow the entry array in the middle of a
// view's object list.
void check_object(tag_t object, gco_block *store, int first, const pmi_table &table, int view_id, tag_t view,
                  const char *name, const std::vector<int> &mask)
{
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0 || !is_view_vis_type_ug(type, subtype))
        return;
    progress_debug("   View %d visible : object %d : %d,%d", (int)view, (int)object, type, subtype);
    // An object whose display cannot be read has no layer: not shown.
    int layer = 0;
    int displayable = 0;
    UF_OBJ_disp_props_t props;
    if (UF_OBJ_is_displayable(object, &displayable) == 0 && UF_OBJ_ask_display_properties(object, &props) == 0) {
        layer = props.layer;
        progress_debug(" Layer %d", layer);
    }
    // lower_bound gives the first tag not below the object's, so equality must still be tested.
    // dim stays -1 for an object that is not in the table.
    auto hit = std::lower_bound(table.tags.begin(), table.tags.end(), (int)object);
    int dim = hit != table.tags.end() && *hit == (int)object ? table.ids[hit - table.tags.begin()] : -1;
    // Layers count from 1 and the mask from 0, so layer 5 is looked up in mask[4]. Layer 0, left
    // when the display could not be read, and layers past the end of the mask take the same path
    // as a layer that is switched off.
    if (layer < 1 || layer > (int)mask.size() || mask[layer - 1] != 1) {
        progress_debug(" - is NOT on a visble layer\n");
        // Only dimensions get a record of being hidden. Any other object on a hidden layer is
        // dropped here, before the entry lookup and the stroking.
        if (dim >= 0)
            add_3d_view_vis_attribute(store->num_ents, store->gco_data, dim, view_id, view, VIEW_VIS_HIDDEN);
        return;
    }
    progress_debug("\n");
    if (dim >= 0) {
        progress_info("   Object %d is dimension2 : gco id %d\n", (int)object, dim);
        progress_info("   - View VISIBLE pmi entity %d for view %s, gco id %d\n", dim, name, view_id);
        link_view_pmi(store->gco_data, dim, view_id);
        return;
    }
    int gco_type = map_ug_type_to_gco(type);
    if (gco_type < 1)
        return;
    int id = -1;
    int count = store->num_ents;
    // A ditto holds the tags of its instance and its occurrence in he_id and tg_id, which one
    // where depending on unique_occ, so a miss on he_id is tried again on tg_id. Other types have
    // the one lookup only.
    if (find_gco_by_he_id(object, store->gco_data, count, gco_type, first, &id) != 0 && gco_type == DITTO)
        find_gco_by_tg_id(object, store->gco_data, count, gco_type, first, &id);
    // Entry 0 is not accepted as a hit, and neither is the -1 that id starts with.
    if (id >= 1 && id < count) {
        progress_debug("   - View visible entity %d (type %d) for view %s, gco id %d\n", (int)object, gco_type, name,
                       view_id);
        add_3d_view_vis_attribute(count, store->gco_data, id, view_id, view, VIEW_VIS_DEPENDENT);
        return;
    }
    // Reached only when no entry was found for the object, so an aid that already has an entry is
    // not stroked a second time.
    if (gco_type == DIMENSION2 && type == UF_drafting_entity_type && subtype == AID_STROKED_SUBTYPE)
        read_stroked_aid(object, subtype, store, view_id, name);
}

// The view's entry, read now when the views reader left it out; -1 when
// it has none.
int view_entry(tag_t view, const char *name, gco_block *store, int first)
{
    // The caller needs an index it can use at once, so a view without an entry is read here after
    // making room for it. A reader result of 0 or below becomes -1, which makes the caller skip
    // the view.
    int id = -1;
    if (find_gco_by_he_id(view, store->gco_data, store->num_ents, VIEW_3D, first, &id) == 0)
        return id;
    if (reserve_gco_entries(store, VIEW_3D_ROOM) != 0)
        return -1;
    id = RD_view_3d_UG(view, name, store);
    return id > 0 ? id : -1;
}

}  // namespace

int find_int_attribute_value(gco_data *entries, int id, int code, int value)
{
    const attributes *a = entries[id].attributes;
    for (int k = 0; a != nullptr && k < a->count; k++) {
        const Gco_attribute &row = a->items[k];
        // A row counts only if it holds a single integer: a row with the values 12 and 15 does not
        // match 12. This lets a caller ask whether one particular link is already there.
        if (row.code == code && row.type == 'i' && row.count == 1 && row.values[0].i == value)
            return -2;
    }
    return 0;
}

int check_view_dependent_pmi(tag_t part, gco_block *store, int first)
{
    const translator_option_state *o = &translator_options;
    if (o->dev_debug)
        progress_info("DEBG : Begin check_view_dependent_pmi\n");
    progress_info("INFO : Checking view dependent pmi in 3D views\n");
    first = std::max(first, 0);
    pmi_table table;
    try {
        std::vector<std::pair<int, int>> rows;
        for (int i = first; i < store->num_ents; i++) {
            const gco_data &e = store->gco_data[i];
            // The entry's he_id serves as the object tag in the table, so entries without a
            // positive one could not be matched and are left out.
            if (e.header != nullptr && e.header->entity_type == DIMENSION2 && e.header->usage == 'n' && e.he_id > 0)
                rows.emplace_back(e.he_id, i);
        }
        // Without any dimension entry no view is visited at all, so no shown state is set and no
        // aid is stroked either.
        if (rows.empty())
            return end_check(0);
        // Pairs sort by tag first and then by entry index, so if two entries share a tag the
        // lookup finds the lower index.
        std::sort(rows.begin(), rows.end());
        table.tags.reserve(rows.size());
        table.ids.reserve(rows.size());
        for (const auto &r : rows)
            table.tags.push_back(r.first), table.ids.push_back(r.second);
    } catch (const std::bad_alloc &) {
        translator_options.read_status = 1;
        progress_error("Memory allocation error - unable to check for view dependent pmi\n");
        return end_check(-1);
    }
    progress_debug("INFO : There are %d dimensions to check for view visibility\n", (int)table.tags.size());
    progress_debug("INFO : Cycling 3D views\n");
    tag_t view = NULL_TAG;
    const char *context = "UF_OBJ_cycle_objs_in_part (view type)";
    // view is both the current view and the cursor of the cycle: it starts as NULL_TAG, and the
    // call returns NULL_TAG after the last one. The body must leave it unchanged, or the continue
    // statements would resume from the wrong place.
    while (check_uf_status(context, UF_OBJ_cycle_objs_in_part(part, UF_view_type, &view)) == 0 && view != NULL_TAG) {
        context = "UF_OBJ_cycle_objs_in_part (visible )";
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if (check_uf_status("UF_OBJ_ask_name (for view)", UF_OBJ_ask_name(view, name)) != 0 || name[0] == '\0')
            continue;
        if (o->ignore_std_views && is_a_std_view(view, name, 1))
            continue;
        UF_VIEW_type_t type = 0;
        UF_VIEW_subtype_t subtype = 0;
        if (check_uf_status("UF_VIEW_ask_type", UF_VIEW_ask_type(view, &type, &subtype)) != 0)
            continue;
        if (type != 0) {
            progress_info("INFO : View %d name %s is not model type (type %d)\n", (int)view, name, (int)type);
            continue;
        }
        progress_info("INFO : 3D View - Tag %d name '%s', subtype %d\n", (int)view, name, (int)subtype);
        // May add an entry to the store, so it comes before the mask and the object list, which
        // are both taken from the current entries.
        int view_id = view_entry(view, name, store, first);
        if (view_id < 0)
            continue;
        if (make_work_view_for(view, name, "check_view_dependent_pmi") != 0)
            continue;
        // Built once per view and used for all its objects, since layer visibility can differ from
        // view to view.
        std::vector<int> mask;
        try {
            mask = view_layer_mask(store->gco_data, view_id, nullptr);
        } catch (const std::bad_alloc &) {
            return end_check(-1);
        }
        int n = 0;
        tag_t *objects = nullptr;
        if (list_vis_objects_in_view(view_id, view, name, &n, &objects, store->gco_data, store->num_ents) == 0)
            for (int k = 0; k < n; k++)
                check_object(objects[k], store, first, table, view_id, view, name, mask);
        // objects starts as null for each view, so this also holds when the listing fails without
        // handing back an array.
        std::free(objects);
    }
    return end_check(0);
}

// The store's 3D views written as NX model views, and the PMI a dimension
// names shown only in those views: erased from the views it does not name
// and from the eight standard views.
#include "nx_write/drawings/view_3d_pass.h"

#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "frame/log/run_log.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/drawings/view_3d_create.h"
#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

namespace {
// Makes the 3D views of a scope and then erases each model dimension from views that should not
// show it. create_pmi_3d_views_ug takes its ids from scope_of and makes the views first, because
// erasing needs their tags and final names. It then walks the dimensions in order, making named
// views that do not exist yet, and erases through erase_dimension. Dimensions must already have
// their NX tags, since those without one are skipped. The eight standard views are cleared last,
// in one call for all collected dimensions.
struct pmi_scope {
    std::vector<int> members;  // GCO ids examined, in order
    // True when the members come from one DETAIL; the usage filter is then off and views outside
    // the detail are ignored.
    bool detail = false;
};

// Scope 0 means the whole store, any other value the id of a DETAIL. A bad id or another entity
// type gives an empty list, and so no views. Member ids out of range are dropped here, so later
// code may index with them directly.
pmi_scope scope_of(gco_block *block, int scope)
{
    pmi_scope s;
    if (scope == 0) {
        for (int i = 0; i < block->num_ents; i++)
            s.members.push_back(i);
        return s;
    }
    s.detail = true;
    if (scope < 1 || scope >= block->num_ents)
        return s;
    const gco_data &e = block->gco_data[scope];
    const detail *d = (e.header && (e.header->entity_type == DETAIL)) ? static_cast<const detail *>(e.entity) : nullptr;
    for (int i = 0; d && d->ents && i < d->num_ents; i++)
        if (d->ents[i] >= 0 && d->ents[i] < block->num_ents)
            s.members.push_back(d->ents[i]);
    return s;
}

// Over the whole store only usage 'n' counts; a detail's own members are accepted with any usage.
bool taken(const gco_data &e, int type, bool detail)
{
    return e.he_id >= 0 && e.header && e.header->entity_type == type && (detail || e.header->usage == 'n');
}

// Gives an empty text instead of null, as the result goes straight into %s and uc6400.
const char *record_name(gco_block *block, int id)
{
    const view_3d *v = static_cast<const view_3d *>(block->gco_data[id].entity);
    return v && v->name ? v->name : "";
}

void report_erase_failure(int s, tag_t object, const char *view)
{
    progress_error("Error %d erasing dimension %d from view %s\n", s, (int)object, view);
    if (s == 1)
        progress_error("View does not exist\n");
    else if (s == 2)
        progress_error("Invalid character in view name\n");
    else if (s == 3) {
        int type = 0, subtype = 0;
        progress_error("Invalid object type  ");
        if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) == 0)
            progress_info(":ptype %d, stype %d\n", type, subtype);
        else
            progress_info(": type not available\n");
    }
}

// `report` decides whether a failed erase is logged. For a detail, erasing from the views a
// dimension does not name passes false, so failures there stay silent.
void erase_dimension(gco_block *block, int dim, int view, const pmi_scope &s, bool report)
{
    const gco_data &d = block->gco_data[dim];
    const char *name = record_name(block, view);
    if (s.detail && !report)
        progress_info("Blank %d from view %s\n", (int)d.tg_id, name);
    // The view is addressed by name, so the record must already carry the name create_3d_view_ug
    // finally saved it under.
    int status = uc6400(name, (tag_t)d.tg_id);
    if (!s.detail)
        progress_info("Blank %d (he_id %d) gco_id %d (type %d) from new view %s)\n", (int)d.tg_id, d.he_id, dim,
                      d.header->entity_type, name);
    else if (report)
        progress_info("Blank %d from new view %s\n", (int)d.tg_id, name);
    if (status != 0 && report)
        report_erase_failure(status, (tag_t)d.tg_id, name);
}

// The views a dimension names, in list order; stops at the first value that
// is no single integer.
std::vector<int> named_views(const gco_data &e, bool *any)
{
    // `any` separates a dimension that names no view, which is left alone in the 3D views, from
    // one that does. It becomes true even if the id later proves to be no 3D view.
    std::vector<int> ids;
    *any = false;
    const attributes *list = e.attributes;
    for (int i = 0; list && list->items && i < list->count; i++) {
        const Gco_attribute &a = list->items[i];
        if (a.code != ATTR_VIEW_VISIBLE_PMI)
            continue;
        if (a.type != 'i' || a.count != 1 || !a.values)
            break;
        *any = true;
        ids.push_back(a.values[0].i);
    }
    return ids;
}
}  // namespace

// Standard views the part lacks are skipped. Drafting is entered once, at the first view found.
int blank_pmi_from_std_views(const tag_t *objects, int count)
{
    static const char *const order[] = {"Isometric", "Trimetric", "Bottom", "Front", "Left", "Right", "Top", "Back"};
    try {
        bool first = true;
        for (const char *name : order) {
            tag_t view = NULL_TAG;
            if (UF_VIEW_ask_tag_of_view_name(name, &view) != 0 || view == NULL_TAG)
                continue;
            uc6449(name);
            if (first) {
                nx_open::application_switch("UG_APP_DRAFTING");
                nx_open::enter_drafting(UF_PART_ask_display_part());
                first = false;
            }
            for (int i = 0; i < count; i++)
                nx_open::erase_in_view(view, objects[i]);
        }
    } catch (const nx_open::exception &ex) {
        progress_error("ERROR : Exception thrown in 'blank_pmi_from_std_views' Message : %s Code : %d\n",
                       ex.message.c_str(), ex.code);
    } catch (...) {
        progress_error("ERROR : Unknown Exception thrown in 'blank_pmi_from_std_views'\n");
    }
    // Has its own try block, so the switch back to modeling is attempted even after an exception
    // above, and its own failure is ignored.
    try {
        nx_open::application_switch("UG_APP_MODELING");
    } catch (...) {
    }
    return 0;
}

// Returns 0 in every case; failures show only in the log.
int create_pmi_3d_views_ug(gco_block *block, int scope)
{
    if (!block)
        return 0;
    pmi_scope s = scope_of(block, scope);
    std::vector<int> views;
    std::unordered_set<int> in_scope_views;
    for (int id : s.members)
        if (taken(block->gco_data[id], VIEW_3D, s.detail)) {
            views.push_back(id);
            in_scope_views.insert(id);
        }
    if (views.empty())
        return 0;
    char name[400] = "";
    int made = 0;
    for (int id : views) {
        gco_data &e = block->gco_data[id];
        if (e.entity && e.tg_id <= 0 && create_3d_view_ug(block, id, &made, name) > 0)
            progress_info("INFO : 3D View '%s' created\n", record_name(block, id));
    }
    std::vector<int> done;
    std::vector<tag_t> pmi;
    for (int dim : s.members) {
        gco_data &d = block->gco_data[dim];
        // Only model dimensions that NX already holds are handled, as there is nothing to erase
        // without a tag.
        if (!taken(d, DIMENSION2, s.detail) || d.header->realm != 'm' || d.tg_id <= 0)
            continue;
        pmi.push_back((tag_t)d.tg_id);
        bool any = false;
        std::unordered_set<int> shown;
        for (int v : named_views(d, &any)) {
            if (v < 0 || v >= block->num_ents || !block->gco_data[v].header ||
                block->gco_data[v].header->entity_type != VIEW_3D) {
                progress_warning("WARNING : dimension (gco id %d) names view %d, which is no 3D view: ignored\n", dim,
                                 v);
                continue;
            }
            // For the whole store this test is off, so a named view that the usage filter left out
            // is still made here.
            if (s.detail && !in_scope_views.count(v))
                continue;
            if (create_3d_view_ug(block, v, &made, name) <= 0)
                continue;
            // A view made just now was not there when the earlier dimensions were handled. None of
            // them led to its creation, so all are erased from it.
            if (made == 1)
                for (int earlier : done)
                    if (block->gco_data[earlier].tg_id > 0)
                        erase_dimension(block, earlier, v, s, true);
            shown.insert(v);
        }
        // With views 3, 5 and 8 and a dimension naming only 5, it is erased from 3 and 8. If all
        // its ids were ignored, `shown` is empty and it is erased from every written view in the
        // list.
        if (any)
            for (int v : views)
                if (block->gco_data[v].tg_id > 0 && !shown.count(v))
                    erase_dimension(block, dim, v, s, !s.detail);
        done.push_back(dim);
    }
    // The list also holds dimensions that name no view, so these leave the standard views too.
    if (!pmi.empty())
        blank_pmi_from_std_views(pmi.data(), (int)pmi.size());
    return 0;
}

// Entities hidden in a written 3D view: the view takes its layer mask and
// every entity its visibility bitmask marks is erased from it, with all the
// bodies written for it; a component NX cannot erase is hidden instead.
#include "nx_write/drawings/view_3d_pass.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"
#include "nx_write/drawings/view_3d_create.h"
#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

namespace {
// Attribute code of a VIEW_3D's own layer list, which set_layers reads as one integer per layer.
const int QX_GCO_VIEW_3D_LAYMASK = 20141222;
// Attribute code whose integers erase_entity uses as NX tags, one per extra body written for the
// entity.
const int ATTR_MULT_BODIES_CREATED = 20190226;
const int OCCURRENCE_TYPE = 63, OCCURRENCE_SUBTYPE = 1;

// Bits the view's mask holds (0 without a mask).
int mask_bits(const attributes *list)
{
    // The first entry with the right code and at least two values decides. Its first value is the
    // bit count, and a negative count reads as 0, so the caller's loop over ids does not run.
    for (int i = 0; list && list->items && i < list->count; i++) {
        const Gco_attribute &a = list->items[i];
        if (a.code == ATTR_VIEW_VIS_BITMASK && a.count >= 2 && a.values)
            return a.values[0].i > 0 ? a.values[0].i : 0;
    }
    return 0;
}

// Only the presence of the code counts, not its values; a null list gives false.
bool has_code(const attributes *list, int code)
{
    for (int i = 0; list && list->items && i < list->count; i++)
        if (list->items[i].code == code)
            return true;
    return false;
}

// Layers of the view called name: the view's own list if it has one, otherwise all 256 on. A
// failure is logged and goes no further, so the erasing that follows still runs.
void set_layers(gco_block *block, int id, const char *name)
{
    int32_t *mask = nullptr;
    int n = get_int_attribute_by_code(block->gco_data, id, QX_GCO_VIEW_3D_LAYMASK, &mask);
    // The attribute's buffer belongs to this function and is released with free on return; a
    // pointer still null needs no release.
    std::unique_ptr<int32_t, decltype(&free)> owner(mask, &free);
    int layers[256];
    // With n = 3 and mask {1, 0, 5} the layers become 1, 0, 1 and the other 253 are 0. With n = 0
    // every layer is 1.
    for (int i = 0; i < 256; i++)
        layers[i] = n > 0 ? (i < n && mask[i] != 0) : 1;
    int s = uc6447(name, n > 0 ? 2 : 1, layers);
    if (s != 0)
        progress_error(n > 0 ? "Error %d setting laymask vis on view '%s'\n"
                             : "Error %d setting GLOBAL laymask vis on view '%s'\n",
                       s, name);
}

// Erases one entity from the named view: first the extra bodies written for it, then its own tag.
// The caller has checked that the entity has a header and a positive tag.
void erase_entity(gco_block *block, int id, const char *view, bool pmi_view)
{
    const gco_data &e = block->gco_data[id];
    int32_t *bodies = nullptr;
    int n = get_int_attribute_by_code(block->gco_data, id, ATTR_MULT_BODIES_CREATED, &bodies);
    std::unique_ptr<int32_t, decltype(&free)> owner(bodies, &free);
    progress_debug("Blank gco id %d (tag %d), type %d from view %s\n", id, (int)e.tg_id, e.header->entity_type, view);
    // The status of these calls is not looked at; only the entity's own tag below is reported on.
    for (int i = 0; i < n; i++)
        uc6400(view, (tag_t)bodies[i]);
    // In a view carrying ATTR_VIEW_VISIBLE_PMI only the extra bodies are erased, and the entity's
    // own tag is left alone.
    if (pmi_view)
        return;
    int s = uc6400(view, (tag_t)e.tg_id);
    if (s == 0)
        return;
    // The type serves the component test and the log line. When NX cannot give it, the pair is -1,
    // -1 and cannot match an occurrence.
    int type = -1, subtype = -1;
    if (UF_OBJ_ask_type_and_subtype((tag_t)e.tg_id, &type, &subtype) != 0)
        type = subtype = -1;
    // A DITTO written as a component is hidden through the builder instead. The log line below is
    // still written, with the status of the erase and not of the hiding.
    if (e.header->entity_type == DITTO && type == OCCURRENCE_TYPE && subtype == OCCURRENCE_SUBTYPE)
        hide_instance_in_view(NULL_TAG, (tag_t)e.tg_id);
    const char *format = "ERROR %d erasing gco ent %d (tag %d, he_id = %d), type %d (%d %d) from view '%s'\n";
    // Status 3 goes to the debug log only; any other non-zero status is logged as an error.
    if (s == 3)
        progress_debug(format, s, id, (int)e.tg_id, e.he_id, e.header->entity_type, type, subtype, view);
    else
        progress_error(format, s, id, (int)e.tg_id, e.he_id, e.header->entity_type, type, subtype, view);
}
}  // namespace

// Second way to make a view the work view, used when the UF calls fail. The new view is found by
// view_name, so that must be the name NX knows it by. Gives 0 also when the view already is the
// work view, and -1 after an exception, none of which leaves this function.
int change_work_view(tag_t view, const char *view_name)
{
    try {
        tag_t part = UF_PART_ask_display_part();
        nx_open::view work = nx_open::work_view(part);
        tag_t uf_work = NULL_TAG;
        check_uf_status("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&uf_work));
        progress_debug("INFO : Current work view (Tag %d) is '%s'\n", (int)view, work.name.c_str());
        if (work.tag == view)
            return 0;
        progress_debug("INFO : Current View Layout '%s'\n", nx_open::current_layout(part).name.c_str());
        progress_debug("INFO : Current work view (Tag %d) is '%s'\n", (int)work.tag, work.name.c_str());
        nx_open::view wanted = nx_open::find_modeling_view(part, view_name);
        nx_open::replace_view(part, work.tag, wanted.tag, false);
        progress_debug("INFO : New work view (Tag %d) is '%s'\n", (int)wanted.tag, wanted.name.c_str());
    } catch (const nx_open::exception &ex) {
        progress_error("ERROR : Exception thrown in 'change_work_view' Message : %s Code : %d\n", ex.message.c_str(),
                       ex.code);
        return -1;
    } catch (...) {
        progress_error("ERROR : Unknown Exception thrown in 'change_work_view'\n");
        return -1;
    }
    return 0;
}

// The first argument is not used: the builder is given the display part and the component, but no
// view. Exceptions are logged and become -1, so one component that cannot be hidden does not stop
// the pass.
int hide_instance_in_view(tag_t, tag_t component)
{
    try {
        nx_open::hide_components_builder b = nx_open::create_hide_components_builder(UF_PART_ask_display_part());
        b.components.push_back(component);
        b.commit();
        b.destroy();
    } catch (const nx_open::exception &ex) {
        progress_error("ERROR : Exception thrown in 'hide_instance_in_view' Message : %s Code : %d\n",
                       ex.message.c_str(), ex.code);
        return -1;
    } catch (...) {
        progress_error("ERROR : Unknown Exception thrown in 'hide_instance_in_view'\n");
        return -1;
    }
    return 0;
}

// For each written VIEW_3D: make it the work view, set its layers, then erase the entities its
// bitmask marks. Failures are logged on the way and the result is 0 in every case; the second
// argument is not used.
int process_ent_visibility_in_3d_views(gco_block *block, int)
{
    for (int v = 0; block && v < block->num_ents; v++) {
        const gco_data &view = block->gco_data[v];
        // A tag of 0 or less means the view was not written, and without attributes there is no
        // mask to apply.
        if (view.he_id < 0 || !view.header || view.header->entity_type != VIEW_3D || view.header->usage != 'n' ||
            view.tg_id <= 0 || !view.attributes || !view.entity)
            continue;
        const view_3d *r = static_cast<const view_3d *>(view.entity);
        const char *name = r->name ? r->name : "";
        char nx_name[UF_OBJ_NAME_BUFSIZE] = "";
        if (UF_OBJ_ask_name((tag_t)view.tg_id, nx_name) == 0 && nx_name[0]) {
            tag_t work = NULL_TAG;
            bool failed = check_uf_status("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work)) != 0;
            // uc6449 is called only if the work view could be asked and is a different one. A
            // failure of either call leads to change_work_view.
            if (!failed && work != (tag_t)view.tg_id && uc6449(nx_name) != 0) {
                progress_debug(
                    "INFO : Unable to change work view to '%s' [in process_ent_visibility_in_3d_views], "
                    "attempting alt method\n",
                    nx_name);
                failed = true;
            }
            if (failed && change_work_view((tag_t)view.tg_id, nx_name) == 0)
                progress_debug("INFO : Alt method worked, work view set to '%s'\n", nx_name);
        }
        set_layers(block, v, name);
        // One pass over the bits the mask holds, never beyond them.
        const int bits = mask_bits(view.attributes);
        const bool pmi_view = has_code(view.attributes, ATTR_VIEW_VISIBLE_PMI);
        // A bit's index is a GCO id. With 100 bits and 250 entities, ids 0 to 99 are tested and
        // the rest stay shown; with 100 bits and 40 entities the loop ends at id 39.
        for (int id = 0; id < bits && id < block->num_ents; id++) {
            const gco_data &e = block->gco_data[id];
            // Views are not erased from views, and entities without an NX tag have nothing to
            // erase. A DITTO passes whatever its usage; other types need usage 'n'.
            if (e.he_id < 0 || !e.header || e.header->entity_type == VIEW_3D || e.tg_id <= 0 ||
                (e.header->usage != 'n' && e.header->entity_type != DITTO))
                continue;
            if (is_ent_erased_in_view(view.attributes, id))
                erase_entity(block, id, name, pmi_view);
        }
    }
    return 0;
}

// Component services of the assembly walk, most of them through NX's
// object interface, whose failures are caught here and written to
// standard output as NX Open reports them.
#include "nx_read/views/component_services.h"
#include "nx_read/views/feature_lists.h"
#include "nx_read/views/info_listing.h"
#include "nx_read/views/part_structure.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_detail.h"
#include "gco/store/store.h"
#include "nx_read/core/part_data.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_assemblies/nx_open_assemblies.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Answers questions about components for the assembly walk and prepares a ditto's mass properties.
// Components are asked through the object interface inside try blocks; a thrown error is printed
// and the function still returns 0, so callers learn the outcome from the output argument. The
// body colour check instead walks a detail's store entries and puts UF calls to the body tags kept
// there. The mass property step collects an occurrence's solids, applies them to a ditto entry and
// returns a status that can fail.
bool own_colour(int colour)
{
    return colour != default_obj_colour && colour != create_obj_colour;
}

// Whether the body carries a colour of its own. The stand-in has no
// bodies yet, so neither their faces nor their features are asked.
bool body_has_own_colour(tag_t body)
{
    int displayable = 0;
    UF_OBJ_disp_props_t props{};
    // The chain stops at the first failure, so a body that is not displayable, or whose properties
    // cannot be read, counts as having no colour of its own. A colour equal to default_obj_colour
    // or create_obj_colour counts as none too.
    return check_uf_status("UF_OBJ_is_displayable", UF_OBJ_is_displayable(body, &displayable)) == 0 && displayable &&
           check_uf_status("UF_OBJ_ask_display_properties", UF_OBJ_ask_display_properties(body, &props)) == 0 &&
           own_colour(props.color);
}

}  // namespace

int ask_part_occ_colour(tag_t part_occ, bool *specific)
{
    *specific = false;
    try {
        nx_open::component_properties props = nx_open::general_properties(part_occ);
        *specific = props.specific_color;
    } catch (const nx_open::exception &e) {
        printf("ERROR : Exception thrown in 'ask_part_occ_colour' for part occ tag %d Message : %s Code : %d\n",
               (int)part_occ, e.message.c_str(), e.code);
    } catch (...) {
        printf("ERROR : Unknown Exception thrown for Part Occ Tag in 'ask_part_occ_colour'%d", (int)part_occ);
    }
    return 0;
}

int detail_has_own_body_colour(int ditto_index, gco_block *store, int detail_index, int *linked)
{
    int result = -1;
    *linked = 0;
    gco_data *entries = store->gco_data;
    const detail *rd = (const detail *)entries[detail_index].entity;
    // The loop ends at the first body with its own colour. Two solids, the first in a default
    // colour and the second in its own, take result from -1 to 0 and then to 1.
    for (int k = 0; rd && k < rd->num_ents && result != 1; k++) {
        int m = rd->ents[k];
        // References outside 0 to ditto_index - 1 and entries without a header are passed over
        // before the header is read.
        if (m >= ditto_index || m < 0 || !entries[m].header)
            continue;
        int type = entries[m].header->entity_type;
        if (type != BREPSOL && type != OPENSOL)
            continue;
        if (result == -1)
            result = 0;
        tag_t body = (tag_t)entries[m].he_id;
        progress_debug("INFO : Detail %d contains body (tag %d, %d), gco id %d\n", detail_index, (int)body,
                       abs(entries[m].tg_id), m);
        if (body_has_own_colour(body))
            result = 1;
    }
    return result;
}

int get_component_layer(tag_t part_occ, int *layer)
{
    try {
        nx_open::component_properties props = nx_open::general_properties(part_occ);
        progress_info("INFO :  part occ tag (%d) LayerOption = %d, PropsLayer = %d\n", (int)part_occ,
                      props.layer_option, props.layer);
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(part_occ, &type, &subtype);
        progress_debug("tag (%d) is type, subtype %d, %d\n", (int)part_occ, type, subtype);
        UF_OBJ_disp_props_t disp{};
        if (check_uf_status("UF_OBJ_ask_display_properties occ tag", UF_OBJ_ask_display_properties(part_occ, &disp)) ==
            0)
            progress_info("The layer of the part occ tag (%d) is %d\n", (int)part_occ, disp.layer);
        char value[INFO_LISTING_LINE] = "";
        // Only a component whose objects keep their own layers lists its
        // layer as "Original"; any other shows the number it is on.
        if (get_info_listing_value(part_occ, "Layer", value) == 1) {
            progress_debug("The layer of the part occ is %s\n", value);
            // The caller's layer is written here and nowhere else, so it must hold a usable value
            // before the call. The comparison covers the first 8 characters, so text after
            // Original does not matter.
            if (strncmp(value, "Original", 8) == 0)
                *layer = ORIGINAL_LAYERS;
        }
    } catch (const nx_open::exception &e) {
        printf("ERROR : Exception thrown in 'get_component_layer' for tag %d Message : %s Code : %d\n", (int)part_occ,
               e.message.c_str(), e.code);
    } catch (...) {
        printf("ERROR : Unknown Exception thrown for Part Occ Tag in 'get_component_layer'%d\n", (int)part_occ);
    }
    return 0;
}

int apply_ditto_mprops_ug(tag_t part_occ_local, gco_block *store, int ditto_index)
{
    const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    int capacity = 50, count = 0;
    tag_t *list = (tag_t *)malloc((size_t)capacity * sizeof(tag_t));
    if (!list) {
        progress_warning("Warning - Unable to process Val Props due to memory loss\n");
        return -1;
    }
    // The list and its capacity go in by address, so the block may be replaced when 50 tags are
    // too few; list is then still the pointer to free below.
    int status = collect_occ_solids_ug(part_occ_local, &count, &list, &capacity);
    // With no solids found the status stays 0 and this step applies nothing to the ditto.
    if (status == 0 && count > 0)
        status = apply_mprops_ug(store->gco_data, ditto_index, count, list);
    double values[5] = {0, 0, 0, 0, 0};
    progress_debug("apply_ditto_valprops ditto %d  check properties\n", ditto_index);
    // Runs whatever the status so far, and its values are just logged; the returned status comes
    // from the two steps above.
    calc_ditto_valprops(store->gco_data, ditto_index, values, 0, identity);
    progress_debug("             %f, %f,  %f, %f, %f\n", values[0], values[1], values[2], values[3], values[4]);
    progress_debug("apply_ditto_valprops ditto %d  end\n", ditto_index);
    free(list);
    return status;
}

int set_active_display_part(tag_t, const char *path)
{
    if (translator_options.dev_debug)
        progress_info("DEBG : Begin set_active_display_part\n");
    try {
        // The part is found by its path, with a null path passed on as an empty string; a failure
        // is printed and the function still returns 0.
        tag_t part = nx_open::find_part(path ? path : "");
        nx_open::set_active_display(part);
    } catch (const nx_open::exception &e) {
        printf("ERROR : Exception thrown in 'set_active_display_part' : Message : %s Code : %d\n", e.message.c_str(),
               e.code);
    } catch (...) {
        printf("ERROR : Unknown Exception thrown for set_active_display_part \n");
    }
    if (translator_options.dev_debug)
        progress_info("DEBG : End set_active_display_part [0]\n");
    return 0;
}

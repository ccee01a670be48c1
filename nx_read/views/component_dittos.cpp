// Component dittos of the assembly walk.
#include "nx_read/views/component_dittos.h"
#include "nx_read/views/component_services.h"
#include "nx_read/views/feature_lists.h"
#include "nx_read/views/component_data.h"
#include "nx_read/views/part_structure.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/entity_display.h"
#include "nx_read/core/output_packaging.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Turns one component instance met in the assembly walk into a ditto entry that places the
// component's detail in the store. Names and the reference set come from the part occurrence, the
// placement matrix from the instance. The detail is looked up by part and reference set, and then
// either an existing ditto is moved (promotions) or a new entry is appended and given its header,
// attributes, colour and name. The displayed part is switched on the way and has to be back on the
// walked part before the walk continues. The returned step tells the walk to go on, to end, or
// that building the entry failed.
void debug_matrix(const double *m, int n, const char *format)
{
    for (int i = 0; i < n; i++) {
        progress_debug(format, i, m[i]);
        // Indices 2, 5 and 8 end a row, so nine values print as a 3 x 3 block.
        if (i % 3 == 2)
            progress_continue("\n");
    }
}

// The reference set the walk recorded the component under: the force and
// facet overrides, then the single reference set that may have replaced it.
int lookup_detail(const component_data &d, tag_t part_occ, int *detail_id)
{
    translator_option_state *o = &translator_options;
    std::string rs = d.refset;
    // The forced set replaces whatever the component names, except "Empty" and "None": with
    // "SOLID" forced, "BODY" becomes "SOLID" while "None" stays. The facet override is looked at
    // only when the forced one did not apply.
    if (o->force_ref_set && o->force_ref_set[0] && rs != o->force_ref_set && rs != "Empty" && rs != "None")
        rs = o->force_ref_set;
    else if (o->facet_ref_set && o->facet_ref_set[0] && rs == "FACET")
        rs = o->facet_ref_set;
    int kind = find_part_struc_detail(d.part_name, part_occ, rs.c_str(), detail_id, true);
    // Each further lookup runs only while the result is still negative, so the first match wins.
    // The last one repeats the overridden name without the extra argument.
    if (kind < 0 && o->single_ref_set && o->single_ref_set[0])
        kind = find_part_struc_detail(d.part_name, part_occ, o->single_ref_set, detail_id, true);
    if (kind < 0)
        kind = find_part_struc_detail(d.part_name, part_occ, rs.c_str(), detail_id);
    return kind;
}

// Whether the detail is the source body of a LINKED_BODY feature.
bool is_linked_body_detail(int detail_id)
{
    for (const extract_body &x : feature_extract_bodies)
        if (x.detail_id == detail_id && x.extract_name.rfind("LINKED_BODY", 0) == 0)
            return true;
    return false;
}

// The colour index of the ditto: 0 for none of its own.
int ditto_colour(tag_t part_occ, int occ_colour, int index, gco_block *store, int detail_id, const char *name)
{
    // The entry at `index` must already hold its ditto when this is called, because the store and
    // the index are handed on to detail_has_own_body_colour.
    translator_option_state *o = &translator_options;
    bool specific = false;
    ask_part_occ_colour(part_occ, &specific);
    // The occurrence's display colour counts only when NX reports it as specific to the
    // occurrence; otherwise the ditto gets none.
    int c = specific ? occ_colour : 0;
    if (c != 0)
        progress_debug("INFO : Instance colour set (%d) for '%s', part occ = %d\n", c, name, (int)part_occ);
    else
        progress_debug("INFO : No Instance colour set for '%s', part occ = %d\n", name, (int)part_occ);
    if (c == 0)
        return 0;
    int linked = 0;
    // Mode 0 lets a detail with body colours of its own win over the instance colour. Mode 1 keeps
    // the instance colour. Mode 2 drops it when it equals the creation colour, or when the detail
    // has its own colours and the linked count is above zero. Any other value keeps it.
    if (o->instance_colour == 0) {
        if (detail_has_own_body_colour(index, store, detail_id, &linked) == 1)
            c = 0;
    } else if (o->instance_colour == 1) {
        progress_debug("INFO : setting instance %d, name '%s' colour to %d\n", (int)part_occ, name, c);
    } else if (o->instance_colour == 2) {
        if (c == create_obj_colour) {
            c = 0;
            progress_debug("INFO :  instance %d, name '%s' colour  %d - is default NX create colour - using body col\n",
                           (int)part_occ, name, c);
        } else if (detail_has_own_body_colour(index, store, detail_id, &linked) == 1 && linked > 0) {
            c = 0;
        }
    }
    return c;
}

}  // namespace

// Runs its checks from cheap to costly and adds nothing to the store until a detail is known, so
// the early returns leave no entry behind. Where an NX status is stored in walked->nx_status, the
// walk is ended with it.
int place_component_ditto(tag_t inst, tag_t part_occ, walked_part *walked, gco_block *store)
{
    translator_option_state *o = &translator_options;
    bool trace = walk_trace();
    if (trace) {
        progress_debug("UF_ASSEM_ask_inst_of_part_occ gives inst = %d\n", (int)inst);
        progress_debug("INFO: cycling part %d, instance = %d\n", (int)walked->part, (int)inst);
    }
    int type, subtype, layer, show, colour, font, width;
    get_ug_display_info(inst, &type, &subtype, &layer, &show, &colour, &font, &width);
    progress_debug("INFO: ptype = %d, stype = %d col = %d, layer = %d, for instance %d, show = %d\n", type, subtype,
                   colour, layer, (int)inst, show);
    if (trace && type != UF_occ_instance_type)
        progress_debug("INFO : Instance is not type UF_occ_instance_type (68)\n");
    // This second call overwrites the instance's values: the type test, the layer and the colour
    // used below are those of the part occurrence.
    get_ug_display_info(part_occ, &type, &subtype, &layer, &show, &colour, &font, &width);
    progress_debug("INFO: ptype = %d, stype = %d col = %d, layer = %d, for part_occ %d, show = %d\n", type, subtype,
                   colour, layer, (int)part_occ, show);
    if (o->use_assy_original_layer)
        get_component_layer(part_occ, &layer);
    // A hidden occurrence (show other than 1) passes only when the noshow option is 1.
    if (type != 63 || !(show == 1 || o->noshow == 1))
        return DITTO_STEP_GO_ON;
    UF_PART_load_status_t ls;
    int status = UF_ASSEM_ensure_child_loaded(inst, &ls);
    // Freed before the status is tested, so the load status is released on the failing path too.
    UF_PART_free_load_status(&ls);
    if (status != 0)
        return DITTO_STEP_GO_ON;
    // `placed` is filled from the instance and supplies matrix and origin; `named` is filled from
    // the part occurrence and supplies part name, reference set and instance name.
    component_data placed, named;
    if ((status = ask_component(inst, &placed)) != 0) {
        walked->nx_status = status;
        progress_error("Error obtaining component origin data for ditto\n");
        return DITTO_STEP_END_WALK;
    }
    if ((status = ask_component(part_occ, &named)) != 0) {
        walked->nx_status = status;
        progress_error("Error obtaining component data for ditto\n");
        return DITTO_STEP_END_WALK;
    }
    if (strcmp(named.refset, "Empty") == 0) {
        progress_debug("Part %s refset name %s instance ignored as refset = Empty\n", named.part_name, named.refset);
        progress_debug("EMPTY PART FOUND FOR DITTO PROCESSING- CHECK COMPONENT processing\n");
        return DITTO_STEP_GO_ON;
    }
    if (g_run_log.progress_debug_enabled) {
        progress_debug("UF_ASSEM_ask_component_data for Component (part_occ = %d, inst = %d):\n", (int)part_occ,
                       (int)inst);
        progress_debug("Refset_name = '%s'\n", named.refset);
        progress_debug("part_name = %s, instance_name = %s\n", named.part_name, named.name);
        progress_debug("Origin = %f %f %f\n", placed.origin[0], placed.origin[1], placed.origin[2]);
        progress_debug("tra = :\n");
        debug_matrix(placed.matrix, 9, " (%d) %f");
        progress_debug("transform = :\n");
        for (int r = 0; r < 4; r++) {
            for (int c = 0; c < 4; c++)
                progress_debug("  %f", placed.transform[r][c]);
            progress_continue("\n");
        }
    }
    // The component's part is made the displayed part for the reference set search. With no
    // reference set, or "None", the switch is not needed.
    if (named.refset[0] && strcmp(named.refset, "None") != 0) {
        tag_t component = UF_PART_ask_part_tag(named.part_name);
        if (component == NULL_TAG) {
            progress_error("ERROR : getting instance part tag\n");
            return DITTO_STEP_END_WALK;
        }
        if (trace)
            progress_debug("INFO : Partname (%s) has tag (%d) and ref_set (%s)\n", named.part_name, (int)component,
                           named.refset);
        if (check_uf_status("Setting the displayed part", UF_PART_set_display_part(component)) != 0) {
            progress_error("Error - getting refset '%s' info for Partname '%s', instance %d\n", named.refset,
                           named.part_name, (int)inst);
            progress_error("Error - ditto may be positioned incorrectly - please check\n");
            return DITTO_STEP_GO_ON;
        }
        find_ref_set_by_name(named.refset);
        // The walked part must be displayed again before anything else is read; if that fails, the
        // walk cannot continue and ends with the status.
        if ((status = check_uf_status("Resetting the displayed part", UF_PART_set_display_part(walked->part))) != 0) {
            walked->nx_status = status;
            return DITTO_STEP_END_WALK;
        }
    }
    double transform[4][4];
    if ((status = UF_ASSEM_ask_transform_of_occ(part_occ, transform)) != 0) {
        walked->nx_status = status;
        progress_error("Error obtaining transform data for ditto\n");
        return DITTO_STEP_END_WALK;
    }
    progress_debug("UF_ASSEM_ask_transform_of_occ %d transform = :\n", (int)part_occ);
    // The comparison only feeds the log note: rows and columns of the occurrence's transform
    // against the instance's matrix, and column 3 against its origin, within 1e-6. The ditto is
    // still built from the instance's values.
    bool differs = false;
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++)
            differs = differs || fabs(transform[r][c] - placed.matrix[3 * r + c]) > 1e-6;
        differs = differs || fabs(transform[r][3] - placed.origin[r]) > 1e-6;
    }
    if (differs)
        progress_debug("NOTE : Difference in calculated to returned transform\n");
    progress_debug("INFO : Checking for detail for '%s' part_occ (%d), ipart_tag (%d), ppart_tag (%d)\n",
                   named.part_name, (int)part_occ, (int)walked->occ, (int)walked->parent_part);
    int detail_id = -1;
    int kind = lookup_detail(named, part_occ, &detail_id);
    if (kind < 0) {
        progress_error("Error obtaining detail number for ditto\n");
        return DITTO_STEP_END_WALK;
    }
    progress_debug("INFO : Detail %d found\n", detail_id);
    double matrix[12];
    // Elements 0 to 8 hold the 3 x 3 matrix and 9 to 11 the origin, the layout the ditto functions
    // take.
    memcpy(matrix, placed.matrix, sizeof placed.matrix);
    memcpy(matrix + 9, placed.origin, sizeof placed.origin);
    // A promotion stands in for its component; a WAVE-linked body is a copy
    // beside its source component, whose ditto is made as any other (the
    // link's own ditto carries the placement of its assembly context).
    if (kind == 0 && !is_linked_body_detail(detail_id)) {
        place_promotion_ditto(store, detail_id, matrix, 1.0);
        return DITTO_STEP_GO_ON;
    }
    // Only the origin is a length, so only elements 9 to 11 are scaled. With a component factor of
    // 10 and an output factor of 2, an offset of 3 becomes 15. The test for a positive output
    // factor also guards the division.
    if (component_units_factor != o->units_factor && o->units_factor > 0)
        for (int i = 9; i < 12; i++)
            matrix[i] *= component_units_factor / o->units_factor;
    progress_debug("tra (after transforming) = :\n");
    for (int i = 0; i < 12; i++)
        progress_debug(i % 3 == 2 ? " %f\n" : " %f", matrix[i]);
    if (detail_id < 1)
        return DITTO_STEP_GO_ON;
    int index = add_gco_entry(store);
    if (index < 0)
        return DITTO_STEP_FAILED;
    gco_data &e = store->gco_data[index];
    e.entity = create_ditto(2710, detail_id, 1.0, matrix);
    // The two tags swap places with unique_occ. For occurrence 500 of instance 40 the ids are 500
    // and -40 with it, 40 and -500 without. The second is always stored negated.
    e.he_id = (int32_t)(o->unique_occ ? part_occ : inst);
    e.tg_id = -(int32_t)(o->unique_occ ? inst : part_occ);
    char visible = 'y';
    UF_OBJ_disp_props_t props{};
    // Blank status is asked only with read_blank set; otherwise the ditto stays marked visible.
    if (o->read_blank && UF_OBJ_ask_display_properties(part_occ, &props) == 0 && props.blank_status == UF_OBJ_BLANKED) {
        visible = 'n';
        progress_info("INFO : Ditto [%d] instance '%s' occ %d marked as BLANKED\n", index, named.name, (int)part_occ);
    }
    e.header = create_entity_header(600, DITTO, layer, 'm', 'y', visible, 'n');
    // The entry was the last one added, so clearing it and lowering the count takes it off the
    // store again when either half could not be made.
    if (!e.entity || !e.header) {
        clear_gco_entity(store->gco_data, index);
        store->num_ents--;
        return DITTO_STEP_FAILED;
    }
    if (o->read_attrs) {
        int added = 0;
        progress_debug("INFO : calling get_ug_attr for '%s' instance %d, part_occ %d\n", named.part_name, (int)inst,
                       (int)part_occ);
        get_ug_attr(store->gco_data, index, part_occ, &added);
        if (added > 0)
            progress_debug("INFO : get_ug_attr has found %d attrs\n", added);
    }
    int c = ditto_colour(part_occ, colour, index, store, detail_id, named.name);
    if (c != 0) {
        int rgb = get_ug_colour_rgb(c);
        if (trace)
            progress_debug("INFO: setting ditto colour to %d, RGB %d\n", c, rgb);
        // A negative RGB means no colour was found, and the ditto is left without a colour
        // attribute.
        if (rgb >= 0)
            add_colour_attribute_k_u(store->gco_data, index, 100, rgb, 'k');
    }
    // The mapped name is owned here: it may be null or empty, in which case no tag is added, and
    // it is freed only after the log line that prints it.
    char *mapped = map_output_name(named.name);
    if (mapped && mapped[0])
        add_tag_attribute(store->gco_data, index, mapped);
    check_uf_status("Resetting the displayed part", UF_PART_set_display_part(walked->part));
    tag_t local = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, inst);
    if (o->mprops == 11295)
        apply_ditto_mprops_ug(local, store, index);
    progress_read_ents("Ditto %d Instance %d Part name %s Colour %d Name %s part_occ %d part_occ_local %d\n", index,
                       (int)inst, named.part_name, c, mapped ? mapped : "", (int)part_occ, (int)local);
    free(mapped);
    if (trace)
        progress_debug("<DIAGS> - ngco = %d\n", store->num_ents);
    return DITTO_STEP_GO_ON;
}

// Moves a ditto already in the store instead of adding one: the first record of the detail with an
// unused ditto id supplies it. Returns -1, with the store unchanged, when there is none or the
// entry does not fit.
int place_promotion_ditto(gco_block *store, int detail_id, const double matrix[12], double scale)
{
    bool trace = walk_trace();
    if (trace) {
        progress_debug("<FEAT> - new ditto origin = %f %f %f\n", matrix[9], matrix[10], matrix[11]);
        progress_debug("<FEAT> - detail '%d' :- \n", detail_id);
    }
    // Without face data of promotion features the first candidate is
    // taken (all lie at the same distance).
    int chosen = -1;
    for (const extract_body &x : feature_extract_bodies)
        if (x.detail_id == detail_id && x.ditto_id >= 0) {
            chosen = x.ditto_id;
            break;
        }
    if (chosen < 0)
        return -1;
    // Index and header are checked before the entity is cast, since the cast is valid only for an
    // entry of type DITTO.
    if (chosen >= store->num_ents || !store->gco_data[chosen].header ||
        store->gco_data[chosen].header->entity_type != DITTO) {
        progress_debug("<FEAT> - Error - gco id %d is not a ditto\n", chosen);
        return -1;
    }
    ditto *d = (ditto *)store->gco_data[chosen].entity;
    if (d->detail_id != detail_id) {
        progress_debug("<FEAT> - Error - detail '%d' for ditto %d mismatch\n", detail_id, chosen);
        return -1;
    }
    memcpy(&d->matrix[0][0], matrix, 12 * sizeof(double));
    d->scale = scale;
    // Each record sharing the ditto is marked as used by negating its id: 7 becomes -7, which the
    // search above skips, so the next occurrence takes another ditto.
    for (extract_body &x : feature_extract_bodies)
        if (x.ditto_id == chosen)
            x.ditto_id = -x.ditto_id;
    return 0;
}

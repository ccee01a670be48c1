// An NX curve into a store entry; see curve_entity.h.
#include "nx_read/stroking/curve_entity.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/features/sketch_reader.h"
#include "platform/nx_ugopen/uf_obj.h"

int add_curve_entity_to_gco(tag_t curve, gco_block *store)
{
    int type = 0, subtype = 0;
    // Type and subtype serve only the debug line, so a failure here does not stop the read.
    check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(curve, &type, &subtype));
    progress_debug("INFO : curve %d is of type %d, subtype %d\n", (int)curve, type, subtype);
    UF_OBJ_disp_props_t props{};
    // Asked before an entry is added, so a failure leaves nothing to undo.
    if (check_uf_status("UF_OBJ_ask_display_properties", UF_OBJ_ask_display_properties(curve, &props)) != 0)
        return -1;
    const int id = add_gco_entry(store);
    if (id < 0)
        return -1;
    int gco_type = 0;
    // The entry already counts in the store, so a failed read clears it and sets num_ents back to
    // its index.
    if (RD_curve_by_type_UG(curve, &store->gco_data[id], &gco_type) != 0) {
        clear_gco_entity(store->gco_data, id);
        store->num_ents = id;
        return -1;
    }
    gco_data &e = store->gco_data[id];
    e.he_id = (int32_t)curve;
    // The header follows the geometry because gco_type is set by the curve reader.
    e.header =
        create_entity_header(HEADER_FIELDS, gco_type, props.layer, 'm', 'y', props.blank_status == 1 ? 'n' : 'y', 'n');
    if (e.header == nullptr) {
        clear_gco_entity(store->gco_data, id);
        store->num_ents = id;
        return -1;
    }
    // A curve without a usable colour gets no colour attribute and is still a success.
    const int rgb = props.color != -1 ? get_ug_colour_rgb(props.color) : -1;
    if (rgb >= 0)
        add_colour_attribute_k_u(store->gco_data, id, 100, rgb, 'k');
    return 0;
}

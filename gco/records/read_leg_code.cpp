// The read-leg code of a store: an attribute of its DESIGN entry, which is
// made when the store has none yet (so it lives beside the DESIGN record).
#include "gco/store/attributes_numbered.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_design.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

// The first DESIGN entry of the store, or -1.
static int first_design_entry(const gco_block *store)
{
    for (int i = 0; i < store->num_ents; i++) {
        const entity_header *h = store->gco_data[i].header;
        if (h && h->entity_type == DESIGN)
            return i;
    }
    return -1;
}

// Appends a default DESIGN entry with he_id 1; its id, or -1.
static int append_design_entry(gco_block *store)
{
    if (reserve_gco_entries(store, 1) != 0) {
        progress_error("set_gco_read_leg_code - failed to expand block\n");
        return -1;
    }
    entity_header *header = create_entity_header(HEADER_FIELDS, DESIGN, 0, 'm', 'y', 'y', 'n');
    if (!header) {
        progress_error("set_gco_read_leg_code - failed to create DESIGN header\n");
        return -1;
    }
    design *record = create_design(-1);
    if (!record) {
        free_entity_header(&header);
        return -1;
    }
    int id = add_gco_entry(store);
    if (id < 0) {
        free_design(&record);
        free_entity_header(&header);
        progress_error("set_gco_read_leg_code - failed to expand block\n");
        return -1;
    }
    store->gco_data[id].header = header;
    store->gco_data[id].entity = record;
    store->gco_data[id].he_id = 1;
    return id;
}

int set_gco_read_leg_code(gco_block *store, int32_t code)
{
    if (!store)
        return -1;
    int id = first_design_entry(store);
    if (id < 0) {
        id = append_design_entry(store);
        if (id < 0)
            return -1;
    }
    Gco_attribute *item = find_attribute_item(store->gco_data, id, ATTR_READ_LEG_CODE, 'i', 1);
    if (item) {
        item->values[0].i = code;
        return 0;
    }
    return add_int_attribute_k_u(store->gco_data, id, ATTR_READ_LEG_CODE, "QX_ATTR_READ_LEG_CODE", code, ATTR_KNOWN);
}

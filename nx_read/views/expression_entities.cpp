// The expressions of a part as store items; see expression_entities.h.
#include "nx_read/views/expression_entities.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_sketch.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_part.h"

// Turns the expressions of the display part into store entries, in the order NX lists them. Each
// pass asks for an expression's text and then its value, builds the record and its header, and
// only then takes a store slot, so that no slot is added without contents to put in it. Room for
// the whole list is reserved before the loop starts. The first failure ends the loop, and the
// entries already made stay in the store.
int RD_expression_entities_UG(gco_block *store)
{
    int count = 0;
    tag_t *exps = nullptr;
    int status = check_uf_status("Getting expressions of part",
                                 UF_MODL_ask_exps_of_part(UF_PART_ask_display_part(), &count, &exps));
    if (status != 0)
        return status;
    // The room for every expression first: the store may move as it grows.
    if (count > 0 && reserve_gco_entries(store, count) != 0) {
        progress_error("<FEAT> - no room in the store for the %d expressions of the part\n", count);
        UF_free(exps);
        return -1;
    }
    for (int i = 0; i < count; i++) {
        char *text = nullptr;
        double value = 0.0;
        status = check_uf_status("Getting expression tag string", UF_MODL_ask_exp_tag_string(exps[i], &text));
        if (status == 0)
            status = check_uf_status("Getting expression value", UF_MODL_ask_exp_tag_value(exps[i], &value));
        // The text may have been fetched before the value failed, so it is freed here. Leaving by
        // break rather than by return lets the tag list be freed below.
        if (status != 0) {
            UF_free(text);
            break;
        }
        if (qxl_debug_set)
            progress_debug("<FEAT> EXPRESSION : tag = %d string = '%s' value = %f\n", (int)exps[i], text, value);
        expression *rd = create_expression(EXPRESSION_FULL, 0, text != nullptr ? text : "", value, -1e20, 1e20);
        UF_free(text);
        entity_header *h =
            rd != nullptr ? create_entity_header(HEADER_FIELDS, EXPRESSION, 0, 'm', 'y', 'y', 'n') : nullptr;
        int id = h != nullptr ? add_gco_entry(store) : -1;
        // One test covers three failures, since a null record leaves the header null and a null
        // header leaves the id at -1. Whatever was built still belongs to this function and is
        // freed.
        if (id < 0) {
            if (h != nullptr)
                free_entity_header(&h);
            if (rd != nullptr)
                free_expression(&rd);
            progress_error("<FEAT> - no room in the store for expression %d\n", (int)exps[i]);
            status = -1;
            break;
        }
        gco_data &e = store->gco_data[id];
        e.header = h;
        e.entity = rd;
        e.he_id = (int32_t)exps[i];
        e.tg_id = 0;
        if (qxl_debug_set)
            print_expression(rd);
        progress_read_ents("expression NX id %d processed - gco id %d\n", (int)exps[i], id);
    }
    UF_free(exps);
    return status;
}

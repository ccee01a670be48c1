// After the dimension pass: the model-space dimensions, texts and
// cross-hatchings get the same per-view erasure and appearance as the
// model entities, in every placed view.
#include "nx_write/drawings/view_pass.h"

#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/drawings/drawing_writer.h"
#include "platform/nx_ugopen/uf_obj.h"

int process_view_ent_visibility(int first, int end, gco_block *block)
{
    if (!block || !block->gco_data || first < 0 || first >= end || end > block->capacity)
        return 0;
    gco_data *entries = block->gco_data;
    reset_view_counter_ug();
    // The annotations are gathered once; each view then costs only them.
    std::vector<int> annotations;
    for (int i = first; i < end; i++) {
        const gco_data &e = entries[i];
        // An annotation without an NX object was reported when it failed.
        if (e.he_id < 0 || !e.header || e.header->realm != 'm' || e.tg_id <= 0)
            continue;
        int t = e.header->entity_type;
        if (t == DIMENSION2 || t == TEXT || t == X_HATCH)
            annotations.push_back(i);
    }
    int result = 0;
    for (int i = first; i < end; i++) {
        if (writer_at_error_limit())
            break;
        if (result != 0)
            nx_writer.write_error_count++;
        gco_data &v = entries[i];
        if (v.he_id < 0 || !v.header || v.header->entity_type != VIEW || v.tg_id <= 0 || v.header->visible != 'y') {
            result = 0;
            continue;
        }
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        check_uf_status("UF_OBJ_ask_name", UF_OBJ_ask_name(static_cast<tag_t>(v.tg_id), name));
        set_current_view_name_ug(name);
        if (nx_writer.debug)
            progress_info("<INFO> - View tag '%d', obj name '%s'\n", v.tg_id, name);
        result = 0;
        for (int k : annotations) {
            erase_ent_in_view_ug(entries, end, k, i);
            result = wr_visattr_ug(static_cast<tag_t>(entries[k].tg_id), entries, end, k, i);
        }
    }
    return result;
}

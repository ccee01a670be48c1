// The entity steps of a model: drafts made before the entities and filled
// after them, the store's details and groups written as detail workspaces
// with their members, and the master workspace.
#include "frame/v4write/model_steps.h"

#include "catia4_write/file/write_state.h"
#include "catia4_write/entities/detail_names.h"
#include "catia4_write/entities/detail_writer.h"
#include "catia4_write/entities/draft_writer.h"
#include "catia4_write/entities/drafting_pass.h"
#include "catia4_write/entities/entity_dispatch.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <vector>

namespace {

// A model with this many errors is not counted a success.
const int k_error_ceiling = 200;
// The table of written details could not grow.
const int k_detail_table_full = -101;

// Tested at the head of the detail loop against the status of the last entry written, so either
// code ends the walk before another entry is tried.
bool stops_the_walk(int status)
{
    return status == 7 || status == 4;
}

// put_drafts_catia and fill_drafts_catia both select with this test and pair their results by
// order alone, so it must give the same answer for an entry in both passes. The header is checked
// before it is read.
bool is_drawing(const gco_data &e)
{
    return e.he_id >= 0 && e.header && e.header->usage != 'g' && e.header->entity_type == DRAWING &&
           check_ent_mask_catia(&e);
}

bool is_detail_or_group(const gco_data &e)
{
    return e.he_id >= 0 && e.header && (e.header->entity_type == DETAIL || e.header->entity_type == GROUP);
}

// Makes room for one more pointer: capacity goes 0, 4, 8, 16. On failure the list is unchanged and
// still owns its array.
int grow_draft_list(cat_draft_list *drafts)
{
    if (drafts->count < drafts->capacity)
        return 0;
    int want = drafts->capacity > 0 ? 2 * drafts->capacity : 4;
    cat_draft_views **grown =
        static_cast<cat_draft_views **>(realloc(drafts->views, size_t(want) * sizeof(cat_draft_views *)));
    if (!grown)
        return -1;
    drafts->views = grown;
    drafts->capacity = want;
    return 0;
}

}  // namespace

// Appends one view list per selected drawing, in entry order. A refused drawing does not stop the
// loop, and the status returned is that of the last drawing. On -1 the lists made so far stay in
// drafts for the caller to free.
int put_drafts_catia(cat_write_state *ws, int *model, gco_data *entries, int count, int *elements,
                     cat_draft_list *drafts)
{
    int status = 0;
    for (int id = 0; id < count; id++) {
        if (!is_drawing(entries[id]))
            continue;
        // The slot is secured before the view list is allocated, so a failed growth leaves no list
        // without an owner.
        if (grow_draft_list(drafts) != 0) {
            progress_error("Error in processing - insufficient memory\n");
            return -1;
        }
        cat_draft_views *views = static_cast<cat_draft_views *>(calloc(1, sizeof(cat_draft_views)));
        if (!views) {
            progress_error("Error in processing - insufficient memory\n");
            return -1;
        }
        // Stored before the write, so a refused drawing also keeps its slot and the later pass
        // stays in step.
        drafts->views[drafts->count++] = views;
        status = wr_draft_catia(ws, model, id, entries, count, nullptr, &views->count, &views->items);
        if (status == 0)
            (*elements)++;
    }
    if (translator_options.debug_level == 4)
        progress_debug("DEBUG put draft complete\n");
    return status;
}

// Walks the entries again and takes the view lists in the order put_drafts_catia stored them: the
// third selected drawing gets drafts->views[2].
int fill_drafts_catia(cat_write_state *ws, int *model, gco_data *entries, int count, int *elements,
                      cat_draft_list *drafts)
{
    int status = 0, i = 0;
    for (int id = 0; id < count && i < drafts->count; id++) {
        if (!is_drawing(entries[id]))
            continue;
        // The pass owns the view list it is given and releases it; the
        // model's entry is emptied so that it is not released twice.
        cat_draft_views *views = drafts->views[i++];
        const cat_draft_views handed = *views;
        views->count = 0;
        views->items = nullptr;
        status = wr_drafting_catia(ws, model, id, entries, count, elements, handed);
    }
    if (translator_options.debug_level == 4)
        progress_debug("DEBUG put draft complete\n");
    return status;
}

// Writes the detail entities first, then the members of each written detail, then the master
// workspace, because the later passes need the addresses collected in ws->details.
int put_details_catia(cat_write_state *ws, int *model, int model_kind, int details, gco_block *store, int *elements,
                      int *errors, const cat_draft_list *drafts)
{
    const translator_option_state &o = translator_options;
    gco_data *entries = store->gco_data;
    const int count = store->num_ents;
    int status = 0;
    bool no_room = false;
    if (details) {
        // A detail submodel's entry 0 is the detail itself.
        for (int id = model_kind == CAT_MODEL_DETAIL ? 1 : 0; id < count; id++) {
            // Skipped entries leave status as it was. A max_nerr of 0 means no limit; with 3, the
            // walk ends once the running total, including errors the caller brought in, reaches 3.
            if (stops_the_walk(status) || no_room || (o.max_nerr != 0 && *errors >= o.max_nerr))
                break;
            gco_data &e = entries[id];
            if (!is_detail_or_group(e))
                continue;
            if (e.header->realm == 'd' && o.validate)
                e.tg_id = -3;
            if (e.header->realm != 'm')
                continue;
            status = put_detail_entity_catia(ws, model, entries, count, id);
            // A full table is not added to the errors; it ends the walk and becomes the return
            // value.
            if (status == k_detail_table_full)
                no_room = true;
            else if (status != 0)
                (*errors)++;
            else
                (*elements)++;
        }
    }
    make_ditto_names_unique(entries, count);

    // The written details, for the dittos and groups that place them.
    const int n_details = ws->detail_count;
    // The extra element gives data() real storage even when no detail was written.
    std::vector<int> detail_gco_ids(size_t(n_details) + 1);
    std::vector<int32_t> detail_ids(size_t(n_details) + 1);
    for (int i = 0; i < n_details; i++) {
        detail_gco_ids[size_t(i)] = ws->details[i].gco_id;
        detail_ids[size_t(i)] = ws->details[i].detail_addr;
    }
    cat_entity_pass pass = {};
    pass.details_written = details ? 1 : 0;
    pass.n_details = n_details;
    pass.detail_gco_ids = detail_gco_ids.data();
    pass.detail_ids = detail_ids.data();
    pass.n_drawings = drafts ? drafts->count : 0;
    pass.draft_views = drafts ? drafts->views : nullptr;

    int last = status;
    // After a full table no detail gets its members, but the master workspace is still written.
    for (int i = 0; i < n_details && !no_room; i++) {
        const cat_detail_item d = ws->details[i];
        progress_info("Begin processing for detail %s\n", d.name);
        // Working on a copy keeps one detail's addresses out of the next detail's pass and out of
        // the master pass.
        cat_entity_pass member_pass = pass;
        member_pass.mode = CAT_WORKSPACE_DETAIL;
        member_pass.usage_filter = 2;
        member_pass.detail_id = d.gco_id;
        member_pass.row1_head = d.set_addr;
        member_pass.row0_first = d.detail_addr;
        member_pass.row0_second = d.axis_addr;
        int written = 0, failed = 0;
        last = wr_entity_catia(ws, model, store, &member_pass, &written, &failed);
        if (last == 0)
            progress_info("End of processing for detail %s\n", d.name);
        *elements += written;
        *errors += failed;
    }
    pass.mode = CAT_WORKSPACE_MASTER;
    pass.usage_filter = 1;
    int written = 0, failed = 0;
    last = wr_entity_catia(ws, model, store, &pass, &written, &failed);
    *elements += written;
    *errors += failed;

    if (no_room)
        return k_detail_table_full;
    // Both are running totals, with drafts counted among the elements: 500 elements and 199 errors
    // return 0, while 200 errors return the status of the master pass.
    if (*elements > 0 && *errors < k_error_ceiling)
        return 0;
    return last;
}

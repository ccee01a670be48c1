// Stand-ins for writer steps that are not written yet; see
// nx_write/pending_passes.h.
#include "nx_write/core/pending_passes.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"

namespace {
void not_written(const char *step)
{
    progress_debug("DEBUG: %s is not written yet\n", step);
}

// A routine of another subsystem that a writer calls: its failure is
// reported and counted, so that the run says what was not carried over.
int not_built(const char *routine)
{
    progress_error("ERROR : %s is not built yet\n", routine);
    set_write_error_indicator();
    return -1;
}
}  // namespace

int create_pmi_3d_views_ug(gco_block *block, int)
{
    // A 3D view in the store (the visibility state view of
    // create_default_visibility_state_view among them) would be lost
    // without a word.
    for (int i = 0; block && i < block->num_ents; i++) {
        const gco_data &e = block->gco_data[i];
        if (e.he_id >= 0 && e.header && e.header->entity_type == VIEW_3D)
            return not_built("The 3D view writer (create_pmi_3d_views_ug)");
    }
    not_written("The PMI 3D views");
    return 0;
}

int process_ent_visibility_in_3d_views(gco_block *, int)
{
    not_written("The visibility in 3D views");
    return 0;
}


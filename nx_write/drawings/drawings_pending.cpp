// Per-view steps whose writers are not built yet. Each reports and counts a
// failure only for an entity that needs it, so drawings without per-view
// edits translate cleanly.
#include "nx_write/drawings/view_pass.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"

int erase_ent_in_view_ug(gco_data *entries, int count, int index, int view_index)
{
    if (index < 0 || index >= count || view_index < 0 || view_index >= count)
        return 0;
    if (!is_ent_erased_in_view(entries[view_index].attributes, index))
        return 0;
    progress_error("Error - erasing gco entity %d in view %d is not built yet\n", index, view_index);
    translator_options.write_status = 1;
    return -1;
}

int set_view_display_ug(tag_t view, int flag)
{
    progress_error("Error - hidden-line display %d of view tag %d is not built yet\n", flag, static_cast<int>(view));
    translator_options.write_status = 1;
    return -1;
}

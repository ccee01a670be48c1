// The per-view step whose writer is not built yet: reached only by a solid
// that asks a view for hidden-line removal, it reports and counts a failure.
#include "nx_write/drawings/view_pass.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"

int set_view_display_ug(tag_t view, int flag)
{
    progress_error("Error - hidden-line display %d of view tag %d is not built yet\n", flag, static_cast<int>(view));
    translator_options.write_status = 1;
    return -1;
}

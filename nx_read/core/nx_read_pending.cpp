// Stand-ins of the NX reader's stages that are not built yet; see
// nx_read_pending.h.
#include "nx_read/core/nx_read_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"

void nx_read_not_built(const char *what, bool asked)
{
    if (asked) {
        progress_error("ERROR : %s is not built yet\n", what);
        translator_options.read_status = 1;
    } else {
        progress_debug("INFO : %s is not built yet\n", what);
    }
}

int RD_GDT_stroke_info_UG(tag_t, int, gco_data *, int *)
{
    nx_read_not_built("The NX GD&T stroking (RD_GDT_stroke_info_UG)", true);
    return -1;
}

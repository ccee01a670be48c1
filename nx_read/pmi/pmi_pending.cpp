// Stand-ins of the PMI readers (pmi_pending.h).
#include "nx_read/pmi/pmi_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

namespace {

void not_built(const char *what)
{
    progress_error("ERROR : %s is not built yet\n", what);
    translator_options.read_status = 1;
}

}  // namespace

int util_gdt_render_display_instance(tag_t)
{
    not_built("The rendering of GD&T display instances (util_gdt_render_display_instance)");
    return -1;
}

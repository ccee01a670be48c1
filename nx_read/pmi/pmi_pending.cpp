// Stand-ins of the PMI readers (pmi_pending.h).
#include "nx_read/pmi/pmi_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

int get_pmi_surface_finish_standard(tag_t tag, int *standard)
{
    (void)standard;
    progress_error("ERROR : Surface finish standard from its builder (tag %u) is not built yet\n", (unsigned)tag);
    return 0;
}

int get_pmi_surface_finish_symbol_angle(tag_t tag, double *angle)
{
    (void)angle;
    progress_error("ERROR : Surface finish symbol angle from its builder (tag %u) is not built yet\n", (unsigned)tag);
    return -1;
}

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

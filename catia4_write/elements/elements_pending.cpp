// Stand-ins of the element interface for services that are not built yet.
// Each says so in the progress file, counts an error of the run and
// answers the failure value its callers test for.
#include "catia4_write/elements/font_map.h"

#include "frame/run/run_log.h"
#include "frame/run/translator_options.h"

int get_font_map_id(const char *name)
{
    progress_error("Error: the font map is not built yet - font %s not looked up\n", name ? name : "");
    translator_options.write_status = 1;
    return 1;
}

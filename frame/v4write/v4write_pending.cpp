// Stand-ins for the stages of vo2406_v4write that are not built yet; see
// v4write_pending.h.
#include "frame/v4write/v4write_pending.h"

#include "frame/run/run_log.h"
#include "frame/run/translator_options.h"

int wr_model_catia(gco_block *, const char *catia_file, const char *)
{
    progress_error("ERROR : The CATIA V4 writing driver is not built yet - %s not written\n",
                   catia_file ? catia_file : "");
    translator_options.write_status = 1;
    return -1;
}


int open_start_part(const char *path)
{
    screen_print("ERROR : The start part access is not built yet - start part %s not used\n", path ? path : "");
    progress_error("ERROR : The start part access is not built yet - start part %s not used\n", path ? path : "");
    translator_options.write_status = 1;
    return -1;
}

int close_start_part(void) { return 1; }

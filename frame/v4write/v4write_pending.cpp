// Stand-ins for the stages of vo2406_v4write that are not built yet; see
// v4write_pending.h.
#include "frame/v4write/v4write_pending.h"

#include "frame/run/run_log.h"
#include "frame/run/translator_options.h"

int read_nx_part(const char *nx_part, gco_block *, const char *)
{
    progress_error("ERROR : The NX part reader is not built yet - %s not read\n", nx_part ? nx_part : "");
    translator_options.read_status = 1;
    return -1;
}

int wr_model_catia(gco_block *, const char *catia_file, const char *)
{
    progress_error("ERROR : The CATIA V4 writing driver is not built yet - %s not written\n",
                   catia_file ? catia_file : "");
    translator_options.write_status = 1;
    return -1;
}

void print_option_table_catia(const char *)
{
    progress_error("ERROR : The option table of vo2406_v4write is not built yet\n");
    translator_options.write_status = 1;
}

// Stand-ins of the element interface for what is not built yet. Each says
// so in the progress file and answers with the failure its callers test for.
#include "catia4_write/elements/visu_options.h"

#include "frame/run/run_log.h"

int read_cat_visu_options(cat_write_state *, const unsigned char *)
{
    progress_error("Error: display options of a start part standard (kind 10384) not built yet\n");
    return -1;
}

// Stand-ins for what the solid preparation reaches and is not built yet.
#include "catia4_write/solids/solids_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

int sew_solid_bodies(gco_block *, int *, int *count, double)
{
    progress_error("ERROR : The sewing of face bodies (sew_solid_bodies) is not built yet - %d bodies not sewn\n",
                   count ? *count : 0);
    translator_options.write_status = 1;
    return -1;
}

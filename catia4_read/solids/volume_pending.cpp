// Stand-ins for what the volume reader needs of the model listing.
#include "catia4_read/solids/volume_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

int check_solid_topology(gco_data *, int solid_id)
{
    progress_error("Error: the solid topology check is not built yet - solid gco id %d not checked\n", solid_id);
    translator_options.read_status = 1;
    return -1;
}

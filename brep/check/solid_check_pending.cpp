// Stand-ins of the solid checks; see solid_check_pending.h.
#include "brep/check/solid_check_pending.h"

#include "frame/log/run_log.h"
#include "gco/store/store.h"

int improve_edge_tolerances(gco_data *, int solid, double)
{
    progress_debug("DEBUG: The edge tolerance improvement of solid %d is not built yet\n", solid);
    return -1;
}

// Stand-ins of the face and solid checks; see solid_check_pending.h.
#include "brep/check/solid_check_pending.h"

#include "frame/log/run_log.h"
#include "gco/store/store.h"

int check_viewer_tols(gco_data *, int solid, double, double, double)
{
    progress_debug("DEBUG: The tolerance check of solid %d is not built yet\n", solid);
    return -1;
}

int improve_edge_tolerances(gco_data *, int solid, double, int)
{
    progress_debug("DEBUG: The edge tolerance improvement of solid %d is not built yet\n", solid);
    return -1;
}

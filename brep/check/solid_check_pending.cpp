// Stand-ins of the face and solid checks; see solid_check_pending.h.
#include "brep/check/solid_check_pending.h"

#include "frame/run/run_log.h"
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

int calc_edge_curve_data(const pcurve *, gco_data *surface, double, pcurve **out)
{
    *out = nullptr;
    progress_error("Error: The fit of an edge curve on a surface is not built yet - the edge "
                   "curve on surface he_id %d is not made\n",
                   surface ? surface->he_id : -1);
    return -1;
}

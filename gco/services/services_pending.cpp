// Stand-ins of the store services; see services_pending.h.
#include "gco/services/services_pending.h"

#include "frame/log/run_log.h"
#include "gco/store/store.h"

// Makes no curve: it clears the output, reports the surface's he_id (-1 when there is no surface)
// and fails, leaving nothing to release.
int calc_edge_curve_data(const pcurve *, gco_data *surface, double, pcurve **out)
{
    *out = nullptr;
    progress_error("Error: The fit of an edge curve on a surface is not built yet - the edge "
                   "curve on surface he_id %d is not made\n",
                   surface ? surface->he_id : -1);
    return -1;
}

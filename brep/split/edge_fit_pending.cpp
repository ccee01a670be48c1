// Stand-ins of the edge curve fitting; see edge_fit_pending.h.
#include "brep/split/edge_fit_pending.h"

#include "frame/log/run_log.h"

int find_edge_pole_params(gco_data *, int s, int k, int, int, double, int *flag, double *)
{
    *flag = 0;
    progress_debug("DEBUG: The pole search of edge curve %d on surface %d is not built yet\n", k,
                   s);
    return -1;
}

// Stand-ins of the curve builders the edge merging of the sewing needs; see
// sew_pending.h.
#include "catia4_write/solids/sew_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

// Both builders clear their output pointer before returning -1, so the caller is left with no
// curve to use. write_status is set to 1, not incremented, so several such edges leave the same
// value as one.
int sew_plane_srev_section(gco_data *, int, int, int edge_id, void **conic_out)
{
    *conic_out = nullptr;
    progress_error("ERROR : The plane section of a surface of revolution is not built yet - merged edge %d keeps "
                   "its curve\n",
                   edge_id);
    translator_options.write_status = 1;
    return -1;
}

int sew_fit_edge_to_surfaces(gco_data *, int, int, int, double, int edge_id, void **pcurve_out)
{
    *pcurve_out = nullptr;
    progress_error("ERROR : The curve fit to two surfaces is not built yet - merged edge %d keeps its curve\n",
                   edge_id);
    translator_options.write_status = 1;
    return -1;
}

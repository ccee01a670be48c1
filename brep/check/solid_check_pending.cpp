// Stand-ins of the face and solid checks; see solid_check_pending.h.
#include "brep/check/solid_check_pending.h"

#include "frame/run/run_log.h"

int make_face_curvelist(gco_data *, int face)
{
    progress_debug("DEBUG: The u,v edge curves of face %d cannot be rebuilt: not built yet\n",
                   face);
    return -1;
}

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

int calc_edge_curve_data(const pcurve *, const gco_data *, double, pcurve **)
{
    progress_debug("DEBUG: The fit of a u,v curve on its surface (calc_edge_curve_data) is not "
                   "built yet\n");
    return -1;
}

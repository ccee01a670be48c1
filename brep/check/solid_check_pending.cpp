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

int process_degenerate_edges_u(int code, face *, gco_block *)
{
    progress_debug("DEBUG: The degenerate edges of collapsed u sides (code %d) are not built yet\n",
                   code);
    return -1;
}

int process_degenerate_edges_v(int code, face *, gco_block *)
{
    progress_debug("DEBUG: The degenerate edges of collapsed v sides (code %d) are not built yet\n",
                   code);
    return -1;
}

int update_face_point_uv(gco_data *, int face_id)
{
    progress_debug("DEBUG: The surface-check points of face %d are not built yet\n", face_id);
    return -1;
}

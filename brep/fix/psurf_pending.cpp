// Stand-ins of the psurface solver's pieces that are not built yet. Each
// writes one debug line saying so and answers the failure its caller tests
// for. Delete each when its real function lands.
#include "brep/fix/psurf_pending.h"

#include "frame/log/run_log.h"

// ---- split of twin psurfaces ----

int solve_psurf_type10(gco_block *, int row, constraint *, face_data *, edge_data *, vertex_data *, double)
{
    progress_debug("DEBUG: The split of twin psurfaces is not built yet - row %d not solved\n", row);
    return -1;
}

// Stand-ins of the solid fixer's pieces that are not built yet. Each
// writes one debug line saying so and answers the failure its callers
// test for. Delete each when its real function lands.
#include "brep/fix/fix_pending.h"

#include "frame/log/run_log.h"

// ---- tabulated-cylinder solver ----

int solve_tcyl_constraints(gco_block *, int row, constraint *, face_data *, edge_data *, vertex_data *, double,
                           double)
{
    progress_debug("DEBUG: The tabulated cylinder solver is not built yet - row %d not solved\n", row);
    return -1;
}

// ---- psurface solver ----

int solve_psurf_constraints(gco_block *, int row, constraint *, face_data *, edge_data *, vertex_data *, double)
{
    progress_debug("DEBUG: The psurface solver is not built yet - row %d not solved\n", row);
    return -1;
}

// Stand-ins of the solid fixer's pieces that are not built yet. Each
// writes one debug line saying so and answers the failure its callers
// test for. Delete each when its real function lands.
#include "brep/fix/fix_pending.h"

#include "frame/log/run_log.h"

// ---- surface-of-revolution solver ----

int solve_srev_constraints(gco_block *, int row, constraint *, face_data *, edge_data *, vertex_data *, double,
                           double)
{
    progress_debug("DEBUG: The surface of revolution solver is not built yet - row %d not solved\n", row);
    return -1;
}

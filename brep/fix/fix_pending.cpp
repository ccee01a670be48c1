// Stand-ins of the solid fixer's pieces that are not built yet. Each
// writes one debug line saying so and answers the failure its callers
// test for, which leaves the vertex where it was. Delete each when its
// real function lands.
#include "brep/fix/fix_pending.h"

#include "frame/log/run_log.h"

int vertex_org_s2(gco_block *, vertex_data *verts, const edge_data *, int row, double)
{
    progress_debug("The vertex chain fix (vertex_org_s2) is not built yet - vertex %d\n", verts[row].id);
    return -1;
}

int fix_edge_type5(gco_block *, double, const edge_data *edge, const vertex_data *)
{
    progress_debug("The one-face edge fix (fix_edge_type5) is not built yet - edge %d\n", edge->id);
    return -1;
}

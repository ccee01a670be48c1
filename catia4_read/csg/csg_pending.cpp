// Stand-ins of the CSG history reader (csg_pending.h). Delete each as its
// real reader lands.
#include "catia4_read/csg/csg_pending.h"

#include "frame/log/run_log.h"

namespace {
int g_prims_not_built = 0;

}  // namespace

void read_csg_prim_not_built(int, const char *name, int solid, int *status)
{
    progress_error("Error: The %s primitive reader is not built yet - solid %d\n", name, solid);
    ++g_prims_not_built;
    *status = -1;
}

void report_csg_prims_not_built(void)
{
    if (g_prims_not_built > 0)
        progress_error("Error: %d CSG primitives not read - their readers are not built yet\n", g_prims_not_built);
    g_prims_not_built = 0;
}

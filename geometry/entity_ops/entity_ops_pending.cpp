// Stand-ins of the entity operations; see entity_ops_pending.h.
#include "geometry/entity_ops/entity_ops_pending.h"

#include "frame/run/run_log.h"
#include "gco/store/store.h"

// Writes one message with the surface's he_id, or -1 for a null table or negative id, and fails;
// the foot and the parameters are left unwritten.
int project_point_to_gco_surface(const double *, gco_data *entries, int id, double, int, int,
                                 double *, double *)
{
    progress_error("Error: The projection of a point onto a surface is not built yet - surface "
                   "he_id %d\n",
                   entries && id >= 0 ? entries[id].he_id : -1);
    return -1;
}

// Stand-ins for what transforms_pending.h declares. Each says in one line
// what it leaves undone and answers -1, so that the caller counts a failure
// and the run ends with errors.
#include "gco/transforms/transforms_pending.h"

#include "frame/run/run_log.h"
#include "gco/store/store.h"

int transform_dimension_record(const double *, gco_data *entry)
{
    progress_error("Error: The DIMENSION record is not built yet - he_id %d not transformed\n",
                   entry ? entry->he_id : -1);
    return -1;
}

int create_arc_from_3_points(const double *, conic **out)
{
    if (out)
        *out = nullptr;
    progress_error("Error: The arc through three points is not built yet - arc end not moved\n");
    return -1;
}

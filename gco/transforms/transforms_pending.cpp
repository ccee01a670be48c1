// Stand-ins for what transforms_pending.h declares. Each says in one line
// what it leaves undone and answers -1, so that the caller counts a failure
// and the run ends with errors.
#include "gco/transforms/transforms_pending.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

int transform_dimension_record(const double *, gco_data *entry)
{
    progress_error("Error: The DIMENSION record is not built yet - he_id %d not transformed\n",
                   entry ? entry->he_id : -1);
    return -1;
}

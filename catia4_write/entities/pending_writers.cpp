// Stand-ins of the writers the entity dispatch calls that are not built
// yet. Each writes one "not built yet" line naming the entity and answers
// -1, which the dispatch counts as an error.
#include "catia4_write/entities/pending_writers.h"

#include "frame/log/run_log.h"

namespace {

int not_built(const char *what, int id, int *element)
{
    progress_error("Error: the %s writer is not built yet - gco id %d not written\n", what, id);
    if (element)
        *element = 0;
    return -1;
}

}  // namespace

int wr_csg_members_catia(cat_write_state *, int *, gco_data *, int id, int *, int *)
{
    return not_built("CSG member", id, nullptr);
}

// Stand-ins for the dimension writer's branches that are not built yet.
#include "nx_write/dimensions/dimensions_pending.h"

#include "frame/log/run_log.h"
#include "nx_write/core/nx_writer.h"

namespace {

int not_built(const char *routine, int id)
{
    progress_error("ERROR : %s is not built yet (gco id %d)\n", routine, id);
    set_write_error_indicator();
    return -1;
}

}  // namespace

int create_3d_associative_dimension2_ug(gco_data *, int, int id, tag_t *tag)
{
    *tag = NULL_TAG;
    return not_built("The 3D associative dimension writer", id);
}

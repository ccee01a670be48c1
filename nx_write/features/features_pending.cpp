// Builders of CSG operands and operations that are not built yet: ditto operands and
// transforms. Each writes one
// "not built yet" line naming the operand's gco id and fails, so that the
// CSG solid falls back to its B-rep back-ups and the run says what was not
// carried over. Delete a stand-in when its builder lands.
#include "nx_write/features/csg_writer.h"

#include "frame/log/run_log.h"

#include <cstdlib>
#include <cstring>

namespace {
int not_built(const char *what, int id)
{
    progress_error("ERROR : NX feature writer of %s is not built yet - gco id %d\n", what, id);
    return -1;
}
}  // namespace

int wr_csg_macro_link_ug(const char *, gco_data *, int, int id, int *, tag_t **)
{
    return not_built("ditto operands", id);
}
int wr_csg_transform_ug(const char *, gco_data *, int, int, int transform_id, int *, tag_t **)
{
    return not_built("transform operations", transform_id);
}

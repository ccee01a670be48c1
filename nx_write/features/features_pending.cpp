// Builders of CSG operands and operations that are not built yet: instance
// sets and the feature operations other than fillets and chamfers. Each
// writes one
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

int find_instanced_feature(gco_data *, int id, const csg_op_state *, int, int *, int *)
{
    return not_built("instance sets", id);
}
int wr_csg_instance_ug(gco_data *, int, csg_op_state *op, uf_list_p_t, tag_t *, char *)
{
    return not_built("instance sets", op ? op->operand[1] : 0);
}
int wr_pending_feature_ug(int op_code, int feature_id)
{
    // The operation fails on its own: the walk goes on without the feature
    // (drafts, shells and thickenings fall back to their back-ups).
    return not_built(csg_feature_op_name(op_code), feature_id);
}

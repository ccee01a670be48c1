// Stand-ins of the primitive conversions not built yet; see
// pyramid_faces_pending.h.
#include "brep/primitives/pyramid_faces_pending.h"

#include "frame/log/run_log.h"
#include "gco/store/store.h"

namespace {

// Refuses a sweep with an error-level message and -1; the three entry points differ only in the
// phrase for the turn that they pass on, and none of them touches the entries or the table.
int open_rotational_sweep_pending(const prim_brep_context &context, const char *which)
{
    progress_error(
        "ERROR : The open-contour rotational sweep over %s to B-rep conversion is not built yet - "
        "primitive entity %d not converted\n",
        which, context.he_id);
    // The non-zero status makes the dispatching caller free its table and pass the failure on.
    return -1;
}

}  // namespace

int rotational_sweep_open_full(prim_brep_context context, gco_data *, gco_block *)
{
    return open_rotational_sweep_pending(context, "a full turn");
}

int rotational_sweep_open_wide(prim_brep_context context, gco_data *, gco_block *)
{
    return open_rotational_sweep_pending(context, "more than half a turn");
}

int rotational_sweep_open_narrow(prim_brep_context context, gco_data *, gco_block *)
{
    return open_rotational_sweep_pending(context, "half a turn or less");
}


// Weak stand-ins for the post-read steps of the entity listing whose owners
// are not built yet. Delete a stand-in when its real step lands: a weak
// definition in this library would otherwise satisfy the listing first.
#include "gco/reports/post_read_steps.h"

#include "frame/log/run_log.h"

#define QX_PENDING __attribute__((weak))

namespace {
void not_built(const char *step)
{
    progress_debug("DEBUG: %s is not built yet\n", step);
}
}  // namespace

QX_PENDING int analyse_gco_model(gco_block *, double, int)
{
    not_built("The model analysis");
    return 0;
}

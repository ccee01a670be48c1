// The kernel environment, found once per run.
#include "parasolid/write/ps_kernel_environment.h"

#include "frame/log/run_log.h"
#include "platform/kernel_ki/ki_marks.h"

namespace {
// -1 means not found yet; both environments are 0 or more, which the early return relies on.
int environment = -1;
}

int ps_kernel_environment(const char *ps_message, const char *nx_message)
{
    if (environment >= 0)
        return environment;
    int code = 0;
    ROLSMK(&code);
    if (code != 0) {
        environment = PS_ENVIRONMENT_NX_JT;
        progress_debug(nx_message, code);
    } else {
        environment = PS_ENVIRONMENT_PS;
        // The code now belongs to the roll-back. It is only reported: the environment is already
        // settled.
        ROLBLM(&code);
        progress_debug(ps_message, code);
    }
    return environment;
}

void reset_ps_kernel_environment(void)
{
    environment = -1;
}

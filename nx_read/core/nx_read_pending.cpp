// Stand-ins of the NX reader's stages that are not built yet; see
// nx_read_pending.h.
#include "nx_read/core/nx_read_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

void nx_read_not_built(const char *what, bool asked)
{
    if (asked) {
        progress_error("ERROR : %s is not built yet\n", what);
        translator_options.read_status = 1;
    } else {
        progress_debug("INFO : %s is not built yet\n", what);
    }
}

// Stand-ins of the entity writer for routines of the geometry subsystems
// and of the vo2406_v4write frame that are not built yet. Each says so in
// the progress file and answers with the failure its callers test for.
#include "catia4_write/entities/frame_services.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

namespace {
void not_built(const char *what)
{
    progress_error("Error: %s not built yet\n", what);
}
}  // namespace

int catia_tgid_first(int tg_id)
{
    if (translator_options.validate) {
        not_built("The element id map of translation validation");
        translator_options.write_status = 1;
        return -1;
    }
    return tg_id;
}

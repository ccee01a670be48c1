// Stand-ins for stages that are not built yet; see frame/pending_stages.h.
// Each is weak so that the real definition wins wherever it is linked in;
// delete a stand-in when its real stage lands.
#include "frame/run/pending_stages.h"

#include "frame/run/progress_file.h"
#include "frame/run/run_log.h"
#include "frame/run/translator_options.h"

#include <cstdio>

#define QX_PENDING __attribute__((weak))

namespace {
void not_built(const char *stage)
{
    progress_info("INFO : %s is not built yet\n", stage);
}
}  // namespace

// catia4_read/: model file access
QX_PENDING int read_cat_session(const char *, gco_block *)
{
    not_built("The CATIA V4 session file reader");
    return -1;
}

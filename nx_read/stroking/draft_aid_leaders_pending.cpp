// Stand-in of the all-around test of feature control frames; see
// draft_aid_leaders_pending.h.
#include "nx_read/stroking/draft_aid_leaders_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

int is_all_around_leader(tag_t tag)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin is_all_around_leader\n");
    progress_debug("INFO : All-around frame leaders (tag %d) are not built yet\n", (int)tag);
    if (translator_options.dev_debug)
        progress_debug("DEBG : End is_all_around_leader [-1]\n");
    return -1;
}

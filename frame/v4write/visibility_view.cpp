// The visibility-state view on the CATIA V4 side: said, not written.
#include "frame/v4write/visibility_view.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

int write_visibility_state_view_catia(void)
{
    const translator_option_state &o = translator_options;
    // Asked for or not, the result is 0 and write_status stays as it was, so a run with the option
    // on is not marked as failed.
    if (!o.visibility_state_view)
        return 0;
    // A null or empty name falls back to Active View.
    const char *name =
        o.visibility_state_view_name && o.visibility_state_view_name[0] ? o.visibility_state_view_name : "Active View";
    progress_info("Info: the visibility state view %s stays in the store - a CATIA V4 model has no form for it\n",
                  name);
    return 0;
}

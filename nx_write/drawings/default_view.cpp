// The work view every written part is left with: isometric, fitted to the
// part's contents, with the site's display settings.
#include "nx_write/drawings/drawing_writer.h"

#include <cmath>

#include "frame/log/run_log.h"
#include "platform/nx_ugopen/uf_view.h"

int set_default_view_ug(void)
{
    const double r6 = sqrt(1.0 / 6.0);
    const double axes[6] = {sqrt(0.5), sqrt(0.5), 0, -r6, r6, 2 * r6};
    int status = uc6434("", 4, NULL_TAG, axes);
    if (status != 0) {
        progress_error("Error in defining isometric view - %d\n", status);
        progress_error("Continuing with default view\n");
    }
    if ((status = uc6432("", 1)) != 0) {
        progress_error("Error in defining centred view - %d\n", status);
        return status;
    }
    // The empty name is the work view.
    return set_view_display_settings_ug("");
}

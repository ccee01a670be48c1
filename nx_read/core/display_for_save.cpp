// The display state before a part is saved.
#include "nx_read/core/display_for_save.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
const int LAYOUT_EXISTS = 14;  // uc6460: a layout of that name is there
}

// The order matters: modelling display first, then the layout is created and opened, then the view
// is placed in it, clipped and fitted. Each step overwrites s, so an earlier failure that did not
// end the run shows only in the log.
int set_display_state_for_save_ug(const char *view_name)
{
    const bool debug = std::getenv("QXL_DEBUG") != nullptr;
    // A null name becomes an empty text, so the copy and the calls below get a valid string.
    const char *view = view_name != nullptr ? view_name : "";
    int state = 0;
    int s = check_uf_status("UF_DRAW_ask_display_state", UF_DRAW_ask_display_state(&state));
    if (debug) {
        progress_debug("<INFO> - State = %d\n", state);
        progress_debug("Current state before part save = %d\n", state);
    }
    // The display is switched only when the state was read and is the drawing state.
    if (s == 0 && state == UF_DRAW_DRAWING_STATE) {
        s = check_uf_status("UF_DRAW_set_display_state", UF_DRAW_set_display_state(UF_DRAW_MODELING_STATE));
        if (s != 0)
            progress_error("Error %d from UF_DRAW_set_display_state, setting modeling state\n", s);
    }
    char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
    s = uc6466(layout, work);
    if (s != 0) {
        progress_error("Error %d from uc6466\n", s);
    } else if (debug) {
        progress_debug("<INFO> - layout_name = '%s', work_name = '%s'\n", layout, work);
        // The length test keeps the suffix comparison inside the text and asks for at least one
        // character before it: "TOP_D" counts, "_D" alone does not.
        size_t n = std::strlen(work);
        if (n > 2 && std::strcmp(work + n - 2, "_D") == 0)
            progress_debug("<INFO> - '%s' is a draw view\n", work);
    }
    // uc6460 takes an array of fixed-size names, so the single view is copied into one; a longer
    // name is cut to fit.
    char views[1][UF_OBJ_NAME_BUFSIZE] = {};
    std::snprintf(views[0], sizeof views[0], "%s", view);
    s = uc6460(SAVE_LAYOUT_NAME, 1, views, 1, 1.0);
    if (s != 0) {
        progress_error("Error %d from uc6460\n", s);
        // A layout left from an earlier run is no obstacle, as the next call opens it by name.
        if (s != LAYOUT_EXISTS)
            return s;
    }
    s = uc6468(SAVE_LAYOUT_NAME, 1, 1.0);
    if (s != 0) {
        progress_error("Error %d from uc6468\n", s);
    } else if ((s = uc6449(view)) != 0) {
        progress_error("Error %d from uc6449, setting view to '%s'\n", s, view);
    }
    int clip[2] = {0, 0};
    double distance[2] = {0, 0};
    // Read first because the call that sets the clipping also takes the distances; only the two
    // status values are changed in between.
    s = uc6436(view, clip, distance);
    if (s != 0) {
        progress_error("Error %d from uc6436, reading  view clipping\n", s);
    } else if (debug) {
        progress_debug("<INFO> - clip status front = %d, back = %d\n", clip[0], clip[1]);
        progress_debug("<INFO> - clip dist front = %f, back = %f\n", distance[0], distance[1]);
    }
    clip[0] = clip[1] = 3;  // automatic
    s = uc6437(view, clip, distance);
    if (s != 0)
        progress_error("Error %d from uc6437, setting  view clipping\n", s);
    s = uc6432(view, 1);
    if (s != 0)
        progress_error("Error %d from uc6432, setting auto max/min view\n", s);
    return s;
}

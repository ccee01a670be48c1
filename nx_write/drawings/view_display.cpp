// The display settings of one drawing member view: widths NX does not
// take cleared, hidden lines removed (fully on request), visible lines
// given a colour and font they can be seen in.
#include "nx_write/drawings/view_pass.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf_draw.h"

namespace {

// Reads a view's display preferences into one structure, corrects them in place and writes the
// whole structure back, so settings not touched here go back with the values NX returned. In debug
// mode the values are logged as read, again just before the write, and once more after a second
// query; list_settings prints the last two. A failed read or write ends the work and its UF status
// is returned.
void list_settings(const UF_DRAW_view_prfs_t &p)
{
    progress_debug("<INFO> -   hidden_line = %d\n", p.hidden_line);
    progress_debug("<INFO> -   hidden_line_font = %d\n", p.hidden_line_font);
    progress_debug("<INFO> -   visible_line_font = %d\n", p.visible_line_font);
    progress_debug("<INFO> -   visible_line_color = %d\n", p.visible_line_color);
    progress_debug("<INFO> -   edge_hiding_edge = %d\n", p.edge_hiding_edge);
    progress_debug("<INFO> -   silhouettes = %d\n", p.silhouettes);
    progress_debug("<INFO> -   smooth = %d\n", p.smooth);
}

}  // namespace

int set_view_display_ug(tag_t view, const char *view_name, int full_hidden_line)
{
    const char *name = view_name != nullptr ? view_name : "";
    UF_DRAW_view_prfs_t p = {};
    int status = check_uf_status("UF_DRAW_ask_view_display", UF_DRAW_ask_view_display(view, &p));
    if (status != 0)
        return status;
    if (nx_writer.debug) {
        progress_debug("<INFO> - View Display Parms - view (tag %d) '%s'\n", static_cast<int>(view), name);
        progress_debug("<INFO> -   hidden_line = %d\n", p.hidden_line);
        progress_debug("<INFO> -   hidden_line_font = %d\n", p.hidden_line_font);
        progress_debug("<INFO> -   edge_hiding_edge = %d\n", p.edge_hiding_edge);
        progress_debug("<INFO> -   silhouettes = %d\n", p.silhouettes);
        progress_debug("<INFO> -   smooth = %d\n", p.smooth);
        progress_debug("<INFO> -   tolerance = %f\n", p.tolerance);
        progress_debug("<INFO> -   smooth_edge_font = %d\n", p.smooth_edge_font);
        progress_debug("<INFO> -   visible_line_font = %d\n", p.visible_line_font);
        progress_debug("<INFO> -   visible_line_color = %d\n", p.visible_line_color);
        progress_debug("<INFO> -   extracted_edges = %d\n", p.extracted_edges);
    }
    // Widths from 5 to 13 stay as read and others become -1: 9 is kept, while 0 or 14 is replaced.
    // Both fields go back to NX with the rest of the structure, so an unaccepted value must not be
    // left in them.
    for (int *w : {&p.trace_line_width, &p.virtual_intersection_width})
        if (*w < 5 || *w > 13)
            *w = -1;
    if (full_hidden_line) {
        p.smooth_edge_font = 1;
        p.hidden_line = 1;
        p.edge_hiding_edge = 1;
        p.hidden_line_font = 0;
    } else if (p.hidden_line == 1 && p.hidden_line_font == 1) {
        // Font 1 gives way to font 0 as in the full case, but only where hidden_line was already
        // 1; a view with hidden_line 0 keeps its font.
        p.hidden_line_font = 0;
    }
    if (p.visible_line_font == 0)
        p.visible_line_font = 1;
    if (p.visible_line_color == 0)
        p.visible_line_color = 7;
    p.interference_curves = 1;
    p.hidden_by_own_solid = 1;
    if (nx_writer.debug) {
        progress_debug("<INFO> - Setting View '%s' visibility to :\n", name);
        list_settings(p);
    }
    status = check_uf_status("UF_DRAW_set_view_display", UF_DRAW_set_view_display(view, &p));
    if (status != 0)
        return status;
    progress_info("<INFO> - View '%s' visibility set OK\n", name);
    // The query overwrites p, so the listing shows what NX stored, not what was requested. If it
    // fails only the listing is lost and 0 is still returned.
    if (nx_writer.debug && UF_DRAW_ask_view_display(view, &p) == 0) {
        progress_debug("<INFO> - View '%s' visibility set to :\n", name);
        list_settings(p);
    }
    return 0;
}

// The write state of a model: default options, the display defaults they
// give, and the state's life from creation to release.
#include "catia4_write/elements/write_state.h"

#include "catia4_write/file/model_file_writer.h"
#include "frame/log/run_log.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

// Sets up and tears down the state that the writing of a model works on. create_cat_write_state
// zeroes the block, applies the default options and then sets the fields for which zero would be
// wrong. set_cat_display_defaults is a separate step that copies options into ws->display, so it
// has to run after the options are final and again if they change. free_cat_write_state ends the
// life of the state and clears the caller's pointer. Two helpers stand beside these, one for
// direct progress text and one for growing tables of integer pairs.
void set_default_cat_write_options(cat_write_options *o)
{
    // Options not named below start as zero or null. Calling this on a live state would also drop
    // its export_header pointer without freeing it.
    memset(o, 0, sizeof *o);
    o->noshow_axis = -1;
    o->noshow_draft_axis = -1;
    o->use_tag = 1;
    o->surfopt_tolerance = 1e-5;
    o->thickness = 2;
    o->plane_boundary = 1;
    o->surface_boundary = 1;
    o->surface_isoparm_type = 2;
    o->surface_iso_nu = 1;
    o->surface_iso_nv = 1;
    o->face_boundary = 1;
    o->face_isoparm_type = 2;
    o->face_iso_nu = 1;
    o->face_iso_nv = 1;
    o->draw_thickness = 2;
    // The presence of the variable counts, not its value: set to 0 or left empty, it still
    // switches the option on.
    o->text_angle = getenv("QX_CATIAV4_USE_TEXT_ANGLE") != nullptr;
}

void cat_progress_direct(const char *format, ...)
{
    FILE *f = g_run_log.progress_file;
    if (!f)
        return;
    va_list ap;
    va_start(ap, format);
    vfprintf(f, format, ap);
    va_end(ap);
    // Flushed after each message so that the text is in the file even if the run stops soon after.
    fflush(f);
}

// Count and capacity are in pairs, not integers. Returns 1 when memory runs out, with the table,
// count and capacity still as they were.
int append_cat_pair(int32_t **table, int *count, int *capacity, int32_t first, int32_t second)
{
    if (*count >= *capacity) {
        // Starts at 16 pairs and doubles, so the 17th pair makes room for 32, which is 64
        // integers.
        int want = *capacity > 0 ? 2 * *capacity : 16;
        // Kept in its own pointer, since realloc leaves the old block valid when it fails.
        int32_t *grown = static_cast<int32_t *>(realloc(*table, size_t(want) * 2 * sizeof(int32_t)));
        if (!grown)
            return 1;
        *table = grown;
        *capacity = want;
    }
    (*table)[2 * *count] = first;
    (*table)[2 * *count + 1] = second;
    *count += 1;
    return 0;
}

void set_cat_display_defaults(cat_write_state *ws)
{
    const cat_write_options &o = ws->opts;
    cat_display_defaults &d = ws->display;
    d.point_type = o.point_type;
    d.curve_type = o.curve_type;
    d.plane_boundary_type = o.plane_boundary_type;
    d.thickness = o.thickness;
    // Lines have no option of their own here and follow the curve type.
    d.line_type = o.curve_type;
    d.face_boundary_pick = o.face_boundary_pick;
    d.face_isoparm_pick = o.face_isoparm_pick;
    d.point_ids = o.point_ids;
    d.plane_ids = o.plane_ids;
    d.plane_boundary = o.plane_boundary;
    d.face_ids = o.face_ids;
    d.surface_boundary = o.surface_boundary;
    d.surface_boundary_pick = o.surface_boundary_pick;
    d.surface_isoparm_pick = o.surface_isoparm_pick;
    d.face_boundary = o.face_boundary;
    d.surface_boundary_type = o.surface_boundary_type;
    d.surface_isoparm_type = o.surface_isoparm_type;
    d.surface_iso_nu = o.surface_iso_nu;
    d.surface_iso_nv = o.surface_iso_nv;
    d.face_boundary_type = o.face_boundary_type;
    d.face_isoparm_type = o.face_isoparm_type;
    d.face_iso_nu = o.face_iso_nu;
    d.face_iso_nv = o.face_iso_nv;
    d.draw_thickness = o.draw_thickness;
    d.draw_curve_type = o.draw_curve_type;
    d.draw_point_type = o.draw_point_type;
    d.draw_line_type = o.draw_line_type;
}

cat_write_state *create_cat_write_state(void)
{
    cat_write_state *ws = static_cast<cat_write_state *>(calloc(1, sizeof(cat_write_state)));
    if (!ws)
        return nullptr;
    set_default_cat_write_options(&ws->opts);
    // Nine bytes: eight blanks and the terminator.
    memcpy(ws->logon_name, "        ", 9);
    // Zero is a valid file descriptor, so an unopened work file is marked with -1.
    for (cat_work_file &w : ws->work)
        w.fd = -1;
    for (cat_chain_row &c : ws->chains)
        c.last = c.run_first = c.run_last = -1;
    ws->cur_pick = ws->cur_show = 1;
    ws->text_just_code = 1;
    ws->text_writing_rule = 2;
    ws->colours.state = -1;
    for (int32_t &c : ws->ident_counters)
        c = 1;
    // Must follow the loop, which would set these two back to 1.
    ws->ident_counters[CAT_ID_AXS] = ws->ident_counters[CAT_ID_SET] = 2;
    return ws;
}

void free_cat_write_state(cat_write_state **ws)
{
    if (!ws || !*ws)
        return;
    // Both calls work on the state's contents, so they come before its strings and the block
    // itself are freed.
    abandon_cat_model(*ws);
    release_cat_writer(*ws);
    free((*ws)->opts.export_header);
    free((*ws)->pending_axis_name);
    free(*ws);
    *ws = nullptr;
}

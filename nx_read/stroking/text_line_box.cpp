// The box of a drafting aid's first text line by stroking; see
// text_line_box.h.
#include "nx_read/stroking/text_line_box.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "nx_read/stroking/text_stroke_buffer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdlib>
#include <cstring>

namespace {

// Measures the first text line of a drafting aid by letting NX stroke it and boxing the points
// that come back. get_text_line0_box_size asks NX for the text record, creates a stroke buffer,
// has render_line pass a copy of the line and that buffer to UF_DRF_render_text, then gives the
// filled buffer to pen_points_box. The rendering has to finish before the record is freed, and the
// measuring before the buffer is. end_box writes the closing trace and hands its result back, so
// it can stand in a return statement.
int end_box(int result)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : End get_text_line0_box_size [%d]\n", result);
    return result;
}

// Renders one line of the text record into the buffer.
void render_line(tag_t tag, const char *line, UF_DRF_draft_aid_text_info_t *info, pen_data *pen)
{
    int error = 0;
    char **lines = static_cast<char **>(UF_allocate_memory(sizeof(char *), &error));
    if (!lines)
        return;
    // The extra byte holds the closing NUL, so "AB" takes 3. Array and string both come from
    // UF_allocate_memory because UF_free_string_array releases the two together after the
    // rendering.
    lines[0] = static_cast<char *>(UF_allocate_memory((unsigned)std::strlen(line) + 1, &error));
    if (!lines[0]) {
        UF_free(lines);
        return;
    }
    std::strcpy(lines[0], line);
    const char *level = std::getenv("QXL_DEBUG");
    // "6" turns this trace on and "5" does not; a value that is no number counts as 0 through
    // atoi.
    const bool trace = level && std::atoi(level) > 5;
    if (trace)
        progress_debug("INFO : Start render info >>>>\n");
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin UF_DRF_render_text\n");
    const int status = UF_DRF_render_text(UF_PART_ask_display_part(), tag, 1, lines, info, &pen_callback_table, pen);
    if (translator_options.dev_debug)
        progress_debug("DEBG : End UF_DRF_render_text [%d]\n", status);
    if (trace)
        progress_debug("INFO : End render info >>>>\n");
    // The status goes no further than this check. A rendering that stored no points shows up
    // later, when pen_points_box returns -1.
    check_uf_status("UF_DRF_render_text", status);
    UF_free_string_array(1, lines);
}

}  // namespace

int pen_points_box(const pen_data *pen, double *length, double *height)
{
    // The limits start inverted, so the first point within the range replaces both of them.
    double lo[2] = {1000000, 1000000}, hi[2] = {-1000000, -1000000};
    for (int i = 0; i < pen->line.n; i++)
        for (int c = 0; c < 2; c++) {
            if (pen->line.loc[i][c] < lo[c])
                lo[c] = pen->line.loc[i][c];
            if (pen->line.loc[i][c] > hi[c])
                hi[c] = pen->line.loc[i][c];
        }
    // Both extents must be above zero, so an empty buffer, a single point or a purely horizontal
    // stroke gives -1. Points (1, 2) and (4, 3) give length 3 and height 1.
    if (!(hi[0] > lo[0] && hi[1] > lo[1]))
        return -1;
    *length = hi[0] - lo[0];
    *height = hi[1] - lo[1];
    return 0;
}

int get_text_line0_box_size(tag_t tag, double *length, double *height)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin get_text_line0_box_size\n");
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
    progress_debug("INFO : draft aid tag %d, type %d, subtype %d\n", (int)tag, type, subtype);
    int ntext = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    const int status =
        check_uf_status("calling UF_DRF_ask_draft_aid_text_info", UF_DRF_ask_draft_aid_text_info(tag, &ntext, &info));
    // The order of the tests matters: info[0] is read only once the count and the pointer are
    // known to be good, and each pointer is tested before it is followed.
    if (status != 0 || ntext <= 0 || !info || info[0].num_lines <= 0 || !info[0].text || !info[0].text[0] ||
        !info[0].text[0][0]) {
        if (status == 0 && info)
            UF_DRF_free_text(ntext, &info);
        progress_debug("Error - unsupported draft aid text type %d, %d\n", type, subtype);
        return end_box(-1);
    }
    pen_data *pen = create_text_stroke_buffer();
    if (!pen) {
        UF_DRF_free_text(ntext, &info);
        return end_box(-1);
    }
    const UF_DRF_draft_aid_text_info_t &t = info[0];
    progress_debug("INFO :   Text %d, num_lines of text = %d, org (%f %f %f), type = %d\n", 0, t.num_lines, t.origin[0],
                   t.origin[1], t.origin[2], t.text_type);
    const char *line = t.text[0];
    progress_debug("INFO :    Line %d, text = '%s' (len=%d)\n", 0, line, (int)std::strlen(line));
    render_line(tag, line, &info[0], pen);
    // t and line point into this record, so it can go only now; the buffer holds its own copies of
    // the coordinates.
    UF_DRF_free_text(ntext, &info);
    progress_debug("INFO :  No of points stored = %d, (alloc'd = %d)\n", pen->line.n, pen->line.alloc);
    for (int i = 0; i < pen->line.n; i++)
        progress_debug("    loc[%d] = %f %f %f, (Pen = %d)\n", i, pen->line.loc[i][0], pen->line.loc[i][1],
                       pen->line.loc[i][2], pen->line.pen[i]);
    progress_debug("INFO :  No of arcs stored = %d, (alloc'd = %d)\n", pen->arc.n, pen->arc.alloc);
    const int result = pen_points_box(pen, length, height);
    free_text_stroke_buffer(&pen);
    return result == 0 ? end_box(0) : -1;
}

// Framed appended texts of associative dimensions.
#include "nx_write/dimensions/framed_appended.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/appended_texts.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"

#include <cstdlib>
#include <cstring>

namespace {

// What the blocks of one framed appended text share.
struct frame_text_state {
    // Compared with a sub-text's position to tell how many rows it lies further on.
    double running = 0;  // across coordinate of the row last started
    int font = 0;        // font in force
    // A block of another type closes a frame that is still open.
    int previous_type = 0;
};
// Shared by the functions below across calls: begin_app_frame_text_ug must set it before the first
// block, and each block leaves it changed for the next. Two appended texts therefore cannot be
// built in turns.
frame_text_state g_frame;

bool ends_with_separator(const char *row)
{
    size_t n = strlen(row);
    return n > 3 && strcmp(row + n - 3, "<+>") == 0;
}

}  // namespace

void begin_app_frame_text_ug(double running, int font, int previous_type)
{
    g_frame.running = running;
    g_frame.font = font;
    g_frame.previous_type = previous_type;
}

// Font and previous type are kept, since they run on from site to site.
void set_app_frame_running_ug(double running)
{
    g_frame.running = running;
}

// Takes one block at a time; row, frame state and g_frame carry the position on to the next, so
// blocks must come in record order. The last two arguments are not used.
int process_app_frame_text_ug(char axis, int *row, int nrows, const Gco_char_block2 *block, int text_index,
                              char (*rows)[TEXT_ROW_BUFSIZE], int kind, int frame_lines, int *frame_open,
                              int *frame_count, int, int)
{
    if (!block || !block->stxt)
        return 0;
    const bool debug = nx_writer.debug != 0;
    // Pieces past the site's rows or a full row are lost.
    auto add = [&](const char *text) { return add_to_text_row(rows, nrows, text, *row); };
    // A row outside the site reads as empty, which keeps the separator test within the buffer.
    auto current = [&]() -> const char * { return *row >= 0 && *row < nrows ? rows[*row] : ""; };
    if (*frame_open && block->text_type != g_frame.previous_type && *row < nrows) {
        if (debug)
            progress_debug("<DEBUG> - text type change (%d to %d), closing frame\n", g_frame.previous_type,
                           block->text_type);
        add("<&90>");
        *frame_open = 0;
    }
    for (int k = 0; k < block->nstxt; k++) {
        const dim2_subtext *s = block->stxt[k];
        if (!s)
            continue;
        int depth = get_stxt_line_depth(s, *row, block, g_frame.running, axis);
        if (depth != 0)
            g_frame.running = axis == 'x' ? s->origin.x : s->origin.y;
        // As long as a frame is open its rows share one site row and are told apart by "<&80>".
        if (!*frame_open && depth != 0)
            *row += depth;
        if (!s->frame) {
            if (debug)
                progress_debug("<DIM_INFO> - frame = %d, subtxt->frame is NULL, newline (=%d) at txt[%d],stxt[%d]\n",
                               *frame_open, depth, text_index, k);
        } else if (!*frame_open) {
            if (kind == 2) {
                add("<&60><+>");
            } else {
                if (kind != 1)
                    progress_error("Possible error - frame type %d unrecognised, assuming single \n", kind);
                add("<&70><+>");
            }
            *frame_open = 1;
            *frame_count = 1;
            if (debug)
                progress_debug("<DEBUG> - Frame started at text[%d], stxt[%d] (new lines = %d)\n", text_index, k,
                               depth);
        } else if (depth != 0) {
            ++*frame_count;
            // The opening row counts as 1, so with frame_lines 2 the third row closes the frame.
            if (*frame_count > frame_lines) {
                add(ends_with_separator(current()) ? "<&90>" : "<+><&90>");
                *frame_open = 0;
            } else {
                add(ends_with_separator(current()) ? "<&80>" : "<+><&80>");
                if (kind == 1)
                    add("<+>");
            }
        } else if (!ends_with_separator(current())) {
            add("<+>");
            if (debug)
                progress_debug("<DIM_INFO> - Frame separator inserted at stxt[%d]\n", k);
        }
        if (debug)
            progress_debug("<DEBUG> - processing chars at stxt[%d], for line %d\n", k, *row);
        char codes[TEXT_CODES_BUFSIZE];
        // Control codes are written for framed sub-texts too, unlike in the frame texts of labels.
        get_stxt_text_controls_ug(s, 0, codes);
        add(codes);
        for (int c = 0; s->string && s->string->gco_chars && c < s->string->nchars; c++) {
            char text[16];
            gco_char_to_ug_code(s->string->gco_chars[c], text);
            if (add(text) != 0)
                break;
        }
        // Inside a frame the font follows without a code; the first
        // sub-text after it in another font switches back.
        if (s->params.font_id != g_frame.font) {
            if (!*frame_open)
                add("<C><F>");
            g_frame.font = s->params.font_id;
        }
    }
    // A marker on the block acts after its last sub-text: 2 indexes start another frame row, 1
    // just ends the cell, and other counts close the frame.
    if (block->frame) {
        if (!ends_with_separator(current()))
            add("<+>");
        if (block->frame->ngraphics == 2) {
            add("<&80>");
        } else if (block->frame->ngraphics != 1) {
            add("<&90>");
            *frame_open = 0;
        }
    }
    g_frame.previous_type = block->text_type;
    return 0;
}

// Gathers the blocks into rows per site first and sends them in a single call at the end. A record
// without a first sub-text gives 0 with nothing attached.
int set_framed_appended_text_ug(tag_t dimension, dimension2 *record, int kind, int frame_lines)
{
    if (!record || record->ntext < 1 || !record->text || !record->text[0] || record->text[0]->nstxt < 1 ||
        !record->text[0]->stxt || !record->text[0]->stxt[0])
        return 0;
    char axis = dim2_text_axis(record);
    if (axis != 'x' && axis != 'y') {
        progress_error("Error - only horiz/vertical appended text supported\n");
        return -99;
    }
    const Gco_char_block2 *first = record->text[0];
    // The font in force starts as that of the first sub-text, so no switch back is written until
    // the font changes. With krw_option the environment can name another; atoi makes 0 of a value
    // that is no number.
    int font = first->stxt[0]->params.font_id;
    if (translator_options.krw_option)
        if (const char *v = getenv("QX_DEFAULT_FRAME_FONT_ID"))
            font = atoi(v);
    begin_app_frame_text_ug(0, font, first->text_type);
    set_first_app_lettering_ug(dimension, record);
    static char rows[APP_SITES][APPENDED_SITE_ROWS][TEXT_ROW_BUFSIZE];
    // The buffer is static and rows are appended to, so text of the previous dimension would
    // remain without this.
    std::memset(rows, 0, sizeof rows);
    int row[APP_SITES] = {0, 0, 0, 0}, order[APP_SITES] = {-1, -1, -1, -1}, next = 0;
    int open = 0, count = 0;
    for (int i = 0; i < record->ntext; i++) {
        const Gco_char_block2 *b = record->text[i];
        int site = b ? appended_site_of(b->text_type, false) : -1;
        if (site < 0 || b->nstxt < 1 || !b->stxt || !b->stxt[0])
            continue;
        // A site's rows are counted from its own first sub-text, not from where the previous site
        // ended. Blocks going to sites 2, 0, 2 give order[2] = 0, order[0] = 1 and next = 2.
        if (order[site] < 0) {
            set_app_frame_running_ug(axis == 'x' ? b->stxt[0]->origin.x : b->stxt[0]->origin.y);
            order[site] = next++;
        }
        // The open flag and line count are common to all sites, while each site has its own row.
        process_app_frame_text_ug(axis, &row[site], APPENDED_SITE_ROWS, b, i, rows[site], kind, frame_lines, &open,
                                  &count, -1, -1);
    }
    int lines[APP_SITES];
    // Row indexes become counts. A site that got no text also shows 1 line here, and its order of
    // -1 tells it apart.
    for (int site = 0; site < APP_SITES; site++)
        lines[site] = row[site] + 1;
    send_appended_sites_ug(dimension, rows, lines, order, next);
    return 0;
}

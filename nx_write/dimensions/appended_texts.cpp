// Appended texts of associative dimensions: the record's texts sorted into
// the four NX sites, written as NX text rows with their lettering codes
// and stacked-text codes, and set on the dimension.
#include "nx_write/dimensions/appended_texts.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/appended_prep.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// What one call keeps while it writes the rows of its sites: the origin of
// the sub-text that started the last row, the base angle, the dimension's
// main font and the font in force.
struct appended_state {
    // starts_row moves this position on with each sub-text it tests, whether or not a row starts,
    // so the next test is against the direct predecessor.
    double last_x = 0, last_y = 0;
    double base_angle = 0;
    // Sub-texts in another font than this get a font code after their characters.
    int main_font = 0;
    int current_font = 0;
};
// Shared by starts_row and build_app_text_rows_ug and reset by set_appended_text_ug for each
// dimension. Rows built without that reset would be measured against the previous dimension's
// position, angle and font.
appended_state g_app;

bool starts_row(char axis, const dim2_subtext *s, bool first, bool grouped)
{
    bool relative = s->origin_in_use == 0;
    bool row = false;
    if (axis == 'y') {
        // A relative sub-text starts a row unless it is the block's first or belongs to an open
        // group; apart from that, distance decides. At height 3.5 and last y 100, y 96 starts a
        // row and y 97 does not.
        row = (relative && !first && !grouped) || std::fabs(g_app.last_y - s->origin.y) > s->params.height;
        g_app.last_y = s->origin.y;
    } else if (axis == 'x') {
        row = (relative && !first && !grouped) || std::fabs(g_app.last_x - s->origin.x) > s->params.height;
        g_app.last_x = s->origin.x;
    } else {
        double dx = g_app.last_x - s->origin.x, dy = g_app.last_y - s->origin.y;
        // With dx 0 the slope is infinite and fails the tolerance below, so a sub-text at an
        // unchanged position also starts a row. The caller's test for an empty row keeps this from
        // leaving a blank first line.
        double slope = dx != 0 ? dy / dx : HUGE_VAL;
        if (nx_writer.debug) {
            progress_debug("<DIM_INFO> - last_stxt_xcoord, last_stxt_ycoord = (%f,%f)\n", g_app.last_x, g_app.last_y);
            progress_debug("<DIM_INFO> - subtxt->origin.x, subtxt->origin.y = (%f,%f)\n", s->origin.x, s->origin.y);
            progress_debug("<DIM_INFO> - opp/adj = %f, tan(ang) = %f\n", slope, std::tan(g_app.base_angle));
        }
        // Inclined text stays on its row while the step from the last sub-text follows the base
        // angle. The tolerance is on the tangent, not the angle, and the negated comparison makes
        // a NaN start a row.
        row = (relative && !first) || !(std::fabs(slope - std::tan(g_app.base_angle)) <= 1e-4);
        g_app.last_x = s->origin.x, g_app.last_y = s->origin.y;
    }
    return row;
}

}  // namespace

// The site of a text type, or -1. Limits count towards the after site
// when the lettering is chosen but are never attached.
int appended_site_of(int type, bool with_limits)
{
    switch (type) {
    case 4:
    case 6:
    case 16:
        return APP_SITE_BEFORE;
    case 5:
    case 7:
    case 17:
        return APP_SITE_AFTER;
    case 9:
    case 19:
        return APP_SITE_ABOVE;
    case 10:
    case 20:
        return APP_SITE_BELOW;
    case 22:
    case 23:
        return with_limits ? APP_SITE_AFTER : -1;
    // Covers the value itself and fake texts (11); callers skip a block whose site is -1.
    default:
        return -1;
    }
}

void app_text_lettering_into(double mpr[UF_DRF_MPR_COUNT], const dim2_subtext *s, const char *factor_variable)
{
    // A line spacing of 6 gives 4 with the default factor. A variable that holds no number makes
    // atof return 0, and the spacing already in mpr then stays.
    double f = 1.5;
    if (translator_options.krw_option)
        if (const char *v = getenv(factor_variable)) {
            f = atof(v);
            if (nx_writer.debug)
                progress_debug("<DIM_INFO> - Line Space fac = %f\n", f);
        }
    const double h = s->params.height;
    // The array counts from 0, so mpr[40] is the MPR[41] of the header. A height of 4 and a width
    // of 3 give the ratio 0.75; a height of 0 or less leaves the old ratio.
    mpr[40] = h;
    if (h > 0)
        mpr[41] = s->params.width / h;
    mpr[42] = s->params.inter_char_spacing / 1.333;
    if (f != 0)
        mpr[43] = s->params.line_spacing / f;
}

// The dimension's appended-text lettering from a sub-text: size, aspect
// ratio, gap factor (the character spacing / 1.333, as every text group
// takes it) and line spacing.
void set_app_text_lettering_ug(tag_t dimension, const dim2_subtext *s)
{
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    // The set call takes the complete arrays, so they are first filled from the dimension and just
    // the lettering reals replaced. If the query fails they hold nothing usable, and nothing is
    // set.
    if (check_uf_status("UF_DRF_ask_preferences", UF_DRF_ask_object_preferences(dimension, mpi, mpr, radius, diameter)))
        return;
    app_text_lettering_into(mpr, s, "QXL_APP_LINE_SPACE_FAC");
    check_uf_status("UF_DRF_set_preferences", UF_DRF_set_object_preferences(dimension, mpi, mpr, radius, diameter));
}

void close_app_text_groups(bool *frame_open, bool *upper, bool *lower, char (*rows)[TEXT_ROW_BUFSIZE], int nrows,
                           int row)
{
    // A frame is opened before the upper or lower group within it, so the group has to be closed
    // first. Clearing the flags makes a second call write nothing.
    if (*upper || *lower) {
        add_to_text_row(rows, nrows, ">", row);
        *upper = *lower = false;
    }
    if (*frame_open) {
        add_to_text_row(rows, nrows, "<+><&90>", row);
        *frame_open = false;
    }
}

int build_app_text_rows_ug(char axis, int *row, int nrows, const Gco_char_block2 *block, char (*rows)[TEXT_ROW_BUFSIZE])
{
    // *row is the next row to write. Leaving it unchanged tells set_appended_text_ug that the site
    // received nothing from this block.
    if (*row >= nrows || !block || !block->stxt)
        return 0;
    bool upper = false, lower = false, open = false;
    int frame_line = -1;
    const char *full = "Warning TEXT ignored - for associative Dimension\n";
    for (int k = 0; k < block->nstxt; k++) {
        const dim2_subtext *s = block->stxt[k];
        if (!s)
            continue;
        // Sub-texts inside a stacked group or a continuing frame belong together, so a relative
        // origin alone must not split them over two rows. A large enough distance still does.
        bool grouped = upper || lower || (open && s->frame);
        if (starts_row(axis, s, k == 0, grouped)) {
            // Open codes must end on the row where they began, so this comes before the row number
            // moves on.
            close_app_text_groups(&open, &upper, &lower, rows, nrows, *row);
            // Only after a row with text: a site's first text far from the
            // value would leave its first line empty.
            if (rows[*row][0] != '\0')
                ++*row;
            // No row is left: the rest of the block is dropped, and the rows already written stay.
            // Going on would index past the site's rows.
            if (*row >= nrows) {
                progress_warning("%s", full);
                return 0;
            }
            rows[*row][0] = '\0';
        }
        // Inside a stacked group no lettering codes are written; they would land between its "<T",
        // "!" and ">".
        if (!upper && !lower) {
            char codes[TEXT_CODES_BUFSIZE];
            get_stxt_text_controls_ug(s, 1, codes);
            add_to_text_row(rows, nrows, codes, *row);
        }
        // Frame types other than 0, 12 and 20 open nothing, and their text is written unframed.
        // Lettering and font codes aside, framed sub-texts A and B on one line give
        // "<&70><+>A<+>B<+><&90>".
        if (s->frame && !open) {
            frame_line = s->nline;
            int kind = s->frame->type;
            if (kind == 0 || kind == 12 || kind == 20) {
                add_to_text_row(rows, nrows, kind == 20 ? "<&60><+>" : "<&70><+>", *row);
                open = true;
            }
        } else if (s->frame && open) {
            add_to_text_row(rows, nrows, "<+>", *row);
            // A change of line number within the frame adds its own code, and the new number
            // becomes the one to compare with.
            if (s->nline != frame_line) {
                add_to_text_row(rows, nrows, "<&80><+>", *row);
                frame_line = s->nline;
            }
        } else if (!s->frame && open) {
            add_to_text_row(rows, nrows, "<+><&90>", *row);
            open = false;
        }
        // Upper A followed by lower B gives "<TA!B>", where the closing ">" comes from the next
        // ordinary sub-text or from the end of the row or block. A lower text with no group open
        // gets no code.
        if (s->origin_in_use == 2 && !upper) {
            add_to_text_row(rows, nrows, "<T", *row);
            upper = true;
        } else if (s->origin_in_use == 3 && upper) {
            add_to_text_row(rows, nrows, "!", *row);
            upper = false, lower = true;
        } else if (upper || lower) {
            add_to_text_row(rows, nrows, ">", *row);
            upper = lower = false;
        }
        for (int c = 0; s->string && s->string->gco_chars && c < s->string->nchars; c++) {
            char text[16];
            gco_char_to_ug_code(s->string->gco_chars[c], text);
            // A refused character ends this sub-text's string; the sub-texts after it are still
            // tried.
            if (add_to_text_row(rows, nrows, text, *row) != 0)
                break;
        }
        g_app.current_font = s->params.font_id;
        if (g_app.current_font != g_app.main_font)
            add_to_text_row(rows, nrows, "<C><F>", *row);
    }
    // Groups and frames end with their block, and the row number moves on, so the next block of
    // the same site begins on a fresh row.
    close_app_text_groups(&open, &upper, &lower, rows, nrows, *row);
    ++*row;
    if (*row >= nrows)
        progress_warning("%s", full);
    return 0;
}

void set_first_app_lettering_ug(tag_t dimension, const dimension2 *record)
{
    // The first block in record order sets the lettering for the whole dimension, even a limits
    // block that is not attached itself. It has to run before any row is built, since the codes in
    // the rows state differences from this lettering.
    for (int i = 0; i < record->ntext; i++) {
        const Gco_char_block2 *b = record->text[i];
        if (b && appended_site_of(b->text_type, true) >= 0 && b->nstxt > 0 && b->stxt && b->stxt[0]) {
            set_app_text_lettering_ug(dimension, b->stxt[0]);
            begin_text_record_ug();  // the codes compare against the new lettering
            return;
        }
    }
}

void send_appended_sites_ug(tag_t dimension, char (*rows)[APPENDED_SITE_ROWS][TEXT_ROW_BUFSIZE],
                            const int lines[APP_SITES], const int order[APP_SITES], int count)
{
    const char *names[APP_SITES] = {"before", "after", "above", "below"};
    if (nx_writer.debug) {
        progress_info("<INFO> - num_app_texts = %d\n", count);
        for (int site : {APP_SITE_BELOW, APP_SITE_AFTER, APP_SITE_ABOVE, APP_SITE_BEFORE})
            progress_info("<INFO> - %s = %d, num_%s_texts = %d\n", names[site], order[site], names[site],
                          order[site] < 0 ? 0 : lines[site]);
    }
    // With no site filled NX is not called, and the dimension stays as it is.
    if (count == 0)
        return;
    // order holds consecutive places from 0, so the first `count` entries are all filled. If below
    // received text first and before second, order is {1, -1, -1, 0} and entries[0] is the below
    // site.
    UF_DRF_appended_text_t entries[APP_SITES];
    char *texts[APP_SITES][APPENDED_SITE_ROWS];
    for (int site = 0; site < APP_SITES; site++) {
        if (order[site] < 0)
            continue;
        int n = lines[site] < APPENDED_SITE_ROWS ? lines[site] : APPENDED_SITE_ROWS;
        for (int r = 0; r < n; r++) {
            // The entries point into the caller's rows without copying, so the rows must stay
            // unchanged until the NX call returns.
            texts[site][r] = rows[site][r];
            if (nx_writer.debug)
                progress_info("<INFO> %s_str[%d] = '%s', %s_text[%d] = '%s'\n", names[site], r, rows[site][r],
                              names[site], r, texts[site][r]);
        }
        entries[order[site]] = {site, n, texts[site]};
    }
    check_uf_status("UF_DRF_set_appended_text", UF_DRF_set_appended_text(dimension, count, entries));
}

int set_appended_text_ug(tag_t dimension, dimension2 *record)
{
    if (!record || record->ntext < 1 || !record->text || !record->text[0] || record->text[0]->nstxt < 1)
        return 0;
    // Taken before the regrouping, which can put another block in place 0; for the same reason the
    // first block is checked again afterwards.
    char axis = dim2_text_axis(record);
    regroup_appended_texts(record);
    const Gco_char_block2 *first = record->text[0];
    if (!first || first->nstxt < 1 || !first->stxt || !first->stxt[0])
        return 0;
    // Lettering and main font are this dimension's own.
    g_app = appended_state();
    g_app.base_angle = first->params.base_angle;
    // The first row is measured from the first block's first sub-text.
    g_app.last_x = first->stxt[0]->origin.x, g_app.last_y = first->stxt[0]->origin.y;
    // With krw_option the main font is fixed at 17, whatever font the first text has.
    g_app.main_font = translator_options.krw_option ? 17 : first->stxt[0]->params.font_id;
    g_app.current_font = g_app.main_font;
    set_first_app_lettering_ug(dimension, record);
    static char rows[APP_SITES][APPENDED_SITE_ROWS][TEXT_ROW_BUFSIZE];
    // The buffer is static and keeps the last dimension's rows. build_app_text_rows_ug takes a
    // non-empty row as written text, so leftovers would push new text down a row.
    std::memset(rows, 0, sizeof rows);
    int lines[APP_SITES] = {0, 0, 0, 0}, order[APP_SITES] = {-1, -1, -1, -1}, next = 0;
    for (int i = 0; i < record->ntext; i++) {
        const Gco_char_block2 *b = record->text[i];
        int site = b ? appended_site_of(b->text_type, false) : -1;
        if (site < 0)
            continue;
        // The builder returns 0 in all cases, so a grown line count is the sign that the site
        // received text. Further blocks of that site continue from its count and keep its first
        // place in the order.
        int before = lines[site];
        build_app_text_rows_ug(axis, &lines[site], APPENDED_SITE_ROWS, b, rows[site]);
        if (lines[site] != before && order[site] < 0)
            order[site] = next++;
    }
    send_appended_sites_ug(dimension, rows, lines, order, next);
    return 0;
}

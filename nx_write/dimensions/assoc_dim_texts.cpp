// Texts of associative dimensions: sites, warnings, lettering and rows.
#include "nx_write/dimensions/assoc_dim_texts.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/appended_texts.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The part's preferences before the lettering was set, kept until the
// dimension is made.
struct saved_prefs {
    // True from the first change of the preferences until the restore; while it is true the arrays
    // below hold the part's own values and no later call overwrites them.
    bool held = false;
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
};
// One save slot serves the whole file, so two dimensions cannot have their lettering set in an
// interleaved way: each build is followed by one restore.
saved_prefs g_saved;

// Indices into the four counters that build_assoc_dim_texts_ug fills and site_code_of reads.
enum { BEFORE, AFTER, ABOVE, BELOW };

// Sorts a text type into the side of the value it stands on. Types 8 and 18 have no side and give
// -1 like the value text, so they never weigh in the site code, although misfit_warning still
// reports them.
int group_of(int type)
{
    switch (type) {
    case 4:
    case 6:
    case 16:
        return BEFORE;
    case 5:
    case 7:
    case 17:
    case 22:
    case 23:
        return AFTER;
    case 9:
    case 19:
        return ABOVE;
    case 10:
    case 20:
        return BELOW;
    default:
        return -1;
    }
}

// Chooses one site for all appended texts by majority, with a tie going to before/after. One text
// before and one above tie at 1 to 1 and give ASSOC_TEXT_BEFORE, so the text above then earns a
// warning. One text before and one below also tie, but the text below turns the answer into
// ASSOC_TEXT_MIXED.
int site_code_of(const int n[4])
{
    int b = n[BEFORE], a = n[AFTER], u = n[ABOVE], l = n[BELOW];
    if (a + b >= u + l) {
        if (a + b == 0)
            return ASSOC_TEXT_NONE;
        if (b == 0)
            return ASSOC_TEXT_AFTER;
        // Texts on both sides settle the code whatever stands above or below; the count below
        // matters only when nothing stands after.
        if (a > 0)
            return ASSOC_TEXT_BEFORE_AFTER;
        return l == 0 ? ASSOC_TEXT_BEFORE : ASSOC_TEXT_MIXED;
    }
    if (u == 0)
        return ASSOC_TEXT_BELOW;
    return l == 0 ? ASSOC_TEXT_ABOVE : ASSOC_TEXT_MIXED;
}

// The warning for a text the site code cannot carry, or null.
const char *misfit_warning(int type, int code)
{
    // The lists hold ASSOC_TEXT_ codes. A type 5 text accepts 2 (after) and 5 (before and after),
    // so under code 4 it gets the warning. Only the message is decided here; the row building does
    // not depend on it.
    auto in = [code](std::initializer_list<int> codes) {
        for (int c : codes)
            if (c == code)
                return true;
        return false;
    };
    switch (type) {
    case 4:
    case 6:
        return in({4, 5, 6}) ? nullptr : "Warning BEFORE/PREFIX TEXT ignored - for associative Dimension\n";
    case 5:
    case 7:
    case 22:
    case 23:
        return in({2, 5}) ? nullptr : "Warning AFTER/SUFFIX TEXT ignored - for associative Dimension\n";
    case 8:
        return "Warning INSERT TEXT ignored - for associative Dimension\n";
    case 9:
        return in({3, 6}) ? nullptr : "Warning ABOVE TEXT ignored - for associative Dimension\n";
    case 10:
        return in({1, 6}) ? nullptr : "Warning BELOW TEXT ignored - for associative Dimension\n";
    case 16:
        return in({4, 5}) ? nullptr : "Warning DUAL_BEFORE TEXT ignored -for associative Dimension\n";
    case 17:
        return in({2, 5}) ? nullptr : "Warning DUAL_AFTER TEXT ignored -for associative Dimension\n";
    case 18:
        return "Warning DUAL_INSERT TEXT ignored - for associative Dimension\n";
    case 19:
        return in({3, 6}) ? nullptr : "Warning DUAL_ABOVE TEXT ignored - for associative Dimension\n";
    case 20:
        return in({1, 6}) ? nullptr : "Warning DUAL_BELOW TEXT ignored - for associative Dimension\n";
    default:
        return nullptr;
    }
}

// Sets the part's appended-text lettering from a sub-text, keeping what
// the part had.
void set_lettering(const dim2_subtext *s)
{
    saved_prefs now;
    if (check_uf_status("UF_DRF_ask_preferences", UF_DRF_ask_preferences(now.mpi, now.mpr, now.radius, now.diameter)))
        return;
    // Saves once only: a second build before the restore would otherwise store the already changed
    // lettering as the part's own.
    if (!g_saved.held) {
        g_saved = now;
        g_saved.held = true;
    }
    // Works on the local arrays, so the copy into g_saved has to come first. The other preferences
    // go back unchanged, since the set call takes the complete arrays.
    app_text_lettering_into(now.mpr, s, "QXL_LINE_SPACE_FAC");
    check_uf_status("UF_DRF_set_preferences", UF_DRF_set_preferences(now.mpi, now.mpr, now.radius, now.diameter));
}

}  // namespace

void restore_assoc_dim_text_prefs_ug(void)
{
    // Without a change to undo this does nothing, so a caller may call it after each build,
    // including one that found no appended text.
    if (!g_saved.held)
        return;
    check_uf_status("UF_DRF_set_preferences",
                    UF_DRF_set_preferences(g_saved.mpi, g_saved.mpr, g_saved.radius, g_saved.diameter));
    g_saved.held = false;
}

int build_assoc_dim_texts_ug(const dimension2 *record, int nrows, int *rows_used, int *site_code,
                             char (*rows)[TEXT_ROW_BUFSIZE], double origin[2])
{
    *rows_used = 0;
    *site_code = ASSOC_TEXT_NONE;
    // A record without a usable first sub-text ends here with no rows and ASSOC_TEXT_NONE;
    // `origin` is not written and the lettering is left alone.
    if (!record || record->ntext < 1 || !record->text || !record->text[0] || record->text[0]->nstxt < 1 ||
        !record->text[0]->stxt || !record->text[0]->stxt[0])
        return 0;
    const char axis = dim2_text_axis(record);
    const dim2_subtext *s0 = record->text[0]->stxt[0];
    const double angle = record->text[0]->params.base_angle;
    double last_x = s0->origin.x, last_y = s0->origin.y;
    origin[0] = last_x, origin[1] = last_y;
    // A sub-text in any other font gets a closing code after its characters. With krw_option the
    // comparison is against 17, whatever font the value text has.
    const int main_font = translator_options.krw_option ? 17 : s0->params.font_id;
    int counts[4] = {0, 0, 0, 0};
    bool lettered = false;
    // A first pass over the texts, because the site code depends on all of them and the second
    // pass needs it for its warnings. The lettering comes from the first appended text that has a
    // sub-text.
    for (int i = 0; i < record->ntext; i++) {
        const Gco_char_block2 *b = record->text[i];
        int g = b ? group_of(b->text_type) : -1;
        if (g < 0)
            continue;
        counts[g]++;
        if (!lettered && b->nstxt > 0 && b->stxt && b->stxt[0]) {
            set_lettering(b->stxt[0]);
            begin_text_record_ug();
            lettered = true;
        }
    }
    const int code = site_code_of(counts);
    *site_code = code;
    if (nx_writer.debug)
        progress_debug("INFO : before/after/above/below = %d/%d/%d/%d (text_pos = %d)\n", counts[BEFORE], counts[AFTER],
                       counts[ABOVE], counts[BELOW], code);
    const char *full = "Warning TEXT ignored - for associative Dimension\n";
    // `row` is the row being filled, and between blocks the number of rows finished, which is why
    // it can be returned as *rows_used.
    int row = 0, previous = -1;
    for (int i = 0; i < record->ntext; i++) {
        const Gco_char_block2 *b = record->text[i];
        if (!b)
            continue;
        if (const char *w = misfit_warning(b->text_type, code))
            progress_warning("%s", w);
        // With nrows at 0 no row is touched, and the loop goes on just to log the warnings.
        if (row >= nrows)
            continue;
        rows[row][0] = '\0';
        int t = b->text_type;
        // After a first block of type 4 in row 0, `row` is 1; a second block of type 4 steps back
        // to row 0 and its codes are added behind the first. A block of another type keeps row 1.
        if (t == previous && t >= 4 && t <= 7 && row > 0)
            --row;  // the block goes on in the row of the one before
        for (int k = 0; k < b->nstxt && b->stxt; k++) {
            const dim2_subtext *s = b->stxt[k];
            if (!s)
                continue;
            // A sub-text after the first whose origin is not in use has no position to compare, so
            // it starts a row of its own.
            const bool relative = s->origin_in_use == 0 && k > 0;
            // A text without height still keeps one baseline: rounding
            // never starts a row.
            const double pitch = std::max(s->params.height * s->params.line_spacing, 1e-6);
            bool new_row;
            if (axis == 'y') {
                // With height 3.5 and line spacing 1.2 the pitch is 4.2: a sub-text 3 units off in
                // y stays in the row, one 5 units off starts another.
                new_row = relative || std::fabs(last_y - s->origin.y) > pitch;
                last_y = s->origin.y;
            } else if (axis == 'x') {
                new_row = relative || std::fabs(last_x - s->origin.x) > pitch;
                last_x = s->origin.x;
            } else {
                // How far the sub-text lies off the last row's baseline,
                // measured square to the text direction.
                double dx = last_x - s->origin.x, dy = last_y - s->origin.y;
                // The angle is in radians. At 0 the result is the difference in y, and at a
                // quarter turn the difference in x, so a shift along the text never counts as a
                // new row.
                double across = std::fabs(-dx * std::sin(angle) + dy * std::cos(angle));
                if (nx_writer.debug) {
                    progress_debug("<DIM_INFO> - last_stxt_xcoord, last_stxt_ycoord = (%f,%f)\n", last_x, last_y);
                    progress_debug("<DIM_INFO> - subtxt->origin.x, subtxt->origin.y = (%f,%f)\n", s->origin.x,
                                   s->origin.y);
                    progress_debug("<DIM_INFO> - calc ldiff = %f, tan(ang) = %f\n", across, std::tan(angle));
                }
                new_row = relative || across > pitch;
                last_x = s->origin.x, last_y = s->origin.y;
            }
            if (new_row) {
                origin[0] = s->origin.x, origin[1] = s->origin.y;
                // Only after a row with text: a text away from the last
                // one would leave the row it was given empty.
                if (rows[row][0] != '\0')
                    ++row;
                // Running out of rows inside a block ends the whole build, so later blocks get
                // neither rows nor misfit warnings.
                if (row >= nrows) {
                    progress_warning("%s", full);
                    *rows_used = row;
                    return 0;
                }
                rows[row][0] = '\0';
            }
            char codes[TEXT_CODES_BUFSIZE];
            // Limit texts take their opening codes from a separate routine and are closed below
            // with <H><C> for type 22 or <L><C> for type 23; the two places must test the same
            // types.
            if (translator_options.krw_option && (t == 22 || t == 23))
                get_limit_text_controls(s, t, codes, sizeof codes);
            else
                get_stxt_text_controls_ug(s, 1, codes);
            add_to_text_row(rows, nrows, codes, row);
            // Characters are converted and added one at a time; the first that add_to_text_row
            // refuses ends the sub-text, and the closing codes are still offered to the row.
            for (int c = 0; s->string && s->string->gco_chars && c < s->string->nchars; c++) {
                char text[16];
                gco_char_to_ug_code(s->string->gco_chars[c], text);
                if (add_to_text_row(rows, nrows, text, row) != 0)
                    break;
            }
            if (translator_options.krw_option && t == 22)
                add_to_text_row(rows, nrows, "<H><C>", row);
            else if (translator_options.krw_option && t == 23)
                add_to_text_row(rows, nrows, "<L><C>", row);
            else if (s->params.font_id != main_font)
                add_to_text_row(rows, nrows, "<C><F>", row);
        }
        previous = t;
        ++row;
        if (row >= nrows) {
            progress_warning("%s", full);
            *rows_used = row;
            return 0;
        }
    }
    *rows_used = row;
    return 0;
}

// Text blocks of DIMENSION2 records as the placed strings of an
// assorted-parts dimension.
#include "nx_write/dimensions/note_texts.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/text_controls.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// 0 no frame, 1 a single frame (rectangular or square), 2 a composite one.
int frame_kind(const dim2_frame *f)
{
    if (!f)
        return 0;
    // Other type values count as no frame, the same as a missing one, so the block is then written
    // without frame codes.
    return f->type == 0 || f->type == 12 ? 1 : f->type == 20 ? 2 : 0;
}

// Null stands for both a missing score and a type without a code. The callers test the pointer
// first, so that they warn just for the second case.
const char *score_code(const dim2_score *s)
{
    return !s ? nullptr : s->type == 0 ? "<U>" : s->type == 2 ? "<A>" : nullptr;
}

// Heights start at 0, so a row whose height is still within 1e-4 of 0 counts as not yet measured.
bool unset(double h)
{
    return std::fabs(h) < 1e-4;
}

double frame_factor()
{
    const char *v = getenv("QX_FRAME_HT_FAC");
    if (!v)
        return 2.0;
    double f = atof(v);
    progress_info("INFO : Frame fac (set by env) = %f\n", f);
    return f;
}

// The copy comes from malloc and belongs to the caller; null when memory runs out. The list later
// releases it with free, so the two must stay paired.
char *dup_row(const char *row)
{
    size_t n = strlen(row) + 1;
    char *s = static_cast<char *>(malloc(n));
    if (s)
        memcpy(s, row, n);
    return s;
}

// The working state of one block.
struct block_texts {
    char rows[NOTE_ROWS][TEXT_ROW_BUFSIZE] = {};
    double heights[NOTE_ROWS] = {};
    int j = 0;
    int add(const char *text) { return add_to_text_row(rows, NOTE_TEXT_ROWS, text, j); }
    // At the last row the index stays put, so further lines are added to that row instead of
    // running past the arrays.
    void next_row()
    {
        if (j < NOTE_ROWS - 1)
            ++j;
    }
};

// Appends `n` rows from row 0 with their origins (computed into `at`).
int append_strings(note_text_list *list, char (*rows)[TEXT_ROW_BUFSIZE], int n, const double *at)
{
    for (int r = 0; r < n; r++) {
        // A full list is reported but is no failure: the strings stored so far stay, the rest are
        // dropped and the caller goes on.
        if (list->count >= list->room) {
            progress_error("Error - no room for text string %d of an assorted parts dimension\n", list->count + 1);
            return 0;
        }
        char *s = dup_row(rows[r]);
        if (!s)
            return -1;
        list->strings[list->count] = s;
        list->origins[2 * list->count] = at[2 * r];
        list->origins[2 * list->count + 1] = at[2 * r + 1];
        // Raised after string and origin are both stored, so the release loop meets filled entries
        // only.
        ++list->count;
    }
    return 0;
}

}  // namespace

int init_note_text_list(note_text_list *list, int room)
{
    list->count = 0;
    // At least one entry is allocated, because calloc of size zero may return null and would then
    // look like a failure.
    list->room = room > 0 ? room : 1;
    list->strings = static_cast<char **>(calloc((size_t)list->room, sizeof(char *)));
    list->origins = static_cast<double *>(calloc((size_t)list->room * 2, sizeof(double)));
    if (!list->strings || !list->origins) {
        free_note_text_list(list);
        return -1;
    }
    return 0;
}

void free_note_text_list(note_text_list *list)
{
    for (int i = 0; list->strings && i < list->count; i++)
        free(list->strings[i]);
    free(list->strings);
    free(list->origins);
    // With the pointers and counts cleared, a second call does nothing and the half-made list of a
    // failed init can be released the same way.
    list->strings = nullptr;
    list->origins = nullptr;
    list->count = list->room = 0;
}

// Walks the sub-texts in order and gathers codes and characters in the current row. A sub-text
// with origin_in_use 1 goes to the list at once with its own origin; what else was gathered is
// placed together at the end. Returns -1 when a string cannot be copied, else 0, also for an empty
// block.
int build_note_texts_ug(const Gco_char_block2 *block, double offset_x, double offset_y, note_text_list *list)
{
    if (!block || block->nstxt < 1 || !block->stxt)
        return 0;
    block_texts t;
    int frame_lines = 0;
    double line_width = 0, max_width = 0, total_height = 0;
    const double factor = frame_factor();
    double multiplier = 1.0;
    int block_frame = 0, sub_frame = 0;
    bool block_score = false, sub_score = false;
    bool stacked = false, was_stacked = false, frame_adjusted = false;
    int narrow = 0;
    bool debug = nx_writer.debug != 0;

    block_frame = frame_kind(block->frame);
    if (block_frame == 1) {
        t.add("<&70><+>");
        multiplier = factor;
        if (debug)
            progress_debug("<DIM_INFO> - Frame start\n");
    } else if (block_frame == 2) {
        t.add("<&60><+>");
        multiplier = 2 * factor;
        if (debug)
            progress_debug("<DIM_INFO> - Frame (composite) start\n");
    }
    if (block->score) {
        if (const char *code = score_code(block->score)) {
            block_score = true;
            t.add(code);
        } else {
            progress_warning("Warning - Score type not available \n");
        }
    }

    const dim2_subtext *last = nullptr;
    // Starting from the first sub-text's line number keeps that sub-text from counting as a line
    // change.
    int line = block->stxt[0] ? block->stxt[0]->nline : 0;
    double at[2 * NOTE_ROWS];
    for (int k = 0; k < block->nstxt; k++) {
        const dim2_subtext *s = block->stxt[k];
        if (!s)
            continue;
        const dim2_subtext_params &p = s->params;
        // A font name starting with KAN ends the walk: this sub-text and those after it are left
        // out, while the rows gathered before are still placed.
        if (strncmp(p.font_name, "KAN", 3) == 0)
            break;
        last = s;
        int own_frame = frame_kind(s->frame);
        // A frame that ends here is closed before stacked text opens, so
        // that the codes stay nested.
        if ((s->origin_in_use == 2 || s->origin_in_use == 3) && sub_frame && !own_frame) {
            sub_frame = 0;
            t.add("<&90>");
        }
        if (s->origin_in_use == 1) {
            t.j = 0;
            frame_lines = 0;
            // With a block frame, row 0 holds its opening code, which has to stay for the closing
            // code added after this sub-text.
            if (!block_frame)
                t.rows[0][0] = '\0';
            max_width = total_height = line_width = 0;
        } else if (s->origin_in_use == 2) {
            t.add("<T");
            // A row that already has a height grows by one text height for the stack, for example
            // from 3 to 6. A row still unmeasured gets the same addition further down, so it is
            // counted once either way.
            if (!stacked && !unset(t.heights[t.j]))
                t.heights[t.j] += p.height;
            stacked = true;
        } else if (s->origin_in_use == 3) {
            t.add("!");
            stacked = true;
        } else if (s->nline != line) {
            line = s->nline;
            // A frame running over several lines stays in one row: a code separates the lines and
            // the row index does not move.
            if (sub_frame && own_frame) {
                if (sub_frame == 1) {
                    t.add("<&80><+>");
                    ++frame_lines;
                } else {
                    t.add("<&80>");
                }
                progress_debug("INFO : total_text_heighT = %f\n", total_height);
            } else if (sub_frame) {
                t.add("<&90>");
                progress_debug("INFO : total_text_heigHT = %f", total_height);
                // The finished row's height must be added before next_row, which moves the index
                // to a row not yet measured.
                total_height += t.heights[t.j];
                progress_debug(", after = %f\n", total_height);
                if (sub_frame != 2)
                    ++frame_lines;
                t.next_row();
                sub_frame = 0;
                line_width = 0;
            } else {
                progress_debug("INFO : Total_text_height = %f", total_height);
                total_height += t.heights[t.j];
                progress_debug(", after = %f\n", total_height);
                ++frame_lines;
                t.next_row();
                line_width = 0;
            }
            // Remembered so that the next row to be measured gets extra height below the stack.
            was_stacked = stacked;
            stacked = false;
        }
        if (sub_frame && !own_frame) {
            sub_frame = 0;
            t.add("<&90>");
        }
        if (!sub_frame && own_frame) {
            sub_frame = own_frame;
            t.add(own_frame == 1 ? "<&70><+>" : "<&60><+>");
            multiplier = own_frame == 1 ? factor : 2 * factor;
        }
        if (!sub_score && s->score) {
            if (const char *code = score_code(s->score)) {
                sub_score = true;
                t.add(code);
            } else {
                progress_warning("Warning - Score type not available \n");
            }
        }
        char prefix[TEXT_CODES_BUFSIZE] = "";
        // Text inside a stack gets no control prefix of its own.
        if (!stacked)
            get_stxt_text_controls_ug(s, 0, prefix);
        double &h = t.heights[t.j];
        // The first sub-text in a row sets its height. Example with height 3, line spacing 1.5, a
        // single block frame and factor 2: the first row gets 3 * 2 + 1.5 = 7.5. The next one
        // starts from 3 + 3 / 6 = 3.5 because the row before was framed, and gets 3.5 * 2 + 1.5 =
        // 8.5. The spacing allowance comes last so that the frame factor does not enlarge it.
        if (unset(h)) {
            h = p.height;
            double allowance = p.line_spacing > 1.0 ? p.height * p.line_spacing - p.height : 0;
            if (frame_adjusted)
                h += p.height / 6;
            progress_debug("Text height for line %d = %f\n", t.j, h);
            if (block_frame || sub_frame) {
                h *= multiplier;
                progress_debug("Text height (adjusted for frame) for line %d = %f", t.j, h);
                frame_adjusted = true;
            } else {
                frame_adjusted = false;
            }
            if (was_stacked) {
                h += p.height;
                progress_debug("Text height (adjusted for previous upper or lower) for line %d = %f", t.j, h);
                was_stacked = false;
            }
            if (stacked) {
                h += p.height;
                progress_debug("Text height (adjusted for upper or lower) for line %d = %f", t.j, h);
            }
            h += allowance;
            progress_debug(", plus line space = %f\n", h);
        }
        t.add(prefix);
        // All that the row holds so far, earlier text and codes alike, is deducted later, so that
        // the width covers just what this sub-text adds.
        int controls = (int)strlen(t.rows[t.j]);
        if (!s->string) {
            if (debug)
                progress_debug("<DEBUG> - NULL stxt at pos %d in text[%d]\n", k, 0);
            t.add(" ");
        }
        bool count_narrow = nx_writer.source_system == 1 || strcmp(p.font_name, "DSUS") == 0;
        for (int c = 0; s->string && c < s->string->nchars; c++) {
            int code = s->string->gco_chars[c];
            if (count_narrow && (code == '.' || code == ','))
                ++narrow;
            char text[16];
            gco_char_to_ug_code(code, text);
            if (code != 131)
                controls += count_text_control_chars(text);
            // When the row refuses a character the rest of the string is dropped, but the steps
            // after the loop still run.
            if (t.add(text) != 0)
                break;
        }
        // One character less, since the last one adds its plain width without spacing. Five
        // characters of width 2 and spacing 1.2 give 4 * 2.4 + 2 = 11.6.
        int visible = (int)strlen(t.rows[t.j]) - controls - 1;
        if (visible < 0)
            visible = 0;
        line_width += visible * (p.inter_char_spacing * p.width) + p.width;
        line_width -= p.width * narrow;
        if (line_width > max_width)
            max_width = line_width;
        if (sub_frame && own_frame)
            t.add("<+>");
        if (sub_score && s->score) {
            if (const char *code = score_code(s->score))
                t.add(code);
            sub_score = false;
        }
        if (s->origin_in_use == 1) {
            if (sub_frame && s->frame) {
                if (own_frame) {
                    t.add("<&90>");
                    sub_frame = 0;
                }
            } else if (block_frame) {
                t.add("<+><&90>");
                // Cleared so that the frame is not closed again at the end and later rows are not
                // scaled for it.
                block_frame = 0;
            }
            double height = p.height;
            calc_note_line_origins(block, t.rows, 1, 0, s->origin.x, s->origin.y, line_width, &height, height, offset_x,
                                   offset_y, at);
            if (append_strings(list, t.rows, 1, at) != 0)
                return -1;
            // Already placed, so row 0 is emptied; otherwise the final step would place the same
            // text again.
            t.rows[0][0] = '\0';
        } else if (s->origin_in_use == 3) {
            t.add(">");
        }
    }
    // Heights are added at line changes, so the last row is still missing from the total.
    if (last && last->params.line_spacing > 0) {
        progress_debug("INFO : total_text_heiGHT = %f", total_height);
        total_height += t.heights[t.j];
        progress_debug(", after = %f\n", total_height);
    }
    // Nothing is waiting when the sub-texts all went out with their own origins.
    if (t.rows[0][0] == '\0')
        return 0;
    if (block_frame)
        t.add("<+><&90>");
    // A frame still open after the last sub-text has had no later one to close it.
    if (sub_frame)
        t.add("<&90>");
    // The code cannot be null here, as block_score is set only after one was found.
    if (block_score)
        t.add(score_code(block->score));
    // The remaining rows are placed as one group from the block's origin, using the widest line
    // and the summed height.
    calc_note_line_origins(block, t.rows, t.j + 1, frame_lines, block->origin[0], block->origin[1], max_width,
                           t.heights, total_height, offset_x, offset_y, at);
    return append_strings(list, t.rows, t.j + 1, at);
}

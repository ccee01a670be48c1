// Frame text building over the frame markers of a working copy.
#include "nx_write/dimensions/frame_texts.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/dim2_notes.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns the texts of a record into NX text lines with GD&T frame codes. Both entry points run the
// same build, which walks the blocks and their sub-texts in order, starts lines by their position
// across the text, and opens, divides and closes frames wherever a sub-text or block carries a
// frame marker. The entry points differ in where the lines are stored and in whether a frame's
// origin is taken to its lower edge. The markers must be on the record beforehand, since the build
// itself does not look for frames in the graphics.
const int FRAME_GRAPHIC = 4;

// The lines being written: heap lines or 133-byte rows.
struct frame_store {
    char **lines = nullptr;
    char (*rows)[TEXT_ROW_BUFSIZE] = nullptr;
    int add(int line, const char *text)
    {
        // An empty piece counts as written, so a sub-text without control codes does not end the
        // build.
        if (!text[0])
            return 0;
        return rows ? add_to_text_row(rows, FRAME_TEXT_LINES, text, line)
                    : add_to_text_row_ptr(lines, FRAME_TEXT_LINES, text, line);
    }
    bool ends_with_separator(int line) const
    {
        if (line < 0 || line >= FRAME_TEXT_LINES)
            return false;
        const char *t = rows ? rows[line] : lines[line];
        size_t n = t ? strlen(t) : 0;
        // The line has to be longer than the separator itself: "<&70><+>" gives true, a line
        // holding just "<+>" gives false. A heap line that is still null counts as empty.
        return n > 3 && strcmp(t + n - 3, "<+>") == 0;
    }
};

// The same code goes before and after the scored characters. Types other than 0 and 2 have none
// and are written unscored with a warning.
const char *score_code(const dim2_score *s)
{
    return s->type == 0 ? "<U>" : s->type == 2 ? "<A>" : nullptr;
}

// Returns 0, or -1 for a bad first block, a line index past the store or a refused append; *last
// is set just on success. It writes x and y of the origins and leaves z to the caller.
int build(dimension2 *d, char axis, int kind, int frame_lines, frame_store &out, int *last, double (*origins)[3],
          bool to_lower_edge)
{
    const bool debug = nx_writer.debug != 0;
    const bool vertical = axis == 'x';
    auto across = [vertical](const dim2_point2 &p) { return vertical ? p.x : p.y; };
    auto along = [vertical](const dim2_point2 &p) { return vertical ? p.y : p.x; };
    int line = 0, frame_count = 0, prev_type = 0, first_frame_line = -1, graphic = -1;
    bool open = false, score = false, have_prev = false, graphic_seen = false;
    double running = 0, ox = 0, oy = 0, along_edge = 0, lower_edge = 0;
// Leaves build with -1 as soon as an append is refused, so no later piece can land behind a gap.
#define FRAME_ADD(text)                 \
    do {                                \
        if (out.add(line, (text)) != 0) \
            return -1;                  \
    } while (0)
    for (int b = 0; b < d->ntext && d->text; b++) {
        Gco_char_block2 *blk = d->text[b];
        if (!blk)
            continue;
        if (b == 0) {
            if (blk->nstxt < 1 || !blk->stxt || !blk->stxt[0]) {
                progress_error("Error processing label, no text in text[0]\n");
                return -1;
            }
            const dim2_subtext *s0 = blk->stxt[0];
            if (s0->origin_in_use == 0) {
                progress_error("Error processing label, expecting absolute origins\n");
                return -1;
            }
            running = across(s0->origin);
            ox = s0->origin.x, oy = s0->origin.y;
            origins[0][0] = ox, origins[0][1] = oy;
        }
        // A frame does not run on into a block of another text type. It is closed before any
        // sub-text of the new block is looked at, so that a marker there opens a frame of its own.
        if (open && have_prev && blk->text_type != prev_type) {
            if (debug)
                progress_debug("<DEBUG> - text type change (%d to %d), closing frame\n", prev_type, blk->text_type);
            FRAME_ADD("<&90>");
            open = false;
        }
        for (int k = 0; k < blk->nstxt && blk->stxt; k++) {
            dim2_subtext *s = blk->stxt[k];
            if (!s)
                continue;
            if (s->origin_in_use == 1) {
                // Once both coordinates are nonzero, ox and oy hold the smallest x and y met so
                // far over the whole record, not per line. A new line takes them as its origin.
                if (ox != 0 && oy != 0)
                    ox = std::min(ox, s->origin.x), oy = std::min(oy, s->origin.y);
                else
                    ox = s->origin.x, oy = s->origin.y;
            }
            int depth = get_stxt_line_depth(s, line, blk, running, axis);
            if (depth != 0)
                running = across(s->origin);
            // Lines advance just while no frame is open. Inside a frame a new row stays on the
            // same NX line and is marked by a code, so a whole frame takes one line index and one
            // origin.
            if (!open && depth != 0) {
                int before = line;
                line += depth;
                if (line >= FRAME_TEXT_LINES)
                    return -1;
                if (debug)
                    progress_debug("<DEBUG> - %d new line(s) at text[%d], stxt[%d]\n", depth, b, k);
                origins[line][0] = ox, origins[line][1] = oy;
                // Skipped lines lie evenly between their neighbours.
                for (int l = 1; l < depth; l++)
                    for (int c = 0; c < 2; c++)
                        origins[before + l][c] =
                            origins[before][c] + l * (origins[line][c] - origins[before][c]) / depth;
            }
            if (s->frame) {
                if (!open) {
                    if (kind == 2) {
                        FRAME_ADD("<&60><+>");
                    } else {
                        if (kind != 1)
                            progress_error("Possible error - frame type %d unrecognised, assuming single \n", kind);
                        FRAME_ADD("<&70><+>");
                    }
                    open = true;
                    frame_count = 1;
                    // Remembers the line until the origin is adjusted at the frame's first cell
                    // separator.
                    if (first_frame_line < 0) {
                        first_frame_line = line;
                        graphic = -1;
                        // A marker of type -1 with one index names a frame line graphic. The index
                        // is checked against the record before use; the start of that line gives
                        // the frame's edge along the text and its lower end the edge across.
                        if (s->frame->type == -1 && s->frame->ngraphics == 1 && s->frame->graphics) {
                            int g = s->frame->graphics[0];
                            if (g >= 0 && g < d->ngraphics && d->graphics[g] && d->graphics[g]->type == FRAME_GRAPHIC) {
                                const dim2_line &l = d->graphics[g]->dim_graphics.dim_line;
                                graphic = g;
                                graphic_seen = true;
                                along_edge = along(l.start);
                                lower_edge = std::min(across(l.start), across(l.end));
                            }
                        }
                    }
                } else if (depth != 0) {
                    ++frame_count;
                    if (debug)
                        progress_debug("<DEBUG> -  new line within frame, cum_frame_lines = %d\n", frame_count);
                    // With frame_lines 2, the opening row counts as 1, the second row writes
                    // "<&80>" and a third closes the frame. The sub-text that closes it is still
                    // written on the same line, now with its control codes.
                    if (frame_count > frame_lines) {
                        if (debug)
                            progress_debug("<DEBUG> -  cum_frame_lines = %d, nframe_lines = %d - ending frame\n",
                                           frame_count, frame_lines);
                        FRAME_ADD(out.ends_with_separator(line) ? "<&90>" : "<+><&90>");
                        if (debug)
                            progress_debug("<DIM_INFO> - Frame End GDT\n");
                        open = false;
                    } else {
                        if (debug)
                            progress_debug("<DEBUG> -  OK - cum_frame_lines = %d, nframe_lines = %d\n", frame_count,
                                           frame_lines);
                        FRAME_ADD(out.ends_with_separator(line) ? "<&80>" : "<+><&80>");
                        // A row of a single frame starts with its own separator; a composite one
                        // goes straight on to the text.
                        if (kind == 1)
                            FRAME_ADD("<+>");
                        if (debug)
                            progress_debug("<DIM_INFO> - new frame line (line = %d), at text[%d],stxt[%d]\n", line, b,
                                           k);
                    }
                } else {
                    // The opening code already ends in a separator, and so may a block end, so one
                    // is added just when the line lacks it.
                    if (!out.ends_with_separator(line)) {
                        FRAME_ADD("<+>");
                        if (debug)
                            progress_debug("<DIM_INFO> - Frame separator inserted at text[%d],stxt[%d]\n", b, k);
                    } else if (debug) {
                        progress_debug("<DEBUG> -  separator already inserted\n");
                    }
                    // Reached at the second framed sub-text of a row, and once per remembered
                    // line. A composite frame always takes its across origin from the text or the
                    // edge; a single one is moved just when its frame line is known.
                    if (first_frame_line >= 0) {
                        double *o = origins[line];
                        double &o_along = vertical ? o[1] : o[0], &o_across = vertical ? o[0] : o[1];
                        if (kind == 2) {
                            o_across = across(s->origin);
                            if (graphic >= 0)
                                o_along = along_edge;
                            if (to_lower_edge && first_frame_line == 0)
                                o_across = graphic_seen ? lower_edge : 0;
                        } else if (graphic >= 0) {
                            o_along = along_edge;
                            if (to_lower_edge)
                                o_across = lower_edge;
                        }
                        if (debug)
                            progress_debug("<DEBUG> -  %s frame origin adjusted to %f %f\n",
                                           kind == 2 ? "composite" : "single", o[0], o[1]);
                        first_frame_line = -1;
                        graphic = -1;
                    }
                }
            }
            if (debug)
                progress_debug("<DEBUG> - processing chars at text[%d],stxt[%d], for line %d\n", b, k, line);
            // The flag is set and cleared within one sub-text, so each scored sub-text is enclosed
            // separately.
            if (!score && s->score) {
                if (const char *code = score_code(s->score)) {
                    FRAME_ADD(code);
                    score = true;
                } else {
                    progress_warning("Warning - Score type not available \n");
                }
            }
            // Inside a frame the characters follow without control codes, and the closing "<C><F>"
            // is left out to match.
            if (!open) {
                char prefix[TEXT_CODES_BUFSIZE];
                get_stxt_text_controls_ug(s, 0, prefix);
                FRAME_ADD(prefix);
            }
            for (int c = 0; s->string && c < s->string->nchars; c++) {
                char text[16];
                gco_char_to_ug_code(s->string->gco_chars[c], text);
                FRAME_ADD(text);
            }
            if (!open)
                FRAME_ADD("<C><F>");
            if (score && s->score) {
                if (const char *code = score_code(s->score))
                    FRAME_ADD(code);
                score = false;
            }
        }
        if (blk->frame) {
            if (!out.ends_with_separator(line))
                FRAME_ADD("<+>");
            // On a block's marker the number of graphics indexes selects what follows the
            // separator: 2 starts another frame row, 1 leaves the frame open for the next cell,
            // and other counts close it.
            if (blk->frame->ngraphics == 2) {
                FRAME_ADD("<&80>");
                if (kind == 1)
                    FRAME_ADD("<+>");
            } else if (blk->frame->ngraphics != 1) {
                FRAME_ADD("<&90>");
                open = false;
            }
        }
        prev_type = blk->text_type;
        have_prev = true;
    }
#undef FRAME_ADD
    *last = line;
    return 0;
}

}  // namespace

// The heap lines stay the caller's to free, also after -1, when some may already be filled.
int process_frame_text2_ug(dimension2 *d, char axis, int kind, int frame_lines, char **lines, int *last,
                           double (*origins)[3])
{
    frame_store out;
    out.lines = lines;
    *last = 0;
    return build(d, axis, kind, frame_lines, out, last, origins, false);
}

// The rows must be zeroed beforehand, because text is appended to what they hold.
int process_frame_text_ug(dimension2 *d, char axis, int kind, int frame_lines, char (*rows)[TEXT_ROW_BUFSIZE],
                          int *last, double (*origins)[3])
{
    frame_store out;
    out.rows = rows;
    *last = 0;
    return build(d, axis, kind, frame_lines, out, last, origins, true);
}

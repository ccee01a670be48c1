// One dimension text laid out and stroked with its frame. The layout keeps
// one line string a text line, the characters with the frame codes of the
// drafting text convention written in ("<&70><+>" a single frame starts,
// "<&60><+>" a composite one, "<+>" a divider, "<&80>" a new frame row,
// "<&90>" the frame ends); the strings decide where each line is placed.
// The measuring twin runs the same layout and only widens the extents.
#include "plugin/pmi/dim_preprocess.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "nx_write/dimensions/text_controls.h"
#include "plugin/pmi/dim_extents.h"
#include "plugin/pmi/dim_text_checks.h"
#include "plugin/pmi/text_rows.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Working state of one call. The two entry points zero it, layout_text fills it and stroke_rows
// reads it; free_layout then releases the line strings, which the struct owns. state is not
// cleared when a frame closes, so after the layout a non-zero value means that a frame was met
// somewhere in the text.
struct text_layout {
    double F;        // frame height factor
    int block_kind;  // frame kind of the text block
    // Multiplies the character height of a framed line: F for a single frame, 2F for a composite
    // one.
    double u;        // line height factor
    int state;       // kind of the last frame met, 0 none
    int colour;      // its colour
    char *lines[DIM2_TEXT_LINES_MAX];
    double heights[DIM2_TEXT_LINES_MAX];
    double origins[3 * DIM2_TEXT_LINES_MAX];
    // Sum of the line heights; when measuring a relative text it is capped at the height of the
    // given box.
    double total;
    int nkept;           // sub-texts within the hundred lines
    int first_relative;  // the first sub-text was relative before the layout
};

// Relies on the struct having been zeroed, because lines that were never written must be null for
// free. Nulling each pointer makes a second call harmless.
void free_layout(text_layout *l)
{
    for (int i = 0; i < DIM2_TEXT_LINES_MAX; i++) {
        free(l->lines[i]);
        l->lines[i] = nullptr;
    }
}

// The space a line needs beyond its character height: height 5 with spacing 1.5 gives 2.5. Spacing
// of 1 or less, or a null sub-text, gives 0.
double extra_line_space(const dim2_subtext *s)
{
    return s && s->params.line_spacing > 1.0 ? s->params.height * (s->params.line_spacing - 1.0) : 0.0;
}

// The frame height factor: -1 when the text has no sub-texts and the
// environment does not set it (the text is then passed over).
double frame_factor(const Gco_char_block2 *b)
{
    // A non-empty environment value wins over the sub-texts, and a negative one makes layout_text
    // pass the text over.
    const char *env = getenv("QX_FRAME_HT_FAC");
    if (env && *env) {
        const double f = atof(env);
        progress_debug("INFO : Frame fac (set by env) = %f\n", f);
        return f;
    }
    if (!b->stxt || b->nstxt < 1 || !b->stxt[0])
        return -1.0;
    // Spacing 1.25 gives a factor of 1.5 and spacing 1.5 gives 2; spacing of 1 or less takes the
    // fixed 2.
    const double ls = b->stxt[0]->params.line_spacing;
    if (ls > 1.0) {
        const double f = 2.0 * ls - 1.0;
        progress_debug("INFO : Frame fac (set from line_spacing) = %f\n", f);
        return f;
    }
    return 2.0;
}

void set_line_height(text_layout *l, double *h, const dim2_subtext *s, int line, int framed)
{
    if (*h >= 1e-4)
        return;
    *h = s->params.height;
    progress_debug("Text height for line %d = %f\n", line, *h);
    if (framed) {
        *h *= l->u;
        progress_debug("Text height (adjusted for frame) for line %d = %f\n", line, *h);
    } else {
        *h += extra_line_space(s);
        progress_debug("Text height, plus line space = %f\n", *h);
    }
}

// Sets the frame state for a sub-text frame of kind k (1 or 2).
void open_frame(text_layout *l, int k, const dim2_frame *frame)
{
    l->state = k;
    l->u = k == DIM2_FRAME_KIND_SINGLE ? l->F : 2.0 * l->F;
    if (frame)
        l->colour = frame->colour;
}

// Callers that append character by character take a non-zero result as the sign to stop.
int append_row(text_layout *l, const char *text, int line)
{
    return add_to_text_row_ptr(l->lines, DIM2_TEXT_LINES_MAX, text, line);
}

// The characters of sub-text j as line-string bytes.
void append_chars(text_layout *l, const dimension2 *dim2, int k, int j, int utf8, int line)
{
    const dim2_subtext *s = dim2->text[k]->stxt[j];
    if (!s->string || !s->string->gco_chars)
        return;
    // For stroke font text each character becomes a placeholder X. That is enough, because
    // calc_text_line_origins only searches the strings for frame codes and does not read the
    // characters.
    if (utf8) {
        const int n = count_stxt_chars(0, dim2, k, j);
        for (int i = 0; i < n; i++)
            if (append_row(l, "X", line) != 0)
                return;
        return;
    }
    for (int i = 0; i < s->string->nchars; i++) {
        // The mask keeps the code within 0 to 255 even when the stored element is negative. A 0 is
        // skipped, since it would make an empty string.
        const int code = s->string->gco_chars[i] & 0xff;
        if (code == 0)
            continue;
        const char one[2] = {static_cast<char>(code), '\0'};
        if (code != 131)
            check_nested_control_chars(one);
        if (append_row(l, one, line) != 0)
            return;  // the rest of the sub-text is dropped with the line
    }
}

// Absolute layout: line heights from the sub-texts; a framed text moves
// right by half a width when it starts at the text origin.
void layout_absolute(text_layout *l, Gco_char_block2 *b, int measure)
{
    // Stroking needs the total height for the frame outline. Measuring skips that sum and only has
    // to learn whether a frame exists, since that decides the shift at the end.
    if (!measure) {
        double h = 0.0;
        int line = b->stxt[0]->nline, open = 0;
        for (int j = 0; j < b->nstxt; j++) {
            const dim2_subtext *s = b->stxt[j];
            // h collects the height of the line being read, so it is added to the total only when
            // the line number changes; the last line is added after the loop.
            if (s->nline != line) {
                const double before = l->total;
                l->total += h;
                progress_debug(open ? "INFO : total_text_heigHT = %f" : "INFO : Total_text_height = %f", before);
                progress_debug(", after = %f\n", l->total);
                h = 0.0;
                line = s->nline;
            }
            const int fk = dim2_frame_kind(s->frame);
            if (fk != DIM2_FRAME_KIND_NONE) {
                open_frame(l, fk, s->frame);
                open = 1;
            } else if (open) {
                open = 0;
                // After a framed sub-text, an unframed one goes back to the factor of the block's
                // own frame, or to 1 when the block has none.
                l->u = l->block_kind == DIM2_FRAME_KIND_SINGLE      ? l->F
                       : l->block_kind == DIM2_FRAME_KIND_COMPOSITE ? 2.0 * l->F
                                                                    : 1.0;
            }
            set_line_height(l, &h, s, line, l->block_kind || open);
        }
        if (b->stxt[b->nstxt - 1]->params.line_spacing > 0.0) {
            const double before = l->total;
            l->total += h;
            progress_debug("INFO : total_text_heiGHT = %f", before);
            progress_debug(", after = %f\n", l->total);
        }
    } else if (!l->block_kind) {
        // The first framed sub-text sets state, which ends the loop.
        for (int j = 0; j < b->nstxt && !l->state; j++) {
            const int fk = dim2_frame_kind(b->stxt[j]->frame);
            if (fk)
                open_frame(l, fk, b->stxt[j]->frame);
        }
    }
    if (!l->state && !l->block_kind)
        return;
    const double half = b->stxt[0]->params.width / 2.0;
    // With width 2 and the text origin at x 10, a first sub-text at 10.3 is only 0.3 in, less than
    // the half width 1. It moves to 11 and the others move right by 1. Another pass then finds an
    // offset of 1, which is not below the half width, and leaves the text alone. The new origins
    // are stored in the sub-texts themselves.
    if (b->stxt[0]->origin.x - b->origin[0] < half) {
        b->stxt[0]->origin.x = b->origin[0] + half;
        for (int j = 1; j < b->nstxt; j++)
            b->stxt[j]->origin.x += half;
    }
}

// Relative layout: line strings and heights, line origins, and every
// sub-text made absolute at its line's origin.
void layout_relative(text_layout *l, const dimension2 *dim2, int k, int utf8, int nlines, const double *box_min,
                     const double *box_max)
{
    Gco_char_block2 *b = dim2->text[k];
    // li counts line strings, not line numbers: successive framed rows share one string, so li can
    // lag behind nline. Two cells A and B with a row C below them in a single frame give
    // "<&70><+>A<+>B<+><&80><+>C<+><&90>", all in string 0.
    int li = 0, prev = b->stxt[0]->nline, open = 0;
    // li keeps counting past the array so that the loop can tell the text is too long; only the
    // height access is guarded.
    auto close_line = [&]() {
        if (li < DIM2_TEXT_LINES_MAX)
            l->total += l->heights[li];
        li++;
    };
    for (int j = 0; j < b->nstxt; j++) {
        const dim2_subtext *s = b->stxt[j];
        const int fk = dim2_frame_kind(s->frame);
        if (j > 0 && s->nline != prev) {
            // The three cases of a line change: a framed sub-text continues the open frame as a
            // new row of the same string, an unframed one ends the frame before its line is
            // closed, and without an open frame the line is just closed.
            if (open && fk != DIM2_FRAME_KIND_NONE) {
                append_row(l, l->state == DIM2_FRAME_KIND_SINGLE ? "<&80><+>" : "<&80>", li);
                progress_debug("INFO : total_text_heighT = %f\n", l->total);
            } else if (open) {
                append_row(l, "<&90>", li);
                open = 0;
                close_line();
            } else {
                close_line();
            }
            prev = s->nline;
        }
        // Catches a frame that ends within a line; on a line change the branch above has already
        // closed it.
        if (open && fk == DIM2_FRAME_KIND_NONE) {
            append_row(l, "<&90>", li);
            open = 0;
        }
        if (!open && fk != DIM2_FRAME_KIND_NONE) {
            append_row(l, fk == DIM2_FRAME_KIND_SINGLE ? "<&70><+>" : "<&60><+>", li);
            open_frame(l, fk, s->frame);
            open = 1;
        }
        // The comparison with nstxt records only the first sub-text that does not fit. stroke_rows
        // stops before it, although this loop still runs to the end.
        if (li >= DIM2_TEXT_LINES_MAX && l->nkept == b->nstxt)
            l->nkept = j;  // the text is truncated here
        if (li < DIM2_TEXT_LINES_MAX)
            set_line_height(l, &l->heights[li], s, s->nline, l->block_kind || open);
        append_chars(l, dim2, k, j, utf8, li);
        if (open)
            append_row(l, "<+>", li);
    }
    if (b->stxt[b->nstxt - 1]->params.line_spacing > 0.0 && li < DIM2_TEXT_LINES_MAX) {
        const double before = l->total;
        l->total += l->heights[li];
        progress_debug("INFO : total_text_heiGHT = %f", before);
        progress_debug(", after = %f\n", l->total);
    }
    // li may have run past the array, so the closing codes go to the last string that exists.
    const int last = li < DIM2_TEXT_LINES_MAX ? li : DIM2_TEXT_LINES_MAX - 1;
    if (l->lines[0] && l->lines[0][0]) {
        if (l->block_kind)
            append_row(l, "<+><&90>", last);
        else if (open)
            append_row(l, "<&90>", last);
    }
    // The box is given only when measuring. A box without positive height sets no limit.
    if (box_min && box_max) {
        const double box_h = box_max[1] - box_min[1];
        if (box_h > 0.0 && l->total > box_h)
            l->total = box_h;
        progress_debug(" after checking extents height = %f\n", l->total);
    }
    for (int i = 0; i < nlines; i++)
        if (l->lines[i])
            progress_debug("     : Line string %d = '%s'\n", i, l->lines[i]);
    // Must come after the frame codes, the heights and the capped total are complete, because each
    // origin depends on all three.
    calc_text_line_origins(b, l->lines, nlines, b->origin[0], b->origin[1], l->heights, l->total, l->origins);
    progress_debug("INFO : Text origins are :-\n");
    for (int i = 0; i < nlines; i++)
        progress_debug("     : Line %d, (%f, %f)\n", i + 1, l->origins[3 * i], l->origins[3 * i + 1]);
    int running = 0;
    double rx = 0.0, ry = 0.0;
    for (int j = 0; j < b->nstxt; j++) {
        dim2_subtext *s = b->stxt[j];
        s->origin_in_use = 1;
        if (s->nline != running) {
            // A line past the text's line count keeps the last line's origin.
            const int at = running < nlines ? running : nlines - 1;
            rx = l->origins[3 * at];
            ry = l->origins[3 * at + 1];
            running = s->nline;
        }
        s->origin.x = rx;
        s->origin.y = ry;
    }
}

// The common layout of both forms. 0, or 1 when the text is passed over.
int layout_text(text_layout *l, dimension2 *dim2, int k, int utf8, const double *box_min, const double *box_max)
{
    // Everything here works on the caller's text block, so the origins set by the layout remain in
    // dim2 after the call.
    Gco_char_block2 *b = dim2->text[k];
    const int has_stxt = b->stxt && b->nstxt > 0;
    l->F = frame_factor(b);
    if (l->F < 0.0) {
        progress_debug("INFO : No subtext in txt %d\n", k);
        return 1;
    }
    int nlines = b->nlines;
    if (nlines <= 0 && has_stxt) {
        // A line count never set: the sub-texts' line numbers (from 1) give
        // it, as the consistency check sets it.
        for (int j = 0; j < b->nstxt; j++)
            if (b->stxt[j] && b->stxt[j]->nline > nlines)
                nlines = b->stxt[j]->nline;
        if (nlines <= 0)
            nlines = 1;
        progress_debug("INFO : text[%d] has no line count - %d from its sub-texts\n", k, nlines);
    }
    if (nlines <= 0) {
        progress_error("ERROR: text[%d]->nlines setting must be > 0\n", k);
        nlines = 1;
    }
    // The count indexes the fixed arrays of the layout, so it must not exceed their size.
    if (nlines > DIM2_TEXT_LINES_MAX)
        nlines = DIM2_TEXT_LINES_MAX;
    l->block_kind = dim2_frame_kind(b->frame);
    l->u = 1.0;
    if (l->block_kind == DIM2_FRAME_KIND_SINGLE) {
        progress_debug("<DIM_INFO> - Frame start\n");
        l->u = l->F;
    } else if (l->block_kind == DIM2_FRAME_KIND_COMPOSITE) {
        progress_debug("<DIM_INFO> - Frame (composite) start\n");
        l->u = 2.0 * l->F;
    }
    // The block frame is recorded before any sub-text is read; a framed sub-text met later can
    // replace both the state and the colour.
    if (l->block_kind) {
        l->state = l->block_kind;
        l->colour = b->frame->colour;
    }
    // Reached without sub-texts only when the environment supplied the factor, since frame_factor
    // otherwise returned -1.
    if (!has_stxt) {
        progress_debug("INFO : No subtext in txt %d\n", k);
        return 1;
    }
    // Both layouts and stroke_rows use the sub-text pointers without a test, so one null entry
    // passes over the whole text.
    for (int j = 0; j < b->nstxt; j++)
        if (!b->stxt[j])
            return 1;
    // Has to be read before the layout, because layout_relative sets origin_in_use on every
    // sub-text and stroke_rows still needs the earlier form.
    l->first_relative = b->stxt[0]->origin_in_use != 1;
    l->nkept = b->nstxt;
    if (!l->first_relative)
        layout_absolute(l, b, box_min != nullptr);
    else
        layout_relative(l, dim2, k, utf8, nlines, box_min, box_max);
    progress_debug(box_min ? "INFO : stxt origins :-\n" : "INFO : Stxt origins :-\n");
    for (int j = 0; j < b->nstxt; j++)
        progress_debug("     : istxt = %d, subtxt origins = (%f %f)\n", j, b->stxt[j]->origin.x, b->stxt[j]->origin.y);
    progress_debug("     : text[%d], origins = (%f %f)\n", k, b->origin[0], b->origin[1]);
    return 0;
}

// Strokes (stroked not null) or measures the laid-out sub-texts; the frame
// outline of a framed text is filled in out.
void stroke_rows(text_layout *l, dimension2 *dim2, dimension2 *stroked, int k, const double *box_min,
                 double *extents_min, double *extents_max, frame_outline *out, double ext[4])
{
    Gco_char_block2 *b = dim2->text[k];
    const int framed = l->state != 0;
    const dim2_subtext *s0 = b->stxt[0];
    // The extents start at the first origin, so they include that point even if no row can be
    // stroked or measured.
    ext[0] = ext[2] = s0->origin.x;  // minimum x, maximum x
    ext[1] = ext[3] = s0->origin.y;  // minimum y, maximum y
    // R is the right end of the previous sub-text, from which the next one on the same line is
    // placed; second_x is where the second cell of the first line starts.
    double R = s0->origin.x, second_x = s0->origin.x;
    int have_second = 0;
    const int first_line = s0->nline;
    for (int j = 0; j < l->nkept; j++) {
        dim2_subtext *s = b->stxt[j];
        const double half = s->params.width / 2.0;
        double p[3] = {s->origin.x, s->origin.y, b->origin[2]};
        if (j == 0) {
            if (framed) {
                out->x[0] = b->origin[0];
                out->y[0] = b->origin[1];
                // Only the local point moves, half a width to the right and, in a composite frame,
                // one character height down. The stored origin stays at the line's origin.
                if (l->first_relative) {
                    p[0] += half;
                    if (l->state == DIM2_FRAME_KIND_COMPOSITE)
                        p[1] -= s->params.height;
                    // The relative layout put the line at the frame's
                    // edge: the first character moves into the frame.
                    if (stroked)
                        progress_debug("INFO : Relative origin at (text[%d]->stxt[%d]) moved into its frame\n", k, j);
                }
            }
        } else if (s->nline == b->stxt[j - 1]->nline) {
            // Neighbours are one character width apart. With R 30 and width 2 the next sub-text
            // starts at 32, and in a frame the line between the first two cells lies at 31, the
            // middle of the gap.
            p[0] = R + s->params.width;
            s->origin.x = p[0];
            if (framed && s->nline == first_line && !have_second) {
                have_second = 1;
                second_x = p[0];
                out->x[1] = p[0] - half;
                out->y[1] = out->y[0];
            }
        } else if (l->state == DIM2_FRAME_KIND_COMPOSITE && have_second) {
            // Lower rows of a composite frame start under the second cell, leaving the first cell
            // to span the rows.
            p[0] = s->origin.x = second_x;
        }
        double row_max_x = -1e20, row_max_y = -1e20, row_min_x = 1e20, row_min_y = 1e20;
        const int r = stroked ? stroke_stxt_row(dim2, stroked, p, k, j, &row_max_x, &row_max_y, &row_min_x, &row_min_y)
                              : measure_stxt_row(dim2, p, k, j, &row_max_x, &row_max_y, &row_min_x, &row_min_y);
        // When the row reported no maximum, the start point stands in, so the next sub-text still
        // gets a usable position. This comes before the result test because a failed row is
        // skipped for extents and dividers but not for placement.
        R = row_max_x > -1e20 ? row_max_x : p[0];
        if (r != 0)
            continue;
        ext[0] = fmin(ext[0], row_min_x);
        ext[1] = fmin(ext[1], row_min_y);
        ext[2] = fmax(ext[2], row_max_x);
        ext[3] = fmax(ext[3], row_max_y);
        if (stroked) {
            progress_debug("INFO : Min stroke x,y coord (%f, %f), Max (%f, %f), istxt = %d\n", ext[0], ext[1], ext[2],
                           ext[3], j);
            progress_debug("INFO : Min  frame x,y coord (%f, %f), frame height = %f\n", out->x[0], out->y[0], l->total);
        } else {
            // The caller's extents are read as well as written, so they must hold starting values
            // before the call.
            extents_min[0] = fmin(extents_min[0], ext[0]);
            extents_min[1] = fmin(extents_min[1], ext[1]);
            extents_max[0] = fmax(extents_max[0], ext[2]);
            extents_max[1] = fmax(extents_max[1], ext[3]);
            progress_debug("INFO : Min stroke x,y coord (%f, %f), Max (%f, %f)\n", extents_min[0], extents_min[1],
                           extents_max[0], extents_max[1]);
            if (box_min && row_min_y - box_min[1] < 0.5 * extra_line_space(s))
                progress_debug("     : Potential Stxt origin y adjustment required %f\n", row_min_y - box_min[1]);
        }
        // The line after the first sub-text is kept in out->x[1], so the lists start with the
        // second. A sub-text ending at 40 with width 2 puts its divider at 41, half way to the
        // next start. Only composite frames separate the dividers of lower rows from those of the
        // first line.
        if (framed && j > 0) {
            const int row2 = l->state == DIM2_FRAME_KIND_COMPOSITE && s->nline != first_line;
            int *n = row2 ? &out->n_lower : &out->n_upper;
            double *xs = row2 ? out->x_lower : out->x_upper;
            // Dividers past the tenth are not drawn: the lists hold ten.
            if (*n < DIM2_FRAME_DIVIDERS_MAX)
                xs[(*n)++] = R + half;
        }
    }
}

}  // namespace

int check_nested_control_chars(const char *string)
{
    return string ? count_text_control_chars(string) : 0;
}

// Gives each line its distance D above the block's base and turns that offset by base_angle, which
// is in radians. heights must hold n values and origins 3n; lines may be null. Two plain lines of
// height 7.5 with total 15 and line space 2.5 get D 10 and 2.5.
int calc_text_line_origins(const Gco_char_block2 *block, char **lines, int n, double x0, double y0,
                           const double *heights, double total_height, double *origins)
{
    if (!block || !heights || !origins || n <= 0)
        return 0;
    const char j = block->params.justification, v = block->params.vjustification;
    const double dx = j == 'c' ? 0.5 : j == 'r' ? 1.0 : 0.0;
    const double dy = v == 'm' ? 0.5 : v == 't' ? 1.0 : 0.0;
    const double bx = x0 - dx, by = y0 - dy;
    const double s = block->stxt && block->nstxt > 0 ? extra_line_space(block->stxt[0]) : 0.0;
    const double a = block->params.base_angle;
    double sum = 0.0;
    for (int i = 0; i < n; i++) {
        sum += heights[i];
        double S = sum;
        // With several lines, the extra space is taken back out of the sum; a lone line is centred
        // below instead.
        if (n > 1)
            S -= s;
        const char *line = lines ? lines[i] : nullptr;
        // The frame tests come first, so a lone framed line follows its frame's rule and not the
        // single-line one. A composite line of height 20 and total 20 gets D 10, its middle.
        if (line && strstr(line, "<&60>"))
            S -= heights[i] / 2.0;
        else if (line && strstr(line, "<&70>"))
            S -= s;
        else if (n == 1)
            S -= heights[i] / 2.0;
        const double D = total_height - S;
        // Rotates the vector (0, D): at angle 0 the line moves straight up, and at a quarter turn
        // it moves towards negative x.
        origins[3 * i] = bx - D * sin(a);
        origins[3 * i + 1] = by + D * cos(a);
        origins[3 * i + 2] = 0.0;
    }
    return 0;
}

// Lays out text k, strokes its characters into stroked, then adds the frame, whose edges depend on
// the extents the stroking found. The result is 0 in every case, including a null argument or k
// out of range, so it does not tell whether anything was drawn. Relative sub-texts of dim2 are
// absolute afterwards.
int stroke_dim2_text_frame(dimension2 *dim2, dimension2 *stroked, attributes *, int k)
{
    if (!dim2 || !stroked || !dim2->text || k < 0 || k >= dim2->ntext || !dim2->text[k])
        return 0;
    const int utf8 = dim2_has_stroke_font_text(dim2);
    text_layout l;
    // The zeros matter: unset line strings must be null for free_layout, and heights below 1e-4
    // mean not yet set.
    memset(&l, 0, sizeof(l));
    if (layout_text(&l, dim2, k, utf8, nullptr, nullptr) != 0) {
        free_layout(&l);
        return 0;
    }
    Gco_char_block2 *b = dim2->text[k];
    frame_outline out;
    memset(&out, 0, sizeof(out));
    double ext[4];
    stroke_rows(&l, dim2, stroked, k, nullptr, nullptr, nullptr, &out, ext);
    if (l.state) {
        if (out.x[0] > ext[0])
            progress_debug("ERROR: Min frame x coord inconsistency (%f, %f)\n", ext[0], out.x[0]);
        else
            progress_debug("INFO : Min x = %f, Min frame x = %f\n", ext[0], out.x[0]);
        // The frame's lower edge may not lie above the lowest stroke. With the edge at 5, strokes
        // down to 4 and a line space of 2.5, the edge moves to 1.5.
        if (out.y[0] > ext[1]) {
            progress_debug("ERROR: Min frame y coord inconsistency (%f, %f)\n", ext[1], out.y[0]);
            out.y[0] = ext[1] - extra_line_space(b->stxt[0]);
            progress_debug("INFO : Min frame y adjusted to %f\n", out.y[0]);
        } else {
            progress_debug("INFO : Min y = %f, Min frame y = %f\n", ext[1], out.y[0]);
        }
        progress_debug("INFO : calculated frame height = %f\n", l.total);
        progress_debug("INFO : ymax = %f, ymin = %f, diff = %f\n", ext[3], ext[1], ext[3] - ext[1]);
        if (l.total < ext[3] - ext[1])
            progress_debug("ERROR: Potential frame/text overlap\n");
        // Without an upper divider there is no cell boundary to end the frame at, so its right
        // edge goes half a character width past the furthest stroke. nkept is at least 1 here,
        // because the first sub-text always falls on the first line string.
        if (out.n_upper == 0) {
            const dim2_subtext *last = b->stxt[l.nkept - 1];
            out.x[1] = ext[2] + last->params.width / 2.0;
            out.y[1] = out.y[0];
        }
        out.kind = l.state;
        out.height = l.total;
        // Colour 0 counts as not set by the frame and falls back to that of the first sub-text.
        out.colour = l.colour ? l.colour : b->stxt[0]->params.colour;
        progress_debug("     : frame_x[0] = %f, frame_y[0] = %f, frame_x[1] = %f, frame_y[1] = %f\n", out.x[0],
                       out.y[0], out.x[1], out.y[1]);
        for (int i = 0; i < out.n_upper; i++)
            progress_debug("     : frame_x1[%d] = %f\n", i, out.x_upper[i]);
        for (int i = 0; i < out.n_lower; i++)
            progress_debug("     : frame_x2[%d] = %f\n", i, out.x_lower[i]);
        add_frame_outline_lines(stroked, out);
    }
    free_layout(&l);
    return 0;
}

// Runs the same path with a null target, so rows are measured and the outline is thrown away. Only
// the y values of the box are used. The caller must seed the extents, which are widened and not
// reset, and the sub-text origins in dim2 are changed just as when stroking.
int measure_dim2_text_frame(dimension2 *dim2, attributes *, int k, const double box_min[3], const double box_max[3],
                            double extents_min[2], double extents_max[2])
{
    if (!dim2 || !dim2->text || k < 0 || k >= dim2->ntext || !dim2->text[k] || !box_min || !box_max || !extents_min ||
        !extents_max)
        return 0;
    const int utf8 = dim2_has_stroke_font_text(dim2);
    text_layout l;
    memset(&l, 0, sizeof(l));
    if (layout_text(&l, dim2, k, utf8, box_min, box_max) == 0) {
        frame_outline out;
        memset(&out, 0, sizeof(out));
        double ext[4];
        stroke_rows(&l, dim2, nullptr, k, box_min, extents_min, extents_max, &out, ext);
    }
    // Needed also when the text was passed over, so that every path releases the line strings.
    free_layout(&l);
    return 0;
}

// The dimension check's text parameter, line and character routines.
#include "plugin/pmi/dim_text_checks.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "platform/os/math_constants.h"
#include "plugin/pmi/dim_check_records.h"
#include "plugin/pmi/stroke_fonts.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The result can be null even for indexes in range, because a slot in the sub-text list may be
// empty. Callers test the pointer before use. It points into the record, so writes through it
// change the record itself.
dim2_subtext *subtext_at(const dimension2 *record, int text, int stxt)
{
    if (!record || !record->text || text < 0 || text >= record->ntext || !record->text[text])
        return nullptr;
    const Gco_char_block2 *b = record->text[text];
    if (!b->stxt || stxt < 0 || stxt >= b->nstxt)
        return nullptr;
    return b->stxt[stxt];
}

// The UTF-8 bytes of a sub-text and their number (bounded by the buffer).
const unsigned char *utf8_bytes(const dim2_subtext *s, int *length)
{
    *length = 0;
    // A missing string, missing codes or a count of zero or less gives null with length 0, so
    // callers can loop on the length alone.
    if (!s || !s->string || !s->string->gco_chars || s->string->nchars <= 0)
        return nullptr;
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(s->string->gco_chars);
    // The codes are stored as 32-bit values, so nchars of them take 4 * nchars bytes. With nchars
    // 3 the scan reads at most 12 bytes, and it ends earlier at the first zero byte.
    const int room = 4 * s->string->nchars;
    int n = 0;
    while (n < room && bytes[n])
        n++;
    *length = n;
    // The pointer aliases the record's own buffer and must not be freed or used after the string
    // is replaced.
    return bytes;
}

// Length of the character a lead byte starts, as the check steps.
int lead_byte_length(unsigned char lead)
{
    // The byte is read as signed, so 0x80 to 0xFF become -128 to -1 and the ranges below are
    // negative. For example 0xE2 is -30, which lies between -32 and -17 and gives 3.
    const int b = (signed char)lead;
    if (b > 0)
        return 1;
    if (b >= -32 && b <= -17)
        return 3;
    // Logged before the remaining tests, so valid two-byte and four-byte leads also produce this
    // line. It is information and not an error.
    progress_debug("INFO : First byte = %d %d (Outside 3-byte range)\n", b, b + 256);
    if (b >= -64 && b <= -33)
        return 2;
    if (b >= -16 && b <= -9)
        return 4;
    // 0xF8 to 0xFF start no valid UTF-8 character, and the step taken over them is 3.
    if (b >= -8 && b <= -1) {
        progress_debug("Error - Invalid 1st byte in sequence\n");
        return 3;
    }
    // What is left is a zero byte or a continuation byte, 0x80 to 0xBF, met where a lead byte was
    // expected. One step lets the walk find the next lead byte.
    progress_debug("INFO : assuming ascii (1-byte) special char\n");
    return 1;
}

// The index follows the order of the arrays in check_dim2_text_params: justification,
// vjustification, horiz_just, proportional, mirror, direction. A change of order there must be
// made here too. There is no range test, so which must be 0 to 5.
char default_text_char(int which)
{
    static const char defaults[6] = {'l', 'b', 'l', 'n', 'n', 'l'};
    return defaults[which];
}

// Base angle of a line from its ends, folded to (-pi/2, pi/2] so that the
// text reads left to right whichever way the line was drawn.
double line_angle(const dim2_line &l)
{
    // A line from (10,0) to (0,0) gives pi, which becomes 0. A line drawn straight down gives
    // -pi/2, which becomes pi/2, the same as one drawn straight up. The 1e-12 margins keep
    // rounding from splitting those two vertical cases.
    double a = atan2(l.end.y - l.start.y, l.end.x - l.start.x);
    if (a > QX_HALF_PI + 1e-12)
        a -= QX_PI;
    else if (a <= -QX_HALF_PI + 1e-12)
        a += QX_PI;
    return a;
}

}  // namespace

// Copies one sub-text's parameters to the entry of its text and repairs bad values in both places.
// The entry is shared by the text's sub-texts, so the last one checked leaves its height, width,
// spacing and colour there. Repairs borrow from entries below n, so texts must be checked in
// ascending order.
int check_dim2_subtext_params(int id, dimension2 *record, tparam *tparams, int n, int s, int *count)
{
    dim2_subtext *st = subtext_at(record, n, s);
    if (!st || !tparams)
        return 0;
    dim2_subtext_params &p = st->params;
    tparam &tp = tparams[n];
    tp.height = p.height;
    tp.width = p.width;
    tp.line_spacing = p.line_spacing;
    // Values outside 1.0 to 1.7 are replaced by 1.3 without a report, before the copy to the
    // entry, so record and entry agree.
    if (p.inter_char_spacing < 1.0 || p.inter_char_spacing > 1.7)
        p.inter_char_spacing = 1.3;
    tp.inter_char_spacing = p.inter_char_spacing;
    tp.colour = p.colour;
    // strnlen stops at the array's size, so a name with no terminator is not read beyond its end.
    // A result of 16 or more also proves there are 16 bytes for the memcpy to take.
    if (strnlen(p.font_name, sizeof(p.font_name)) >= 16) {
        char name[17];
        memcpy(name, p.font_name, 16);
        name[16] = '\0';
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->params.font_name(%s) - invalid length (max=16)",
                           id, n, s, name);
        // The report prints from the local copy, and the stored name is then cut to 15 characters
        // and a terminator.
        p.font_name[15] = '\0';
    }
    if (st->frame)
        tp.stxt_frame++;
    // A height of nearly zero is taken from the first earlier text whose err_stxt is 0. If text 0
    // has an error and text 1 is clear with height 3.5, text 2 gets 3.5 and its error mark is
    // taken back. Text 0 has nothing earlier, so its mark stays and later texts do not borrow from
    // it.
    if (p.height < 1e-6) {
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[%d] - invalid height (%f)", id, n, s, p.height);
        tp.err_stxt++;
        for (int i = 0; i < n; i++)
            if (tparams[i].err_stxt == 0) {
                tp.height = p.height = tparams[i].height;
                tp.err_stxt--;
                break;
            }
    }
    // The same borrowing as for the height, with its own mark. If the height found no donor,
    // err_stxt is already 1 here and stays above 0 whatever happens to the width.
    if (p.width < 1e-6) {
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[%d] - invalid width (%f)", id, n, s, p.width);
        tp.err_stxt++;
        for (int i = 0; i < n; i++)
            if (tparams[i].err_stxt == 0) {
                tp.width = p.width = tparams[i].width;
                tp.err_stxt--;
                break;
            }
    }
    if (p.line_spacing <= 1.0) {
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[%d] - invalid line_spacing (%f)", id, n, s,
                           p.line_spacing);
        // A fraction is read as the part above one line, so 0.4 becomes 1.4. Zero, negative values
        // and exactly 1.0 become 1.5.
        p.line_spacing = (p.line_spacing > 0.0 && p.line_spacing < 1.0) ? p.line_spacing + 1.0 : 1.5;
        tp.line_spacing = p.line_spacing;
    }
    // Exactly 1.0 passes the range test above and is caught here, where it becomes 1.3.
    if (p.inter_char_spacing <= 1.0) {
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[%d] - invalid inter_char_spacing (%f)", id, n, s,
                           p.inter_char_spacing);
        p.inter_char_spacing =
            (p.inter_char_spacing > 0.0 && p.inter_char_spacing < 1.0) ? p.inter_char_spacing + 1.0 : 1.3;
        tp.inter_char_spacing = p.inter_char_spacing;
    }
    return 0;
}

// Does for a whole text what check_dim2_subtext_params does for a sub-text. Text 0 sets the
// reference: it falls back on fixed defaults and may take its angle from a line of the dimension,
// while later texts copy characters from earlier ones and the angle from text 0.
int check_dim2_text_params(int id, dimension2 *record, tparam *tparams, int n, int *count)
{
    if (!record || !record->text || n < 0 || n >= record->ntext || !record->text[n] || !tparams)
        return 0;
    Gco_char_block2 *t = record->text[n];
    tparam &tp = tparams[n];
    // The three arrays run in parallel: index i names the same parameter in the record, in the
    // entry and in the message. The loops below and default_text_char depend on this order.
    char *text_chars[6] = {&t->params.justification, &t->params.vjustification, &t->params.horiz_just,
                           &t->params.proportional,  &t->params.mirror,         &t->params.direction};
    char *tp_chars[6] = {&tp.justification, &tp.vjustification, &tp.horiz_just,
                         &tp.proportional,  &tp.mirror,         &tp.direction};
    static const char *const names[6] = {"justification", "vjustification", "horiz_just",
                                         "proportional",  "mirror",         "direction"};
    for (int i = 0; i < 6; i++)
        *tp_chars[i] = *text_chars[i];
    tp.base_angle = t->params.base_angle;
    // A frame of type -1 with no graphics counts only when the text has a characteristic. That
    // value must therefore be in the entry before this call, which is why run_dim2_text_checks
    // looks up the symbol first.
    if (t->frame && (t->frame->type != -1 || t->frame->ngraphics > 0 || tp.characteristic != 0))
        tp.text_frame++;
    for (int i = 0; i < 6; i++) {
        // Only a zero character counts as missing. Other values pass without a check of their
        // meaning.
        if (*text_chars[i] != 0)
            continue;
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d] - invalid %s (%d, '%c')", id, n, names[i], 0, ' ');
        if (n == 0) {
            *tp_chars[i] = *text_chars[i] = default_text_char(i);
            continue;
        }
        // The mark is raised first and lowered again when an earlier text without such a mark
        // supplies the character. Text 0 never raises it, because it uses the defaults, so it can
        // serve as a donor.
        tp.err_text++;
        for (int e = 0; e < n; e++)
            if (tparams[e].err_text == 0) {
                const tparam &earlier = tparams[e];
                const char *earlier_chars[6] = {&earlier.justification, &earlier.vjustification, &earlier.horiz_just,
                                                &earlier.proportional,  &earlier.mirror,         &earlier.direction};
                *tp_chars[i] = *text_chars[i] = *earlier_chars[i];
                tp.err_text--;
                break;
            }
    }
    if (record->dim_type == DIM2_KIND_SURFACE_FINISH && n == 0 && t->nstxt == 7 && fabs(t->params.base_angle) > 1e-6)
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d] - Roughness dim2_type base_angle (%f) != 0.0 ??", id, n,
                           t->params.base_angle);
    if (n > 0) {
        // Texts of one dimension share the angle of text 0. This compares with the entry, which
        // already holds any angle text 0 took from a line below.
        if (fabs(t->params.base_angle - tparams[0].base_angle) > 1e-6) {
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d] - base_angle (%f) differs from text[0] (%f)", id, n,
                               t->params.base_angle, tparams[0].base_angle);
            tp.base_angle = t->params.base_angle = tparams[0].base_angle;
        }
        return 0;
    }
    const int measured = (record->dim_type >= DIM2_KIND_LINEAR && record->dim_type <= DIM2_KIND_ARC_LENGTH) ||
                         record->dim_type == DIM2_KIND_ORDINATE;
    // From here on only text 0 is handled, and only for the measured kinds with text orientation 1
    // or 2.
    if (!measured || (t->text_orientation != 1 && t->text_orientation != 2))
        return 0;
    if (t->orientation_relative_to != 3) {
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d] - Orientation_relative_to = %d, resetting to dim_line", id,
                           n, t->orientation_relative_to);
        t->orientation_relative_to = 3;
    }
    // An angle already given in the text wins over one from the lines. The two state flags also
    // stop the derivation, so they must have been reset for this record beforehand.
    if (fabs(t->params.base_angle) >= 1e-5 || dim2_check.turned_by_base_angle || dim2_check.dim_extents_found)
        return 0;
    // The loop does not stop at the first match, so when several lines qualify each one is
    // reported and the last one sets the angle.
    for (int g = 0; record->graphics && g < record->ngraphics; g++) {
        const dim2_graphics *gr = record->graphics[g];
        if (!gr || gr->sub_type != DIM2_LINE || (gr->type != DIM2_GRA_DIMENSION && gr->type != DIM2_GRA_LEADER))
            continue;
        const dim2_line &l = gr->dim_graphics.dim_line;
        const double dx = l.end.x - l.start.x, dy = l.end.y - l.start.y;
        if (gr->type == DIM2_GRA_LEADER && fabs(dx) < 1e-5 && fabs(dy) <= 1e-5)
            continue;  // a point: no direction
        // A dimension line with no length has no direction and is taken as vertical. A leader in
        // the same state was skipped above.
        double angle =
            (gr->type == DIM2_GRA_DIMENSION && fabs(dx) < 1e-5 && fabs(dy) < 1e-5) ? QX_HALF_PI : line_angle(l);
        report_dim2_errorf(count,
                           gr->type == DIM2_GRA_DIMENSION
                               ? "GCO_ID=%d, dim2->text[%d], dim line (graphics %d) is at angle %f"
                               : "GCO_ID=%d, dim2->text[%d], dim leader (graphics %d) is at angle %f",
                           id, n, g, angle);
        // Orientation 2 adds a quarter turn after the fold, so the stored angle can lie above
        // pi/2. A horizontal line, angle 0, gives pi/2.
        if (t->text_orientation == 2)
            angle += QX_HALF_PI;
        tp.base_angle = t->params.base_angle = angle;
        dim2_check.base_angle_from_line = 1;
    }
    return 0;
}

// Turns line breaks inside a sub-text into separate sub-texts on consecutive lines. Each pass
// splits at the first break only; the new sub-text comes next in the list, so the loop reaches it
// and splits at any further break.
int split_subtext_at_newline(dimension2 *record, tparam *tparams, int t)
{
    (void)tparams;
    if (!record || !record->text || t < 0 || t >= record->ntext || !record->text[t])
        return 0;
    Gco_char_block2 *b = record->text[t];
    for (int s = 0; b->stxt && s < b->nstxt; s++) {
        dim2_subtext *cur = b->stxt[s];
        // Sub-texts with font_id -2 hold UTF-8 bytes and not one code per element, so a search for
        // 10 or 13 in the elements would be meaningless.
        if (!cur || cur->params.font_id == -2 || !cur->string || !cur->string->gco_chars)
            continue;
        const int n = cur->string->nchars;
        int brk = -1;
        // Codes 10 and 13 each count as a break by themselves. In {65, 66, 10, 67, 68} the break
        // is at index 2, which leaves 65, 66 here and moves 67, 68 to the next sub-text.
        for (int i = 0; i < n && brk < 0; i++)
            if (cur->string->gco_chars[i] == 10 || cur->string->gco_chars[i] == 13)
                brk = i;
        if (brk < 0)
            continue;
        dim2_subtext *next = copy_dim2_subtext(cur);
        dim2_subtext **list =
            static_cast<dim2_subtext **>(realloc(b->stxt, sizeof(dim2_subtext *) * (size_t)(b->nstxt + 1)));
        if (!next || !list) {
            free_dim2_subtext(&next);
            // After a successful realloc the old pointer is no longer valid, so the new list has
            // to be stored even when the copy failed. The counts are untouched and the text stays
            // as it was.
            if (list)
                b->stxt = list;
            return 0;
        }
        b->stxt = list;
        // Moves from the back so that no pointer is overwritten before it is copied. Everything
        // behind the split goes one line down to make room for the new line.
        for (int k = b->nstxt; k > s + 1; k--) {
            b->stxt[k] = b->stxt[k - 1];
            b->stxt[k]->nline++;
        }
        b->stxt[s + 1] = next;
        b->nstxt++;
        b->nlines++;
        next->nline = cur->nline + 1;
        // The copy takes the codes after the break, the current keeps those before.
        const int after = n - brk - 1;
        // A break at the very end leaves no codes, so room for one element is still requested and
        // filled with a space (32). The new line then exists with nchars 1 instead of an empty
        // string.
        int32_t *tail = static_cast<int32_t *>(calloc((size_t)(after > 0 ? after : 1), sizeof(int32_t)));
        if (after > 0)
            memcpy(tail, cur->string->gco_chars + brk + 1, sizeof(int32_t) * (size_t)after);
        else
            tail[0] = 32;
        // This relies on the copy having a string of its own. If it shared the codes with the
        // current sub-text, they would be released while still in use.
        free(next->string->gco_chars);
        next->string->gco_chars = tail;
        next->string->nchars = after > 0 ? after : 1;
        // A leading break would leave nothing before it, so one space holds the line. Otherwise
        // only the count is shortened and the buffer keeps its size.
        if (brk == 0) {
            cur->string->gco_chars[0] = 32;
            cur->string->nchars = 1;
        } else {
            cur->string->nchars = brk;
        }
    }
    return 0;
}

// Writes the entries to the debug log and changes nothing. The tolerance values are printed once,
// from entry 0, because they are read there for the whole dimension.
int print_dim2_text_params(int id, const tparam *tparams, int ntext)
{
    progress_debug("INFO : Text param for gco id %d\n", id);
    if (!tparams || ntext < 1)
        return 0;
    progress_debug("     : Tolerance info\n");
    progress_debug("     :             tol_val = '%d'\n", tparams[0].tol_val);
    progress_debug("     :            tol_show = '%c'\n", tparams[0].tol_show);
    progress_debug("     :            tol_type = %d\n", tparams[0].tol_type);
    for (int i = 0; i < ntext; i++) {
        const tparam &p = tparams[i];
        progress_debug("     : Text[%d]\n", i);
        // The names and values are paired in small tables so that one format serves each type. A
        // new field goes into the table that matches its type, or the format would not fit its
        // argument.
        const struct {
            const char *name;
            int value;
        } ints[] = {{"is_stxt", p.is_stxt},
                    {"err_stxt", p.err_stxt},
                    {"stxt_frame", p.stxt_frame},
                    {"characteristic", p.characteristic},
                    {"colour", p.colour},
                    {"tot_chars", p.tot_chars},
                    {"tot_chars_actual", p.tot_chars_actual},
                    {"nl_char", p.nl_char}};
        for (const auto &f : ints)
            progress_debug("     :%20s = %d\n", f.name, f.value);
        const struct {
            const char *name;
            double value;
        } doubles[] = {{"height", p.height},
                       {"width", p.width},
                       {"line_spacing", p.line_spacing},
                       {"inter_char_spacing", p.inter_char_spacing}};
        for (const auto &f : doubles)
            progress_debug("     :%20s = %f\n", f.name, f.value);
        progress_debug("     :%20s = %d\n", "err_text", p.err_text);
        const struct {
            const char *name;
            char value;
        } chars[] = {{"justification", p.justification},
                     {"vjustification", p.vjustification},
                     {"horiz_just", p.horiz_just},
                     {"proportional", p.proportional},
                     {"mirror", p.mirror},
                     {"direction", p.direction}};
        for (const auto &f : chars)
            progress_debug("     :%20s = '%c'\n", f.name, f.value);
        progress_debug("     :%20s = %f\n", "base_angle", p.base_angle);
        progress_debug("     :%20s = %f, %f, %f\n", "origin", p.origin[0], p.origin[1], p.origin[2]);
        progress_debug("     :%20s = %d\n", "text_frame", p.text_frame);
    }
    return 0;
}

int check_dim2_line_counts(int id, dimension2 *record, int *count)
{
    for (int c = 0; record && record->text && c < record->ntext; c++) {
        Gco_char_block2 *t = record->text[c];
        if (!t)
            continue;
        if (t->nlines == 0) {
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->nlines = 0, changed to 1", id, c);
            t->nlines = 1;
        }
        for (int s = 0; t->stxt && s < t->nstxt; s++) {
            dim2_subtext *st = t->stxt[s];
            if (!st)
                continue;
            if (st->nline == 0) {
                report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->nline = 0, changed to 1", id, c, s);
                st->nline = 1;
            }
            if (st->nline > t->nlines) {
                report_dim2_errorf(count,
                                   "GCO_ID=%d, dim2->text[%d]->stxt[%d]->nline (%d) inconsistent with nlines (%d)", id,
                                   c, s, st->nline, t->nlines);
                t->nlines = st->nline;
            }
        }
    }
    return 0;
}

// Works in two passes: first the sub-text with the lowest line is brought to the front, then gaps
// between neighbours are closed. The line numbers should be nonzero by now, which
// check_dim2_line_counts sees to.
int check_dim2_line_order(int id, dimension2 *record, const tparam *tparams, int c, int *count)
{
    if (!record || !record->text || c < 0 || c >= record->ntext || !record->text[c])
        return 0;
    Gco_char_block2 *t = record->text[c];
    if (!t->stxt || t->nstxt < 1)
        return 0;
    // An empty slot ends the check before anything is changed, so both passes can use the pointers
    // without a test.
    for (int s = 0; s < t->nstxt; s++)
        if (!t->stxt[s])
            return 0;
    // A text with a characteristic keeps its order, as its first sub-text is the one the symbol
    // was read from.
    if (!tparams || tparams[c].characteristic == 0) {
        // Each swap moves a lower line one place towards the front: at most
        // n * n swaps before no sub-text is below sub-text 0.
        for (int guard = 0; guard < t->nstxt * t->nstxt + 1; guard++) {
            int moved = 0;
            for (int s = 1; s < t->nstxt && !moved; s++)
                if (t->stxt[s]->nline < t->stxt[0]->nline) {
                    report_dim2_errorf(
                        count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->nline < prev stxt (should be in ascending order)",
                        id, c, s);
                    dim2_subtext *keep = t->stxt[s];
                    t->stxt[s] = t->stxt[s - 1];
                    t->stxt[s - 1] = keep;
                    moved = 1;
                }
            if (!moved)
                break;
        }
    }
    int prev = t->stxt[0]->nline;
    for (int s = 1; s < t->nstxt; s++) {
        dim2_subtext *st = t->stxt[s];
        if (st->nline == prev || st->nline == prev + 1) {
            prev = st->nline;
            continue;
        }
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->nline not consecutive with prev stxt[%d]", id,
                           c, s, s - 1);
        // Closes a gap by pulling the line up to the one after prev: 2, 5, 6 becomes 2, 3, 4. A
        // line below prev is reported but kept, and prev stays where it was for the next
        // comparison.
        if (st->nline >= prev + 2) {
            st->nline = prev + 1;
            prev = st->nline;
        }
    }
    return 0;
}

// Counts characters and not storage units. Fonts other than -2 hold one code per character, so
// nchars is the answer; for -2 the bytes have to be walked.
int count_stxt_chars(int id, const dimension2 *record, int text, int stxt)
{
    const dim2_subtext *s = subtext_at(record, text, stxt);
    if (!s || !s->string || s->string->nchars <= 0 || !s->string->gco_chars)
        return 0;
    if (s->params.font_id != -2)
        return s->string->nchars;
    int length = 0;
    const unsigned char *bytes = utf8_bytes(s, &length);
    // For UTF-8 text nchars is expected to equal the number of bytes. A difference is only logged,
    // and the count goes on with the bytes found.
    if (length != s->string->nchars)
        progress_debug("ERROR_???: (gco id=%d), dim2->text[%d]->stxt[%d]->nchars mis-match (%d %d)\n", id, text, stxt,
                       length, s->string->nchars);
    int steps = 0;
    // Advances by whole characters: the bytes 41 C3 98 42 take steps of 1, 2 and 1 and give 3. A
    // character cut off by the end still counts as one, since the index just passes the length.
    for (int i = 0; i < length; steps++)
        i += lead_byte_length(bytes[i]);
    return steps;
}

// Returns the code point only if it is in the table. Null bytes, a failed conversion and a
// character outside the table give 0, so callers can use the result as a yes or no as well.
int gdt_symbol_code(const unsigned char *bytes, int length)
{
    static const int32_t symbols[] = {0x2197, 0x2220, 0x2312, 0x2313, 0x2316, 0x232D, 0x232F,
                                      0x2330, 0x23CA, 0x23E4, 0x23E5, 0x25CB, 0x25CE, 0x2AFD};
    int32_t code = 0;
    if (!bytes || utf8_to_unicode(bytes, length, &code) != 0)
        return 0;
    for (int32_t s : symbols)
        if (s == code)
            return code;
    return 0;
}

int get_stxt_symbol_code(int id, const dimension2 *record, int text, int stxt)
{
    (void)id;
    const dim2_subtext *s = subtext_at(record, text, stxt);
    if (!s || !s->string || !s->string->gco_chars || s->string->nchars <= 0)
        return 0;
    if (s->params.font_id != -2) {
        int found = 0;
        // There is no early exit, so the last code from 151 to 164 is the one returned.
        for (int i = 0; i < s->string->nchars; i++)
            if (s->string->gco_chars[i] > 150 && s->string->gco_chars[i] <= 164)
                found = s->string->gco_chars[i];
        return found;
    }
    // A UTF-8 symbol must stand alone in its sub-text, in at most three bytes, with at least one
    // more sub-text beside it. Longer strings and single sub-texts are treated as ordinary text.
    if (s->string->nchars > 3 || record->text[text]->nstxt < 2)
        return 0;
    int length = 0;
    const unsigned char *bytes = utf8_bytes(s, &length);
    if (length < 1)
        return 0;
    // For the bytes E2 8C 96 the lead gives 3, and the three bytes together make 0x2316, which is
    // in the table.
    const int first = lead_byte_length(bytes[0]);
    if (first > length)
        return 0;  // the character is cut by the text's end
    return gdt_symbol_code(bytes, first);
}

// Multiplies the height and width of each sub-text by one common factor, which keeps their
// proportions. Only the record changes; the entries in tparams keep the values read earlier. The
// whole change is reported once, and not at all if there was no sub-text.
int scale_dim2_text_to_frame(int id, dimension2 *record, tparam *tparams, double factor, int *count)
{
    (void)tparams;
    int scaled = 0;
    for (int t = 0; record && record->text && t < record->ntext; t++)
        for (int s = 0; record->text[t] && record->text[t]->stxt && s < record->text[t]->nstxt; s++) {
            dim2_subtext *st = record->text[t]->stxt[s];
            if (!st)
                continue;
            st->params.height *= factor;
            st->params.width *= factor;
            scaled = 1;
        }
    if (scaled)
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text height/width adjusted to fit frame (fac=%f)", id, factor);
    return 0;
}

// Compares the frame length stored with the texts to the width of the frame drawn in the graphics.
// It depends on the frame counts in tparams, so the parameter checks must have run first.
int check_dim2_frame_lengths(int id, dimension2 *record, tparam *tparams, int *count)
{
    if (!record || !record->text || !tparams)
        return 0;
    double length = 0.0;
    int listed = 0, refers = 0, split_circle = 0;
    for (int t = 0; t < record->ntext; t++) {
        const Gco_char_block2 *b = record->text[t];
        if (!b || (tparams[t].stxt_frame == 0 && tparams[t].text_frame == 0))
            continue;
        listed++;
        // The text's own frame has priority, and the last sub-text frame is used only without one.
        // Since length is overwritten for each framed text, the last one decides.
        if (b->frame) {
            length = b->frame->length;
            refers |= b->frame->ngraphics > 0;
            if (b->frame->type == 15 && fabs(b->frame->length - b->frame->height) > 0.0001)
                split_circle = 1;
        }
        // Sub-text frames are visited even when the text has a frame, because any of them may
        // refer to graphics and so keep the graphics from being removed below.
        const dim2_frame *last = nullptr;
        for (int s = 0; b->stxt && s < b->nstxt; s++)
            if (b->stxt[s] && b->stxt[s]->frame) {
                last = b->stxt[s]->frame;
                refers |= last->ngraphics > 0;
            }
        if (!b->frame && last)
            length = last->length;
    }
    if (!listed)
        return 0;
    double graphics_width = 0.0;
    for (int g = 0; record->graphics && g < record->ngraphics; g++) {
        const dim2_graphics *gr = record->graphics[g];
        if (!gr || gr->type != DIM2_GRA_FRAME)
            continue;
        // An arc gives its diameter and a line its extent in x, so a vertical side gives 0. The
        // last frame graphics of either sort decides the width.
        if (gr->sub_type == DIM2_ARC)
            graphics_width = 2.0 * gr->dim_graphics.dim_arc.radius;
        else if (gr->sub_type == DIM2_LINE)
            graphics_width = fabs(gr->dim_graphics.dim_line.end.x - gr->dim_graphics.dim_line.start.x);
    }
    // A type 15 frame must have equal length and height. Both are set to the drawn width, and
    // length follows, so the mismatch test below finds no difference.
    if (split_circle) {
        for (int t = 0; t < record->ntext; t++)
            if (record->text[t] && record->text[t]->frame)
                record->text[t]->frame->length = record->text[t]->frame->height = graphics_width;
        length = graphics_width;
    }
    // When no frame refers to graphics, the frame graphics are released and the rest close up in
    // place, in their order. The width was measured above because these items are gone afterwards.
    if (!refers) {
        int kept = 0;
        for (int g = 0; record->graphics && g < record->ngraphics; g++) {
            if (record->graphics[g] && record->graphics[g]->type == DIM2_GRA_FRAME)
                free_dim2_graphics(&record->graphics[g]);
            else
                record->graphics[kept++] = record->graphics[g];
        }
        record->ngraphics = record->graphics ? kept : record->ngraphics;
    }
    // Both must be real lengths: a frame or graphics of no length gives no factor.
    if (graphics_width > 0.001 && length > 0.001 && fabs(graphics_width - length) > 0.001) {
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text Frame length mis-match with frame graphics (text may not fit)",
                           id);
        // Only shrinks the text. A length of 40 against a width of 50 gives 0.8, so a height of 5
        // becomes 4. With a ratio of 1 or more the mismatch is reported and the sizes stay.
        if (length / graphics_width < 1.0)
            scale_dim2_text_to_frame(id, record, tparams, length / graphics_width, count);
    }
    return 0;
}

// Runs the parameter and line checks on a deep working copy and swaps it in only if something was
// reported. Returns the number of findings, 0 when there is no text to check, or -1 when memory
// runs out, in which case the caller's record is untouched.
int run_dim2_text_checks(int id, dimension2 **record, int *count)
{
    if (!record || !*record || (*record)->ntext < 1 || !(*record)->text)
        return 0;
    dimension2 *source = *record;
    dimension2 *copy = copy_dimension2(&source);
    if (!copy)
        return -1;
    tparam *tp = static_cast<tparam *>(calloc((size_t)copy->ntext, sizeof(tparam)));
    if (!tp) {
        free_dimension2(&copy);
        return -1;
    }
    // The state is shared by the checks and would otherwise carry over from the previous
    // dimension. The text indexes set to -1 mean none, since 0 is a real text.
    memset(&dim2_check, 0, sizeof(dim2_check));
    dim2_check.value_text = dim2_check.suffix_text = dim2_check.tol_text = -1;
    int found = 0;
    // Texts go in ascending order because the repairs borrow from lower entries. Within a text the
    // sub-texts come first, then the symbol, then the text parameters that use it.
    for (int t = 0; t < copy->ntext; t++) {
        init_tparam(tp, t);
        const Gco_char_block2 *b = copy->text[t];
        for (int s = 0; b && b->stxt && s < b->nstxt; s++) {
            check_dim2_subtext_params(id, copy, tp, t, s, &found);
            const dim2_subtext *st = b->stxt[s];
            if (st && st->string && st->params.font_id != -2 && st->string->gco_chars)
                for (int i = 0; i < st->string->nchars; i++)
                    tp[t].nl_char += st->string->gco_chars[i] == 10 || st->string->gco_chars[i] == 13;
        }
        if (b && b->stxt && b->nstxt > 0)
            tp[t].characteristic = get_stxt_symbol_code(id, copy, t, 0);
        check_dim2_text_params(id, copy, tp, t, &found);
    }
    check_dim2_line_counts(id, copy, &found);
    // Splitting comes before the order check so that the new line numbers are checked too. It adds
    // sub-texts but no texts, so the entries still match the texts by index.
    for (int t = 0; t < copy->ntext; t++) {
        if (tp[t].nl_char)
            split_subtext_at_newline(copy, tp, t);
        check_dim2_line_order(id, copy, tp, t, &found);
    }
    print_dim2_text_params(id, tp, copy->ntext);
    free(tp);
    if (count)
        *count += found;
    // With findings the caller's record is freed and its pointer replaced, so pointers into the
    // old record must not be kept across this call. Without findings the copy is dropped and the
    // pointer stays the same.
    if (found > 0) {
        free_dimension2(record);
        *record = copy;
    } else {
        free_dimension2(&copy);
    }
    return found;
}

// Works out the line spacing from the measured height of the extents. It needs the state to name a
// value text, hold extents and have at least two lines, since the formula divides by n - 1.
int check_dim2_line_spacing(int id, const dimension2 *record, tparam *tparams, int *count)
{
    const int v = dim2_check.value_text;
    const int n = dim2_check.nclassified;
    const double hx = dim2_check.extents_height;
    if (!record || !tparams || n < 2 || v < 0 || v >= record->ntext || !dim2_check.dim_extents_found || hx <= 0.0)
        return 0;
    const double h = tparams[v].height, s = tparams[v].line_spacing;
    if (h < 1e-6) {
        // The spacing is measured in heights: without one it is left as it is.
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d] has no height - line_space not checked", id, v);
        return 0;
    }
    // Takes the height of the n lines from the extents, shares the rest over the n - 1 gaps and
    // expresses one gap in text heights. With extents 16, three lines and height 2 this is (16 -
    // 6) / 2 / 2 = 2.5.
    const double fresh = ((hx - n * h) / (n - 1)) / h;
    if (fabs(fresh - s) > 0.1 * h)
        report_dim2_errorf(count, "GCO_ID=%d, line_space changed (%f %f) - check extents", id, s, fresh);
    // Only the entry is updated, as the record is const. A result under 1.0 may be reported but
    // the old spacing stays.
    if (fresh >= 1.0)
        tparams[v].line_spacing = fresh;
    return 0;
}

namespace {

// A matrix in which all nine elements are nearly zero counts as not set. A real rotation has at
// least one large element in each row, so it cannot be mistaken for that.
bool has_orientation(const Gco_char_block2 *b)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            if (fabs(b->orient[i][j]) >= 0.000001)
                return true;
    return false;
}

// Promises that the list has at least one entry and no empty slot. The checks below index stxt[0]
// and the others without further tests on the strength of this.
bool has_subtexts(const Gco_char_block2 *b)
{
    if (!b || !b->stxt || b->nstxt < 1)
        return false;
    for (int s = 0; s < b->nstxt; s++)
        if (!b->stxt[s])
            return false;
    return true;
}

bool origin_unset(double x, double y)
{
    return fabs(x) < 0.00001 && fabs(y) < 0.00001;
}

}  // namespace

int check_dim2_total_lines(int id, const dimension2 *record, int *count)
{
    const dim2_check_state &c = dim2_check;
    if (!record || !record->text)
        return 0;
    auto lines = [record](int t) {
        // An index of -1 or an empty slot counts as no lines, so absent parts need no special case
        // in the sums.
        return t >= 0 && t < record->ntext && record->text[t] ? record->text[t]->nlines : 0;
    };
    const int value = lines(c.value_text), above = lines(c.above_text), below = lines(c.below_text);
    const int prefix = lines(c.prefix_text), suffix = lines(c.suffix_text);
    int extra = 0;
    if (value < prefix || value < suffix) {
        report_dim2_errorf(count, "GCO_ID=%d, prefix/suffix text has nlines(%d %d) > value(%d) text - check extents",
                           id, prefix, suffix, value);
        // Prefix and suffix stand beside the value, so only the lines by which the taller one
        // exceeds it add to the total. With value 1, prefix 3 and suffix 2 the excess is 2 and not
        // 3.
        extra = prefix - value > suffix - value ? prefix - value : suffix - value;
    }
    const int total = value + extra + below + above;
    if (total != c.nclassified)
        report_dim2_errorf(count, "GCO_ID=%d, tot_lines mis-match (%d %d) - check extents", id, c.nclassified, total);
    return 0;
}

// Fills missing orientations from other texts of the dimension. It is meant to be called with c
// ascending: text 0 can only be reported at its own call, and a later text with an orientation
// then repairs it.
int check_dim2_text_orientation(int id, dimension2 *record, int c, int *count)
{
    if (!record || !record->text || c < 0 || c >= record->ntext || !has_subtexts(record->text[c]))
        return 0;
    Gco_char_block2 *b = record->text[c];
    const bool own = has_orientation(b);
    if (c == 0) {
        if (!own)
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->orient not set", id, 0);
        return 0;
    }
    if (!own) {
        // Takes the nearest to the front of the earlier texts that have one. If there is none the
        // matrix stays unset, and a later text can still fill it through the copy below.
        for (int e = 0; e < c; e++)
            if (record->text[e] && has_orientation(record->text[e])) {
                memcpy(b->orient, record->text[e]->orient, sizeof(b->orient));
                break;
            }
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->orient not set", id, c);
        return 0;
    }
    // With calls in ascending order, an unset text 0 means that the texts before c are unset as
    // well, so copying over them loses nothing. Afterwards text 0 is set and this branch is not
    // taken again.
    if (record->text[0] && !has_orientation(record->text[0])) {
        // The first text with an orientation gives it to those before it.
        for (int e = 0; e < c; e++)
            if (record->text[e])
                memcpy(record->text[e]->orient, b->orient, sizeof(b->orient));
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[0]->orient not set", id);
    }
    return 0;
}

// Measures the sub-texts of one text against its first: line, origin mode and colour. Lines and
// colours are corrected, while a change of origin mode is only reported.
int check_dim2_text_lines(int id, dimension2 *record, tparam *tparams, int c, int *count)
{
    if (!record || !record->text || !tparams || c < 0 || c >= record->ntext || !has_subtexts(record->text[c]))
        return 0;
    Gco_char_block2 *b = record->text[c];
    const int first = b->stxt[0]->nline, mode = b->stxt[0]->origin_in_use;
    if (c > 0 && b->stxt[0]->params.colour != tparams[0].colour) {
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->colour change from text[0]??", id, c, 0);
        b->stxt[0]->params.colour = tparams[0].colour;
    }
    for (int s = 1; s < b->nstxt; s++) {
        dim2_subtext *st = b->stxt[s];
        if (st->nline < first) {
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->nline < previous", id, c, s);
            st->nline = first;
        }
        if (st->origin_in_use != mode)
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->origin_in_use change", id, c, s);
        if (st->params.colour != tparams[c].colour) {
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->colour change from prev??", id, c, s);
            st->params.colour = tparams[c].colour;
        }
    }
    if (b->nstxt == 1) {
        if (b->nlines < b->stxt[0]->nline)
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[0]->nline inconsistent with nlines", id, c);
    } else {
        const int lines = b->stxt[b->nstxt - 1]->nline - first + 1;
        if (lines != b->nlines) {
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[]->nline inconsistent with nlines", id, c);
            b->nlines = lines;
        }
    }
    // The entry takes the text's origin as it stands here; check_dim2_abs_origins updates x and y
    // if it moves the origin.
    memcpy(tparams[c].origin, b->origin, sizeof(tparams[c].origin));
    return 0;
}

// Changes absolute sub-text origins to relative ones after making sure the text itself has a
// position. Does nothing unless sub-text 0 is absolute.
int check_dim2_abs_origins(int id, dimension2 *record, tparam *tparams, int c, int *count)
{
    if (!record || !record->text || !tparams || c < 0 || c >= record->ntext || !has_subtexts(record->text[c]) ||
        record->text[c]->stxt[0]->origin_in_use != 1)
        return 0;
    Gco_char_block2 *b = record->text[c];
    const bool several = record->ntext >= 2;
    const double *lo = dim2_check.extents_min, *hi = dim2_check.extents_max;
    // The edges of the extents count as inside. The result is used only when dim_extents_found is
    // set, as the limits mean nothing before that.
    auto inside = [lo, hi](double x, double y) { return x >= lo[0] && x <= hi[0] && y >= lo[1] && y <= hi[1]; };
    double r[2] = {0.0, 0.0};
    bool seen = false;
    for (int s = 0; s < b->nstxt; s++) {
        dim2_subtext *st = b->stxt[s];
        if (st->origin_in_use != 1)
            continue;  // made relative with sub-text 0
        const bool unset = origin_unset(st->origin.x, st->origin.y);
        if (unset && !seen) {
            if (several) {
                if (s == 0)
                    report_dim2_errorf(count, "GCO_ID=%d, ABS ORIGIN, dim2->text[%d]->stxt[%d]->origin not set?? ", id,
                                       c, s);
                progress_debug("ERROR_XXX: (gco id=%d), dim2->text[%d], abs subtext origins not set\n", id, c);
            }
        } else if (!unset) {
            if (seen && fabs(st->origin.x - r[0]) <= 0.0001 && fabs(st->origin.y - r[1]) <= 0.0001)
                report_dim2_errorf(
                    count,
                    "GCO_ID=%d, ABS ORIGIN - no change, Overwrite of dim2->text[%d]->stxt[%d]->origin and prev stxt",
                    id, c, s);
            // Keeps the smallest x and y met so far, each by itself, so origins (5,9) and (8,4)
            // give (5,4). The first set origin starts the pair, because starting from 0 would hold
            // the minimum at 0.
            r[0] = seen ? fmin(r[0], st->origin.x) : st->origin.x;
            r[1] = seen ? fmin(r[1], st->origin.y) : st->origin.y;
            seen = true;
            // The text takes over the position before the sub-text's own origin is cleared further
            // down. In the other order the position would be lost.
            if (origin_unset(b->origin[0], b->origin[1])) {
                b->origin[0] = r[0];
                b->origin[1] = r[1];
                report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->origin not set", id, c);
            } else if (dim2_check.dim_extents_found && !inside(b->origin[0], b->origin[1])) {
                // The text's origin is moved only to a point that lies inside the extents. If both
                // lie outside, neither is a better choice and the text's origin is kept.
                if (inside(r[0], r[1])) {
                    b->origin[0] = r[0];
                    b->origin[1] = r[1];
                    report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->origin outside dim extents box??", id, c);
                } else {
                    report_dim2_errorf(
                        count,
                        "GCO_ID=%d, (ERROR) dim2->text[%d]->origin and stxt[%d]->origin BOTH outside dim extents box??",
                        id, c, s);
                }
            }
            tparams[c].origin[0] = b->origin[0];
            tparams[c].origin[1] = b->origin[1];
        }
        // Without a position in either place the sub-text stays absolute, and the loop goes on to
        // look for one in the next sub-text.
        if (unset && origin_unset(b->origin[0], b->origin[1]))
            continue;  // nowhere to be relative to
        // Sub-text 0 takes the text's other sub-texts with it.
        for (int k = s; k < (s == 0 ? b->nstxt : s + 1); k++) {
            dim2_subtext *rel = b->stxt[k];
            if (rel->origin_in_use != 1)
                continue;
            rel->origin_in_use = 0;
            rel->origin.x = rel->origin.y = 0.0;
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[%d]->origin_in_use changed to REL", id, c, k);
        }
    }
    return 0;
}

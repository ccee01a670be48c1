// An annotation's text segment into one DIMENSION2 text block: the lines
// read character by character into sub-texts, their lettering, frames,
// scores and stacked parts, then the block's origin and orientation.
#include "nx_read/stroking/dim2_text.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/dim2_lettering.h"
#include "nx_read/stroking/dim_text_value.h"
#include "nx_read/stroking/ug_text_controls.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_text.h"
#include "platform/os/math_constants.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// The reading buffer is one byte larger for the NUL, so both line readers cut a longer line at 255
// bytes.
const int MAX_LINE_CHARS = 255;

// Only the presence of the variable counts: set to an empty value it still turns tracing on.
bool tracing()
{
    return getenv("QXL_DEBUG") != nullptr;
}

// Looked up by index at each use, since start_dim2_subtext moves `current`; a pointer taken before
// that call still means the former sub-text.
dim2_subtext *cur(dim2_text_parse *p)
{
    return p->block->stxt[p->current];
}

// Finishes the pending codes and, when the current sub-text holds any,
// starts another.
void new_run(dim2_text_parse *p)
{
    finish_dim2_subtext(p, p->block);
    // An empty sub-text is used again, so controls in a row such as <C2><I15> change one sub-text
    // instead of leaving empty ones behind.
    if (!p->empty)
        start_dim2_subtext(p, p->block);
}

// A failure to grow the flags is only remembered in `failed`; reading goes on and the error is
// logged once at the end.
void frame_line(dim2_text_parse *p, int line)
{
    if (set_dim2_frame_line(&p->f_lines, &p->f_size, line) != 0)
        p->failed = 1;
}

// A line outside the flags counts as unframed, so line_advance may ask for the line before any
// line without a check of its own.
int frame_flag(const dim2_text_parse *p, int line)
{
    return line >= 0 && line < p->f_size ? p->f_lines[line] : 0;
}

void add_text(dim2_text_parse *p, const std::string &text)
{
    // Bytes go in as signed values, the same way read_characters adds them: 0xB1 becomes -79.
    for (char c : text)
        append_dim2_text_char(p, static_cast<signed char>(c));
}

// Takes a leading number and ignores what follows it, so "2.5x" gives 2.5. Infinity and NaN are
// refused, but may already have been written to `value`; the caller has to reset it on false.
bool number_of(const std::string &content, double *value)
{
    return sscanf(content.c_str(), "%lf", value) == 1 && std::isfinite(*value);
}

int in(int value, std::initializer_list<int> set)
{
    for (int v : set)
        if (v == value)
            return 1;
    return 0;
}

// Chooses the block's text type. For a dimension the segment's form decides, and for appended
// forms preference MPI[9] as well: form 6 gives 9 when that value is 3, while form 30 gives 7.
// Forms not listed give 0.
int text_type_of(const dimension2 *record, int kind, int form, const nx_drf_prefs &prefs)
{
    // Outside dimensions the form plays no part; only an associative record of the text kind gets
    // type 1.
    if (kind != 1)
        return record->dim_type == DIM2_KIND_TEXT && record->associative == 'y' ? 1 : 0;
    const int site = drf_mpi(prefs, 9);
    switch (form) {
    case 1:
        return 1;
    case 2:
        return 12;
    case 3:
        return 2;
    case 4:
        return 13;
    case 5:
        return 4;
    default:
        break;
    }
    if (in(form, {6, 7, 18, 29, 42, 44, 52}))
        return site == 1 ? 10 : (site == 3 || site == 6) ? 9 : (site == 4 || site == 5) ? 6 : 7;
    if (in(form, {30, 41, 43, 53}))
        return site == 6 ? 10 : 7;
    return 0;
}

dim2_lettering_kind lettering_kind_of(int kind, int form)
{
    if (kind != 1)
        return LETTERING_DRAFT_AID;
    if (form == 3 || form == 4)
        return LETTERING_TOLERANCE;
    // These are the two lists of text_type_of joined; a form added to one of them needs its place
    // here too, or it gets plain dimension lettering.
    if (in(form, {6, 7, 18, 29, 30, 41, 42, 43, 44, 52, 53}))
        return LETTERING_APPENDED;
    return LETTERING_DIMENSION;
}

// The script fonts whose texts NX gives as UTF-8, and the name the store
// knows each by; null for any other font.
const char *script_font_name(const char *name)
{
    // Kanji, hiragana and Chinese fonts match by the start of their name, the Korean ones only by
    // the whole name.
    if (strncmp(name, "kanji", 5) == 0 || strncmp(name, "hirag", 5) == 0)
        return "KANJ";
    if (strncmp(name, "chinese", 7) == 0)
        return "chinese";
    if (strcmp(name, "korean") == 0 || strcmp(name, "ko_bok") == 0)
        return "KOHG";
    return nullptr;
}

// Three kinds of result: a positive symbol code, 0 for a letter that is known but adds nothing (D
// without P), and -1 for an unknown one. Lower-case letters are unknown. The content must not be
// empty, as its first character is read unchecked.
int ampersand_letter_code(const std::string &content)
{
    switch (content[0]) {
    case 'A':
        return 195;
    case 'C':
        return 191;
    case 'D':
        return content.size() > 1 && content[1] == 'P' ? 196 : 0;
    case 'E':
        return 176;
    case 'F':
        return 175;
    case 'G':
        return 192;
    case 'N':
        return 193;
    case 'S':
        return 173;
    case 'T':
        return 174;
    case 'X':
        return 194;
    default:
        return -1;
    }
}

void ampersand(dim2_text_parse *p, const std::string &content)
{
    // Letters and numbers are separate families of codes. A letter never reaches the number
    // handling below, where atoi would turn it into 0.
    if (!content.empty() && isalpha(static_cast<unsigned char>(content[0]))) {
        int code = ampersand_letter_code(content);
        if (code > 0) {
            append_dim2_text_char(p, code);
        } else if (code < 0) {
            append_dim2_text_char(p, '&');
            progress_warning("Warning - Unknown control character <&%c> found in Text\n", content[0]);
        }
        return;
    }
    // At most five characters make a number: a longer one is no code.
    int n = content.size() <= 5 ? atoi(content.c_str()) : -1;
    // Symbols are looked up before the frame controls, so a number the symbol table knows never
    // gets to the switch.
    int symbol = ug_gdt_symbol_code(n);
    if (symbol > 0) {
        append_dim2_text_char(p, symbol);
        return;
    }
    Gco_char_block2 *block = p->block;
    switch (n) {
    case 60:
    case 70:
        // This only chooses the kind of frame and flags the line. The frame itself is made when
        // frame_cell meets the first <+>.
        p->frame_mode = n == 60 ? 2 : 1;
        frame_line(p, cur(p)->nline);
        progress_debug(n == 60 ? "setting composite f_lines[%d]\n" : "setting non-composite f_lines[%d]\n",
                       cur(p)->nline);
        break;
    case 80:
        new_run(p);
        block->nlines++;
        progress_debug("setting ret f_lines[%d]\n", block->nlines);
        frame_line(p, block->nlines);
        cur(p)->nline = block->nlines;
        p->frame_open = 0;
        break;
    case 90: {
        dim2_subtext *sub = cur(p);
        // The closing <+> has already started a sub-text that carries a copy of the frame. That
        // copy is removed here so the text after the frame stays unframed; its graphics go first,
        // as they are reached only through the frame.
        if (sub->frame) {
            free(sub->frame->graphics);
            free(sub->frame);
            sub->frame = nullptr;
        }
        p->frame_open = 0;
        p->frame_mode = 0;
        break;
    }
    default:
        append_dim2_text_char(p, '&');
        progress_warning("Warning - Unknown control character <&%d> found in Text\n", n);
        break;
    }
}

// Handles <+>, with i at its '<' and j at its '>'. In frame mode each bar ends a cell. For
// <&70><+>A<+>B<+><&90> the first bar puts a frame on the current sub-text, the second and third
// start framed copies for B and for what follows, and <&90> strips the last, leaving A and B
// framed.
void frame_cell(dim2_text_parse *p, const char *line, int len, int i, int j)
{
    if (p->frame_mode == 0) {
        append_dim2_text_char(p, '|');
        // A lone bar between two frame ends separates two frames: noted, so
        // that one left alone at the end can go.
        if (i >= 6 && strncmp(line + i - 5, "<&90>", 5) == 0 && len - (j + 1) >= 5 &&
            strncmp(line + j + 1, "<&90>", 5) == 0)
            p->separator = p->current;
        return;
    }
    finish_dim2_subtext(p, p->block);
    bool was_open = p->frame_open;
    // Inside an open frame a new sub-text starts even when the current one is empty, so an empty
    // cell still has its own place in the row.
    if (was_open || !p->empty)
        start_dim2_subtext(p, p->block);
    if (was_open)
        return;
    dim2_subtext *sub = cur(p);
    // The frame takes the colour of its sub-text. If it cannot be made, the frame still counts as
    // open, so the later bars keep dividing the cells.
    sub->frame = new_subtext_frame(p->frame_mode == 2 ? 20 : 0, sub->params.colour);
    if (!sub->frame)
        p->failed = 1;
    p->frame_open = 1;
}

// Works as a switch: the first control opens a score on a fresh sub-text, the next closes it
// whatever its type. In <U>abc<U>d the score lies on "abc", and "d" goes into a copy without one.
void score(dim2_text_parse *p, int type)
{
    finish_dim2_subtext(p, p->block);
    bool was_open = p->score_open;
    if (was_open || !p->empty)
        start_dim2_subtext(p, p->block);
    if (was_open) {
        p->score_open = 0;
        return;
    }
    dim2_subtext *sub = cur(p);
    sub->score = new_subtext_score(type, sub->params.colour);
    if (!sub->score)
        p->failed = 1;
    p->score_open = 1;
}

void font_control(dim2_text_parse *p, bool has_number, double n)
{
    new_run(p);
    dim2_subtext *sub = cur(p);
    // A bare <F> returns to the font the text began with. The id changes even if NX gives no name
    // for it; the stored name is then left as it was.
    sub->params.font_id = has_number ? (int)n : p->base_font;
    char name[48];
    if (ask_nx_font_name(sub->params.font_id, name, sizeof name) == 0)
        store_subtext_font_name(sub, strcmp(name, "kanji") == 0 ? "KANJ" : name, p->tag);
}

// Takes the sequence with both its brackets, so that one it cannot interpret can be put into the
// text unchanged.
void other_control(dim2_text_parse *p, const std::string &whole)
{
    const std::string inner = whole.substr(1, whole.size() - 2);
    if (inner.size() >= 6 && inner.compare(0, 4, "!FCF") == 0) {
        // The sequence stays in the text as it is; its line is flagged as framed so that
        // origin_drop gives it the spacing of a framed row.
        frame_line(p, cur(p)->nline);
        add_text(p, whole);
        return;
    }
    if (inner.size() >= 6 && (inner.compare(0, 2, "W!") == 0 || inner.compare(0, 3, "W&!") == 0)) {
        char value[UF_ATTR_MAX_STRING_NCHARS + 1];
        read_nx_attr_text(whole.c_str(), value, sizeof value);
        // The value is tested rather than the status, since a successful read may still leave no
        // string. The reference then stays visible in the text. A value that is found goes in as
        // plain characters and is not searched for further controls.
        if (value[0]) {
            progress_debug("INFO : Adding attr text '%s' for draft ent %d\n", value, p->tag);
            add_text(p, value);
        } else {
            add_text(p, whole);
        }
        return;
    }
    progress_warning("Warning - Unknown control character <%c> found in Text\n", inner.empty() ? ' ' : inner[0]);
    add_text(p, whole);
}

// The control sequence from '<' at line[i] to its '>' at line[j]; the index
// reading goes on from.
int control(dim2_text_parse *p, const char *line, int len, int i, int j)
{
    const char c = line[i + 1];
    // The content lies between the letter and '>': for <C2> it is "2". With <> or <U> there is
    // nothing between, and the test keeps the length from wrapping to a huge unsigned number.
    const std::string content(line + i + 2, j > i + 2 ? (size_t)(j - i - 2) : 0);
    double n = 1;
    const bool has_number = number_of(content, &n);
    // Without a number the factor is 1, so a bare <C> restores the base size. number_of may have
    // left a value behind although it failed, hence the reset.
    if (!has_number)
        n = 1;
    // Either case of <#x> is NX's symbol here.
    const int code = ug_character_control_code(c, content.data(), (int)content.size(), 1);
    // Character codes win over the letters in the switch below; a sequence found here never
    // changes lettering.
    if (code >= 0) {
        append_dim2_text_char(p, code);
        return j + 1;
    }
    switch (c) {
    case '%':
        progress_warning("Warning - UD symbol %%%s unsupported in dim_tag %d \n", content.c_str(), p->tag);
        append_dim2_text_char(p, '%');
        add_text(p, content);
        break;
    case '&':
        ampersand(p, content);
        break;
    case '+':
        frame_cell(p, line, len, i, j);
        break;
    case 'A':
        score(p, 2);
        break;
    case 'U':
        score(p, 0);
        break;
    case 'B': {
        int blanks = ug_text_blank_count(content.data(), (int)content.size());
        for (int k = 0; k < blanks; ++k)
            append_dim2_text_char(p, ' ');
        break;
    }
    case 'C':
        new_run(p);
        // Sizes scale from the base, not from the current sub-text, so factors do not pile up:
        // with a base height of 3.5, <C2> gives 7 and a second <C2> gives 7 again.
        cur(p)->params.height = p->base_height * n;
        cur(p)->params.width = p->base_width * n;
        break;
    case 'D': {
        new_run(p);
        int d = has_number ? (int)n : p->base_density;
        // A density outside 1 to 3 falls back to 1.
        cur(p)->params.text_density = d >= 1 && d <= 3 ? d : 1;
        break;
    }
    case 'F':
        font_control(p, has_number, n);
        break;
    case 'G':
        new_run(p);
        // A factor of 0.333 keeps the base spacing; a bare <G>, with n at 1, gives about 1.5 times
        // the base.
        cur(p)->params.inter_char_spacing = p->base_inter_char_spacing * (n + 1) / 1.333;
        break;
    case 'H':
    case 'L':
        finish_dim2_subtext(p, p->block);
        if (!p->empty) {
            start_dim2_subtext(p, p->block);
            cur(p)->params.height = p->base_height;
            cur(p)->params.width = p->base_width;
        }
        // Half of the base size in either case, so after <C2> the text is half the normal height
        // and not half of the doubled one.
        cur(p)->params.height = p->base_height * 0.5;
        cur(p)->params.width = p->base_width * 0.5;
        break;
    case 'I':
        new_run(p);
        // The number and base_slant are both in degrees, the stored slant in radians.
        cur(p)->params.slant = (has_number ? n : p->base_slant) * QX_RADIANS_PER_DEGREE;
        break;
    case 'Z':
        // A line that holds nothing but this control gets a blank. Without it the sub-text would
        // stay empty and be handed on to the next line, and this line would vanish. With it the
        // blank keeps the line, and the new spacing starts in the sub-text after it.
        if (i == 0 && j == len - 1)
            append_dim2_text_char(p, ' ');
        new_run(p);
        // Factors above 1 are divided by 1.5, those up to 1 are used as they are: 3 gives twice
        // the base spacing, 0.5 half of it.
        cur(p)->params.line_spacing = n > 1 ? p->base_line_spacing * n / 1.5 : p->base_line_spacing * n;
        break;
    case 'T':
        new_run(p);
        cur(p)->origin_in_use = 2;
        p->stacked = 1;
        // Goes on just after "<T" and not after '>', so read_characters takes the parts one by
        // one. In <T1!2> the "1" goes into this upper sub-text, '!' starts the lower one for "2",
        // and '>' ends the stack.
        return i + 2;
    case 'N':
        break;
    case 'Q':
    case 'R':
    case 'V':
        progress_warning("Warning - Fraction via <R> or <Q> or <V> \n");
        // The fraction is written out on one line, with '!' turned into a slash (47): <R1!2> reads
        // as 1/2.
        for (char ch : content)
            append_dim2_text_char(p, ch == '!' ? 47 : static_cast<signed char>(ch));
        break;
    default:
        other_control(p, std::string(line + i, (size_t)(j - i + 1)));
        break;
    }
    return j + 1;
}

// '!' in stacked text: the lower part, then each further stacked line.
void stack_bang(dim2_text_parse *p)
{
    finish_dim2_subtext(p, p->block);
    // A '!' with no text before it is dropped and not counted, so it cannot use up the place of
    // the lower part.
    if (p->empty)
        return;
    int before = p->current;
    start_dim2_subtext(p, p->block);
    // If no sub-text could be added, `current` has not moved, and the changes below would fall on
    // the part already read.
    if (p->current == before)
        return;
    Gco_char_block2 *block = p->block;
    dim2_subtext *sub = cur(p);
    // The first '!' starts the lower part on the same line; only the later ones add lines to the
    // block.
    if (p->stack_bangs++ == 0) {
        sub->origin_in_use = 3;
        return;
    }
    block->nlines++;
    sub->nline = block->nlines;
    // The call is made to grow the flags as far as this line; the mark it sets is taken back at
    // once, as a stacked line is not framed.
    if (set_dim2_frame_line(&p->f_lines, &p->f_size, block->nlines) == 0)
        p->f_lines[block->nlines] = 0;
    sub->params.line_spacing *= 1.5;
    block->stxt[p->current - 1]->params.line_spacing *= 1.5;
    // Raises the caller's own origin by one text height, in full at base angle 0. The block's
    // origin is worked out from it after all lines are read, so it includes the shift.
    p->origin[1] += sub->params.height * cos(block->params.base_angle);
}

// A U+23xx symbol drawn from a script font is twice the size of the text.
void script_symbol(dim2_text_parse *p, unsigned char third)
{
    // The third UTF-8 byte picks the symbol: 0x80 is U+2300, 0x93 U+2313, 0x96 U+2316 and 0xA2
    // U+2322.
    int code = third == 0x80 ? 131 : third == 0x93 ? 156 : third == 0x96 ? 160 : third == 0xA2 ? 155 : 0;
    if (code)
        append_dim2_text_char(p, code);
    // A second symbol in the same sub-text must not double the size again; start_dim2_subtext
    // clears the mark.
    if (!p->symbol_scaled) {
        cur(p)->params.height *= 2;
        cur(p)->params.width *= 2;
        p->symbol_scaled = 1;
    }
}

// The order of the tests matters: '<' comes first, so a control inside a stack is still a control,
// and '!' and '>' are special only once a stack was met. Each branch moves on by at least one
// byte, so the loop ends. A multi-byte sequence cut off by the line's end is added byte by byte.
void read_characters(dim2_text_parse *p, const char *line, int len)
{
    int i = 0;
    while (i < len) {
        const char c = line[i];
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '<') {
            const char *close = static_cast<const char *>(memchr(line + i + 1, '>', (size_t)(len - i - 1)));
            // Without a '>' in the rest of the line the bracket is plain text, and reading goes on
            // right after it.
            if (!close) {
                append_dim2_text_char(p, '<');
                progress_error("Error - Mismatched <> in text string\n");
                ++i;
            } else {
                i = control(p, line, len, i, (int)(close - line));
            }
        } else if (p->stacked && c == '!') {
            stack_bang(p);
            ++i;
        } else if (p->stacked && c == '>') {
            // Text after the stack needs a sub-text that is neither upper nor lower part. At the
            // end of the line read_lines sees to the next one.
            if (i < len - 1)
                new_run(p);
            ++i;
        } else if (c == '$' && i + 1 < len) {
            // For an unknown symbol only the '$' is used up; the character after it is read in its
            // own turn and may itself begin a control.
            int code = ug_dollar_symbol_code(line[i + 1]);
            append_dim2_text_char(p, code >= 0 ? code : '$');
            i += code >= 0 ? 2 : 1;
        } else if (u == 0xE2 && i + 2 < len && static_cast<unsigned char>(line[i + 1]) == 0x8C) {
            script_symbol(p, static_cast<unsigned char>(line[i + 2]));
            // 0xC2 0xB1 is the plus-minus sign U+00B1 in UTF-8; both bytes become one code.
            i += 3;
        } else if (u == 0xC2 && i + 1 < len && static_cast<unsigned char>(line[i + 1]) == 0xB1) {
            append_dim2_text_char(p, 132);
            i += 2;
        } else {
            append_dim2_text_char(p, static_cast<signed char>(c));
            ++i;
        }
    }
}

// The line advance of the first sub-text of line L in the origin walk.
double line_advance(const dim2_text_parse *p, const dim2_subtext *sub, int line, double frame_size)
{
    // For height 10, spacing 1.2 and frame size 1.6 the gap is 2 and the half frame 3. The advance
    // is then 12 between unframed lines, 15 when one of the two is framed and 16 when both are,
    // where the frames meet without a gap.
    double h = sub->params.height;
    double gap = sub->params.line_spacing > 1 ? h * sub->params.line_spacing - h : 0;
    double half = frame_size > 1 ? 0.5 * (frame_size - 1) * h : 0.5 * h;
    int framed = frame_flag(p, line) + frame_flag(p, line - 1);
    return framed == 2 ? h + 2 * half : framed == 1 ? h + half + gap : h + gap;
}

// How far below the caller's origin the block's first baseline sits.
double origin_drop(const dim2_text_parse *p, const nx_drf_prefs &prefs)
{
    const Gco_char_block2 *block = p->block;
    const dim2_subtext *first = block->stxt[0];
    const dim2_subtext *last = block->stxt[block->nstxt - 1];
    double d = 0;
    int line = first->nline;
    bool upper = false, lower = false;
    for (int k = 0; k < block->nstxt; ++k) {
        const dim2_subtext *s = block->stxt[k];
        if (s->nline == line) {
            // `upper` and `lower` let each kind of stacked part count once per line, however many
            // stacks the line holds.
            if (s->origin_in_use == 2 && line > first->nline && !upper) {
                d += s->params.height;
                upper = true;
            }
            if (s->origin_in_use == 3 && first->nline < last->nline && line < last->nline && !lower) {
                d += s->params.height;
                lower = true;
            }
            continue;
        }
        if (line >= block->nlines)
            break;
        line = s->nline;
        upper = lower = false;
        if (s->origin_in_use == 2) {
            d += s->params.height;
            upper = true;
        }
        d += line_advance(p, s, line, drf_mpr(prefs, 15));
    }
    return d;
}

// Borrows the caller's array, which has to outlive the reading.
struct texts_context {
    const char *const *lines;
};

int line_from_texts(void *context, int number, char *buffer, int size, int *length)
{
    // Line numbers start at 1, the array at 0. A null entry is read as an empty line and so keeps
    // its place in the text.
    const char *text = static_cast<texts_context *>(context)->lines[number - 1];
    if (!text)
        text = "";
    strncpy(buffer, text, (size_t)size - 1);
    // strncpy leaves no NUL when the text fills the buffer; the length is then that of the
    // shortened text.
    buffer[size - 1] = '\0';
    *length = (int)strlen(buffer);
    return 0;
}

int line_from_nx(void *context, int number, char *buffer, int size, int *length)
{
    char row[UF_DRF_NOTE_ROW_BUFSIZE] = "";
    int sixty_fourths = 0;
    int status = uc5574(number, static_cast<const int *>(context), row, &sixty_fourths);
    if (status != 0) {
        check_uf_status("uc5574", status);
        // A line NX cannot give becomes an empty one, so the lines after it keep their numbers.
        buffer[0] = '\0';
        *length = 0;
        return status;
    }
    strncpy(buffer, row, (size_t)size - 1);
    buffer[size - 1] = '\0';
    *length = (int)strlen(buffer);
    progress_debug("....UF_DRF_ask_text_data %s\n", buffer);
    return 0;
}

void trace_line(int number, const char *line, int len)
{
    progress_debug(".............Text Line %d = %s (%d characters)\n", number, line, len);
    // Bytes are shown as signed numbers, as they are stored: 0xC2 appears as -62.
    for (int k = 0; k < len; ++k)
        progress_debug("char %d = '%c' '%d'\n", k, line[k], static_cast<signed char>(line[k]));
}

// Fills the block line by line. Normally characters are split into sub-texts at controls and line
// ends; in UTF-8 mode each non-empty line becomes one string, with no control interpreted. The
// block must already hold its first sub-text.
void read_lines(dim2_text_parse *p, const dim2_line_source *source, int line_count, int form, double *value)
{
    Gco_char_block2 *block = p->block;
    for (int l = 1; l <= line_count; ++l) {
        char line[MAX_LINE_CHARS + 1] = "";
        int len = 0;
        // The status is not looked at: a source that fails has to leave the length at 0.
        source->read_line(source->context, l, line, sizeof line, &len);
        if (translator_options.rddim_diags) {
            if (len == 1 && static_cast<unsigned char>(line[0]) == 0xB1) {
                strcpy(line, "<$t>");
                len = 4;
            }
            trace_line(l, line, len);
        }
        if (form == 1 && value)
            parse_dim_text_value(line, value);
        if (len == 0)
            p->empty = 0;
        if (p->utf8) {
            if (len > 0) {
                if (l > 1)
                    start_dim2_subtext(p, block);
                set_dim2_subtext_utf8(p, block, line, len);
            }
            continue;
        }
        read_characters(p, line, len);
        if (l == line_count) {
            // A control at the very end, such as the closing <U> in <U>abc<U>, leaves an empty
            // sub-text, which is dropped. The only sub-text of a block is kept, as later steps
            // read the first one unchecked.
            if (p->empty && block->nstxt > 1) {
                drop_last_subtext(block);
                p->current = block->nstxt - 1;
            } else {
                finish_dim2_subtext(p, block);
            }
        } else {
            // An empty sub-text is passed on to the next line with the lettering its controls gave
            // it; only its line number changes below.
            if (!p->empty) {
                finish_dim2_subtext(p, block);
                start_dim2_subtext(p, block);
            }
            block->nlines++;
            cur(p)->nline = block->nlines;
        }
    }
}

void trace_frame_lines(const dim2_text_parse *p)
{
    if (!tracing())
        return;
    progress_debug("f_lines settings :-\n");
    for (int k = 0; k < p->f_size; ++k)
        progress_debug("%d%c", p->f_lines[k], (k + 1) % 10 == 0 || k + 1 == p->f_size ? '\n' : ' ');
}

// The block, its one sub-text and its lettering; the text's script mode.
Gco_char_block2 *make_block(dimension2 *record, dim2_text_parse *p, int kind, int form, const nx_drf_prefs &prefs,
                            double slant_degrees, bool *script)
{
    Gco_char_block2 **texts =
        static_cast<Gco_char_block2 **>(realloc(record->text, sizeof(Gco_char_block2 *) * (size_t)(record->ntext + 1)));
    if (!texts)
        return nullptr;
    // Stored at once, because realloc may have moved the array. If a later step fails, the record
    // just has one unused slot, as ntext has not been raised.
    record->text = texts;
    Gco_char_block2 *block = create_dim2_text(0);
    dim2_subtext *sub = block ? create_dim2_subtext(0) : nullptr;
    // Until it is appended the sub-text does not belong to the block, so on failure the two are
    // freed separately.
    if (!sub || append_subtext(block, sub) != 0) {
        free_dim2_subtext(&sub);
        free_dim2_text(&block);
        return nullptr;
    }
    // From here the record owns the block; the parse only borrows it.
    record->text[record->ntext++] = block;
    block->nlines = 1;
    sub->nline = 1;
    sub->origin_in_use = 0;
    block->text_type = text_type_of(record, kind, form, prefs);
    if (kind == 1 && (drf_mpi(prefs, 31) < 1 || drf_mpi(prefs, 31) > 9))
        progress_warning("Warning - Unexpected value %d for Entity Site\n", drf_mpi(prefs, 31));
    const dim2_lettering_values set = dim2_lettering_of(prefs, lettering_kind_of(kind, form));
    set_subtext_lettering(sub, set);
    sub->params.slant = slant_degrees * QX_RADIANS_PER_DEGREE;
    char name[48];
    *script = false;
    int font_status = ask_nx_font_name(set.font, name, sizeof name);
    // If NX gives no name for the font, the text is not treated as script and is read character by
    // character.
    if (font_status == 0) {
        const char *script_name = script_font_name(name);
        *script = script_name != nullptr;
        store_subtext_font_name(sub, script_name ? script_name : name, p->tag);
    }
    p->block = block;
    p->current = 0;
    p->empty = 1;
    // The base values are read back after the lettering was applied, as the controls scale from
    // them and return to them.
    p->base_height = sub->params.height;
    p->base_width = sub->params.width;
    p->base_line_spacing = sub->params.line_spacing;
    p->base_inter_char_spacing = sub->params.inter_char_spacing;
    p->base_font = set.font;
    p->base_density = set.density;
    p->base_slant = slant_degrees;
    return block;
}

}  // namespace

// The code waits in `pending` until finish_dim2_subtext moves it into a string. The sub-text
// counts as filled even if memory ran out.
void append_dim2_text_char(dim2_text_parse *parse, int code)
{
    if (add_pending_code(&parse->pending, code) != 0)
        parse->failed = 1;
    parse->empty = 0;
}

// Must run before `current` moves, or the waiting codes would land in the next sub-text. It leaves
// `empty` alone, so callers can still test it afterwards.
void finish_dim2_subtext(dim2_text_parse *parse, Gco_char_block2 *block)
{
    if (move_pending_codes(&parse->pending, block->stxt[parse->current]) != 0)
        parse->failed = 1;
}

void start_dim2_subtext(dim2_text_parse *parse, Gco_char_block2 *block)
{
    // On failure `current` stays where it is, and the text that follows goes on filling the old
    // sub-text.
    dim2_subtext *sub = append_subtext_copy(block, block->stxt[parse->current], parse->frame_open);
    if (!sub) {
        parse->failed = 1;
        return;
    }
    sub->origin_in_use = 0;
    parse->current = block->nstxt - 1;
    parse->empty = 1;
    parse->symbol_scaled = 0;
}

void set_dim2_subtext_utf8(dim2_text_parse *parse, Gco_char_block2 *block, const char *line, int length)
{
    dim2_subtext *sub = block->stxt[parse->current];
    if (length < 1)
        return;
    if (!sub->string)
        sub->string = static_cast<dim2_string *>(calloc(1, sizeof(dim2_string)));
    // The bytes go into the code buffer, which has room for four a code.
    int32_t *room = sub->string ? static_cast<int32_t *>(calloc((size_t)length, sizeof(int32_t))) : nullptr;
    if (!room) {
        parse->failed = 1;
        return;
    }
    // The new buffer is filled before the old one is freed, so a failed allocation leaves the
    // former string whole. `nchars` counts bytes here, not characters; zero bytes follow them,
    // since the buffer is four times as long.
    memcpy(room, line, (size_t)length);
    free(sub->string->gco_chars);
    sub->string->gco_chars = room;
    sub->string->nchars = length;
    sub->params.font_id = -2;
    parse->empty = 0;
}

int set_dim2_frame_line(int **f_lines, int *size, int line)
{
    if (line < 0)
        return -1;
    if (line >= *size) {
        int *bigger = static_cast<int *>(realloc(*f_lines, sizeof(int) * (size_t)(line + 1)));
        if (!bigger)
            return -1;
        memset(bigger + *size, 0, sizeof(int) * (size_t)(line + 1 - *size));
        *f_lines = bigger;
        *size = line + 1;
    }
    (*f_lines)[line] = 1;
    return 0;
}

// Takes the reference with both brackets and empties `value` first, so each early return leaves an
// empty string.
int read_nx_attr_text(const char *code, char *value, size_t size)
{
    value[0] = '\0';
    size_t len = code ? strlen(code) : 0;
    size_t prefix = 0;
    if (len >= 7 && strncmp(code, "<W!", 3) == 0)
        prefix = 3;
    else if (len >= 7 && strncmp(code, "<W&!", 4) == 0)
        prefix = 4;
    if (!prefix)
        return -1;
    progress_debug("INFO : attr_string is '%s'\n", code);
    size_t k = prefix;
    long tag = 0;
    while (k < len && isdigit(static_cast<unsigned char>(code[k])) && tag < 1000000000L)
        tag = tag * 10 + (code[k++] - '0');
    if (k == prefix || tag == 0 || k + 1 >= len)
        return -1;
    ++k;  // the separator
    // The title runs up to the closing bracket. In "<W!123:NAME>", 12 characters long, k is 7
    // after the separator, and 12 - 1 - 7 = 4 characters give "NAME". The separator itself is not
    // checked.
    std::string title(code + k, len - 1 - k);
    if (title.size() > UF_ATTR_MAX_TITLE_NCHARS)
        title.resize(UF_ATTR_MAX_TITLE_NCHARS);
    progress_debug("INFO : getting value for obj id %d, attr_title '%s'\n", (int)tag, title.c_str());
    UF_ATTR_value_t attr = {};
    int status = UF_ATTR_read_value((tag_t)tag, title.c_str(), UF_ATTR_string, &attr);
    check_uf_status("UF_ATTR_read_value", status);
    // The string NX returns is the caller's to free; it is copied first, cut to the room in
    // `value`.
    if (status == 0 && attr.type == UF_ATTR_string && attr.value.string) {
        progress_debug("INFO : attr string value = '%s'\n", attr.value.string);
        strncpy(value, attr.value.string, size - 1);
        value[size - 1] = '\0';
        UF_free(attr.value.string);
    }
    return status;
}

namespace {

// A note's origin is the point of its text box that its entity site
// (MPI[31], 1 top left to 9 bottom right) names: its text block is
// justified so, and the block's origin is that point.
void take_note_site(Gco_char_block2 *block, int tag, const nx_drf_prefs &prefs)
{
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype((tag_t)tag, &type, &subtype) != 0 || type != NX_DRAFTING_ENTITY_TYPE ||
        subtype != UF_draft_note_subtype)
        return;
    const int site = drf_mpi(prefs, 31);
    if (site < 1 || site > 9)
        return;
    static const char h[3] = {'l', 'c', 'r'}, v[3] = {'t', 'm', 'b'};
    // Site 6 gives column 5 % 3 = 2, right, and row 5 / 3 = 1, middle. The caller runs this after
    // set_block_layout, so for notes these values are the ones that stand.
    block->params.justification = h[(site - 1) % 3];
    block->params.vjustification = v[(site - 1) / 3];
}

}  // namespace

// Sets up the parse, makes the block, reads the lines and then places the block. The result is 0
// on every path, even when no block could be made; failures show only in the log.
int dr_ug_dim2_text_from(dimension2 *record, int kind, int tag, const dim2_line_source *source, int line_count,
                         int form, double origin[3], double *value)
{
    if (translator_options.dev_debug)
        progress_info("DEBG : Begin dr_ug_dim2_text\n");
    nx_drf_prefs prefs = {};
    UF_DRF_ask_object_preferences(tag, prefs.mpi, prefs.mpr, prefs.radius, prefs.diameter);
    int char_ints[UF_DRF_CHAR_INTS] = {};
    double char_reals[UF_DRF_CHAR_REALS] = {};
    uf5523(char_ints, char_reals);

    dim2_text_parse p = {};
    p.tag = tag;
    // Zero is a valid sub-text index, so -1 stands for no separator.
    p.separator = -1;
    p.origin = origin;
    // Two flags per source line leave room for the lines that <&80> and stacked text add;
    // set_dim2_frame_line grows the array if that is not enough.
    p.f_size = 2 * (line_count > 0 ? line_count : 1);
    p.f_lines = static_cast<int *>(calloc((size_t)p.f_size, sizeof(int)));
    bool script = false;
    Gco_char_block2 *block = p.f_lines ? make_block(record, &p, kind, form, prefs, char_reals[0], &script) : nullptr;
    if (!block) {
        progress_error("Error - Out of memory reading the text of drafting object %d\n", tag);
        free(p.f_lines);
        return 0;
    }
    double matrix[9];
    ask_annotation_matrix(tag, matrix, 0);
    // The layout comes before the lines are read, because stack_bang already uses the block's base
    // angle.
    set_block_layout(block, prefs, matrix);
    take_note_site(block, tag, prefs);
    if (strcmp(block->stxt[0]->params.font_name, "full_leroy") == 0)
        block->params.proportional = 'y';
    // Only when NX accepts the switch are lines taken as UTF-8; otherwise even a script text is
    // read character by character. The mode outlasts this call, so it is set back to the locale
    // below.
    if (script && check_uf_status("UF_TEXT_set_text_mode to UTF8", UF_TEXT_set_text_mode(NX_TEXT_MODE_UTF8)) == 0)
        p.utf8 = 1;

    read_lines(&p, source, line_count, form, value);

    trace_frame_lines(&p);
    // The bar goes only if its sub-text is still the last one and holds nothing else; with text
    // after it, it does separate two frames.
    if (p.separator >= 0 && p.current == block->nstxt - 1 && p.current == p.separator && block->nstxt > 1) {
        const dim2_string *s = block->stxt[p.current]->string;
        if (s && s->nchars == 1 && s->gco_chars[0] == '|') {
            drop_last_subtext(block);
            p.current = block->nstxt - 1;
        }
    }
    // Worked out only now, since it depends on the final sub-texts, their line numbers and the
    // frame flags.
    double d = origin_drop(&p, prefs);
    // Moves down at right angles to the baseline: at base angle 0 only y falls by d, at 90 degrees
    // only x grows by d.
    block->origin[0] = origin[0] + d * sin(block->params.base_angle);
    block->origin[1] = origin[1] - d * cos(block->params.base_angle);
    block->origin[2] = origin[2];
    if (tracing())
        for (int r = 0; r < 3; ++r)
            progress_debug("dr_ug_dim2_text matrix orient : %f, %f, %f\n", block->orient[r][0], block->orient[r][1],
                           block->orient[r][2]);
    if (p.utf8)
        check_uf_status("UF_TEXT_set_text_mode to LOCALE", UF_TEXT_set_text_mode(NX_TEXT_MODE_LOCALE));
    if (p.failed)
        progress_error("Error - Out of memory reading the text of drafting object %d: characters lost\n", tag);
    free_pending_codes(&p.pending);
    free(p.f_lines);
    if (translator_options.dev_debug)
        progress_info("DEBG : End dr_ug_dim2_text [0]\n");
    return 0;
}

int dr_ug_dim2_text(dimension2 *record, int kind, int tag, const int ann_data[10], const char *const *lines,
                    int line_count, int form, double origin[3], double *value)
{
    // Lives on this stack frame, which is enough because the source is used only during the call
    // below.
    texts_context texts = {lines};
    dim2_line_source source;
    if (lines) {
        source.read_line = line_from_texts;
        source.context = &texts;
    } else {
        source.read_line = line_from_nx;
        // The const is dropped only to fit the untyped context; line_from_nx puts it back and does
        // not write to the data.
        source.context = const_cast<int *>(ann_data);
    }
    return dr_ug_dim2_text_from(record, kind, tag, &source, line_count, form, origin, value);
}

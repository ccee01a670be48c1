// GD&T display texts into sub-texts, one per run of unchanged appearance.
#include "nx_read/stroking/gdt_text_controls.h"

#include "frame/log/run_log.h"
#include "nx_read/stroking/ug_text_controls.h"
#include "platform/os/math_constants.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The NX text's own lettering, which the controls scale or restore.
struct gdt_lettering {
    int font;
    int density;
    // Radians, used as it stands by an <I> without a number; a number given in the control is read
    // as degrees.
    double angle;
    double height;
    double width;
    double inter_char_spacing;
    double line_spacing;
};

// Fetch the sub-text again after anything that may start a new one: s->current moves then, and an
// older pointer still names the previous run.
dim2_subtext *current(gdt_text_state *s, Gco_char_block2 *block)
{
    return block->stxt[s->current];
}

// Finishes the pending codes, then starts a sub-text unless the current one
// is still fresh.
void start_run(gdt_text_state *s, Gco_char_block2 *block)
{
    // The flush comes first so that characters read so far land in the run they were read under. A
    // fresh sub-text is reused, so <C2><F3> in a row changes one sub-text instead of leaving an
    // empty one between them.
    gdt_text_flush_chars(s, block);
    if (!s->fresh)
        gdt_text_new_subtext(s, block);
}

// Only the leading part has to be a number: "2x" gives 2. Empty, non-numeric, infinite or NaN
// content returns false and leaves *value untouched.
bool read_number(const std::string &content, double *value)
{
    if (content.empty())
        return false;
    char *end = nullptr;
    double v = strtod(content.c_str(), &end);
    if (end == content.c_str() || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// Bytes go through signed char, so one above 127 becomes a negative code: 0xE9 is added as -23.
void add_span(gdt_text_state *s, const char *text, int n)
{
    for (int k = 0; k < n; ++k)
        gdt_text_add_char(s, static_cast<signed char>(text[k]));
}

// place_lines moves the block's origin wherever nline changes between neighbouring sub-texts, so
// the count and the sub-text's number have to advance together.
void next_line(gdt_text_state *s, Gco_char_block2 *block)
{
    block->nlines++;
    current(s, block)->nline = block->nlines;
}

void ampersand(gdt_text_state *s, Gco_char_block2 *block, const std::string &content)
{
    if (!content.empty() && isalpha(static_cast<unsigned char>(content[0]))) {
        // Letters and codes pair by position: S is at index 2 and gives 173. Only the first letter
        // counts, and lower case is not matched.
        const char *letters = "EFST";
        const int codes[] = {176, 175, 173, 174};
        const char *at = strchr(letters, content[0]);
        if (at) {
            gdt_text_add_char(s, codes[at - letters]);
        } else {
            gdt_text_add_char(s, '&');
            progress_warning("Warning - Unknown control character <&%c> found in Text\n", content[0]);
        }
        return;
    }
    // At most five characters make a number: a longer one is no code.
    int n = content.size() <= 5 ? atoi(content.c_str()) : -1;
    int symbol = ug_gdt_symbol_code(n);
    if (symbol > 0) {
        gdt_text_add_char(s, symbol);
        return;
    }
    dim2_subtext *sub = current(s, block);
    switch (n) {
    case 60:
        s->frame_mode = 2;
        break;
    case 70:
        s->frame_mode = 1;
        break;
    case 80:
        start_run(s, block);
        next_line(s, block);
        s->frame_open = 0;
        break;
    case 90:
        // The frame and its graphics belong to the sub-text and are freed with it here. In
        // "<&70><+>A<+><&90>" the second <+> has already started a cell with a copied frame; this
        // strips that copy, while A keeps its own.
        if (sub->frame) {
            free(sub->frame->graphics);
            free(sub->frame);
            sub->frame = nullptr;
        }
        s->frame_open = 0;
        s->frame_mode = 0;
        break;
    default:
        gdt_text_add_char(s, '&');
        progress_warning("Warning - Unknown control character <&%d> found in Text\n", n);
        break;
    }
}

void frame_cell(gdt_text_state *s, Gco_char_block2 *block)
{
    // Outside a frame, that is before <&60> or <&70> or after <&90>, the cell mark is just a
    // vertical bar.
    if (s->frame_mode == 0) {
        gdt_text_add_char(s, '|');
        return;
    }
    gdt_text_flush_chars(s, block);
    bool was_open = s->frame_open;
    if (was_open || !s->fresh)
        gdt_text_new_subtext(s, block);
    if (was_open)
        return;  // the new cell carries a copy of the frame
    dim2_subtext *sub = current(s, block);
    sub->frame = new_subtext_frame(s->frame_mode == 2 ? 20 : 0, sub->params.colour);
    if (!sub->frame)
        s->failed = 1;
    s->frame_open = 1;
    // When a frame opens right after an unframed sub-text, both get a third more line spacing: 1.5
    // becomes 2.0. Later cells of the same frame return above and never reach this.
    if (s->current > 0 && !block->stxt[s->current - 1]->frame) {
        sub->params.line_spacing *= 1.3333333333333333;
        block->stxt[s->current - 1]->params.line_spacing *= 1.3333333333333333;
    }
}

void score(gdt_text_state *s, Gco_char_block2 *block, int type)
{
    gdt_text_flush_chars(s, block);
    // The control works as a switch: the first one gives its run a score, the next one only starts
    // a further sub-text and clears the flag.
    bool was_open = s->score_open;
    if (was_open || !s->fresh)
        gdt_text_new_subtext(s, block);
    if (was_open) {
        s->score_open = 0;
        return;
    }
    dim2_subtext *sub = current(s, block);
    sub->score = new_subtext_score(type, sub->params.colour);
    if (!sub->score)
        s->failed = 1;
    s->score_open = 1;
}

// One control from '<' at text[i] to its '>' at text[j]; the index reading
// goes on from.
int control(gdt_text_state *s, Gco_char_block2 *block, const gdt_lettering &base, const char *text, int length, int i,
            int j)
{
    char c = text[i + 1];
    // In "<>" the closing bracket is itself the control letter and j is i + 1; without the test
    // the length would be -1 and wrap to a huge size_t.
    std::string content(text + i + 2, j > i + 2 ? (size_t)(j - i - 2) : 0);
    double f = 1.0;
    bool has_number = read_number(content, &f);
    // A control without a number gets factor 1, which brings back the base value in the scaling
    // cases below.
    if (!has_number)
        f = 1.0;
    // Controls that stand for a single character are looked up first, so a match here wins over
    // the cases below.
    const int code = ug_character_control_code(c, content.data(), (int)content.size(), 0);
    if (code >= 0) {
        gdt_text_add_char(s, code);
        return j + 1;
    }
    switch (c) {
    case '%':
        progress_warning("Warning - UD symbol %%%s unsupported \n", content.c_str());
        gdt_text_add_char(s, '%');
        add_span(s, content.data(), (int)content.size());
        break;
    case '&':
        ampersand(s, block, content);
        break;
    case '+':
        frame_cell(s, block);
        break;
    case 'A':
        score(s, block, 2);
        break;
    case 'U':
        score(s, block, 0);
        break;
    case 'B': {
        int blanks = ug_text_blank_count(content.data(), (int)content.size());
        for (int k = 0; k < blanks; ++k)
            gdt_text_add_char(s, ' ');
        break;
    }
    case 'C':
        start_run(s, block);
        // Scaled from the base lettering, not from the current run, so <C2><C3> gives three times
        // the base height, not six.
        current(s, block)->params.height = base.height * f;
        current(s, block)->params.width = base.width * f;
        break;
    case 'D': {
        start_run(s, block);
        int d = has_number ? atoi(content.c_str()) : base.density;
        // The base density passes the same test as a number in the control: anything outside 1 to
        // 3 becomes 1.
        current(s, block)->params.text_density = d >= 1 && d <= 3 ? d : 1;
        break;
    }
    case 'F':
        start_run(s, block);
        current(s, block)->params.font_id = has_number ? atoi(content.c_str()) : base.font;
        break;
    case 'G':
        start_run(s, block);
        current(s, block)->params.inter_char_spacing = base.inter_char_spacing * f;
        break;
    case 'H':
    case 'L':
        gdt_text_flush_chars(s, block);
        if (!s->fresh) {
            gdt_text_new_subtext(s, block);
            current(s, block)->params.height = base.height;
            current(s, block)->params.width = base.width;
        }
        // Half of the base size, so a second <H> or <L> does not shrink the text further: base 3
        // gives 1.5 each time.
        current(s, block)->params.height = base.height * 0.5;
        current(s, block)->params.width = base.width * 0.5;
        break;
    case 'I':
        start_run(s, block);
        current(s, block)->params.slant = has_number ? f * QX_PI / 180.0 : base.angle;
        break;
    case 'N':
        break;
    case 'Q':
    case 'R':
    case 'V':
        progress_warning("Warning - Fraction via <R> or <Q> or <V> \n");
        // The '!' between the two parts becomes a slash, code 47: "1!2" is added as "1/2".
        for (char ch : content)
            gdt_text_add_char(s, ch == '!' ? 47 : static_cast<signed char>(ch));
        break;
    case 'T':
        // Only "<T" is consumed here. The main loop reads the body as ordinary text, so controls
        // inside it still work; there '!' starts the next stacked line and '>' is swallowed.
        s->stacked = 1;
        return i + 2;
    case 'Z':
        // When this control is the whole text, the blank makes the current sub-text non-fresh.
        // start_run then opens another, and that one is dropped at the end instead of the one the
        // call began in.
        if (i == 0 && j == length - 1)
            gdt_text_add_char(s, ' ');
        start_run(s, block);
        // Factors above 1 are divided by 1.5: with base 1, <Z3> gives 2, while <Z0.8> stays 0.8.
        current(s, block)->params.line_spacing = f > 1 ? base.line_spacing * f / 1.5 : base.line_spacing * f;
        break;
    default:
        progress_warning("Warning - Unknown control character <%c> found in Text\n", c);
        add_span(s, text + i, j - i + 1);
        break;
    }
    return j + 1;
}

void stacked_line(gdt_text_state *s, Gco_char_block2 *block)
{
    gdt_text_flush_chars(s, block);
    if (s->fresh)
        return;
    int before = s->current;
    gdt_text_new_subtext(s, block);
    // An unchanged index means that no sub-text could be added; going on would alter the old run
    // and might index stxt[-1].
    if (s->current == before)
        return;
    dim2_subtext *sub = current(s, block);
    block->nlines++;
    sub->nline = block->nlines;
    sub->params.line_spacing *= 1.5;
    block->stxt[s->current - 1]->params.line_spacing *= 1.5;
    // Raises the origin by one text height, which offsets part of the later drop in place_lines.
    // With height 3, spacing 1 and no base angle: up 3 here, then down 7.5 for spacing 1.5, so 4.5
    // down in all.
    block->origin[1] += sub->params.height * cos(block->params.base_angle);
}

// Later lines of the text move the block's origin down by their pitch.
void place_lines(Gco_char_block2 *block, int first_of_call)
{
    // Starts from the sub-text before this call's first one, if there is one, so a line change
    // between the two is counted as well.
    int ref = first_of_call > 0 ? first_of_call - 1 : 0;
    int line = block->stxt[ref]->nline;
    for (int k = ref + 1; k < block->nstxt; ++k) {
        const dim2_subtext *sub = block->stxt[k];
        if (sub->nline == line)
            continue;
        double h = sub->params.height;
        // The pitch is twice the height plus the height times any spacing above 1: height 3 and
        // spacing 1.5 give 6 + 1.5 = 7.5. Only the first sub-text of each line counts, and the
        // sine and cosine turn the step to the base angle.
        double dy = 2 * h;
        if (sub->params.line_spacing > 1)
            dy += h * (sub->params.line_spacing - 1);
        block->origin[0] += dy * sin(block->params.base_angle);
        block->origin[1] -= dy * cos(block->params.base_angle);
        line = sub->nline;
    }
}

}  // namespace

// Codes wait in the pending list until a flush moves them to the current sub-text; clearing fresh
// makes the next appearance change start a new run.
void gdt_text_add_char(gdt_text_state *state, int code)
{
    if (add_pending_code(&state->pending, code) != 0)
        state->failed = 1;
    state->fresh = 0;
}

void gdt_text_flush_chars(gdt_text_state *state, Gco_char_block2 *block)
{
    if (move_pending_codes(&state->pending, block->stxt[state->current]) != 0)
        state->failed = 1;
}

// Flush before calling, since pending codes go to whichever sub-text is current at the flush. If
// the copy fails, the current one stays and takes the text that follows.
void gdt_text_new_subtext(gdt_text_state *state, Gco_char_block2 *block)
{
    if (!append_subtext_copy(block, block->stxt[state->current], state->frame_open)) {
        state->failed = 1;
        return;
    }
    state->current = block->nstxt - 1;
    state->fresh = 1;
}

// Reads into the block's last sub-text, creating one if there is none. The result is 0 on every
// path, so callers cannot tell a failure from it; lost characters are only logged.
int parse_gdt_text_controls(Gco_char_block2 *block, const char *text, int length, int font, int density, double angle,
                            double height, double width, double inter_char_spacing, double line_spacing)
{
    if (!block || !text)
        return 0;
    if (block->nstxt == 0) {
        dim2_subtext *sub = create_dim2_subtext(0);
        if (!sub || append_subtext(block, sub) != 0) {
            free_dim2_subtext(&sub);
            return 0;
        }
    }
    const gdt_lettering base = {font, density, angle, height, width, inter_char_spacing, line_spacing};
    gdt_text_state s = {};
    s.current = block->nstxt - 1;
    s.fresh = 1;
    const int first_of_call = s.current;
    int i = 0;
    while (i < length) {
        char c = text[i];
        if (c == '<') {
            // The search is bounded by length, so the text needs no terminating null.
            const char *close = static_cast<const char *>(memchr(text + i + 1, '>', (size_t)(length - i - 1)));
            if (!close) {
                // An unclosed '<' is kept as a character, and reading goes on right after it.
                gdt_text_add_char(&s, '<');
                progress_error("Error - Mismatched <> in text string\n");
                ++i;
                continue;
            }
            i = control(&s, block, base, text, length, i, (int)(close - text));
            continue;
        }
        if (s.stacked && c == '!') {
            stacked_line(&s, block);
        } else if (s.stacked && c == '>') {
            // the end of a stacked text
        } else if (c == '$' && i + 1 < length && ug_dollar_symbol_code(text[i + 1]) >= 0) {
            gdt_text_add_char(&s, ug_dollar_symbol_code(text[i + 1]));
            ++i;
        } else {
            gdt_text_add_char(&s, static_cast<signed char>(c));
        }
        ++i;
    }
    // A control at the very end, as in "ABC<C2>", leaves a fresh sub-text with no characters,
    // which is dropped. A fresh run has nothing pending, so no flush is needed; a block's only
    // sub-text stays even when empty.
    if (s.fresh && block->nstxt > 1) {
        drop_last_subtext(block);
        s.current = block->nstxt - 1;
    } else {
        gdt_text_flush_chars(&s, block);
    }
    if (block->nstxt > 1)
        place_lines(block, first_of_call);
    if (s.failed)
        progress_error("Error - Out of memory reading a GD&T text: characters lost\n");
    free_pending_codes(&s.pending);
    return 0;
}

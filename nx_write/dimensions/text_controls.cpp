// NX text strings with control codes and line limits.
#include "nx_write/dimensions/text_controls.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/drafting_prefs.h"
#include "nx_write/dimensions/font_mapping.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The preferences the prefix compares against, asked for once per record.
bool prefs_current = false;

// A factor written with three decimals: clamped so that "<C%.3f>" and its
// kin always fit their code.
double clamped(double f)
{
    // 99999.0 prints as "<C99999.000>", 12 characters, and the negative end takes 13, so
    // add_code's 24 bytes are enough for every letter used here.
    return f > 99999.0 ? 99999.0 : f < -99999.0 ? -99999.0 : f;
}

void add_code(std::string &out, const char *format, double v)
{
    char code[24];
    snprintf(code, sizeof code, format, clamped(v));
    out += code;
}

}  // namespace

void begin_text_record_ug(void)
{
    // Only drops the flag; NX is asked later, by the next get_stxt_text_controls_ug, so a record
    // without sub-texts costs no query.
    prefs_current = false;
}

void get_stxt_text_controls_ug(const dim2_subtext *sub, int appended, char *out)
{
    out[0] = '\0';
    // Must come before anything reads drf_defaults, since every factor below is taken relative to
    // those values.
    if (!prefs_current) {
        save_drf_defaults_ug();
        prefs_current = true;
    }
    const int *mpi = drf_defaults.mpi;
    const double *mpr = drf_defaults.mpr;
    // Appended text: MPR[41], [43], [44], MPI[86], [87]; drafting aid:
    // MPR[45], [47], [48], MPI[89], [90].
    double size = mpr[appended ? 40 : 44], gap_pref = mpr[appended ? 42 : 46];
    // The indices are one below the numbers named above because the arrays count from 0: MPR[44]
    // is mpr[43].
    double line_pref = mpr[appended ? 43 : 47];
    int font_pref = mpi[appended ? 85 : 88], density_pref = mpi[appended ? 86 : 89];
    const dim2_subtext_params &p = sub->params;
    int krw = translator_options.krw_option;
    std::string size_code, gap_code, line_code, slant_code, font_code, density_code;
    // The code carries a ratio to the preference, not a height: 5.0 against a preference of 3.5
    // gives "<C1.429>". Within 0.001 of 1 the code is left out, and a zero height or preference
    // leaves it out before any division.
    if (p.height > 0 && size > 0) {
        double f = p.height / size;
        if (f < 0.999 || f > 1.001)
            add_code(size_code, "<C%.3f>", f);
    }
    int nchars = sub->string ? sub->string->nchars : 0;
    // A single character has no gap to set, so it never gets a gap code.
    if (nchars > 1 && p.inter_char_spacing > 0 && gap_pref > 0) {
        // Dividing by 1.333 undoes the factor that fit_dim2_text_spacing multiplies in when the
        // variable below is not set.
        double f = p.inter_char_spacing / 1.333 / gap_pref;
        const char *fix = getenv("QX_UG_STEP_GAP_FIX");
        if (fix) {
            int mode = atoi(fix);
            // atoi gives 0 for a word, so "ON" and "STEP" are recognised by their first letters
            // and both select mode 1. There the spacing was stored as 1 + f * 0.1, hence the
            // inverse: 1.25 becomes 2.5 before the preference is divided out.
            if (mode == 0 && (strncmp(fix, "ON", 2) == 0 || strncmp(fix, "STEP", 4) == 0))
                mode = 1;
            if (mode == 1)
                f = (p.inter_char_spacing - 1.0) * 10.0 / gap_pref;
            else if (mode == 2)
                f = 1.0;
        }
        if (f < 0.999 || f > 1.001)
            add_code(gap_code, "<G%.3f>", f);
    }
    if (p.line_spacing > 0 && line_pref > 0) {
        double fac = 1.5;
        const char *v = getenv("QXL_LINE_SPACE_FAC");
        if (krw && v)
            fac = atof(v);
        // With the default 1.5, a spacing of 3.0 against a preference of 1.0 gives "<Z2.000>". A
        // factor of 0 from the environment yields 1, so no code is written and nothing is divided
        // by zero.
        double f = fac != 0 ? p.line_spacing / fac / line_pref : 1;
        if (f < 0.999 || f > 1.001)
            add_code(line_code, "<Z%.3f>", f);
    }
    // Unlike the other factors, the slant is absolute, in degrees, and is not compared with a
    // preference: 0.2618 radians gives "<I15.000>".
    double slant = p.slant * QX_DEGREES_PER_RADIAN;
    if (slant < -0.001 || slant > 0.001)
        add_code(slant_code, "<I%.3f>", slant);
    // The record's font name may fill its array without a terminator, so it is copied into one
    // byte more, already zeroed.
    char name[sizeof p.font_name + 1] = {0};
    memcpy(name, p.font_name, strnlen(p.font_name, sizeof p.font_name));
    char nx_font[FONT_NAME_BUFSIZE];
    int font = map_text_font_ug(p.font_id, name, nx_font, 1);
    if (font < 1)
        font = 1;
    if (font != font_pref) {
        char code[24];
        snprintf(code, sizeof code, "<F%d>", font);
        font_code = code;
    }
    // Comes after the gap calculation so that it overrides every mode; the variable only has to
    // exist, its value is not read.
    if (krw && getenv("QXL_NO_TXT_GAP_ADJUST"))
        gap_code.clear();
    int density = p.text_density;
    // Density 0 means none was given, and the stroke width decides: 0.1 gives 3, 0.3 gives 1, 0.5
    // and above give 2. Other values outside 1 to 3 become 1.
    if (density == 0)
        density = p.text_width < 0.2 ? 3 : p.text_width < 0.5 ? 1 : 2;
    else if (density < 1 || density > 3)
        density = 1;
    if (!krw && density != density_pref) {
        char code[24];
        snprintf(code, sizeof code, "<D%d>", density);
        density_code = code;
    }
    // A sub-text that matches the preferences in every respect leaves all six parts empty, and
    // `out` becomes the empty string.
    std::string all = font_code + density_code + line_code + gap_code + size_code + slant_code;
    snprintf(out, TEXT_CODES_BUFSIZE, "%s", all.c_str());
}

int add_to_text_row(char (*rows)[TEXT_ROW_BUFSIZE], int nrows, const char *text, int row)
{
    // All three limits are tested before anything is written, so a refused call leaves the rows as
    // they were.
    if (row < 0 || row >= nrows) {
        progress_warning("Warning : GCO Dimension Text has too many Rows\n");
        progress_warning("Text will be truncated\n");
        return 1;
    }
    size_t add = strlen(text), total = add;
    // Sums rows 0 to `row` only; text in later rows does not count towards the 600, so the limit
    // suits rows filled from the top down.
    for (int r = 0; r <= row; r++)
        total += strlen(rows[r]);
    if (total > (size_t)TEXT_CHARS_MAX) {
        progress_warning("Warning : GCO Dimension Text has > 600 Characters\n");
        progress_warning("Text will be truncated\n");
        return 2;
    }
    size_t have = strlen(rows[row]);
    // 132 characters may be used; the copy below moves add + 1 bytes so that the terminator lands
    // in byte 133 at the latest.
    if (have + add <= (size_t)(TEXT_ROW_BUFSIZE - 1)) {
        memcpy(rows[row] + have, text, add + 1);
        return 0;
    }
    progress_warning("Warning : GCO Dimension Text has > 132 Characters in line %d\n", row);
    progress_warning("Line will be truncated\n");
    progress_debug("<DEBUG> - row[%d] = '%s'(len=%d), add_str = '%s'(len=%d)\n", row, rows[row], (int)have, text,
                   (int)add);
    return 3;
}

int add_to_text_row_ptr(char **lines, int nlines, const char *text, int line)
{
    if (line < 0 || line >= nlines) {
        progress_warning("Warning : GCO Dimension Text has too many Rows\n");
        progress_warning("Text will be truncated\n");
        return 1;
    }
    // A null line counts as empty, and realloc then acts as malloc. Lines must therefore come from
    // the malloc family and be released with free.
    size_t have = lines[line] ? strlen(lines[line]) : 0, add = strlen(text);
    char *grown = static_cast<char *>(realloc(lines[line], have + add + 1));
    // When memory runs out the old line is still valid and still in the list; the result is the
    // same 1 as for a bad line number.
    if (!grown)
        return 1;
    memcpy(grown + have, text, add + 1);
    lines[line] = grown;
    return 0;
}

int count_text_control_chars(const char *text)
{
    int n = 0;
    bool inside = false;
    // "<C1.500>12" gives 8: the brackets and the six characters between them count, the visible
    // "12" does not.
    for (const char *c = text; *c; ++c) {
        if (*c == '<') {
            if (inside) {
                progress_debug("<DIM> - Warning - Nested control chars in text string '%s'\n", text);
                return 0;
            }
            inside = true;
            ++n;
        } else if (*c == '>') {
            if (!inside) {
                progress_debug("<DIM> - Warning - Nested control chars in text string '%s'\n", text);
                return 0;
            }
            inside = false;
            ++n;
        } else if (inside) {
            ++n;
        }
    }
    return n;
}

void get_limit_text_controls(const dim2_subtext *, int text_type, char *out, size_t size)
{
    if (text_type == 22)
        snprintf(out, size, "<C%.3f><H>", 1.5);
    else if (text_type == 23)
        snprintf(out, size, "<C%.3f><L>", 1.5);
    else if (size > 0)
        out[0] = '\0';
}

int get_stxt_line_depth(const dim2_subtext *sub, int line, const Gco_char_block2 *block, double coordinate, char axis)
{
    double h = sub->params.height;
    double incr = 0.1 * h;
    if (const char *v = getenv("QX_LINE_DEPTH_INCR")) {
        incr = h * atof(v);
        if (nx_writer.debug)
            progress_debug("INFO : Line depth incr set to %f\n", incr);
    }
    // Axis 'n' asks for no depth at all, whatever the positions are.
    if (axis == 'n')
        return 0;
    // A sub-text without an origin of its own that still has lines after `line` counts as one line
    // deep, without measuring.
    if (sub->origin_in_use == 0 && sub->nline > line + 1)
        return 1;
    double ref = axis == 'x' ? (sub->origin_in_use == 1 ? sub->origin.x : block->origin[0])
                             : (sub->origin_in_use == 1 ? sub->origin.y : block->origin[1]);
    double pitch = h * sub->params.line_spacing;
    // Written as a negation so that a NaN pitch is caught along with zero and negative ones before
    // the division.
    if (!(pitch > 0))
        return 0;
    // The increment lets a distance just short of a full line count as one. With height 3 and
    // spacing 2 the pitch is 6 and the increment 0.3: a distance of 5.8 gives 1, while 5.6 gives
    // 0.
    return (int)((std::fabs(coordinate - ref) + incr) / pitch);
}

void calc_note_line_origins(const Gco_char_block2 *block, char (*rows)[TEXT_ROW_BUFSIZE], int nlines, int, double x,
                            double y, double width, const double *heights, double height, double offset_x,
                            double offset_y, double *origins)
{
    char j = block->params.justification, vj = block->params.vjustification;
    // Letters other than those tested fall back to left and bottom, which need no shift.
    double hf = j == 'c' ? 0.5 : j == 'r' ? 1.0 : 0.0;
    double vf = vj == 't' ? 1.0 : vj == 'm' ? 0.5 : 0.0;
    double a = block->params.base_angle, c = std::cos(a), s = std::sin(a);
    // The shift is the rotated (hf W, vf H): the box's justification point
    // relative to its lower left corner, in the text's direction.
    double dx = hf * width * c - vf * height * s;
    double dy = hf * width * s + vf * height * c;
    double bx = x - offset_x - dx, by = y - offset_y - dy;
    double sum = 0;
    for (int i = 0; i < nlines; i++) {
        // The sum includes the line's own height, so each origin is at the bottom of its line. Two
        // lines of height 4 in a box of 8 at angle 0 lie 4 and 0 above the box's lower edge.
        sum += heights[i];
        double cc = sum;
        // A row with "<&60>" is raised by half its height and one with "<&80>" by all of it. Only
        // the copy `cc` changes, so the lines below keep their places.
        if (strstr(rows[i], "<&60>"))
            cc -= heights[i] / 2;
        else if (strstr(rows[i], "<&80>"))
            cc -= heights[i];
        // (-s, c) is the text's upward direction, so the lines stay stacked across the baseline at
        // any angle.
        origins[2 * i] = bx - (height - cc) * s;
        origins[2 * i + 1] = by + (height - cc) * c;
    }
}

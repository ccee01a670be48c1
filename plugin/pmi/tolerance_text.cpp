// The tolerance text of a dimension written from its tolerance values: one
// "±" text when the upper value is minus the lower at the shown precision,
// else a stacked pair, upper over lower.
#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "plugin/pmi/dim_check_records.h"
#include "plugin/pmi/dim_text_checks.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// A tolerance (model units) past this lies outside any model.
const double k_tolerance_past_any_model = 1e15;

// How a tolerance number is shown. The texts made by format_tolerance always use a point; the
// comma and the degree sign come in later, when the characters are written out.
struct tol_format {
    // Decimals, limited to 0 to 15 by both places that fill this in.
    int precision;
    int strip_zeros;
    int comma;
    int degrees;
};

// value at the precision: "0" when it shows as zero (never "-0.00"), the
// trailing zeros of the decimals dropped when asked (the point stays).
void format_tolerance(double value, const tol_format &f, char *out, size_t size, long long *units)
{
    const double scale = pow(10.0, f.precision);
    // Past 2^62 steps (a value no model holds; the layout refuses it) the
    // step count is no integer: it shows as 0 rather than an undefined cast.
    const double steps = value * scale;
    *units = std::fabs(steps) < 4.6e18 ? llround(steps) : 0;
    // The rounded step count decides, not the value: -0.004 at two decimals is -0.4 steps, rounds
    // to 0 and prints "0" without a sign.
    if (*units == 0) {
        snprintf(out, size, "0");
        return;
    }
    snprintf(out, size, "%.*f", f.precision, value);
    // Only text with a decimal point is stripped, so "0.50" becomes "0.5" while "100" at precision
    // 0 keeps its zeros.
    if (f.strip_zeros && strchr(out, '.')) {
        size_t n = strlen(out);
        while (n > 1 && out[n - 1] == '0')
            out[--n] = '\0';
    }
}

// Writes a sign (code 43 or the plus-minus sign), the number's characters
// and the degree sign into the sub-text's string.
void put_tolerance_chars(dim2_subtext *s, int lead, const char *digits, const tol_format &f)
{
    // Font id -2 marks a string kept as UTF-8 bytes in the same storage that otherwise holds one
    // code per integer.
    const int utf8 = s->params.font_id == -2;
    int32_t codes[80];
    int n = 0;
    if (lead)
        codes[n++] = lead;
    // Stopping at 76 leaves room in codes for the degree sign after the digits.
    for (const char *c = digits; *c && n < 76; c++)
        codes[n++] = (*c == '.' && f.comma) ? ',' : (unsigned char)*c;
    if (f.degrees)
        codes[n++] = 130;
    if (!s->string) {
        s->string = static_cast<dim2_string *>(calloc(1, sizeof(dim2_string)));
        if (!s->string)
            return;
    }
    // One integer per character plus one is enough for both forms: in UTF-8 a sign takes two bytes
    // and a digit one, well within four bytes each, and the zeroed spare ends the string.
    int32_t *chars = static_cast<int32_t *>(calloc((size_t)n + 1, sizeof(int32_t)));
    if (!chars)
        return;
    if (utf8) {
        // The signs are written as their UTF-8 sequences (U+00B1, U+00B0).
        unsigned char *bytes = reinterpret_cast<unsigned char *>(chars);
        int b = 0;
        for (int i = 0; i < n; i++) {
            if (codes[i] == 132 || codes[i] == 130) {
                bytes[b++] = 0xC2;
                bytes[b++] = codes[i] == 132 ? 0xB1 : 0xB0;
            } else {
                bytes[b++] = (unsigned char)codes[i];
            }
        }
        bytes[b] = 0;
    } else {
        memcpy(chars, codes, sizeof(int32_t) * (size_t)n);
    }
    // The old characters are freed only now that the new ones exist, so a failed allocation keeps
    // the earlier text.
    free(s->string->gco_chars);
    s->string->gco_chars = chars;
    // This counts characters, not bytes, in the UTF-8 form too: a plus-minus sign with "0.05" is
    // 5, though it takes 6 bytes.
    s->string->nchars = n;
}

}  // namespace

// Formats one number on its own, using the same rounding as the layout. The plus depends on the
// rounded steps, so 0.05 at two decimals with comma and sign gives "+0,05", while 0.004 gives a
// bare "0". A negative value brings its own minus.
void format_dim2_tolerance_number(double value, int precision, int strip_zeros, int comma, int with_sign, char *out,
                                  size_t size)
{
    tol_format f = {precision < 0 ? 0 : (precision > 15 ? 15 : precision), strip_zeros, comma, 0};
    char digits[64];
    long long units = 0;
    format_tolerance(value, f, digits, sizeof digits, &units);
    if (comma)
        for (char *c = digits; *c; c++)
            if (*c == '.')
                *c = ',';
    snprintf(out, size, "%s%s", with_sign && units > 0 ? "+" : "", digits);
}

// Rewrites the record's last text, which is taken to be the tolerance text, and places it after
// the value text. Returns -1 if the texts or the value format it needs are absent, if a tolerance
// is out of range, or if the second line cannot be allocated.
int layout_dim2_tolerance_text(dimension2 *record, tparam *tparams)
{
    if (!record || !record->text || record->ntext < 1 || !record->appearance || !record->appearance->first_value)
        return -1;
    dim2_value_format *vf = record->appearance->first_value;
    Gco_char_block2 *tol = record->text[record->ntext - 1];
    if (!tol || !tol->stxt || tol->nstxt < 1 || !tol->stxt[0] || !record->text[0])
        return -1;
    tol_format f;
    f.precision = vf->toler_precision < 0 ? 0 : (vf->toler_precision > 15 ? 15 : vf->toler_precision);
    f.strip_zeros = vf->suppress_trailing_zeros == 'y' || vf->suppress_trailing_zeros == ' ';
    f.comma = vf->decimal_separator == ',';
    f.degrees = record->dim_type == DIM2_KIND_ANGULAR && strncmp(vf->units, "DEGREES", sizeof(vf->units)) == 0;
    const double a = tol->params.base_angle;
    for (int i = 0; i < 3; i++)
        tol->origin[i] = record->text[0]->origin[i];

    int anchor = dim2_check.value_text;
    // With neither a value nor a suffix text known, the texts before the tolerance are searched. A
    // text replaces the pick if it lies more than 0.01 further along x or y, so order matters:
    // from (0, 0), (5, 0) and (2, 3) the third is chosen.
    if (anchor < 0 && dim2_check.suffix_text < 0) {
        double top[2] = {-1e300, -1e300};
        for (int t = 0; t < record->ntext - 1; t++) {
            const Gco_char_block2 *b = record->text[t];
            if (b && (b->origin[0] > top[0] + 0.01 || b->origin[1] > top[1] + 0.01)) {
                anchor = t;
                top[0] = b->origin[0];
                top[1] = b->origin[1];
            }
        }
    }
    if (anchor >= 0 && anchor < record->ntext && record->text[anchor] && record->text[anchor]->stxt &&
        record->text[anchor]->nstxt > 0 && record->text[anchor]->stxt[0]) {
        const Gco_char_block2 *v = record->text[anchor];
        int nchars = 0;
        for (int s = 0; s < v->nstxt; s++)
            if (v->stxt[s] && v->stxt[s]->string)
                nchars += v->stxt[s]->string->nchars;
        // An estimate from the nominal character pitch, not from strokes: 5 characters of width 2
        // at spacing 1.2 give 12. The characters of all sub-texts are counted, with the first
        // one's width and spacing.
        const double m = nchars * v->stxt[0]->params.width * v->stxt[0]->params.inter_char_spacing;
        tol->origin[0] = v->origin[0] + m * cos(a);
        tol->origin[1] = v->origin[1] + m * sin(a);
    } else {
        progress_debug("ERROR: inserting tolerance text[%d] origin\n", record->ntext - 1);
    }

    const double lower = record->lower_tol_value ? record->lower_tol_value[0] : 0.0;
    const double upper = record->upper_tol_value ? record->upper_tol_value[0] : 0.0;
    for (double v : {lower, upper})
        if (!(std::fabs(v) <= k_tolerance_past_any_model)) {
            progress_error("Error - dimension tolerance %g is not finite or lies past any model\n", v);
            return -1;
        }
    char l_text[64], u_text[64];
    long long l_units = 0, u_units = 0;
    format_tolerance(lower, f, l_text, sizeof(l_text), &l_units);
    format_tolerance(upper, f, u_text, sizeof(u_text), &u_units);

    dim2_subtext *first = tol->stxt[0];
    if (dim2_check.suffix_text >= 0 && dim2_check.suffix_text < record->ntext && record->text[dim2_check.suffix_text]) {
        Gco_char_block2 *sfx = record->text[dim2_check.suffix_text];
        // The suffix goes behind the upper value, with one more character counted for the sign:
        // "0.05" takes 5 places.
        const double step = ((double)strlen(u_text) + 1) * first->params.width * first->params.inter_char_spacing;
        sfx->origin[0] = tol->origin[0] + step * cos(a);
        sfx->origin[1] = tol->origin[1] + step * sin(a);
        sfx->origin[2] = tol->origin[2];
    }

    // Comparing whole steps ignores differences too small to show: 0.051 and -0.049 at two
    // decimals are 5 and -5 and share one plus-minus text. Two zeros also count as equal.
    if (u_units != -l_units) {
        progress_debug("INFO : Upper/Lower tols differ (%f, %f) - tolerance type needs changing?\n", lower, upper);
        // Copied before any characters are written, so the lower line starts with the same text
        // parameters as the upper.
        dim2_subtext *second = copy_dim2_subtext(first);
        dim2_subtext **list =
            static_cast<dim2_subtext **>(realloc(tol->stxt, sizeof(dim2_subtext *) * (size_t)(tol->nstxt + 1)));
        if (!second || !list) {
            free_dim2_subtext(&second);
            // A successful realloc may have moved the array, so the record must take the new
            // pointer even when the copy failed. The counts and the tolerance type are still
            // unchanged here.
            if (list)
                tol->stxt = list;
            return -1;
        }
        vf->tolerance_type = 6;
        if (tparams)
            tparams[0].tol_type = DIM2_TOL_PLUS_MINUS;
        tol->stxt = list;
        // Runs from the end down so that no pointer is overwritten before it has moved; slot 1 is
        // then free for the lower value.
        for (int k = tol->nstxt; k > 1; k--)
            tol->stxt[k] = tol->stxt[k - 1];
        second->nline = first->nline + 1;
        tol->stxt[1] = second;
        tol->nstxt++;
        tol->nlines++;
        // A plus is added only to a nonzero value that starts with a digit; a negative one already
        // has its minus, and zero stays bare.
        put_tolerance_chars(first, (u_units != 0 && u_text[0] >= '0' && u_text[0] <= '9') ? 43 : 0, u_text, f);
        put_tolerance_chars(second, (l_units != 0 && l_text[0] >= '0' && l_text[0] <= '9') ? 43 : 0, l_text, f);
    } else {
        // If the upper value is the negative one, its minus is skipped, so -0.05 over 0.05 still
        // shows the digits "0.05" after the plus-minus sign.
        const char *digits = (u_text[0] >= '0' && u_text[0] <= '9') ? u_text : u_text + 1;
        put_tolerance_chars(first, 132, digits, f);
    }
    return 0;
}

// Value texts of dimensions reconciled with their values.
#include "nx_write/dimensions/value_texts.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "nx_write/core/nx_writer.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

enum {
    VALUE_TEXT = 1,
    UPPER_TEXT = 2,
    LOWER_TEXT = 3,
    PREFIX_TEXT = 4,
    SUFFIX_TEXT = 5,
    FAKE_TEXT = 11,
    DUAL_FAKE_TEXT = 21
};
const int DIAMETER_SIGN = 131, PLUS_MINUS_SIGN = 132;
const size_t KEYED_TEXT_MAX = 99;

bool value_digit(int c)
{
    return c >= 48 && c <= 58;
}

bool fake(const Gco_char_block2 *b)
{
    return b && (b->text_type == FAKE_TEXT || b->text_type == DUAL_FAKE_TEXT);
}

const dim2_subtext *first_subtext(const Gco_char_block2 *b)
{
    return b && b->nstxt > 0 && b->stxt ? b->stxt[0] : nullptr;
}

// The first sub-text's characters (low bytes), at most 99, optionally
// without blanks and plus-minus signs; ',' read as '.' when asked.
std::string subtext_chars(const Gco_char_block2 *b, bool strip, bool commas)
{
    std::string out;
    const dim2_subtext *s = first_subtext(b);
    for (int k = 0; s && s->string && s->string->gco_chars && k < s->string->nchars && out.size() < KEYED_TEXT_MAX;
         k++) {
        int c = s->string->gco_chars[k] & 0xFF;
        if (strip && (c == ' ' || c == PLUS_MINUS_SIGN))
            continue;
        out += commas && c == ',' ? '.' : (char)c;
    }
    return out;
}

bool env_set(const char *name)
{
    return getenv(name) != nullptr;
}

// The tolerance text of the block against the tolerance value: -1 when the
// text holds no number.
int reconcile_tolerance(dimension2 *d, const Gco_char_block2 *b, bool upper)
{
    std::string text = subtext_chars(b, true, true);
    if (text.empty())
        return -1;
    double number = atof(text.c_str());
    double *values = upper ? d->upper_tol_value : d->lower_tol_value;
    double current = d->nvals > 0 && values ? values[0] : 0;
    if (std::fabs(current - number) > 1e-5) {
        const char *which = upper ? "Upper" : "lower";
        progress_debug("<DIM_INFO> - Warning - %s tol text '%s' does not match dim %s tol value '%f'\n", which,
                       text.c_str(), upper ? "upper" : "lower", current);
        progress_debug("<DIM_INFO> - dim %s tol value reset to match user keyed text\n", upper ? "upper" : "lower");
        if (d->nvals > 0 && values)
            values[0] = number;
        if (d->appearance && d->appearance->first_value)
            d->appearance->first_value->tolerance_type = 6;
    }
    return 0;
}

// The hand-keyed value of the Fake texts against the record's value:
// -1 when they do not carry it, else the result so far.
int reconcile_fake_values(dimension2 *d, int result)
{
    const dim2_value_format *fv = d->appearance ? d->appearance->first_value : nullptr;
    double value = d->nvals > 0 && d->value ? d->value[0] : 0;
    if (d->dim_type == DIM2_KIND_ANGULAR)
        value *= 180 / QX_PI;
    char printed[64];
    snprintf(printed, sizeof printed, "%.*f", fv ? std::max(0, std::min(fv->linear_precision, 15)) : 0, value);
    double reference = atof(printed);
    if (nx_writer.debug)
        progress_debug("<DIM_INFO> - Orig dim value = %f\n", reference);
    int fakes = 0;
    bool numeric_found = false;
    double keyed = 0;
    std::string quote, keyed_text;
    for (int b = 0; b < d->ntext; b++) {
        const Gco_char_block2 *blk = d->text[b];
        if (!fake(blk))
            continue;
        ++fakes;
        if (is_numeric_dim_text(blk)) {
            if (!first_subtext(blk))
                return -1;
            keyed_text = subtext_chars(blk, false, false);
            keyed = atof(subtext_chars(blk, false, true).c_str());
            if (nx_writer.debug)
                progress_debug("<DIM_INFO> - string dim ('%s') value = %f\n", keyed_text.c_str(), keyed);
            numeric_found = true;
            break;
        }
        quote = subtext_chars(blk, false, false);
    }
    if (fakes > 0 && !numeric_found) {
        progress_debug("<DIM_INFO> - User keyed string '%s' is not a valid dimension value\n", quote.c_str());
        return -1;
    }
    if (fakes > 0 && std::fabs(keyed - reference) > 1e-4) {
        progress_debug("<DIM_INFO> - Error - User keyed string '%s' value '%f' does not match dim value '%f'\n",
                       keyed_text.c_str(), keyed, reference);
        return -1;
    }
    int value_block = -1;
    for (int b = 0; b < d->ntext; b++) {
        Gco_char_block2 *blk = d->text[b];
        if (!blk)
            continue;
        if (fake(blk)) {
            if (value_block >= 0) {
                blk->text_type = SUFFIX_TEXT;
            } else if (is_numeric_dim_text(blk)) {
                blk->text_type = VALUE_TEXT;
                value_block = b;
                result = 1;
            } else {
                progress_info("<INFO> - Non-value text implies truely FAKE\n");
                return -1;
            }
        } else if (blk->text_type == UPPER_TEXT || blk->text_type == LOWER_TEXT) {
            if (reconcile_tolerance(d, blk, blk->text_type == UPPER_TEXT) != 0) {
                revert_value_text_to_fake(d, value_block);
                return -1;
            }
        }
    }
    if (value_block >= 0 && nx_writer.debug)
        progress_debug("<INFO> - FAKE text reverted to type\n");
    return result;
}

}  // namespace

bool is_numeric_dim_text(const Gco_char_block2 *b)
{
    bool digit_seen = false;
    int separators = 0;
    for (int s = 0; b && b->stxt && s < b->nstxt; s++) {
        const dim2_string *str = b->stxt[s] ? b->stxt[s]->string : nullptr;
        for (int k = 0; str && str->gco_chars && k < str->nchars; k++) {
            int c = str->gco_chars[k] & 0xFF;
            if (value_digit(c))
                digit_seen = true;
            else if ((c == '+' || c == '-') && !digit_seen)
                continue;
            else if ((c == ',' || c == '.') && ++separators == 1)
                continue;
            else if (c != ' ')
                return false;
        }
    }
    return true;
}

int dim_value_text_format(const dimension2 *d, int *comma)
{
    if (comma)
        *comma = 0;
    const Gco_char_block2 *value = nullptr;
    for (int b = 0; d && d->text && b < d->ntext && !value; b++)
        if (d->text[b] && d->text[b]->text_type == VALUE_TEXT)
            value = d->text[b];
    const dim2_subtext *s = first_subtext(value);
    const dim2_string *str = s ? s->string : nullptr;
    // The first number of the text: signs and symbols before it (a
    // diameter or radius sign) are passed over, what follows it ends it.
    bool started = false, separated = false;
    int decimals = 0;
    for (int k = 0; str && str->gco_chars && k < str->nchars; k++) {
        const int c = str->gco_chars[k] & 0xFF;
        if (c >= '0' && c <= '9') {
            started = true;
            decimals += separated;
        } else if (started && !separated && (c == '.' || c == ',')) {
            separated = true;
            if (comma)
                *comma = c == ',';
        } else if (started) {
            break;
        }
    }
    return started ? decimals : -1;
}

int revert_value_text_to_fake(dimension2 *d, int index)
{
    if (d && index >= 0 && index < d->ntext && d->text && d->text[index])
        d->text[index]->text_type = FAKE_TEXT;
    return 0;
}

int preprocess_dim_text(dimension2 *d)
{
    if (!d)
        return -1;
    if (std::fabs(d->value_factor - 1) > 1e-7 && !env_set("QXL_IGNORE_VALUE_FACTOR")) {
        progress_debug("<DIM_INFO> - Warning - dim has value factor = '%f'\n", d->value_factor);
        return -1;
    }
    if (d->dim_type == DIM2_KIND_TEXT || d->dim_type == DIM2_KIND_GDT || d->dim_type == DIM2_KIND_UNDEFINED) {
        bool retyped = false;
        for (int b = 0; d->text && b < d->ntext; b++)
            if (fake(d->text[b])) {
                d->text[b]->text_type = VALUE_TEXT;
                retyped = true;
            }
        return retyped ? -1 : 0;
    }
    int result = 0;
    if (env_set("QXL_IGNORE_FAKE") && d->text) {
        result = reconcile_fake_values(d, result);
        if (result < 0)
            return -1;
    }
    // Prefixes and suffixes glued to the value.
    int value_block = -1;
    for (int b = 0; d->text && b < d->ntext; b++) {
        Gco_char_block2 *blk = d->text[b];
        if (!blk || blk->text_type != VALUE_TEXT)
            continue;
        if (value_block < 0)
            value_block = b;
        const dim2_subtext *s = first_subtext(blk);
        if (blk->nlines < 1 || !s || !s->string || s->string->nchars < 1 || !s->string->gco_chars)
            continue;
        int c = s->string->gco_chars[0] & 0xFF;
        if (value_digit(c) || c == '+' || c == '-' || c == ',' || c == ' ' || c == '.')
            continue;
        if (!(d->dim_type == DIM2_KIND_RADIUS && (c == 'R' || c == DIAMETER_SIGN))) {
            blk->text_type = b <= value_block ? PREFIX_TEXT : SUFFIX_TEXT;
            result = 1;
            const char *shift = getenv("QXL_ADJUST_PREFIX_ORIGIN");
            dim2_subtext *first = first_subtext(d->text[0]) ? d->text[0]->stxt[0] : nullptr;
            if (shift && first) {
                double hf = s->params.height * atof(shift), a = d->text[0]->params.base_angle;
                if (nx_writer.debug)
                    progress_debug("<DIM_INFO> - dim txt origin before change = %f %f\n", first->origin.x,
                                   first->origin.y);
                first->origin.x -= hf * std::cos(a);
                first->origin.y -= hf * std::sin(a);
                if (nx_writer.debug)
                    progress_debug("<DIM_INFO> - dim origin changed to %f %f\n", first->origin.x, first->origin.y);
            }
        }
        break;
    }
    if (value_block < 0)
        return -1;
    // Tolerance texts as high as the value text times the factor asked.
    const dim2_value_format *fv = d->appearance ? d->appearance->first_value : nullptr;
    const char *one = getenv("QXL_SUFFIX_1LINE_TOL_HGT"), *two = getenv("QXL_SUFFIX_2LINE_TOL_HGT");
    const dim2_subtext *main_text = first_subtext(d->text[0]);
    if (fv && fv->tolerance_show == 'y' && (one || two) && main_text) {
        const char *chosen = fv->tolerance_type == 5 ? one : two;
        double factor = chosen ? atof(chosen) : 1.0;
        bool traced = false;
        for (int b = 0; b < d->ntext; b++) {
            Gco_char_block2 *blk = d->text[b];
            if (!blk || (blk->text_type != UPPER_TEXT && blk->text_type != LOWER_TEXT) || !first_subtext(blk))
                continue;
            if (!traced && nx_writer.debug)
                progress_debug(
                    "<INFO> - tolerance height factor adjusted as factor of main text height "
                    "(factor = %f)\n",
                    factor);
            traced = true;
            blk->stxt[0]->params.height = main_text->params.height * factor;
            blk->stxt[0]->params.width = main_text->params.width * factor;
        }
    }
    return result;
}

// The tolerance type and values of a record's tolerance texts.
#include "nx_write/dimensions/tol_texts.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

const int UPPER_TOL = 2, LOWER_TOL = 3;
const int PLUS_MINUS = 132;

// Digits run from '0' to ':' here, as the texts are read.
bool tol_digit(int c)
{
    return c >= 48 && c <= 58;
}

}  // namespace

int classify_tol_text_sign(const Gco_char_block2 *b)
{
    int result = -1, separators = 0;
    bool digit_seen = false;
    for (int s = 0; b && b->stxt && s < b->nstxt; s++) {
        const dim2_string *str = b->stxt[s] ? b->stxt[s]->string : nullptr;
        for (int k = 0; str && str->gco_chars && k < str->nchars; k++) {
            int c = str->gco_chars[k] & 0xFF;
            if (tol_digit(c)) {
                if (result == -1)
                    result = 2;
                digit_seen = true;
            } else if (c == ',' || c == '.') {
                if (++separators > 1)
                    return 0;
            } else if (c == ' ' || c == 0) {
                continue;
            } else if (!digit_seen && (c == '+' || c == '-' || c == PLUS_MINUS)) {
                result = c == '+' ? 2 : c == '-' ? 1 : 3;
            } else {
                return 0;
            }
        }
    }
    return result;
}

int get_tol_value_from_text(const Gco_char_block2 *b, double *value, int *decimals)
{
    if (!b || b->nstxt < 1 || !b->stxt || !b->stxt[0])
        return 0;
    const dim2_string *str = b->stxt[0]->string;
    std::string taken;
    int nsep = 0, nsign = 0;
    bool started = false;
    for (int k = 0; str && str->gco_chars && k < str->nchars; k++) {
        int c = str->gco_chars[k] & 0xFF;
        bool sign = c == '+' || c == '-' || c == PLUS_MINUS, sep = c == ',' || c == '.';
        bool accepted = tol_digit(c) || sign || sep;
        if (!accepted) {
            if (started)
                break;
            continue;
        }
        nsign += sign, nsep += sep;
        if (nsign > 1 || nsep > 1) {
            progress_debug("DEBUG : multiple signs/separators in text value (nsep=%d,nsign=%d)\n", nsep, nsign);
            break;
        }
        if (!started && c == PLUS_MINUS)
            continue;
        started = true;
        if (c != PLUS_MINUS)
            taken += c == ',' ? '.' : (char)c;
    }
    if (taken.empty())
        return -1;
    int n = 0;
    size_t dot = taken.rfind('.');
    if (nsep > 0 && dot != std::string::npos)
        for (size_t k = dot + 1; k < taken.size(); k++)
            n += taken[k] >= '0' && taken[k] <= '9';
    progress_debug("DEBUG : No of dec chars in tol text = %d\n", n);
    *decimals = n;
    *value = atof(taken.c_str());
    progress_debug("DEBUG : tol value extracted from text = %f\n", *value);
    return 0;
}

int get_dim_tol_type_from_texts(dimension2 *r)
{
    if (!r)
        return 0;
    int utol = 0, ltol = 0;
    for (int b = 0; r->text && b < r->ntext; b++)
        if (r->text[b])
            utol += r->text[b]->text_type == UPPER_TOL, ltol += r->text[b]->text_type == LOWER_TOL;
    int ntol = utol + ltol;
    progress_debug("DEBUG : ntol = %d, ltol = %d, utol = %d\n", ntol, ltol, utol);
    if (ntol == 0 || ntol > 2)
        return 0;
    dim2_value_format *fv = r->appearance ? r->appearance->first_value : nullptr;
    bool values = r->nvals > 0 && r->upper_tol_value && r->lower_tol_value;
    int result = 0;
    double u = 0, l = 0;
    for (int b = 0; b < r->ntext; b++) {
        const Gco_char_block2 *blk = r->text[b];
        if (!blk || (blk->text_type != UPPER_TOL && blk->text_type != LOWER_TOL))
            continue;
        bool upper = blk->text_type == UPPER_TOL;
        int sign = classify_tol_text_sign(blk);
        if (sign == 0) {
            progress_debug("DEBUG : invalid tolerance text - ignoring text type %d\n", blk->text_type);
            (upper ? utol : ltol)--;
            if (--ntol == 0)
                break;
            continue;
        }
        if (sign == 3)
            result = 5;
        double number = 0;
        int decimals = 0;
        if (get_tol_value_from_text(blk, &number, &decimals) != 0)
            break;
        if (fv)
            fv->toler_precision = decimals;
        (upper ? u : l) = number;
        if (sign == 3)
            (upper ? l : u) = number;
        // Each array by name: GCC 12's UBSan miscompiles an element of a
        // conditional array.
        if (values) {
            if (upper || sign == 3)
                r->upper_tol_value[0] = number;
            if (!upper || sign == 3)
                r->lower_tol_value[0] = number;
        }
    }
    if (result == 5)
        return 5;
    if (utol == 1 && ltol == 1)
        return std::fabs(l) > 1e-8 && std::fabs(u) > 1e-8 ? 6 : std::fabs(l) < 1e-8 ? 7 : 8;
    if (ltol > 0 && std::fabs(l) > 1e-8)
        return 8;
    if (utol > 0 && std::fabs(u) > 1e-8)
        return 7;
    return 0;
}

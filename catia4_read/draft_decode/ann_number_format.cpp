// Numbers and angles of an annotation as the characters the drawing shows:
// decimal numbers rounded to their display step, fractions reduced, angles
// in degrees, minutes and seconds, each cut into segments.
#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_values.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
const double k_inch_per_mm = 0.03937;
// Decimals beyond this say nothing a drawing can show.
const int k_max_decimals = 10;
const char k_degree = char(239), k_minute = '\'', k_second = '"';
// The characters "%.0f" gives for any double: 309 digits of DBL_MAX, a
// sign, the nul and spare.
const int k_double_chars = 320;
// A value a drawing shows (mm, inch or degrees) beyond this lies past any
// model: where a double holds no decimals. Such a value is damage.
const double k_past_any_model = 1e15;
// The finest fraction step a drawing shows (1/1e6); a finer one reduces its
// fraction by a walk as long as its denominator.
const double k_finest_fraction = 1e6;

// Digits of a whole number >= 0, at least 1.
int digits_of(double whole)
{
    char b[k_double_chars];
    snprintf(b, sizeof b, "%.0f", std::fabs(whole));
    return int(strlen(b));
}

// Rounds halves toward positive infinity; a tiny allowance keeps 1.005 x
// 100 (stored as 100.4999...) rounding as written. The allowance stops at
// 1e-6, far above the error of such a product: a relative one grows past
// any fraction (9e14 rounded up by 900, 4e11 + 0.3 up to 4e11 + 1).
double round_half_up(double v)
{
    return std::floor(v + 0.5 + std::fmin(1e-6, 1e-12 * std::fmax(1.0, std::fabs(v))));
}

// Decimals of a display step: how many times it is multiplied by 10 to
// reach 1 (within a relative 1e-4, so that 0.0099999 gives 2).
int decimals_of(double precision)
{
    if (!(precision > 0))
        return 0;
    int i = 0;
    while (precision < 1 - 1e-4 && i < k_max_decimals) {
        precision *= 10;
        ++i;
    }
    return i;
}

int set_text(ann_number_text *out, const char *chars, int length)
{
    out->chars = static_cast<char *>(malloc(size_t(length) + 1));
    if (out->chars == nullptr)
        return -1;
    memcpy(out->chars, chars, size_t(length));
    out->chars[length] = 0;
    out->length = length;
    return 0;
}

void add_segment(ann_number_text *out, int count)
{
    if (out->segments < ANN_NUMBER_SEGMENTS)
        out->count[out->segments++] = count;
}

double converted(double x, int code)
{
    const translator_option_state &o = translator_options;
    double y = x;
    if (!o.pt_assoc) {
        if (code == 3)
            y = x / k_inch_per_mm;
    } else if (std::fabs(o.units_factor - 1) < 0.001) {
        if (code == 3)
            y = x / k_inch_per_mm;
    } else if (code == 1) {
        y = x * k_inch_per_mm;
    }
    if (o.pt_assoc && o.debug_level == 10)
        progress_debug("value = %f, dimval = %f, units = %f, unit = %d\n", x, y, o.units_factor, code);
    return y;
}

int format_decimal(double x, double precision, int separator, ann_number_text *out)
{
    // Beyond 1e15 a double holds no decimals anyway.
    const int i = std::fabs(x) < 1e15 ? decimals_of(precision) : 0;
    const double scaled = round_half_up(x * std::pow(10.0, i));
    // The rounded integer without its trailing zeros, and its decimals.
    double shown = scaled;
    int m = i;
    while (m > 0 && std::fmod(shown, 10) == 0) {
        shown /= 10;
        --m;
    }
    char digits[400];
    const int raw = snprintf(digits, sizeof digits, "%.0f", std::fabs(shown));
    // At least one digit before the decimals: 0.5 is "05" with m = 1.
    char padded[420];
    const int lead = raw <= m ? m + 1 - raw : 0;
    memset(padded, '0', size_t(lead));
    memcpy(padded + lead, digits, size_t(raw) + 1);
    const int nd = raw + lead, whole = nd - m;
    char b[430];
    int at = 0;
    if (shown < 0)
        b[at++] = '-';
    memcpy(b + at, padded, size_t(whole));
    at += whole;
    if (m > 0) {
        b[at++] = separator == 2 ? ',' : '.';
        memcpy(b + at, padded + whole, size_t(m));
        at += m;
    }
    const int count = whole + (m > 0 ? m + 1 : 0);
    add_segment(out, count);
    return set_text(out, b, at);
}

int format_fraction(double x, double p, ann_number_text *out)
{
    const double ax = std::fabs(x);
    double w = std::floor(ax);
    const double r = ax - w;
    double num = p >= 1 ? round_half_up(r * p) : 0, den = p >= 1 ? std::floor(p) : 1;
    if (x < 0)
        w = -w;
    reduce_fraction_catia(&num, &den);
    // A whole part, numerator and denominator of any size.
    char b[3 * k_double_chars];
    int at = 0;
    const int f = digits_of(w);
    if (num == 0) {
        at = snprintf(b, sizeof b, "%.0f", w == 0 ? 0.0 : w);
        add_segment(out, f);
    } else if (w != 0) {
        at = snprintf(b, sizeof b, "%.0f%.0f%.0f", w, num, den);
        add_segment(out, 0);
        add_segment(out, f);
        add_segment(out, digits_of(num));
        add_segment(out, digits_of(den));
    } else {
        at = snprintf(b, sizeof b, "%.0f%.0f", x < 0 ? -num : num, den);
        add_segment(out, 0);
        add_segment(out, digits_of(num));
        add_segment(out, digits_of(den));
    }
    return set_text(out, b, at);
}

void clear(ann_number_text *out)
{
    out->chars = nullptr;
    out->length = 0;
    out->segments = 0;
}

// Appends the characters and segments of a part to an angle text.
void append(char *b, int *at, ann_number_text *out, const ann_number_text &part, int sign_char)
{
    const char *c = part.chars;
    int n = part.length;
    if (n > 0 && c[0] == '-') {  // the angle's own sign stands in front
        ++c;
        --n;
    }
    memcpy(b + *at, c, size_t(n));
    *at += n;
    for (int k = 0; k < part.segments; ++k)
        add_segment(out, part.count[k]);
    b[(*at)++] = char(sign_char);
    add_segment(out, 1);
}
}  // namespace

void free_ann_number_text(ann_number_text *t)
{
    free(t->chars);
    t->chars = nullptr;
    t->length = 0;
    t->segments = 0;
}

void reduce_fraction_catia(double *numerator, double *denominator)
{
    const long long a = (long long)(*numerator), b = (long long)(*denominator);
    const long long small = std::llabs(a) < std::llabs(b) ? std::llabs(a) : std::llabs(b);
    long long best = 0;
    for (long long d = 2; d <= small; ++d)
        if (a % d == 0 && b % d == 0)
            best = d;
    if (best > 0) {
        *numerator = double(a / best);
        *denominator = double(b / best);
    }
}

int format_number_catia(double x, int code, int precision_type, double precision, int separator, ann_number_text *out)
{
    clear(out);
    if (!std::isfinite(x))
        x = 0;
    x = converted(x, code);
    if (!(std::fabs(x) <= k_past_any_model) || (precision_type != 1 && !(std::fabs(precision) <= k_finest_fraction)))
        return ANN_NUMBER_PAST_ANY_MODEL;
    return precision_type == 1 ? format_decimal(x, precision, separator, out) : format_fraction(x, precision, out);
}

int format_angle_catia(double radians, int code, int precision_type, double precision, int separator,
                       ann_number_text *out)
{
    clear(out);
    if (!std::isfinite(radians))
        radians = 0;
    const double e = precision_type == 1 ? precision / 2 : precision > 0 ? 1 / (2 * precision) : 0.5;
    const double v = code == 9 ? radians : radians / ANN_PI * 180;
    if (code == 8 || code == 9) {
        ann_number_text n;
        const int r = format_number_catia(v, 0, precision_type, precision, separator, &n);
        if (r != 0)
            return r - 10;
        if (code == 9) {
            *out = n;
            return 0;
        }
        char b[k_double_chars + 16];
        if (n.length + 1 > int(sizeof b)) {
            free_ann_number_text(&n);
            return ANN_NUMBER_PAST_ANY_MODEL;
        }
        memcpy(b, n.chars, size_t(n.length));
        b[n.length] = k_degree;
        for (int k = 0; k < n.segments; ++k)
            add_segment(out, n.count[k]);
        add_segment(out, 1);
        const int len = n.length + 1;
        free_ann_number_text(&n);
        return set_text(out, b, len);
    }
    double d = std::floor(std::fabs(v));
    double m = 60 * (std::fabs(v) - d);
    double s = 0;
    if (std::fabs(m - 60) < e) {
        d += 1;
        m = 0;
    }
    if (code == 6) {
        double whole = std::floor(m);
        s = 60 * (m - whole);
        if (std::fabs(s - 60) < e) {
            whole += 1;
            s = 0;
        }
        if (whole >= 60) {
            d += 1;
            whole = 0;
        }
        m = whole;
        if (std::fabs(s) < e)
            s = 0;
    }
    // Minutes that show as 0 at the display step are not shown.
    if (std::fabs(m) < e)
        m = 0;
    ann_number_text dt, mt, st;
    clear(&mt);
    clear(&st);
    int r = format_number_catia(d, 0, precision_type, precision, separator, &dt);
    if (r != 0)
        return r - 20;
    if (m != 0 && (r = format_number_catia(m, 0, precision_type, precision, separator, &mt)) != 0) {
        free_ann_number_text(&dt);
        return r - 30;
    }
    if (s != 0 && (r = format_number_catia(s, 0, precision_type, precision, separator, &st)) != 0) {
        free_ann_number_text(&dt);
        free_ann_number_text(&mt);
        return r - 40;
    }
    char *b = static_cast<char *>(malloc(size_t(dt.length + mt.length + st.length) + 8));
    if (b == nullptr) {
        r = -1;
    } else {
        int at = 0;
        if (v < 0)
            b[at++] = '-';
        append(b, &at, out, dt, k_degree);
        if (m != 0)
            append(b, &at, out, mt, k_minute);
        if (s != 0)
            append(b, &at, out, st, k_second);
        r = set_text(out, b, at);
        free(b);
    }
    free_ann_number_text(&dt);
    free_ann_number_text(&mt);
    free_ann_number_text(&st);
    return r;
}

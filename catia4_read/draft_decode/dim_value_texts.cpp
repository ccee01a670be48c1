// Value texts of older dimension elements.
#include "catia4_read/draft_decode/dim_value_texts.h"

#include "catia4_read/draft_decode/dim_routines.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/wire/read_pass.h"
#include "frame/log/translator_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Each sign is one byte, so it adds exactly one to a text's length.
const unsigned char k_degree = 239, k_plus_minus = 240, k_diameter = 245;

// Rounds to the nearest whole number, a half going down.
double round_half_down(double y)
{
    // Taking off a half before rounding up sends ties down: 2.5 gives ceil(2.0) = 2, while 2.6
    // gives ceil(2.1) = 3. An input such as 0.3 gives a negative zero here, which would otherwise
    // print as "-0".
    const double r = std::ceil(y - 0.5);
    return r == 0 ? 0.0 : r;  // never a negative zero
}

// Digits of a minute or second field: one for 0 and 1, two for 2 to 59.
int field_width(double v)
{
    // The result is a minimum width for zero padding: values up to 10 give 1 and 11 to 59 give 2.
    // A wider number still prints in full, so 10 is not cut.
    int k = 0;
    for (double x = v; x / 10 > 1; x /= 10)
        ++k;
    return k < 2 ? k + 1 : k;
}

// Counts the digits before the decimal point: 250 goes to 25, then 2.5, and gives 3. Anything
// below 10, 0 included, gives 1.
int digits(double whole)
{
    int n = 1;
    for (double x = whole; x >= 10; x /= 10)
        ++n;
    return n;
}

// Reports the length in both modes, but allocates only when build is set; otherwise *text stays
// untouched. The terminating zero is not part of the length, and the caller releases the buffer
// with free().
int hand_out(const std::string &s, int build, int *length, char **text)
{
    *length = int(s.size());
    if (!build)
        return 0;
    char *out = static_cast<char *>(malloc(s.size() + 1));
    if (!out)
        return -1;
    memcpy(out, s.data(), s.size());
    out[s.size()] = '\0';
    *text = out;
    return 0;
}
}  // namespace

// Negative p selects degree fields, -2 for degrees and minutes and other negatives for seconds as
// well; p from 0 up is a number of decimals. The text carries no sign, so callers must take it
// from the number itself.
int format_dim_value_catia(int ityp, double x, int p, int role, int build, int *length, char **text)
{
    // Role 2 shows the value in the other unit: 2 in an inch model becomes 50.8, and 50.8 with a
    // factor of 1.0 becomes 2. With other factors x is left as it is.
    if (role == 2) {
        if (units_are_inches(translator_options.units_factor, 0.0))
            x *= 25.4;
        else if (translator_options.units_factor == 1.0)
            x /= 25.4;
    }
    const bool angle = ityp == 4;
    char buffer[128];
    if (p < 0) {
        x = std::fabs(x);
        double D = std::floor(x), M = 60 * (x - D), S = 0;
        if (p == -2) {
            M = round_half_down(M);
        } else {
            const double m = std::floor(M);
            // The fraction of a minute becomes seconds: 12.51 gives 12 degrees, M = 30.6, so 30
            // minutes and 36 seconds.
            S = round_half_down(60 * (M - m));
            M = m;
        }
        // The fields keep the width of the rounded value; a rounding up to
        // 60 carries into the next field.
        const int wd = digits(D), wm = field_width(M), ws = field_width(S);
        // Seconds must carry before minutes, since the carry can itself make the minutes 60. With
        // p = -2, 29.9999 rounds to 60 minutes and prints 30 degrees and "00", the width of 2
        // having been taken before the carry.
        if (S >= 60)
            S -= 60, M += 1;
        if (M >= 60)
            M -= 60, D += 1;
        // The carry can also lengthen the degrees, as from 9 to 10.
        const int wd2 = std::max(wd, digits(D));
        if (p == -2)
            snprintf(buffer, sizeof buffer, "%0*.0f%c%0*.0f'", wd2, D, char(k_degree), wm, M);
        else
            snprintf(buffer, sizeof buffer, "%0*.0f%c%0*.0f'%0*.0f\"", wd2, D, char(k_degree), wm, M, ws, S);
        return hand_out(buffer, build, length, text);
    }
    // Decimals: the magnitude rounded at p places (the sign is the
    // caller's), then trailing zeros dropped.
    x = std::fabs(x);
    const int places = p > 12 ? 12 : p;
    double scale = 1;
    for (int k = 0; k < places; ++k)
        scale *= 10;
    const double r = round_half_down(x * scale) / scale;
    int m = places;
    // Works on the scaled whole number, so zeros are dropped without reading the text: 2.5 at
    // three places is 2500, then 250, then 25, leaving m = 1. Zero loses all its places and prints
    // as "0".
    double scaled = std::fabs(round_half_down(x * scale));
    while (m > 0 && std::fmod(scaled, 10) == 0)
        scaled /= 10, --m;
    const double a = std::fabs(r);
    const int n = digits(std::floor(a));
    snprintf(buffer, sizeof buffer, "%.*f", m, a);
    std::string s = buffer;
    // The digit count of the whole part is also the index of the separator in the text, which is
    // overwritten with the one the setting asks for.
    if (m > 0 && size_t(n) < s.size())
        s[size_t(n)] = cat_dim_setting == 2 ? ',' : '.';
    if (angle)
        s += char(k_degree);
    return hand_out(s, build, length, text);
}

namespace {
// The lengths and kinds run in parallel, one entry per text. The characters are joined without
// separators, so only the lengths tell where a text ends.
struct text_list {
    std::vector<int> lengths, kinds;
    std::vector<float> positions;
    std::string chars;
};

// One text of the list: its characters, kind and length.
void add_text(text_list *t, const std::string &s, int kind)
{
    t->lengths.push_back(int(s.size()));
    t->kinds.push_back(kind);
    t->chars += s;
}

int value_text(int ityp, double v, int precision, int role, std::string *s)
{
    int n = 0;
    char *text = nullptr;
    if (format_dim_value_catia(ityp, v, precision, role, 1, &n, &text) != 0)
        return -1;
    s->assign(text, size_t(n));
    free(text);
    return 0;
}

// Allocates room for at least one element, so that a null result means failure and not an empty
// list. The bytes are copied raw, which limits T to plain types.
template <class T>
T *heap_copy(const std::vector<T> &v)
{
    T *out = static_cast<T *>(malloc(sizeof(T) * (v.empty() ? 1 : v.size())));
    if (out && !v.empty())
        memcpy(out, v.data(), sizeof(T) * v.size());
    return out;
}
}  // namespace

// Lists the value texts first, each followed by its sign and tolerances, then the user texts.
// Without build only the count and lengths are delivered. The caller frees the arrays; *count
// stays 0 on failure.
int get_dim_text_list_catia(int ityp, int detail, int covered, int build, int length, const unsigned char *data,
                            int *count, int **lengths, int **kinds, float **positions, char **chars)
{
    *count = 0;
    if (ityp != 1 && ityp != 4 && ityp != 5)
        return -2;
    dim_data d;
    d.bytes.assign(data, data + (length > 0 ? length : 0));
    d.subtype = ityp == 4 ? detail : ityp == 5 ? detail + 80 : 17;
    int nbtxt = 0, nbval = 0, b6 = 0, b7 = 0, b23 = 0, tol = 0;
    if (dim_byte(&d, 1, &nbtxt) != 0 || dim_byte(&d, 5, &nbval) != 0 || dim_byte(&d, 6, &b6) != 0 ||
        dim_byte(&d, 7, &b7) != 0 || dim_byte(&d, 23, &b23) != 0)
        return -1;
    int precision = b7 & 15;
    // For ityp 4 a b7 of 1 means decimal degrees with the places in byte 23; another value is
    // negated, so 2 becomes the -2 that asks for degrees and minutes.
    if (ityp == 4)
        precision = b7 == 1 ? b23 : -b7;
    if (dim_byte(&d, ityp == 1 ? 31 : ityp == 4 ? 20 : 24, &tol) != 0)
        return -1;
    const int itolm0 = tol % 16;
    const bool toleranced = tol > 0;
    // These are word positions. For ityp 1 with one value, one user text and k = 0 they are L =
    // 10, V = 14, T = 16 and U = 18, so the user texts start at byte 72.
    int L = 0, V = 0, T = 0, U = 0, place[2] = {0, 0};
    if (ityp == 1) {
        int k = 0;
        if (dim_extension_groups_catia(&d, covered, &k) != 0)
            return -1;
        L = 10 + 2 * k;
        V = L + 2 * nbtxt + 2 * nbval, T = L + 2 * nbtxt + 4 * nbval, U = L + 2 * nbtxt + 6 * nbval;
    } else {
        if (ityp == 4)
            V = (detail == 64 ? 8 : 10) + 2 * nbtxt + 2 * nbval, T = V + 2 * nbval, U = T + 2 * nbval;
        else
            V = (detail == 3 || detail == 6 ? 16 : 14) + (b6 == 201 ? 2 : 0) + 2 * nbtxt, T = V + 2 * nbval,
            U = V + 4 * nbval;
        dim_byte(&d, 4 * (T - 1), &place[0]);
        dim_byte(&d, 4 * (T - 1) + 1, &place[1]);
    }
    // The values, each with its tolerances.
    std::vector<double> work;
    for (int i = 0; i < nbval; ++i) {
        double v = 0, lo = 0, up = 0;
        if (dim_word_real(&d, V + 2 * i, &v) != 0)
            return -1;
        if (ityp == 4)
            v *= 180.0 / double(3.1415927f);
        work.push_back(v);
        if (toleranced) {
            // The upper tolerances are stored first, one word each, then the lower ones; work
            // holds them as value, lower, upper.
            if (dim_word_real(&d, T + nbval + i, &lo) != 0 || dim_word_real(&d, T + i, &up) != 0)
                return -1;
            work.push_back(lo), work.push_back(up);
        }
    }
    // The user text is dropped only after U and the other positions were computed from the stored
    // count.
    if (itolm0 == 2 && nbtxt == 1)
        nbtxt = 0;
    // A single value of this form turns its tolerances into limits: 50 with -0.1 and 0.2 becomes
    // 49.9 and 50.2.
    if (work.size() == 3 && itolm0 == 2)
        work[1] += work[0], work[2] += work[0];
    text_list t;
    const int step = toleranced ? 3 : 1;
    for (int i = 0; i < nbval; ++i) {
        const int role = b6 == 201 && i % 2 == 1 ? 2 : 1;
        std::string s;
        if (value_text(ityp, work[size_t(step * i)], precision, role, &s) != 0)
            return -1;
        int kind = DIM_TEXT_VALUE, flag = 0;
        if (ityp == 1 && dim_half(&d, 4 * L - 2 + 8 * i, &flag) == 0 && flag == -1)
            kind = 11;
        std::string shown;
        if (ityp == 5)
            shown += ' ';
        if (ityp == 5 && detail >= 1 && detail <= 3)
            shown += ' ';
        add_text(&t, shown + s, kind);
        if (ityp == 5)
            add_text(&t, std::string(1, detail >= 4 ? 'R' : char(k_diameter)), DIM_TEXT_SIGN);
        if (!toleranced)
            continue;
        const double lo = work[size_t(step * i + 1)], up = work[size_t(step * i + 2)];
        std::string ls, us;
        if (value_text(ityp, lo, precision, role, &ls) != 0 || value_text(ityp, up, precision, role, &us) != 0)
            return -1;
        // Equal magnitudes share one plus-minus sign, so -0.1 and 0.1 print a single " 0.1" after
        // it. Limits of form 2 are always written separately.
        if (std::fabs(std::fabs(float(lo)) - std::fabs(float(up))) < 0.00001f && itolm0 != 2) {
            const int k1 = kind == 11 ? 14 : DIM_TEXT_SYMMETRIC;
            add_text(&t, std::string(1, char(k_plus_minus)), k1);
            add_text(&t, " " + ls, k1 == 14 ? 14 : DIM_TEXT_SYMMETRIC);
        } else {
            // Each limit shows its own sign: an upper tolerance below 0 is
            // written "-", a lower one above 0 "+".
            const char usign = itolm0 == 2 ? ' ' : up < 0 ? '-' : '+';
            const char lsign = itolm0 == 2 ? ' ' : lo > 0 ? '+' : '-';
            const int ku = kind == 11 ? 12 : DIM_TEXT_UPPER;
            add_text(&t, std::string(1, usign) + us, ku);
            add_text(&t, std::string(1, lsign) + ls, ku == 12 ? 13 : DIM_TEXT_LOWER);
        }
    }
    // User texts: a length byte, then the characters.
    int at = 4 * U;
    double first = 0, last = 0;
    if (ityp == 1 && nbval > 0) {
        dim_word_real(&d, L, &first);
        dim_word_real(&d, L + 2 * (nbval - 1), &last);
    }
    for (int m = 0; m < nbtxt; ++m) {
        int n = 0;
        // An unreadable length counts as 0, and the empty text is still added, so later texts keep
        // their index.
        if (dim_byte(&d, at, &n) != 0)
            n = 0;
        std::string s;
        for (int c = 0; c < n && size_t(at + 1 + c) < d.bytes.size(); ++c)
            s += char(d.bytes[size_t(at + 1 + c)]);
        at += 1 + n;
        if (translator_options.mvs == 1 && !s.empty())
            util_ebcdic_ascii(&s[0], int(s.size()), EBCDIC_TO_ASCII);
        int kind = DIM_TEXT_UNPLACED;
        if (ityp == 1) {
            int flag = 0;
            double where = 0;
            dim_half(&d, 4 * L - 2 + 8 * (nbval + m), &flag);
            dim_word_real(&d, L + 2 * (nbval + m), &where);
            // Flag 1 places the text by comparison with the values' own positions: with first = 10
            // and last = 30, 5 is before, 40 is after and 20 stays unplaced.
            if (flag == -1)
                kind = 71;
            else if (flag == 3)
                kind = 72;
            else if (flag == 1)
                kind = where < first ? DIM_TEXT_BEFORE : where > last ? DIM_TEXT_AFTER : DIM_TEXT_UNPLACED;
        } else {
            auto mapped = [](int code) { return code == 1 ? 5 : code == 2 ? 6 : -9; };
            kind = m == 0 ? mapped(place[0]) : m == 1 ? mapped(place[1]) : 5;
            // A lone text may have its place in the second byte, the first one mapping to nothing.
            if (ityp == 5 && nbtxt == 1 && mapped(place[0]) == -9 && mapped(place[1]) == 5)
                kind = DIM_TEXT_AFTER;
        }
        add_text(&t, s, kind);
    }
    if (ityp == 1)
        for (size_t j = 0; j < t.lengths.size(); ++j) {
            double w = 0;
            // Texts beyond the stored entries get position 0.
            if (int(j) < nbval + nbtxt)
                dim_word_real(&d, L + 2 * int(j), &w);
            t.positions.push_back(float(w));
        }
    *lengths = heap_copy(t.lengths);
    if (!*lengths)
        return -1;
    if (build) {
        *kinds = heap_copy(t.kinds);
        *chars = static_cast<char *>(malloc(t.chars.size() + 256));
        *positions = ityp == 1 ? heap_copy(t.positions) : nullptr;
        if (!*kinds || !*chars || (ityp == 1 && !*positions)) {
            // A partial result is never handed out: whatever was allocated is freed and the
            // pointers are cleared.
            free(*lengths), free(*kinds), free(*chars);
            if (ityp == 1)
                free(*positions);
            *lengths = nullptr, *kinds = nullptr, *chars = nullptr, *positions = nullptr;
            return -1;
        }
        memcpy(*chars, t.chars.data(), t.chars.size());
    }
    *count = int(t.lengths.size());
    return 0;
}

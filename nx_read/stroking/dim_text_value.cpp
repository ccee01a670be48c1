// The numeric value of a dimension text.
#include "nx_read/stroking/dim_text_value.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

bool digit_or_point(char c)
{
    return (c >= '0' && c <= '9') || c == '.';
}

// The number that starts at `at`, as "%lf" reads it from there: false
// when none can be read.
bool read_number(const std::string &s, size_t at, double *v)
{
    return std::sscanf(s.c_str() + at, "%lf", v) == 1;
}

}  // namespace

int parse_dim_text_value(const char *text, double *value)
{
    if (!text || !value)
        return -1;
    // A decimal comma reads as a point (the first two commas: a value and
    // its second limit).
    std::string s = text;
    for (size_t k = 0, n = 0; k < s.size() && n < 2; k++)
        if (s[k] == ',')
            s[k] = '.', ++n;
    double a = 0, b = 0;
    bool have_a = false, have_b = false, flag = false;
    size_t at = 0;
    while (at < s.size() && !digit_or_point(s[at]))
        ++at;
    if (at < s.size())
        have_a = read_number(s, at, &a);
    if (have_a) {
        // After the first character that is neither digit nor point, a '-'
        // or '!' marks a pair of limits; the next number is the second.
        size_t k = at;
        while (k < s.size() && digit_or_point(s[k]))
            ++k;
        for (; k < s.size(); k++) {
            if (s[k] == '-' || s[k] == '!')
                flag = true;
            if (digit_or_point(s[k])) {
                have_b = read_number(s, k, &b);
                break;
            }
        }
    }
    if (have_a && a > 0) {
        // Only a second limit of the same size makes a mean: a tolerance
        // ("10 -0.1") or a count is far smaller than the value.
        const bool pair =
            have_b && b > 0 && b >= 0.5 * a && (flag || std::fabs(a - b) < 0.2 || std::fabs(a - b) < 0.01 * a);
        *value = pair ? 0.5 * (a + b) : a;
        return 0;
    }
    double v = 0;
    if (std::sscanf(s.c_str(), "%lf", &v) != 1)
        return -1;
    *value = v;
    return 0;
}

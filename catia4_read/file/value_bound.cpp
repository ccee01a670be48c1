// The bound of the values a model holds and the first value refused by it.
#include "catia4_read/file/value_bound.h"

#include "frame/log/translator_options.h"

#include <cmath>

namespace {
const double k_largest_value_bound = 1e15;

struct refused_value {
    bool held;
    double value;
    const char *kind;
};
refused_value g_refused = {false, 0.0, nullptr};

// The first refusal wins until it is forgotten, so a later one cannot hide it. Only the pointer to
// kind is kept, hence the need for static text.
void keep_refused(double v, const char *kind)
{
    if (g_refused.held)
        return;
    g_refused.held = true;
    g_refused.value = v;
    g_refused.kind = kind;
}
}  // namespace

double cat_value_bound(void)
{
    double d = translator_options.model_dimension;
    // A NaN, infinite, zero or negative dimension falls back to 10000, which gives a bound of
    // 1e12. From a dimension of 1e7 upwards the cap of 1e15 applies.
    if (!std::isfinite(d) || d <= 0.0)
        d = CAT_VALUE_BOUND_DEFAULT_DIMENSION;
    return std::fmin(d * CAT_VALUE_BOUND_DIMENSIONS, k_largest_value_bound);
}

bool cat_value_in_bound(double v, const char *kind)
{
    if (std::isfinite(v) && std::fabs(v) <= cat_value_bound())
        return true;
    keep_refused(v, kind);
    return false;
}

bool cat_value_is_number(double v, const char *kind)
{
    if (std::isfinite(v))
        return true;
    keep_refused(v, kind);
    return false;
}

void refuse_cat_count(int count)
{
    keep_refused(double(count), "count");
}

bool take_cat_refused_value(double *value, const char **kind)
{
    // With nothing held, *value and *kind are left untouched, so the caller must test the result
    // first.
    if (!g_refused.held)
        return false;
    *value = g_refused.value;
    *kind = g_refused.kind;
    forget_cat_refused_value();
    return true;
}

void forget_cat_refused_value(void)
{
    g_refused = {false, 0.0, nullptr};
}

// Distinct knot values of a stored knot vector.
#include "gco/records/distinct_knots.h"

#include <cstdlib>

int get_distinct_knots(const double *knots, int n, int degree, int *count, double **distinct)
{
    if (!knots || n < 2 || degree < 0 || degree > n)
        return -1;
    // knots[0] and at most the n - 2 degree + 1 values of the index range.
    const int most = (n - 2 * degree > 0) ? n - 2 * degree + 2 : 2;
    double *d = static_cast<double *>(std::malloc(sizeof(double) * (size_t)most));
    if (!d)
        return -1;
    // The clamped end knots past the first and before the last add nothing.
    const int last = (n - degree < n - 1) ? n - degree : n - 1;
    *count = group_knots(knots, degree, last, 1e-7 * (knots[n - 1] - knots[0]), d, nullptr);
    *distinct = d;
    return 0;
}

int group_knots(const double *knots, int first, int last, double tol, double *values, int *mults)
{
    int g = 0;
    values[0] = knots[0];
    if (mults)
        mults[0] = 1;
    for (int i = first; i <= last; i++) {
        if (knots[i] - values[g] <= tol) {
            if (mults)
                mults[g]++;
        } else {
            values[++g] = knots[i];
            if (mults)
                mults[g] = 1;
        }
    }
    return g + 1;
}

void make_uniform_knots(int degree, int count, double *knots)
{
    int i = 0;
    for (; i < degree && i < count; i++)
        knots[i] = 0.0;
    for (; i <= count - degree && i < count; i++)
        knots[i] = (i > 0 ? knots[i - 1] : -1.0) + 1.0;
    for (; i < count; i++)
        knots[i] = (i > 0) ? knots[i - 1] : 0.0;
}

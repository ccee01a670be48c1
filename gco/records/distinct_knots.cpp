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
    const double tol = 1e-7 * (knots[n - 1] - knots[0]);
    int c = 0;
    d[c++] = knots[0];
    for (int i = degree; i <= n - degree; i++)
        if (i < n && knots[i] > d[c - 1] + tol)
            d[c++] = knots[i];
    *count = c;
    *distinct = d;
    return 0;
}

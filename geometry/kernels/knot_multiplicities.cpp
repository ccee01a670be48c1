// Distinct knot values and multiplicities.
#include "geometry/kernels/knot_multiplicities.h"

#include "frame/run/run_log.h"

#include <cstdlib>

void get_knot_multiplicities(const double *knots, int n, int *ndistinct, double **values,
                             int **mults)
{
    *ndistinct = 0;
    *values = nullptr;
    *mults = nullptr;
    if (!knots || n < 1)
        return;
    double *v = static_cast<double *>(std::malloc(sizeof(double) * (size_t)n));
    int *m = static_cast<int *>(std::malloc(sizeof(int) * (size_t)n));
    if (!v || !m) {
        std::free(v);
        std::free(m);
        progress_error("Error in memory allocation\n");
        return;
    }
    const double tol = 1e-7 * (knots[n - 1] - knots[0]);
    int c = 0;
    v[0] = knots[0];
    m[0] = 1;
    for (int i = 1; i < n; i++) {
        if (knots[i] > v[c] + tol) {
            v[++c] = knots[i];
            m[c] = 1;
        } else {
            m[c]++;
        }
    }
    *ndistinct = c + 1;
    *values = v;
    *mults = m;
}

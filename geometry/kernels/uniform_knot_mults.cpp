// Uniform knot vectors as distinct values with multiplicities.
#include "geometry/kernels/uniform_knot_mults.h"

#include <cstdlib>

void make_uniform_knot_mults(int degree, int npoints, int *ndistinct, double **values, int **mults)
{
    *ndistinct = 0;
    *values = nullptr;
    *mults = nullptr;
    const int n = npoints - degree + 1;
    if (degree < 1 || n < 2)
        return;
    double *v = static_cast<double *>(std::malloc(sizeof(double) * (size_t)n));
    int *m = static_cast<int *>(std::malloc(sizeof(int) * (size_t)n));
    if (!v || !m) {
        std::free(v);
        std::free(m);
        return;
    }
    for (int i = 0; i < n; i++) {
        v[i] = i;
        m[i] = (i == 0 || i == n - 1) ? degree : 1;
    }
    *ndistinct = n;
    *values = v;
    *mults = m;
}

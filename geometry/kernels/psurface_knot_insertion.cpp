// Boehm knot insertion in the rows or columns of a psurface: the lines of
// the other direction, in homogeneous form side by side, make one curve of
// high dimension that takes the insertion once.
#include "geometry/kernels/psurface_knot_insertion.h"

#include "geometry/kernels/knot_insertion.h"

#include <cstddef>
#include <vector>

namespace {

// Lines of poles (count poles each along the inserted direction) gathered
// as one curve: pole i of the curve holds pole i of every line,
// homogeneous (x w, y w, z w, w).
int insert_in_direction(double *poles, int *ncols, int *nrows, int p, double *knots, int rational, double *weights,
                        double a, int count, int along_u)
{
    const int nc = *ncols, nr = *nrows;
    const int n = along_u ? nc : nr, lines = along_u ? nr : nc, dim = 4 * lines;
    std::vector<double> curve((std::size_t)(n + count) * dim);
    for (int r = 0; r < nr; r++)
        for (int c = 0; c < nc; c++) {
            const int i = along_u ? c : r, line = along_u ? r : c;
            const double w = rational ? weights[r * nc + c] : 1.0;
            double *q = &curve[(std::size_t)i * dim + 4 * line];
            for (int x = 0; x < 3; x++)
                q[x] = poles[3 * (r * nc + c) + x] * w;
            q[3] = w;
        }
    int nn = n;
    insert_knot(curve.data(), &nn, p, knots, 0, nullptr, dim, a, count);
    const int nc2 = along_u ? nn : nc, nr2 = along_u ? nr : nn;
    for (int r = 0; r < nr2; r++)
        for (int c = 0; c < nc2; c++) {
            const int i = along_u ? c : r, line = along_u ? r : c;
            const double *q = &curve[(std::size_t)i * dim + 4 * line];
            for (int x = 0; x < 3; x++)
                poles[3 * (r * nc2 + c) + x] = q[x] / q[3];
            if (rational)
                weights[r * nc2 + c] = q[3];
        }
    *ncols = nc2;
    *nrows = nr2;
    return 0;
}

}  // namespace

int insert_psurface_knot_v(double *poles, int *ncols, int *nrows, int p, double *knots, int rational, double *weights,
                           double a, int count)
{
    return insert_in_direction(poles, ncols, nrows, p, knots, rational, weights, a, count, 0);
}

int insert_psurface_knot_u(double *poles, int *ncols, int *nrows, int p, double *knots, int rational, double *weights,
                           double a, int count)
{
    return insert_in_direction(poles, ncols, nrows, p, knots, rational, weights, a, count, 1);
}

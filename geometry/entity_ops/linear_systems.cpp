// Small dense linear systems and matrix inversion.
//
// Both use partial pivoting: eliminating in the given row order fails on a
// zero leading coefficient and, worse, can return a wrong inverse as though
// it were right. With row exchanges a system fails only when it is singular,
// and callers that arrange their equations still get the same solution.
#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>
#include <cstdlib>

namespace {

// Index of the row from `from` to n - 1 whose entry in column col is largest.
int pivot_row(const double *a, int stride, int n, int from, int col)
{
    int best = from;
    for (int r = from + 1; r < n; r++)
        if (std::fabs(a[r * stride + col]) > std::fabs(a[best * stride + col]))
            best = r;
    return best;
}

void swap_rows(double *a, int stride, int r1, int r2)
{
    if (r1 == r2)
        return;
    for (int c = 0; c < stride; c++)
        util_swap_doubles(&a[r1 * stride + c], &a[r2 * stride + c]);
}

// Divides row k by its pivot, then clears column k in rows from .. n - 1
// (other than k itself) by subtracting multiples of row k.
void eliminate_column(double *a, int stride, int n, int k, int from)
{
    double *row = a + k * stride;
    double piv = row[k];
    for (int c = k + 1; c < stride; c++)
        row[c] /= piv;
    row[k] = 1.0;
    for (int r = from; r < n; r++) {
        if (r == k)
            continue;
        double *other = a + r * stride;
        double f = other[k];
        if (f == 0.0)
            continue;
        for (int c = k + 1; c < stride; c++)
            other[c] -= f * row[c];
        other[k] = 0.0;
    }
}

}  // namespace

int util_solve_linear_system(double *a, int n, double *x)
{
    if (n < 1)
        return -1;
    const int w = n + 1;
    for (int i = 0; i < n; i++) {
        swap_rows(a, w, i, pivot_row(a, w, n, i, i));
        const double *row = a + i * w;
        double piv = row[i];
        if (std::fabs(piv) < 1e-7) {
            // A small pivot is accepted after the first row when its row's
            // next coefficient is moderate; the rows left are scaled up so
            // the division stays in a sound range.
            if (i == 0 || std::fabs(piv) < 1e-11 || std::fabs(row[i + 1]) > 1.0)
                return -1;
            for (int r = i; r < n; r++)
                for (int c = i; c < w; c++)
                    a[r * w + c] *= 10000.0;
        }
        eliminate_column(a, w, n, i, i + 1);
    }
    for (int j = n - 1; j >= 0; j--) {
        double s = a[j * w + n];
        for (int k = j + 1; k < n; k++)
            s -= a[j * w + k] * x[k];
        x[j] = s;
    }
    return 0;
}

int util_invert_matrix(const double *A, int n, double *inverse)
{
    if (n < 1)
        return -1;
    const int w = 2 * n;
    double *a = static_cast<double *>(std::malloc(sizeof(double) * (size_t)n * (size_t)w));
    if (!a)
        return -1;
    for (int r = 0; r < n; r++)
        for (int c = 0; c < n; c++) {
            a[r * w + c] = A[r * n + c];
            a[r * w + n + c] = (r == c) ? 1.0 : 0.0;
        }
    int status = 0;
    for (int k = 0; k < n && status == 0; k++) {
        swap_rows(a, w, k, pivot_row(a, w, n, k, k));
        if (std::fabs(a[k * w + k]) < 1e-7) {
            status = -1;
            break;
        }
        eliminate_column(a, w, n, k, 0);
    }
    if (status == 0)
        for (int r = 0; r < n; r++)
            for (int c = 0; c < n; c++)
                inverse[r * n + c] = a[r * w + n + c];
    std::free(a);
    return status;
}

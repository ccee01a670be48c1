// Householder QR least squares.
#include "geometry/entity_ops/least_squares.h"

#include <cmath>

namespace {

// Applies the reflection I - 2 v v^T / vv, v = (v0, A[k+1 .. m-1][k]), to
// rows k .. m - 1 of a column (entries stride doubles apart).
void reflect_column(const double *A, int n, int m, int k, double v0, double vv, double *col,
                    int stride)
{
    double d = v0 * col[(size_t)k * stride];
    for (int r = k + 1; r < m; r++)
        d += A[(size_t)r * n + k] * col[(size_t)r * stride];
    const double f = 2.0 * d / vv;
    col[(size_t)k * stride] -= f * v0;
    for (int r = k + 1; r < m; r++)
        col[(size_t)r * stride] -= f * A[(size_t)r * n + k];
}

}  // namespace

int solve_least_squares_qr(double *A, int m, int n, double *B, int nrhs, double *X)
{
    if (n < 1 || m < n || nrhs < 1)
        return -1;
    double scale = 0.0;
    for (int c = 0; c < n; c++) {
        double s = 0.0;
        for (int r = 0; r < m; r++)
            s += A[r * n + c] * A[r * n + c];
        scale = std::fmax(scale, std::sqrt(s));
    }
    if (!(scale > 0.0))
        return -1;
    for (int k = 0; k < n; k++) {
        // The reflection that maps column k below the diagonal onto e_k.
        double norm = 0.0;
        for (int r = k; r < m; r++)
            norm += A[r * n + k] * A[r * n + k];
        norm = std::sqrt(norm);
        if (!(norm > 1e-13 * scale))
            return -1;
        const double alpha = (A[k * n + k] > 0.0) ? -norm : norm;
        const double v0 = A[k * n + k] - alpha;
        // v = (v0, A[k+1..m-1][k]); |v|^2 = 2 norm (norm + |a_kk|).
        const double vv = v0 * v0 + (norm * norm - A[k * n + k] * A[k * n + k]);
        A[k * n + k] = alpha;
        if (!(vv > 0.0))
            continue;
        for (int c = k + 1; c < n; c++)
            reflect_column(A, n, m, k, v0, vv, A + c, n);
        for (int c = 0; c < nrhs; c++)
            reflect_column(A, n, m, k, v0, vv, B + c, nrhs);
    }
    for (int c = 0; c < nrhs; c++)
        for (int k = n - 1; k >= 0; k--) {
            double s = B[k * nrhs + c];
            for (int j = k + 1; j < n; j++)
                s -= A[k * n + j] * X[j * nrhs + c];
            X[k * nrhs + c] = s / A[k * n + k];
        }
    return 0;
}

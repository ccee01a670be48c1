// Householder QR least squares.
#include "geometry/entity_ops/least_squares.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Applies the reflection I - 2 v v^T / vv, v = (v0, A[k+1 .. m-1][k]), to
// rows k .. m - 1 of a column (entries stride doubles apart).
void reflect_column(const double *A, int n, int m, int k, double v0, double vv, double *col, int stride)
{
    double d = v0 * col[(size_t)k * stride];
    for (int r = k + 1; r < m; r++)
        d += A[(size_t)r * n + k] * col[(size_t)r * stride];
    const double f = 2.0 * d / vv;
    col[(size_t)k * stride] -= f * v0;
    for (int r = k + 1; r < m; r++)
        col[(size_t)r * stride] -= f * A[(size_t)r * n + k];
}

// reflect_column on the nrhs (at most 4) columns of B side by side: each
// column's products and sums are its own, in its own order, so each comes
// out as reflect_column leaves it; the columns' sums overlap.
void reflect_columns(const double *A, int n, int m, int k, double v0, double vv, double *B, int nrhs)
{
    double d[4], f[4];
    for (int c = 0; c < nrhs; c++)
        d[c] = v0 * B[(size_t)k * nrhs + c];
    for (int r = k + 1; r < m; r++) {
        const double a = A[(size_t)r * n + k];
        for (int c = 0; c < nrhs; c++)
            d[c] += a * B[(size_t)r * nrhs + c];
    }
    for (int c = 0; c < nrhs; c++) {
        f[c] = 2.0 * d[c] / vv;
        B[(size_t)k * nrhs + c] -= f[c] * v0;
    }
    for (int r = k + 1; r < m; r++) {
        const double a = A[(size_t)r * n + k];
        for (int c = 0; c < nrhs; c++)
            B[(size_t)r * nrhs + c] -= f[c] * a;
    }
}

typedef double lane_pair __attribute__((vector_size(16)));

lane_pair load_pair(const double *p)
{
    lane_pair v;
    memcpy(&v, p, sizeof v);
    return v;
}

void store_pair(double *p, lane_pair v)
{
    memcpy(p, &v, sizeof v);
}

// The reflections and the back substitution of 2 P columns of B from c
// (rows nrhs doubles apart) into the same columns of X, two columns to a
// lane pair: each lane is multiplied, added and divided as reflect_column
// and the back substitution of one column have it, in the same order. The
// lanes of a block stay in registers down the rows.
template <int P>
void solve_column_block(const double *A, int m, int n, const double *v0, const double *vv, double *B, int nrhs,
                        double *X, int c)
{
    for (int k = 0; k < n; k++) {
        if (!(vv[k] > 0.0))
            continue;
        lane_pair d[P], f[P];
        double *bk = B + (size_t)k * nrhs + c;
        for (int t = 0; t < P; t++)
            d[t] = v0[k] * load_pair(bk + 2 * t);
        for (int r = k + 1; r < m; r++) {
            const double a = A[(size_t)r * n + k], *br = B + (size_t)r * nrhs + c;
            for (int t = 0; t < P; t++)
                d[t] += a * load_pair(br + 2 * t);
        }
        for (int t = 0; t < P; t++) {
            f[t] = 2.0 * d[t] / vv[k];
            store_pair(bk + 2 * t, load_pair(bk + 2 * t) - f[t] * v0[k]);
        }
        for (int r = k + 1; r < m; r++) {
            const double a = A[(size_t)r * n + k];
            double *br = B + (size_t)r * nrhs + c;
            for (int t = 0; t < P; t++)
                store_pair(br + 2 * t, load_pair(br + 2 * t) - f[t] * a);
        }
    }
    for (int k = n - 1; k >= 0; k--) {
        lane_pair s[P];
        for (int t = 0; t < P; t++)
            s[t] = load_pair(B + (size_t)k * nrhs + c + 2 * t);
        for (int j = k + 1; j < n; j++) {
            const double a = A[(size_t)k * n + j], *xj = X + (size_t)j * nrhs + c;
            for (int t = 0; t < P; t++)
                s[t] -= a * load_pair(xj + 2 * t);
        }
        for (int t = 0; t < P; t++)
            store_pair(X + (size_t)k * nrhs + c + 2 * t, s[t] / A[(size_t)k * n + k]);
    }
}

}  // namespace

int factor_least_squares_qr(double *A, int m, int n, double *v0, double *vv)
{
    if (n < 1 || m < n)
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
        v0[k] = A[k * n + k] - alpha;
        // v = (v0, A[k+1..m-1][k]); |v|^2 = 2 norm (norm + |a_kk|).
        vv[k] = v0[k] * v0[k] + (norm * norm - A[k * n + k] * A[k * n + k]);
        A[k * n + k] = alpha;
        if (!(vv[k] > 0.0))
            continue;
        for (int c = k + 1; c < n; c++)
            reflect_column(A, n, m, k, v0[k], vv[k], A + c, n);
    }
    return 0;
}

void solve_factored_least_squares(const double *A, int m, int n, const double *v0, const double *vv, double *B,
                                  int nrhs, double *X)
{
    // Column k of A below its diagonal is final once step k has run, so
    // the reflections reach B in the order and with the values that the
    // factoring had.
    // Up to four right-hand sides (a curve's coordinates) go side by side,
    // each summed in its own order.
    if (nrhs <= 4) {
        for (int k = 0; k < n; k++)
            if (vv[k] > 0.0)
                reflect_columns(A, n, m, k, v0[k], vv[k], B, nrhs);
        for (int k = n - 1; k >= 0; k--) {
            double s[4];
            for (int c = 0; c < nrhs; c++)
                s[c] = B[k * nrhs + c];
            for (int j = k + 1; j < n; j++)
                for (int c = 0; c < nrhs; c++)
                    s[c] -= A[k * n + j] * X[j * nrhs + c];
            for (int c = 0; c < nrhs; c++)
                X[k * nrhs + c] = s[c] / A[k * n + k];
        }
        return;
    }
    // More right-hand sides (many curves' coordinates at once) go in
    // blocks of eight columns and then two, side by side, and an odd last
    // column alone.
    int c = 0;
    for (; c + 8 <= nrhs; c += 8)
        solve_column_block<4>(A, m, n, v0, vv, B, nrhs, X, c);
    for (; c + 2 <= nrhs; c += 2)
        solve_column_block<1>(A, m, n, v0, vv, B, nrhs, X, c);
    for (; c < nrhs; c++) {
        for (int k = 0; k < n; k++)
            if (vv[k] > 0.0)
                reflect_column(A, n, m, k, v0[k], vv[k], B + c, nrhs);
        for (int k = n - 1; k >= 0; k--) {
            double s = B[k * nrhs + c];
            for (int j = k + 1; j < n; j++)
                s -= A[k * n + j] * X[j * nrhs + c];
            X[k * nrhs + c] = s / A[k * n + k];
        }
    }
}

int solve_least_squares_qr(double *A, int m, int n, double *B, int nrhs, double *X)
{
    if (n < 1 || m < n || nrhs < 1)
        return -1;
    std::vector<double> v0((size_t)n), vv((size_t)n);
    if (factor_least_squares_qr(A, m, n, v0.data(), vv.data()) != 0)
        return -1;
    solve_factored_least_squares(A, m, n, v0.data(), vv.data(), B, nrhs, X);
    return 0;
}

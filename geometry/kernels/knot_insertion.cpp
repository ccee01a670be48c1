// Boehm knot insertion on bare arrays.
#include "geometry/kernels/knot_insertion.h"

// Inserts one knot value repeatedly, in place. A bisection finds the span, the poles and knots
// above it move up one slot, and a descending loop blends the affected poles while it shifts their
// knots. Weighted poles are multiplied out before the insertions and divided back once afterwards.
int insert_knot(double *poles, int *n, int p, double *knots, int rational, double *weights, int dim, double x,
                int count)
{
    int nn = *n;
    double *K = knots;
    const double eps = 1e-7 * (K[nn + p - 2] - K[0]);
    int lo = p - 1, hi = nn - 1, mid = (p + nn - 2) / 2;
    while (lo < hi - 1) {
        if (x - eps > K[mid])
            lo = mid;
        else
            hi = mid;
        mid = (lo + hi) / 2;
    }
    const int e = hi;
    if (rational)
        for (int i = 0; i < nn; i++)
            for (int c = 0; c < dim; c++)
                poles[i * dim + c] *= weights[i];
    for (int j = 0; j < count; j++) {
        for (int i = nn - 1; i >= e; i--) {
            for (int c = 0; c < dim; c++)
                poles[(i + 1) * dim + c] = poles[i * dim + c];
            if (rational)
                weights[i + 1] = weights[i];
        }
        for (int i = nn + p - 2; i >= p + e - 1; i--)
            K[i + 1] = K[i];
        // Descending order keeps poles[h - 1] and the lower knots at their old values until read.
        // Degree 2, knots 0 0 1 1, x = 0.25: e = 2, o = 0.75 for h = 2 and 1, and the knots become
        // 0 0 0.25 1 1.
        for (int h = e; h >= e - p + j + 1; h--) {
            const double span = K[h - 1 + p] - K[h - 1];
            // A collapsed span gives 0, which leaves the pole as it is instead of dividing by
            // zero.
            const double o = span < eps ? 0.0 : (K[h - 1 + p] - x) / span;
            for (int c = 0; c < dim; c++)
                poles[h * dim + c] += o * (poles[(h - 1) * dim + c] - poles[h * dim + c]);
            if (rational)
                weights[h] += o * (weights[h - 1] - weights[h]);
            K[h - 1 + p] = K[h + p - 2];
        }
        K[e] = x;
        nn++;
    }
    if (rational)
        for (int i = 0; i < nn; i++)
            for (int c = 0; c < dim; c++)
                poles[i * dim + c] /= weights[i];
    *n = nn;
    return 0;
}

// Knot span search, B-spline basis functions with derivatives (Cox-de Boor
// triangle in place, derivatives by the Leibniz rule) and rational points
// with derivatives. Functions of the caller's arrays: nothing is allocated
// here but for degrees above 15; the basis keeps the reciprocal knot
// differences of the last spans it was asked in.
#include "geometry/kernels/bspline_basis.h"

#include "frame/log/run_log.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

void knot_span_bounds(int n, int k, const double *U, double eps, int *lo, int *hi)
{
    // Skip empty spans at the start and the end (knots repeated beyond the
    // end multiplicity).
    *lo = k;
    if (!(U[k] - U[k - 1] > eps)) {
        *lo = 0;
        for (int i = k; i < n; i++)
            if (U[i] > U[i - 1] + eps) {
                *lo = i;
                break;
            }
    }
    *hi = n - k - 1;
    if (U[n - k] < U[n - k - 1] + eps) {
        for (int i = n - k - 2; i >= *lo; i--)
            if (U[i + 1] > U[i] + eps) {
                *hi = i;
                break;
            }
    }
}

int locate_knot_span(int n, int k, const double *U, double *t, int hint_L, double limit, int snap)
{
    if (k < 1 || n < 2 * k)
        return -1;
    const double R = U[n - 1] - U[0];
    if (!(R > 0.0))
        return -1;
    if (limit > 0.0 && !(*t > U[0] - limit * R && *t < U[n - 1] + limit * R))
        return -1;
    const double eps = 1e-7 * R;
    // The curve lives on U[k-1] .. U[n-k]; a domain no longer than the knot
    // tolerance has no span to evaluate in.
    if (!(U[n - k] - U[k - 1] > eps))
        return -1;
    // A parameter on a knot is shifted a little below it, so that it falls
    // into the span that ends there.
    const double c = *t - 0.01 * eps;

    int lo = k, hi = n - k - 1;
    knot_span_bounds(n, k, U, eps, &lo, &hi);

    // The basis of span L reads U[L-k+1] .. U[L+k]: a span start outside
    // k-1 .. n-k-1 (knots bunched at one end) would read outside the array.
    if (c < U[lo] || hi < lo) {
        if (lo - 1 < k - 1 || lo - 1 > n - k - 1)
            return -1;
        if (snap && std::fabs(*t - U[0]) < 0.001 * eps)
            *t = U[0];
        return lo - 1;
    }
    if (c >= U[hi]) {
        if (hi < k - 1 || hi > n - k - 1)
            return -1;
        if (snap && std::fabs(*t - U[n - 1]) < 0.001 * eps)
            *t = U[n - 1];
        return hi;
    }
    if (hint_L >= lo && hint_L < hi && U[hint_L] <= c && c < U[hint_L + 1])
        return hint_L;
    // Bisection keeps U[lo] <= c < U[hi].
    for (int pass = 0; hi > lo + 2 && pass < n; pass++) {
        int mid = (lo + hi) / 2;
        if (c >= U[mid])
            lo = mid;
        else
            hi = mid;
    }
    const int L = (c >= U[lo + 1]) ? lo + 1 : lo;
    return (L < k - 1 || L > n - k - 1) ? -1 : L;
}

int find_knot_span(int n, int k, const double *U, double t, int *span)
{
    int hint = (*span >= 0) ? *span + k - 1 : -1;
    int L = locate_knot_span(n, k, U, &t, hint, 0.0, 0);
    if (L < 0)
        return -1;
    *span = L - k + 1;
    return 0;
}

namespace {

// Degrees up to this keep the reciprocal knot differences of the spans they
// were last evaluated in; above it they are made for each call.
constexpr int kKeptDegree = 15;
constexpr int kKeptSpans = 8;

// A span's reciprocals, found again by the knot values they were made of
// (bit for bit, so that a vector freed and another put in its place is never
// mistaken for it).
struct kept_reciprocals {
    int k = -1;
    double knots[2 * kKeptDegree];
    double m[kKeptDegree * (kKeptDegree + 1) / 2];
};

// The reciprocals of span L's knot differences in the order the triangle
// takes them: for each order j, first 1 / (U[L + 1] - U[L + 2 - j]), then
// 1 / (U[i + j] - U[i + 1]) for i = L + 2 - j .. L - 1. The same divisions
// of the same knots, so every value is the one the triangle made itself.
void fill_reciprocals(int k, const double *U, int L, double *m)
{
    int n = 0;
    for (int j = 2; j <= k + 1; j++) {
        m[n++] = 1.0 / (U[L + 1] - U[L + 2 - j]);
        for (int i = L + 2 - j; i <= L - 1; i++)
            m[n++] = 1.0 / (U[i + j] - U[i + 1]);
    }
}

// A curve or surface is evaluated many times in one span (sample scans,
// Newton's steps): its k (k + 1) / 2 divisions, which held up the triangle
// (each product waited for its quotient), are made once. The triangle reads
// the knots U[L + 1 - k] .. U[L + k]; those are the key. Degrees above
// kKeptDegree have theirs made in own (k (k + 1) / 2 values).
const double *span_reciprocals(int k, const double *U, int L, std::vector<double> *own)
{
    if (k > kKeptDegree) {
        own->resize(static_cast<size_t>(k) * static_cast<size_t>(k + 1) / 2);
        fill_reciprocals(k, U, L, own->data());
        return own->data();
    }
    thread_local kept_reciprocals kept[kKeptSpans];
    const double *knots = U + L + 1 - k;
    const size_t bytes = 2 * static_cast<size_t>(k) * sizeof(double);
    const size_t slot = ((reinterpret_cast<uintptr_t>(U) >> 3) + static_cast<size_t>(L)) % kKeptSpans;
    kept_reciprocals &e = kept[slot];
    if (e.k == k && std::memcmp(e.knots, knots, bytes) == 0)
        return e.m;
    e.k = k;
    std::memcpy(e.knots, knots, bytes);
    fill_reciprocals(k, U, L, e.m);
    return e.m;
}

// The triangle below for the values alone (nd 0) and with the first
// derivatives (nd 1), the two most asked: the same products and sums in the
// same order, without the loop over the derivative rows (a factor l of 1 is
// left out, which changes no value).
void basis_values_only(int k, const double *U, double t, int L, const double *rec, double *T)
{
    for (int i = 0; i <= k; i++)
        T[i] = 0.0;
    T[k] = 1.0;
    int n = 0;
    for (int j = 2; j <= k + 1; j++) {
        const int c0 = k + 1 - j;
        double r = (U[L + 1] - t) * rec[n++];
        T[c0] = r * T[c0 + 1];
        double q = 1.0 - r;
        for (int i = L + 2 - j; i <= L - 1; i++) {
            const int c = i - (L - k);
            r = (U[i + j] - t) * rec[n++];
            T[c] = q * T[c] + r * T[c + 1];
            q = 1.0 - r;
        }
        T[k] = q * T[k];
    }
}

void basis_first_derivatives(int k, const double *U, double t, int L, const double *rec, double *T)
{
    const int w = k + 1;
    double *D = T + w;
    for (int i = 0; i < 2 * w; i++)
        T[i] = 0.0;
    T[k] = 1.0;
    int n = 0;
    for (int j = 2; j <= k + 1; j++) {
        const int c0 = k + 1 - j;
        double m = rec[n++];
        double r = (U[L + 1] - t) * m;
        D[c0] = r * D[c0 + 1] - m * T[c0 + 1];
        T[c0] = r * T[c0 + 1];
        double mp = m, q = 1.0 - r;
        for (int i = L + 2 - j; i <= L - 1; i++) {
            const int c = i - (L - k);
            m = rec[n++];
            r = (U[i + j] - t) * m;
            D[c] = mp * T[c] + q * D[c] + r * D[c + 1] - m * T[c + 1];
            T[c] = q * T[c] + r * T[c + 1];
            mp = m;
            q = 1.0 - r;
        }
        D[k] = mp * T[k] + q * D[k];
        T[k] = q * T[k];
    }
}

}  // namespace

int eval_bspline_basis_derivs(int k, const double *U, double t, int nd, int s, double *T)
{
    const int w = k + 1;
    const int L = s + k - 1;
    std::vector<double> own;
    const double *rec = span_reciprocals(k, U, L, &own);
    if (nd == 0) {
        basis_values_only(k, U, t, L, rec, T);
        return 0;
    }
    if (nd == 1) {
        basis_first_derivatives(k, U, t, L, rec, T);
        return 0;
    }
    for (int i = 0; i < (nd + 1) * w; i++)
        T[i] = 0.0;
    T[k] = 1.0;
    int n = 0;
    for (int j = 2; j <= k + 1; j++) {
        // Order j (degree j - 1): the non-zero functions occupy columns
        // k + 1 - j .. k. Rows are updated from the highest derivative down
        // so that row l - 1 still holds the previous order's values.
        const int c0 = k + 1 - j;
        double m = rec[n++];
        double r = (U[L + 1] - t) * m;
        for (int l = nd; l >= 1; l--)
            T[l * w + c0] = r * T[l * w + c0 + 1] - l * m * T[(l - 1) * w + c0 + 1];
        T[c0] = r * T[c0 + 1];
        double mp = m, q = 1.0 - r;
        for (int i = L + 2 - j; i <= L - 1; i++) {
            const int c = i - (L - k);
            m = rec[n++];
            r = (U[i + j] - t) * m;
            for (int l = nd; l >= 1; l--)
                T[l * w + c] = l * mp * T[(l - 1) * w + c] + q * T[l * w + c] + r * T[l * w + c + 1] -
                               l * m * T[(l - 1) * w + c + 1];
            T[c] = q * T[c] + r * T[c + 1];
            mp = m;
            q = 1.0 - r;
        }
        for (int l = nd; l >= 1; l--)
            T[l * w + k] = l * mp * T[(l - 1) * w + k] + q * T[l * w + k];
        T[k] = q * T[k];
    }
    return 0;
}

int find_span_and_basis_derivs(int n, int k, const double *U, double t, int nd, double *table, int *span)
{
    int hint = (*span >= 0) ? *span + k - 1 : -1;
    int L = locate_knot_span(n, k, U, &t, hint, 0.0, 1);
    if (L < 0)
        return -1;
    *span = L - k + 1;
    return eval_bspline_basis_derivs(k, U, t, nd, *span, table);
}

int eval_rational_derivatives(const double *poles, const double *weights, int k, int rational, int dim, int nd,
                              const double *T, int s, const double *origin, double *out)
{
    const int w = k + 1;
    if (!rational) {
        for (int l = 0; l <= nd; l++)
            for (int x = 0; x < dim; x++) {
                double sum = 0.0;
                for (int i = 0; i <= k; i++)
                    sum += T[l * w + i] * poles[(s + i) * dim + x];
                out[l * dim + x] = sum;
            }
    } else {
        // The sums of the homogeneous form live in fixed storage: three
        // orders of at most three coordinates and their weights.
        if (dim < 1 || dim > 3)
            return -1;
        if (nd > 2) {
            screen_print("Warning - request for %d derivatives of rational curve not supported\n", nd);
            for (int i = 3 * dim; i < (nd + 1) * dim; i++)
                out[i] = 0.0;
            nd = 2;
        }
        double A[3][3] = {{0.0}}, W[3] = {0.0};
        for (int i = 0; i <= k; i++) {
            const double wi = weights[s + i];
            const double *P = poles + (s + i) * dim;
            for (int l = 0; l <= nd; l++) {
                const double nw = T[l * w + i] * wi;
                W[l] += nw;
                for (int x = 0; x < dim; x++)
                    A[l][x] += nw * P[x];
            }
        }
        if (!(std::fabs(W[0]) >= 1e-12))
            return -1;
        for (int x = 0; x < dim; x++) {
            const double C = A[0][x] / W[0];
            out[x] = C;
            if (nd >= 1) {
                const double C1 = (A[1][x] - W[1] * C) / W[0];
                out[dim + x] = C1;
                if (nd >= 2)
                    out[2 * dim + x] = (A[2][x] - 2.0 * W[1] * C1 - W[2] * C) / W[0];
            }
        }
    }
    if (origin)
        for (int x = 0; x < dim; x++)
            out[x] += origin[x];
    return 0;
}

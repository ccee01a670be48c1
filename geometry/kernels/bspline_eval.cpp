// Knot span search, B-spline basis functions and B-spline curve points.
#include "geometry/kernels/bspline_eval.h"

#include "frame/run/run_log.h"

#include <cmath>
#include <cstdlib>

namespace {

// Basis tables up to this size live on the stack; larger ones (very high
// degrees or derivative orders) come from the heap.
const int kLocalBasis = 128;

// The span L (k[L] <= t < k[L+1]) in which t is evaluated, or -1 when t lies
// more than twice the knot range beyond either end. Parameters beyond the
// first or last non-empty span continue it, and t is snapped onto the end
// knot when it lies within a hair of it. hint, when not negative, is a span
// to try before bisecting; it gives the same span as the search.
int locate_span(int N, int p, const double *k, double *t, int hint)
{
    double R = k[N - 1] - k[0];
    if (!(*t > k[0] - 2.0 * R && *t < k[N - 1] + 2.0 * R))
        return -1;
    double tol = 1e-7 * R;

    // Skip empty spans at either end (knots repeated beyond the clamping).
    int lo = p;
    if (!(k[p] - k[p - 1] > tol)) {
        lo = 0;
        for (int i = p + 1; i < N; i++)
            if (k[i] > k[i - 1] + tol) {
                lo = i;
                break;
            }
    }
    int hi = N - p - 1;
    if (k[hi] + tol > k[hi + 1]) {
        for (int i = N - p - 2; i >= lo; i--)
            if (k[i] + tol < k[i + 1]) {
                hi = i;
                break;
            }
    }

    double c = *t - 0.01 * tol;
    if (c < k[lo]) {
        if (std::fabs(*t - k[0]) < 0.001 * tol)
            *t = k[0];
        return lo - 1;
    }
    if (c >= k[hi]) {
        if (std::fabs(*t - k[N - 1]) < 0.001 * tol)
            *t = k[N - 1];
        return hi;
    }
    if (hint >= lo && hint < hi && k[hint] <= c && c < k[hint + 1])
        return hint;
    for (int round = 0; hi >= lo + 3 && round < N; round++) {
        int mid = (lo + hi) / 2;
        if (c < k[mid])
            hi = mid;
        else
            lo = mid;
    }
    return (c < k[lo + 1]) ? lo : lo + 1;
}

// The basis of span L reads knots L - p + 1 .. L + p: a span outside that
// (an unclamped or damaged vector) would read outside the array.
bool span_inside(int N, int p, int L)
{
    return L >= p - 1 && L + p <= N - 1;
}

// The stored vector starts and ends with degree equal values.
bool clamped(int N, int p, const double *k)
{
    double tol = 1e-7 * (k[N - 1] - k[0]);
    for (int i = 1; i < p; i++)
        if (std::fabs(k[i] - k[0]) > tol || std::fabs(k[N - 1 - i] - k[N - 1]) > tol)
            return false;
    return true;
}

// Fills the basis table of span L at t (Cox-de Boor triangle in place, the
// derivative rows by the Leibniz rule, highest order first so that row
// l - 1 still holds the previous degree's values).
void fill_basis(int p, const double *k, int L, double t, int nd, double *T)
{
    const int w = p + 1;
    for (int i = 0; i < (nd + 1) * w; i++)
        T[i] = 0.0;
    T[p] = 1.0;
    for (int j = 2; j <= p + 1; j++) {
        int c0 = p + 1 - j;
        double m = 1.0 / (k[L + 1] - k[L + 2 - j]);
        double r = (k[L + 1] - t) * m;
        for (int l = nd; l >= 1; l--)
            T[l * w + c0] = r * T[l * w + c0 + 1] - l * m * T[(l - 1) * w + c0 + 1];
        T[c0] = r * T[c0 + 1];
        double mp = m, q = 1.0 - r;
        for (int i = L + 2 - j; i <= L - 1; i++) {
            int c = i - (L - p);
            m = 1.0 / (k[i + j] - k[i + 1]);
            r = (k[i + j] - t) * m;
            for (int l = nd; l >= 1; l--)
                T[l * w + c] = l * mp * T[(l - 1) * w + c] + q * T[l * w + c] +
                               r * T[l * w + c + 1] - l * m * T[(l - 1) * w + c + 1];
            T[c] = q * T[c] + r * T[c + 1];
            mp = m;
            q = 1.0 - r;
        }
        for (int l = nd; l >= 1; l--)
            T[l * w + p] = l * mp * T[(l - 1) * w + p] + q * T[l * w + p];
        T[p] = q * T[p];
    }
}

// Combines the poles first .. first + p with the basis table into the point
// and derivatives up to nd (nd at most 2 when rational).
void combine_poles(const double *poles, const double *weights, int rational, int dim, int p,
                   int first, int nd, const double *T, double *out)
{
    const int w = p + 1;
    if (!rational) {
        for (int r = 0; r <= nd; r++)
            for (int c = 0; c < dim; c++) {
                double s = 0.0;
                for (int j = 0; j <= p; j++)
                    s += T[r * w + j] * poles[(first + j) * dim + c];
                out[r * dim + c] = s;
            }
        return;
    }
    double A[3][3] = {{0}}, W[3] = {0};
    for (int j = 0; j <= p; j++) {
        double wj = weights[first + j];
        const double *P = poles + (first + j) * dim;
        for (int r = 0; r <= nd; r++) {
            double nw = T[r * w + j] * wj;
            W[r] += nw;
            for (int c = 0; c < dim; c++)
                A[r][c] += nw * P[c];
        }
    }
    for (int c = 0; c < dim; c++) {
        double C = A[0][c] / W[0];
        out[c] = C;
        if (nd >= 1) {
            double C1 = (A[1][c] - C * W[1]) / W[0];
            out[dim + c] = C1;
            if (nd >= 2)
                out[2 * dim + c] = (A[2][c] - 2.0 * C1 * W[1] - C * W[2]) / W[0];
        }
    }
}

}  // namespace

int eval_bspline_basis(int nknots, int degree, const double *knots, double t, int nderiv,
                       double *basis, int *first)
{
    if (degree < 1 || nderiv < 0 || nknots < 2 * degree || !clamped(nknots, degree, knots))
        return -1;
    int L = locate_span(nknots, degree, knots, &t, -1);
    if (L < 0 || !span_inside(nknots, degree, L))
        return -1;
    fill_basis(degree, knots, L, t, nderiv, basis);
    *first = L - degree + 1;
    return 0;
}

int eval_bspline_curve_deriv_hinted(const double *poles, int npoles, int degree,
                                    const double *knots, int rational, const double *weights,
                                    int dim, int nderiv, double t, double *out, int *span)
{
    if (degree < 1 || npoles < degree + 1 || nderiv < 0 || dim < 1)
        return -1;
    if (rational && dim > 3)
        return -1;
    int nd = nderiv;
    if (rational && nd > 2) {
        screen_print("Warning - request for %d derivatives of rational curve not supported\n",
                     nderiv);
        for (int i = 3 * dim; i < (nderiv + 1) * dim; i++)
            out[i] = 0.0;
        nd = 2;
    }
    const int nknots = npoles + degree - 1;
    int L = locate_span(nknots, degree, knots, &t, *span);
    if (L < 0 || !span_inside(nknots, degree, L))
        return -1;
    *span = L;

    double local[kLocalBasis];
    size_t size = (size_t)(degree + 1) * (size_t)(nd + 1);
    double *T = local;
    if (size > (size_t)kLocalBasis) {
        T = static_cast<double *>(std::malloc(size * sizeof(double)));
        if (!T)
            return -1;
    }
    fill_basis(degree, knots, L, t, nd, T);
    combine_poles(poles, weights, rational, dim, degree, L - degree + 1, nd, T, out);
    if (T != local)
        std::free(T);
    return 0;
}

int eval_bspline_curve_deriv(const double *poles, int npoles, int degree, const double *knots,
                             int rational, const double *weights, int dim, int nderiv, double t,
                             double *out)
{
    int span = -1;
    return eval_bspline_curve_deriv_hinted(poles, npoles, degree, knots, rational, weights, dim,
                                           nderiv, t, out, &span);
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

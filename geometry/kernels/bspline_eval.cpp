// Knot span search, B-spline basis functions and B-spline curve points.
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/bspline_basis.h"

#include "frame/log/run_log.h"

#include <cmath>
#include <cstdlib>

namespace {

// Basis tables up to this size live on the stack; larger ones (very high
// degrees or derivative orders) come from the heap.
const int kLocalBasis = 128;

// The span L (k[L] <= t < k[L+1]) in which t is evaluated, or -1 when t lies
// more than twice the knot range beyond either end; t is snapped onto an end
// knot when it lies within a hair of it. hint, when not negative, is a span
// to try before bisecting.
int locate_span(int N, int p, const double *k, double *t, int hint)
{
    return locate_knot_span(N, p, k, t, hint, 2.0, 1);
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

// Fills the basis table of span L at t.
void fill_basis(int p, const double *k, int L, double t, int nd, double *T)
{
    eval_bspline_basis_derivs(p, k, t, nd, L - p + 1, T);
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
    int status = eval_rational_derivatives(poles, weights, degree, rational, dim, nd, T,
                                           L - degree + 1, nullptr, out);
    if (T != local)
        std::free(T);
    return status;
}

int eval_bspline_curve_deriv(const double *poles, int npoles, int degree, const double *knots,
                             int rational, const double *weights, int dim, int nderiv, double t,
                             double *out)
{
    int span = -1;
    return eval_bspline_curve_deriv_hinted(poles, npoles, degree, knots, rational, weights, dim,
                                           nderiv, t, out, &span);
}

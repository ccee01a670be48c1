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

int eval_bspline_basis(int nknots, int degree, const double *knots, double t, int nderiv, double *basis, int *first)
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

void init_bspline_basis_walk(bspline_basis_walk *w, int nknots, int degree, const double *knots)
{
    w->nknots = nknots;
    w->degree = degree;
    w->knots = knots;
    w->span = -1;
    w->made = -1;
    w->checked = 0;
    // The inner spans as locate_knot_span bounds them (empty ones at the
    // ends skipped); a parameter inside one of them is found there.
    w->lo = w->hi = 0;
    w->shift = 0;
    const int N = nknots, p = degree;
    if (p < 1 || N < 2 * p || !knots || !(knots[N - 1] - knots[0] > 0.0))
        return;
    const double eps = 1e-7 * (knots[N - 1] - knots[0]);
    int lo = p, hi = N - p - 1;
    knot_span_bounds(N, p, knots, eps, &lo, &hi);
    if (!(knots[N - p] - knots[p - 1] > eps) || hi < lo)
        return;
    w->lo = lo;
    w->hi = hi;
    w->shift = 0.01 * eps;
}

int walk_bspline_basis(bspline_basis_walk *w, double t, double *basis, int *first)
{
    const int p = w->degree, N = w->nknots;
    const double *U = w->knots;
    if (!w->checked || p > kBasisWalkDegree) {
        if (eval_bspline_basis(N, p, U, t, 0, basis, first) != 0)
            return -1;
        w->checked = 1;
        w->span = *first + p - 1;
        return 0;
    }
    // The span of the last parameter or the next one, as the search would
    // find them; else the search.
    const double c = t - w->shift;
    // The end spans too, where the search would find them without moving
    // t: inside the span, and (the last span) not within a hair of the end
    // knot, where the search snaps t onto it.
    auto holds = [&](int S) {
        return S >= w->lo - 1 && S <= w->hi && U[S] <= c && c < U[S + 1] &&
               (S < w->hi || std::fabs(t - U[N - 1]) >= 0.1 * w->shift);
    };
    int L = w->span;
    if (!(w->lo > 0 && holds(L))) {
        if (w->lo > 0 && holds(L + 1))
            L = L + 1;
        else
            L = locate_span(N, p, U, &t, w->span);
    }
    if (L < 0 || !span_inside(N, p, L))
        return -1;
    w->span = L;
    if (w->made != L) {
        // The differences in the order eval_bspline_basis_derivs takes them.
        int n = 0;
        for (int j = 2; j <= p + 1; j++) {
            w->recip[n++] = 1.0 / (U[L + 1] - U[L + 2 - j]);
            for (int i = L + 2 - j; i <= L - 1; i++)
                w->recip[n++] = 1.0 / (U[i + j] - U[i + 1]);
        }
        w->made = L;
    }
    // Cox-de Boor's triangle as eval_bspline_basis_derivs runs it without
    // derivatives, operation for operation.
    // Each level writes its first value before any read: only the last
    // value starts set (no zeros to store).
    double *T = basis;
    T[p] = 1.0;
    int n = 0;
    for (int j = 2; j <= p + 1; j++) {
        const int c0 = p + 1 - j;
        double r = (U[L + 1] - t) * w->recip[n++];
        T[c0] = r * T[c0 + 1];
        double q = 1.0 - r;
        for (int i = L + 2 - j; i <= L - 1; i++) {
            const int c = i - (L - p);
            r = (U[i + j] - t) * w->recip[n++];
            T[c] = q * T[c] + r * T[c + 1];
            q = 1.0 - r;
        }
        T[p] = q * T[p];
    }
    *first = L - p + 1;
    return 0;
}

int eval_bspline_curve_deriv_hinted(const double *poles, int npoles, int degree, const double *knots, int rational,
                                    const double *weights, int dim, int nderiv, double t, double *out, int *span)
{
    if (degree < 1 || npoles < degree + 1 || nderiv < 0 || dim < 1)
        return -1;
    if (rational && dim > 3)
        return -1;
    int nd = nderiv;
    if (rational && nd > 2) {
        screen_print("Warning - request for %d derivatives of rational curve not supported\n", nderiv);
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
    int status = eval_rational_derivatives(poles, weights, degree, rational, dim, nd, T, L - degree + 1, nullptr, out);
    if (T != local)
        std::free(T);
    return status;
}

int eval_bspline_curve_deriv(const double *poles, int npoles, int degree, const double *knots, int rational,
                             const double *weights, int dim, int nderiv, double t, double *out)
{
    int span = -1;
    return eval_bspline_curve_deriv_hinted(poles, npoles, degree, knots, rational, weights, dim, nderiv, t, out, &span);
}

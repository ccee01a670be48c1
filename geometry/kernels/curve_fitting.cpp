// Curve fitting toolkit: parameters, fixed-end least-squares fits, splits
// and knot clean-up.
#include "geometry/kernels/curve_fitting.h"

#include "geometry/entity_ops/least_squares.h"
#include "geometry/kernels/bezier_forms.h"
#include "geometry/kernels/lane_width.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/knots_degree_joins.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double dist2(const double *a, const double *b, int dim)
{
    double s = 0.0;
    for (int x = 0; x < dim; x++)
        s += (a[x] - b[x]) * (a[x] - b[x]);
    return s;
}

// Distance of point b from the chord a c.
double bend_at(const double *a, const double *b, const double *c, int dim)
{
    double ab[3], ac[3], cc = 0.0, ca = 0.0;
    for (int x = 0; x < dim; x++) {
        ab[x] = b[x] - a[x];
        ac[x] = c[x] - a[x];
        cc += ac[x] * ac[x];
        ca += ac[x] * ab[x];
    }
    const double s = (cc > 1e-11) ? ca / cc : 1.0;
    double h = 0.0;
    for (int x = 0; x < dim; x++)
        h += (ab[x] - s * ac[x]) * (ab[x] - s * ac[x]);
    return std::sqrt(h);
}

// The right-hand sides of a fit whose first and last nfixed poles are
// given: the inner points less what the given poles contribute (basis
// values in N, npoints x npoles), m = npoints - 2 rows of dim, stride
// doubles apart (dim when 0).
void free_pole_rhs(const double *N, int npoints, int npoles, const double *points, int dim, int nfixed,
                   const double *poles, double *B, int stride = 0)
{
    if (stride == 0)
        stride = dim;
    for (int k = 0; k < npoints - 2; k++) {
        const double *row = N + (size_t)(k + 1) * npoles;
        for (int x = 0; x < dim; x++) {
            double b = points[(size_t)(k + 1) * dim + x];
            for (int f = 0; f < nfixed; f++)
                b -= row[f] * poles[(size_t)f * dim + x] +
                     row[npoles - 1 - f] * poles[(size_t)(npoles - 1 - f) * dim + x];
            B[(size_t)k * stride + x] = b;
        }
    }
}

// The rows of the free poles (columns nfixed .. npoles - nfixed - 1 of the
// inner rows of N), m x n.
void free_pole_rows(const double *N, int npoints, int npoles, int nfixed, double *A)
{
    const int m = npoints - 2, n = npoles - 2 * nfixed;
    for (int k = 0; k < m; k++)
        for (int c = 0; c < n; c++)
            A[(size_t)k * n + c] = N[(size_t)(k + 1) * npoles + nfixed + c];
}

// The least-squares problem of a fit whose first and last nfixed poles
// are given: rows are the inner points, columns the free poles, right-hand
// sides the points less what the given poles contribute.
int solve_free_poles(const std::vector<double> &N, int npoints, int npoles, const double *points, int dim, int nfixed,
                     double *poles)
{
    const int m = npoints - 2, n = npoles - 2 * nfixed;
    if (n <= 0)
        return 0;
    if (m < n)
        return -1;
    std::vector<double> A((size_t)m * n), B((size_t)m * dim), X((size_t)n * dim);
    free_pole_rows(N.data(), npoints, npoles, nfixed, A.data());
    free_pole_rhs(N.data(), npoints, npoles, points, dim, nfixed, poles, B.data());
    if (solve_least_squares_qr(A.data(), m, n, B.data(), dim, X.data()) != 0)
        return -1;
    for (int c = 0; c < n; c++)
        for (int x = 0; x < dim; x++)
            poles[(size_t)(nfixed + c) * dim + x] = X[(size_t)c * dim + x];
    return 0;
}

// A Bezier fit's basis rows and their factoring, kept for the next fits at
// the same parameters (compared bit for bit): a run fits thousands of conic
// segments at one set of local parameters, and making and factoring the
// rows cost more than solving for each segment's points. The last few
// parameter sets are kept.
struct kept_bezier_rows {
    int npoints = -1, npoles = -1, nfixed = -1, status = -1;
    std::vector<double> params, N, A, v0, vv;
};

const int kKeptRowSets = 4;

const kept_bezier_rows &bezier_fit_rows(const double *params, int npoints, int npoles, int nfixed)
{
    static kept_bezier_rows kept[kKeptRowSets];
    static int next = 0;
    for (const kept_bezier_rows &k : kept)
        if (k.npoints == npoints && k.npoles == npoles && k.nfixed == nfixed &&
            std::memcmp(k.params.data(), params, sizeof(double) * (size_t)npoints) == 0)
            return k;
    kept_bezier_rows &k = kept[next];
    next = (next + 1) % kKeptRowSets;
    k.npoints = npoints;
    k.npoles = npoles;
    k.nfixed = nfixed;
    k.params.assign(params, params + npoints);
    k.N.assign((size_t)npoints * npoles, 0.0);
    for (int i = 1; i < npoints - 1; i++)
        bernstein_row(params[i], npoles - 1, &k.N[(size_t)i * npoles]);
    const int m = npoints - 2, n = npoles - 2 * nfixed;
    k.status = 0;
    if (n > 0) {
        k.status = -1;
        if (m >= n) {
            k.A.assign((size_t)m * n, 0.0);
            k.v0.assign((size_t)n, 0.0);
            k.vv.assign((size_t)n, 0.0);
            free_pole_rows(k.N.data(), npoints, npoles, nfixed, k.A.data());
            k.status = factor_least_squares_qr(k.A.data(), m, n, k.v0.data(), k.vv.data());
        }
    }
    return k;
}

}  // namespace

// Raised degree by degree (B_e^r = (1 - t) B_e^(r-1) + t B_(e-1)^(r-1)):
// no powers, and every value a sum of non-negative terms for t in [0, 1].
void bernstein_row(double t, int d, double *B)
{
    const double s = 1.0 - t;
    B[0] = 1.0;
    for (int r = 1; r <= d; r++) {
        double below = 0.0;
        for (int e = 0; e < r; e++) {
            const double b = B[e];
            B[e] = below + s * b;
            below = t * b;
        }
        B[r] = below;
    }
}

namespace {

void copy_ends(const double *points, int npoints, int npoles, int dim, double *poles)
{
    for (int x = 0; x < dim; x++) {
        poles[x] = points[x];
        poles[(size_t)(npoles - 1) * dim + x] = points[(size_t)(npoints - 1) * dim + x];
    }
}

// |sum over k >= 4 of c_k s^k|, the part of a power-form curve beyond its
// cubic.
double cubic_remainder(const double *c, int npoles, int dim, double s)
{
    double r[3] = {0, 0, 0}, sk = s * s * s * s;
    for (int k = 4; k < npoles; k++, sk *= s)
        for (int x = 0; x < dim; x++)
            r[x] += c[k * dim + x] * sk;
    return std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
}

// The power form re-expanded about s: new c_m = sum_k C(k, m) c_k s^(k-m).
void taylor_shift(double *c, int npoles, int dim, double s)
{
    // Repeated synthetic division (Horner's scheme), exact in the binomials.
    for (int i = 0; i < npoles - 1; i++)
        for (int k = npoles - 2; k >= i; k--)
            for (int x = 0; x < dim; x++)
                c[k * dim + x] += s * c[(k + 1) * dim + x];
}

void remove_knot(int *nknots, double *knots, int i)
{
    for (int j = i; j < *nknots - 1; j++)
        knots[j] = knots[j + 1];
    (*nknots)--;
}

// 1 when an inner parameter lies strictly between a and b; *from is where
// the search starts and is left at the first parameter above a.
int has_param_between(const double *params, int npoints, int *from, double a, double b)
{
    int j = *from;
    while (j <= npoints - 2 && params[j] <= a)
        j++;
    *from = j;
    return j <= npoints - 2 && params[j] < b;
}

}  // namespace

void calc_chord_parameters(int npoints, const double *points, int dim, double *params)
{
    if (npoints < 1)
        return;
    params[0] = 0.0;
    if (npoints < 2)
        return;
    double h_prev = 0.0;
    for (int i = 1; i <= npoints - 2; i++) {
        const double *a = points + (size_t)(i - 1) * dim, *b = a + dim, *c = b + dim;
        const double h = bend_at(a, b, c, dim);
        params[i] = params[i - 1] + std::sqrt(dist2(a, b, dim)) + (i == 1 ? 2.0 : 1.0) * h + h_prev;
        h_prev = h;
    }
    const double *a = points + (size_t)(npoints - 2) * dim;
    params[npoints - 1] = params[npoints - 2] + std::sqrt(dist2(a, a + dim, dim)) + 2.0 * h_prev;
}

int fit_bezier_fixed_ends(const double *points, int npoints, const double *params, int dim, int npoles, double *poles)
{
    if (npoles < 2 || npoints < 2 || dim < 1)
        return -1;
    copy_ends(points, npoints, npoles, dim, poles);
    if (npoles == 2)
        return 0;
    if (npoints < npoles)
        return -1;
    return fit_bezier_free_poles(points, npoints, params, dim, npoles, 1, poles);
}

int fit_bezier_free_poles(const double *points, int npoints, const double *params, int dim, int npoles, int nfixed,
                          double *poles)
{
    return fit_bezier_free_poles_sets(points, 1, npoints, params, dim, npoles, nfixed, poles);
}

namespace {
// solve_factored_least_squares on many right-hand sides, four columns to a
// lane quad, for processors that have them: each lane is multiplied,
// added and divided as that solve has a column alone, in the same order,
// so each column comes out the same. Columns go sixteen at a time, then
// four; nrhs must be a multiple of four (the caller pads B with zero
// columns).
typedef double lane_quad __attribute__((vector_size(32)));

template <typename L, int W, int Q>
__attribute__((always_inline)) inline void solve_lane_block(const double *A, int m, int n, const double *v0,
                                                            const double *vv, double *B, int nrhs, double *X, int c)
{
    for (int k = 0; k < n; k++) {
        if (!(vv[k] > 0.0))
            continue;
        L d[Q], f[Q];
        double *bk = B + (size_t)k * nrhs + c;
        for (int t = 0; t < Q; t++) {
            L b;
            std::memcpy(&b, bk + W * t, sizeof b);
            d[t] = v0[k] * b;
        }
        for (int r = k + 1; r < m; r++) {
            const double a = A[(size_t)r * n + k], *br = B + (size_t)r * nrhs + c;
            for (int t = 0; t < Q; t++) {
                L b;
                std::memcpy(&b, br + W * t, sizeof b);
                d[t] += a * b;
            }
        }
        for (int t = 0; t < Q; t++) {
            f[t] = 2.0 * d[t] / vv[k];
            L b;
            std::memcpy(&b, bk + W * t, sizeof b);
            b = b - f[t] * v0[k];
            std::memcpy(bk + W * t, &b, sizeof b);
        }
        for (int r = k + 1; r < m; r++) {
            const double a = A[(size_t)r * n + k];
            double *br = B + (size_t)r * nrhs + c;
            for (int t = 0; t < Q; t++) {
                L b;
                std::memcpy(&b, br + W * t, sizeof b);
                b = b - f[t] * a;
                std::memcpy(br + W * t, &b, sizeof b);
            }
        }
    }
    for (int k = n - 1; k >= 0; k--) {
        L s[Q];
        for (int t = 0; t < Q; t++)
            std::memcpy(&s[t], B + (size_t)k * nrhs + c + W * t, sizeof s[t]);
        for (int j = k + 1; j < n; j++) {
            const double a = A[(size_t)k * n + j], *xj = X + (size_t)j * nrhs + c;
            for (int t = 0; t < Q; t++) {
                L x;
                std::memcpy(&x, xj + W * t, sizeof x);
                s[t] -= a * x;
            }
        }
        for (int t = 0; t < Q; t++) {
            const L x = s[t] / A[(size_t)k * n + k];
            std::memcpy(X + (size_t)k * nrhs + c + W * t, &x, sizeof x);
        }
    }
}

__attribute__((target("avx"))) void solve_in_quads(const double *A, int m, int n, const double *v0, const double *vv,
                                                   double *B, int nrhs, double *X)
{
    int c = 0;
    for (; c + 16 <= nrhs; c += 16)
        solve_lane_block<lane_quad, 4, 4>(A, m, n, v0, vv, B, nrhs, X, c);
    for (; c + 4 <= nrhs; c += 4)
        solve_lane_block<lane_quad, 4, 1>(A, m, n, v0, vv, B, nrhs, X, c);
}

// The same eight columns to a lane octet, every product and sum kept apart
// (no fused multiply-add, which the wider lanes' instructions would
// otherwise offer); nrhs must be a multiple of eight.
typedef double lane_octet __attribute__((vector_size(64)));

OCTETS_UNFUSED void solve_in_octets(const double *A, int m, int n, const double *v0, const double *vv, double *B,
                                    int nrhs, double *X)
{
    int c = 0;
    for (; c + 16 <= nrhs; c += 16)
        solve_lane_block<lane_octet, 8, 2>(A, m, n, v0, vv, B, nrhs, X, c);
    for (; c + 8 <= nrhs; c += 8)
        solve_lane_block<lane_octet, 8, 1>(A, m, n, v0, vv, B, nrhs, X, c);
}

// The right-hand sides of the sets side by side (see free_pole_rhs): B
// holds the inner points in its columns, F the given poles, first and last
// of each pair f in rows 2 f and 2 f + 1 of width doubles; each row of B
// then loses what the given poles contribute, W columns at a time, each
// lane subtracting as free_pole_rhs subtracts for a column alone.
template <typename L, int W>
__attribute__((always_inline)) inline void rhs_in_lanes(const double *N, int m, int npoles, int nfixed, const double *F,
                                                        int width, double *B)
{
    for (int k = 0; k < m; k++) {
        const double *row = N + (size_t)(k + 1) * npoles;
        double *bk = B + (size_t)k * width;
        for (int c = 0; c < width; c += W) {
            L b;
            std::memcpy(&b, bk + c, sizeof b);
            for (int f = 0; f < nfixed; f++) {
                L first, last;
                std::memcpy(&first, F + (size_t)(2 * f) * width + c, sizeof first);
                std::memcpy(&last, F + (size_t)(2 * f + 1) * width + c, sizeof last);
                b -= row[f] * first + row[npoles - 1 - f] * last;
            }
            std::memcpy(bk + c, &b, sizeof b);
        }
    }
}

__attribute__((target("avx"))) void rhs_in_quads(const double *N, int m, int npoles, int nfixed, const double *F,
                                                 int width, double *B)
{
    rhs_in_lanes<lane_quad, 4>(N, m, npoles, nfixed, F, width, B);
}

OCTETS_UNFUSED void rhs_in_octets(const double *N, int m, int npoles, int nfixed, const double *F, int width, double *B)
{
    rhs_in_lanes<lane_octet, 8>(N, m, npoles, nfixed, F, width, B);
}

// The inner points of the sets into the rows of B and their given poles
// into the rows of F, set s in columns s dim .. s dim + dim - 1, the
// columns past the last set zero.
void gather_sets(const double *points, int nsets, int npoints, int dim, int npoles, int nfixed, const double *poles,
                 int width, double *B, double *F)
{
    const int m = npoints - 2, columns = nsets * dim;
    for (int k = 0; k < m; k++) {
        double *bk = B + (size_t)k * width;
        for (int set = 0; set < nsets; set++)
            std::memcpy(bk + (size_t)set * dim, points + ((size_t)set * npoints + k + 1) * dim, sizeof(double) * dim);
        for (int c = columns; c < width; c++)
            bk[c] = 0.0;
    }
    for (int f = 0; f < nfixed; f++) {
        double *first = F + (size_t)(2 * f) * width, *last = first + width;
        for (int set = 0; set < nsets; set++) {
            const double *own = poles + (size_t)set * npoles * dim;
            std::memcpy(first + (size_t)set * dim, own + (size_t)f * dim, sizeof(double) * dim);
            std::memcpy(last + (size_t)set * dim, own + (size_t)(npoles - 1 - f) * dim, sizeof(double) * dim);
        }
        for (int c = columns; c < width; c++)
            first[c] = last[c] = 0.0;
    }
}

}  // namespace

int lane_width()
{
    static const int width = __builtin_cpu_supports("avx512f") ? 8 : __builtin_cpu_supports("avx") ? 4 : 2;
    return width;
}

int fit_bezier_free_poles_sets(const double *points, int nsets, int npoints, const double *params, int dim, int npoles,
                               int nfixed, double *poles)
{
    const int d = npoles - 1;
    if (d < 1 || npoints < 2 || nfixed < 1 || nsets < 1)
        return -1;
    const int m = npoints - 2, n = npoles - 2 * nfixed;
    if (n <= 0)
        return 0;
    if (dim < 1)
        return -1;
    const kept_bezier_rows &rows = bezier_fit_rows(params, npoints, npoles, nfixed);
    if (rows.status != 0)
        return -1;
    // The sets' right-hand sides side by side, set s in columns s dim ..
    // s dim + dim - 1: the reflections and the back substitution treat each
    // column alone, so each set's poles are those it has fitted by itself.
    // The work arrays are kept from call to call (every face of a part
    // fits its patches here) and filled before they are read.
    // Many columns go four to a lane quad or eight to a lane octet where
    // the processor has them, the columns padded with zeros to a multiple
    // of the lanes (the padding's sums are zeros and touch no other column).
    const int columns = nsets * dim, lanes = columns >= 8 ? lane_width() : 2;
    const int width = lanes > 2 ? (columns + lanes - 1) / lanes * lanes : columns;
    // With lanes the right-hand sides are worked out row by row across the
    // sets, from the points and given poles gathered into rows.
    static thread_local std::vector<double> work;
    const size_t need = (size_t)m * width + (size_t)n * width + (lanes > 2 ? (size_t)2 * nfixed * width : 0);
    if (work.size() < need)
        work.resize(need);
    double *B = work.data(), *X = B + (size_t)m * width, *F = X + (size_t)n * width;
    if (lanes > 2) {
        gather_sets(points, nsets, npoints, dim, npoles, nfixed, poles, width, B, F);
        if (lanes == 8)
            rhs_in_octets(rows.N.data(), m, npoles, nfixed, F, width, B);
        else
            rhs_in_quads(rows.N.data(), m, npoles, nfixed, F, width, B);
    } else {
        for (int set = 0; set < nsets; set++)
            free_pole_rhs(rows.N.data(), npoints, npoles, points + (size_t)set * npoints * dim, dim, nfixed,
                          poles + (size_t)set * npoles * dim, B + (size_t)set * dim, width);
    }
    if (lanes == 8)
        solve_in_octets(rows.A.data(), m, n, rows.v0.data(), rows.vv.data(), B, width, X);
    else if (lanes == 4)
        solve_in_quads(rows.A.data(), m, n, rows.v0.data(), rows.vv.data(), B, width, X);
    else
        solve_factored_least_squares(rows.A.data(), m, n, rows.v0.data(), rows.vv.data(), B, width, X);
    for (int set = 0; set < nsets; set++)
        for (int c = 0; c < n; c++)
            for (int x = 0; x < dim; x++)
                poles[((size_t)set * npoles + nfixed + c) * dim + x] = X[(size_t)c * width + set * dim + x];
    return 0;
}

void correct_fit_parameters(const double *poles, int npoles, int npoints, const double *points, int dim, double *params,
                            double *max_step, double *max_err2)
{
    *max_step = 0.0;
    *max_err2 = 0.0;
    std::vector<double> B((size_t)2 * dim);
    for (int i = 0; i < npoints; i++) {
        eval_bezier_deriv(poles, npoles - 1, dim, params[i], B.data());
        double rd = 0.0, dd = 0.0, e = 0.0;
        for (int x = 0; x < dim; x++) {
            const double r = points[(size_t)i * dim + x] - B[x];
            rd += r * B[dim + x];
            dd += B[dim + x] * B[dim + x];
            e += r * r;
        }
        const double c = (dd > 0.0) ? rd / dd : 0.0;
        if (e > *max_err2)
            *max_err2 = e;
        if (std::fabs(c) > *max_step)
            *max_step = std::fabs(c);
        const double t = params[i] + c;
        if ((c > 0.0 && i < npoints - 1 && t < params[i + 1]) || (c < 0.0 && i > 0 && t > params[i - 1]))
            params[i] = t;
    }
}

void find_bezier_split_params(const double *poles, int npoles, double tol, int dim, int *nsplit, double *splits)
{
    int pos[101];
    int n = 0;
    pos[n++] = 0;
    double c[3 * 64];
    std::vector<double> big;
    double *coef = c;
    if (npoles * dim > 3 * 64) {
        big.resize((size_t)npoles * dim);
        coef = big.data();
    }
    convert_bezier_to_power_basis(poles, npoles - 1, dim, coef);
    const double limit = 2.0 * tol;
    int L = 0;
    double s = 0.0;
    for (int p = 1; p <= 100; p++) {
        s += 0.01;
        if (cubic_remainder(coef, npoles, dim, s) > limit) {
            if (L + 1 < p) {
                p--;
                s -= 0.01;
            }
            pos[n++] = p;
            L = p;
            taylor_shift(coef, npoles, dim, s);
            s = 0.0;
        }
    }
    const double r = cubic_remainder(coef, npoles, dim, s);
    if (L >= 99) {
        pos[n - 1] = 100;
    } else if (n == 1) {
        pos[n++] = 100;
    } else {
        const int V = pos[n - 2];
        if (101 - L > L - V) {
            pos[n++] = 100;
        } else {
            // The last piece is short: move the last split back towards
            // the middle of the last two pieces while the piece before
            // still holds the tolerance.
            int b = (100 + V) / 2;
            if (b > L - 1)
                b = L - 1;
            int stopped = 0;
            for (int m = L - 1; m >= b; m--) {
                if (r + cubic_remainder(coef, npoles, dim, 0.01 * (L - m)) > limit) {
                    pos[n - 1] = m + 1;
                    stopped = 1;
                    break;
                }
            }
            if (!stopped)
                pos[n - 1] = b;
            pos[n++] = 100;
        }
    }
    for (int i = 0; i < n; i++)
        splits[i] = pos[i] / 100.0;
    *nsplit = n;
}

void remove_empty_knot_spans(int *nknots, double *knots, int npoints, const double *params)
{
    // 1: knots whose neighbours hold no parameter between them.
    int from = 1;
    for (int i = 1; i < *nknots - 1;) {
        if (!has_param_between(params, npoints, &from, knots[i - 1], knots[i + 1]))
            remove_knot(nknots, knots, i);
        else
            i++;
    }
    // 2: a knot with no parameter before it moves onto the hundredth just
    // past the next parameter.
    for (int i = 1; i < *nknots - 1; i++) {
        int j = 1;
        if (has_param_between(params, npoints, &j, knots[i - 1], knots[i]))
            continue;
        int k = 1;
        while (k <= npoints - 2 && params[k] < knots[i])
            k++;
        const double t = (k <= npoints - 2) ? params[k] : params[npoints - 1];
        const int b = (int)(100.0 * t + 1.0);
        if (b > 100) {
            knots[i] = 1.0;
            *nknots = i + 1;
            break;
        }
        const double shift = b / 100.0 - knots[i];
        knots[i] = b / 100.0;
        if (i > 1)
            knots[i - 1] += 0.5 * shift;
        while (i + 1 < *nknots - 1 && knots[i + 1] < knots[i])
            remove_knot(nknots, knots, i + 1);
    }
    // 3: trailing knots beyond the last inner parameter.
    const double last = (npoints >= 3) ? params[npoints - 2] : 0.0;
    for (int tries = (*nknots - 2 + 1) / 2; tries > 0 && *nknots > 2 && knots[*nknots - 2] > last; tries--)
        remove_knot(nknots, knots, *nknots - 2);
    // 4: no more knots than the points can carry.
    while (*nknots > npoints - 2 && *nknots > 2) {
        int best = 1;
        for (int i = 2; i < *nknots - 1; i++)
            if (knots[i + 1] - knots[i - 1] < knots[best + 1] - knots[best - 1])
                best = i;
        remove_knot(nknots, knots, best);
    }
}

void make_knot_vector_with_multiplicity(int n, const double *values, int end_mult, int inner_mult, int *nknots,
                                        double **knots)
{
    *nknots = 0;
    *knots = nullptr;
    if (n < 2 || end_mult < 0 || inner_mult < 0)
        return;
    const int count = inner_mult * (n - 2) + 2 * end_mult;
    const size_t size = sizeof(double) * (size_t)(count > 0 ? count : 1);
    double *k = static_cast<double *>(std::malloc(size));
    if (!k)
        return;
    int c = 0;
    for (int i = 0; i < n; i++) {
        const int times = (i == 0 || i == n - 1) ? end_mult : inner_mult;
        for (int r = 0; r < times; r++)
            k[c++] = values[i];
    }
    *nknots = count;
    *knots = k;
}

int fit_bspline_least_squares(int npoints, const double *points, const double *params, int degree, int dim, int nknots,
                              const double *knots, int npoles, double *poles)
{
    if (degree < 1 || dim < 1 || npoints < 2 || npoles < 2 || npoles != nknots - degree + 1)
        return -1;
    std::vector<double> N((size_t)npoints * npoles, 0.0), basis((size_t)degree + 1);
    for (int k = 1; k <= npoints - 2; k++) {
        int first = 0;
        if (eval_bspline_basis(nknots, degree, knots, params[k], 0, basis.data(), &first) != 0 || first < 0 ||
            first + degree >= npoles)
            return -1;
        for (int j = 0; j <= degree; j++)
            N[(size_t)k * npoles + first + j] = basis[j];
    }
    copy_ends(points, npoints, npoles, dim, poles);
    return solve_free_poles(N, npoints, npoles, points, dim, 1, poles);
}

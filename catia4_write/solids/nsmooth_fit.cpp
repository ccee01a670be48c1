// How far the nsmooth refinement's edge curve strays from its 3D edge, and
// the refit of one segment onto the edge: the guards that keep a pass of the
// second half from bending the curve off the edge it stands for.
#include "catia4_write/solids/nsmooth_work.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

// Samples a segment is judged at, ends included.
const int kOffSamples = 8;

// The (u, v) of the rational Bezier segment from pole a (degree d) at s.
void segment_point(const nsmooth_work *w, int a, double s, double uv[2])
{
    const int d = w->d;
    std::vector<double> h(3 * (size_t)(d + 1));
    double *q = h.data();
    for (int i = 0; i <= d; i++) {
        const double wt = w->weights ? w->weights[a + i] : 1.0;
        q[3 * i] = wt * w->poles[2 * (a + i)];
        q[3 * i + 1] = wt * w->poles[2 * (a + i) + 1];
        q[3 * i + 2] = wt;
    }
    for (int r = 1; r <= d; r++)
        for (int i = 0; i + r <= d; i++)
            for (int c = 0; c < 3; c++)
                q[3 * i + c] = (1 - s) * q[3 * i + c] + s * q[3 * (i + 1) + c];
    uv[0] = q[0] / q[2];
    uv[1] = q[1] / q[2];
}

double bernstein(int d, int i, double s)
{
    double b = 1;
    for (int k = 1; k <= i; k++)
        b = b * (d - i + k) / k;
    return b * std::pow(s, i) * std::pow(1 - s, d - i);
}

// The inner poles of the polynomial segment from pole a, its ends held,
// fitted by least squares to the points F (u, v pairs) at the segment
// parameters s. With T (unit tangents of the target at F) a miss along
// the tangent weighs lam against one across it, so that a foot matched to
// the wrong segment parameter pulls the curve little off its way; -1 when
// the system is singular.
int fit_inner_poles(nsmooth_work *w, int a, const std::vector<double> &F, const std::vector<double> &T,
                    const std::vector<double> &s, double lam)
{
    const int d = w->d, m = 2 * (d - 1);
    std::vector<double> A((size_t)(m * m), 0.0), rhs((size_t)m, 0.0);
    const double *P0 = &w->poles[2 * a], *Pd = &w->poles[2 * (a + d)];
    for (size_t k = 0; k < s.size(); k++) {
        const double b0 = bernstein(d, 0, s[k]), bd = bernstein(d, d, s[k]);
        const double r[2] = {F[2 * k] - b0 * P0[0] - bd * Pd[0], F[2 * k + 1] - b0 * P0[1] - bd * Pd[1]};
        const double t[2] = {T[2 * k], T[2 * k + 1]}, n[2] = {-t[1], t[0]};
        double M[2][2];
        for (int p = 0; p < 2; p++)
            for (int q = 0; q < 2; q++)
                M[p][q] = n[p] * n[q] + lam * t[p] * t[q];
        for (int i = 0; i < d - 1; i++) {
            const double bi = bernstein(d, i + 1, s[k]);
            for (int j = 0; j < d - 1; j++) {
                const double bij = bi * bernstein(d, j + 1, s[k]);
                for (int p = 0; p < 2; p++)
                    for (int q = 0; q < 2; q++)
                        A[(size_t)((2 * i + p) * m + 2 * j + q)] += bij * M[p][q];
            }
            for (int p = 0; p < 2; p++)
                rhs[(size_t)(2 * i + p)] += bi * (M[p][0] * r[0] + M[p][1] * r[1]);
        }
    }
    // Gaussian elimination with partial pivoting: the system is small.
    for (int c = 0; c < m; c++) {
        int p = c;
        for (int r = c + 1; r < m; r++)
            if (std::fabs(A[(size_t)(r * m + c)]) > std::fabs(A[(size_t)(p * m + c)]))
                p = r;
        if (!(std::fabs(A[(size_t)(p * m + c)]) > 1e-14))
            return -1;
        if (p != c) {
            for (int j = 0; j < m; j++)
                std::swap(A[(size_t)(p * m + j)], A[(size_t)(c * m + j)]);
            std::swap(rhs[(size_t)p], rhs[(size_t)c]);
        }
        for (int r = c + 1; r < m; r++) {
            const double f = A[(size_t)(r * m + c)] / A[(size_t)(c * m + c)];
            for (int j = c; j < m; j++)
                A[(size_t)(r * m + j)] -= f * A[(size_t)(c * m + j)];
            rhs[(size_t)r] -= f * rhs[(size_t)c];
        }
    }
    std::vector<double> x((size_t)m);
    for (int r = m - 1; r >= 0; r--) {
        double sum = rhs[(size_t)r];
        for (int j = r + 1; j < m; j++)
            sum -= A[(size_t)(r * m + j)] * x[(size_t)j];
        x[(size_t)r] = sum / A[(size_t)(r * m + r)];
    }
    std::copy(x.begin(), x.end(), w->poles + 2 * (a + 1));
    return 0;
}

// s moved by one Newton step toward the foot of F on the polynomial
// segment from pole a, kept inside (0, 1).
double correct_parameter(const nsmooth_work *w, int a, const double F[2], double s)
{
    const int d = w->d;
    const double *P = &w->poles[2 * a];
    double B[2] = {0, 0}, D1[2] = {0, 0}, D2[2] = {0, 0};
    for (int c = 0; c < 2; c++) {
        for (int i = 0; i <= d; i++)
            B[c] += bernstein(d, i, s) * P[2 * i + c];
        for (int i = 0; i < d; i++)
            D1[c] += d * bernstein(d - 1, i, s) * (P[2 * (i + 1) + c] - P[2 * i + c]);
        for (int i = 0; i + 1 < d; i++)
            D2[c] +=
                d * (d - 1) * bernstein(d - 2, i, s) * (P[2 * (i + 2) + c] - 2 * P[2 * (i + 1) + c] + P[2 * i + c]);
    }
    const double e[2] = {B[0] - F[0], B[1] - F[1]};
    const double g = e[0] * D1[0] + e[1] * D1[1];
    const double h = D1[0] * D1[0] + D1[1] * D1[1] + e[0] * D2[0] + e[1] * D2[1];
    if (!(h > 0))
        return s;
    return std::fmin(1 - 1e-9, std::fmax(1e-9, s - g / h));
}

}  // namespace

double nsmooth_segment_off(nsmooth_work *w, int a)
{
    if (a < 0 || a + w->d > w->n - 1)
        return 0;
    double worst = 0;
    for (int k = 0; k <= kOffSamples; k++) {
        double uv[2], X[3], foot[3], t = 0, dist = 0;
        segment_point(w, a, (double)k / kOffSamples, uv);
        if (eval_gco_surface(w->entries, w->surf_id, 1, uv, X) != 0 ||
            project_point_to_gco_curve(w->entries, w->curve_id, X, foot, &t, &dist) != 0)
            return HUGE_VAL;
        worst = std::fmax(worst, std::sqrt((X[0] - foot[0]) * (X[0] - foot[0]) + (X[1] - foot[1]) * (X[1] - foot[1]) +
                                           (X[2] - foot[2]) * (X[2] - foot[2])));
    }
    return worst;
}

double nsmooth_off(nsmooth_work *w, int from, int to)
{
    const int d = w->d;
    from = from < 0 ? 0 : from;
    double worst = 0;
    for (int a = from; a < to && a + d <= w->n - 1; a += d)
        worst = std::fmax(worst, nsmooth_segment_off(w, a));
    return worst;
}

bool nsmooth_spoiled(const nsmooth_work *w, double before, double after)
{
    return after > w->keep_tol && after > before;
}

int nsmooth_refit_segment(nsmooth_work *w, int a)
{
    const int d = w->d;
    if (d < 2 || a < 0 || a + d > w->n - 1)
        return -1;
    if (w->weights)
        for (int i = 0; i <= d; i++)
            if (w->weights[a + i] != 1.0)
                return -1;
    const double ta = w->param[(size_t)a], tb = w->param[(size_t)(a + d)];
    if (!(ta != tb))
        return -1;
    // The feet of the edge on the surface at evenly spaced edge parameters,
    // each sought from the segment's own point there.
    const int samples = 4 * d;
    std::vector<double> F, s;
    for (int k = 1; k < samples; k++) {
        const double sk = (double)k / samples, t = ta + sk * (tb - ta);
        double X[3], uv[2], out9[9];
        segment_point(w, a, sk, uv);
        if (eval_gco_curve(w->entries, w->curve_id, 1, &t, 0, X) != 0 ||
            project_point_to_gco_surface(X, w->entries, w->surf_id, w->tau, 1, 0, out9, uv) != 0)
            return -1;
        F.insert(F.end(), {uv[0], uv[1]});
        s.push_back(sk);
    }
    // Unit tangents of the target at the feet, from their neighbours.
    std::vector<double> T(F.size());
    const size_t nf = s.size();
    for (size_t k = 0; k < nf; k++) {
        const size_t lo = k == 0 ? 0 : k - 1, hi = k + 1 < nf ? k + 1 : k;
        const double du = F[2 * hi] - F[2 * lo], dv = F[2 * hi + 1] - F[2 * lo + 1], len = std::hypot(du, dv);
        if (!(len > 0))
            return -1;
        T[2 * k] = du / len;
        T[2 * k + 1] = dv / len;
    }
    // The edge's parameter is not the segment's: a plain fit first, then
    // fits that weigh misses along the tangent little, each foot's segment
    // parameter corrected toward its nearest point between them.
    std::vector<double> saved(w->poles + 2 * (a + 1), w->poles + 2 * (a + d));
    for (int round = 0; round < 8; round++) {
        if (fit_inner_poles(w, a, F, T, s, round == 0 ? 1.0 : 1e-3) != 0) {
            std::copy(saved.begin(), saved.end(), w->poles + 2 * (a + 1));
            return -1;
        }
        for (size_t k = 0; k < nf; k++)
            s[k] = correct_parameter(w, a, &F[2 * k], s[k]);
    }
    return 0;
}

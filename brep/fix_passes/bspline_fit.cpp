// The B-spline fit of an edge curve: sample parameters by curve kind, knots
// from the turning of the tangent, poles estimated from curve points, then
// the massage onto the curve and its surfaces.
#include "brep/fix_passes/bspline_fit.h"

#include "brep/fix_passes/bspline_massage.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bspline_eval.h"
#include "platform/os/vec3.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The turning step by degree and continuity.
double bf_turn_step(int degree, int cont)
{
    if (cont < degree) {
        if (degree <= 3)
            return 0.2;
        return degree <= 8 ? 0.2 + (degree - 3) * 0.3 / 5 : 0.5;
    }
    if (degree <= 3)
        return 0.5;
    return degree <= 8 ? 0.5 + (degree - 3) / 5 : 1.57079;
}

// The curve's own sample parameters: conic angles, pcurve knots with
// degree - 1 values inside each span. -1 for another kind or bad knots.
int bf_samples(const gco_data *E, int curve, int type, int degree, std::vector<double> *t)
{
    if (type == CONIC) {
        const conic *c = static_cast<const conic *>(E[curve].entity);
        const double a = c->start_angle, b = c->end_angle;
        int n;
        if (c->type == 'a' || c->type == 'e' || c->type == 'h') {
            const double f = degree < 5 ? 0.5 : degree <= 8 ? 0.25 : 1 / QX_PI;
            n = static_cast<int>((b - a) * f) + 1;
        } else {
            n = 1 + (a * b < 0) + (a < -2 * c->hmajor) + (b > 2 * c->hmajor);
        }
        if (n < 1 || !(b > a))
            return -1;
        for (int i = 0; i <= n; i++)
            t->push_back(i == n ? b : a + i * (b - a) / n);
        return 0;
    }
    const pcurve *pc = static_cast<const pcurve *>(E[curve].entity);
    const int q = pc->degree;
    if (!pc->knots || q < 1)
        return -1;
    int m = 0;
    double *k = nullptr;
    if (get_distinct_knots(pc->knots, pc->npoints + q - 1, q, &m, &k) != 0 || !k)
        return -1;
    t->push_back(k[0]);
    for (int j = 1; j < m; j++) {
        for (int i = 1; i < q; i++)
            t->push_back(k[j - 1] + i * (k[j] - k[j - 1]) / q);
        t->push_back(k[j]);
    }
    std::free(k);
    return m >= 2 ? 0 : -1;
}

// The parameters of the pole estimates for the break list K (g values,
// shrunk to its ends for an even degree with fewer than four breaks).
std::vector<double> bf_pole_params(std::vector<double> &K, int p)
{
    std::vector<double> u;
    int g = static_cast<int>(K.size());
    if (p % 2 == 0 && g < 4) {
        K = {K.front(), K.back()};
        g = 2;
    }
    if (g == 2) {
        for (int i = 0; i <= p; i++)
            u.push_back(i == p ? K[1] : K[0] + i * (K[1] - K[0]) / p);
        return u;
    }
    if (p % 2 == 1) {
        // The Greville abscissae: each pole at the mean of the p knots
        // under its basis function, so that the curve's points sit where
        // the B-spline's own parameter puts them (a pole off that place
        // shifts the B-spline along the curve, which the massage, moving
        // poles across the curve only, never takes back).
        std::vector<double> kv(size_t(p), K[0]);
        kv.insert(kv.end(), K.begin() + 1, K.end() - 1);
        kv.insert(kv.end(), size_t(p), K[g - 1]);
        for (int i = 0; i + 1 < g + p; i++) {
            double sum = 0;
            for (int r = 0; r < p; r++)
                sum += kv[size_t(i + r)];
            u.push_back(i == 0 ? K[0] : i + 2 == g + p ? K[g - 1] : sum / p);
        }
        return u;
    }
    const int h = p / 2;
    const double first = 0.5 * (K[1] + K[2]), last = 0.5 * (K[g - 3] + K[g - 2]);
    u.push_back(K[0]);
    for (int i = 1; i <= h; i++)
        u.push_back(K[0] + i * (first - K[0]) / (h + 1));
    for (int j = 1; j <= g - 3; j++)
        u.push_back(0.5 * (K[j] + K[j + 1]));
    for (int i = 1; i <= h; i++)
        u.push_back(last + i * (K[g - 1] - last) / (h + 1));
    u.push_back(K[g - 1]);
    return u;
}

// The poles of the B-spline (stored knots, degree p) that passes through
// the points P (3 doubles each) at the parameters u, one per pole, in
// place of the points: the banded system of the basis values at u, solved
// without pivoting (each u lies where its own pole's basis is largest, so
// the system is totally positive). -1 when a parameter falls outside its
// band or a pivot vanishes; P is then unchanged.
int bf_interpolate(const std::vector<double> &knots, int p, const std::vector<double> &u, std::vector<double> *P)
{
    const int n = static_cast<int>(u.size()), w = 2 * p + 1;
    std::vector<double> A(size_t(n) * w, 0.0), R(*P), basis(size_t(p) + 1);
    auto at = [&](int i, int c) -> double & { return A[size_t(i) * w + size_t(c - i + p)]; };
    bspline_basis_walk walk;
    init_bspline_basis_walk(&walk, static_cast<int>(knots.size()), p, knots.data());
    for (int i = 0; i < n; i++) {
        int first = 0;
        if (walk_bspline_basis(&walk, u[i], basis.data(), &first) != 0)
            return -1;
        for (int r = 0; r <= p; r++) {
            const int c = first + r;
            if (c < 0 || c >= n || basis[r] == 0)
                continue;
            if (c < i - p || c > i + p)
                return -1;
            at(i, c) = basis[r];
        }
    }
    if (solve_banded_collocation(n, p, A.data(), R.data(), 3) != 0)
        return -1;
    *P = R;
    return 0;
}

// The knots, pole parameters and curve points of the estimate over the
// break list K; through: the parameters are the massage's own pole
// parameters (odd degrees), so that the estimate can pass through the
// points; solved: P holds the poles of that B-spline in place of the
// points. -1 when the curve cannot be evaluated.
struct bf_estimate {
    std::vector<double> knots, u, P;
    bool through = false, solved = false;
};

int bf_make_estimate(gco_data *E, int curve, std::vector<double> K, int p, bf_estimate *est)
{
    est->u = bf_pole_params(K, p);
    const int count = static_cast<int>(est->u.size());
    est->knots.clear();
    est->knots.insert(est->knots.end(), size_t(p), K.front());
    est->knots.insert(est->knots.end(), K.begin() + 1, K.end() - 1);
    est->knots.insert(est->knots.end(), size_t(p), K.back());
    std::vector<double> largest(est->u.size());
    est->through = p % 2 == 1 && bspline_pole_parameters(est->knots.data(), static_cast<int>(est->knots.size()), p,
                                                         count, est->u.data(), largest.data()) == 0;
    est->P.assign(3 * est->u.size(), 0.0);
    est->solved = false;
    return eval_gco_curve(E, curve, count, est->u.data(), 0, est->P.data()) == 0 ? 0 : -1;
}

// The estimate's points replaced by the poles through them: true when
// solved.
bool bf_solve(int p, bf_estimate *est)
{
    est->solved = est->through && bf_interpolate(est->knots, p, est->u, &est->P) == 0;
    return est->solved;
}

// The largest distance of the estimate from the curve in each span of the
// break list K (err[l - 1] for span l), at the quarters between the pole
// parameters: the difference from the curve's point at the same parameter
// less its part along the tangent (the foot lies that far along, to second
// order). -1 when the curve or the B-spline cannot be evaluated.
int bf_span_errors(gco_data *E, int curve, const std::vector<double> &K, int p, const bf_estimate &est,
                   std::vector<double> *err)
{
    static const double kAt[3] = {0.25, 0.5, 0.75};
    std::vector<double> t;
    for (size_t j = 1; j < est.u.size(); j++)
        for (double f : kAt)
            t.push_back(est.u[j - 1] + f * (est.u[j] - est.u[j - 1]));
    std::vector<double> D(6 * t.size()), basis(size_t(p) + 1);
    if (t.empty() || eval_gco_curve_deriv(E, curve, static_cast<int>(t.size()), t.data(), 0, D.data()) != 0)
        return -1;
    err->assign(K.size() - 1, 0.0);
    const int n = static_cast<int>(est.u.size());
    size_t l = 1;
    bspline_basis_walk walk;
    init_bspline_basis_walk(&walk, static_cast<int>(est.knots.size()), p, est.knots.data());
    for (size_t i = 0; i < t.size(); i++) {
        int first = 0;
        if (walk_bspline_basis(&walk, t[i], basis.data(), &first) != 0)
            return -1;
        double r[3] = {-D[6 * i], -D[6 * i + 1], -D[6 * i + 2]};
        for (int k = 0; k <= p; k++)
            if (first + k >= 0 && first + k < n)
                for (int c = 0; c < 3; c++)
                    r[c] += basis[size_t(k)] * est.P[3 * size_t(first + k) + c];
        const double *T = &D[6 * i + 3];
        const double tt = T[0] * T[0] + T[1] * T[1] + T[2] * T[2];
        const double along = tt > 0 ? (r[0] * T[0] + r[1] * T[1] + r[2] * T[2]) / tt : 0.0;
        for (int c = 0; c < 3; c++)
            r[c] -= along * T[c];
        while (l + 1 < K.size() && t[i] > K[l])
            l++;
        (*err)[l - 1] = std::fmax((*err)[l - 1], std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]));
    }
    return 0;
}

// The break list that spreads the estimate's error evenly at the share
// kAim of tol: span l of K, off by err[l - 1], wants (err / aim)^(1 / (p +
// 1)) spans of its own (the error of a degree-p fit falls with the span
// length to the power p + 1), at least one; the wanted spans, summed and
// rounded up, are laid so that each takes an equal share of the wanted
// count. The ends stay. An empty list when no span misses tol or the new
// list would hold no more spans than K.
const double kAim = 0.85, kEnough = 0.95;
const int kSpreadRounds = 4;

std::vector<double> bf_error_breaks(const std::vector<double> &K, const std::vector<double> &err, int p, double tol)
{
    std::vector<double> want(err.size());
    double total = 0, worst = 0;
    for (size_t l = 0; l < err.size(); l++) {
        worst = std::fmax(worst, err[l]);
        want[l] = std::fmax(1.0, std::pow(err[l] / (kAim * tol), 1.0 / (p + 1)));
        total += want[l];
    }
    const int N = static_cast<int>(std::ceil(total - 1e-9));
    if (!(worst > kEnough * tol) || N <= static_cast<int>(err.size()))
        return {};
    std::vector<double> out{K.front()};
    double sofar = 0;
    size_t l = 0;
    for (int k = 1; k < N; k++) {
        const double at = total * k / N;
        while (l + 1 < want.size() && sofar + want[l] < at)
            sofar += want[l++];
        out.push_back(K[l] + (at - sofar) / want[l] * (K[l + 1] - K[l]));
    }
    out.push_back(K.back());
    return out;
}

}  // namespace

int bspline_fit_samples(const gco_data *entries, int curve, int degree, double *t, int room)
{
    if (!entries || curve < 0 || !entries[curve].header || !entries[curve].entity)
        return -1;
    const int type = entries[curve].header->entity_type;
    std::vector<double> v;
    if ((type != CONIC && type != PCURVE) || bf_samples(entries, curve, type, degree, &v) != 0)
        return -1;
    for (size_t i = 0; i < v.size() && int(i) < room; i++)
        t[i] = v[i];
    return static_cast<int>(v.size());
}

int bspline_fit_breaks(const double *t, const double *T, int n, double e, double *K)
{
    int g = 1;
    K[0] = t[0];
    double A = 0, Cprev[3] = {0, 0, 0};
    for (int i = 1; i <= n; i++) {
        const double *a = T + 3 * (i - 1), *b = T + 3 * i;
        const double lens =
            std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) * std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
        const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        double angle = 0;
        if (lens > 1e-7 && dot <= lens)
            angle = std::acos(dot / lens);
        double C[3];
        cross(a, b, C);
        if (i == 1) {
            A = angle;
        } else if (Cprev[0] * C[0] + Cprev[1] * C[1] + Cprev[2] * C[2] < -1e-4) {
            // The curve turns the other way: a break before the inflection,
            // the break before it pulled back when it lies close.
            if (g > 1 && (K[g - 1] - K[g - 2]) * 0.5 > t[i - 1] - K[g - 1])
                K[g - 1] -= (K[g - 1] - K[g - 2]) * 0.2;
            K[g++] = t[i - 1];
            A = angle;
        } else {
            A += angle;
        }
        for (int c = 0; c < 3; c++)
            Cprev[c] = C[c];
        if (i == n) {
            // The last step is split by the turning like the others (one
            // span over it would leave its whole turn to the massage).
            if (A > e) {
                const int m = static_cast<int>(A / e);
                const double from = K[g - 1], s = (t[n] - from) * e / A;
                for (int j = 1; j <= m && from + j * s < t[n]; j++)
                    K[g++] = from + j * s;
                A -= m * e;
            }
            if (A < 0.1 * e && g > 1) {
                K[g - 1] = t[n];
            } else {
                K[g++] = t[n];
                if (g > 2) {
                    const double mid = 0.5 * (t[n] + K[g - 3]);
                    if (K[g - 2] > mid)
                        K[g - 2] = mid;
                }
            }
        } else if (A > e) {
            const int m = static_cast<int>(A / e);
            const double from = K[g - 1], s = (t[i] - from) * e / A;
            for (int j = 1; j <= m; j++)
                K[g++] = from + j * s;
            A -= m * e;
        }
    }
    return g;
}

int fit_bspline_to_curve(gco_data *entries, int curve, int degree, int cont, int surf1, int surf2, double tol,
                         pcurve **out)
{
    if (!out)
        return -1;
    *out = nullptr;
    if (!entries || curve < 0 || !entries[curve].header || !entries[curve].entity || degree < 1)
        return -1;
    const double e = bf_turn_step(degree, cont);
    const int type = entries[curve].header->entity_type;
    if (type == STRING)
        // The caller's string stays; it replaces the record itself.
        return string_to_pcurve(static_cast<const string *>(entries[curve].entity), out) == 0 ? 0 : -1;
    if (type != CONIC && type != PCURVE)
        return -1;
    std::vector<double> t;
    if (bf_samples(entries, curve, type, degree, &t) != 0)
        return -1;
    const int n = static_cast<int>(t.size()) - 1;
    std::vector<double> D(6 * t.size());
    if (eval_gco_curve_deriv(entries, curve, n + 1, t.data(), 0, D.data()) != 0)
        return -1;
    std::vector<double> T(3 * t.size());
    for (int i = 0; i <= n; i++)
        for (int c = 0; c < 3; c++)
            T[3 * i + c] = D[6 * i + 3 + c];
    std::vector<double> K(size_t(n) + 3 + static_cast<size_t>(n * QX_PI / e));
    K.resize(size_t(bspline_fit_breaks(t.data(), T.data(), n, e, K.data())));
    if (K.size() < 2)
        return -1;

    const int p = degree;
    bf_estimate est;
    if (bf_make_estimate(entries, curve, K, p, &est) != 0)
        return -1;
    // On one surface, an estimate through the curve that misses tol between
    // its poles is made again on breaks spread by its own error, so that
    // the massage meets tol in one level with about the fewest poles (the
    // massage's refinement adds whole knots to every span that misses and
    // to its neighbours).
    // (Between two surfaces the points are moved first and solved after.)
    // The spans next to the ends miss more than the others at the same
    // length (the first pole parameters crowd at the end), so the estimate
    // made on the new breaks is measured and spread again while it misses.
    if (surf2 < 0 && bf_solve(p, &est)) {
        for (int round = 0; round < kSpreadRounds; round++) {
            std::vector<double> err;
            if (bf_span_errors(entries, curve, K, p, est, &err) != 0)
                break;
            const std::vector<double> K2 = bf_error_breaks(K, err, p, tol);
            bf_estimate est2;
            if (K2.empty() || bf_make_estimate(entries, curve, K2, p, &est2) != 0 || !bf_solve(p, &est2))
                break;
            K = K2;
            est = est2;
        }
    }
    const std::vector<double> &u = est.u, &knots = est.knots;
    std::vector<double> &P = est.P;
    const int count = static_cast<int>(u.size());

    // Between two surfaces the points start midway between them; a failed
    // placement or nearly tangent surfaces leave the massage the midpoint.
    int mode = 1;
    if (surf2 >= 0) {
        double uva[2] = {0, 0}, uvb[2] = {0, 0};
        for (int k = 0; k < count; k++) {
            double na[3], nb[3];
            if (mean_point_on_two_surfaces(entries, surf1, surf2, 0.1 * tol, &P[3 * size_t(k)], na, nb, uva, uvb,
                                           k > 0) != 0 ||
                std::fabs(na[0] * nb[0] + na[1] * nb[1] + na[2] * nb[2]) > 0.86)
                mode = 2;
        }
    }
    // The B-spline through the points at their parameters; else (an even
    // degree, or no solution) poles pushed out from the chords so that the
    // B-spline passes nearer the points.
    if (!est.solved && !bf_solve(p, &est))
        for (int k = 1; k + 1 < count; k++) {
            double F[3], s = 0, d = 0;
            util_project_point_to_line(&P[3 * size_t(k - 1)], &P[3 * size_t(k + 1)], &P[3 * size_t(k)], 3, F, &s, &d);
            for (int c = 0; c < 3; c++)
                P[3 * size_t(k) + c] = 2 * P[3 * size_t(k) + c] - F[c];
        }
    std::vector<double> poles4(4 * size_t(count)), weights(size_t(count), 1.0);
    for (int k = 0; k < count; k++) {
        for (int c = 0; c < 3; c++)
            poles4[4 * size_t(k) + c] = P[3 * size_t(k) + c] - P[c];
        poles4[4 * size_t(k) + 3] = 1.0;
    }
    const double range[2] = {K.front(), K.back()};
    pcurve *pc = create_pcurve(702, p, count, poles4.data(), knots.data(), P.data(), 0, range, 0, 0, 0, 0, 0);
    if (!pc)
        return -1;
    *out = pc;
    return massage_bspline_to_curve(entries, curve, surf1, surf2, pc, tol, count, p, knots.data(), P.data(),
                                    weights.data(), 0, 0, mode);
}

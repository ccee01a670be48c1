// The iterative fit of a psurface boundary to a pcurve or to the surface the
// pcurve lies on.
#include "brep/fix_passes/psurf_boundary_fit.h"

#include "brep/fix_passes/psurf_boundary_points.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/knot_insertion.h"
#include "geometry/kernels/knot_multiplicities.h"
#include "geometry/kernels/pcurve_sample_search.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// What the fit knows of its target: the pcurve's range, its widened range,
// its end points and tangents, and the target surface (-1 none).
struct pbf_target {
    pcurve *pc;
    gco_block *store;
    int surf;
    double tol;
    // s0 and s1 bound the pcurve itself. lo and hi add a margin of 5% on both sides, and a
    // boundary point whose parameter falls outside them is left out of the fit.
    double s0, s1, lo, hi;
    double C0[3], D0[3], C1[3], D1[3];
};

// A parameter for a point the pcurve projection missed: beyond the end it
// lies past, else the far parameter on its side.
double pbf_extrapolate(const pbf_target &T, const double P[3], double far_lo, double far_hi)
{
    // Dividing by the squared tangent length turns a distance into a parameter step. With D0 = (2,
    // 0, 0) and P one unit behind C0, a is -2 / 4 = -0.5 and the answer s0 - 0.5. A zero tangent
    // counts as no step.
    double d0[3], d1[3];
    for (int k = 0; k < 3; k++) {
        d0[k] = P[k] - T.C0[k];
        d1[k] = P[k] - T.C1[k];
    }
    const double n0 = dot(T.D0, T.D0), n1 = dot(T.D1, T.D1);
    const double a = n0 > 0.0 ? dot(d0, T.D0) / n0 : 0.0, b = n1 > 0.0 ? dot(d1, T.D1) / n1 : 0.0;
    if (a < 0.0 && b <= 0.0)
        return T.s0 + a;
    if (b > 0.0 && a >= 0.0)
        return T.s1 + b;
    // The point is past neither end, or past both, as can happen on a bent curve. The far values
    // given by the callers lie well outside the widened range, so such a point is then treated as
    // off the target.
    return std::fabs(b) > std::fabs(a) ? far_hi : far_lo;
}

// The boundary curve at a parameter from its basis row.
void pbf_curve_point(const double *points, const double *weights, int rational, const double *row, int first, int p,
                     int n, double C[3])
{
    // Sums the p + 1 poles that act at the parameter, starting at pole first. A rational curve
    // weights each pole and divides by the weight sum, unless that sum is zero.
    double sum[3] = {0, 0, 0}, wsum = 0.0;
    for (int j = 0; j <= p; j++) {
        const int i = first + j;
        if (i < 0 || i >= n)
            continue;
        const double b = rational ? row[j] * weights[i] : row[j];
        for (int k = 0; k < 3; k++)
            sum[k] += b * points[3 * i + k];
        wsum += b;
    }
    for (int k = 0; k < 3; k++)
        C[k] = rational ? (wsum != 0.0 ? sum[k] / wsum : sum[k]) : sum[k];
}

// The foot of C on the target surface from uv (use_start) or afresh. 0 with
// the foot and uv; -1 with the debug line.
int pbf_surface_foot(const pbf_target &T, const double C[3], int use_start, double uv[2], double F[3], const char *line)
{
    double out9[9];
    // With use_start the search begins at the uv passed in, which is how a later iteration carries
    // on from the foot found before.
    if (project_point_to_gco_surface(C, T.store->gco_data, T.surf, T.tol * 0.01, use_start, use_start ? 0 : 1, out9,
                                     uv) != 0) {
        if (vfix_debug())
            progress_debug("%s", line);
        return -1;
    }
    std::memcpy(F, out9, 3 * sizeof(double));
    return 0;
}

int pbf_level(gco_block *store, psurface *s, int code, pcurve *pc, int sense, double tol, const double A[3],
              const double B[3], int n, int p, const double *knots, double *points, const double *weights, int rational,
              int level);

}  // namespace

int fit_psurf_edge_to_pcurve(gco_block *store, psurface *s, int code, pcurve *pc, int sense, double tol,
                             const double A[3], const double B[3], int n, int p, const double *knots, double *points,
                             const double *weights, int rational, int level)
{
    // pbf_level reads the arrays without checking them again, so bad input has to stop here. The
    // points array is changed in place by the first level even when the fit fails later. Deeper
    // levels work on their own copies, so the caller's array does not receive the refined
    // boundary.
    if (!store || !s || !pc || code < 1 || code > 4 || n < 2 || p < 1 || n < p + 1 || !knots || !points || !weights ||
        level < 0)
        return -1;
    return pbf_level(store, s, code, pc, sense, tol, A, B, n, p, knots, points, weights, rational, level);
}

namespace {

// One level of the fit: pin the poles the curve passes through, move the others until the curve
// meets the target where their basis functions peak, then measure halfway between the peaks. If
// the curve is close enough there, the poles go into the surface and the recursion ends. Otherwise
// knots are added where it is off and the next level repeats the work on the refined copy. The
// surface is therefore written only by the level that needs no more knots.
int pbf_level(gco_block *store, psurface *s, int code, pcurve *pc, int sense, double tol, const double A[3],
              const double B[3], int n, int p, const double *knots, double *points, const double *weights, int rational,
              int level)
{
    pbf_target T{};
    T.pc = pc;
    T.store = store;
    // Without the mark or a valid surface id, T.surf is -1 and the feet on the pcurve itself are
    // the target. With a surface, the pcurve only decides which stretch of the boundary is fitted.
    T.surf = (pc->on_surface_mark == 1012 && pc->on_surface >= 0) ? pc->on_surface : -1;
    T.tol = tol;
    get_pcurve_extents(pc, &T.s0, &T.s1);
    // A range from 0 to 2 becomes -0.1 to 2.1.
    T.lo = 1.05 * T.s0 - 0.05 * T.s1;
    T.hi = 1.05 * T.s1 - 0.05 * T.s0;
    {
        // Each end yields a point followed by its derivative, six doubles per end.
        const double ends[2] = {0.0, 1.0};
        double out[12];
        if (eval_nurbs_pcurve_deriv(pc, 2, ends, 1, out) != 0)
            return -1;
        std::memcpy(T.C0, out, 3 * sizeof(double));
        std::memcpy(T.D0, out + 3, 3 * sizeof(double));
        std::memcpy(T.C1, out + 6, 3 * sizeof(double));
        std::memcpy(T.D1, out + 9, 3 * sizeof(double));
    }
    const int nk = gco_knot_count(n, p);
    int nd = 0;
    double *dv = nullptr;
    int *dm = nullptr;
    get_knot_multiplicities(knots, nk, &nd, &dv, &dm);
    // The arrays are copied into vectors and freed at once, so the early returns below cannot leak
    // them.
    std::vector<double> distinct(dv, dv + (nd > 0 ? nd : 0));
    std::vector<int> mult(dm, dm + (nd > 0 ? nd : 0));
    std::free(dv);
    std::free(dm);
    if (nd < 2)
        return -1;
    const int q = p + 1;
    // 1. Where each pole's basis function peaks.
    std::vector<double> peak((size_t)n, distinct[0]), pval((size_t)n, 0.0), basis((size_t)q);
    // Nine samples at the tenths of every knot span find the peak to that step. Samples stay off
    // the knots themselves; poles that peak on a knot of multiplicity p are handled in the next
    // stage.
    for (int k = 0; k + 1 < nd; k++)
        for (int j = 1; j <= 9; j++) {
            const double t = distinct[k] + 0.1 * j * (distinct[k + 1] - distinct[k]);
            int first = 0;
            if (eval_bspline_basis(nk, p, knots, t, 0, basis.data(), &first) != 0)
                return -1;
            for (int r = 0; r < q; r++) {
                const int i = first + r;
                if (i >= 0 && i < n && basis[r] > pval[i]) {
                    pval[i] = basis[r];
                    peak[i] = t;
                }
            }
        }
    // Per pole: its parameter on the pcurve, its u, v on the target surface
    // (and whether it has one), its distance and error vector.
    std::vector<double> cpar((size_t)n, 0.0), uv(2 * (size_t)n, 0.0), dist((size_t)n, 0.0), err(3 * (size_t)n, 0.0),
        fixsofar((size_t)n, 0.0);
    std::vector<char> have_uv((size_t)n, 0), have_par((size_t)n, 0);
    // 2. The poles the curve passes through go onto the target.
    for (int k = 0, at = 0; k < nd; at += mult[k], k++) {
        // At a knot of multiplicity p the curve passes through a pole, and at, the number of knots
        // before it, is that pole's index. The cubic knots 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1 have 7
        // poles, and the curve meets poles 0, 3 and 6.
        if (mult[k] != p)
            continue;
        const int i = k == nd - 1 ? n - 1 : at;
        if (i < 0 || i >= n)
            continue;
        // A value of 1 also keeps the pole out of the iteration below, which moves poles only for
        // peak values under 0.9999.
        pval[i] = 1.0;
        peak[i] = distinct[k];
        double *P = points + 3 * i, foot[3], t = 0.0, d = 0.0;
        const bool found = project_point_to_pcurve(pc, P, foot, &t, &d) == 0;
        if (!found)
            t = pbf_extrapolate(T, P, T.lo - 5000.0, T.hi + 5000.0);
        cpar[i] = t;
        have_par[i] = 1;
        // The boundary may run on past the pcurve; a pole there has no target and stays where it
        // is.
        if (t < T.lo || t > T.hi)
            continue;
        if (T.surf >= 0) {
            double F[3];
            if (pbf_surface_foot(T, P, 0, &uv[2 * i], F, "Massage point pt to surface Error\n") != 0)
                return -1;
            have_uv[i] = 1;
            std::memcpy(P, F, sizeof F);
        } else if (found) {
            std::memcpy(P, foot, sizeof foot);
        } else {
            // No foot, but a parameter inside the widened range: the point
            // of the pcurve there, its end when the parameter lies past it.
            const double tc = t < T.s0 ? T.s0 : (t > T.s1 ? T.s1 : t);
            double out[6];
            if (eval_nurbs_pcurve_deriv(pc, 1, &tc, 0, out) == 0)
                std::memcpy(P, out, 3 * sizeof(double));
        }
    }
    // 3. Basis rows at the peaks, kept for every iteration.
    std::vector<double> rows((size_t)n * q, 0.0);
    std::vector<int> firsts((size_t)n, 0);
    // The peaks and the knots stay fixed during the iteration and only the poles move, so one row
    // per pole serves every pass.
    for (int i = 0; i < n; i++)
        if (eval_bspline_basis(nk, p, knots, peak[i], 0, &rows[(size_t)i * q], &firsts[i]) != 0)
            return -1;
    // 4. Move the free poles until the curve meets the target at the peaks.
    double moved = 1e300;
    for (int it = 0; it < 100 && moved > tol * 0.1; it++) {
        moved = 0.0;
        for (int i = 0; i < n; i++) {
            double C[3], foot[3], d = 0.0;
            pbf_curve_point(points, weights, rational, &rows[(size_t)i * q], firsts[i], p, n, C);
            double t = cpar[i];
            // From the second pass on, the inversion starts at the parameter found before, since
            // the curve has moved only a little.
            const int mode = (it > 0 && have_par[i]) ? 1 : 0;
            if (invert_point_on_pcurve_from_param(pc, C, mode, tol, foot, &t, &d) != 0)
                t = pbf_extrapolate(T, C, T.lo - 5000.0, T.hi + 5000.0);
            cpar[i] = t;
            have_par[i] = 1;
            double *e = &err[3 * i];
            // A zero error means this point pulls no pole and adds nothing to its neighbours'
            // steps.
            if (t < T.lo || t > T.hi) {
                dist[i] = 0.0;
                e[0] = e[1] = e[2] = 0.0;
                continue;
            }
            if (T.surf >= 0) {
                const int use = (it > 0 && have_uv[i]) ? 1 : 0;
                if (pbf_surface_foot(T, C, use, &uv[2 * i], foot, "Massage point pt to surf Error\n") != 0)
                    return -1;
                have_uv[i] = 1;
            }
            d = std::sqrt(vfix_dist2(C, foot));
            dist[i] = d;
            // The error is kept as a unit direction with its length in dist. For a tiny distance
            // the plain difference is stored instead, so nothing is divided by nearly zero.
            for (int k = 0; k < 3; k++)
                e[k] = d > tol * 0.001 ? (C[k] - foot[k]) / d : C[k] - foot[k];
        }
        // Poles move in a second loop, after all errors were measured on the same curve, because
        // each step also uses the errors of the neighbours on both sides.
        for (int i = 0; i < n; i++) {
            const double d = dist[i];
            if (!(pval[i] > 1e-4 && pval[i] < 0.9999) || d <= tol * 1e-4)
                continue;
            const double *row = &rows[(size_t)i * q];
            int k = 0;
            for (int r = 1; r < q; r++)
                if (row[r] > row[k])
                    k = r;
            // Neighbours that are off in a similar direction will carry part of the correction, so
            // the step is made smaller. With d = 0.02, row[k] = 0.6 and a left neighbour 0.01 off
            // with row[k - 1] = 0.2, N is 0.6 + 0.5 * 0.2 = 0.7 and the step about 0.0286 instead
            // of 0.0333.
            double N = row[k];
            if (k > 0 && i > 0 && dot(&err[3 * (i - 1)], &err[3 * i]) > 0.1)
                N += dist[i - 1] / d * row[k - 1];
            if (k < p && i + 1 < n && dot(&err[3 * (i + 1)], &err[3 * i]) > 0.1)
                N += dist[i + 1] / d * row[k + 1];
            if (!(N > 0.0))
                continue;
            const double step = d / N;
            fixsofar[i] += step;
            const int target = firsts[i] + k;
            if (target < 0 || target >= n)
                continue;
            for (int c = 0; c < 3; c++)
                points[3 * target + c] -= step * err[3 * i + c];
            if (step > moved)
                moved = step;
        }
    }
    for (int i = 0; i < 3 * n; i++)
        if (!std::isfinite(points[i]))
            return -1;
    // 5. Between the peaks: knots where the curve is still off.
    // The distance of C from the target surface, the search started from the
    // mean of poles i and i + 1 when both lie in the widened range, else
    // (one_side) from the one that does.
    auto surface_distance = [&](int i, bool in_a, bool in_b, bool one_side, const double C[3], double *L) {
        double suv[2] = {0, 0}, F[3];
        int use = 0;
        if (in_a && in_b && have_uv[i] && have_uv[i + 1]) {
            suv[0] = 0.5 * (uv[2 * i] + uv[2 * i + 2]);
            suv[1] = 0.5 * (uv[2 * i + 1] + uv[2 * i + 3]);
            use = 1;
        } else if (one_side && in_a && have_uv[i]) {
            suv[0] = uv[2 * i], suv[1] = uv[2 * i + 1], use = 1;
        } else if (one_side && in_b && have_uv[i + 1]) {
            suv[0] = uv[2 * i + 2], suv[1] = uv[2 * i + 3], use = 1;
        }
        if (pbf_surface_foot(T, C, use, suv, F, "Massage point pt to surf Error\n") != 0)
            return -1;
        *L = std::sqrt(vfix_dist2(C, F));
        return 0;
    };
    std::vector<int> want((size_t)nd, 0);
    std::vector<double> brow((size_t)q);
    for (int i = 0; i + 1 < n; i++) {
        // The iteration controlled the curve only at the peaks, so the middle between two of them
        // is where a remaining deviation shows.
        const double m = 0.5 * (peak[i] + peak[i + 1]);
        int first = 0;
        if (eval_bspline_basis(nk, p, knots, m, 0, brow.data(), &first) != 0)
            return -1;
        double C[3], foot[3], t = 0.0, L = 0.0;
        pbf_curve_point(points, weights, rational, brow.data(), first, p, n, C);
        // Without a foot on the pcurve the distance counts as zero, so no knot is asked for unless
        // a target surface supplies a distance below.
        if (project_point_to_pcurve(pc, C, foot, &t, &L) != 0) {
            t = pbf_extrapolate(T, C, T.s0 - 5000.0, T.s1 + 5000.0);
            L = 0.0;
        }
        const bool in_a = cpar[i] >= T.lo && cpar[i] <= T.hi, in_b = cpar[i + 1] >= T.lo && cpar[i + 1] <= T.hi;
        int span = 0;
        // Finds the knot span that holds m; the bound keeps it at the last span when m lies on the
        // end knot.
        while (span + 2 < nd && distinct[span + 1] <= m)
            span++;
        if (t >= T.s0 && t <= T.s1) {
            if (T.surf >= 0 && surface_distance(i, in_a, in_b, true, C, &L) != 0)
                return -1;
            if (L > tol) {
                // The number of knots grows with the error: 50 times the tolerance asks for 3, and
                // twice the tolerance for 1. Neighbouring spans get one knot so that the spacing
                // does not jump, except for the first and last span, which get knots only for
                // their own errors.
                const int c = L > 1000 * tol ? 10 : L > 100 * tol ? 5 : L > 10 * tol ? 3 : L > 4 * tol ? 2 : 1;
                if (c > want[span]) {
                    want[span] = c;
                    for (int nb = span - 1; nb <= span + 1; nb += 2)
                        if (nb > 0 && nb < nd - 2 && want[nb] == 0)
                            want[nb] = 1;
                }
            }
        } else if (t >= T.lo && t <= T.hi && level <= 1 && L > tol) {
            if (T.surf >= 0 && surface_distance(i, in_a, in_b, false, C, &L) != 0)
                return -1;
            // In the margin beyond the pcurve's ends, knots are added only on levels 0 and 1.
            // Several midpoints in one span add up to a limit: at 200 times the tolerance the span
            // goes from 0 to 4 to 8 and then stops.
            const int add = L > 100 * tol ? 4 : L > tol ? 1 : 0;
            if (add > 0 && want[span] < 2 * add)
                want[span] += add;
        }
    }
    // 6. New knots, each span's dividing it evenly.
    std::vector<double> fresh;
    // A span from 0 to 1 that wants 3 knots gets 0.25, 0.5 and 0.75.
    for (int k = 0; k + 1 < nd; k++)
        for (int c = 1; c <= want[k]; c++)
            fresh.push_back(distinct[k] + c * (distinct[k + 1] - distinct[k]) / (want[k] + 1));
    const int nf = (int)fresh.size();
    // No span wants a knot, so the boundary fits and can be handed to the surface.
    if (nf == 0) {
        // The boundary's inner knots the surface lacks go into the whole net.
        const bool row = code >= 3;
        const double *sk = row ? s->uknots : s->vknots;
        const int sn = row ? s->ncols : s->nrows, sp = row ? s->degree_u : s->degree_v;
        // Only knots are added to the net, so the boundary and the surface must already agree in
        // degree.
        if (!sk || sp != p)
            return -1;
        const int snk = gco_knot_count(sn, sp);
        const double eps = 1e-9 * (knots[nk - 1] - knots[0]);
        std::vector<double> missing;
        int j = p;
        // Both inner knot lists are walked together: a boundary with 0.25, 0.5 and 0.75 against a
        // surface with 0.5 leaves 0.25 and 0.75 missing.
        for (int i = p; i <= n - 2; i++) {
            if (j < snk && std::fabs(knots[i] - sk[j]) <= eps)
                j++;
            else
                missing.push_back(knots[i]);
        }
        if ((int)missing.size() != n - sn && vfix_debug())
            progress_error("Add knots to surface inconsistency Error\n");
        return fix_psurf_to_points(s, code, points, weights, n, missing.data(), (int)missing.size());
    }
    // Levels up to 4 may always refine. Levels 5 to 8 may go on only while the new knots are fewer
    // than half the distinct ones: with 20 distinct knots, 9 new ones pass and 10 do not. Beyond
    // level 8 the fit fails, which bounds the recursion.
    if (!(level <= 4 || (level <= 8 && nf < nd / 2)))
        return -1;
    // One level deeper on a refined copy.
    int m = n;
    // The copies get room for all new poles, weights and knots in advance, because insert_knot
    // extends the arrays in place and counts the poles in m.
    std::vector<double> p2(points, points + 3 * (size_t)n), w2((size_t)n + nf, weights[0]), k2(knots, knots + nk);
    p2.resize(3 * ((size_t)n + nf));
    k2.resize((size_t)nk + nf);
    if (rational)
        std::copy(weights, weights + n, w2.begin());
    int sum = 0;
    for (double x : fresh)
        sum += insert_knot(p2.data(), &m, p, k2.data(), rational, w2.data(), 3, x, 1);
    if (sum != 0)
        return sum;
    // Inserting knots does not change the curve's shape, so the next level starts from the fit
    // reached here and has more poles to move.
    return pbf_level(store, s, code, pc, sense, tol, A, B, m, p, k2.data(), p2.data(), w2.data(), rational, level + 1);
}

}  // namespace

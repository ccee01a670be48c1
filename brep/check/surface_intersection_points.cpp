// Points and B-spline curves onto surface intersections.
#include "brep/check/surface_intersection_points.h"

#include "brep/split/uv_unwrap.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/record_vectors.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/knot_insertion.h"
#include "geometry/kernels/knot_multiplicities.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The unit normal from the projection's partial derivatives, or from the
// surface at uv.
int sip_normal(gco_data *entries, int s, const double out9[9], const double uv[2], double tol, double n[3])
{
    // out9 holds the foot point in its first three values and the two partial derivatives in the
    // next six. Where their cross product cannot be normalised, the normal is evaluated from the
    // surface instead.
    if (util_unit_cross_product(out9 + 3, out9 + 6, n, tol) == 0)
        return 0;
    return eval_gco_surface_unit_normal(entries, s, uv, n) == 0 ? 0 : -1;
}

// Evaluations the massage may spend on one curve over all its levels:
// passes x poles x placements.
const long kMassageBudget = 20000;

// One counter is passed by pointer through every level of sip_massage, so refining the curve does
// not renew the budget.
struct sip_work {
    long left;
};

// C moved onto surface a, or onto the intersection of a and b; uv guesses
// used when `guess`, and returned.
int sip_target(gco_data *entries, int a, int b, double tol, const double C[3], double uva[2], double uvb[2], int guess,
               double T[3], sip_work *w)
{
    // Counted before the work, so failed placements use up the budget too.
    w->left--;
    const double ptol = 0.01 * tol;
    // A negative b means that there is one surface only, and a plain projection is enough.
    if (b < 0) {
        double out9[9];
        if (project_point_to_gco_surface(C, entries, a, ptol, guess, 1, out9, uva) != 0) {
            if (translator_options.fix_solid_debug)
                progress_debug("Massage point pt to surf Error\n");
            return -1;
        }
        std::memcpy(T, out9, 3 * sizeof(double));
        return 0;
    }
    // The search works on a copy because it writes to its point even when it fails, and C has to
    // stay as it is.
    double P[3] = {C[0], C[1], C[2]}, na[3], nb[3];
    if (point_to_surface_intersection(entries, a, b, ptol, P, na, nb, uva, uvb, guess) == 0) {
        std::memcpy(T, P, 3 * sizeof(double));
        return 0;
    }
    // A search that ran out of steps leaves its best parameters in uva and uvb. If the surfaces
    // are closer than ptol there, the midpoint is good enough.
    if (midpoint_if_surfaces_meet(entries, a, b, uva, uvb, ptol, T) == 0)
        return 0;
    if (translator_options.fix_solid_debug)
        progress_debug("Massage point pt to intersection Error\n");
    return -1;
}

int sip_eval(const double *poles, int n, int degree, const double *knots, int rational, const double *weights, double t,
             double C[3])
{
    return eval_bspline_curve_deriv(poles, n, degree, knots, rational, weights, 3, 0, t, C);
}

// Moves the poles until the curve lies on its target at each pole's parameter, then tests between
// those parameters. Where the curve is still off it inserts knots and calls itself with the larger
// curve. Returns 0 when the curve fits, -1 on a failure or a remaining misfit, and -2 when the
// budget is spent. The poles array is changed in place, whatever the result.
int sip_massage(gco_data *entries, int a, int b, pcurve *pc, double tol, int n, int degree, const double *knots,
                double *poles, const double *weights, int rational, int depth, sip_work *w)
{
    const int level = depth + 1;
    // The knot vector has no extra knot at either end: a cubic with 4 poles has 6 knots, such as 0
    // 0 0 1 1 1. An end knot therefore has multiplicity equal to the degree.
    const int nk = n + degree - 1;
    int nd = 0;
    double *dv = nullptr;
    int *dm = nullptr;
    get_knot_multiplicities(knots, nk, &nd, &dv, &dm);
    if (nd < 2) {
        std::free(dv);
        std::free(dm);
        return -1;
    }
    // Copied into vectors so that the two C arrays can be freed here, ahead of the many returns
    // below.
    std::vector<double> distinct(dv, dv + nd);
    std::vector<int> mult(dm, dm + nd);
    std::free(dv);
    std::free(dm);
    const double ktol = 1e-7 * (distinct.back() - distinct.front());
    // Each pole's parameter: where its basis function is largest.
    std::vector<double> param(size_t(n), distinct.front()), bmax(size_t(n), 0.0);
    std::vector<double> basis(size_t(degree) + 1);
    // Nine inner points of each span are sampled, and a pole takes the one where its basis
    // function is largest. Between equal values the first one stays.
    for (int k = 0; k + 1 < nd; k++)
        for (int q = 1; q <= 9; q++) {
            const double t = distinct[k] + 0.1 * q * (distinct[k + 1] - distinct[k]);
            int first = 0;
            if (eval_bspline_basis(nk, degree, knots, t, 0, basis.data(), &first) != 0)
                continue;
            for (int j = 0; j <= degree; j++) {
                const int i = first + j;
                if (i >= 0 && i < n && basis[j] > bmax[i]) {
                    bmax[i] = basis[j];
                    param[i] = t;
                }
            }
        }
    std::vector<double> uva(2 * size_t(n), 0.0), uvb(2 * size_t(n), 0.0);
    std::vector<char> fixed(size_t(n), 0), have_uv(size_t(n), 0);
    // Poles the curve passes through: at the ends and at inner knots of
    // full multiplicity.
    for (int k = 0, at = 0; k < nd; at += mult[k], k++) {
        if (mult[k] != degree && k != 0 && k != nd - 1)
            continue;
        const int i = k == nd - 1 ? n - 1 : at;
        if (i < 0 || i >= n)
            continue;
        fixed[i] = 1;
        param[i] = distinct[k];
        bmax[i] = 1.0;
        double T[3];
        // The curve passes through these poles, so they go straight onto the target. After that
        // they are fixed and the passes below leave them where they are.
        if (sip_target(entries, a, b, tol, &poles[3 * i], &uva[2 * i], &uvb[2 * i], 0, T, w) != 0)
            return -1;
        std::memcpy(&poles[3 * i], T, 3 * sizeof(double));
        have_uv[i] = 1;
    }
    int ua = 0, va = 0, ub = 0, vb = 0;
    double boxa[4] = {0, 0, 1, 1}, boxb[4] = {0, 0, 1, 1};
    check_gco_surface_closed(entries, a, &ua, &va, boxa);
    if (b >= 0)
        check_gco_surface_closed(entries, b, &ub, &vb, boxb);
    // Basis rows at the pole parameters, once.
    std::vector<int> row_first(size_t(n), 0);
    // The parameters and knots do not change while the poles move, so these rows hold for all
    // passes.
    std::vector<double> rows(size_t(n) * (degree + 1), 0.0);
    for (int i = 0; i < n; i++)
        eval_bspline_basis(nk, degree, knots, param[i], 0, &rows[size_t(i) * (degree + 1)], &row_first[i]);
    std::vector<double> err(size_t(n), 0.0), dir(3 * size_t(n), 0.0);
    double moved = 1e300;
    // Ends when no pole moved by more than a tenth of tol, or after 100 passes. The huge starting
    // value lets the first pass run.
    for (int pass = 0; pass < 100 && moved > 0.1 * tol; pass++) {
        // Tested once per pass, so a pass that has begun is finished even if it overdraws the
        // budget.
        if (w->left <= 0)
            return -2;
        moved = 0.0;
        // All errors are measured before any pole moves, so every correction in the pass refers to
        // the same curve.
        for (int i = 0; i < n; i++) {
            double C[3], T[3];
            if (sip_eval(poles, n, degree, knots, rational, weights, param[i], C) != 0)
                return -1;
            int guess = have_uv[i];
            // On a curve of more than 20 poles, a pole without parameters starts the first pass
            // from its neighbour's, which were found just before. Shorter curves start without a
            // guess.
            if (!guess && pass == 0 && n > 20 && i > 0 && have_uv[i - 1]) {
                uva[2 * i] = uva[2 * i - 2];
                uva[2 * i + 1] = uva[2 * i - 1];
                uvb[2 * i] = uvb[2 * i - 2];
                uvb[2 * i + 1] = uvb[2 * i - 1];
                guess = 1;
            }
            if (sip_target(entries, a, b, tol, C, &uva[2 * i], &uvb[2 * i], guess, T, w) != 0)
                return -1;
            have_uv[i] = 1;
            err[i] = dist(C, T);
            // Normally a unit vector. For a tiny error the plain difference is kept, to avoid
            // dividing by almost nothing, and the scale below allows for that.
            for (int k = 0; k < 3; k++)
                dir[3 * i + k] = err[i] > 0.001 * tol ? (C[k] - T[k]) / err[i] : C[k] - T[k];
        }
        for (int i = 0; i < n; i++) {
            // Leaves out fixed poles, poles with hardly any influence on the curve or nearly full
            // influence, and points already close enough.
            if (fixed[i] || !(bmax[i] > 1e-4 && bmax[i] < 0.9999) || !(err[i] > 1e-4 * tol))
                continue;
            // G estimates how far the curve moves at this parameter when the pole moves by one
            // unit, counting the neighbours that are about to move in a similar direction. With an
            // own basis value of 0.6 and one neighbour at 0.2 with equal error and direction, G is
            // 0.8, so an error of 0.4 gives a step of 0.5. Without the neighbour's share the step
            // would be 0.67 and the two together would overshoot. The end poles do not move and
            // are left out.
            double G = 0.0;
            const double *r = &rows[size_t(i) * (degree + 1)];
            for (int j = 0; j <= degree; j++) {
                const int q = row_first[i] + j;
                if (q == i)
                    G += r[j];
                else if (q > 0 && q < n - 1 && util_dot_vector_point(&dir[3 * q], &dir[3 * i]) > 0.1)
                    G += err[q] / err[i] * r[j];
            }
            if (!(G > 0.0))
                continue;
            // Both forms give the difference C - T divided by G, as dir is a unit vector in one
            // case and the plain difference in the other.
            const double scale = err[i] > 0.001 * tol ? err[i] / G : 1.0 / G;
            double step = 0.0;
            for (int k = 0; k < 3; k++) {
                poles[3 * i + k] -= scale * dir[3 * i + k];
                step += scale * dir[3 * i + k] * scale * dir[3 * i + k];
            }
            moved = std::max(moved, std::sqrt(step));
        }
    }
    // Needed before parameters are averaged below. On a surface with period 1, neighbours at 0.98
    // and 0.02 would average to 0.5, on the far side; unwrapped to 0.98 and 1.02 they give 1.0.
    if (ua || va)
        unwrap_uv_points_periodic(uva.data(), n, ua, va, boxa);
    if (b >= 0 && (ub || vb))
        unwrap_uv_points_periodic(uvb.data(), n, ub, vb, boxb);
    // Between the poles.
    int result = 0;
    std::vector<int> add(size_t(nd), 0);
    for (int i = 0; i + 1 < n; i++) {
        const double t = 0.5 * (param[i] + param[i + 1]);
        double C[3], T[3];
        if (sip_eval(poles, n, degree, knots, rational, weights, t, C) != 0)
            return -1;
        double ga[2] = {0.5 * (uva[2 * i] + uva[2 * i + 2]), 0.5 * (uva[2 * i + 1] + uva[2 * i + 3])};
        double gb[2] = {0.5 * (uvb[2 * i] + uvb[2 * i + 2]), 0.5 * (uvb[2 * i + 1] + uvb[2 * i + 3])};
        if (sip_target(entries, a, b, tol, C, ga, gb, 1, T, w) != 0)
            return -1;
        const double d = dist(C, T);
        if (d <= tol)
            continue;
        result = -1;
        int span = 0;
        // Finds the span containing t; the bound keeps it from going past the last one.
        while (span + 2 < nd && distinct[span + 1] <= t)
            span++;
        // The further off the curve is, the more knots its span gets: an error of 50 times tol
        // asks for 3. If several test points fall in one span, the largest request counts.
        const int want = d > 1000 * tol ? 10 : d > 100 * tol ? 5 : d > 10 * tol ? 3 : d > 4 * tol ? 2 : 1;
        add[span] = std::max(add[span], want);
    }
    const int spans = nd - 1;
    std::vector<int> count(add.begin(), add.begin() + spans);
    // A span next to a refined one gets at least one knot, except the first and last span of the
    // curve. It reads add and writes count, so the effect does not spread further: {0, 0, 3, 0, 0,
    // 0} becomes {0, 1, 3, 1, 0, 0}.
    for (int s = 0; s < spans; s++) {
        if (!add[s])
            continue;
        if (s - 1 > 0)
            count[s - 1] = std::max(count[s - 1], 1);
        if (s + 1 < spans - 1)
            count[s + 1] = std::max(count[s + 1], 1);
    }
    std::vector<double> fresh;
    for (int s = 0; s < spans; s++) {
        int k = count[s];
        const double L = distinct[s + 1] - distinct[s];
        // Keeps new knots from crowding together: a short span gets fewer, and one no longer than
        // 10 ktol gets none.
        if (k > 0 && L / (k + 1) < 10 * ktol)
            k = L > 10 * ktol ? static_cast<int>(L / (10 * ktol)) : 0;
        // Spaced evenly inside the span: three knots between 2 and 6 go to 3, 4 and 5.
        for (int q = 1; q <= k; q++)
            fresh.push_back(distinct[s] + q * L / (k + 1));
    }
    if (!fresh.empty()) {
        const int nf = static_cast<int>(fresh.size());
        // Up to level 5 refinement always goes on. From level 6 to 9 it does so only while the new
        // knots are fewer than half the distinct ones. After that the attempt fails and the pcurve
        // is left unwritten.
        if (!(level < 6 || (nf < nd / 2 && level < 10)))
            return -1;
        int m = n;
        // The copies have space for all the new knots, as insert_knot works in place and raises m.
        // Inserting a knot does not change the curve's shape, so the next level starts from what
        // this one reached.
        std::vector<double> p2(poles, poles + 3 * size_t(n)), w2(size_t(n) + nf, 1.0), k2(knots, knots + nk);
        p2.resize(3 * (size_t(n) + nf));
        k2.resize(size_t(nk) + nf);
        if (rational)
            std::copy(weights, weights + n, w2.begin());
        for (double x : fresh)
            insert_knot(p2.data(), &m, degree, k2.data(), rational, w2.data(), 3, x, 1);
        return sip_massage(entries, a, b, pc, tol, m, degree, k2.data(), p2.data(), w2.data(), rational, level, w);
    }
    // Reached only when there are no knots to add. That includes a curve still off its target in
    // spans too short to divide: its poles are written as well, but the result is -1.
    if (write_pcurve_poles(pc, n, poles, rational ? weights : nullptr, knots, nk) != 0)
        return -1;
    return result;
}

}  // namespace

// Takes the parameters as they are, without projecting. out is written only on success, when the
// two points are closer than tol.
int midpoint_if_surfaces_meet(gco_data *entries, int a, int b, const double uva[2], const double uvb[2], double tol,
                              double out[3])
{
    double pa[3], pb[3];
    if (eval_gco_surface(entries, a, 1, uva, pa) != 0 || eval_gco_surface(entries, b, 1, uvb, pb) != 0)
        return -1;
    if (dist(pa, pb) >= tol)
        return -1;
    for (int k = 0; k < 3; k++)
        out[k] = 0.5 * (pa[k] + pb[k]);
    return 0;
}

// Projects P onto a and that foot FA onto b, then steps within a's tangent plane towards b's
// tangent plane, and repeats. On success P lies on the intersection to within the tolerances, and
// uva, uvb, na and nb belong to the last feet. P, uva and uvb may have changed after a failure
// too.
int point_to_surface_intersection(gco_data *entries, int a, int b, double x, double P[3], double na[3], double nb[3],
                                  double uva[2], double uvb[2], int use_uv)
{
    const double ptol = 0.01 * x;
    double s = 1.0, best = 100000.0, w = 100000.0, f = 0.0;
    int good = 0, backs = 0, guess = use_uv;
    double bestFA[3] = {0, 0, 0}, bestT[3] = {0, 0, 0}, bestP[3] = {0, 0, 0};
    double best_uva[2] = {0, 0}, best_uvb[2] = {0, 0};
    for (int i = 0; i < 55; i++) {
        double FA[3], FB[3], t[3], D[3], e = 0.0, d = 0.0;
        int back = 0;
        for (int pass = 0; pass < 5; pass++) {
            double oa[9], ob[9];
            if (project_point_to_gco_surface(P, entries, a, ptol, guess, 1, oa, uva) != 0 ||
                project_point_to_gco_surface(oa, entries, b, ptol, guess, 1, ob, uvb) != 0)
                return -1;
            std::memcpy(FA, oa, sizeof FA);
            std::memcpy(FB, ob, sizeof FB);
            if (sip_normal(entries, a, oa, uva, x, na) != 0 || sip_normal(entries, b, ob, uvb, x, nb) != 0)
                return -1;
            // d is the sine of the angle between the surfaces. The direction across lies in a's
            // tangent plane at right angles to the intersection, which makes it the shortest way
            // there.
            util_cross_product(na, nb, D);
            d = std::sqrt(util_dot_vector_point(D, D));
            double across[3];
            util_cross_product(D, na, across);
            if (util_normalise_vector(across) != 0) {
                // The surfaces touch here.
                if (dist(FA, FB) < x) {
                    for (int k = 0; k < 3; k++)
                        P[k] = 0.5 * (FA[k] + FB[k]);
                    return 0;
                }
                return -1;
            }
            std::memcpy(t, across, sizeof t);
            double gap[3] = {FB[0] - FA[0], FB[1] - FA[1], FB[2] - FA[2]};
            // The signed distance from FA to b's tangent plane, negated in neither case: its sign
            // tells which way along t to go.
            e = util_dot_vector_point(gap, nb);
            // The last step made things worse, so it goes back to the best foot and tries a fifth
            // of the step, then a fifth of that, up to four times. A step of 1 thus becomes 0.2,
            // 0.04 and so on. The first round has no best foot yet and is accepted as it is.
            if (std::fabs(e) > w && back < 4 && best < 100000.0) {
                f *= 0.2;
                for (int k = 0; k < 3; k++)
                    P[k] = bestFA[k] + f * bestT[k];
                back++;
                guess = 1;
                continue;
            }
            break;
        }
        if (back) {
            good = 0;
            backs++;
        } else {
            good++;
            backs = 0;
        }
        // s damps all further steps: three rounds in a row that had to go back cut it to a fifth,
        // and six good ones double it while it is below 0.5. From 1 it may go to 0.2, then 0.4 and
        // 0.8.
        if (backs >= 3) {
            s *= 0.2;
            backs = 0;
        } else if (good >= 6 && s < 0.5) {
            s *= 2;
            good = 0;
        }
        // A step of length f along t changes the distance to b's tangent plane by f times d, so e
        // / d closes it. With e = 0.1 and surfaces at 30 degrees, d is 0.5 and f is 0.2.
        f = e / d;
        // Nearly parallel normals make e / d huge and unreliable, so early steps are cut there.
        // The last rounds are cut at any angle, to calm a search that jumps to and fro.
        if ((d < 0.001 && i < 20) || i > 50)
            f *= 0.01;
        else if ((d < 0.01 && i < 20) || i > 45)
            f *= 0.1;
        w = std::fabs(e);
        // Never accepted in the first round, so at least one step is taken. The answer is FA,
        // which lies on a.
        if (i >= 1 && (std::fabs(e) < 0.01 * x || std::fabs(f) < x)) {
            std::memcpy(P, FA, sizeof FA);
            return 0;
        }
        for (int k = 0; k < 3; k++)
            P[k] = FA[k] + s * f * t[k];
        // Runs after P has been moved on, so bestP is the point one step beyond bestFA, while the
        // saved parameters belong to the feet themselves.
        if (std::fabs(e) < best) {
            best = std::fabs(e);
            std::memcpy(bestFA, FA, sizeof FA);
            std::memcpy(bestT, t, sizeof t);
            std::memcpy(bestP, P, sizeof bestP);
            std::memcpy(best_uva, uva, sizeof best_uva);
            std::memcpy(best_uvb, uvb, sizeof best_uvb);
        }
        // From the second round on, the projections start from the parameters of the round before.
        guess = 1;
    }
    // Not settled: the best point found goes back, and the answer is a
    // failure.
    if (best < 10000.0) {
        std::memcpy(P, bestP, sizeof bestP);
        std::memcpy(uva, best_uva, sizeof best_uva);
        std::memcpy(uvb, best_uvb, sizeof best_uvb);
    }
    return -1;
}

// Checks the input and gives each call a budget of its own. The caller's poles serve as working
// storage and are changed even when the call fails, so pass a copy if the old ones are still
// needed.
int massage_curve_to_surfaces(gco_data *entries, int a, int b, pcurve *pc, double tol, int n, int degree,
                              const double *knots, double *poles, const double *weights, int rational, int depth)
{
    if (!pc || n < 2 || degree < 1 || !knots || !poles || (rational && !weights))
        return -1;
    sip_work w{kMassageBudget};
    const int got = sip_massage(entries, a, b, pc, tol, n, degree, knots, poles, weights, rational, depth, &w);
    // A budget used up by the very last placement also answers -2, whatever sip_massage returned.
    if (got == -2 || w.left <= 0) {
        progress_debug("DEBUG: gave up moving a curve onto its surfaces after %ld placements\n",
                       kMassageBudget - w.left);
        return -2;
    }
    return got;
}

// Poles are stored relative to the pcurve's origin, hence the subtraction. A curve that has grown
// gets new arrays for poles and knots; otherwise just the coordinates are overwritten, and the
// weights, knots and pole count stay. npoints has 16 bits, so n may not exceed 32767.
int write_pcurve_poles(pcurve *pc, int n, const double *poles, const double *weights, const double *knots, int nk)
{
    if (pc->npoints < n || !pc->points) {
        double *pts = static_cast<double *>(std::malloc(sizeof(double) * GCO_POLE_SIZE * size_t(n)));
        double *kn = static_cast<double *>(std::malloc(sizeof(double) * size_t(nk)));
        // Both arrays are obtained before the old ones are dropped, so a failure leaves the pcurve
        // as it was.
        if (!pts || !kn) {
            std::free(pts);
            std::free(kn);
            return -1;
        }
        for (int i = 0; i < n; i++) {
            for (int k = 0; k < 3; k++)
                pts[GCO_POLE_SIZE * i + k] = poles[3 * size_t(i) + k] - pc->origin[k];
            pts[GCO_POLE_SIZE * i + 3] = weights ? weights[i] : 1.0;
        }
        std::copy(knots, knots + nk, kn);
        drop_pcurve_points(pc);
        drop_pcurve_knots(pc);
        pc->points = pts;
        pc->knots = kn;
        pc->npoints = static_cast<int16_t>(n);
    } else {
        for (int i = 0; i < n; i++)
            for (int k = 0; k < 3; k++)
                pc->points[GCO_POLE_SIZE * i + k] = poles[3 * size_t(i) + k] - pc->origin[k];
    }
    // Needed in both cases, since the poles have changed and anything cached from the old ones no
    // longer applies.
    free_pcurve_cache(&pc->cache);
    return 0;
}

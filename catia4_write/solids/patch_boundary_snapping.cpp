// Patch boundary tolerances, the snapping of Bezier junctions onto patch
// boundaries and the search for the places where a segment crosses one,
// all in the surface's old parameters.
#include "catia4_write/solids/edge_patch_curves.h"
#include "catia4_write/solids/edge_preparation.h"
#include "geometry/kernels/bezier_eval.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

// Computes how close a curve must come to a patch boundary to count as on it, moves Bezier
// junctions that close exactly onto the boundary, and finds the parameters where a segment crosses
// one. Snapping builds its tolerances from the model dimension, may lower them through an
// environment setting, then treats u and v separately at each junction. The crossing search takes
// one coordinate and one interior boundary at a time, splits the segment recursively where its
// control polygon meets the boundary, and returns knot values in no sorted order.
void patch_bound_tolerances(int P, const double *b, double base, double *tol)
{
    if (P < 1)
        return;
    tol[0] = base * (b[1] - b[0]);
    for (int k = 1; k < P; k++) {
        const double m = std::fmin(b[k] - b[k - 1], b[k + 1] - b[k]);
        // The floor comes first and the quarter-width cap last, so the cap wins on narrow patches:
        // with base 1e-5, m = 1 gives 1.1e-5, while m = 2e-5 gives 5e-6.
        double t = base * m;
        if (t < 1.1 * base)
            t = 1.1 * base;
        if (t > 0.25 * m)
            t = 0.25 * m;
        tol[k] = t;
    }
    tol[P] = base * (b[P] - b[P - 1]);
}

void cap_patch_tolerances(int P_u, double *tol_u, int P_v, double *tol_v)
{
    const char *text = std::getenv("QXC_CAT_PTOL");
    if (!text)
        return;
    // Text that is not a number reads as 0 and is ignored like any other value outside the open
    // range; an accepted cap can lower a tolerance but not raise it.
    const double cap = std::atof(text);
    if (!(cap > 0.00011 && cap < 1))
        return;
    for (int k = 0; k <= P_u; k++)
        tol_u[k] = std::fmin(tol_u[k], cap);
    for (int k = 0; k <= P_v; k++)
        tol_v[k] = std::fmin(tol_v[k], cap);
}

namespace {

// Snaps coordinate c of junction j onto the first boundary within its
// tolerance and stretches the neighbouring segment's inner poles with it.
void snap_junction(double *poles, int n, int d, int j, int c, int P, const double *b, const double *tol)
{
    auto at = [&](int k) -> double & { return poles[2 * k + c]; };
    int k = 0;
    while (k <= P && !(std::fabs(at(j) - b[k]) < tol[k]))
        k++;
    if (k > P)
        return;
    const double bk = b[k], t = tol[k];
    const double C = at(j);
    auto closer_same_side = [&](int q) {
        return (at(q) - bk) * (C - bk) > 0 && std::fabs(at(q) - bk) < std::fabs(C - bk);
    };
    // A pole next to the junction that lies between it and the boundary would be overshot by the
    // move; mode names the side, 1 before and 2 after, whose segment must be adjusted.
    int mode = 0;
    if (j > 0 && closer_same_side(j - 1))
        mode = 1;
    else if (j < n - 1 && closer_same_side(j + 1))
        mode = 2;
    at(j) = bk;
    // Junctions are visited in ascending order, so the previous one has already been snapped. If
    // the inner poles are near the boundary too, the whole segment is laid exactly along it and
    // needs no stretching.
    if (j > 0 && d > 1 && std::fabs(at(j - d) - bk) < t) {
        bool run = true;
        for (int m = j - 1; m > j - d; m--)
            run = run && std::fabs(at(m) - bk) <= t;
        if (run) {
            for (int m = j - 1; m > j - d; m--)
                at(m) = bk;
            mode = 0;
        }
    }
    if (mode == 0)
        return;
    const int far = mode == 1 ? j - d : j + d;
    const double F = at(far);
    if (!((C - bk) * (F - bk) < 0))
        return;
    // Poles strictly between the old junction and the far one are scaled from F .. C to F .. bk.
    // With F = 0, C = 1, bk = 0.8, a pole at 0.9 goes to 0.72; left alone it would make the
    // coordinate double back.
    for (int i = 1; i < d; i++) {
        double &G = at(mode == 1 ? j - i : j + i);
        if ((C - G) * (G - F) > 0)
            G = F + (G - F) / (C - F) * (bk - F);
    }
}

}  // namespace

void snap_poles_to_patch_bounds(double *poles, int n, int d, int P_u, int P_v, const double *bu, const double *bv,
                                double L_u, double L_v)
{
    if (P_u < 1 || P_v < 1 || d < 1)
        return;
    const double D = catia_prep_model_dim;
    double tu = 1e-8 * D, tv = 1e-8 * D;
    if (L_u > 0 && L_v > 0) {
        tu = 1e-8 * D * (bu[P_u - 1] - bu[0]) / L_u;
        tv = 1e-8 * D * (bv[P_v - 1] - bv[0]) / L_v;
    }
    // Kept from call to call: every edge of every face comes through here
    // twice, and both lists are filled before they are read.
    thread_local std::vector<double> tol_u, tol_v;
    tol_u.resize((size_t)P_u + 1);
    tol_v.resize((size_t)P_v + 1);
    patch_bound_tolerances(P_u, bu, tu, tol_u.data());
    patch_bound_tolerances(P_v, bv, tv, tol_v.data());
    cap_patch_tolerances(P_u, tol_u.data(), P_v, tol_v.data());
    for (int j = 0; j < n; j += d) {
        snap_junction(poles, n, d, j, 0, P_u, bu, tol_u.data());
        snap_junction(poles, n, d, j, 1, P_v, bv, tol_v.data());
    }
}

// The values are parameters from 0 to 1 on the segment passed in. Recursion ends when no control
// polygon leg meets b, or by the depth limit, whose -1 leaves the caller's list for that piece
// empty.
int find_bezier_crossings(const double *poles, const double *weights, int d, int rational, double b, double t,
                          int depth, int coordinate, std::vector<double> *values)
{
    values->clear();
    if (t < 1e-11 || depth > 20)
        return -1;
    const int c = coordinate == 2 ? 1 : 0;
    for (int j = 0; j < d; j++) {
        const double a = poles[2 * j + c], e = poles[2 * j + 2 + c];
        if (!((e - b) * (b - a) >= 0 && std::fabs(e - a) > 0.01 * t))
            continue;
        const double s = (b - a) / (e - a);
        // On the first and last legs a hit practically at the segment's end is passed over. This
        // also keeps x strictly between 0 and 1, so the division by 1 - x below is sound.
        const double guard = 0.5 * t / (d * std::fabs(e - a));
        const double lower = j == 0 ? guard : -1.0;
        const double upper = j == d - 1 ? 1.0 - guard : 2.0;
        if (!(lower < s && s < upper))
            continue;
        // The hit on leg j is turned into a split parameter as if the poles were evenly spaced: d
        // = 3, j = 1, s = 0.5 gives 0.5.
        const double x = (j + s) / d;
        std::vector<double> left(2 * (size_t)(d + 1)), right(2 * (size_t)(d + 1));
        std::vector<double> lw((size_t)d + 1, 1.0), rw((size_t)d + 1, 1.0);
        subdivide_bezier(poles, weights, d, 2, rational, x, left.data(), right.data(), lw.data(), rw.data());
        const double r0 = right[c], r1 = right[2 + c];
        bool crossing = false;
        double r = x, q = 0;
        if (std::fabs(r0 - b) < 0.9 * t) {
            crossing = true;
            // The slope of the coordinate at the split point; a rational
            // segment's carries the ratio of its first two weights.
            const double wr = rational && rw[0] != 0 ? rw[1] / rw[0] : 1.0;
            const double k = d * wr * (r1 - r0) / (1 - x);
            // One Newton step refines the split point, provided it moves less than 0.1 in
            // parameter; on a flatter curve the split point itself is taken, with a wider window
            // q.
            if (std::fabs(k) > 10 * std::fabs(b - r0)) {
                r = x + (b - r0) / k;
                q = std::fabs(t / k);
            } else {
                r = x;
                q = 0.1 * (1 - x);
            }
            values->push_back(r);
        }
        std::vector<double> sub;
        // Both halves touch the split point and may report the same crossing again, so values
        // within q of r are dropped.
        auto take = [&](double y) {
            if (!crossing || std::fabs(y - r) > q)
                values->push_back(y);
        };
        find_bezier_crossings(left.data(), lw.data(), d, rational, b, t, depth + 1, coordinate, &sub);
        for (double y : sub)
            take(y * x);
        find_bezier_crossings(right.data(), rw.data(), d, rational, b, t, depth + 1, coordinate, &sub);
        for (double y : sub)
            take(x + y * (1 - x));
        // The two halves already cover the whole segment, so the remaining legs need no look.
        break;
    }
    return 0;
}

namespace {

// The crossings of one coordinate (0 u, 1 v) of the segment with the
// interior boundaries b[1 .. P - 1], as knot values.
void find_coordinate_crossings(const double *poles, const double *weights, const double *knots, int d, int rational,
                               int c, int P, const double *b, double L, std::vector<double> *values)
{
    const double D = catia_prep_model_dim;
    const double g = L > 0 ? 1e-8 * D * (b[P - 1] - b[0]) / L : 1e-8 * D;
    const double u0 = poles[c], ud = poles[2 * d + c];
    bool monotone = false;
    // The monotone test serves to rule out boundaries beyond the end poles, so it is skipped when
    // the single interior boundary lies between them.
    if (P > 2 || (b[1] - u0) * (ud - b[1]) < 0) {
        monotone = true;
        const double first = poles[2 + c] - poles[c];
        for (int m = 0; m < d && monotone; m++) {
            const double diff = poles[2 * (m + 1) + c] - poles[2 * m + c];
            monotone = (first > 0 && diff > 0) || (first < 0 && diff < 0);
        }
        // A straight segment cannot leave the span of its ends, even when its coordinate is
        // constant and the strict test above fails.
        if (d == 1)
            monotone = true;
    }
    const double f = knots[0], s = knots[d] - knots[0];
    thread_local std::vector<double> found;
    for (int i = 1; i < P; i++) {
        const double bi = b[i];
        if (monotone && (bi - u0) * (ud - bi) < 0)
            continue;
        // The tolerance is held to one percent of the patches on either side, except those 1e-6
        // wide or less.
        double t = g;
        const double below = b[i] - b[i - 1], above = b[i + 1] - b[i];
        if (below > 1e-6 && t > 0.01 * below)
            t = 0.01 * below;
        if (above > 1e-6 && t > 0.01 * above)
            t = 0.01 * above;
        find_bezier_crossings(poles, weights, d, rational, bi, t, 0, c + 1, &found);
        for (double x : found)
            values->push_back(f + x * s);
    }
}

}  // namespace

// Appends to values without clearing it, u crossings before v ones; a direction with a single
// patch has no interior boundary to cross.
int find_segment_patch_crossings(const double *poles, const double *weights, const double *knots, int d, int rational,
                                 int P_u, int P_v, const double *bu, const double *bv, double L_u, double L_v,
                                 std::vector<double> *values)
{
    if (P_u > 1)
        find_coordinate_crossings(poles, weights, knots, d, rational, 0, P_u, bu, L_u, values);
    if (P_v > 1)
        find_coordinate_crossings(poles, weights, knots, d, rational, 1, P_v, bv, L_v, values);
    return 0;
}

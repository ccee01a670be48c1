// The first half of the nsmooth refinement of an edge curve in patch
// numbers: short runs along a patch boundary removed, then every junction
// placed on the 3D edge, junctions on interior boundaries as fixed points
// exactly on the boundary.
#include "catia4_write/solids/edge_patch_curves.h"
#include "catia4_write/solids/edge_preparation.h"
#include "catia4_write/solids/nsmooth_work.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_eval.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

// Works in place on the caller's pole array, where every d-th pole is a junction between Bezier
// segments. Two sweeps, one per coordinate, first shorten the polygon. Then each junction receives
// a mark, an edge parameter and a 3D point in a shared nsmooth_work, walking from the first pole
// to the last because a boundary crossing starts its search from the previous junction's
// parameter. The u boundaries are tried before the v boundaries, and the mark left by the first
// decides how the second may move the junction. The filled work record finally goes to
// nsmooth_merge_and_reaim, which needs all junctions placed.
void nsmooth_leg(nsmooth_work *w, int k)
{
    if (k <= 0 || k >= w->n)
        return;
    const double du = w->poles[2 * k] - w->poles[2 * k - 2], dv = w->poles[2 * k + 1] - w->poles[2 * k - 1];
    w->leg[(size_t)k] = std::sqrt(du * du + dv * dv);
}

namespace {

// The P + 1 ascending boundaries b[0] to b[P] of P patches in one coordinate, with one tolerance
// per boundary; b is borrowed from the caller.
struct boundary_set {
    int P;
    const double *b;
    std::vector<double> tol;
};

// Drops the run between junctions I and I + d lying along a boundary of
// coordinate c; keep 1 keeps junction I, 2 junction I + d.
void drop_boundary_run(double *poles, double *weights, int *n, int d, int I, int keep)
{
    // One segment, d poles, disappears. With d = 3, ten poles, I = 3 and keep 1, poles 4 and 5 are
    // shifted by the offsets of poles 7 and 8 from junction 6, then pole 9 moves down to 6,
    // leaving seven.
    const int N = *n - d;
    auto move = [&](int to, int a, int b) {
        poles[2 * to] += poles[2 * a] - poles[2 * b];
        poles[2 * to + 1] += poles[2 * a + 1] - poles[2 * b + 1];
    };
    int from;
    if (d >= 3) {
        if (keep == 1) {
            move(I + 1, I + d + 1, I + d);
            move(I + 2, I + d + 2, I + d);
            from = I + 3;
        } else {
            // Keeping the far junction, the last two inner poles of the preceding segment take up
            // the offsets of the run's own first two inner poles, so the bend of the dropped
            // segment is not simply lost.
            move(I - 2, I + 1, I);
            move(I - 1, I + 2, I);
            from = I;
        }
    } else {
        from = keep == 1 ? I + 1 : I;
    }
    // Ascending order matters: the source lies d poles ahead in the same array, so each pole is
    // read before it is overwritten.
    for (int i = from; i < N; i++) {
        poles[2 * i] = poles[2 * (i + d)];
        poles[2 * i + 1] = poles[2 * (i + d) + 1];
        if (weights)
            weights[i] = weights[i + d];
    }
    *n = N;
}

// Short runs along the boundaries of coordinate c (0 u, 1 v); o is the
// other coordinate's boundary set.
void remove_boundary_runs(double *poles, double *weights, int *n, int d, int c, const boundary_set &cs,
                          const boundary_set &os)
{
    const int o = 1 - c;
    auto at = [&](int k, int q) { return poles[2 * k + q]; };
    for (int I = d; I < *n - d;) {
        int K = 0;
        while (K <= cs.P && !(std::fabs(at(I, c) - cs.b[K]) < cs.tol[(size_t)K]))
            K++;
        // Both ends of the segment have to lie on the same boundary K; touching two different
        // boundaries is no run.
        if (K > cs.P || !(std::fabs(at(I + d, c) - cs.b[K]) < cs.tol[(size_t)K])) {
            I += d;
            continue;
        }
        // Finds the patch L - 1 to L of the other coordinate that holds junction I, the last patch
        // unless an interior boundary lies above it. A run counts as short below ten tolerances,
        // but never above half the patch: with sides 2 and 3 and tolerances of 0.01 the limit is
        // min(0.1, 0.5) = 0.1, so a run of 0.06 goes and one of 0.2 stays.
        int L = os.P;
        double X = 10 * os.tol[(size_t)os.P];
        X = std::fmin(X, 0.5 * (os.b[os.P] - os.b[os.P - 1]));
        for (int t = 1; t < os.P; t++)
            if (os.b[t] > at(I, o)) {
                L = t;
                X = 10 * std::fmax(os.tol[(size_t)t - 1], os.tol[(size_t)t]);
                X = std::fmin(X, 0.5 * (os.b[t] - os.b[t - 1]));
                break;
            }
        auto near_patch_side = [&](double x) {
            return std::fabs(x - os.b[L - 1]) < os.tol[(size_t)L - 1] || std::fabs(x - os.b[L]) < os.tol[(size_t)L];
        };
        int keep = 1;
        // A junction at a patch side is worth more than one inside the patch, so the far one
        // survives only when it alone is at a side.
        if (!near_patch_side(at(I, o)) && near_patch_side(at(I + d, o)))
            keep = 2;
        if (X > std::fabs(at(I, o) - at(I + d, o)))
            drop_boundary_run(poles, weights, n, d, I, keep);
        else
            I += d;
    }
}

// The parameter and 3D point of junction k from its surface point and the
// nearest edge point; -1 when either fails.
int place_by_projection(nsmooth_work *w, int k)
{
    double S[3], foot[3], dist = 0;
    if (eval_gco_surface(w->entries, w->surf_id, 1, &w->poles[2 * k], S) != 0 ||
        project_point_to_gco_curve(w->entries, w->curve_id, S, foot, &w->param[(size_t)k], &dist) != 0)
        return -1;
    std::memcpy(&w->point[3 * (size_t)k], foot, 3 * sizeof(double));
    return 0;
}

// Junction k located on the edge, or by projection when that fails.
int place_junction(nsmooth_work *w, int k)
{
    double foot[9], edge_point[3];
    if (locate_uv_point_on_edge(w->entries, w->surf_id, w->curve_id, &w->poles[2 * k], w->tau, &w->param[(size_t)k],
                                edge_point, foot) == 0) {
        // Only the first three of the nine values in foot are kept as the junction's point;
        // edge_point is not used.
        std::memcpy(&w->point[3 * (size_t)k], foot, 3 * sizeof(double));
        return 0;
    }
    return place_by_projection(w, k);
}

// A junction crossing boundary b of coordinate c: put exactly on it, its
// edge parameter and point found where the edge crosses the boundary line.
void place_crossing(nsmooth_work *w, int I, int c, double b, const double remembered[2], const double Q[2],
                    const double R[2])
{
    const int o = 1 - c;
    double *P = w->poles;
    // A crossing is sought only where the neighbouring poles lie on opposite sides of the
    // boundary, or on it, and their chord is not nearly parallel to it. A chord of 5 along and 0.2
    // across fails, since 5 > 20 * 0.2 = 4; with 0.3 across it passes.
    const bool exact =
        std::fabs(P[2 * (I + 1) + o] - P[2 * (I - 1) + o]) <= 20 * std::fabs(P[2 * (I + 1) + c] - P[2 * (I - 1) + c]) &&
        (P[2 * (I - 1) + c] - b) * (P[2 * (I + 1) + c] - b) <= 0;
    double *J = &P[2 * I];
    if (exact) {
        // The search starts at the previous junction's edge parameter, so that junction must have
        // been placed already.
        double uv[2] = {J[0], J[1]}, X[3], p = w->param[(size_t)(I - w->d)];
        if (eval_gco_surface(w->entries, w->surf_id, 1, uv, X) == 0 &&
            find_edge_crossing_point(w->entries, w->surf_id, w->curve_id, c + 1, uv, X, w->tau, &p) == 0) {
            J[c] = b;
            J[o] = uv[o];
            w->param[(size_t)I] = p;
            std::memcpy(&w->point[3 * (size_t)I], X, 3 * sizeof(double));
            // The integer parts are compared as patch numbers. If the crossing stays in the same
            // patch of the other coordinate, the neighbouring poles follow with their remembered
            // offsets, keeping the tangents. A move from 2.98 to 3.01 changes patch, so the old
            // coordinate returns, while the parameter and point found stay.
            if ((int)J[o] == (int)remembered[o]) {
                P[2 * (I - 1)] = J[0] + Q[0];
                P[2 * (I - 1) + 1] = J[1] + Q[1];
                P[2 * (I + 1)] = J[0] + R[0];
                P[2 * (I + 1) + 1] = J[1] + R[1];
            } else {
                J[o] = remembered[o];
            }
            return;
        }
    }
    // Fallback: the junction is snapped straight onto the boundary and its neighbours are left
    // alone. Parameter 0 and the surface point stand in until the iteration or, after it, the
    // projection gives better values; if both fail they remain.
    J[c] = b;
    J[o] = remembered[o];
    w->param[(size_t)I] = 0;
    double X[3];
    if (eval_gco_surface(w->entries, w->surf_id, 1, J, X) != 0)
        return;
    std::memcpy(&w->point[3 * (size_t)I], X, 3 * sizeof(double));
    gco_data &curve = w->entries[w->curve_id];
    double uv[2] = {J[0], J[1]}, p = 0;
    if (exact && iterate_point_onto_surface_curve(curve.entity, curve.header->entity_type, w->entries, w->surf_id,
                                                  c + 1, uv, X, w->tau, &p) == 0) {
        J[o] = uv[o];
        w->param[(size_t)I] = p;
        std::memcpy(&w->point[3 * (size_t)I], X, 3 * sizeof(double));
        return;
    }
    double foot[3], dist = 0;
    if (project_point_to_gco_curve(w->entries, w->curve_id, X, foot, &p, &dist) == 0) {
        w->param[(size_t)I] = p;
        std::memcpy(&w->point[3 * (size_t)I], foot, 3 * sizeof(double));
    }
}

// The boundaries of coordinate c at interior junction I. Returns -1 when a
// run-in junction could be placed neither way.
int place_on_boundaries(nsmooth_work *w, int I, int c, const boundary_set &bs, int *mark, const double remembered[2],
                        const double Q[2], const double R[2])
{
    double *P = w->poles;
    const int d = w->d;
    const int cross = c == 0 ? NSM_CROSS_U : NSM_CROSS_V, run = c == 0 ? NSM_RUN_U : NSM_RUN_V;
    const int had_mark = *mark;
    // Only interior boundaries are visited; the outer ones, 0 and P, are skipped.
    for (int K = 1; K < bs.P; K++) {
        const double b = bs.b[K], t = bs.tol[(size_t)K];
        if (!(std::fabs(P[2 * I + c] - b) < t))
            continue;
        const bool prev_on = std::fabs(P[2 * (I - 1) + c] - b) <= t;
        const bool next_on = std::fabs(P[2 * (I + 1) + c] - b) <= t;
        // With neither neighbour on the boundary the curve passes through it here; with at least
        // one on it, the curve runs along it, which is handled below.
        if (!prev_on && !next_on) {
            *mark += cross;
            w->changed = 1;
            // A junction already fixed on a u boundary keeps it: only its v
            // goes onto the v boundary.
            if (had_mark)
                P[2 * I + c] = b;
            else
                place_crossing(w, I, c, b, remembered, Q, R);
            return 0;
        }
        // The junction is located from its pole before the snap, and only if the u pass has not
        // already given it a parameter and point.
        if (!had_mark && place_junction(w, I) != 0)
            return -1;
        *mark += run;
        P[2 * I + c] = b;
        // For d = 1 the neighbours are junctions themselves and get their own turn, so only inner
        // poles are marked and snapped here.
        if (d > 1) {
            if (prev_on) {
                w->mark[(size_t)I - 1] += run;
                P[2 * (I - 1) + c] = b;
            }
            if (next_on) {
                w->mark[(size_t)I + 1] += run;
                P[2 * (I + 1) + c] = b;
            }
        }
    }
    return 0;
}

}  // namespace

void fix_edge_points_nsmooth(gco_data *entries, int surf_id, int curve_id, double *poles, int *n, int d, int P_u,
                             int P_v, const double *bu, const double *bv, double L_u, double L_v)
{
    fix_edge_points_nsmooth_weighted(entries, surf_id, curve_id, poles, nullptr, n, d, P_u, P_v, bu, bv, L_u, L_v);
}

void fix_edge_points_nsmooth_weighted(gco_data *entries, int surf_id, int curve_id, double *poles, double *weights,
                                      int *n, int d, int P_u, int P_v, const double *bu, const double *bv, double L_u,
                                      double L_v)
{
    // Junctions are taken at multiples of d and the last one at *n - 1, so the pole count has to
    // be a multiple of d plus one.
    if (d < 1 || *n < d + 1 || P_u < 1 || P_v < 1)
        return;
    const double D = catia_prep_model_dim;
    const double U = translator_options.units_factor;
    double tu = 1e-8 * D, tv = 1e-8 * D;
    if (L_u > 0 && L_v > 0) {
        // Turns a model length into parameter units through the range per length: with D = 10000,
        // a range of 4 and L_u = 200, tu is 1e-4 * 4 / 200 = 2e-6. Unless both lengths are
        // positive, the unscaled value serves for both.
        tu = 1e-8 * D * (bu[P_u] - bu[0]) / L_u;
        tv = 1e-8 * D * (bv[P_v] - bv[0]) / L_v;
    }
    boundary_set us{P_u, bu, std::vector<double>((size_t)P_u + 1)};
    boundary_set vs{P_v, bv, std::vector<double>((size_t)P_v + 1)};
    patch_bound_tolerances(P_u, bu, tu, us.tol.data());
    patch_bound_tolerances(P_v, bv, tv, vs.tol.data());
    cap_patch_tolerances(P_u, us.tol.data(), P_v, vs.tol.data());
    // Both sweeps lower *n, so the work arrays are sized only afterwards.
    remove_boundary_runs(poles, weights, n, d, 0, us, vs);
    remove_boundary_runs(poles, weights, n, d, 1, vs, us);

    nsmooth_work w;
    w.entries = entries;
    w.surf_id = surf_id;
    w.curve_id = curve_id;
    w.poles = poles;
    w.weights = weights;
    w.n = *n;
    w.d = d;
    w.tau = U > 1e-5 ? 1e-6 / U : 1e-6;
    // A tenth of the model's point tolerance: what the written u,v curve may
    // stray from its edge before CATIA V4 sees a gap.
    w.keep_tol = 1e-8 * D;
    w.changed = 0;
    const int N = *n;
    try {
        w.mark.assign((size_t)N, NSM_FREE);
        w.param.assign((size_t)N, 0.0);
        w.leg.assign((size_t)N, 0.0);
        w.point.assign(3 * (size_t)N, 0.0);
    } catch (const std::bad_alloc &) {
        return;
    }
    // Leg lengths are taken before any junction moves, so they describe the polygon as it came out
    // of the run removal.
    for (int k = 1; k < N; k++)
        nsmooth_leg(&w, k);
    w.start[0] = poles[0];
    w.start[1] = poles[1];
    w.end[0] = poles[2 * (N - 1)];
    w.end[1] = poles[2 * (N - 1) + 1];
    // Puts back only the two end poles; interior junctions already moved stay moved. With d = 1 a
    // crossing at pole 1 also shifts pole 0, so the ends can really have changed.
    auto end_early = [&]() {
        poles[0] = w.start[0];
        poles[1] = w.start[1];
        poles[2 * (N - 1)] = w.end[0];
        poles[2 * (N - 1) + 1] = w.end[1];
    };
    if (place_junction(&w, 0) != 0)
        return end_early();
    for (int I = d; I < N - d; I += d) {
        // Position and offsets are saved before either coordinate is treated, since both passes
        // may alter these poles.
        const double remembered[2] = {poles[2 * I], poles[2 * I + 1]};
        const double Q[2] = {poles[2 * (I - 1)] - poles[2 * I], poles[2 * (I - 1) + 1] - poles[2 * I + 1]};
        const double R[2] = {poles[2 * (I + 1)] - poles[2 * I], poles[2 * (I + 1) + 1] - poles[2 * I + 1]};
        int mark = NSM_FREE;
        if (place_on_boundaries(&w, I, 0, us, &mark, remembered, Q, R) != 0 ||
            place_on_boundaries(&w, I, 1, vs, &mark, remembered, Q, R) != 0)
            return end_early();
        // A junction on no interior boundary still needs its parameter and point; marked ones
        // received theirs above.
        if (mark == NSM_FREE && place_junction(&w, I) != 0)
            return end_early();
        w.mark[(size_t)I] = mark;
    }
    if (place_junction(&w, N - 1) != 0)
        return end_early();
    // Runs only when every junction was placed; it may change the pole count, hence the copy back
    // to the caller.
    nsmooth_merge_and_reaim(&w);
    *n = w.n;
}

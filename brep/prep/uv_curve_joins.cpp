// Joining of consecutive u,v curves of a face's loops.
#include "brep/prep/uv_curve_joins.h"

#include "brep/facets/grid_crossings.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/curve_line_intersection.h"
#include "geometry/kernels/pcurve_inversion.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <algorithm>
#include <cmath>

namespace {

// The surface's parameter ranges, filled once per face by join_face_edge_curves and only read by
// the helpers below. Index c is 0 for u and 1 for v throughout.
struct JoinFrame {
    // Low u, low v, high u, high v, so box[c] and box[c + 2] bound direction c.
    double box[4];
    // R is the width of the range and t a millionth of it, so the iso and snapping tests scale
    // with the parametrisation: a range of 2 gives t = 2e-6.
    double R[2], t[2];
    int vclosed;
};

double pole(const pcurve *pc, int i, int c)
{
    // Poles are stored four doubles apart and relative to the curve's origin, so the origin is
    // added on reading and taken off again in set_pole.
    return pc->origin[c] + pc->points[4 * i + c];
}
double start_of(const pcurve *pc, int c)
{
    return pole(pc, 0, c);
}
double end_of(const pcurve *pc, int c)
{
    return pole(pc, pc->npoints - 1, c);
}

void set_pole(pcurve *pc, int i, int c, double value)
{
    pc->points[4 * i + c] = value - pc->origin[c];
    // The cache belongs to the poles as they were, so it is dropped with each pole that is
    // written.
    free_pcurve_cache(&pc->cache);
}
void set_first(pcurve *pc, int c, double value)
{
    set_pole(pc, 0, c, value);
}
void set_last(pcurve *pc, int c, double value)
{
    set_pole(pc, pc->npoints - 1, c, value);
}

// 1 when the curve runs along direction c's iso line (c 0: u constant).
bool is_iso(const pcurve *pc, int c, const JoinFrame &j)
{
    // Only the end poles are compared, so a curve that bulges between them still counts as iso.
    // The second test keeps out closed and very short curves, whose ends agree in both directions.
    int o = 1 - c;
    return std::fabs(start_of(pc, c) - end_of(pc, c)) < j.t[c] &&
           std::fabs(start_of(pc, o) - end_of(pc, o)) > 100 * j.t[o];
}

double pole_extent(const pcurve *pc, int c)
{
    // Measured over the poles, not over points of the curve. The first pole seeds both limits, so
    // the curve needs at least one pole.
    double lo = pole(pc, 0, c), hi = lo;
    for (int i = 1; i < pc->npoints; i++)
        lo = std::min(lo, pole(pc, i, c)), hi = std::max(hi, pole(pc, i, c));
    return hi - lo;
}

// The common value of two ends in direction c, kept on an iso curve and
// snapped to the surface's bounds.
double common_value(const pcurve *prev, const pcurve *cur, int c, const JoinFrame &j)
{
    double p = end_of(prev, c), q = start_of(cur, c);
    bool pi = is_iso(prev, c, j), ci = is_iso(cur, c, j);
    // When just one curve is iso its value wins unchanged, without averaging or snapping; moving
    // its end would tilt it off the iso line.
    if (pi && !ci)
        return p;
    if (ci && !pi)
        return q;
    double m = 0.5 * (p + q);
    // The snap distance is 1e-8 of the range: on 0 .. 1 a mean of 5e-9 becomes exactly 0, while
    // 5e-8 stays as it is.
    if (std::fabs(m - j.box[c]) < 0.01 * j.t[c])
        return j.box[c];
    if (std::fabs(m - j.box[c + 2]) < 0.01 * j.t[c])
        return j.box[c + 2];
    return m;
}

double snap_seam_value(double U, const JoinFrame &j)
{
    // U is the value for the end of the previous curve; the caller puts the current one a period P
    // away. On a range 0 .. 1 the targets are 0, 1, 0.5, -0.5 and 1.5.
    const double tol = 0.01 * j.t[1], P = j.R[1], M = 0.5 * (j.box[1] + j.box[3]);
    if (std::fabs(U - j.box[1]) < tol)
        return j.box[1];
    if (std::fabs(U - j.box[3]) < tol)
        return j.box[3];
    if (std::fabs(U - M) < tol)
        return M;
    if (std::fabs(U + P - M) < tol)
        return M - P;
    if (std::fabs(U - P - M) < tol)
        return M + P;
    return U;
}

// The crossing of two u,v curves refined from X by projecting it onto each
// in turn (up to 25 rounds); true with X moved onto it.
bool refine_uv_crossing(pcurve *a, pcurve *b, double X[3], double tol)
{
    for (int round = 0; round < 25; round++) {
        double fa[3], fb[3], ta, tb, da, db;
        if (invert_point_on_pcurve(a, X, tol, fa, &ta, &da) != 0)
            return false;
        if (invert_point_on_pcurve(b, fa, tol, fb, &tb, &db) != 0)
            return false;
        // The round's result is the foot on b. It has converged when that foot is close to the
        // foot on a and X has also stopped moving, both within a thousandth of tol.
        double step = std::hypot(fb[0] - X[0], fb[1] - X[1]);
        X[0] = fb[0], X[1] = fb[1], X[2] = 0;
        if (db < tol * 1e-3 && step < tol * 1e-3)
            return true;
    }
    // Without convergence the last X, which lies on b, is still accepted if a passes within tol of
    // it.
    double fa[3], ta, da;
    return invert_point_on_pcurve(a, X, tol, fa, &ta, &da) == 0 && da < tol;
}

// The corner of the previous and the current curve: true with the point
// both are to meet at.
bool corner_point(gco_data *entries, int num_ents, face *f, int kp, int kc, double P[2])
{
    pcurve *prev = f->edgecurve[kp], *cur = f->edgecurve[kc];
    if (prev->npoints < 2 || cur->npoints < 2)
        return false;
    // a runs from the current curve's start to its second pole, b backwards from the previous
    // curve's end to the pole before it. Positive q and r therefore point into the curves,
    // negative ones beyond their ends.
    const double a0[2] = {start_of(cur, 0), start_of(cur, 1)}, a1[2] = {pole(cur, 1, 0), pole(cur, 1, 1)};
    const int n = prev->npoints;
    const double b0[2] = {end_of(prev, 0), end_of(prev, 1)}, b1[2] = {pole(prev, n - 2, 0), pole(prev, n - 2, 1)};
    if (std::hypot(a1[0] - a0[0], a1[1] - a0[1]) < 1e-5 || std::hypot(b1[0] - b0[0], b1[1] - b0[1]) < 1e-5)
        return false;
    // Both values still at -10 after the call are taken as no intersection.
    double q = -10, r = -10;
    intersect_uv_segments(a0, a1, b0, b1, &q, &r);
    if (q == -10 && r == -10)
        return false;
    if (q < 1 && r < 1) {
        // With q and r both in 0 .. 1 the two legs really cross. Otherwise at least one curve
        // would have to be extended, which is accepted only if the 3D edges meet at a clear angle.
        bool take = q > 0 && r > 0;
        if (!take && f->edgeptr[kp] > 0 && f->edgeptr[kc] > 0 && f->edgeptr[kc] < num_ents &&
            entries[f->edgeptr[kc]].entity != nullptr) {
            const edge *e = static_cast<const edge *>(entries[f->edgeptr[kc]].entity);
            // The vertex where the current edge starts in loop direction, which is its second one
            // when the edge runs reversed.
            int v = f->direction[kc] > 0 ? e->vertid[0] : e->vertid[1];
            double angle = 0;
            if (edge_tangent_angle(entries, num_ents, v, f->edgeptr[kp], f->edgeptr[kc], &angle) == 0) {
                // The tangents ignore the direction of the edges, so a smooth passage can show as
                // 0 or as pi and both are excluded. An angle of 0.3 is enough with q = -0.2, r =
                // 0.3, but not with both negative.
                double a = std::fabs(angle), b = std::fabs(angle - 3.14159);
                take = (a > 0.5 && b > 0.5) || (a > 0.1 && b > 0.1 && (q > 0 || r > 0));
            }
        }
        if (!take)
            return false;
        P[0] = a0[0] + q * (a1[0] - a0[0]);
        P[1] = a0[1] + q * (a1[1] - a0[1]);
        return true;
    }
    if (!(q > 0 || r > 0))
        return false;
    // The crossing lies beyond an end leg, where the leg no longer stands for the curve, so it
    // serves only as the starting point for a search on the curves themselves.
    double X[3] = {a0[0] + q * (a1[0] - a0[0]), a0[1] + q * (a1[1] - a0[1]), 0};
    if (!refine_uv_crossing(cur, prev, X, 0.001))
        return false;
    double foot[3], tc, tp, dist;
    if (invert_point_on_pcurve(cur, X, 0.001, foot, &tc, &dist) != 0 ||
        invert_point_on_pcurve(prev, X, 0.001, foot, &tp, &dist) != 0)
        return false;
    double cs, ce, ps, pe;
    get_pcurve_extents(cur, &cs, &ce);
    get_pcurve_extents(prev, &ps, &pe);
    // The cut may remove at most a tenth of either range: for two curves over 0 .. 1, tc must be
    // inside 0 .. 0.1 and tp inside 0.9 .. 1.
    if (!(tc > cs && tc < cs + 0.1 * (ce - cs) && tp < pe && tp > pe - 0.1 * (pe - ps)))
        return false;
    cur->trim = 1, cur->trim_start = tc, cur->trim_end = ce;
    prev->trim = 1, prev->trim_start = ps, prev->trim_end = tp;
    if (apply_pcurve_trim(&f->edgecurve[kc]) != 0 || apply_pcurve_trim(&f->edgecurve[kp]) != 0)
        return false;
    P[0] = X[0], P[1] = X[1];
    return true;
}

void join_pair(gco_data *entries, int num_ents, face *f, int kp, int kc, const JoinFrame &j)
{
    pcurve *prev = f->edgecurve[kp], *cur = f->edgecurve[kc];
    double L[2], w[2], g[2];
    for (int c = 0; c < 2; c++) {
        // The length scale is the larger of the current curve's first leg and the previous curve's
        // whole extent; std::min keeps the index valid for a curve with a single pole.
        L[c] =
            std::max(std::fabs(pole(cur, std::min(1, cur->npoints - 1), c) - start_of(cur, c)), pole_extent(prev, c));
        // The widest gap that is still closed. With R = 1, L = 0.5 gives 0.1, L = 2 is capped at
        // 0.25, and L = 0.05 gets the fixed 0.02.
        w[c] = std::min(0.25 * j.R[c], L[c] > 0.1 ? 0.2 * L[c] : 0.02);
        g[c] = std::fabs(start_of(cur, c) - end_of(prev, c));
    }
    bool snap_u = true;
    // Ends that already agree to 1e-4 skip the corner search and are just given a common value.
    if (!(g[0] < 1e-4 && g[1] < 1e-4)) {
        if (g[0] >= w[0]) {
            snap_u = false;
        } else if (g[1] < w[1]) {
            double P[2];
            if (corner_point(entries, num_ents, f, kp, kc, P)) {
                // corner_point passes the addresses of these slots to the trim, so the pointers
                // are read again before the poles are set.
                prev = f->edgecurve[kp], cur = f->edgecurve[kc];
                set_last(prev, 0, P[0]), set_last(prev, 1, P[1]);
                set_first(cur, 0, P[0]), set_first(cur, 1, P[1]);
                return;
            }
        }
    }
    if (snap_u && g[0] < w[0]) {
        double u = common_value(prev, cur, 0, j);
        set_last(prev, 0, u), set_first(cur, 0, u);
    }
    if (g[1] < w[1]) {
        double v = common_value(prev, cur, 1, j);
        set_last(prev, 1, v), set_first(cur, 1, v);
        return;
    }
    const double P = j.R[1];
    // From here on the v gap is too wide to close directly; it is treated only if it is about one
    // period, that is, if the loop crosses the seam.
    if (!j.vclosed || std::fabs(g[1] - P) >= w[1])
        return;
    const double pv = end_of(prev, 1), cv = start_of(cur, 1);
    bool pi = is_iso(prev, 1, j), ci = is_iso(cur, 1, j);
    if (pi && !ci) {
        if (std::fabs(std::fabs(pv - P) - cv) < w[1])
            set_first(cur, 1, pv - P);
        else if (std::fabs(std::fabs(pv + P) - cv) < w[1])
            set_first(cur, 1, pv + P);
    } else if (ci && !pi) {
        // The current curve keeps its iso value and the previous end moves to the matching side:
        // cv = 1, P = 1 and pv = 0.02 set the previous end to 0.
        if (std::fabs(cv - P - pv) < w[1])
            set_last(prev, 1, cv - P);
        else if (std::fabs(cv + P - pv) < w[1])
            set_last(prev, 1, cv + P);
    } else if (std::fabs(cv - P - pv) < w[1]) {
        // Both ends share the correction and end up one period apart: cv = 0.998, pv = 0.004 and P
        // = 1 give U = 0.001, so the ends become 0.001 and 1.001.
        double U = snap_seam_value(0.5 * (cv - P + pv), j);
        set_last(prev, 1, U), set_first(cur, 1, U + P);
    } else if (std::fabs(cv + P - pv) < w[1]) {
        double U = snap_seam_value(0.5 * (cv + P + pv), j);
        set_last(prev, 1, U), set_first(cur, 1, U - P);
    }
}

}  // namespace

// Walks the loops and joins each curve's start to the end of the one before it. The pairs are
// handled in sequence, so a later pair already sees the poles and trims left by an earlier one.
int join_face_edge_curves(gco_data *entries, int num_ents, int face_id)
{
    if (face_id < 0 || face_id >= num_ents || entries[face_id].header == nullptr ||
        entries[face_id].header->entity_type != FACE || entries[face_id].entity == nullptr)
        return 0;
    face *f = static_cast<face *>(entries[face_id].entity);
    if (f->surfid < 0 || f->surfid >= num_ents)
        return 0;
    JoinFrame j{};
    int uc = 0;
    if (check_gco_surface_closed(entries, f->surfid, &uc, &j.vclosed, j.box) != 0)
        return 0;
    for (int c = 0; c < 2; c++)
        j.R[c] = j.box[c + 2] - j.box[c], j.t[c] = 1e-6 * j.R[c];
    int first = 0;
    // first is the index of the loop's first edge in the face's arrays. It advances on skipped
    // loops too, and a negative count does not move it back.
    for (int d = 0; d < f->ndom; first += std::max(0, f->nedges[d]), d++) {
        int n = f->nedges[d];
        if (n < 1 || f->edgeptr[first] < 0)
            continue;
        for (int k = 0; k < n; k++) {
            // The predecessor wraps around: with first = 4 and n = 3, curve 4 is paired with curve
            // 6. A loop of one curve has its own end joined to its own start.
            int kc = first + k, kp = first + (k + n - 1) % n;
            if (f->edgecurve[kc] == nullptr || f->edgecurve[kp] == nullptr || f->edgecurve[kc]->npoints < 1 ||
                f->edgecurve[kp]->npoints < 1)
                continue;
            join_pair(entries, num_ents, f, kp, kc, j);
        }
    }
    return 0;
}

int edge_tangent_angle(gco_data *entries, int num_ents, int vertex_id, int edge_a, int edge_b, double *angle)
{
    *angle = 0;
    auto ok = [&](int id, int type) {
        // Id 0 is refused along with ids outside the store.
        return id > 0 && id < num_ents && entries[id].header != nullptr && entries[id].header->entity_type == type &&
               entries[id].entity != nullptr;
    };
    if (!ok(vertex_id, VERTEX) || !ok(edge_a, EDGE) || !ok(edge_b, EDGE))
        return -1;
    const double *org = static_cast<const vertex *>(entries[vertex_id].entity)->org;
    const double tol = 0.001 / effective_units_factor(translator_options.units_factor);
    double T[2][3];
    const int edges[2] = {edge_a, edge_b};
    for (int i = 0; i < 2; i++) {
        int curve = static_cast<const edge *>(entries[edges[i]].entity)->curvid;
        double foot[3], t = 0, dist = 0, out[6];
        if (curve < 0 || curve >= num_ents ||
            project_point_to_gco_curve_tol(entries, curve, org, tol, foot, &t, &dist) != 0 ||
            eval_gco_curve_deriv(entries, curve, 1, &t, 0, out) != 0)
            return -1;
        // out holds the point in its first three values and the derivative in the next three. A
        // zero derivative has no direction and ends the call with -1.
        double l = std::sqrt(out[3] * out[3] + out[4] * out[4] + out[5] * out[5]);
        if (l <= 0)
            return -1;
        for (int c = 0; c < 3; c++)
            T[i][c] = out[3 + c] / l;
    }
    // Rounding can take the product of two unit vectors slightly past 1, where acos has no value,
    // hence the clamp.
    double dot = T[0][0] * T[1][0] + T[0][1] * T[1][1] + T[0][2] * T[1][2];
    *angle = std::acos(std::max(-1.0, std::min(1.0, dot)));
    return 0;
}

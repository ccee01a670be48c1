// Self-intersection and pinches of a face's boundary by segment trees.
#include "brep/check/face_self_intersection.h"

#include "brep/check/curve_segment_tree.h"
#include "brep/check/solid_check_attributes.h"
#include "brep/split/topology_edits.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/conic_projection.h"
#include "geometry/kernels/pcurve_sample_search.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Needs at least one segment in the tree, as does fsi_last; check_face_self_intersection drops
// trees with nseg below 1 before either is called.
double fsi_first(const curve_segment_tree *T)
{
    return T->segments[0].t0;
}

double fsi_last(const curve_segment_tree *T)
{
    return T->segments[T->nseg - 1].t1;
}

// X projected onto B's curve at tolerance tol (a pcurve from parameter
// hint when one is given); a parameter outside range (when given) is
// clamped to it and its point taken.
int fsi_project(curve_segment_tree *B, const double X[3], double tol, const double *hint, const double *range,
                double *t, double foot[3], double *dist)
{
    int got;
    // The hint serves only a PCURVE, whose search starts from it; for other curve types it is
    // ignored and the whole curve is projected onto.
    if (B->curve_type == PCURVE && hint) {
        *t = *hint;
        got = invert_point_on_pcurve_from_param(static_cast<pcurve *>(B->curve), X, 1, tol, foot, t, dist);
    } else {
        got = project_point_to_curve_tol(B->curve, B->curve_type, X, tol, foot, t, dist);
    }
    if (got != 0)
        return -1;
    // After clamping, the foot is no longer the perpendicular one, so point and distance are both
    // taken again at the limit. With range 0 to 1 and a projection at 1.2, t becomes 1 and the
    // distance is measured to the curve's point at 1.
    if (range && (*t < range[0] || *t > range[1])) {
        *t = std::min(std::max(*t, range[0]), range[1]);
        double pd[6];
        if (eval_segment_tree_curve(B, 1, t, pd) != 0)
            return -1;
        for (int k = 0; k < 3; k++)
            foot[k] = pd[k];
        *dist = ::dist(X, foot);
    }
    return 0;
}

// out receives the point in 0..2 and the derivative in 3..5; callers use both halves, the second
// for their direction tests.
int fsi_point(curve_segment_tree *T, double t, double out[6])
{
    return eval_segment_tree_curve(T, 1, &t, out);
}

// end is 1 for the start of the tree; callers pass -1 for its last end. The six values are the
// point followed by the derivative, which follows the curve's own direction at both ends and so
// points inward only at the start.
void fsi_end(const curve_segment_tree *T, int end, double out[6])
{
    const double *src = end == 1 ? T->segments[0].start : T->segments[T->nseg - 1].end;
    for (int k = 0; k < 6; k++)
        out[k] = src[k];
}

// The first top-level boundary of A, from its end a outward, farther than
// c from B: status 2 with its parameters; 0 when none.
void fsi_first_apart(curve_segment_tree *A, curve_segment_tree *B, int a, double c, double *tA, double *tB, int *status)
{
    *status = 0;
    const int n = A->nseg;
    for (int k = 1; k <= n; k++) {
        // With n = 3, a = 1 visits the ends of segments 0, 1, 2, and a = -1 the starts of segments
        // 2, 1, 0. Only boundaries between segments are tried, and one whose projection fails is
        // passed over.
        const curve_segment &s = A->segments[a == 1 ? k - 1 : n - k];
        const double *P = a == 1 ? s.end : s.start;
        double foot[3], t, d;
        if (fsi_project(B, P, 1e-5 * c, nullptr, nullptr, &t, foot, &d) == 0 && d > c) {
            *tA = a == 1 ? s.t1 : s.t0;
            *tB = t;
            *status = 2;
            return;
        }
    }
}

double fsi_along(const curve_segment_tree *A, int a, double f)
{
    const double s = fsi_first(A), e = fsi_last(A);
    return a == 1 ? s + f * (e - s) : e - f * (e - s);
}

void fsi_add_self_intersect(gco_data *entries, int face_id, int ca, int cb, const double p[3], double c)
{
    const attributes *at = entries[face_id].attributes;
    // A crossing closer than c to one already noted on the face is dropped, whichever curves the
    // earlier one names, so neighbouring segments that find the same point leave one attribute.
    // Values 2 to 4 hold the point.
    for (int r = 0; at && r < at->count; r++) {
        const Gco_attribute &item = at->items[r];
        if (item.code == CHECK_FACE_SELF_INTERSECT && item.count >= 5) {
            const double q[3] = {item.values[2].d, item.values[3].d, item.values[4].d};
            if (dist(p, q) < c)
                return;
        }
    }
    const double v[5] = {double(ca), double(cb), p[0], p[1], p[2]};
    add_double_arr_attribute_k_u(entries, face_id, CHECK_FACE_SELF_INTERSECT, "FACE_SELF_INTERSECT", 5, v, 'u');
}

void fsi_add_min_width(gco_data *entries, int face_id, int ca, int cb, const segment_contact &k)
{
    attributes *at = entries[face_id].attributes;
    const double v[9] = {double(ca),  double(cb),  k.dist,      k.point1[0], k.point1[1],
                         k.point1[2], k.point2[0], k.point2[1], k.point2[2]};
    // The face carries one width per pair of curves, in either order. A second contact of the same
    // pair overwrites the stored nine values only when it is narrower; otherwise it is dropped.
    for (int r = 0; at && r < at->count; r++) {
        Gco_attribute &item = at->items[r];
        if (item.code != CHECK_FACE_MIN_WIDTH || item.count < 9)
            continue;
        const int x = int(item.values[0].d), y = int(item.values[1].d);
        if (!((x == ca && y == cb) || (x == cb && y == ca)))
            continue;
        if (k.dist < item.values[2].d)
            set_attribute_double_values(entries, face_id, r, 9, v);
        return;
    }
    add_double_arr_attribute_k_u(entries, face_id, CHECK_FACE_MIN_WIDTH, "FACE_MIN_WIDTH", 9, v, 'u');
}

// Walks only A's tree, because fsi_pair hangs each contact on the segment of A. The ranges must be
// the ones the search ran with, as nearness to a shared end is measured from their limits.
int fsi_record(curve_segment_tree *A, int shared, const double RA[2], const double RB[2], gco_data *entries,
               int face_id, int ca, int cb, double c)
{
    int status = 0;
    for (int i = 0; A && i < A->nseg; i++) {
        curve_segment &s = A->segments[i];
        if (s.children)
            status = fsi_record(s.children, shared, RA, RB, entries, face_id, ca, cb, c);
        segment_contact *k = s.contact;
        // Contacts stay in the tree after they are reported. The mark set here keeps a later pair
        // that uses the same tree as A from reporting them again under another curve.
        if (!k || k->reported != -1)
            continue;
        k->reported = cb;
        // A contact within 2% of the range from a shared end is just the two edges meeting at
        // their vertex. With RA 0 to 10 the margin is 0.2, so a contact at 0.15 beside a shared
        // start turns into kind 3, which neither branch below reports.
        const double la = 0.02 * (RA[1] - RA[0]), lb = 0.02 * (RB[1] - RB[0]);
        if (((shared & SHARED_A_START) && std::fabs(k->t1 - RA[0]) < la) ||
            ((shared & SHARED_A_END) && std::fabs(k->t1 - RA[1]) < la) ||
            ((shared & SHARED_B_START) && std::fabs(k->t2 - RB[0]) < lb) ||
            ((shared & SHARED_B_END) && std::fabs(k->t2 - RB[1]) < lb))
            k->kind = 3;
        if (k->kind == 1)
            fsi_add_self_intersect(entries, face_id, ca, cb, k->point1, c);
        else if (k->kind == 2)
            fsi_add_min_width(entries, face_id, ca, cb, *k);
    }
    return status;
}

// The pair of segments i of A and j of B: subdivided once where their
// boxes overlap, leaves searched.
int fsi_pair(curve_segment_tree *A, int i, curve_segment_tree *B, int j, const double RA[2], const double RB[2],
             double c)
{
    // A segment of A holds at most one contact; once it has one it is not searched again, and the
    // callers' loops stop on the same condition.
    curve_segment *S = &A->segments[i];
    if (S->contact || !segment_boxes_overlap(S, &B->segments[j], RA, RB, c))
        return 0;
    // Splitting is done only when a pair needs it, and the children stay in the tree, so a segment
    // that takes part in many pairs is split once.
    if (S->depth == 1 && !S->children && subdivide_curve_segment(A, i) != 0)
        return -1;
    if (B->segments[j].depth == 1 && !B->segments[j].children && subdivide_curve_segment(B, j) != 0)
        return -1;
    S = &A->segments[i];
    const curve_segment *T = &B->segments[j];
    if (S->children && T->children)
        return intersect_segment_trees(S->children, T->children, RA, RB, c);
    int status = 0;
    if (S->children) {
        for (int a = 0; a < S->children->nseg; a++)
            status = fsi_pair(S->children, a, B, j, RA, RB, c);
        return status;
    }
    if (T->children) {
        // The contact would land on segment i of A itself, hence the stop as soon as it exists.
        // The loop above needs no such stop, since each child of S has its own place for a
        // contact.
        for (int b = 0; b < T->children->nseg && !S->contact; b++)
            status = fsi_pair(A, i, T->children, b, RA, RB, c);
        return status;
    }
    double tA, tB, p1[3], p2[3], d;
    int kind = 0;
    // A return of 1 means the steps did not settle but the best pair was still given, so only a
    // negative value ends the search here.
    if (calc_segment_closest_approach(A, i, B, j, RA, RB, c, &tA, &tB, p1, p2, &d, &kind) < 0)
        return -1;
    // A contact outside the trimmed ranges belongs to the stretch beside a shared vertex and is
    // dropped; 1e-6 in the parameter allows for rounding at the limits.
    if (kind > 0 && tA >= RA[0] - 1e-6 && tA <= RA[1] + 1e-6 && tB >= RB[0] - 1e-6 && tB <= RB[1] + 1e-6) {
        segment_contact *k = static_cast<segment_contact *>(std::calloc(1, sizeof(segment_contact)));
        if (!k)
            return -1;
        k->kind = kind;
        for (int q = 0; q < 3; q++) {
            k->point1[q] = p1[q];
            k->point2[q] = p2[q];
        }
        k->dist = d;
        // -1 means not yet reported; record_face_contacts picks up only contacts with this value.
        k->reported = -1;
        k->t1 = tA;
        k->t2 = tB;
        A->segments[i].contact = k;
    }
    return 0;
}

// Whether the segments can meet: not when both ends of one lie beyond the
// same end plane of the other (the plane through its end point normal to
// its end derivative).
bool fsi_may_meet(const curve_segment &S, const curve_segment &T)
{
    // The signs tell on which side of Y's end planes X lies. For Y from x = 0 to 1 with derivative
    // (1,0,0), an X with ends at x = 1.2 and 1.5 gives e = 0.2 and f = 0.5, both positive, so X is
    // beyond. Only the two ends of X are looked at, which presumes segments that bend little.
    auto beyond = [](const curve_segment &X, const curve_segment &Y) {
        double a = 0, b = 0, e = 0, f = 0;
        for (int k = 0; k < 3; k++) {
            a += (X.start[k] - Y.start[k]) * Y.start[k + 3];
            b += (X.end[k] - Y.start[k]) * Y.start[k + 3];
            e += (X.start[k] - Y.end[k]) * Y.end[k + 3];
            f += (X.end[k] - Y.end[k]) * Y.end[k + 3];
        }
        return (a < 0 && b < 0) || (e > 0 && f > 0);
    };
    return !beyond(S, T) && !beyond(T, S);
}

}  // namespace

// Follows (foot - point) . derivative along A: positive while the distance to B still falls,
// negative once it grows, so the nearest point lies at its change of sign. kind answers 1 for a
// crossing, 2 for an approach within c, 3 when the distance is still falling at the segment's end,
// 0 for nothing. The other outputs are set only along with a kind. Returns 1 when the steps do not
// settle, else 0.
int calc_segment_closest_approach(curve_segment_tree *A, int i, curve_segment_tree *B, int j, const double RA[2],
                                  const double RB[2], double c, double *tA, double *tB, double p1[3], double p2[3],
                                  double *dist, int *kind)
{
    *kind = 0;
    const curve_segment &S = A->segments[i];
    const curve_segment &T = B->segments[j];
    if (!fsi_may_meet(S, T) || S.t1 < RA[0] || S.t0 > RA[1])
        return 0;
    const double e = 1e-5 * c;
    const double mid = 0.5 * (T.t0 + T.t1);
    auto give = [&](int k, double sa, double sb, const double *P, const double *F, double d) {
        *kind = k;
        *tA = sa;
        *tB = sb;
        for (int q = 0; q < 3; q++) {
            p1[q] = P[q];
            p2[q] = F[q];
        }
        *dist = d;
    };
    // The segment is cut to A's trimmed range first, so the stretch beside a shared vertex takes
    // no part.
    double s0 = std::max(S.t0, RA[0]), s1 = std::min(S.t1, RA[1]);
    double P0[6], P1[6], F0[3], F1[3], u0, u1, d0, d1;
    if (fsi_point(A, s0, P0) != 0 || fsi_project(B, P0, e, &mid, RB, &u0, F0, &d0) != 0)
        return 0;
    // Provisional: this answer stands only if the far end cannot be evaluated or projected below;
    // each later outcome sets kind anew.
    if (d0 < c && u0 >= RB[0] && u0 <= RB[1])
        give(d0 < 1e-13 ? 1 : 2, s0, u0, P0, F0, d0);
    double w = 0;
    for (int q = 0; q < 3; q++)
        w += (F0[q] - P0[q]) * P0[q + 3];
    // The distance already grows at the start of the piece, so the nearest point is not inside it.
    if (w < 0) {
        *kind = 0;
        return 0;
    }
    if (d0 < 1e-13) {
        give(1, s0, u0, P0, F0, d0);
        return 0;
    }
    if (fsi_point(A, s1, P1) != 0 || fsi_project(B, P1, e, &mid, RB, &u1, F1, &d1) != 0)
        return 0;
    if (d1 < 1e-13) {
        give(1, s1, u1, P1, F1, d1);
        return 0;
    }
    double L = 0;
    for (int q = 0; q < 3; q++)
        L += (F1[q] - P1[q]) * P1[q + 3];
    // Passed when the distance still falls at the end of the piece, or when both ends give exactly
    // 0, as for parallel pieces. Neither leaves a change of sign to search for. Kind 3 is stored
    // as a contact but never written to the face.
    if (!(L <= 0 && !(L == 0 && w == 0))) {
        *kind = 0;
        if (d1 < c)
            give(3, s1, u1, P1, F1, d1);
        return 0;
    }
    // Feet are found on the whole of B's curve, not just on T. When both fall off the same end of
    // T, the approach belongs to another segment of B.
    if ((u0 < T.t0 && u1 < T.t0) || (u0 > T.t1 && u1 > T.t1)) {
        *kind = 0;
        return 0;
    }
    *kind = 0;
    // Secant steps on the sign of (foot - point) . derivative, blended with
    // the midpoint; the best pair is kept should the steps not settle.
    double lo = s0, hi = s1, flo = w, fhi = L, ulo = u0, uhi = u1;
    // From here flo is not negative and fhi not positive, and each step keeps that, so the nearest
    // point stays between lo and hi.
    double prev[3] = {P0[0], P0[1], P0[2]};
    double best_d = d0 < d1 ? d0 : d1;
    double best_s = d0 < d1 ? s0 : s1, best_u = d0 < d1 ? u0 : u1;
    double bestP[3], bestF[3];
    for (int q = 0; q < 3; q++) {
        bestP[q] = d0 < d1 ? P0[q] : P1[q];
        bestF[q] = d0 < d1 ? F0[q] : F1[q];
    }
    int polish = 0;
    for (int it = 1; it <= 20; it++) {
        const double secant = flo != fhi ? lo + (hi - lo) * flo / (flo - fhi) : 0.5 * (lo + hi);
        // The pull towards the middle keeps the secant from creeping along one end. With lo 0, hi
        // 1, flo 3 and fhi -1 the secant is 0.75 and the step goes to 0.75 * 0.75 + 0.25 * 0.5 =
        // 0.6875.
        const double s = polish ? secant : 0.75 * secant + 0.25 * (0.5 * (lo + hi));
        const double hint = 0.5 * (ulo + uhi);
        double P[6], F[3], u, d;
        if (fsi_point(A, s, P) != 0 || fsi_project(B, P, e, &hint, RB, &u, F, &d) != 0)
            return 0;
        if (d < best_d) {
            best_d = d;
            best_s = s;
            best_u = u;
            for (int q = 0; q < 3; q++) {
                bestP[q] = P[q];
                bestF[q] = F[q];
            }
        }
        if (d < 1e-8) {
            // A crossing: a few plain secant steps bring the point onto it.
            if (d < 1e-13 || polish >= 4) {
                give(1, best_s, best_u, bestP, bestF, best_d);
                return 0;
            }
            polish++;
        }
        double f = 0;
        for (int q = 0; q < 3; q++)
            f += (F[q] - P[q]) * P[q + 3];
        const double moved = ::dist(P, prev);
        for (int q = 0; q < 3; q++)
            prev[q] = P[q];
        if (f == 0) {
            if (d < c)
                give(2, s, u, P, F, d);
            return 0;
        }
        if (f > 0) {
            lo = s;
            flo = f;
            ulo = u;
        } else {
            hi = s;
            fhi = f;
            uhi = u;
        }
        // From the fourth step on, a point that moved less than a hundredth of c counts as
        // settled. While a crossing is being refined this test is off, as its steps are tiny
        // anyway.
        if (!polish && it >= 4 && moved < 0.01 * c) {
            if (d < c)
                give(2, s, u, P, F, d);
            return 0;
        }
        // Still farther than c after six steps: given up with kind 0.
        if (!polish && it >= 6 && d > c)
            return 0;
    }
    // The steps ran out while refining, but the distance had been under 1e-8, so it is a crossing
    // all the same.
    if (polish) {
        give(1, best_s, best_u, bestP, bestF, best_d);
        return 0;
    }
    // Not settled after 20 steps: the best pair, said so.
    if (best_d < c)
        give(2, best_s, best_u, bestP, bestF, best_d);
    return 1;
}

int intersect_segment_with_tree(curve_segment_tree *A, int index, curve_segment_tree *B, const double RA[2],
                                const double RB[2], double c)
{
    int status = 0;
    for (int j = 0; j < B->nseg && !A->segments[index].contact; j++)
        status = fsi_pair(A, index, B, j, RA, RB, c);
    return status;
}

// The two trees are not interchangeable: contacts are stored on A's segments, so
// record_face_contacts must be given the same tree first.
int intersect_segment_trees(curve_segment_tree *A, curve_segment_tree *B, const double RA[2], const double RB[2],
                            double c)
{
    int status = 0;
    for (int i = 0; i < A->nseg; i++)
        if (!A->segments[i].contact)
            status = intersect_segment_with_tree(A, i, B, RA, RB, c);
    return status;
}

int record_face_contacts(curve_segment_tree *A, int shared, const double RA[2], const double RB[2], gco_data *entries,
                         int face_id, int ca, int cb, double c)
{
    return fsi_record(A, shared, RA, RB, entries, face_id, ca, cb, c);
}

// pa and pb are a point followed by a derivative. Status 0 with a return of 0 means the lines gave
// no usable limit, and the caller then trims by its fixed margin.
int intersect_end_tangent_lines(const double pa[6], const double pb[6], double c, curve_segment_tree *A,
                                curve_segment_tree *B, double *tA, double *tB, int *status)
{
    *status = 0;
    double s, t, X[3];
    if (util_intersect_lines_3d(pa, pa + 3, pb, pb + 3, &s, &t, X) != 1 || s <= 0 || t <= 0)
        return 0;
    // s and t count in lengths of the derivatives, so these are squared distances from the ends to
    // the meeting point. When both are under half of c, the lines meet too close to the ends to
    // give a limit.
    if (s * s * util_dot_vector_point(pa + 3, pa + 3) < 0.25 * c * c &&
        t * t * util_dot_vector_point(pb + 3, pb + 3) < 0.25 * c * c)
        return 0;
    double fa[3], fb[3], ua, ub, da, db;
    if (project_point_to_curve_tol(A->curve, A->curve_type, X, 1e-4, fa, &ua, &da) != 0 ||
        project_point_to_curve_tol(B->curve, B->curve_type, X, 1e-4, fb, &ub, &db) != 0)
        return 0;
    if (ua > fsi_first(A) && ua < fsi_last(A) && ub > fsi_first(B) && ub < fsi_last(B) && da < c && db < c) {
        *tA = ua;
        *tB = ub;
        *status = 2;
    }
    return 0;
}

// Finds where A, followed from end a, gets farther than c from B. Status 1 with a return of 0:
// that end is already apart; 2: the limits are in tA and tB; 3: no point tried is farther than c.
// A return of -1 leaves status at 1, which find_shared_end_separation reads as leave to try
// fsi_first_apart.
int find_curve_separation(curve_segment_tree *A, curve_segment_tree *B, int a, double c, const double RA[2],
                          const double RB[2], double *tA, double *tB, int *status)
{
    (void)RA;
    const double e = 1e-5 * c;
    double P[6], foot[3], u, d;
    fsi_end(A, a, P);
    *status = 1;
    if (fsi_project(B, P, e, nullptr, nullptr, &u, foot, &d) != 0)
        return -1;
    const double end_t = a == 1 ? fsi_first(A) : fsi_last(A);
    if (d > c) {
        *tA = end_t;
        *tB = u;
        return 0;
    }
    // Candidate points from the shared end outward, the far end last.
    std::vector<double> cand;
    if (A->nseg == 1) {
        for (int k = 1; k <= 4; k++)
            cand.push_back(fsi_along(A, a, 0.2 * k));
    } else {
        // With three segments, a = 1 takes the ends of segments 0 and 1, and a = -1 the starts of
        // segments 2 and 1. A single segment has no inner boundary, hence the fifths above.
        for (int k = 1; k < A->nseg; k++)
            cand.push_back(a == 1 ? A->segments[k - 1].t1 : A->segments[A->nseg - k].t0);
    }
    cand.push_back(a == 1 ? fsi_last(A) : fsi_first(A));
    double Q[6], fu, fd;
    fsi_end(A, -a, Q);
    if (fsi_project(B, Q, e, nullptr, nullptr, &fu, foot, &fd) != 0)
        return -1;
    const double wid = 0.001 * (RB[1] - RB[0]);
    // The far end of A must project inside B's range, give or take 0.1% of it. Otherwise A runs on
    // past B, and the caller tries again with the two curves exchanged.
    if (fu < RB[0] - wid || fu > RB[1] + wid)
        return -1;
    double inner = end_t, outer = 0, outer_u = 0;
    bool found = false;
    for (size_t k = 0; k < cand.size(); k++) {
        double X[6], xu, xd;
        if (fsi_point(A, cand[k], X) != 0 || fsi_project(B, X, e, nullptr, nullptr, &xu, foot, &xd) != 0)
            continue;
        if (xd > c) {
            outer = cand[k];
            outer_u = xu;
            found = true;
            break;
        }
        inner = cand[k];
    }
    if (!found) {
        *status = 3;
        return 0;
    }
    // Five halvings narrow the gap to a thirty-second: a width of 0.2 becomes 0.00625. outer only
    // ever takes points farther than c, so the limit handed back is always on the apart side.
    for (int k = 0; k < 5; k++) {
        double m = 0.5 * (inner + outer), X[6], xu, xd;
        int tries = 0;
        // Where A cannot be evaluated, the trial point backs off towards inner, at most five
        // times; after that the outer found so far is kept.
        while (fsi_point(A, m, X) != 0 && tries < 5) {
            m = 0.5 * (m + inner);
            tries++;
        }
        if (tries == 5 || fsi_project(B, X, e, nullptr, nullptr, &xu, foot, &xd) != 0)
            break;
        if (xd > c) {
            outer = m;
            outer_u = xu;
        } else {
            inner = m;
        }
    }
    *tA = outer;
    *tB = outer_u;
    *status = 2;
    return 0;
}

// The same task for strings, answered from the straight segment at end a alone. Along it the
// distance from B is taken to grow evenly from the shared end, so one proportion replaces the
// search.
int find_string_separation(curve_segment_tree *A, curve_segment_tree *B, int a, double c, const double RA[2],
                           const double RB[2], double *tA, double *tB, int *status)
{
    (void)RA;
    const curve_segment &s = A->segments[a == 1 ? 0 : A->nseg - 1];
    const double *near_p = a == 1 ? s.start : s.end, *far_p = a == 1 ? s.end : s.start;
    const double near_t = a == 1 ? s.t0 : s.t1, far_t = a == 1 ? s.t1 : s.t0;
    double foot[3], u, g;
    if (fsi_project(B, far_p, 1e-5 * c, nullptr, nullptr, &u, foot, &g) != 0)
        return -1;
    if (g < c) {
        *status = 3;
        return 0;
    }
    const double wid = 0.001 * (RB[1] - RB[0]);
    if (u < RB[0] - wid || u > RB[1] + wid)
        return -1;
    // With c = 0.01 and g = 0.05, f is 0.202, where the distance is about 0.0101: 1% over c, so
    // that the cut falls just outside the tolerance.
    const double f = 1.01 * c / g;
    double X[3];
    for (int k = 0; k < 3; k++)
        X[k] = near_p[k] + f * (far_p[k] - near_p[k]);
    double d;
    // This projection is made for u, the matching parameter on B; the distance is not used.
    if (fsi_project(B, X, 1e-5 * c, nullptr, nullptr, &u, foot, &d) != 0)
        return -1;
    *tA = near_t + f * (far_t - near_t);
    *tB = u;
    *status = 2;
    return 0;
}

int find_shared_end_separation(curve_segment_tree *A, curve_segment_tree *B, int a, int b, double c, const double RA[2],
                               const double RB[2], double *tA, double *tB, int *status)
{
    *status = 0;
    double PA[6], PB[6];
    fsi_end(A, a, PA);
    fsi_end(B, b, PB);
    // Derivatives follow the curve, so at a last end they point back towards the vertex. The
    // product of signs makes up for this: a positive dot product times d means both curves leave
    // the vertex within 90 degrees of each other, and only then can they run close together for a
    // while.
    const double d = (a == 1 ? 1.0 : -1.0) * (b == 1 ? 1.0 : -1.0);
    if (util_dot_vector_point(PA + 3, PB + 3) * d <= 0) {
        double ab[3], ba[3];
        for (int k = 0; k < 3; k++) {
            ab[k] = PB[k] - PA[k];
            ba[k] = -ab[k];
        }
        if (util_dot_vector_point(ab, PA + 3) * d > 1e-6 && util_dot_vector_point(ba, PB + 3) * d > 1e-6)
            return intersect_end_tangent_lines(PA, PB, c, A, B, tA, tB, status);
        return 0;
    }
    if (A->curve_type == STRING && B->curve_type == STRING) {
        if (find_string_separation(A, B, a, c, RA, RB, tA, tB, status) == 0)
            return 0;
        // Curves, ends, ranges and outputs are exchanged together, so tA still belongs to A and tB
        // to B.
        return find_string_separation(B, A, b, c, RB, RA, tB, tA, status);
    }
    int s1 = 0, s2 = 0;
    if (find_curve_separation(A, B, a, c, RA, RB, tA, tB, &s1) == 0) {
        *status = s1;
        return 0;
    }
    if (find_curve_separation(B, A, b, c, RB, RA, tB, tA, &s2) == 0) {
        *status = s2;
        return 0;
    }
    // Both searches returned -1 on the way here and left their status at 1. fsi_first_apart does
    // not ask that the far end project inside the other's range, so it can succeed where they did
    // not.
    if (s1 == 1) {
        fsi_first_apart(A, B, a, c, tA, tB, status);
        if (*status == 2)
            return 0;
    }
    if (s2 == 1) {
        fsi_first_apart(B, A, b, c, tB, tA, status);
        if (*status == 2)
            return 0;
    }
    return -1;
}

// Gathers the face's edges with their trees, ranges and boxes, pairs those whose boxes come within
// c, cuts away the stretch beside each shared vertex, then searches and records pair by pair. The
// trees are changed: segments gain children and contacts.
int check_face_self_intersection(gco_data *entries, int num_ents, int face_id, curve_segment_tree **trees, double c)
{
    if (topology_entry_type(entries, num_ents, face_id) != FACE || !trees)
        return -1;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    const int n = face_entry_count(f);
    struct side {
        int slot, edge_id, curve, v0, v1;
        curve_segment_tree *tree;
        double range[2];
        double box[6];
    };
    std::vector<side> sides;
    for (int s = 0, r = 0; s < n; s++) {
        if (f->edgeptr[s] <= 0)
            continue;
        // trees holds one entry per slot with a positive edge id, in slot order. The index must
        // advance before the checks below, or a skipped edge would shift the later trees onto the
        // wrong edges.
        curve_segment_tree *T = trees[r++];
        if (topology_entry_type(entries, num_ents, f->edgeptr[s]) != EDGE || !T || T->nseg < 1)
            continue;
        const edge *e = static_cast<const edge *>(entries[f->edgeptr[s]].entity);
        side x{};
        x.slot = s;
        x.edge_id = f->edgeptr[s];
        x.curve = e->curvid;
        x.v0 = e->vertid[0];
        x.v1 = e->vertid[1];
        x.tree = T;
        x.range[0] = fsi_first(T);
        x.range[1] = fsi_last(T);
        for (int k = 0; k < 2; k++) {
            const int v = k == 0 ? x.v0 : x.v1;
            if (topology_entry_type(entries, num_ents, v) != VERTEX)
                continue;
            double foot[3], t, d;
            // The range runs between the vertices' own projections on the curve. Where a vertex is
            // missing or does not project, the tree's limit stays.
            if (project_point_to_gco_curve(entries, e->curvid, static_cast<const vertex *>(entries[v].entity)->org,
                                           foot, &t, &d) == 0)
                x.range[k] = t;
        }
        for (int k = 0; k < 3; k++) {
            x.box[k] = T->segments[0].box[k];
            x.box[k + 3] = T->segments[0].box[k + 3];
            for (int q = 1; q < T->nseg; q++) {
                x.box[k] = std::min(x.box[k], T->segments[q].box[k]);
                x.box[k + 3] = std::max(x.box[k + 3], T->segments[q].box[k + 3]);
            }
        }
        sides.push_back(x);
    }
    // Sweep along x: only edges whose boxes overlap within c are paired.
    std::vector<int> order(sides.size());
    for (size_t k = 0; k < order.size(); k++)
        order[k] = static_cast<int>(k);
    std::sort(order.begin(), order.end(), [&](int p, int q) { return sides[p].box[0] < sides[q].box[0]; });
    std::vector<std::pair<int, int>> pairs;
    for (size_t p = 0; p < order.size(); p++) {
        const side &A = sides[order[p]];
        for (size_t q = p + 1; q < order.size(); q++) {
            const side &B = sides[order[q]];
            // The boxes come in order of their low x, so every later one starts at least as far
            // out and the scan can end. With A ending at x = 2 and c = 0.1, a box starting at 2.2
            // stops it.
            if (B.box[0] > A.box[3] + c)
                break;
            if (B.box[1] > A.box[4] + c || A.box[1] > B.box[4] + c || B.box[2] > A.box[5] + c ||
                A.box[2] > B.box[5] + c)
                continue;
            pairs.emplace_back(std::min(order[p], order[q]), std::max(order[p], order[q]));
        }
    }
    // Pairs go back to slot order, lower slot first. This fixes which edge plays A, and so holds
    // the contacts, independently of where the face lies in space.
    std::sort(pairs.begin(), pairs.end());
    int status = 0;
    for (const auto &pr : pairs) {
        const side &Ei = sides[pr.first], &Ej = sides[pr.second];
        double RA[2] = {Ei.range[0], Ei.range[1]}, RB[2] = {Ej.range[0], Ej.range[1]};
        const double NA = 0.05 * (RA[1] - RA[0]), NB = 0.05 * (RB[1] - RB[0]);
        int shared = 0, st = 0;
        double tA = 0, tB = 0;
        bool skip = false;
        if (Ei.v0 == Ej.v0) {
            shared |= SHARED_A_START | SHARED_B_START;
            const int got = find_shared_end_separation(Ei.tree, Ej.tree, 1, 1, c, RA, RB, &tA, &tB, &st);
            // Edges meeting at a vertex are always within c there, so that part has to be cut off.
            // Status 2 gives the place, 3 means they never part and the pair is left out, and
            // anything else cuts 5% of each range.
            if (got != 0 || st < 2) {
                RA[0] += NA;
                RB[0] += NB;
            } else if (st == 3) {
                skip = true;
            } else {
                RA[0] = tA;
                RB[0] = tB;
            }
        } else if (Ei.v0 == Ej.v1) {
            shared |= SHARED_A_START | SHARED_B_END;
            const int got = find_shared_end_separation(Ei.tree, Ej.tree, 1, -1, c, RA, RB, &tA, &tB, &st);
            if (got != 0 || st < 2) {
                RA[0] += NA;
                RB[1] -= NB;
            } else if (st == 3) {
                skip = true;
            } else {
                RA[0] = tA;
                RB[1] = tB;
            }
        }
        // The cuts have passed each other on B, so nothing is left to compare.
        if (skip || RB[0] > RB[1])
            continue;
        // Two edges may share both vertices. This second search gets the ranges as already cut at
        // the first one.
        if (Ei.v1 == Ej.v1) {
            shared |= SHARED_A_END | SHARED_B_END;
            const int got = find_shared_end_separation(Ei.tree, Ej.tree, -1, -1, c, RA, RB, &tA, &tB, &st);
            if (got != 0 || st < 2) {
                RA[1] -= NA;
                RB[1] -= NB;
            } else if (st == 3) {
                skip = true;
            } else {
                RA[1] = tA;
                RB[1] = tB;
            }
        } else if (Ei.v1 == Ej.v0) {
            shared |= SHARED_A_END | SHARED_B_START;
            RA[1] -= NA;
            RB[0] += NB;
            const int got = find_shared_end_separation(Ei.tree, Ej.tree, -1, 1, c, RA, RB, &tA, &tB, &st);
            if (got != 0 || st < 2) {
                RA[1] -= NA;
                RB[0] += NB;
            } else if (st == 3) {
                skip = true;
            } else {
                RA[1] = tA;
                RB[0] = tB;
            }
        }
        if (skip || RB[0] > RB[1])
            continue;
        intersect_segment_trees(Ei.tree, Ej.tree, RA, RB, c);
        // The attributes name the edges' curves, not the edges. The ranges must be the cut ones
        // used in the search just above.
        status = record_face_contacts(Ei.tree, shared, RA, RB, entries, face_id, Ei.curve, Ej.curve, c);
    }
    return status;
}

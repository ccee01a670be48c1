// Face corner angles, the wedge test and the sliver width.
#include "brep/check/face_corners.h"

#include "brep/check/short_edges.h"
#include "brep/split/topology_edits.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/edge_param_ranges.h"
#include "platform/os/math_constants.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Judges whether a face is narrower than a length a, from its corner angles and the gap across it.
// The measure starts at the sharpest corner of the first loop, unless the caller names a slot, and
// walks that loop forward, projecting samples of each walked edge onto an opposite edge that
// changes as nearer ones turn up. A corner that opens like a wedge, or a sample farther than a,
// ends the measure with 2a. Slots number the entries of all loops in one run; only a positive
// entry is an edge. A memo keyed by store, face and a keeps flags, angles, ranges, samples and
// feet, so repeated measures with other start slots reuse them.
const face *fc_face(gco_data *entries, int num_ents, int id)
{
    if (topology_entry_type(entries, num_ents, id) != FACE)
        return nullptr;
    const face *f = static_cast<const face *>(entries[id].entity);
    // A face without its edge, count or direction array counts as no face, so callers index all
    // three without further tests.
    return f->edgeptr && f->nedges && f->direction ? f : nullptr;
}

const edge *fc_edge(gco_data *entries, int num_ents, int id)
{
    if (topology_entry_type(entries, num_ents, id) != EDGE)
        return nullptr;
    return static_cast<const edge *>(entries[id].entity);
}

// The domain holding slot i and its first and last slot; -1 when none.
int fc_domain(const face *f, int i, int *first, int *last)
{
    // Loops lie one after another in the slot arrays: with nedges 4 and 3, slot 5 is in domain 1,
    // with first 4 and last 6. An empty loop holds no slot and is passed over.
    int s = 0;
    for (int d = 0; d < f->ndom; d++) {
        if (i >= s && i < s + f->nedges[d]) {
            *first = s;
            *last = s + f->nedges[d] - 1;
            return d;
        }
        s += f->nedges[d];
    }
    return -1;
}

// The range may run downwards, so its ends are sorted first; both ends count as inside.
bool fc_within(double t, const double r[2])
{
    return t >= std::min(r[0], r[1]) && t <= std::max(r[0], r[1]);
}

double fc_clamp(double t, const double r[2])
{
    return std::min(std::max(t, std::min(r[0], r[1])), std::max(r[0], r[1]));
}

// From point P on the walking curve across to the other curve: whether the
// two part like a wedge (farther than a with the foot inside the other
// edge, or, the foot clamped to the other edge, its point farther than a
// from the walking edge).
bool fc_parts(gco_data *entries, int walk_curve, const double walk_range[2], bool have_walk, int other_curve,
              const double other_range[2], bool have_other, const double P[3], double a)
{
    double foot[3], u, r;
    // A foot no farther than a means the curves are still close here, and a failed projection also
    // counts as not parted.
    if (project_point_to_gco_curve(entries, other_curve, P, foot, &u, &r) != 0 || r <= a)
        return false;
    // Without a known range the other edge is taken as unbounded, so the distance alone decides.
    if (!have_other || fc_within(u, other_range))
        return true;
    // The foot fell beyond the end of the other edge, so its distance means nothing for the edge
    // itself. The nearest end is measured back to the walking curve instead.
    u = fc_clamp(u, other_range);
    double Q[3], w, r2;
    if (eval_gco_curve(entries, other_curve, 1, &u, 0, Q) != 0 ||
        project_point_to_gco_curve(entries, walk_curve, Q, foot, &w, &r2) != 0)
        return false;
    return r2 > a && (!have_walk || fc_within(w, walk_range));
}

}  // namespace

// What the sliver measure of one face finds out that holds while the store
// does not change: the short-edge flags of its slots, the corner angles,
// the edges' parameter ranges, the samples of each walking slot and the
// feet of those samples on the other curves. Each answer is the one the
// same call gave the first time, so a measure through the memo gives the
// numbers a measure without it does.
struct face_sliver_memo {
    // These four values are the key of the memo. An edit of the store in place does not alter
    // them, so a memo must not be used across such an edit.
    gco_data *entries = nullptr;
    int num_ents = 0, face_id = -1;
    double a = 0.0;
    bool flags_known = false;
    // One entry per slot of all loops; 1 bars the slot from being walked or chosen as opposite.
    std::vector<int> flags;
    struct angle_answer {
        bool known;
        int rc, wedge;
        double angle;
    };
    std::vector<angle_answer> angles;
    struct range_answer {
        int rc;
        double range[2];
    };
    // Keyed by edge id, not slot, so an edge used twice by the face is computed once.
    std::unordered_map<int, range_answer> ranges;
    struct walk_samples {
        bool known;
        int rc;
        // Three coordinates per sample, in the walking sense of the slot; the sample count is the
        // size divided by 3.
        std::vector<double> P;
    };
    std::vector<walk_samples> walks;
    struct foot_answer {
        int rc;
        double u, r;
    };
    std::unordered_map<uint64_t, foot_answer> feet;
};

namespace {

// The memo made ready for the face and a: emptied when it held another.
void fc_memo_for(face_sliver_memo *m, gco_data *entries, int num_ents, int face_id, double a, int n)
{
    // The slot count is compared as well, because angles and walks are indexed by slot and must
    // have exactly n entries.
    if (m->entries == entries && m->num_ents == num_ents && m->face_id == face_id && m->a == a &&
        int(m->angles.size()) == n)
        return;
    m->entries = entries;
    m->num_ents = num_ents;
    m->face_id = face_id;
    m->a = a;
    m->flags_known = false;
    m->flags.clear();
    m->angles.assign(size_t(n), face_sliver_memo::angle_answer{false, 0, 0, 0.0});
    m->ranges.clear();
    m->walks.assign(size_t(n), face_sliver_memo::walk_samples{false, 0, {}});
    m->feet.clear();
}

int fc_range(face_sliver_memo *m, gco_data *entries, int edge_id, double range[2])
{
    // Without a memo the range is computed afresh on each call.
    if (!m)
        return get_edge_param_range(entries, edge_id, range);
    auto it = m->ranges.find(edge_id);
    if (it == m->ranges.end()) {
        face_sliver_memo::range_answer ans{};
        // A failure is kept like a success, so the same status comes back without a second
        // attempt.
        ans.rc = get_edge_param_range(entries, edge_id, ans.range);
        it = m->ranges.emplace(edge_id, ans).first;
    }
    range[0] = it->second.range[0];
    range[1] = it->second.range[1];
    return it->second.rc;
}

// The foot of sample k of walking slot v on the curve (arc side); k below
// 0 is a point of no slot, never kept.
int fc_foot(face_sliver_memo *m, gco_data *entries, int v, int k, int curve, const double point[3], double *u,
            double *r)
{
    double foot[3];
    // Values that would not fit their field of the key go straight to the projection and are not
    // stored, so two different feet can't share a key.
    if (!m || k < 0 || k > 255 || v < 0 || v >= (1 << 23) || curve < 0)
        return project_point_to_curve_arc_side(entries, curve, point, foot, u, r);
    // The slot starts at bit 40, the sample fills bits 32 to 39 and the curve the low 32 bits:
    // slot 2, sample 3, curve 7 gives 0x20300000007. The point is not part of the key, so a slot
    // and sample must always stand for the same point; the stored walk samples ensure that.
    const uint64_t key = (uint64_t(uint32_t(v)) << 40) ^ (uint64_t(uint32_t(k)) << 32) ^ uint64_t(uint32_t(curve));
    auto it = m->feet.find(key);
    if (it == m->feet.end()) {
        face_sliver_memo::foot_answer ans{};
        ans.rc = project_point_to_curve_arc_side(entries, curve, point, foot, &ans.u, &ans.r);
        it = m->feet.emplace(key, ans).first;
    }
    *u = it->second.u;
    *r = it->second.r;
    return it->second.rc;
}

}  // namespace

// Projects onto the whole curve, then, for an arc whose foot falls outside its angles, tries the
// opposite side of the conic. If that side is not on the arc either, the first foot stays and 0 is
// returned, so callers must still test the parameter against the edge's range.
int project_point_to_curve_arc_side(gco_data *entries, int curve, const double point[3], double foot[3], double *param,
                                    double *dist)
{
    if (project_point_to_gco_curve(entries, curve, point, foot, param, dist) != 0)
        return -1;
    if (!entries[curve].header || entries[curve].header->entity_type != CONIC)
        return 0;
    const conic *c = static_cast<const conic *>(entries[curve].entity);
    if (c->type != 'a' || (*param >= c->start_angle && *param <= c->end_angle))
        return 0;
    // Half a turn towards the arc: for an arc from 0 to 1 and a foot at 3.5, t is 3.5 - 3.1416 =
    // 0.358, which lies on the arc and is taken.
    const double t = *param > c->end_angle ? *param - QX_PI : *param + QX_PI;
    if (t < c->start_angle || t > c->end_angle)
        return 0;
    double P[3];
    if (eval_conic(c, 1, &t, 0, P) != 0)
        return 0;
    for (int k = 0; k < 3; k++)
        foot[k] = P[k];
    *param = t;
    *dist = ::dist(point, P);
    return 0;
}

// Gives the angle at the corner where the slot's edge starts in the loop's sense, between that
// edge and the one before it. The result runs from 0 to pi and does not tell a convex corner from
// a reflex one. On -1 the angle is left unwritten, while wedge is already 0.
int calc_face_edge_angle(gco_data *entries, int num_ents, int face_id, int slot, double a, double *angle, int *wedge)
{
    *wedge = 0;
    const face *f = fc_face(entries, num_ents, face_id);
    if (!f || slot < 0 || slot >= face_entry_count(f) || f->edgeptr[slot] <= 0)
        return -1;
    int first, last;
    if (fc_domain(f, slot, &first, &last) < 0)
        return -1;
    int j;
    // The edge before the first slot is at the end of the same loop. With three or more slots, a
    // last entry that is no edge is stepped over once.
    if (slot == first) {
        if (last - first + 1 < 3)
            j = last;
        else
            j = f->edgeptr[last] > 0 ? last : last - 1;
    } else {
        // One entry that is no edge may lie between two edges and is stepped over, but not beyond
        // the start of the loop.
        j = slot - 1;
        if (f->edgeptr[j] <= 0 && j - 1 >= first)
            j--;
    }
    if (j < first || j > last || j == slot || f->edgeptr[j] <= 0) {
        // A loop of one real edge meets itself.
        if (!(j == slot && f->edgeptr[j] > 0))
            return -1;
    }
    const edge *E = fc_edge(entries, num_ents, f->edgeptr[slot]);
    const edge *Ep = fc_edge(entries, num_ents, f->edgeptr[j]);
    if (!E || !Ep)
        return -1;
    const int s = f->direction[slot] < 0 ? -1 : 1, sp = f->direction[j] < 0 ? -1 : 1;
    // The corner is the vertex where the edge begins as the loop runs: vertid[0] when it is used
    // forward, vertid[1] when reversed.
    const vertex *V = topology_entry_type(entries, num_ents, s > 0 ? E->vertid[0] : E->vertid[1]) == VERTEX
                          ? static_cast<const vertex *>(entries[s > 0 ? E->vertid[0] : E->vertid[1]].entity)
                          : nullptr;
    if (!V)
        return -1;
    double foot[3], t, tp, d;
    double D[6], Dp[6];
    // The vertex is projected to find its parameter on each curve, and the tangents are taken
    // there. Each derivative result holds the point in 0 to 2 and the tangent in 3 to 5.
    if (project_point_to_gco_curve(entries, E->curvid, V->org, foot, &t, &d) != 0 ||
        eval_gco_curve_deriv(entries, E->curvid, 1, &t, 0, D) != 0 ||
        project_point_to_gco_curve(entries, Ep->curvid, V->org, foot, &tp, &d) != 0 ||
        eval_gco_curve_deriv(entries, Ep->curvid, 1, &tp, 0, Dp) != 0)
        return -1;
    const double dd = util_dot_vector_point(D + 3, D + 3), ddp = util_dot_vector_point(Dp + 3, Dp + 3);
    // A tangent shorter than 1e-6 has no usable direction, and the division below would blow up.
    if (dd < 1e-12 || ddp < 1e-12)
        return -1;
    // The two signs turn both tangents into the loop's sense, so c is 1 when the loop runs
    // straight on (B = pi), 0 at a square corner (B = pi/2) and -1 when it doubles back (B = 0).
    const double c = s * sp * util_dot_vector_point(D + 3, Dp + 3) / std::sqrt(dd * ddp);
    double B;
    // Rounding can push c just past -1 or 1, where acos has no value.
    if (c < -1.0)
        B = 0.0;
    else if (c > 1.0)
        B = QX_PI;
    else if (std::fabs(c + 1.0) < 1e-6)
        B = std::sqrt(2.0 * (c + 1.0));
    else
        B = QX_PI - std::acos(c);
    *angle = B;
    // Only an acute, non-zero corner with a positive a is tested for a wedge; otherwise the angle
    // stands with wedge 0.
    if (!(a > 0.0) || !(B > 1e-5 && B < 0.5 * QX_PI) || !(std::sin(B) > 1e-6))
        return 0;
    // At this length along one straight side the other side is 1.5 a away, clear of the limit a.
    // For a = 0.01 and B = 0.1 the step is 0.015 / 0.0998, about 0.15.
    const double step = 1.5 * a / std::sin(B);
    double rE[2], rEp[2];
    // A failed range is no error here: the step is then not clamped and the edge is treated as
    // unbounded.
    const bool haveE = get_edge_param_range(entries, f->edgeptr[slot], rE) == 0;
    const bool haveEp = get_edge_param_range(entries, f->edgeptr[j], rEp) == 0;
    double P[3];
    if (dd > 1e-5) {
        // Dividing by the tangent's length turns the step into a parameter change, and s points it
        // away from the corner. On a short edge the clamp stops at its far end, which may still be
        // within a, and then no wedge is reported.
        double t2 = t + s * step / std::sqrt(dd);
        if (haveE)
            t2 = fc_clamp(t2, rE);
        if (eval_gco_curve(entries, E->curvid, 1, &t2, 0, P) == 0 &&
            fc_parts(entries, E->curvid, rE, haveE, Ep->curvid, rEp, haveEp, P, a))
            *wedge = 1;
    } else if (ddp > 1e-5) {
        // Back along the previous edge, away from the corner, in its own sense.
        double t2 = tp - sp * step / std::sqrt(ddp);
        if (haveEp)
            t2 = fc_clamp(t2, rEp);
        if (eval_gco_curve(entries, Ep->curvid, 1, &t2, 0, P) == 0 &&
            fc_parts(entries, Ep->curvid, rEp, haveEp, E->curvid, rE, haveE, P, a))
            *wedge = 1;
    }
    return 0;
}

namespace {

// find_nearer_loop_edge for sample k of the walking slot (k below 0: a
// point of no slot), its ranges and feet through the memo when there is one.
int fc_nearer_loop_edge(gco_data *entries, int num_ents, int face_id, int walking, int domain, int start,
                        const double point[3], int k_sample, const int *flags, double a, face_sliver_memo *memo,
                        double *best, int *slot)
{
    const face *f = fc_face(entries, num_ents, face_id);
    if (!f || domain < 0 || domain >= f->ndom || walking < 0 || walking >= face_entry_count(f))
        return 0;
    // The slots of the domain start after those of all loops before it.
    int first = 0;
    for (int d = 0; d < domain; d++)
        first += f->nedges[d];
    const int last = first + f->nedges[domain] - 1;
    const edge *W = fc_edge(entries, num_ents, f->edgeptr[walking]);
    const int walk_curve = W ? W->curvid : -1;
    int found = 0, s = start;
    // The search goes backwards from start and takes at most as many steps as the loop has slots.
    for (int k = 0; k <= last - first; k++) {
        int prev;
        if (get_prev_loop_edge(f, s, domain, first, last, &prev) != 0)
            break;
        s = prev;
        if (flags[s])
            continue;
        const edge *G = fc_edge(entries, num_ents, f->edgeptr[s]);
        double range[2];
        // An edge on the walking edge's own curve would give a distance of about zero and pass for
        // the opposite side, so it is left out.
        if (!G || G->curvid == walk_curve || fc_range(memo, entries, f->edgeptr[s], range) != 0)
            continue;
        double u, r;
        if (fc_foot(memo, entries, walking, k_sample, G->curvid, point, &u, &r) != 0)
            continue;
        // best is both input and output: the caller sets the distance to beat, and an equal one
        // does not replace it. A foot exactly at an end of the range does not count.
        if (u > std::min(range[0], range[1]) && u < std::max(range[0], range[1]) && r < *best) {
            *best = r;
            *slot = s;
            found = 1;
            // An edge within a is good enough, so the search stops there; the slot returned need
            // not be the nearest of the loop.
            if (r < a)
                break;
        }
    }
    return found;
}

}  // namespace

int find_nearer_loop_edge(gco_data *entries, int num_ents, int face_id, int walking, int domain, int start,
                          const double point[3], const int *flags, double a, double *best, int *slot)
{
    // Sample -1 and no memo mean that nothing is stored, since the point belongs to no known slot
    // sample.
    return fc_nearer_loop_edge(entries, num_ents, face_id, walking, domain, start, point, -1, flags, a, nullptr, best,
                               slot);
}

face_sliver_memo *create_face_sliver_memo()
{
    // Null when memory runs out. The memo functions accept null and compute without the caller's
    // memo, so the result needs no test before it is passed on. The caller frees it with
    // free_face_sliver_memo.
    return new (std::nothrow) face_sliver_memo;
}

void free_face_sliver_memo(face_sliver_memo *memo)
{
    delete memo;
}

int calc_face_edge_angle_memo(gco_data *entries, int num_ents, int face_id, int slot, double a, face_sliver_memo *memo,
                              double *angle, int *wedge)
{
    const face *f = memo ? fc_face(entries, num_ents, face_id) : nullptr;
    const int n = f ? face_entry_count(f) : 0;
    // The plain function handles a missing memo, and gives the failure for a bad face or slot,
    // before angles is indexed.
    if (!f || slot < 0 || slot >= n)
        return calc_face_edge_angle(entries, num_ents, face_id, slot, a, angle, wedge);
    fc_memo_for(memo, entries, num_ents, face_id, a, n);
    face_sliver_memo::angle_answer &ans = memo->angles[size_t(slot)];
    if (!ans.known) {
        double B = 0.0;
        int w = 0;
        ans.rc = calc_face_edge_angle(entries, num_ents, face_id, slot, a, &B, &w);
        ans.angle = B;
        ans.wedge = w;
        ans.known = true;
    }
    *wedge = ans.wedge;
    // As in the plain function, the angle is written only on success, so a caller's value survives
    // a failure.
    if (ans.rc == 0)
        *angle = ans.angle;
    return ans.rc;
}

int calc_face_sliver_width(gco_data *entries, int num_ents, int face_id, int start, double a, double *width)
{
    // The local memo lives for this one call. It is never null, so the fallback for a null memo
    // ends here and does not recurse again.
    face_sliver_memo memo;
    return calc_face_sliver_width_memo(entries, num_ents, face_id, start, a, &memo, width);
}

// Returns 0 with the greatest gap found, or 2a when a gap exceeds a or nothing could be measured;
// -1 when the face or the start can't be used or an evaluation fails. A negative start lets the
// function choose the corner.
int calc_face_sliver_width_memo(gco_data *entries, int num_ents, int face_id, int start, double a,
                                face_sliver_memo *memo, double *width)
{
    if (!memo)
        return calc_face_sliver_width(entries, num_ents, face_id, start, a, width);
    const face *f = fc_face(entries, num_ents, face_id);
    if (!f || f->ndom < 1)
        return -1;
    const int n = face_entry_count(f);
    const int n0 = f->nedges[0];
    if (n0 < 1)
        return -1;
    fc_memo_for(memo, entries, num_ents, face_id, a, n);
    if (!memo->flags_known) {
        std::vector<int> &fl = memo->flags;
        fl.assign(static_cast<size_t>(n), 0);
        int all_short = 1;
        for (int i = 0; i < n; i++) {
            if (f->edgeptr[i] <= 0) {
                fl[i] = 1;
                all_short = 0;
                continue;
            }
            const int got = is_short_edge(entries, num_ents, f->edgeptr[i], a);
            // A failed test flags the slot too, but only an answer of exactly 1 counts towards
            // all_short.
            fl[i] = got != 0 ? 1 : 0;
            if (got != 1)
                all_short = 0;
        }
        // If every slot is a short edge, the flags are dropped, or no edge would be left to
        // measure.
        if (all_short)
            std::fill(fl.begin(), fl.end(), 0);
        memo->flags_known = true;
    }
    // This reference stays good through the calls below because they use the same face and a, so
    // the memo is not emptied under it.
    const std::vector<int> &flags = memo->flags;
    double W = 0.0;
    int v = start;
    // A start in a loop other than the first can't be walked, so the corner is chosen as if none
    // had been given.
    if (v > 0 && f->ndom > 1 && v >= n0)
        v = -1;
    if (v < 0) {
        // Just under pi/2, so only acute corners compete; the sharpest becomes the start.
        double best = 1.57;
        for (int i = 0; i < n0; i++) {
            if (flags[i])
                continue;
            double B;
            int wedge = 0;
            if (calc_face_edge_angle_memo(entries, num_ents, face_id, i, a, memo, &B, &wedge) != 0)
                continue;
            // A wedge opens beyond a close to its corner, so the face is not narrow and no walk is
            // needed.
            if (wedge) {
                *width = 2 * a;
                return 0;
            }
            if (B < best) {
                best = B;
                v = i;
            }
        }
        // With no acute corner the walk starts at the first slot, or at the second when the first
        // holds no edge.
        if (v < 0)
            v = f->edgeptr[0] > 0 ? 0 : 1;
    }
    if (v >= n || f->edgeptr[v] <= 0)
        return -1;
    // The opposite edge starts as the one before v, across the corner. It is taken before v itself
    // may move, so that a flagged v steps forward and a flagged o steps back, away from each
    // other.
    int o = v;
    const int last0 = n0 - 1;
    if (get_prev_loop_edge(f, v, 0, 0, last0, &o) != 0 && n0 > 1)
        return -1;
    if (n0 > 2 && v <= last0 && flags[v] && get_next_loop_edge(f, v, 0, 0, last0, &v) != 0)
        return -1;
    if (n0 > 2 && flags[o] && get_prev_loop_edge(f, o, 0, 0, last0, &o) != 0)
        return -1;
    int od = 0;  // the opposite edge's domain
    // A first loop of one edge has no opposite edge of its own, so the second loop, such as the
    // hole of a ring, is measured against. Without a second loop the answer is 2a.
    if (n0 == 1) {
        if (f->ndom == 1) {
            *width = 2 * a;
            return 0;
        }
        od = 1;
        o = n0;
        if (f->edgeptr[o] == 0) {
            if (f->nedges[1] < 2 || f->edgeptr[o + 1] <= 0)
                return -1;
            o++;
        }
        if (f->edgeptr[o] < 0) {
            // A negative entry is a vertex id with its sign changed: the loop is a single point.
            // The width is then its distance from the walking edge, which may be more than 2a.
            const int vid = -f->edgeptr[o];
            const edge *E = fc_edge(entries, num_ents, f->edgeptr[v]);
            if (!E || topology_entry_type(entries, num_ents, vid) != VERTEX) {
                *width = 2 * a;
                return 0;
            }
            const vertex *V = static_cast<const vertex *>(entries[vid].entity);
            double foot[3], u, r;
            *width = project_point_to_curve_arc_side(entries, E->curvid, V->org, foot, &u, &r) == 0 ? r : 2 * a;
            return 0;
        }
    }
    // Stays false when no sample finds an edge across from it; W would then be 0 and look like a
    // very narrow face, so 2a is given instead.
    bool measured = false;
    std::vector<double> t;
    for (int step = 0; step < n0; step++) {
        const edge *E = fc_edge(entries, num_ents, f->edgeptr[v]);
        const edge *O = fc_edge(entries, num_ents, f->edgeptr[o]);
        double rv[2], ro[2];
        if (!E || !O || fc_range(memo, entries, f->edgeptr[v], rv) != 0 ||
            fc_range(memo, entries, f->edgeptr[o], ro) != 0)
            return -1;
        // The walking slot's samples hang on its range and curve alone.
        face_sliver_memo::walk_samples &ws = memo->walks[size_t(v)];
        if (!ws.known) {
            // Swapped ends make the samples run in the loop's sense; e below then turns negative
            // too and still points inwards.
            if (f->direction[v] < 0)
                std::swap(rv[0], rv[1]);
            const int type = entries[E->curvid].header ? entries[E->curvid].header->entity_type : -1;
            int m = 10;
            // Five samples per radian plus five: a quarter turn of 1.571 gives 12.
            if (type == CONIC)
                m = static_cast<int>(5 * std::fabs(rv[1] - rv[0]) + 5);
            else if (type == STRING)
                m = 5;
            else if (type == PCURVE)
                m = std::min(100, static_cast<const pcurve *>(entries[E->curvid].entity)->npoints + 3);
            // The spacing below divides by m - 1, so a single sample is not allowed.
            m = std::max(m, 2);
            // Samples keep 0.1 percent of the range away from both ends, where neighbouring edges
            // meet: a range of 0 to 1 is sampled from 0.001 to 0.999.
            const double e = 0.001 * (rv[1] - rv[0]);
            t.resize(static_cast<size_t>(m));
            ws.P.resize(3 * static_cast<size_t>(m));
            for (int k = 0; k < m; k++)
                t[k] = (rv[0] + e) + (rv[1] - rv[0] - 2 * e) * k / (m - 1);
            ws.rc = eval_gco_curve(entries, E->curvid, m, t.data(), 0, ws.P.data());
            ws.known = true;
        }
        if (ws.rc != 0)
            return -1;
        const std::vector<double> &P = ws.P;
        // The count comes from the stored points, since the samples may have been made by an
        // earlier call.
        const int m = static_cast<int>(P.size() / 3);
        for (int k = 0; k < m; k++) {
            // The opposite edge can change from one sample to the next, so its edge and range are
            // looked up again each time.
            const edge *Oc = fc_edge(entries, num_ents, f->edgeptr[o]);
            double ro2[2];
            if (!Oc || fc_range(memo, entries, f->edgeptr[o], ro2) != 0)
                return -1;
            double u, r;
            const bool on = fc_foot(memo, entries, v, k, Oc->curvid, &P[3 * k], &u, &r) == 0 &&
                            u > std::min(ro2[0], ro2[1]) && u < std::max(ro2[0], ro2[1]);
            if (on) {
                // Too far from the current opposite edge does not yet mean wide: another edge of
                // the loop may be closer. If so, it takes over for this sample and those that
                // follow.
                if (r > a) {
                    double best = r;
                    int nearer;
                    if (fc_nearer_loop_edge(entries, num_ents, face_id, v, od, o, &P[3 * k], k, flags.data(), a, memo,
                                            &best, &nearer)) {
                        o = nearer;
                        r = best;
                    }
                }
                W = std::max(W, r);
                // One sample wider than a settles the answer, so the rest of the loop is not
                // walked.
                if (r > a) {
                    *width = 2 * a;
                    return 0;
                }
                measured = true;
            } else {
                // The foot missed the opposite edge, so its distance can't serve as the one to
                // beat; a very large value lets any edge with a proper foot win. If none has one,
                // the sample is passed over and o stays.
                double best = 100000.0;
                int nearer;
                if (fc_nearer_loop_edge(entries, num_ents, face_id, v, od, o, &P[3 * k], k, flags.data(), a, memo,
                                        &best, &nearer)) {
                    W = std::max(W, best);
                    if (best > a) {
                        *width = 2 * a;
                        return 0;
                    }
                    o = nearer;
                    measured = true;
                }
            }
        }
        // On to the next real, unflagged edge of the first loop.
        int next = v, tries = 0;
        // Flagged slots are stepped over, with tries limiting the search to one round of the loop.
        do {
            if (get_next_loop_edge(f, next, 0, 0, last0, &next) != 0)
                return -1;
        } while (flags[next] && ++tries < n0);
        v = next;
        // The walk has reached the edge it was measuring against, so both sides of the strip have
        // been covered.
        if (v == o)
            break;
    }
    *width = measured ? W : 2 * a;
    return 0;
}

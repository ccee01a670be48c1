// Pinched face fix; see pinched_faces.h.
#include "brep/prep/pinched_faces.h"

#include "brep/check/curve_segment_tree.h"
#include "brep/check/face_curvelist.h"
#include "brep/check/face_self_intersection.h"
#include "brep/check/short_edges.h"
#include "brep/check/solid_check_attributes.h"
#include "brep/split/topology_edits.h"
#include "brep/facets/solid_topology_check.h"
#include "brep/prep/pinch_loops.h"
#include "brep/prep/sliver_faces.h"
#include "brep/prep/small_feature_topology.h"
#include "brep/prep/spike_edges.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_intersections.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/kernels/conic_projection.h"
#include "geometry/kernels/edge_param_ranges.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Removes pinches from a face's boundary, driven by the check attributes the face carries.
// fix_pinched_face locates the face in its solid, makes sure it has been measured and has u,v edge
// curves, and runs pinch_sweep once per attribute kind. Each turn of a sweep takes one attribute,
// refines its point, and has fix_pinch_at_point put a vertex on both edges and choose between
// merging, deleting, splitting and joining. The face is then measured again, so the next turn
// reads fresh attributes instead of the pinch just handled. Fixes change the store, so records are
// looked up again by id after them, and faces gained by the shell get the same sweeps.
int recheck_face_pinches(gco_data *entries, int num_ents, int face_id, double tol)
{
    const face *F = sf_face(entries, num_ents, face_id);
    if (!F)
        return -1;
    // Both kinds are cleared before measuring, so a face without pinches ends up with neither
    // attribute, which is what ends a sweep.
    delete_attributes_by_code(entries, face_id, CHECK_FACE_SELF_INTERSECT);
    delete_attributes_by_code(entries, face_id, CHECK_FACE_MIN_WIDTH);
    std::vector<curve_segment_tree *> trees;
    int status = 0;
    for (int i = 0, n = face_entry_count(F); i < n && status == 0; i++) {
        // Entries of zero or less name no edge and get no tree.
        if (F->edgeptr[i] <= 0)
            continue;
        const edge *e = sf_edge(entries, num_ents, F->edgeptr[i]);
        curve_segment_tree *t = nullptr;
        const int c = e ? e->curvid : -1;
        if (c < 0 || c >= num_ents || !entries[c].header ||
            create_curve_segment_tree(entries[c].entity, entries[c].header->entity_type, &t) != 0)
            status = -1;
        else
            trees.push_back(t);
    }
    // One failed tree skips the measurement and leaves the face without either attribute; the
    // trees already built are still freed below.
    if (status == 0)
        check_face_self_intersection(entries, num_ents, face_id, trees.data(), tol);
    for (curve_segment_tree *t : trees)
        free_curve_segment_tree(t);
    return status;
}

namespace {

// The curve of a reference: an edge's curve, or the id itself.
int reference_curve(gco_data *entries, int num_ents, int ref)
{
    const edge *e = sf_edge(entries, num_ents, ref);
    return e ? e->curvid : ref;
}

// Looks up a curve that the intersection and projection calls can take: conic, string or pcurve.
// For a record of another type the result is false although record and type have been written, so
// callers must test the result before using them.
bool curve_record(gco_data *entries, int num_ents, int id, void **record, int *type)
{
    if (id < 0 || id >= num_ents || !entries[id].header || !entries[id].entity)
        return false;
    *record = entries[id].entity;
    *type = entries[id].header->entity_type;
    return *type == CONIC || *type == STRING || *type == PCURVE;
}

// The model tolerance for curve work, scaled by the units factor: a factor of 1 gives 1e-6, a
// factor of 0.001 gives 0.001.
double units_tolerance()
{
    const double units = effective_units_factor(translator_options.units_factor);
    return 1e-6 / units;
}

}  // namespace

// Works on a copy and writes the point only at the very end, so on each early return the caller
// keeps the point the check reported.
void refine_pinch_point(gco_block *store, int curve_a, int curve_b, double point[3])
{
    gco_data *entries = store->gco_data;
    const int n = store->num_ents;
    const int a = reference_curve(entries, n, curve_a), b = reference_curve(entries, n, curve_b);
    void *ra = nullptr, *rb = nullptr;
    int ta = 0, tb = 0;
    if (!curve_record(entries, n, a, &ra, &ta) || !curve_record(entries, n, b, &rb, &tb))
        return;
    const double tol = units_tolerance();
    // The reported point goes in as the starting guess and comes back as the crossing, with t its
    // parameter on the first curve.
    double X[3] = {point[0], point[1], point[2]}, t = 0;
    if (intersect_gco_curve_and_curve(ra, ta, rb, tb, X, tol, &t) != 0)
        return;
    // The crossing counts only inside both ranges. t is tested directly, while the second curve's
    // parameter s comes from projecting the crossing back onto it. The extents may run downwards,
    // hence min and max: with a range of 2 to 0, t = 2.1 is refused and t = 1.5 kept.
    double a0 = 0, a1 = 0, b0 = 0, b1 = 0, foot[3], s = 0, dist = 0;
    if (get_gco_curve_extents(entries, a, &a0, &a1) != 0 || get_gco_curve_extents(entries, b, &b0, &b1) != 0 ||
        t < std::min(a0, a1) || t > std::max(a0, a1) ||
        project_point_to_curve_tol(rb, tb, X, tol, foot, &s, &dist) != 0 || s < std::min(b0, b1) ||
        s > std::max(b0, b1))
        return;
    std::copy(X, X + 3, point);
}

// Samples the edge, projects each sample onto the curve of the next edge, and compares the number
// of close samples with the total. Without a usable next edge, or when sampling fails, the answer
// is 0 rather than -1.
int edges_run_together(gco_data *entries, int num_ents, int face_id, int p, double tol)
{
    const face *F = sf_face(entries, num_ents, face_id);
    if (!F || p < 0 || p >= face_entry_count(F) || F->edgeptr[p] <= 0)
        return -1;
    const int e = F->edgeptr[p];
    double range[2];
    if (get_edge_param_range(entries, e, range) != 0)
        return -1;
    // The next edge is the one that shares the vertex where this entry ends in loop order, so the
    // edge's own direction does not matter.
    int end = -1, next = -1;
    if (sf_loop_ends(entries, num_ents, F, p, nullptr, &end) != 0 ||
        find_adjacent_face_edge(entries, num_ents, face_id, e, end, &next) != 0 || next <= 0 || next == e)
        return 0;
    double nr[2];
    const edge *N = sf_edge(entries, num_ents, next);
    if (!N || get_edge_param_range(entries, next, nr) != 0)
        return 0;
    std::vector<double> pts;
    if (sample_loop_edge(entries, num_ents, face_id, p, 10.0, 5, &pts) != 0)
        return 0;
    // Feet may overshoot the next edge's range by 1e-4 of its length in parameter, so a sample at
    // the shared corner is not lost to rounding.
    const double lo = std::min(nr[0], nr[1]), hi = std::max(nr[0], nr[1]), m = 1e-4 * (hi - lo);
    const int k = int(pts.size() / 3);
    int counted = 0;
    double largest = 0;
    for (int i = 0; i < k; i++) {
        double foot[3], t = 0, dist = 0;
        // A sample whose foot falls beyond the next edge is passed over but still counts in k, so
        // a next edge that is much shorter cannot reach the majority.
        if (project_point_to_gco_curve(entries, N->curvid, &pts[size_t(3 * i)], foot, &t, &dist) != 0 || t < lo - m ||
            t > hi + m)
            continue;
        // The first sample farther away than tol ends the count; those counted before it stand.
        if (dist > tol)
            break;
        counted++;
        largest = std::max(largest, dist);
    }
    // More than half must be close: of 5 samples, 3 are enough (6 > 5) and 2 are not (4 < 5). A
    // sample at exactly tol is counted above but then fails the strict test here. No samples at
    // all gives 0.
    return 2 * counted > k && largest < tol ? 1 : 0;
}

namespace {

// One side of the pinch as located in the face. The index goes stale as soon as an entry is
// inserted before it, so fix_pinch_at_point shifts it after a split.
struct pinch_ref {
    int edge = -1;
    int domain = -1;
    int index = -1;  // among all the face's entries
};

// An edge id is looked up directly. Any other id is taken as a curve, and the first entry whose
// edge lies on that curve is used; -1 when the face has none.
int resolve_reference(gco_data *entries, int num_ents, const face *F, int ref, pinch_ref *out)
{
    if (sf_edge(entries, num_ents, ref)) {
        out->edge = ref;
        return find_face_domain_edge(F, ref, &out->domain, nullptr, &out->index);
    }
    for (int i = 0, n = face_entry_count(F); i < n; i++) {
        const edge *e = sf_edge(entries, num_ents, F->edgeptr[i]);
        if (e && e->curvid == ref) {
            out->edge = F->edgeptr[i];
            return find_face_domain_edge(F, out->edge, &out->domain, nullptr, &out->index);
        }
    }
    return -1;
}

// The neighbouring real entry of `index` in its domain: before it (dir -1)
// or after it (dir +1). -1 when none.
int loop_neighbour(const face *F, int domain, int index, int dir)
{
    // The span keeps the search inside one loop: a domain starting at 4 with 3 entries is searched
    // from 4 to 6.
    int first = 0, count = 0;
    sf_domain_span(F, domain, &first, &count);
    int out = -1;
    const int status = dir < 0 ? get_prev_loop_edge(F, index, domain, first, first + count - 1, &out)
                               : get_next_loop_edge(F, index, domain, first, first + count - 1, &out);
    return status == 0 ? out : -1;
}

// The pinch vertex on one reference: the entries before (`before`) and
// after (`after`) it in loop order, splitting the edge at the point when
// no end lies within tol. *split is the position of a split entry (its
// second part at *split + 1), -1 without a split; *tiny is set when both
// ends lie within tol.
int make_pinch_vertex(gco_block *store, int face_id, const pinch_ref &r, const double P[3], double tol, int *before,
                      int *after, int *split, bool *tiny)
{
    gco_data *entries = store->gco_data;
    const int n = store->num_ents;
    const face *F = sf_face(entries, n, face_id);
    const edge *E = sf_edge(entries, n, r.edge);
    *split = -1;
    *tiny = false;
    if (!F || !E)
        return -1;
    const vertex *v0 = sf_vertex(entries, n, E->vertid[0]), *v1 = sf_vertex(entries, n, E->vertid[1]);
    if (!v0 || !v1)
        return -1;
    const double d0 = std::sqrt((P[0] - v0->org[0]) * (P[0] - v0->org[0]) + (P[1] - v0->org[1]) * (P[1] - v0->org[1]) +
                                (P[2] - v0->org[2]) * (P[2] - v0->org[2]));
    const double d1 = std::sqrt((P[0] - v1->org[0]) * (P[0] - v1->org[0]) + (P[1] - v1->org[1]) * (P[1] - v1->org[1]) +
                                (P[2] - v1->org[2]) * (P[2] - v1->org[2]));
    // An edge this short is itself the pinch vertex, so it is given as both the entry before and
    // the entry after, and nothing is split.
    if (d0 < tol && d1 < tol) {
        *tiny = true;
        *before = *after = r.index;
        return 0;
    }
    // Exactly one end is at the pinch, so that vertex is reused. If the loop enters the edge
    // there, the edge comes after the pinch and its predecessor before it; if the loop leaves the
    // edge there, it is the other way round.
    if (d0 < tol || d1 < tol) {
        const int V = d0 < tol ? E->vertid[0] : E->vertid[1];
        int start = -1;
        sf_loop_ends(entries, n, F, r.index, &start, nullptr);
        int other = -1;
        // The edge found here is not used further; the call only makes sure that another edge of
        // the face meets this one at the vertex.
        if (find_adjacent_face_edge(entries, n, face_id, r.edge, V, &other) != 0 || other <= 0)
            return -1;
        if (start == V) {
            *after = r.index;
            *before = loop_neighbour(F, r.domain, r.index, -1);
        } else {
            *before = r.index;
            *after = loop_neighbour(F, r.domain, r.index, +1);
        }
        return *before >= 0 && *after >= 0 ? 0 : -1;
    }
    // Neither end is near, so the edge is cut. The loop gains one entry: a cut at position 3 gives
    // 3 before the pinch and 4 after it, and later positions move up by one.
    if (split_edge_at_point(store, r.edge, P, tol) != 0)
        return -1;
    *split = r.index;
    *before = r.index;
    *after = r.index + 1;
    return 0;
}

}  // namespace

int fix_pinch_at_point(gco_block *store, int face_id, int ref_a, int ref_b, const double point[3], double tol)
{
    const face *F = sf_face(store->gco_data, store->num_ents, face_id);
    if (!F)
        return -1;
    pinch_ref r1, r2;
    if (resolve_reference(store->gco_data, store->num_ents, F, ref_a, &r1) != 0 ||
        resolve_reference(store->gco_data, store->num_ents, F, ref_b, &r2) != 0)
        return -1;
    // The side with the lower position goes first, so c and e belong to the earlier pinch vertex,
    // and a split made on the first side can only push the second one up.
    if (r2.index < r1.index)
        std::swap(r1, r2);
    int pc = -1, pe = -1, pg = -1, ps = -1, split = -1;
    bool tiny1 = false, tiny2 = false;
    if (make_pinch_vertex(store, face_id, r1, point, tol, &pc, &pe, &split, &tiny1) != 0)
        return -1;
    // With the first edge cut at position 2, a second side at 5 now stands at 6.
    if (split >= 0 && r2.index > split)
        r2.index++;
    if (make_pinch_vertex(store, face_id, r2, point, tol, &pg, &ps, &split, &tiny2) != 0)
        return -1;
    // split now tells of the second cut. The first side's positions can still lie past it, as when
    // r1 opens its loop and its predecessor is the loop's last entry: pc = 5 with a cut at 3
    // becomes 6.
    if (split >= 0) {
        if (pc > split)
            pc++;
        if (pe > split)
            pe++;
    }
    // The splits work on the store itself, so the array, the count and the face are read again
    // before the positions are turned into edge ids.
    gco_data *entries = store->gco_data;
    const int n = store->num_ents;
    F = sf_face(entries, n, face_id);
    pinch_entries p{F->edgeptr[pc], F->edgeptr[pe], F->edgeptr[pg], F->edgeptr[ps], pc, pe, pg, ps};
    // Both pinch vertices would end the same edge, which leaves no two lobes to separate.
    if (p.c == p.g)
        return -1;
    int dom1 = -1, dom2 = -1;
    // Finds the loops by running through the entry counts: with 4 and 3 entries, position 5 falls
    // into domain 1, which covers 4 to 6. Negative counts are taken as zero.
    for (int d = 0, at = 0; d < F->ndom; d++) {
        const int cnt = F->nedges[d] > 0 ? F->nedges[d] : 0;
        if (pc >= at && pc < at + cnt)
            dom1 = d;
        if (pg >= at && pg < at + cnt)
            dom2 = d;
        at += cnt;
    }
    if (dom1 < 0 || dom2 < 0)
        return -1;
    if (dom1 != dom2) {
        // join_loops_at_pinch wants the lower domain first, so the two pairs of entries must
        // change places together with the domains.
        if (dom1 > dom2)
            p = {p.g, p.s, p.c, p.e, p.pg, p.ps, p.pc, p.pe};
        return join_loops_at_pinch(entries, n, face_id, std::min(dom1, dom2), std::max(dom1, dom2), p, tol);
    }
    // Here e is followed directly by g, so the lobe between the pinch vertices is just two edges
    // meeting at a corner. If they run along each other the lobe has no width, and merging them
    // removes it without a new face.
    if (loop_neighbour(F, dom1, pe, +1) == pg && edges_run_together(entries, n, face_id, pe, tol) == 1) {
        if (merge_corner_edges(entries, n, p.e, p.g, face_id, tol) == 0)
            return 0;
        // After a refused merge the pinch can still go through the ordinary split below, but only
        // if the solid's topology holds.
        if (check_solid_topology(entries, F->solid) != 0)
            return -1;
    } else if (p.s == p.c && is_short_edge(entries, n, p.c, tol) == 1) {
        // s and c are the same entry, so one edge leads from the second pinch vertex back to the
        // first. When it is short, deleting it brings the two vertices together.
        return delete_short_edge(entries, n, p.c, tol);
    } else if (p.g == p.e && is_short_edge(entries, n, p.e, tol) == 1) {
        // The same on the other side: e starts at the first pinch vertex and ends at the second.
        return delete_short_edge(entries, n, p.e, tol);
    }
    const int solid = F->solid;
    // Domain 0 is the outer loop and higher ones are holes. Holes are dealt with before the
    // tiny-edge test, which therefore concerns the outer loop only.
    if (dom1 > 0)
        return split_inner_loop_at_pinch(store, solid, face_id, dom1, p, tol);
    // With an edge lying wholly at the pinch, no face is split off and the pinch counts as
    // handled.
    if (tiny1 || tiny2)
        return 0;
    return split_face_at_pinch(store, solid, face_id, p, tol);
}

namespace {

// One sweep over one kind of pinch attribute of the face: at most m fixes,
// a failed fix ending it.
void pinch_sweep(gco_block *store, int face_id, int solid, int code, int m, bool new_face, double tol)
{
    const bool crossing = code == CHECK_FACE_SELF_INTERSECT;
    // Both kinds start with the two references. A crossing has 5 values with its point at 2 to 4;
    // a width has 9 with its point at 3 to 5.
    const int want = crossing ? 5 : 9;
    // The limit m guarantees an end even when fixes keep producing new pinches; normally the loop
    // ends when no attribute is left.
    for (int turn = 0; turn < m; turn++) {
        int row = -1;
        if (get_attribute_index(store->gco_data, face_id, code, &row) != 0 || row < 0)
            return;
        double v[9] = {0};
        int count = want;
        if (get_attribute_double_values(store->gco_data, face_id, row, &count, v) != 0)
            continue;
        double P[3];
        std::copy(v + (crossing ? 2 : 3), v + (crossing ? 5 : 6), P);
        progress_info(crossing ? (new_face ? "#AMSG00 New face %d has self intersect at %f, %f, %f\n"
                                           : "#AMSG00 Face %d has self intersect at %f, %f, %f\n")
                               : (new_face ? "#AMSG00 New face %d has pinch point at %f, %f, %f\n"
                                           : "#AMSG00 Face %d has pinch point at %f, %f, %f\n"),
                      face_id, P[0], P[1], P[2]);
        const int a = int(v[0]), b = int(v[1]);
        // Refined after the first message, so that line shows the point as reported and the later
        // ones show the point used for the fix.
        refine_pinch_point(store, a, b, P);
        // A failed fix leaves its attribute in place, and another turn would pick the same one
        // again.
        if (fix_pinch_at_point(store, face_id, a, b, P, tol) != 0) {
            progress_info("#AMSG00 Solid %d Face %d fix failed at %f, %f, %f\n", solid, face_id, P[0], P[1], P[2]);
            return;
        }
        progress_info("#AMSG00 Solid %d Face %d fixed at %f, %f, %f\n", solid, face_id, P[0], P[1], P[2]);
        // The fix may have removed the face, and then there is nothing left to measure.
        if (!sf_face(store->gco_data, store->num_ents, face_id))
            return;
        recheck_face_pinches(store->gco_data, store->num_ents, face_id, tol);
    }
}

// The turn limit of a sweep: 12 entries allow 144 turns, and a missing face allows none.
int squared_entry_count(gco_block *store, int face_id)
{
    const face *F = sf_face(store->gco_data, store->num_ents, face_id);
    const int n = F ? face_entry_count(F) : 0;
    return n * n;
}

}  // namespace

int fix_pinched_face(gco_block *store, int face_id, double tol)
{
    if (!store)
        return -1;
    const face *F = sf_face(store->gco_data, store->num_ents, face_id);
    if (!F)
        return -1;
    const int solid = F->solid;
    brep *S = static_cast<brep *>(sf_record(store->gco_data, store->num_ents, solid, BREPSOL));
    if (!S)
        S = static_cast<brep *>(sf_record(store->gco_data, store->num_ents, solid, OPENSOL));
    int shell = -1;
    const int index = S && S->nshells > 0 ? sf_solid_face_index(S, face_id, &shell) : -1;
    if (index < 0)
        return -1;
    // Kept from before any fix, so the growth of the shell tells how many faces were split off.
    const int shell_count = S->nfaces[shell];
    int row = -1;
    // Measures only when the face carries neither kind; one attribute of either kind is taken as
    // proof of an earlier check.
    if (get_attribute_index(store->gco_data, face_id, CHECK_FACE_SELF_INTERSECT, &row) != 0 &&
        get_attribute_index(store->gco_data, face_id, CHECK_FACE_MIN_WIDTH, &row) != 0)
        recheck_face_pinches(store->gco_data, store->num_ents, face_id, tol);
    F = sf_face(store->gco_data, store->num_ents, face_id);
    bool made = false;
    // The first entry's curve stands for all of them. Curves made here are noted in made and freed
    // at the end, while curves the face already had stay.
    if (face_entry_count(F) > 0 && (!F->edgecurve || !F->edgecurve[0])) {
        if (make_face_curvelist_fit(store->gco_data, store->num_ents, face_id) != 0) {
            progress_error("Failure to create simple face edge curves - cannot proceed\n");
            return -1;
        }
        made = true;
    }
    const int m = squared_entry_count(store, face_id);
    pinch_sweep(store, face_id, solid, CHECK_FACE_SELF_INTERSECT, m, false, tol);
    pinch_sweep(store, face_id, solid, CHECK_FACE_MIN_WIDTH, m, false, tol);
    // New faces are listed right after the one they came from, so with the face at index 4 and a
    // shell grown from 10 to 12 faces, positions 5 and 6 are visited. The record and its count are
    // read each round because sweeping a new face can add more.
    for (int j = 1;; j++) {
        S = static_cast<brep *>(store->gco_data[solid].entity);
        if (!S || S->nfaces[shell] <= shell_count || j > S->nfaces[shell] - shell_count)
            break;
        // faceid runs through all shells in turn, so the shell's own part starts after the counts
        // of the earlier ones: with 6 and 8 faces, shell 1 covers 6 to 13.
        int shell_first = 0;
        for (int s = 0; s < shell; s++)
            shell_first += S->nfaces[s];
        const int at = index + j;
        if (at >= shell_first + S->nfaces[shell])
            break;
        const int added = S->faceid[at];
        recheck_face_pinches(store->gco_data, store->num_ents, added, tol);
        const int mm = squared_entry_count(store, added);
        pinch_sweep(store, added, solid, CHECK_FACE_SELF_INTERSECT, mm, true, tol);
        pinch_sweep(store, added, solid, CHECK_FACE_MIN_WIDTH, mm, true, tol);
    }
    F = sf_face(store->gco_data, store->num_ents, face_id);
    if (made && F && F->edgecurve)
        for (int i = 0, n = face_entry_count(F); i < n; i++)
            if (F->edgecurve[i])
                free_pcurve(&F->edgecurve[i]);
    // Failed fixes do not change the result; they show only in the log and in the attributes left
    // on the face.
    return 0;
}

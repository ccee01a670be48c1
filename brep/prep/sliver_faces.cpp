// Sliver face removal and the store operations it is made of; see
// sliver_faces.h.
#include "brep/prep/sliver_faces.h"

#include "brep/check/double_edges.h"
#include "brep/check/face_corners.h"
#include "brep/split/face_loops.h"
#include "brep/check/short_edges.h"
#include "brep/split/topology_edits.h"
#include "brep/facets/solid_topology_check.h"
#include "brep/prep/small_feature_topology.h"
#include "brep/split/curve_param_splits.h"
#include "frame/log/run_log.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/services/curve_splits.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/curve_line_intersection.h"
#include "geometry/kernels/edge_param_ranges.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

// Sliver faces are reduced by recursive surgery on the store's records. remove_sliver_face sets up
// a sliver_run and enters sliver_step, which picks the sharpest corner, deletes a short side there
// or brings the two sides to a common end, and merges them; sliver_next then decides whether
// another round follows. The other functions are the edits this draws on: a loop entry taken out,
// an edge split, two corner edges merged, a two-edge face folded into its neighbour. Edits are not
// rolled back when a later step gives up. A split may grow the store, so record pointers are
// fetched again after it.
int remove_face_loop_edge(face *f, int edge_id)
{
    int domain = -1, position = -1, index = -1;
    if (!f || find_face_domain_edge(f, edge_id, &domain, &position, &index) != 0)
        return -1;
    const int total = face_entry_count(f);
    if (f->edgecurve && f->edgecurve[index])
        free_pcurve(&f->edgecurve[index]);
    // Entries behind the removed one close the gap in the parallel arrays: with 5 entries and
    // index 1, three move down.
    const size_t later = size_t(total - index - 1);
    memmove(f->edgeptr + index, f->edgeptr + index + 1, sizeof(int32_t) * later);
    memmove(f->direction + index, f->direction + index + 1, sizeof(int32_t) * later);
    if (f->edgecurve) {
        memmove(f->edgecurve + index, f->edgecurve + index + 1, sizeof(pcurve *) * later);
        // After the move the last two slots may hold the same pointer; clearing the last keeps one
        // curve from having two owners.
        f->edgecurve[total - 1] = nullptr;
    }
    if (--f->nedges[domain] == 0) {
        memmove(f->nedges + domain, f->nedges + domain + 1, sizeof(int32_t) * size_t(f->ndom - domain - 1));
        f->ndom--;
    }
    return 0;
}

// The answer is 0 on refusal too, so a caller that must know whether the face went has to look it
// up again.
int remove_two_edge_face(gco_data *entries, int num_ents, int solid, int face_id)
{
    face *F = sf_face(entries, num_ents, face_id);
    brep *S = static_cast<brep *>(sf_record(entries, num_ents, solid, BREPSOL));
    if (!S)
        S = static_cast<brep *>(sf_record(entries, num_ents, solid, OPENSOL));
    if (!F || !S || F->ndom != 1 || F->nedges[0] != 2)
        return 0;
    const int e0 = F->edgeptr[0], e1 = F->edgeptr[1];
    edge *E0 = sf_edge(entries, num_ents, e0), *E1 = sf_edge(entries, num_ents, e1);
    if (!E0 || !E1)
        return 0;
    const int a = sf_other_face(E0, face_id);
    const int surface = F->surfid;
    if (a < 0) {
        if (S->nshells > 0 && S->nfaces[0] < 2) {
            for (int e : {e0, e1}) {
                // Both entries may name the same edge, which the first pass has then already
                // cleared.
                if (!sf_edge(entries, num_ents, e))
                    continue;
                sf_unlink_edge(entries, num_ents, e, true);
                sf_clear_edge(entries, num_ents, e);
            }
            clear_gco_entity(entries, surface);
            clear_gco_entity(entries, face_id);
            S->nfaces[0] = 0;
            return 0;
        }
        // No face lies across e0, so e1 has nothing to replace. It just loses this face, and is
        // cleared itself if that was its last one.
        if (e1 != e0) {
            sf_drop_edge_face(E1, face_id);
            if (E1->nface == 0) {
                sf_unlink_edge(entries, num_ents, e1, false);
                sf_clear_edge(entries, num_ents, e1);
            }
        }
    } else {
        face *A = sf_face(entries, num_ents, a);
        int index = -1;
        if (!A || find_face_domain_edge(A, e0, nullptr, nullptr, &index) != 0)
            return 0;
        // In a two-edge loop, equal directions mean that the edges run opposite ways between the
        // two vertices, so the neighbour's sign flips. With +1 and +1 here and -1 in the
        // neighbour, e1 is entered there as +1; with +1 and -1 here the -1 stays.
        A->direction[index] = -(F->direction[0] * F->direction[1] * A->direction[index]);
        A->edgeptr[index] = e1;
        if (E1->faceid[0] == face_id)
            E1->faceid[0] = a;
        else if (E1->faceid[1] == face_id)
            E1->faceid[1] = a;
    }
    sf_unlink_edge(entries, num_ents, e0, false);
    sf_remove_solid_face(S, face_id);
    // e1 may have been cleared above, so it is looked up again before E1 is read. When both edges
    // use one curve, just the edge record of e0 goes, because clearing its curve would take the
    // geometry from under e1.
    if (sf_edge(entries, num_ents, e1) && E1->curvid == E0->curvid)
        clear_gco_entity(entries, e0);
    else
        sf_clear_edge(entries, num_ents, e0);
    clear_gco_entity(entries, surface);
    clear_gco_entity(entries, face_id);
    return 0;
}

namespace {

// Where the edge sits in the loop of one face: index counts through the whole entry list, u is the
// cut on the face's own curve and stays 0 without one. The places are gathered before the first
// edit, so that a failed lookup can still refuse the split.
struct face_split_place {
    int face_id;
    int domain;
    int index;
    double u;
    bool has_curve;
};

}  // namespace

int split_edge_at_point(gco_block *store, int edge_id, const double point[3], double tol)
{
    if (!store)
        return -1;
    gco_data *entries = store->gco_data;
    const int n = store->num_ents;
    edge *E = sf_edge(entries, n, edge_id);
    if (!E)
        return -1;
    const int curve = E->curvid;
    double Q[3], t = 0, dist = 0, range[2];
    if (project_point_to_gco_curve_tol(entries, curve, point, 0.001 * tol, Q, &t, &dist) != 0 ||
        get_edge_param_range(entries, edge_id, range) != 0)
        return -1;
    // The curve may run on beyond the edge, so a foot found on the curve still has to fall within
    // the edge's own range.
    if (t < range[0] || t > range[1])
        return -1;
    for (int s = 0; s < 2; s++) {
        const vertex *v = sf_vertex(entries, n, E->vertid[s]);
        double d = 0;
        if (!v)
            return -1;
        util_distance_3d(Q, v->org, &d);
        if (d <= tol)
            return -1;
    }
    face_split_place places[2];
    int nplaces = 0;
    for (int s = 0; s < 2 && s < E->nface; s++) {
        const int fid = E->faceid[s];
        const face *f = sf_face(entries, n, fid);
        // An edge that names the same face on both sides gets one place, not two.
        if (!f || (nplaces == 1 && places[0].face_id == fid))
            continue;
        face_split_place &p = places[nplaces];
        p.face_id = fid;
        p.has_curve = false;
        p.u = 0;
        if (find_face_domain_edge(f, edge_id, &p.domain, nullptr, &p.index) != 0)
            return -1;
        pcurve *uv = f->edgecurve ? f->edgecurve[p.index] : nullptr;
        if (uv) {
            double u0 = 0, u1 = 0;
            if (sample_edge_curve_on_face(entries, f->surfid, uv, point, &p.u) != 0)
                return -1;
            get_pcurve_extents(uv, &u0, &u1);
            // The margin scales with the curve's extent: for u from 0 to 2 it is 2e-6, so a cut at
            // 1.999999 is refused, as it would leave a piece of almost no length.
            const double margin = 1e-6 * std::fabs(u1 - u0);
            if (std::fabs(p.u - u0) <= margin || std::fabs(p.u - u1) <= margin)
                return -1;
            p.has_curve = true;
        }
        nplaces++;
    }
    if (reserve_gco_entries(store, 3) != 0)
        return -1;
    entries = store->gco_data;
    // With 100 entries the new curve part becomes 100, the new edge 101 and the new vertex 102.
    // The count is raised to 103 after both splits have succeeded; sliver_step relies on the
    // vertex being the last entry.
    const int k = store->num_ents;
    if (split_curve_at_param(entries, curve, k, t) != 0)
        return -1;
    if (split_gco_edge(entries, edge_id, k, Q, k + 1, k + 2) != 0) {
        progress_error("Error in edge split process for edge %d\n", edge_id);
        release_split_entries(entries, k);
        return -1;
    }
    store->num_ents = k + 3;
    // A loop that cannot be split is logged and the answer stays 0, since the edge itself is
    // already divided by then.
    for (int i = 0; i < nplaces; i++) {
        const face_split_place &p = places[i];
        // Loops without u,v curves get the new entry all the same.
        if (split_face_edge_curve(entries, store->num_ents, p.face_id, p.domain, p.index, p.u, k + 1) != 0)
            progress_error("Error in splitting the loop of face %d at the split of edge %d\n", p.face_id, edge_id);
    }
    return 0;
}

int merge_corner_edges(gco_data *entries, int num_ents, int e1, int e2, int face_id, double tol)
{
    face *F = sf_face(entries, num_ents, face_id);
    if (!F || e1 == e2)
        return -1;
    int domain = -1, index = -1;
    if (find_face_domain_edge(F, e1, &domain, nullptr, &index) != 0)
        return -1;
    int first = 0, count = 0;
    sf_domain_span(F, domain, &first, &count);
    int next = -1, prev = -1, i2 = -1;
    // The edges may be given in either order; from here on e1 comes directly before e2 in the
    // loop. For a loop 7, 8, 9 and a call with 9 and 8, the next edge after 9 is not 8 but the
    // previous one is, so the two are swapped.
    if (get_next_loop_edge(F, index, domain, first, first + count - 1, &next) == 0 && F->edgeptr[next] == e2) {
        i2 = next;
    } else if (get_prev_loop_edge(F, index, domain, first, first + count - 1, &prev) == 0 && F->edgeptr[prev] == e2) {
        const int swap = e1;
        e1 = e2;
        e2 = swap;
        i2 = index;
        index = prev;
    } else {
        return -1;
    }
    // The loop runs A to V along e1 and V to B along e2. V is the corner that disappears, A and B
    // are the far ends to be joined.
    int A = -1, V = -1, V2 = -1, B = -1;
    if (sf_loop_ends(entries, num_ents, F, index, &A, &V) != 0 ||
        sf_loop_ends(entries, num_ents, F, i2, &V2, &B) != 0 || V != V2)
        return -1;
    vertex *VA = sf_vertex(entries, num_ents, A), *VB = sf_vertex(entries, num_ents, B);
    vertex *VV = sf_vertex(entries, num_ents, V);
    if (!VA || !VB || !VV || VA->solid != VB->solid || sf_vertex_distance(entries, num_ents, A, B) > tol)
        return -1;
    edge *E1 = sf_edge(entries, num_ents, e1), *E2 = sf_edge(entries, num_ents, e2);
    const int m1 = sf_other_face(E1, face_id), m2 = sf_other_face(E2, face_id);
    face *M1 = m1 >= 0 ? sf_face(entries, num_ents, m1) : nullptr;
    int m1_index = -1;
    // The neighbour's entry is looked up before the first write, so that a missing one leaves the
    // store untouched.
    if (m1 >= 0 && m2 >= 0 && (!M1 || find_face_domain_edge(M1, e1, nullptr, nullptr, &m1_index) != 0))
        return -1;
    bool drop1 = false, drop2 = false;
    if (m1 >= 0 && m2 >= 0) {
        // Once B coincides with A, edges with equal directions here run opposite ways, so the
        // neighbour's sign has to flip: with +1 and +1 here and -1 for e1 in the neighbour, e2 is
        // entered there as +1.
        const bool same = F->direction[index] == F->direction[i2];
        M1->edgeptr[m1_index] = e2;
        if (same)
            M1->direction[m1_index] = -M1->direction[m1_index];
        if (E2->faceid[0] == face_id)
            E2->faceid[0] = m1;
        else
            E2->faceid[1] = m1;
        drop1 = true;
    } else if (m1 >= 0) {
        sf_drop_edge_face(E1, face_id);
        drop2 = true;
    } else if (m2 >= 0) {
        sf_drop_edge_face(E2, face_id);
        drop1 = true;
    } else {
        drop1 = drop2 = true;
    }
    // Two curves at V are just the two edges, so with both dropped the vertex goes as well.
    // Otherwise V stays and merely forgets the dropped edges.
    if (drop1 && drop2 && VV->ncurves == 2) {
        clear_gco_entity(entries, V);
    } else {
        if (drop1)
            remove_vertex_edge(VV, e1);
        if (drop2)
            remove_vertex_edge(VV, e2);
    }
    if (drop1)
        remove_vertex_edge(VA, e1);
    if (drop2)
        remove_vertex_edge(VB, e2);
    // u is the far end of the surviving edge, B when e1 is dropped and A when e1 stays. It is
    // moved to the midpoint before the merge, so ends at x = 0 and x = 0.004 meet at 0.002.
    const int g = drop1 ? A : B, u = drop1 ? B : A;
    vertex *U = sf_vertex(entries, num_ents, u);
    for (int c = 0; c < 3; c++)
        U->org[c] = 0.5 * (VA->org[c] + VB->org[c]);
    if (merge_vertices(entries, num_ents, u, g, tol) != 0 || remove_face_loop_edge(F, e1) != 0 ||
        remove_face_loop_edge(F, e2) != 0)
        return -1;
    // The edge records are cleared last, after the vertices and the face's loop have let go of
    // them.
    if (drop1)
        sf_clear_edge(entries, num_ents, e1);
    if (drop2)
        sf_clear_edge(entries, num_ents, e2);
    return 0;
}

namespace {

struct sliver_run {
    gco_block *store;
    int solid;
    int face_id;
    double tol;
    int changes;  // store edits made by this removal so far
};

// These accessors read through the store on each call, because a split during the run can replace
// its table and raise its count.
gco_data *sr_entries(const sliver_run &r)
{
    return r.store->gco_data;
}
int sr_count(const sliver_run &r)
{
    return r.store->num_ents;
}
face *sr_face(const sliver_run &r)
{
    return sf_face(r.store->gco_data, r.store->num_ents, r.face_id);
}

int sr_edge_count(const sliver_run &r)
{
    const face *f = sr_face(r);
    return f ? face_entry_count(f) : 0;
}

int sliver_step(sliver_run &r);

// The face went (0), or lost edges and is reduced further.
int sliver_next(sliver_run &r, int before)
{
    if (!sr_face(r))
        return 0;
    // A round must end with fewer edges than it began with, which bounds the recursion. A split
    // may add one in between: 5 edges become 6, the merge takes two, and 4 is still progress.
    if (sr_edge_count(r) >= before)
        return -1;
    return sliver_step(r);
}

// Projection of a far end onto the other side, for the split that makes the
// two sides meet: qualifies when the foot lies strictly inside the edge and
// within 2 d of the point.
struct side_foot {
    bool ok = false;
    double P[3] = {0, 0, 0};
    double a = 0, b = 0;  // distance of the foot from the corner and from the side's far end
};

side_foot foot_on_side(const sliver_run &r, int edge_id, int far_point_vertex, int corner, int far_end, double d)
{
    side_foot s;
    gco_data *entries = sr_entries(r);
    const int n = sr_count(r);
    const edge *e = sf_edge(entries, n, edge_id);
    const vertex *X = sf_vertex(entries, n, far_point_vertex), *C = sf_vertex(entries, n, corner),
                 *Fe = sf_vertex(entries, n, far_end);
    double t = 0, dist = 0, range[2];
    // The negated comparisons also turn away a distance or parameter that is not a number. On
    // refusal ok stays false and the other fields mean nothing.
    if (!e || !X || !C || !Fe ||
        project_point_to_gco_curve_tol(entries, e->curvid, X->org, 0.1 * r.tol, s.P, &t, &dist) != 0 ||
        !(dist < 2 * d) || get_edge_param_range(entries, edge_id, range) != 0 || !(range[0] < t && t < range[1]))
        return s;
    util_distance_3d(C->org, s.P, &s.a);
    util_distance_3d(Fe->org, s.P, &s.b);
    s.ok = true;
    return s;
}

int sliver_step(sliver_run &r)
{
    face *F = sr_face(r);
    brep *S = static_cast<brep *>(sf_record(sr_entries(r), sr_count(r), r.solid, BREPSOL));
    if (!S)
        S = static_cast<brep *>(sf_record(sr_entries(r), sr_count(r), r.solid, OPENSOL));
    if (!F || !S || F->ndom > 1 || S->nshells < 1 || sf_solid_face_index(S, r.face_id, nullptr) < 0)
        return -1;
    const double d = 1.01 * r.tol;
    // Null entries carry no geometry: they go first.
    while (F->ndom == 1 && remove_face_loop_edge(F, 0) == 0)
        r.changes++;
    F = sr_face(r);
    const int n = F->ndom > 0 ? F->nedges[0] : 0;
    gco_data *entries = sr_entries(r);
    // With no edges left, shorts equals n as well, so an emptied face takes the same way out as
    // one whose sides are all short.
    if (n <= 2) {
        int shorts = 0;
        for (int p = 0; p < n; p++)
            if (F->edgeptr[p] > 0 && is_short_edge(entries, sr_count(r), F->edgeptr[p], d) == 1)
                shorts++;
        r.changes++;
        if (shorts == n)
            return remove_small_face_edges(entries, sr_count(r), r.face_id, d);
        return remove_two_edge_face(entries, sr_count(r), r.solid, r.face_id);
    }
    int pos = -1;
    // The starting value lies above the 3.0 limit, and pos stays -1 when no corner could be
    // measured.
    double sharpest = 10.0;
    for (int l = 0; l < n; l++) {
        double angle = 10.0;
        int wedge = 0;
        if (calc_face_edge_angle(entries, sr_count(r), r.face_id, l, d, &angle, &wedge) == 0 && angle < sharpest) {
            sharpest = angle;
            pos = l;
        }
    }
    if (pos < 0 || sharpest > 3.0)
        return -1;
    int prev = -1;
    if (get_prev_loop_edge(F, pos, 0, 0, n - 1, &prev) != 0)
        return -1;
    // The corner C is where e1 starts and e2 ends: e1 runs from C to A, e2 from B to C.
    int e1 = F->edgeptr[pos], e2 = F->edgeptr[prev];
    int C = -1, A = -1, B = -1;
    if (sf_loop_ends(entries, sr_count(r), F, pos, &C, &A) != 0 ||
        sf_loop_ends(entries, sr_count(r), F, prev, &B, nullptr) != 0)
        return -1;
    int X = -1;
    if (is_short_edge(entries, sr_count(r), e1, d) == 1)
        X = e1;
    else if (is_short_edge(entries, sr_count(r), e2, d) == 1)
        X = e2;
    if (X > 0) {
        if (delete_short_edge(entries, sr_count(r), X, d) != 0)
            return -1;
        r.changes++;
        return sliver_next(r, n);
    }
    double dist = sf_vertex_distance(entries, sr_count(r), A, B);
    if (dist > d) {
        progress_debug("INFO : dist (%f) > tol (%f) - attempt to split one of the edges (%d %d)\n", dist, d, e1, e2);
        const side_foot f1 = foot_on_side(r, e1, B, C, A, d);
        const side_foot f2 = foot_on_side(r, e2, A, C, B, d);
        if (f2.ok || f1.ok) {
            // When both sides could be split, e2 is taken; its foot is that of A, the far end of
            // e1.
            const bool second = f2.ok;
            const side_foot &f = second ? f2 : f1;
            const int split = second ? e2 : e1, other = second ? e1 : e2;
            // A foot this near the corner suggests that the other side is itself hardly longer
            // than the tolerance, so deleting it is tried before a split that would leave a tiny
            // piece.
            if (f.a < r.tol && is_short_edge(entries, sr_count(r), other, 1.5 * r.tol) == 1) {
                if (delete_short_edge(entries, sr_count(r), other, 1.5 * r.tol) != 0)
                    return -1;
                r.changes++;
                if (!sr_face(r) || sr_edge_count(r) < n)
                    return sliver_next(r, n);
            }
            // split_edge_at_point refuses a foot within its tolerance of an end vertex, so near an
            // end the tolerance shrinks below that distance: for tol 0.01 and a foot 0.006 from
            // the corner it is 0.0054.
            const double s = f.a < r.tol ? 0.9 * f.a : f.b < r.tol ? 0.9 * f.b : r.tol;
            if (split_edge_at_point(r.store, split, f.P, s) != 0)
                return -1;
            r.changes++;
            const int V = sr_count(r) - 1;
            // The split put the piece next to the corner after the cut
            // entry; the positions after it moved on by one.
            if (second) {
                // With pos 2 and prev 1 the new entry lands at 2, so pos becomes 3 and prev 2.
                // With pos 0 and prev 3, pos stays and prev becomes 4.
                if (pos > prev)
                    pos++;
                prev++;
            } else if (prev > pos) {
                prev++;
            }
            entries = sr_entries(r);
            F = sr_face(r);
            if (!F)
                return -1;
            e1 = F->edgeptr[pos];
            e2 = F->edgeptr[prev];
            dist = sf_vertex_distance(entries, sr_count(r), second ? A : B, V);
        } else {
            return -1;
        }
    }
    if (dist >= d)
        return -1;
    const int now = sr_edge_count(r);
    progress_debug("INFO : dist (%f) < tol (%f) - attempt to merge the %d edges in face %d\n", dist, d, now, r.face_id);
    // In a triangle the third side joins A and B, which are now within d. Deleting it leaves a
    // two-edge face that can be folded away.
    if (now == 3) {
        int third = -1;
        if (get_prev_loop_edge(F, prev, 0, 0, now - 1, &third) != 0)
            return -1;
        if (delete_short_edge(entries, sr_count(r), F->edgeptr[third], d) != 0)
            return -1;
        r.changes++;
        return remove_two_edge_face(sr_entries(r), sr_count(r), r.solid, r.face_id);
    }
    // The same edge on both sides of the corner means that the loop runs out along it and straight
    // back, which leaves no second edge to merge with.
    const int merged = e1 == e2 ? remove_double_edge(entries, sr_count(r), e1)
                                : merge_corner_edges(entries, sr_count(r), e1, e2, r.face_id, d);
    if (merged != 0)
        return -1;
    r.changes++;
    return sliver_next(r, n);
}

}  // namespace

int remove_sliver_face(gco_block *store, int solid, int face_id, double tol)
{
    if (!store)
        return -1;
    // The check is a diagnostic only ("#TMSG" lines): once per removal is
    // enough to see a solid that was broken before the surgery started.
    check_solid_topology(store->gco_data, solid);
    sliver_run r{store, solid, face_id, tol, 0};
    const int status = sliver_step(r);
    // The message is held back when the face is gone or nothing was edited; it does not alter the
    // status.
    if (status != 0 && r.changes > 0 && sr_face(r))
        progress_info("#AMSG00 Solid %d Sliver Face %d left partly reduced (%d changes) when the removal gave up\n",
                      solid, face_id, r.changes);
    return status;
}

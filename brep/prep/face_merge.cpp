// Merging of coplanar neighbouring faces.
#include "brep/prep/face_merge.h"

#include "brep/check/double_edges.h"
#include "brep/check/face_curvelist.h"
#include "brep/check/face_orientation.h"
#include "brep/split/topology_edits.h"
#include "brep/facets/solid_topology_check.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/transforms/face_loops.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_transformers.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Joins coplanar neighbouring faces of a solid by splicing the second face's outer loop into the
// first at their shared edge. The walk over the solid looks for a neighbour with a parallel
// normal, turns it over if needed and calls the bounded merge, then visits the grown face again.
// That merge builds the new loop arrays completely before it touches a record, and afterwards
// moves the u,v curves, renames the face in its edges and removes the second face and the edge.
// The entry point for a single edge runs the same merge after working out an id bound from the
// solid.
int merge_entry_type(const gco_data *entries, int id)
{
    if (id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

// The ids the solid reaches bound every lookup of the merge: the callers
// hand over an entry array without its count.
int merge_entry_bound(gco_data *entries, int solid_id)
{
    // INT_MAX stands in for the unknown entry count. The result is an exclusive bound: a highest
    // id of 57 gives 58.
    const int top = get_solid_max_gco_id(entries, INT_MAX, solid_id);
    return top < 0 ? -1 : top + 1;
}

// Null covers both an id that is no face and a face on some other surface, so callers need one
// test to pass over curved faces.
const plane *face_plane(gco_data *entries, int face_id)
{
    if (merge_entry_type(entries, face_id) != FACE)
        return nullptr;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    if (merge_entry_type(entries, f->surfid) != PLANE)
        return nullptr;
    return static_cast<const plane *>(entries[f->surfid].entity);
}

// Stricter than lying in one plane: coplanar planes with different origins or turned axes give
// different u,v values for the same point and fail here.
bool same_plane_axes(const plane *a, const plane *b)
{
    for (int k = 0; k < 3; k++)
        if (std::fabs(a->org[k] - b->org[k]) > 1e-12 || std::fabs(a->uvec[k] - b->uvec[k]) > 1e-12 ||
            std::fabs(a->vvec[k] - b->vvec[k]) > 1e-12)
            return false;
    return true;
}

// One use of an edge in a loop, holding the matching items of edgeptr, direction and edgecurve
// together while the joined loop is put in order. The curve pointer is borrowed from the source
// face.
struct loop_slot {
    int32_t entry;
    int32_t sense;
    pcurve *curve;
};

// Removes the face from the solid's face list and its shell's count.
void drop_solid_face(brep *s, int face_id)
{
    int at = 0;
    for (int sh = 0; sh < s->nshells; sh++) {
        for (int k = 0; k < s->nfaces[sh]; k++, at++) {
            if (s->faceid[at] != face_id)
                continue;
            int total = 0;
            for (int t = 0; t < s->nshells; t++)
                total += s->nfaces[t];
            // The face ids of all shells lie in one flat array, so the tail of every later shell
            // moves too. With shells of 3 and 2 faces, dropping position 1 moves three ids down
            // and leaves counts of 2 and 2.
            std::memmove(s->faceid + at, s->faceid + at + 1, (size_t)(total - at - 1) * sizeof(int32_t));
            s->nfaces[sh]--;
            return;
        }
    }
}

int merge_faces_bounded(gco_data *entries, int num_ents, int edge_id)
{
    if (edge_id < 0 || edge_id >= num_ents || merge_entry_type(entries, edge_id) != EDGE)
        return -1;
    edge *e = static_cast<edge *>(entries[edge_id].entity);
    if (e->nface != 2)
        return -1;
    const int a_id = e->faceid[0], b_id = e->faceid[1];
    // An edge with the same face on both sides is a seam, and there is no second face to take in.
    if (a_id == b_id || a_id < 0 || b_id < 0 || a_id >= num_ents || b_id >= num_ents ||
        merge_entry_type(entries, a_id) != FACE || merge_entry_type(entries, b_id) != FACE)
        return -1;
    face *A = static_cast<face *>(entries[a_id].entity);
    face *B = static_cast<face *>(entries[b_id].entity);
    int dom_a = -1, pos_a = -1, idx_a = -1, dom_b = -1, pos_b = -1, idx_b = -1;
    // The edge must lie in loop 0, the outer loop, of both faces. Position in the loop and index
    // in the flat arrays are then the same, which the splice below relies on.
    if (find_face_domain_edge(A, edge_id, &dom_a, &pos_a, &idx_a) != 0 || dom_a != 0 ||
        find_face_domain_edge(B, edge_id, &dom_b, &pos_b, &idx_b) != 0 || dom_b != 0)
        return -1;
    const int solid_id = A->solid;
    if (merge_entry_type(entries, solid_id) != BREPSOL && merge_entry_type(entries, solid_id) != OPENSOL)
        return -1;
    // A dirn of 0 on either face counts as not the same way and takes the reversing branch.
    const bool same_way = (A->dirn > 0 && B->dirn > 0) || (A->dirn < 0 && B->dirn < 0);
    // B's u,v curves are in B's plane parameters; they only stay meaningful
    // in A when both planes share their axes.
    const plane *pa = face_plane(entries, a_id), *pb = face_plane(entries, b_id);
    const bool keep_b_curves = pa && pb && same_plane_axes(pa, pb);

    const int na = A->nedges[0], nb = B->nedges[0];
    std::vector<loop_slot> outer;
    outer.reserve((size_t)(na + nb));
    for (int k = 0; k < pos_a; k++)
        outer.push_back({A->edgeptr[k], A->direction[k], A->edgecurve[k]});
    // B's loop is entered just after the shared edge and followed round to just before it. With A
    // = 1, 2, 3, 4, B = 7, 2, 8, 9 and shared edge 2, the joined loop is 1, 8, 9, 7, 3, 4.
    if (same_way) {
        for (int s = 1; s < nb; s++) {
            const int k = (pos_b + s) % nb;
            outer.push_back({B->edgeptr[k], B->direction[k], B->edgecurve[k]});
        }
    } else {
        // Here B is walked backwards with each sense negated, so the chain of vertices still
        // closes: the same example gives 1, 7, 9, 8, 3, 4. Adding nb keeps the index from going
        // negative.
        for (int s = 1; s < nb; s++) {
            const int k = (pos_b - s + nb) % nb;
            outer.push_back({B->edgeptr[k], -B->direction[k], B->edgecurve[k]});
        }
    }
    for (int k = pos_a + 1; k < na; k++)
        outer.push_back({A->edgeptr[k], A->direction[k], A->edgecurve[k]});

    int total_a = 0, total_b = 0;
    for (int d = 0; d < A->ndom; d++)
        total_a += A->nedges[d];
    for (int d = 0; d < B->ndom; d++)
        total_b += B->nedges[d];
    const int inner_a = total_a - na, inner_b = total_b - nb;
    const int total = (int)outer.size() + inner_a + inner_b;
    // Both outer loops become one. A with 2 loops and B with 3 give 4: the joined loop, A's inner
    // loop at 1 and B's inner loops at 2 and 3.
    const int ndom = A->ndom + B->ndom - 1;
    // Two loops made up of the shared edge alone leave no entries; asking for one element keeps a
    // null result meaning that memory ran out.
    const size_t n = total > 0 ? (size_t)total : 1;
    int32_t *nedges = static_cast<int32_t *>(calloc((size_t)(ndom > 0 ? ndom : 1), sizeof(int32_t)));
    int32_t *edgeptr = static_cast<int32_t *>(calloc(n, sizeof(int32_t)));
    int32_t *direction = static_cast<int32_t *>(calloc(n, sizeof(int32_t)));
    pcurve **curves = static_cast<pcurve **>(calloc(n, sizeof(pcurve *)));
    if (!nedges || !edgeptr || !direction || !curves) {
        free(nedges), free(edgeptr), free(direction), free(curves);
        return -1;
    }
    int at = 0;
    for (const loop_slot &s : outer)
        edgeptr[at] = s.entry, direction[at] = s.sense, curves[at] = s.curve, at++;
    nedges[0] = (int)outer.size();
    for (int k = na; k < total_a; k++)
        edgeptr[at] = A->edgeptr[k], direction[at] = A->direction[k], curves[at] = A->edgecurve[k], at++;
    for (int k = nb; k < total_b; k++)
        edgeptr[at] = B->edgeptr[k], direction[at] = B->direction[k], curves[at] = B->edgecurve[k], at++;
    for (int d = 1; d < A->ndom; d++)
        nedges[d] = A->nedges[d];
    for (int d = 1; d < B->ndom; d++)
        nedges[A->ndom + d - 1] = B->nedges[d];

    // The records change from here on; nothing below can fail.
    if (!keep_b_curves) {
        // Pointers that came from B are cleared in the new array before the curves behind them are
        // freed; the other order would leave A with dangling curves.
        for (int k = 0; k < total; k++) {
            bool from_b = false;
            for (int j = 0; j < total_b; j++)
                if (B->edgecurve[j] && B->edgecurve[j] == curves[k])
                    from_b = true;
            if (from_b)
                curves[k] = nullptr;
        }
        // The curve at pos_b is left out because it is freed below whether or not B's other curves
        // are kept.
        for (int j = 0; j < total_b; j++)
            if (j != pos_b)
                if (B->edgecurve[j])
                    free_pcurve(&B->edgecurve[j]);
    }
    if (A->edgecurve[pos_a])
        free_pcurve(&A->edgecurve[pos_a]);
    if (B->edgecurve[pos_b])
        free_pcurve(&B->edgecurve[pos_b]);
    // Each remaining curve now belongs to A or has been freed, so B must not hold it when its
    // record is cleared.
    for (int j = 0; j < total_b; j++)
        B->edgecurve[j] = nullptr;
    free(A->nedges), free(A->edgeptr), free(A->direction), free(A->edgecurve);
    A->nedges = nedges, A->edgeptr = edgeptr, A->direction = direction, A->edgecurve = curves;
    A->ndom = ndom;

    // This covers B's inner loops as well. Another edge shared by A and B ends up naming A on both
    // sides, which is the double edge the solid walk removes after a merge.
    for (int j = 0; j < total_b; j++) {
        const int id = B->edgeptr[j];
        if (id <= 0 || id == edge_id || id >= num_ents || merge_entry_type(entries, id) != EDGE)
            continue;
        edge *g = static_cast<edge *>(entries[id].entity);
        for (int s = 0; s < 2; s++)
            if (g->faceid[s] == b_id)
                g->faceid[s] = a_id;
    }
    clear_gco_entity(entries, b_id);
    // The vertices are reached through the edge record, so they are unlinked before the edge
    // itself is cleared.
    for (int s = 0; s < 2; s++) {
        const int v = e->vertid[s];
        if (v >= 0 && v < num_ents && merge_entry_type(entries, v) == VERTEX)
            remove_vertex_edge(static_cast<vertex *>(entries[v].entity), edge_id);
    }
    drop_solid_face(static_cast<brep *>(entries[solid_id].entity), b_id);
    clear_gco_entity(entries, edge_id);

    // The check just logs. The merge is already done and the result stays 0.
    if (check_solid_topology(entries, solid_id) != 0)
        progress_info("Solid %d problem in merge\n", solid_id);

    if (!same_way) {
        // The joined loop took B's part the other way round: the loop
        // order follows the face's orientation measured on its surface.
        double measure = 0;
        // When the curve list or the measurement fails, the loops keep the order they were joined
        // in.
        if (make_face_curvelist(entries, num_ents, a_id) == 0 &&
            check_outer_loop_orientation(entries, num_ents, a_id, &measure) == 0 && measure > 0)
            reverse_face_loops(reinterpret_cast<face **>(&entries[a_id].entity));
        // The reversal was given the address of the entry's pointer and may have put another
        // record there, so the face is read again.
        face *m = static_cast<face *>(entries[a_id].entity);
        int count = 0;
        for (int d = 0; d < m->ndom; d++)
            count += m->nedges[d];
        // After an opposed merge the face keeps no u,v curves, not even those that were A's.
        for (int k = 0; k < count; k++)
            if (m->edgecurve[k])
                free_pcurve(&m->edgecurve[k]);
    }
    return 0;
}

}  // namespace

int merge_faces_across_edge(gco_data *entries, int edge_id)
{
    if (!entries || edge_id < 0 || merge_entry_type(entries, edge_id) != EDGE)
        return -1;
    const edge *e = static_cast<const edge *>(entries[edge_id].entity);
    if (e->nface < 1 || merge_entry_type(entries, e->faceid[0]) != FACE)
        return -1;
    // The bound comes from the solid of the edge's first face. A failed lookup gives -1, which the
    // test below turns down together with an edge outside the solid's range.
    const int bound = merge_entry_bound(entries, static_cast<const face *>(entries[e->faceid[0]].entity)->solid);
    if (bound <= edge_id)
        return -1;
    return merge_faces_bounded(entries, bound, edge_id);
}

int merge_adjacent_faces(gco_data *entries, int solid_id)
{
    if (!entries || solid_id < 0)
        return 0;
    const int type = merge_entry_type(entries, solid_id);
    if (type != BREPSOL && type != OPENSOL)
        return 0;
    const int num_ents = merge_entry_bound(entries, solid_id);
    if (num_ents <= 0)
        return 0;
    brep *s = static_cast<brep *>(entries[solid_id].entity);
    int total = 0;
    for (int sh = 0; sh < s->nshells; sh++)
        total += s->nfaces[sh];
    for (int i = 0; i < total; i++) {
        const int a_id = s->faceid[i];
        const plane *pa = face_plane(entries, a_id);
        if (!pa)
            continue;
        face *A = static_cast<face *>(entries[a_id].entity);
        if (A->ndom < 1 || A->nedges[0] < 1)
            continue;
        bool merged = false;
        for (int k = 0; k < A->nedges[0] && !merged; k++) {
            const int e_id = A->edgeptr[k];
            if (e_id <= 0 || e_id >= num_ents || merge_entry_type(entries, e_id) != EDGE)
                continue;
            const edge *e = static_cast<const edge *>(entries[e_id].entity);
            // The merge keeps the edge's first face, so a pair is handled when the walk stands on
            // that face; from the second face it is passed over.
            if (e->nface != 2 || e->faceid[0] != a_id || e->faceid[1] == a_id)
                continue;
            const int b_id = e->faceid[1];
            const plane *pb = face_plane(entries, b_id);
            if (!pb)
                continue;
            // Comparing normals is enough because both planes hold the shared edge: parallel
            // planes with common points are one plane. For unit normals the 1e-9 limits below
            // allow a tilt of about 4.5e-5 radians.
            double x = pa->a * pb->a + pa->b * pb->b + pa->c * pb->c;
            if (std::fabs(x + 1) < 1e-9) {
                reverse_face(entries, b_id);
                // The turn may have changed the plane record, so plane and product are taken anew
                // before the test for +1.
                pb = face_plane(entries, b_id);
                x = pb ? pa->a * pb->a + pa->b * pb->b + pa->c * pb->c : 0;
            }
            // One merge ends the scan of this loop, since A's arrays have been replaced and k no
            // longer matches them.
            if (std::fabs(x - 1) < 1e-9 && merge_faces_bounded(entries, num_ents, e_id) == 0)
                merged = true;
        }
        if (!merged)
            continue;
        remove_face_double_edges(entries, num_ents, a_id);
        // Walk A again (its place moves down when B came before it) so
        // that it takes in every further coplanar neighbour.
        total = 0;
        for (int sh = 0; sh < s->nshells; sh++)
            total += s->nfaces[sh];
        int again = -1;
        for (int j = 0; j < total; j++)
            if (s->faceid[j] == a_id)
                again = j;
        // The loop's own step brings i back to A: with A at 5 and B at 2, A is now at 4, i becomes
        // 3 and then 4. This ends because each return follows a merge that took one face out of
        // the solid.
        i = (again >= 0 ? again : i) - 1;
    }
    return 0;
}

// Double edges and single-edge loops.
#include "brep/check/double_edges.h"

#include "brep/split/face_loops.h"
#include "brep/split/topology_edits.h"
#include "brep/check/edge_deletion.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/services/curve_splits.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// One running index k fills the nested lists, because the face keeps its entries in flat arrays,
// loop after loop. The pcurve pointers are shared with the face, not cloned, so a caller that
// drops an entry must free its curve itself, and only once the face no longer refers to it.
std::vector<std::vector<loop_use>> face_loops_of(const face *f)
{
    // A negative loop count gives an empty list instead of a huge size.
    std::vector<std::vector<loop_use>> loops(static_cast<size_t>(f->ndom > 0 ? f->ndom : 0));
    for (int d = 0, k = 0; d < f->ndom; d++)
        for (int j = 0; j < f->nedges[d]; j++, k++)
            loops[size_t(d)].push_back({f->edgeptr[k], f->direction[k], f->edgecurve ? f->edgecurve[k] : nullptr});
    return loops;
}

// Accepts an edge only when both its face numbers name the same FACE entry; *face_id is written
// only then. How often and in which senses the face uses the edge is left to the callers, which
// look through the loops.
const edge *double_edge_of(gco_data *entries, int num_ents, int edge_id, int *face_id)
{
    if (topology_entry_type(entries, num_ents, edge_id) != EDGE)
        return nullptr;
    const edge *e = static_cast<const edge *>(entries[edge_id].entity);
    if (e->nface != 2 || e->faceid[0] != e->faceid[1] || topology_entry_type(entries, num_ents, e->faceid[0]) != FACE)
        return nullptr;
    *face_id = e->faceid[0];
    return e;
}

}  // namespace

int remove_adjacent_double_edge(gco_data *entries, int num_ents, int edge_id, int dom, int first, int second)
{
    int fid = -1;
    const edge *e = double_edge_of(entries, num_ents, edge_id, &fid);
    if (!e)
        return -1;
    face *f = static_cast<face *>(entries[fid].entity);
    const int slots = face_entry_count(f);
    if (dom < 0 || dom >= f->ndom || first < 0 || second <= first || second >= slots || f->edgeptr[first] != edge_id ||
        f->edgeptr[second] != edge_id)
        return -1;
    // Marks a vertex whose curve list holds nothing but this edge, once or twice. This is settled
    // before anything changes, so an end that is not a VERTEX entry can still return -1 with the
    // face untouched.
    int alone[2] = {0, 0};
    for (int x = 0; x < 2; x++) {
        if (topology_entry_type(entries, num_ents, e->vertid[x]) != VERTEX)
            return -1;
        const vertex *v = static_cast<const vertex *>(entries[e->vertid[x]].entity);
        alone[x] = (v->ncurves == 1 && v->edgelist[0] == edge_id) ||
                   (v->ncurves == 2 && v->edgelist[0] == edge_id && v->edgelist[1] == edge_id);
    }
    auto loops = face_loops_of(f);
    // Turns face-wide indices into loop indices: with loops of 4 and 3 entries and dom 1, start is
    // 4, so first = 5 is entry 1 of its loop.
    int start = 0;
    for (int d = 0; d < dom; d++)
        start += f->nedges[d];
    auto &l = loops[size_t(dom)];
    pcurve *a = l[size_t(first - start)].uv, *b = l[size_t(second - start)].uv;
    // The later use goes first; erasing the earlier one would shift it down by one.
    l.erase(l.begin() + (second - start));
    l.erase(l.begin() + (first - start));
    if (set_face_loops(f, loops) != 0)
        return -1;
    // The curves are freed only after the rebuilt arrays are in place. Had set_face_loops failed,
    // the face would still point at them.
    if (a)
        free_pcurve(&a);
    if (b)
        free_pcurve(&b);
    const int v0 = e->vertid[0], v1 = e->vertid[1];
    for (int x = 0; x < 2; x++) {
        const int vid = x ? v1 : v0;
        // A closed edge has one vertex in both slots; a second round would work on an entry that
        // may just have been cleared.
        if (x && v1 == v0)
            break;
        if (alone[x])
            clear_gco_entity(entries, vid);
        else
            remove_vertex_edge(static_cast<vertex *>(entries[vid].entity), edge_id);
    }
    clear_gco_entity(entries, edge_id);
    return 0;
}

// Finds the two uses, then either passes neighbours on or cuts the loop at them. With slots 0 to 5
// and uses at 1 and 4, A gets slots 0 and 5 and B gets slots 2 and 3.
int remove_double_edge(gco_data *entries, int num_ents, int edge_id)
{
    int fid = -1;
    const edge *e = double_edge_of(entries, num_ents, edge_id, &fid);
    if (!e)
        return -1;
    face *f = static_cast<face *>(entries[fid].entity);
    // p holds the two slots, b the first slot of their loop and n its length. A third use is
    // counted but not stored, so it is refused below.
    int p[2] = {-1, -1}, uses = 0, dom = -1, b = 0, n = 0;
    for (int d = 0, k = 0; d < f->ndom; d++)
        for (int j = 0; j < f->nedges[d]; j++, k++)
            if (f->edgeptr[k] == edge_id) {
                if (uses < 2)
                    p[uses] = k;
                if (uses == 0) {
                    dom = d;
                    b = k - j;
                    n = f->nedges[d];
                } else if (d != dom) {
                    // Uses in two different loops are refused, since cutting one loop in two would
                    // not remove both.
                    return -1;
                }
                uses++;
            }
    if (uses != 2)
        return -1;
    const int p1 = p[0], p2 = p[1], end = b + n;
    // The loop is cyclic, so its first and last slots are neighbours too: with b = 4 and n = 5,
    // uses at 4 and 8 count as adjacent. Past this point neither A nor B can be empty.
    if (p2 == p1 + 1 || (p1 == b && p2 == end - 1))
        return remove_adjacent_double_edge(entries, num_ents, edge_id, dom, p1, p2);

    // Direction -1 runs the edge from vertid[1] to vertid[0]. begin_v is where the first use
    // starts and end_v where it arrives, so A closes at begin_v and B at end_v.
    const int dir1 = f->direction[p1];
    const int begin_v = dir1 == -1 ? e->vertid[1] : e->vertid[0];
    const int end_v = dir1 == -1 ? e->vertid[0] : e->vertid[1];
    auto loops = face_loops_of(f);
    const auto &old = loops[size_t(dom)];
    std::vector<loop_use> A, B;
    for (int k = b; k < p1; k++)
        A.push_back(old[size_t(k - b)]);
    for (int k = p2 + 1; k < end; k++)
        A.push_back(old[size_t(k - b)]);
    for (int k = p1 + 1; k < p2; k++)
        B.push_back(old[size_t(k - b)]);
    // A part without a real edge shrinks to one vertex loop: a vertex loop
    // stands alone in its loop.
    std::vector<pcurve *> dropped = {old[size_t(p1 - b)].uv, old[size_t(p2 - b)].uv};
    // Only id 0, a degenerate edge, counts as no real edge. A negative id, which stands for a
    // vertex loop, keeps its part as it is.
    bool a_vertex = true, b_vertex = true;
    for (const loop_use &u : A)
        a_vertex = a_vertex && u.id == 0;
    for (const loop_use &u : B)
        b_vertex = b_vertex && u.id == 0;
    // The part becomes one entry with the negated vertex number and no curve. Its former curves
    // join the dropped list and are not freed yet, because the face still holds them if
    // set_face_loops fails.
    auto to_vertex_loop = [&](std::vector<loop_use> &part, int vid) {
        for (loop_use &u : part)
            dropped.push_back(u.uv);
        part.assign(1, loop_use{-vid, 1, nullptr});
    };
    if (a_vertex)
        to_vertex_loop(A, begin_v);
    if (b_vertex)
        to_vertex_loop(B, end_v);
    // This overwrites the list that `old` refers to, so the parts and the dropped curves had to be
    // collected before it. B goes in right after A, and later loops move up by one.
    loops[size_t(dom)] = A;
    loops.insert(loops.begin() + dom + 1, B);
    if (set_face_loops(f, loops) != 0)
        return -1;
    for (pcurve *c : dropped)
        if (c)
            free_pcurve(&c);
    for (int x = 0; x < 2; x++) {
        const int vid = e->vertid[x];
        if (x && vid == e->vertid[0])
            break;
        if (topology_entry_type(entries, num_ents, vid) != VERTEX)
            continue;
        vertex *v = static_cast<vertex *>(entries[vid].entity);
        remove_vertex_edge(v, edge_id);
        // A vertex left without curves is expected only where its part became a vertex loop.
        // Otherwise a warning is printed and the removal still goes through.
        const bool expected = (a_vertex && vid == begin_v) || (b_vertex && vid == end_v);
        if (v->ncurves == 0 && !expected)
            progress_warning("Inconsistency in vertex %d processing for double edge %d\n", vid, edge_id);
    }
    clear_gco_entity(entries, edge_id);
    return 0;
}

int remove_face_double_edges(gco_data *entries, int num_ents, int face_id)
{
    // Each removal replaces the face's arrays, so the scan starts again from the first loop after
    // a change and ends with a pass that finds nothing to remove.
    for (;;) {
        if (topology_entry_type(entries, num_ents, face_id) != FACE)
            return 0;
        face *f = static_cast<face *>(entries[face_id].entity);
        bool changed = false;
        for (int d = 0, b = 0; d < f->ndom && !changed; b += f->nedges[d], d++) {
            const int n = f->nedges[d];
            for (int i = b; i < b + n && !changed; i++)
                for (int j = i + 1; j < b + n && !changed; j++) {
                    // Ids of 0 and below are degenerate edges and vertex loops, not edges to pair.
                    // Two uses in the same sense do not match either.
                    if (f->edgeptr[i] != f->edgeptr[j] || f->edgeptr[i] <= 0 || f->direction[i] != -f->direction[j])
                        continue;
                    if (n == 2) {
                        if (f->ndom == 1)
                            return delete_face_from_solid(entries, num_ents, face_id);
                        // The edge number is copied out because removing the loop takes its slot
                        // away.
                        const int e = f->edgeptr[i];
                        if (remove_face_domain(d, &f) != 0)
                            continue;
                        clear_gco_entity(entries, e);
                        changed = true;
                        continue;
                    }
                    // Only a loop that is gone or has become shorter counts as a change, so every
                    // restart follows real progress.
                    const int before = n;
                    if (remove_double_edge(entries, num_ents, f->edgeptr[i]) == 0 &&
                        (f->ndom <= d || f->nedges[d] < before))
                        changed = true;
                }
        }
        if (!changed)
            return 0;
    }
}

// The record is released before the header, since the test for it reads the header. A null array
// is accepted, and the store's entry count is left alone.
int release_split_entries(gco_data *entries, int first)
{
    for (int id = first; entries && id < first + 3; id++) {
        gco_data &g = entries[id];
        if (g.entity && g.header)
            free_gco_entity(entries, id);
        free_entity_header(&g.header);
        free_attributes(&g.attributes);
        free_relations(&g.relations);
        g.entity = nullptr;
        g.he_id = -1;
    }
    return 0;
}

int split_single_edge_faces(gco_block *store, int face_id)
{
    if (!store || topology_entry_type(store->gco_data, store->num_ents, face_id) != FACE)
        return -1;
    // The loop count, entries and face are read afresh each round, because the cut before may have
    // moved the entry array.
    for (int d = 0;; d++) {
        gco_data *entries = store->gco_data;
        face *f = static_cast<face *>(entries[face_id].entity);
        if (d >= f->ndom)
            break;
        if (f->nedges[d] != 1)
            continue;
        // k is the flat slot of the loop's only entry: with loops of 4 and 1 entries, loop 1 has
        // its edge at slot 4.
        int k = 0;
        for (int x = 0; x < d; x++)
            k += f->nedges[x] > 0 ? f->nedges[x] : 0;
        const int e = f->edgeptr[k];
        if (e < 1 || topology_entry_type(entries, store->num_ents, e) != EDGE)
            continue;
        if (reserve_gco_entries(store, 3) != 0) {
            progress_error(
                "Error in curve division for single edge domain - the store cannot "
                "grow for edge %d\n",
                e);
            return -1;
        }
        // Growing the store may move the array, so pointers read through it are fetched again.
        entries = store->gco_data;
        f = static_cast<face *>(entries[face_id].entity);
        // The new entries lie beyond num_ents until the whole cut succeeds. With num_ents 40 they
        // are curve 40, edge 41 and vertex 42, and the count then becomes 43.
        const int P = store->num_ents;
        const edge *ed = static_cast<const edge *>(entries[e].entity);
        const int curve = ed->curvid;
        if (split_gco_curve(entries, curve, P) != 0) {
            progress_error("Error in curve division for single edge domain\n");
            return -1;
        }
        auto fail = [&](const char *message) {
            progress_error("%s", message);
            release_split_entries(entries, P);
            return -1;
        };
        // Evaluated after the curve was cut, X serves as the cut point for both faces' u,v curves
        // and for the new vertex.
        const double one = 1.0;
        double X[3];
        if (eval_gco_curve(entries, curve, 1, &one, 1, X) != 0)
            return fail("Error in evaluation of single edge curve \n");
        double s = 0.5;
        pcurve *uv = f->edgecurve ? f->edgecurve[k] : nullptr;
        // When no parameter is found for X, the middle of the u,v curve is accepted if its surface
        // point lies less than 1e-5 from X: a distance of 3e-6 passes, 1e-5 fails.
        if (uv && sample_edge_curve_on_face(entries, f->surfid, uv, X, &s) != 0) {
            const double half = 0.5;
            double q[3], Q[3];
            if (eval_pcurve(uv, 1, &half, 1, q) != 0 || eval_gco_surface(entries, f->surfid, 1, q, Q) != 0 ||
                std::sqrt((Q[0] - X[0]) * (Q[0] - X[0]) + (Q[1] - X[1]) * (Q[1] - X[1]) +
                          (Q[2] - X[2]) * (Q[2] - X[2])) >= 1e-5)
                return fail("Error in evaluation of single edge split point\n");
            s = 0.5;
        }
        if (split_face_edge_curve(entries, store->num_ents, face_id, d, k, s, P + 1) != 0)
            return fail("Failure in splitting of face single edge\n");
        if (ed->nface == 2) {
            const int o = ed->faceid[0] == face_id ? ed->faceid[1] : ed->faceid[0];
            if (topology_entry_type(entries, store->num_ents, o) == FACE) {
                face *g = static_cast<face *>(entries[o].entity);
                int od = -1, oj = -1, ok = -1;
                for (int x = 0, m = 0; x < g->ndom && ok < 0; x++)
                    for (int j = 0; j < g->nedges[x]; j++, m++)
                        if (g->edgeptr[m] == e && !(o == face_id && (m == k || m == k + 1))) {
                            od = x;
                            oj = j;
                            ok = m;
                            break;
                        }
                (void)oj;
                if (ok >= 0) {
                    double s2 = 0;
                    pcurve *uv2 = g->edgecurve ? g->edgecurve[ok] : nullptr;
                    if (uv2) {
                        if (sample_edge_curve_on_face(entries, g->surfid, uv2, X, &s2) != 0)
                            return fail("Error in evaluation of single edge split point\n");
                        if (uv2->knots) {
                            // A parameter outside the knot range is moved by one full span: with
                            // knots from 0 to 1, 1.25 becomes 0.25 and -0.1 becomes 0.9. For 4
                            // points of degree 3 the last knot is at index 5.
                            const double k0 = uv2->knots[0];
                            const double k1 = uv2->knots[uv2->npoints + uv2->degree - 2];
                            const double D = k1 - k0;
                            if (s2 < k0)
                                s2 += D;
                            else if (s2 > k1)
                                s2 -= D;
                        }
                    }
                    if (split_face_edge_curve(entries, store->num_ents, o, od, ok, s2, P + 1) != 0)
                        return fail("Failure in splitting of single edge face\n");
                }
            }
        }
        // The edge itself is cut after the faces, whose second use was searched for by the old
        // number e.
        if (split_gco_edge(entries, e, P, X, P + 1, P + 2) != 0)
            return fail("Error in edge split process for single edge domain\n");
        store->num_ents = P + 3;
    }
    return 0;
}

int set_face_loops(face *f, const std::vector<std::vector<loop_use>> &loops)
{
    size_t total = 0;
    for (const auto &l : loops)
        total += l.size();
    // At least one element is requested, because malloc of zero bytes may return null and would
    // look like a failure.
    const size_t room = total ? total : 1;
    int32_t *nedges = static_cast<int32_t *>(malloc(sizeof(int32_t) * (loops.size() + 1)));
    int32_t *ids = static_cast<int32_t *>(malloc(sizeof(int32_t) * room));
    int32_t *dirs = static_cast<int32_t *>(malloc(sizeof(int32_t) * room));
    pcurve **uvs = static_cast<pcurve **>(calloc(room, sizeof(pcurve *)));
    if (!nedges || !ids || !dirs || !uvs) {
        free(nedges);
        free(ids);
        free(dirs);
        free(uvs);
        return -1;
    }
    size_t k = 0;
    for (size_t d = 0; d < loops.size(); d++) {
        nedges[d] = static_cast<int32_t>(loops[d].size());
        for (const loop_use &u : loops[d]) {
            ids[k] = u.id;
            dirs[k] = u.dir;
            uvs[k] = u.uv;
            k++;
        }
    }
    // All four new arrays exist before the old ones go, which keeps a failure harmless to the
    // face. Only the arrays are freed, not the curves they point to.
    free(f->nedges);
    free(f->edgeptr);
    free(f->direction);
    free(f->edgecurve);
    f->nedges = nedges;
    f->edgeptr = ids;
    f->direction = dirs;
    f->edgecurve = uvs;
    f->ndom = static_cast<int32_t>(loops.size());
    return 0;
}

// Elementary edits of B-rep topology: edge links of vertices, vertex
// merges, face deletion and the loop lookups of faces.
#include "brep/split/topology_edits.h"

#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Edits faces, edges and vertices that refer to each other by entry index, so every change has to
// be made on both sides of a link. The type lookup here is the gate: it comes before a record is
// cast, and it also tells later steps that an entry has been emptied in the meantime. Merging and
// face deletion first walk all the ids they will follow and only then write, with the allocation
// of a merge placed between the two. The loop lookups at the end change nothing and share one
// layout, in which the loops of a face lie one after another in flat arrays cut up by nedges.
int topology_entry_type(const gco_data *entries, int num_ents, int id)
{
    if (!entries || id < 0 || id >= num_ents || !entries[id].header)
        return -1;
    const int type = entries[id].header->entity_type;
    // An UNKNOWN entry passes without a record, since an emptied entry is a valid answer and
    // differs from a bad id.
    if (type != UNKNOWN && !entries[id].entity)
        return -1;
    return type;
}

namespace {

// The cast is unchecked, so the caller must have established the entry's type first.
template <class T>
T *record_at(gco_data *entries, int id)
{
    return static_cast<T *>(entries[id].entity);
}

// An edge that the face alone uses once the face's earlier uses of it have
// been handed over: a seam of the face, or an edge whose only face it is.
bool edge_goes_with_face(const edge *e, int face_id)
{
    if (e->nface == 2)
        return e->faceid[0] == face_id && e->faceid[1] == face_id;
    return e->faceid[0] == face_id;
}

// Every id the deletion of the face follows names an entry of the right
// type, so that the deletion never stops half way.
bool face_ids_sound(gco_data *entries, int num_ents, int face_id, const face *f)
{
    // A negative surfid passes: it means no surface, and the deletion then clears none.
    if (f->surfid >= num_ents)
        return false;
    const int n = face_entry_count(f);
    if (n > 0 && !f->edgeptr)
        return false;
    for (int k = 0; k < n; k++) {
        const int e = f->edgeptr[k];
        // A negative loop entry stands for a vertex loop, its vertex being -e; 0 marks a
        // degenerate entry that has no edge.
        if (e < 0) {
            const int t = topology_entry_type(entries, num_ents, -e);
            if (t != VERTEX && t != UNKNOWN)
                return false;
            continue;
        }
        if (e == 0)
            continue;
        if (topology_entry_type(entries, num_ents, e) != EDGE)
            return false;
        const edge *ed = record_at<edge>(entries, e);
        // An edge that survives the deletion loses only a face reference, so its curve and
        // vertices need no check.
        if (!edge_goes_with_face(ed, face_id))
            continue;
        if (ed->curvid >= num_ents)
            return false;
        for (int v : ed->vertid)
            if (topology_entry_type(entries, num_ents, v) != VERTEX)
                return false;
    }
    return true;
}

void clear_vertex_if_bare(gco_data *entries, int num_ents, int v)
{
    if (topology_entry_type(entries, num_ents, v) != VERTEX)
        return;
    if (record_at<vertex>(entries, v)->ncurves == 0)
        clear_gco_entity(entries, v);
}

}  // namespace

int add_vertex_edge(gco_data *entries, int num_ents, int vertex_id, int edge_id)
{
    if (topology_entry_type(entries, num_ents, vertex_id) != VERTEX ||
        topology_entry_type(entries, num_ents, edge_id) != EDGE)
        return -1;
    vertex *v = record_at<vertex>(entries, vertex_id);
    const int n = v->ncurves > 0 ? v->ncurves : 0;
    // The longer list is built before the old one is freed, so a failed allocation leaves the
    // vertex as it was.
    int32_t *list = static_cast<int32_t *>(malloc(sizeof(int32_t) * (size_t(n) + 1)));
    if (!list)
        return -1;
    if (n > 0 && v->edgelist)
        memcpy(list, v->edgelist, sizeof(int32_t) * size_t(n));
    list[n] = edge_id;
    free(v->edgelist);
    v->edgelist = list;
    v->ncurves = n + 1;
    return 0;
}

int remove_vertex_edge(vertex *v, int edge_id)
{
    if (!v)
        return 0;
    int kept = 0;
    // Compacts in place without shrinking the array: removing 5 from 5 7 5 9 leaves 7 9 and a
    // count of 2. A missing list ends with a count of 0.
    for (int i = 0; v->edgelist && i < v->ncurves; i++)
        if (v->edgelist[i] != edge_id)
            v->edgelist[kept++] = v->edgelist[i];
    v->ncurves = kept;
    return 0;
}

int merge_vertices(gco_data *entries, int num_ents, int keep, int merge, double tol)
{
    if (topology_entry_type(entries, num_ents, keep) != VERTEX ||
        topology_entry_type(entries, num_ents, merge) != VERTEX)
        return -1;
    if (keep == merge)
        return 0;
    vertex *K = record_at<vertex>(entries, keep);
    vertex *M = record_at<vertex>(entries, merge);
    if (K->solid != M->solid)
        return -1;
    double d = 0;
    util_distance_3d(K->org, M->org, &d);
    // Written as a negation so that a NaN distance also refuses the merge.
    if (!(d <= tol))
        return -1;
    const int nk = K->edgelist && K->ncurves > 0 ? K->ncurves : 0;
    const int nm = M->edgelist && M->ncurves > 0 ? M->ncurves : 0;
    // All edges are checked before the first is changed, because the relinking below has no way
    // back.
    for (int i = 0; i < nm; i++) {
        const int e = M->edgelist[i];
        if (topology_entry_type(entries, num_ents, e) != EDGE)
            return -1;
        const edge *ed = record_at<edge>(entries, e);
        if (ed->vertid[0] != merge && ed->vertid[1] != merge)
            return -1;
    }
    // The extra element keeps the request above zero bytes when both lists are empty, where malloc
    // may return null.
    int32_t *list = static_cast<int32_t *>(malloc(sizeof(int32_t) * (size_t(nk + nm) + 1)));
    if (!list)
        return -1;
    if (nk)
        memcpy(list, K->edgelist, sizeof(int32_t) * size_t(nk));
    if (nm)
        memcpy(list + nk, M->edgelist, sizeof(int32_t) * size_t(nm));
    // Both ends are examined, so a closed edge moves entirely. An edge that ran from keep to merge
    // ends with keep at both ends and appears twice in the joined list.
    for (int i = 0; i < nm; i++) {
        edge *ed = record_at<edge>(entries, M->edgelist[i]);
        for (int32_t &v : ed->vertid)
            if (v == merge)
                v = keep;
    }
    free(K->edgelist);
    K->edgelist = list;
    K->ncurves = nk + nm;
    clear_gco_entity(entries, merge);
    return 0;
}

int delete_face_from_solid(gco_data *entries, int num_ents, int face_id)
{
    if (topology_entry_type(entries, num_ents, face_id) != FACE)
        return -1;
    face *F = record_at<face>(entries, face_id);
    const int solid = F->solid;
    const int stype = topology_entry_type(entries, num_ents, solid);
    if (stype != BREPSOL && stype != OPENSOL)
        return -2;
    brep *B = record_at<brep>(entries, solid);
    int total = 0, at = -1, shell = -1;
    // faceid holds the shells one after another, so total is the offset of the current shell. With
    // 4 and 3 faces, the third face of the second shell is at = 6 in shell 1. The loop runs on
    // after the match because the shift below needs the full total.
    for (int s = 0; B->nfaces && s < B->nshells; s++) {
        const int n = B->nfaces[s] > 0 ? B->nfaces[s] : 0;
        for (int k = 0; B->faceid && k < n && at < 0; k++)
            if (B->faceid[total + k] == face_id) {
                at = total + k;
                shell = s;
            }
        total += n;
    }
    if (total == 0 || at < 0)
        return -2;
    if (!face_ids_sound(entries, num_ents, face_id, F))
        return -1;

    const int n = face_entry_count(F);
    for (int k = 0; k < n; k++) {
        const int e = F->edgeptr[k];
        if (e < 0) {
            if (topology_entry_type(entries, num_ents, -e) == VERTEX)
                clear_gco_entity(entries, -e);
            continue;
        }
        // An edge cleared at an earlier use of this loop is gone already.
        if (e == 0 || topology_entry_type(entries, num_ents, e) != EDGE)
            continue;
        edge *E = record_at<edge>(entries, e);
        // Deleting face 7 turns the faces 7, 9 of an edge into 9, -1. A seam 7, 7 becomes 7, -1 at
        // its first use and is removed at its second.
        if (E->nface == 2) {
            // The other face keeps the edge; a seam of this face goes at
            // its second use.
            if (E->faceid[0] == face_id)
                E->faceid[0] = E->faceid[1];
            E->faceid[1] = -1;
            E->nface = 1;
            continue;
        }
        // An edge already handed to the other face can turn up again in this loop and must be left
        // alone.
        if (E->faceid[0] != face_id)
            continue;
        // The edge is unlinked from both vertices before either is tested for being bare. A closed
        // edge names one vertex twice, and the type check in clear_vertex_if_bare skips it the
        // second time.
        for (int v : E->vertid)
            if (topology_entry_type(entries, num_ents, v) == VERTEX)
                remove_vertex_edge(record_at<vertex>(entries, v), e);
        for (int v : E->vertid)
            clear_vertex_if_bare(entries, num_ents, v);
        if (E->curvid >= 0)
            clear_gco_entity(entries, E->curvid);
        clear_gco_entity(entries, e);
    }

    // The shift crosses shell boundaries, and lowering the count of this one shell puts the
    // offsets of later shells right again.
    for (int i = at; i + 1 < total; i++)
        B->faceid[i] = B->faceid[i + 1];
    B->nfaces[shell]--;
    B->complet = 1;
    entries[solid].header->entity_type = OPENSOL;

    // surfid is read from the face record, so the surface has to go before the face entry is
    // cleared.
    if (F->surfid >= 0)
        clear_gco_entity(entries, F->surfid);
    clear_gco_entity(entries, face_id);
    return 0;
}

int find_face_domain_edge(const face *f, int edge_id, int *domain, int *position, int *index)
{
    if (domain)
        *domain = -1;
    // With loops of 4 and 2 entries, the first edge of the second loop gives domain 1, position 0
    // and index 4. When nothing matches, position and index are not written.
    for (int d = 0, first = 0; f && f->nedges && f->edgeptr && d < f->ndom; d++) {
        const int n = f->nedges[d] > 0 ? f->nedges[d] : 0;
        for (int k = 0; k < n; k++)
            if (f->edgeptr[first + k] == edge_id) {
                if (domain)
                    *domain = d;
                if (position)
                    *position = k;
                if (index)
                    *index = first + k;
                return 0;
            }
        first += n;
    }
    return -1;
}

int find_adjacent_face_edge(gco_data *entries, int num_ents, int face_id, int edge_id, int vertex_id, int *edge_out)
{
    if (edge_out)
        *edge_out = -1;
    if (topology_entry_type(entries, num_ents, face_id) != FACE ||
        topology_entry_type(entries, num_ents, edge_id) != EDGE)
        return -1;
    const edge *E = record_at<edge>(entries, edge_id);
    if (E->vertid[0] != vertex_id && E->vertid[1] != vertex_id)
        return -1;
    // A closed edge has the vertex at both ends and is treated as meeting it at the start.
    const bool at_start = E->vertid[0] == vertex_id;
    const face *F = record_at<face>(entries, face_id);
    if (!F->nedges || !F->edgeptr || !F->direction)
        return -1;
    for (int d = 0, first = 0; d < F->ndom; d++) {
        const int n = F->nedges[d] > 0 ? F->nedges[d] : 0;
        const int32_t *ids = F->edgeptr + first;
        const int32_t *dirs = F->direction + first;
        first += n;
        if (n == 0)
            return -1;
        if (n == 1) {
            if (ids[0] != edge_id)
                continue;
            if (edge_out)
                *edge_out = edge_id;
            return 0;
        }
        int l = -1;
        for (int k = 0; k < n && l < 0; k++)
            if (ids[k] == edge_id)
                l = k;
        if (l < 0)
            continue;
        // The neighbours across the wrap of the loop, already stepped past a degenerate entry at
        // either end.
        const int head = ids[0] != 0 ? ids[0] : ids[1];
        const int tail = ids[n - 1] != 0 ? ids[n - 1] : ids[n - 2];
        // A positive direction means that the loop runs the edge from start to end. In the loop
        // 11, 12, 13 with positive directions, edge 12 at its start vertex gives 11 and at its end
        // vertex gives 13.
        const bool reaches_at_start = (at_start && dirs[l] > 0) || (!at_start && dirs[l] < 0);
        int answer;
        if (reaches_at_start) {
            answer = l == 0 ? tail : ids[l - 1];
            // In the loop 11, 0, 12 the entry before 12 is degenerate, so the answer is 11. With
            // fewer than two entries before the edge the search wraps to the tail.
            if (answer == 0)
                answer = l < 2 ? tail : ids[l - 2];
        } else {
            answer = l == n - 1 ? head : ids[l + 1];
            if (answer == 0)
                answer = l + 2 >= n ? head : ids[l + 2];
        }
        if (edge_out)
            *edge_out = answer;
        return 0;
    }
    return -1;
}

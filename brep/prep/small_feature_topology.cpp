// Loop and list bookkeeping of the small-feature repairs; see
// small_feature_topology.h.
#include "brep/prep/small_feature_topology.h"

#include "brep/split/topology_edits.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cstdlib>
#include <cstring>

// Small helpers read and edit the links between vertices, edges, faces and solids, so that the
// repairs need not handle the packed lists themselves. Faces keep the entries of their domains,
// and solids the faces of their shells, in one flat list with a count per group, so an edit has to
// move the list and its count together. Callers unlink an edge before clearing it, because
// unlinking reads its vertices.
void *sf_record(gco_data *entries, int num_ents, int id, int type)
{
    if (topology_entry_type(entries, num_ents, id) != type)
        return nullptr;
    return entries[id].entity;
}

// A direction that is not positive swaps the ends: an edge from vertex 4 to 9 with direction -1
// starts at 9. Either output may be null.
int sf_loop_ends(gco_data *entries, int num_ents, const face *f, int position, int *start, int *end)
{
    if (!f || position < 0 || position >= face_entry_count(f))
        return -1;
    const edge *e = sf_edge(entries, num_ents, f->edgeptr[position]);
    if (!e)
        return -1;
    const bool forward = f->direction[position] > 0;
    if (start)
        *start = forward ? e->vertid[0] : e->vertid[1];
    if (end)
        *end = forward ? e->vertid[1] : e->vertid[0];
    return 0;
}

// With domains of 4 and 3 edges, domain 1 gives first 4 and count 3. A domain out of range gives
// count 0.
void sf_domain_span(const face *f, int domain, int *first, int *count)
{
    int at = 0;
    for (int d = 0; d < domain && d < f->ndom; d++)
        at += f->nedges[d] > 0 ? f->nedges[d] : 0;
    *first = at;
    *count = domain >= 0 && domain < f->ndom && f->nedges[domain] > 0 ? f->nedges[domain] : 0;
}

int sf_solid_face_index(const brep *b, int face_id, int *shell)
{
    if (!b || !b->faceid || !b->nfaces)
        return -1;
    // The position runs on across shells: with 2 and 3 faces, the second face of shell 1 is at 3.
    for (int s = 0, at = 0; s < b->nshells; s++) {
        for (int k = 0; k < b->nfaces[s]; k++, at++)
            if (b->faceid[at] == face_id) {
                if (shell)
                    *shell = s;
                return at;
            }
    }
    return -1;
}

int sf_remove_solid_face(brep *b, int face_id)
{
    int shell = -1;
    const int at = sf_solid_face_index(b, face_id, &shell);
    if (at < 0)
        return -1;
    // The total is taken before the shell's count drops, since it sizes the move.
    const int total = brep_face_total(b);
    memmove(b->faceid + at, b->faceid + at + 1, sizeof(int32_t) * size_t(total - at - 1));
    b->nfaces[shell]--;
    return 0;
}

int sf_insert_solid_face_after(brep *b, int face_id, int new_face)
{
    int shell = -1;
    const int at = sf_solid_face_index(b, face_id, &shell);
    if (at < 0)
        return -1;
    const int total = brep_face_total(b);
    int32_t *grown = static_cast<int32_t *>(realloc(b->faceid, sizeof(int32_t) * size_t(total + 1)));
    if (!grown)
        return -1;
    // The list is replaced after the reallocation has succeeded; on failure the solid keeps its
    // old one.
    b->faceid = grown;
    memmove(grown + at + 2, grown + at + 1, sizeof(int32_t) * size_t(total - at - 1));
    grown[at + 1] = new_face;
    b->nfaces[shell]++;
    return 0;
}

void sf_drop_edge_face(edge *e, int face_id)
{
    if (!e)
        return;
    if (e->faceid[0] == face_id) {
        // The remaining face moves to the first slot: 5 and 8 without 5 become 8 and -1.
        e->faceid[0] = e->faceid[1];
    } else if (e->faceid[1] != face_id) {
        return;
    }
    e->faceid[1] = -1;
    if (e->nface > 0)
        e->nface--;
}

int sf_other_face(const edge *e, int face_id)
{
    if (!e)
        return -1;
    if (e->faceid[0] == face_id)
        return e->nface > 1 ? e->faceid[1] : -1;
    // A face that is not in the first slot is taken to be in the second, without a check.
    return e->faceid[0];
}

void sf_unlink_edge(gco_data *entries, int num_ents, int edge_id, bool clear_bare)
{
    const edge *e = sf_edge(entries, num_ents, edge_id);
    if (!e)
        return;
    for (int s = 0; s < 2; s++) {
        const int v = e->vertid[s];
        vertex *vx = sf_vertex(entries, num_ents, v);
        if (!vx)
            continue;
        remove_vertex_edge(vx, edge_id);
        if (clear_bare && vx->ncurves == 0)
            clear_gco_entity(entries, v);
    }
}

void sf_clear_edge(gco_data *entries, int num_ents, int edge_id)
{
    const edge *e = sf_edge(entries, num_ents, edge_id);
    if (!e)
        return;
    const int curve = e->curvid;
    // The curve goes without regard to other edges on it, so a caller whose edges share a curve
    // must clear the edge record alone.
    if (curve >= 0 && curve < num_ents && curve != edge_id)
        clear_gco_entity(entries, curve);
    clear_gco_entity(entries, edge_id);
}

int sf_face_edge_count(const face *f)
{
    return f ? face_entry_count(f) : 0;
}

double sf_vertex_distance(gco_data *entries, int num_ents, int a, int b)
{
    const vertex *va = sf_vertex(entries, num_ents, a), *vb = sf_vertex(entries, num_ents, b);
    // A missing vertex counts as far beyond usual tolerances, so distance tests refuse it.
    if (!va || !vb)
        return 1e300;
    double d = 0;
    util_distance_3d(va->org, vb->org, &d);
    return d;
}

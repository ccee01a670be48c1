// Zero-length edge deletion.
#include "brep/fix_passes/zero_length_edges.h"

#include "brep/fix_passes/fixer_face_index.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/check/edge_deletion.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The four lists of a vertex row made `room` long (new slots: no edge).
int grow_vertex_row(vertex_data &v, int room)
{
    // Rows only grow; a smaller request leaves the lists as they are.
    if (room <= v.room)
        return 0;
    const size_t n = static_cast<size_t>(room);
    // Each new block is stored as soon as it is had, because realloc has then released the old
    // one. If a later list fails, all four pointers are still valid and room keeps the old length,
    // which each list still covers. The lists must come from the malloc family.
    int *surfids = static_cast<int *>(std::realloc(v.surfids, n * sizeof(int)));
    if (surfids)
        v.surfids = surfids;
    double *dists = static_cast<double *>(std::realloc(v.dists, n * sizeof(double)));
    if (dists)
        v.dists = dists;
    int *codes = static_cast<int *>(std::realloc(v.codes, n * sizeof(int)));
    if (codes)
        v.codes = codes;
    int *slots = static_cast<int *>(std::realloc(v.edges, n * sizeof(int)));
    if (slots)
        v.edges = slots;
    if (!surfids || !dists || !codes || !slots)
        return -1;
    for (int k = v.room; k < room; k++) {
        v.surfids[k] = 0;
        v.dists[k] = 0;
        v.codes[k] = 0;
        v.edges[k] = -1;
    }
    v.room = room;
    return 0;
}

// Whether edge row i may go: its ends and middle within L, its faces left
// with three edges at least.
bool collapsed(gco_block *store, const edge_data &e, const vertex_data *verts, double L)
{
    gco_data *E = store->gco_data;
    const int a = e.vrow[0], b = e.vrow[1];
    // Negative rows are ruled out before verts is indexed. Comparing ids as well catches an edge
    // closed through two rows that name one vertex.
    if (a < 0 || b < 0 || a == b || verts[a].id == verts[b].id)
        return false;
    // An end on exactly two surfaces is the one to go; without one the
    // edge stays.
    if (verts[a].nsurf != 2 && verts[b].nsurf != 2)
        return false;
    const double *A = vfix_vertex_org(E, store->num_ents, verts[a].id);
    const double *B = vfix_vertex_org(E, store->num_ents, verts[b].id);
    // Written as !(distance < L) so that a NaN distance keeps the edge too.
    if (!A || !B || vfix_entity_type(E, store->num_ents, e.id) != EDGE || !(std::sqrt(vfix_dist2(A, B)) < L))
        return false;
    const edge *rec = static_cast<const edge *>(E[e.id].entity);
    const double half = 0.5;
    double mid[3];
    // Close ends alone do not make an edge short: a curve that leaves and returns almost to its
    // start passes the end test but fails here. Measuring from B is enough, as A then lies within
    // 2 L of the middle.
    if (eval_gco_curve(E, rec->curvid, 1, &half, 1, mid) != 0 || !(std::sqrt(vfix_dist2(mid, B)) < L))
        return false;
    for (int k = 0; k < rec->nface && k < 2; k++) {
        const int f = rec->faceid[k];
        if (vfix_entity_type(E, store->num_ents, f) != FACE)
            return false;
        const face *fr = static_cast<const face *>(E[f].entity);
        // Four edges in the face's first domain leave three after the deletion; a face with three
        // already keeps the edge.
        if (fr->ndom < 1 || fr->nedges[0] < 4)
            return false;
    }
    return true;
}

}  // namespace

int delete_zero_length_edges(gco_block *store, double tol, int *nedges, int *nverts, int nfaces, vertex_data *verts,
                             edge_data *edges, face_data *faces, int *edge_ids, int *vertex_ids)
{
    gco_data *E = store->gco_data;
    // With tol 1e-6, for example, ends and middle must come within 1e-4.
    const double L = 100 * tol;
    const int ne = *nedges, nv = *nverts;
    std::vector<char> gone(ne, 0);
    fixer_face_index own{};
    const fixer_face_index *index = fixer_face_index_for(nfaces, faces);
    if (!index) {
        // The one early return: nothing has been changed yet at this point.
        if (build_fixer_face_index(E, store->num_ents, nfaces, faces, 0, &own) != 0)
            return -1;
        index = &own;
    }
    int status = 0;
    for (int i = 0; i < ne && status == 0; i++) {
        edge_data &e = edges[i];
        // Tested against the tables as earlier deletions left them. After row 8 is merged into row
        // 7, an edge from 8 to 9 is judged as one from 7 to 9.
        if (!collapsed(store, e, verts, L))
            continue;
        // R is the vertex row that goes and K the one that stays; collapsed() has made sure that
        // at least one end is on two surfaces, so R is such an end.
        const int R = verts[e.vrow[0]].nsurf == 2 ? e.vrow[0] : e.vrow[1];
        const int K = R == e.vrow[0] ? e.vrow[1] : e.vrow[0];
        const edge *rec = static_cast<const edge *>(E[e.id].entity);
        // The faces and R's edge list are copied before delete_edge_topology runs, since they are
        // needed after it has changed the store.
        const int face_ids[2] = {rec->nface > 0 ? rec->faceid[0] : -1, rec->nface > 1 ? rec->faceid[1] : -1};
        const vertex *rv = static_cast<const vertex *>(E[verts[R].id].entity);
        const int r_count = std::min(rv->ncurves, verts[R].room);
        const std::vector<int> r_edges(verts[R].edges, verts[R].edges + r_count);
        if (delete_edge_topology(E, store->num_ents, e.id, verts[R].id) != 0) {
            if (vfix_debug())
                progress_info("Error deleting zero length edge\n");
            continue;
        }
        // The row is only marked. Taking it out now would shift the row numbers that the other
        // tables and this loop still use.
        gone[i] = 1;
        // R's other edges now end at K.
        std::vector<int> moved;
        for (int r : r_edges) {
            if (r < 0 || r == i)
                continue;
            // Both ends are checked, so an edge closed at R becomes one closed at K.
            for (int &x : edges[r].vrow)
                if (x == R)
                    x = K;
            moved.push_back(r);
        }
        vertex_data &k = verts[K];
        const vertex *kv = static_cast<const vertex *>(E[k.id].entity);
        // ncurves is read after the deletion, so the row is sized for the edges K has in the store
        // now.
        if (grow_vertex_row(k, kv ? kv->ncurves : k.room) != 0) {
            // This ends the loop but not the function: the compaction below still runs before -1
            // is returned.
            status = -1;
            break;
        }
        // K's own edges come first, then R's that K lacks, and free slots are reset to -1. With K
        // holding {i, 4, -1} and R {i, 6, 4}, the new list is {4, 6, -1}.
        std::vector<int> list;
        for (int s = 0; s < k.room; s++)
            if (k.edges[s] >= 0 && k.edges[s] != i)
                list.push_back(k.edges[s]);
        for (int r : moved)
            if (std::find(list.begin(), list.end(), r) == list.end())
                list.push_back(r);
        for (int s = 0; s < k.room; s++)
            k.edges[s] = s < static_cast<int>(list.size()) ? list[s] : -1;
        for (int f : face_ids) {
            const int row = f >= 0 ? fixer_face_row(index, f) : -1;
            if (row < 0)
                continue;
            face_data &fr = faces[row];
            // std::remove closes the gap in place and keeps the order of the other edges; only the
            // count shrinks, not the storage.
            const int kept = static_cast<int>(std::remove(fr.edge_rows, fr.edge_rows + fr.nedges, i) - fr.edge_rows);
            fr.nedges = kept;
        }
        // The negative sign marks the vertex as deleted for the compaction below, so live ids must
        // be positive.
        vertex_ids[R] = -vertex_ids[R];
    }
    // One compaction of the edge rows, then of the vertex rows, with every
    // row number the tables hold moved with them.
    std::vector<int> edge_to(ne, -1), vert_to(nv, -1);
    int m = 0;
    for (int i = 0; i < ne; i++) {
        if (gone[i])
            continue;
        edge_to[i] = m;
        // m never passes i, so a row is overwritten only after it has been read. With row 1 of 4
        // gone, edge_to is {0, -1, 1, 2}.
        edges[m] = edges[i];
        edge_ids[m] = edge_ids[i];
        m++;
    }
    *nedges = m;
    for (int f = 0; f < nfaces; f++)
        for (int k = 0; k < faces[f].nedges; k++)
            if (faces[f].edge_rows[k] >= 0)
                faces[f].edge_rows[k] = edge_to[faces[f].edge_rows[k]];
    int n = 0;
    for (int v = 0; v < nv; v++) {
        if (vertex_ids[v] < 0) {
            std::free(verts[v].surfids);
            std::free(verts[v].dists);
            std::free(verts[v].codes);
            std::free(verts[v].edges);
            continue;
        }
        vert_to[v] = n;
        // A plain copy that hands the four lists to the new row. Entries from *nverts on may still
        // hold old pointers to freed or moved lists, so they must not be used or freed.
        verts[n] = verts[v];
        vertex_ids[n] = vertex_ids[v];
        n++;
    }
    *nverts = n;
    // Runs over the compacted vertex rows, whose edge slots still hold old row numbers; each must
    // be mapped exactly once.
    for (int v = 0; v < n; v++)
        for (int s = 0; s < verts[v].room; s++)
            if (verts[v].edges[s] >= 0)
                verts[v].edges[s] = edge_to[verts[v].edges[s]];
    for (int i = 0; i < m; i++)
        for (int &x : edges[i].vrow)
            if (x >= 0)
                x = vert_to[x];
    // Frees only the index built here; one got from fixer_face_index_for is left alone.
    free_fixer_face_index(&own);
    return status;
}

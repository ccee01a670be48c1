// Ring edge vertices back at their curve's seam point.
#include "brep/fix_passes/ring_vertices.h"

#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"

#include <cmath>

namespace {

// Gives null for an id outside the store, a slot lacking its header or entity, or a record of
// another type, so a non-null result can be used as T without further tests.
template <class T>
T *rv_record(gco_data *E, int n, int id, int type)
{
    if (id < 0 || id >= n || !E[id].header || !E[id].entity || E[id].header->entity_type != type)
        return nullptr;
    return static_cast<T *>(E[id].entity);
}

// The one ring edge all the vertex's edges name, or -1.
int rv_ring_edge(gco_data *E, int n, const vertex *v, int vid)
{
    // Until the first edge is accepted, ring stays -1, which is also the answer for an empty list.
    // The list may name the same edge twice, once for each end, so only a different id refuses the
    // vertex.
    int ring = -1;
    for (int k = 0; k < v->ncurves; k++) {
        const int id = v->edgelist[k];
        if (ring >= 0 && id != ring)
            return -1;
        const edge *e = rv_record<const edge>(E, n, id, EDGE);
        if (!e || e->vertid[0] != vid || e->vertid[1] != vid)
            return -1;
        ring = id;
    }
    return ring;
}

}  // namespace

int snap_ring_vertices(gco_block *store, int nverts, const int *vertex_ids, double tol)
{
    if (!store || !store->gco_data || !vertex_ids)
        return 0;
    gco_data *E = store->gco_data;
    const int n = store->num_ents;
    int moved = 0;
    for (int i = 0; i < nverts; i++) {
        const int vid = vertex_ids[i];
        vertex *v = rv_record<vertex>(E, n, vid, VERTEX);
        if (!v || v->ncurves < 1 || !v->edgelist)
            continue;
        const int ring = rv_ring_edge(E, n, v, vid);
        if (ring < 0)
            continue;
        // rv_ring_edge has already checked this record's type and both its ends, so the direct
        // cast holds.
        const int curve = static_cast<const edge *>(E[ring].entity)->curvid;
        int closed = 0;
        double range[2];
        if (check_gco_curve_closed(E, curve, &closed, range) != 0 || closed != 1)
            continue;
        double p[3];
        // range[0] is the start of the closed curve's range, and its point is the seam. A failure
        // here ends the whole run, unlike the tests above, which only pass over one vertex.
        if (eval_gco_curve(E, curve, 1, &range[0], 0, p) != 0)
            return -1;
        double d2 = 0;
        for (int c = 0; c < 3; c++)
            d2 += (p[c] - v->org[c]) * (p[c] - v->org[c]);
        // Squares are compared, so no root is needed: with tol 0.01, a vertex 0.005 away gives
        // 0.000025 against 0.0001 and is moved. One exactly on the seam is not counted.
        if (d2 == 0 || d2 > tol * tol)
            continue;
        for (int c = 0; c < 3; c++)
            v->org[c] = p[c];
        moved++;
    }
    return moved;
}

// Free edges split at the vertices of other face bodies; see
// sew_edge_split.h.
#include "catia4_write/solids/sew_edge_split.h"

#include "brep/split/face_loops.h"
#include "brep/split/topology_edits.h"
#include "brep/split/curve_param_splits.h"
#include "catia4_write/solids/sew_driver.h"
#include "catia4_write/solids/sew_point_grid.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/services/curve_splits.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/conic_box.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/record_boxes.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

// Splits the edges of E at the given vertices, going through E by index so that pieces appended on
// the way get their own turn. split_edges_at_vertices picks nearby vertices by curve box and grid,
// projects them onto the edge's curve and hands a fitting foot to split_at_vertex. That one cuts
// three things in order: the face's loop entry with its u,v curve, the 3D curve, then the edge
// record. Taking a slot can grow the store, so record pointers are fetched anew after a split
// instead of being kept.
void calc_curve_box(const gco_data *entry, double box[6])
{
    const int type = entry->header && entry->entity ? entry->header->entity_type : 0;
    if (type == CONIC)
        calc_conic_extents(entry, box);
    else if (type == STRING)
        calc_string_extents(entry, box);
    else if (type == PCURVE)
        calc_pcurve_extents(entry, box);
    else {
        // A minimum above the maximum marks the box as empty; split_edges_at_vertices then tries
        // every live vertex, as none can be ruled out.
        const double empty[6] = {1, 1, 1, -1, -1, -1};
        std::copy(empty, empty + 6, box);
    }
}

namespace {

template <class T>
T *rec(gco_block *store, int id)
{
    return static_cast<T *>(store->gco_data[id].entity);
}

// The edge record X split at the foot F into X (ending at vertex P) and N
// on curve K. The edge split makes a fresh vertex in P's slot: P's own
// entry is held aside meanwhile and put back, and P lists both pieces.
int split_edge_record_at_vertex(gco_block *store, int X, int K, const double F[3], int N, int P)
{
    // Only the entry's pointers are copied, so P's vertex record stays where it is. The slot is
    // then emptied because split_gco_edge builds its own joint vertex there.
    gco_data held = store->gco_data[P];
    gco_data &slot = store->gco_data[P];
    slot.header = nullptr;
    slot.entity = nullptr;
    slot.relations = nullptr;
    slot.attributes = nullptr;
    slot.he_id = GCO_ID_FREE;
    const int status = split_gco_edge(store->gco_data, X, K, F, N, P);
    if (status == 0) {
        // The temporary joint has to be freed before the held entry is written back over it, or
        // its pointers would be lost.
        vertex *fresh = rec<vertex>(store, P);
        free_vertex(&fresh);
        free_entity_header(&store->gco_data[P].header);
    }
    store->gco_data[P] = held;
    if (status != 0)
        return 1005;
    vertex *v = rec<vertex>(store, P);
    // P was no end of X before, so both pieces are new to it: a list of 3 edges grows to 5, with X
    // at index 3 and N at 4.
    int32_t *list = static_cast<int32_t *>(realloc(v->edgelist, sizeof(int32_t) * size_t(v->ncurves + 2)));
    if (!list)
        return 1003;
    list[v->ncurves] = X;
    list[v->ncurves + 1] = N;
    v->edgelist = list;
    v->ncurves += 2;
    return 0;
}

struct split_run {
    gco_block *store;
    std::vector<int> *E;
    int *cursor;
    double t;
    bool debug;
};

// Tries to split edge X at vertex P (foot F, curve parameter u): 0 done,
// 1 left unsplit, else a failure code.
int split_at_vertex(split_run &r, int X, int P, const double F[3], double u)
{
    gco_block *store = r.store;
    int N = -1, K = -1;
    if (take_sew_slot(store, r.cursor, &N) != 0 || take_sew_slot(store, r.cursor, &K) != 0)
        return 1003;
    if (r.debug)
        progress_info("Vertex %d splits edge %d, new edge id %d\n", P, X, N);
    const int G = rec<edge>(store, X)->faceid[0];
    face *g = topology_entry_type(store->gco_data, store->num_ents, G) == FACE ? rec<face>(store, G) : nullptr;
    int dom = -1, pos = -1, at = -1;
    if (!g || g->ndom < 1 || find_face_domain_edge(g, X, &dom, &pos, &at) != 0) {
        if (r.debug)
            progress_error("Error in sort edge processing\n");
        return 1006;
    }
    double w = 0.5;
    if (g->edgecurve && g->edgecurve[at]) {
        double p = 0, q = 0;
        get_pcurve_extents(g->edgecurve[at], &p, &q);
        const double *org = rec<vertex>(store, P)->org;
        if (sample_edge_curve_on_face(store->gco_data, g->surfid, g->edgecurve[at], org, &w) != 0) {
            if (r.debug)
                progress_error("Error in sort edge vertex processing\n");
            return 1007;
        }
        // Nothing is cut yet, so 1 leaves the edge whole and the caller goes on to the next
        // vertex. On a u,v curve running from 0 to 2 a parameter below 0.00002 is refused.
        if (w < p + (q - p) * 1e-5 || w > q - (q - p) * 1e-5) {
            if (r.debug)
                progress_error("Edge split rejected as too close to end of edge\n");
            return 1;
        }
    }
    // This is the first change to the edge's data; from here on a failure is a code that ends the
    // whole step.
    if (split_face_edge_curve(store->gco_data, store->num_ents, G, dom, at, w, N) != 0) {
        if (r.debug)
            progress_error("Error in sort edge split processing\n");
        return 1007;
    }
    const int c = rec<edge>(store, X)->curvid;
    if (split_curve_at_param(store->gco_data, c, K, u) != 0) {
        if (r.debug)
            progress_error("Error in sort edge curve processing\n");
        return 1005;
    }
    const int status = split_edge_record_at_vertex(store, X, K, F, N, P);
    if (status != 0)
        return status;
    // The outer loop reaches N later and tries it against the vertices near it, including those
    // already passed over for X.
    r.E->push_back(N);
    return 0;
}

}  // namespace

int split_edges_at_vertices(gco_block *store, std::vector<int> *E, const int *V, int nv, int *cursor, double t,
                            bool debug)
{
    split_run r{store, E, cursor, t, debug};
    std::vector<double> xyz(size_t(3 * nv));
    std::vector<int> live;
    for (int i = 0; i < nv; i++)
        if (topology_entry_type(store->gco_data, store->num_ents, V[i]) == VERTEX) {
            const double *o = rec<vertex>(store, V[i])->org;
            // Live vertices are packed together, so index i in xyz and in the grid leads back to
            // an entry through V[live[i]].
            std::copy(o, o + 3, &xyz[3 * live.size()]);
            live.push_back(i);
        }
    // Vertices do not move while edges are split: one grid serves every edge.
    sew_point_grid grid(xyz.data(), int(live.size()));
    for (size_t i = 0; i < live.size(); i++)
        grid.insert(&xyz[3 * i], int(i));
    std::vector<int> candidates;
    for (size_t k = 0; k < E->size(); k++) {
        const int X = (*E)[k];
        if (topology_entry_type(store->gco_data, store->num_ents, X) != EDGE)
            continue;
        const int c = rec<edge>(store, X)->curvid;
        double a = 0, b = 0;
        if (get_gco_curve_extents(store->gco_data, c, &a, &b) != 0)
            return 1005;
        double box[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
        calc_curve_box(&store->gco_data[c], box);
        const bool boxed = box[0] <= box[3];
        candidates.clear();
        if (boxed) {
            for (int q = 0; q < 3; q++) {
                box[q] -= t;
                box[q + 3] += t;
            }
            grid.visit_box(box, box + 3, [&](const std::vector<int> &cell) {
                candidates.insert(candidates.end(), cell.begin(), cell.end());
                return true;
            });
            // Sorting restores the order of V, so which vertex splits the edge first does not
            // depend on the layout of the grid cells.
            std::sort(candidates.begin(), candidates.end());
        } else {
            for (size_t i = 0; i < live.size(); i++)
                candidates.push_back(int(i));
        }
        for (int i : candidates) {
            const int P = V[live[size_t(i)]];
            // Read again for each candidate, since a split changes X's end vertices. The end test
            // also passes over a vertex that V lists twice.
            const edge *x = rec<edge>(store, X);
            if (P == x->vertid[0] || P == x->vertid[1])
                continue;
            const double *org = &xyz[3 * size_t(i)];
            if (boxed)
                if (org[0] < box[0] || org[1] < box[1] || org[2] < box[2] || org[0] > box[3] || org[1] > box[4] ||
                    org[2] > box[5])
                    continue;
            double F[3], u = 0, d = 0;
            if (project_point_to_gco_curve(store->gco_data, c, org, F, &u, &d) != 0 || !(d < t))
                continue;
            // The margin follows the current range: 0 to 10 gives 0.0001 at each end.
            const double e = (b - a) * 1e-5;
            if (!(a + e < u && u < b - e))
                continue;
            // A foot well inside the parameter range can still be close to an end in space, and a
            // cut there would leave a piece whose ends lie within t of each other.
            if (dist(F, rec<vertex>(store, x->vertid[0])->org) < t ||
                dist(F, rec<vertex>(store, x->vertid[1])->org) < t)
                continue;
            const int status = split_at_vertex(r, X, P, F, u);
            if (status == 1)
                continue;
            if (status != 0)
                return status;
            // X now ends at P, so later candidates need the shorter range. The box is kept, as it
            // still encloses what is left of the curve.
            if (get_gco_curve_extents(store->gco_data, c, &a, &b) != 0)
                return 1005;
        }
    }
    return 0;
}

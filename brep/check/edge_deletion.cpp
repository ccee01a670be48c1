// Edge deletion by collapse onto a vertex, and loop removal from a face.
#include "brep/check/edge_deletion.h"

#include "brep/check/topology_change_log.h"
#include "brep/split/topology_edits.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/psurface_iso_curves.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// One use of the edge in a face that keeps a loop after the deletion.
struct edge_use {
    int face_id;
    int index;      // among all entries of the face
    bool collapse;  // the use shrinks onto a collapsed side of the surface
    pcurve *line;   // its new straight u,v curve when it collapses
};

template <class T>
T *record_at(gco_data *entries, int id)
{
    return static_cast<T *>(entries[id].entity);
}

// The loop of entry `index`: its domain number and first entry.
void entry_domain(const face *f, int index, int *domain, int *first)
{
    int at = 0;
    for (int d = 0; d < f->ndom; d++) {
        const int n = f->nedges[d] > 0 ? f->nedges[d] : 0;
        if (index < at + n) {
            *domain = d;
            *first = at;
            return;
        }
        at += n;
    }
    *domain = -1;
    *first = at;
}

bool face_is_edge_alone(const face *f, int edge_id)
{
    return f->ndom == 1 && f->nedges && f->nedges[0] == 1 && f->edgeptr && f->edgeptr[0] == edge_id;
}

// The entries before and after `index` in its loop, going round.
void loop_neighbours(const face *f, int index, int *before, int *after)
{
    int d = -1, first = 0;
    entry_domain(f, index, &d, &first);
    const int n = f->nedges[d];
    const int k = index - first;
    *before = first + (k + n - 1) % n;
    *after = first + (k + 1) % n;
}

// Whether the kept vertex sits on a collapsed side of the face's surface,
// where the use shrinks to a point instead of going.
bool use_collapses(gco_data *entries, int num_ents, const face *f, int index, const double at[3])
{
    int before = 0, after = 0;
    loop_neighbours(f, index, &before, &after);
    if (f->nedges && (f->edgeptr[before] == 0 || f->edgeptr[after] == 0))
        return false;
    if (topology_entry_type(entries, num_ents, f->surfid) <= 0)
        return false;
    int ucode = 0, vcode = 0;
    double box[4] = {0, 0, 0, 0};
    check_gco_surface_degenerate_tol(entries, f->surfid, 0.001, &ucode, &vcode, box);
    for (int side = 1; side <= 2; side++) {
        if (!((ucode | vcode) & side))
            continue;
        const double uv[2] = {side == 1 ? box[0] : box[2], side == 1 ? box[1] : box[3]};
        double p[3], d = 0;
        if (eval_gco_surface(entries, f->surfid, 1, uv, p) != 0)
            continue;
        util_distance_3d(p, at, &d);
        if (d < 0.001)
            return true;
    }
    return false;
}

// The straight u,v curve of a collapsed use: from the end of the use before
// it to the start of the use after it. True with no curve when a neighbour
// has none; false when the record cannot be made.
bool make_collapse_line(const face *f, int index, pcurve **line)
{
    *line = nullptr;
    int before = 0, after = 0;
    loop_neighbours(f, index, &before, &after);
    if (!f->edgecurve || !f->edgecurve[before] || !f->edgecurve[after])
        return true;
    double a[6], b[6];
    if (get_pcurve_end_points(f->edgecurve[before], a) != 0 || get_pcurve_end_points(f->edgecurve[after], b) != 0)
        return true;
    create_uv_line_pcurve(a[3], a[4], b[0], b[1], line);
    return *line != nullptr;
}

// Takes entry `index` out of the face; a loop left empty goes too.
void remove_face_use(face *f, int index)
{
    int d = -1, first = 0;
    entry_domain(f, index, &d, &first);
    const int total = face_entry_count(f);
    if (f->edgecurve && f->edgecurve[index])
        free_pcurve(&f->edgecurve[index]);
    for (int k = index; k + 1 < total; k++) {
        f->edgeptr[k] = f->edgeptr[k + 1];
        if (f->direction)
            f->direction[k] = f->direction[k + 1];
        if (f->edgecurve)
            f->edgecurve[k] = f->edgecurve[k + 1];
    }
    if (f->edgecurve)
        f->edgecurve[total - 1] = nullptr;
    if (--f->nedges[d] == 0) {
        for (int k = d; k + 1 < f->ndom; k++)
            f->nedges[k] = f->nedges[k + 1];
        f->ndom--;
    }
}

bool vertex_lists(const vertex *v, int edge_id)
{
    for (int i = 0; v->edgelist && i < v->ncurves; i++)
        if (v->edgelist[i] == edge_id)
            return true;
    return false;
}

void free_use_lines(std::vector<edge_use> &uses)
{
    for (edge_use &u : uses)
        if (u.line)
            free_pcurve(&u.line);
}

}  // namespace

int delete_edge_topology(gco_data *entries, int num_ents, int edge_id, int vertex_id)
{
    if (topology_entry_type(entries, num_ents, edge_id) != EDGE)
        return -1;
    const edge *E = record_at<edge>(entries, edge_id);
    if (E->vertid[0] != vertex_id && E->vertid[1] != vertex_id)
        return -1;
    if (E->nface < 0 || E->nface > 2 || E->curvid >= num_ents)
        return -1;
    const int removed = vertex_id;
    const int kept = E->vertid[0] == removed ? E->vertid[1] : E->vertid[0];
    if (topology_entry_type(entries, num_ents, removed) != VERTEX ||
        topology_entry_type(entries, num_ents, kept) != VERTEX)
        return -1;
    const bool seam = E->nface == 2 && E->faceid[0] == E->faceid[1];

    // Every check comes before the first change, so that a refusal leaves
    // the store as it was.
    std::vector<int> alone;
    std::vector<edge_use> uses;
    for (int s = 0; s < E->nface; s++) {
        const int fid = E->faceid[s];
        if (topology_entry_type(entries, num_ents, fid) != FACE)
            return -1;
        const face *f = record_at<face>(entries, fid);
        if (!f->nedges || !f->edgeptr)
            return -1;
        if (face_is_edge_alone(f, edge_id)) {
            if (std::find(alone.begin(), alone.end(), fid) == alone.end())
                alone.push_back(fid);
            continue;
        }
        // The first face gives up its last use, the second its first, so
        // that both uses of a seam go.
        const int total = face_entry_count(f);
        int index = -1;
        for (int k = 0; k < total; k++)
            if (f->edgeptr[k] == edge_id && (index < 0 || s == 0))
                index = k;
        if (index < 0)
            return -1;
        int d = -1, first = 0;
        entry_domain(f, index, &d, &first);
        if (d == 0 && f->nedges[0] == 1 && !seam)
            return -1;
        if (d == 0 && f->nedges[0] == 2 && seam)
            return -1;
        if (seam && s == 1 && !uses.empty() && uses[0].index == index)
            return -1;
        uses.push_back({fid, index, false, nullptr});
    }
    for (int fid : alone) {
        const int solid = record_at<face>(entries, fid)->solid;
        const int t = topology_entry_type(entries, num_ents, solid);
        if (t != BREPSOL && t != OPENSOL)
            return -1;
    }
    const vertex *R = record_at<vertex>(entries, removed);
    const vertex *K = record_at<vertex>(entries, kept);
    if (!vertex_lists(R, edge_id) || !vertex_lists(K, edge_id))
        return -1;
    for (int i = 0; kept != removed && i < R->ncurves; i++) {
        const int e = R->edgelist[i];
        if (e == edge_id)
            continue;
        if (topology_entry_type(entries, num_ents, e) != EDGE)
            return -1;
        const edge *o = record_at<edge>(entries, e);
        if (o->vertid[0] != removed && o->vertid[1] != removed)
            return -1;
    }

    // What may fail to be made is made before anything changes.
    for (edge_use &u : uses) {
        const face *f = record_at<face>(entries, u.face_id);
        u.collapse = use_collapses(entries, num_ents, f, u.index, K->org);
        int d = -1, first = 0;
        entry_domain(f, u.index, &d, &first);
        if (u.collapse && f->nedges[d] > 1 && !make_collapse_line(f, u.index, &u.line)) {
            free_use_lines(uses);
            return -1;
        }
    }
    int32_t *merged = nullptr;
    int nmerged = 0;
    if (kept != removed) {
        merged = static_cast<int32_t *>(malloc(sizeof(int32_t) * (size_t(K->ncurves) + size_t(R->ncurves) + 1)));
        if (!merged) {
            free_use_lines(uses);
            return -1;
        }
        for (int i = 0; i < K->ncurves; i++)
            if (K->edgelist[i] != edge_id)
                merged[nmerged++] = K->edgelist[i];
        for (int i = 0; i < R->ncurves; i++)
            if (R->edgelist[i] != edge_id)
                merged[nmerged++] = R->edgelist[i];
    }

    for (int fid : alone) {
        const int solid = record_at<face>(entries, fid)->solid;
        if (delete_face_from_solid(entries, num_ents, fid) != 0) {
            free_use_lines(uses);
            free(merged);
            return -1;
        }
        const brep *B = record_at<brep>(entries, solid);
        if (B->nshells == 1 && B->nfaces && B->nfaces[0] == 0) {
            log_topology_change(solid, entries[solid].he_id, 1, entries[solid].header->entity_type);
            clear_gco_entity(entries, solid);
        }
    }
    if (topology_entry_type(entries, num_ents, edge_id) != EDGE) {
        // The deleted face took the edge with it.
        free_use_lines(uses);
        free(merged);
        return 0;
    }

    // Later entries first, so that the other use of a seam keeps its place.
    std::sort(uses.begin(), uses.end(), [](const edge_use &a, const edge_use &b) { return a.index > b.index; });
    for (edge_use &u : uses) {
        face *f = record_at<face>(entries, u.face_id);
        int d = -1, first = 0;
        entry_domain(f, u.index, &d, &first);
        if (!u.collapse) {
            remove_face_use(f, u.index);
            continue;
        }
        if (f->nedges[d] == 1) {
            // The only use of its loop: the loop shrinks to the vertex.
            f->edgeptr[u.index] = -kept;
            continue;
        }
        f->edgeptr[u.index] = 0;
        if (f->edgecurve) {
            if (f->edgecurve[u.index])
                free_pcurve(&f->edgecurve[u.index]);
            f->edgecurve[u.index] = u.line;
            u.line = nullptr;
        }
    }
    free_use_lines(uses);

    if (kept == removed) {
        remove_vertex_edge(record_at<vertex>(entries, kept), edge_id);
    } else {
        const vertex *Rv = record_at<vertex>(entries, removed);
        for (int i = 0; i < Rv->ncurves; i++) {
            if (Rv->edgelist[i] == edge_id)
                continue;
            edge *o = record_at<edge>(entries, Rv->edgelist[i]);
            for (int32_t &v : o->vertid)
                if (v == removed)
                    v = kept;
        }
        vertex *Kv = record_at<vertex>(entries, kept);
        free(Kv->edgelist);
        Kv->edgelist = merged;
        Kv->ncurves = nmerged;
        merged = nullptr;
        log_topology_change(removed, entries[removed].he_id, 1, VERTEX);
        clear_gco_entity(entries, removed);
    }
    const int curve = record_at<edge>(entries, edge_id)->curvid;
    if (curve >= 0) {
        if (entries[curve].header)
            log_topology_change(curve, entries[curve].he_id, 1, entries[curve].header->entity_type);
        clear_gco_entity(entries, curve);
    }
    log_topology_change(edge_id, entries[edge_id].he_id, 1, EDGE);
    clear_gco_entity(entries, edge_id);
    return 0;
}

int remove_face_domain(int domain, face **address)
{
    face *f = address ? *address : nullptr;
    if (!f || domain < 0 || domain >= f->ndom || !f->nedges) {
        progress_error("Error - face domain removal is required for a non");
        progress_error("existing face domain\n");
        return -3;
    }
    int first = 0;
    for (int d = 0; d < domain; d++)
        first += f->nedges[d] > 0 ? f->nedges[d] : 0;
    const int n = f->nedges[domain] > 0 ? f->nedges[domain] : 0;
    const int total = face_entry_count(f);
    for (int k = first; f->edgecurve && k < first + n; k++)
        if (f->edgecurve[k])
            free_pcurve(&f->edgecurve[k]);
    for (int k = first; k + n < total; k++) {
        if (f->edgeptr)
            f->edgeptr[k] = f->edgeptr[k + n];
        if (f->direction)
            f->direction[k] = f->direction[k + n];
        if (f->edgecurve)
            f->edgecurve[k] = f->edgecurve[k + n];
    }
    for (int k = total - n; f->edgecurve && k < total; k++)
        f->edgecurve[k] = nullptr;
    for (int d = domain; d + 1 < f->ndom; d++)
        f->nedges[d] = f->nedges[d + 1];
    f->ndom--;
    return 0;
}

// Short edges and small faces.
#include "brep/check/short_edges.h"

#include "brep/split/topology_edits.h"
#include "brep/check/vertex_reposition.h"
#include "brep/check/edge_deletion.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/kernels/edge_param_ranges.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <vector>

namespace {

// Removes edges shorter than a tolerance, together with faces bounded by nothing but such edges.
// delete_short_edge first confirms the length, then hands a small neighbouring face to
// remove_small_face_edges, and otherwise collapses the edge and settles the vertex that is left.
// Lookups go through se_edge, which yields null unless the id is an edge with two real vertices,
// and that check is what lets se_org cast without testing. Deletions change the entries, so ids
// and types are looked up again after them, and values needed later are read beforehand.
const edge *se_edge(gco_data *entries, int num_ents, int id)
{
    if (topology_entry_type(entries, num_ents, id) != EDGE)
        return nullptr;
    const edge *e = static_cast<const edge *>(entries[id].entity);
    if (topology_entry_type(entries, num_ents, e->vertid[0]) != VERTEX ||
        topology_entry_type(entries, num_ents, e->vertid[1]) != VERTEX)
        return nullptr;
    return e;
}

const double *se_org(gco_data *entries, int id)
{
    return static_cast<const vertex *>(entries[id].entity)->org;
}

// The face surface's collapse codes refreshed after its geometry may have
// moved: a psurface's cached answer dropped and its collapsed sides
// averaged to one point, a surface of revolution's generator ends checked
// against its axis.
void refresh_surface_degeneracy(gco_data *entries, int num_ents, int surface, double tol)
{
    const int type = topology_entry_type(entries, num_ents, surface);
    if (type <= 0)
        return;
    // Cleared before the check below, which could otherwise answer from the code stored for the
    // old geometry.
    if (type == PSURFACE)
        static_cast<psurface *>(entries[surface].entity)->degen_code = 0;
    int du = 0, dv = 0;
    double box[4] = {0, 0, 0, 0};
    check_gco_surface_degenerate_tol(entries, surface, tol, &du, &dv, box);
    if (type == PSURFACE && (du || dv)) {
        collapse_psurface_degenerate_edges(static_cast<psurface *>(entries[surface].entity), du, dv);
    } else if (type == SREVOLUTION) {
        int ends = 0, second = 0;
        check_srevolution_generator_on_axis(static_cast<srevolution *>(entries[surface].entity), tol, &ends, &second,
                                            box);
    }
}

}  // namespace

// Compares the end distance first and evaluates the curve only if that is below tol. The result
// has three values, and -1 for a bad edge or failed evaluation is nonzero, so callers compare with
// 1.
int is_short_edge(gco_data *entries, int num_ents, int edge_id, double tol)
{
    const edge *e = se_edge(entries, num_ents, edge_id);
    if (!e)
        return -1;
    const double *a = se_org(entries, e->vertid[0]), *b = se_org(entries, e->vertid[1]);
    if (!(dist(a, b) < tol))
        return 0;
    const double t[3] = {0.25, 0.5, 0.75};
    double p[9];
    if (eval_gco_curve(entries, e->curvid, 3, t, 1, p) != 0)
        return -1;
    // The curve is measured as four chords because near ends do not make an edge short. A full
    // circle of radius 10 has end distance 0, but its quarter points give 4 x 14.14, about 56.6.
    const double len = dist(a, p) + dist(p, p + 3) + dist(p + 3, p + 6) + dist(p + 6, b);
    return len < tol ? 1 : 0;
}

// Accepts a face with no loop, or with one loop of at most two uses whose edges are all short.
// These conditions are tested before the first deletion, so a refusal on them leaves the store
// unchanged.
int remove_small_face_edges(gco_data *entries, int num_ents, int face_id, double tol)
{
    if (topology_entry_type(entries, num_ents, face_id) != FACE)
        return -1;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    // Owner and type are read now, because the face record may be gone and the solid's type
    // changed once the edges are deleted.
    const int solid = f->solid;
    const int solid_type = topology_entry_type(entries, num_ents, solid);
    std::vector<int> edges;
    if (f->ndom > 0) {
        if (f->ndom != 1 || f->nedges[0] > 2)
            return -1;
        for (int k = 0; k < f->nedges[0]; k++) {
            const int e = f->edgeptr[k];
            // A use with edge id 0 has no edge to delete.
            if (e == 0)
                continue;
            if (e < 0 || is_short_edge(entries, num_ents, e, tol) != 1)
                return -1;
            // An edge used twice by the loop is listed once, so it is not deleted a second time.
            if (edges.empty() || edges[0] != e)
                edges.push_back(e);
        }
    } else {
        progress_error("Error : face %d has no domain - removing\n", face_id);
    }
    // The edges collapse one by one: the first closes the loop onto one
    // vertex, the last (a loop of itself alone) takes the face with it,
    // and the neighbours keep a degenerate use or a vertex loop where the
    // surviving vertex sits on a collapsed side of their surface.
    for (size_t i = 0; i < edges.size(); i++) {
        // Looked up anew in each round, as the deletion before it may have changed this edge's
        // vertices.
        const edge *e = se_edge(entries, num_ents, edges[i]);
        if (!e)
            return -1;
        if (delete_edge_topology(entries, num_ents, edges[i], e->vertid[0]) != 0)
            return -1;
    }
    // The last edge deletion may already have taken the face away; it is deleted here only if it
    // still exists.
    if (topology_entry_type(entries, num_ents, face_id) == FACE &&
        delete_face_from_solid(entries, num_ents, face_id) != 0)
        return -1;
    // A face removed whole with its boundary leaves a closed solid closed.
    if (solid_type == BREPSOL && topology_entry_type(entries, num_ents, solid) == OPENSOL) {
        entries[solid].header->entity_type = BREPSOL;
        static_cast<brep *>(entries[solid].entity)->complet = 1;
    }
    return 0;
}

// Returns 0 when the edge or a small face with it was removed, and -1 on failure. It returns -2
// when the other edge of a two-edge face is short but this one is not below tol itself.
int delete_short_edge(gco_data *entries, int num_ents, int edge_id, double tol)
{
    const edge *e = se_edge(entries, num_ents, edge_id);
    if (!e)
        return -1;
    // The first test allows twice tol, while removing a whole face asks for tol. With tol 0.01 an
    // edge of 0.015 passes here and can be collapsed, but does not qualify a face for removal.
    int shortness = is_short_edge(entries, num_ents, edge_id, 2 * tol);
    if (shortness != 1) {
        // A curve running past its vertices measures too long, so it is trimmed to them and
        // measured again. If trimming fails, an empty or reversed parameter range also counts as
        // short.
        if (trim_edge_curve_to_vertices(entries, edge_id, tol) == 0) {
            shortness = is_short_edge(entries, num_ents, edge_id, 2 * tol);
        } else {
            double range[2];
            shortness = get_edge_param_range(entries, edge_id, range) == 0 && range[1] <= range[0];
        }
        if (shortness != 1)
            return -1;
    }
    // Small faces the edge bounds.
    for (int i = 0; i < e->nface && i < 2; i++) {
        const int fid = e->faceid[i];
        if (topology_entry_type(entries, num_ents, fid) != FACE)
            continue;
        const face *f = static_cast<const face *>(entries[fid].entity);
        if (f->ndom != 1)
            continue;
        if (f->nedges[0] == 2) {
            // If both uses are this same edge, other is edge_id too and is simply measured again
            // with tol.
            const int other = f->edgeptr[0] == edge_id ? f->edgeptr[1] : f->edgeptr[0];
            if (other == 0)
                return remove_small_face_edges(entries, num_ents, fid, tol);
            const int s = is_short_edge(entries, num_ents, other, tol);
            if (s < 0)
                return -1;
            // The other edge is long, so the face stays and merely loses this edge in the collapse
            // below.
            if (s == 0)
                continue;
            if (is_short_edge(entries, num_ents, edge_id, tol) != 1)
                return -2;
            return remove_small_face_edges(entries, num_ents, fid, tol);
        }
        if (f->nedges[0] == 1) {
            if (is_short_edge(entries, num_ents, edge_id, tol) == 1)
                return remove_small_face_edges(entries, num_ents, fid, tol);
        }
    }
    // Collapse onto the end vertex.
    const int start = e->vertid[0], end = e->vertid[1];
    double mid[3];
    for (int c = 0; c < 3; c++)
        mid[c] = (se_org(entries, start)[c] + se_org(entries, end)[c]) / 2;
    // Done while the edge still names its faces; their ids are read from its record.
    for (int i = 0; i < e->nface && i < 2; i++)
        if (topology_entry_type(entries, num_ents, e->faceid[i]) == FACE)
            refresh_surface_degeneracy(entries, num_ents,
                                       static_cast<const face *>(entries[e->faceid[i]].entity)->surfid, tol);
    if (delete_edge_topology(entries, num_ents, edge_id, start) != 0) {
        progress_error("Error in deletion of short edge %d\n", edge_id);
        return -1;
    }
    // The surviving vertex is first fitted to its edges with a tenth of tol. If that fails it goes
    // to the midpoint of the old ends: 1.00 and 1.01 give 1.005.
    if (topology_entry_type(entries, num_ents, end) == VERTEX &&
        reposition_vertex_on_edges(entries, num_ents, end, 0.1 * tol) != 0) {
        vertex *v = static_cast<vertex *>(entries[end].entity);
        for (int c = 0; c < 3; c++)
            v->org[c] = mid[c];
    }
    return 0;
}

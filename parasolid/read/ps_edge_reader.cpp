// Kernel edges and vertices into the store.
#include "parasolid/read/ps_edge_reader.h"

#include "brep/split/curve_reversal.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_param_range.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "parasolid/read/ps_curve_readers.h"
#include "parasolid/read/ps_edge_curves.h"
#include "parasolid/read/ps_read_store.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Turns a kernel edge into a store edge with its curve and vertices. rd_edge_ps first asks the
// read index, so an edge shared by two faces is read once; otherwise it appends the curve, then
// the edge, then reads the vertices through rd_vert_ps and trims the curve to them. A vertex keeps
// a list of the edges that use it, with an edge closed on one vertex entered twice, and a late
// failure takes those entries off again. Vertex points from the kernel are multiplied by the scale
// factor before they reach the store.
const int VERTEX_ROOM = 10;

double scale()
{
    return translator_options.scale_factor;
}

// The room an edge list of n entries has: 10, doubled as it fills.
int list_room(int n)
{
    // The record stores no capacity, so it is derived from the count: up to 10 entries mean room
    // 10, 11 to 20 mean 20, 21 to 40 mean 40. append_edge must grow in the same steps, or this
    // answer would not match the real allocation.
    int room = VERTEX_ROOM;
    while (room < n)
        room *= 2;
    return room;
}

// Appends an edge id to a vertex's edge list, growing it geometrically.
int append_edge(vertex *v, int edge_id)
{
    int n = v->ncurves;
    // At a boundary the list counts as full: with n = 10 the room is 10 and becomes 20, with n =
    // 11 it is already 20 and nothing is allocated.
    if (v->edgelist == nullptr || n >= list_room(n)) {
        int room = v->edgelist == nullptr ? VERTEX_ROOM : 2 * list_room(n);
        void *grown = std::realloc(v->edgelist, sizeof(int32_t) * room);
        // A failed realloc leaves the old list in place and the count unchanged, so the vertex is
        // still valid.
        if (grown == nullptr)
            return -1;
        v->edgelist = static_cast<int32_t *>(grown);
        for (int i = n; i < room; i++)
            v->edgelist[i] = -1;
    }
    v->edgelist[n] = edge_id;
    v->ncurves = n + 1;
    return 0;
}

// Takes the edge id off the end of the vertex's edge list.
void take_back_edge(gco_block *store, int vertex_id, int edge_id)
{
    if (vertex_id < 0)
        return;
    vertex *v = static_cast<vertex *>(store->gco_data[vertex_id].entity);
    // Only the last entry is looked at, so calls must undo the appends in reverse order; an edge
    // entered twice needs two calls.
    if (v != nullptr && v->ncurves > 0 && v->edgelist[v->ncurves - 1] == edge_id) {
        v->edgelist[v->ncurves - 1] = -1;
        v->ncurves--;
    }
}

// A new vertex entry holding the edge `times` times.
int new_vertex(gco_block *store, const double org[3], int edge_id, int times, int he_id)
{
    vertex *v = create_vertex(2300, org, -1, 0, nullptr);
    if (v == nullptr)
        return -1;
    for (int i = 0; i < times; i++)
        if (append_edge(v, edge_id) != 0) {
            // The vertex is not in the store yet, so it has to be freed here.
            free_vertex(&v);
            return -1;
        }
    return add_ps_read_entry(store, VERTEX, v, 'g', he_id);
}

// The edge's curve by its own kernel curve, when the readers take its
// type: 0, or -1 when it has to come another way.
int native_edge_curve(int edge_tag, gco_block *store)
{
    int id = ps_identifier_of(edge_tag), curve = 0, ifail = 0;
    IDCOFE(&edge_tag, &curve, &ifail);
    if (ifail == KI_missing_geom) {
        progress_info("INFO : edge %d has no associated geom curve\n", id);
        return -1;
    }
    if (ifail != 0)
        return progress_error("Error %d in identifying curve for edge id %d\n", ifail, id), -1;
    int type = 0, sense = 0;
    double params[2], ends[6];
    OUGEEF(&edge_tag, &curve, &type, &sense, params, ends, &ifail);
    if (ifail != 0) {
        progress_error("OUGEEF edge geometry read error %d for edge tag %d\n", ifail, edge_tag);
        return -1;
    }
    if (translator_options.read_diags) {
        double s = scale();
        progress_info(" Edge %d params %.8f %.8f curve (tag %d) type %d sense %d\n", edge_tag, params[0], params[1],
                      curve, type, sense);
        progress_info("  %.8f %.8f %.8f %.8f %.8f %.8f\n", ends[0] * s, ends[1] * s, ends[2] * s, ends[3] * s,
                      ends[4] * s, ends[5] * s);
    }
    // Types turned away here, like a failing rd_curve, send rd_edge_ps on to rd_edge_curve_ps.
    if (type == KI_curve_intersection || (type >= KI_curve_sp && type <= 3008))
        return -1;
    if (rd_curve(curve, store, nullptr) != 0)
        return -1;
    store->gco_data[store->num_ents - 1].header->usage = 'g';
    return 0;
}

}  // namespace

int rd_vert_ps(int vertex_tag, int edge_id, gco_block *store, ps_read_index *index, double point[3], int *vertex_id)
{
    int id = ps_identifier_of(vertex_tag);
    ps_read_trace("         rd_vert_ps id %d\n", id);
    int found = find_ps_read_entry(index, PS_INDEX_VERTEX, id);
    if (found >= 0) {
        vertex *v = static_cast<vertex *>(store->gco_data[found].entity);
        // The edge is appended even when it is already in the list, which is how a one-vertex edge
        // comes to be listed twice.
        if (append_edge(v, edge_id) != 0)
            return -1;
        for (int i = 0; i < 3; i++)
            point[i] = v->org[i];
        *vertex_id = found;
        return 0;
    }
    int p = 0, ifail = 0;
    IDPOFV(&vertex_tag, &p, &ifail);
    // Without a point in the kernel, point keeps the value the caller passed in, which from
    // rd_edge_ps is the evaluated end of the curve.
    if (ifail == 0 && p != 0) {
        double xyz[3];
        OUTPOI(&p, xyz, &ifail);
        if (ifail != 0)
            return progress_error("Error %d retrieving point data for vertex id %d\n", ifail, id), -1;
        for (int i = 0; i < 3; i++)
            point[i] = xyz[i] * scale();
    }
    int entry = new_vertex(store, point, edge_id, 1, id);
    if (entry < 0)
        return -1;
    // Noted under the identifier, the same key the lookup above uses, whereas edges are indexed by
    // tag.
    note_ps_read_entry(index, PS_INDEX_VERTEX, id, entry);
    trace_ps_entity(entry, "vertex", vertex_tag);
    *vertex_id = entry;
    return 0;
}

int trim_curve_to_vertices(gco_block *store, int curve_id, const double points[6], int edge_tag)
{
    gco_data *entries = store->gco_data;
    double foot[3], t0 = 0, t1 = 0, dist = 0;
    if (project_point_to_gco_curve(entries, curve_id, points, foot, &t0, &dist) != 0)
        return progress_error("Error in trimming of intersection curve for edge %d\n", edge_tag), -1;
    if (project_point_to_gco_curve(entries, curve_id, points + 3, foot, &t1, &dist) != 0)
        return progress_error("Error in trimming of intersection curve for Edge %d\n", edge_tag), -1;
    // A vertex a jitter beyond the end of an intersection curve projects
    // just past its range: that is the end, not a trim to refuse.
    if (entries[curve_id].header->entity_type == PCURVE) {
        const pcurve *pc = static_cast<const pcurve *>(entries[curve_id].entity);
        clamp_to_pcurve_range(pc, 1e-3, &t0);
        clamp_to_pcurve_range(pc, 1e-3, &t1);
    }
    bool reverse = false;
    if (t0 > t1) {
        const gco_data &e = entries[curve_id];
        const conic *c = e.header->entity_type == CONIC ? static_cast<const conic *>(e.entity) : nullptr;
        if (c != nullptr && (c->type == 'a' || c->type == 'e')) {
            // The parameters of these conics are angles, so going back a turn keeps the direction
            // from first to second point: 5.5 and 1.0 become about -0.78 and 1.0.
            t0 -= 2 * QX_PI;
        } else {
            // The range has to ascend for the trim, so the ends are exchanged and the curve is
            // reversed only after it, which makes it run from the first point to the second again.
            std::swap(t0, t1);
            reverse = true;
        }
    }
    if (set_curve_param_range(entries, curve_id, t0, t1) != 0)
        return progress_error("Error in trim of intersection curve for edge %d\n", edge_tag), -1;
    if (reverse)
        reverse_curve(&entries[curve_id]);
    return 0;
}

int rd_edge_ps(int edge_tag, gco_block *store, ps_read_index *index, int *edge_id)
{
    int id = ps_identifier_of(edge_tag);
    ps_read_trace("         rd_edge_ps id %d, edge_tag = %d\n", id, edge_tag);
    int found = find_ps_read_entry(index, PS_INDEX_EDGE, edge_tag);
    if (found >= 0) {
        *edge_id = found;
        return 0;
    }
    int got = -1;
    if (translator_options.rd_native_edge) {
        ps_read_trace("         rd_native_edge  set\n");
        got = native_edge_curve(edge_tag, store);
    }
    if (got != 0 && rd_edge_curve_ps(edge_tag, store, index) != 0)
        return -1;
    // Both ways of reading leave the curve as the newest entry, so its id has to be taken before
    // the edge itself is added.
    int curve = store->num_ents - 1;
    std::vector<int> vertices;
    int list = 0, count = 0, ifail = 0, klass = KI_class_vertex, ignored = 0;
    IDCOEN(&edge_tag, &klass, &list, &count, &ifail);
    if (ifail != 0 || count > 2) {
        if (list != 0)
            DELENT(&list, &ignored);
        return progress_error("Error in vertex count for edge id %d\n", id), -1;
    }
    vertices.resize(static_cast<size_t>(count));
    // Kernel list positions count from 1.
    int start = 1;
    if (count > 0)
        GTTGLI(&list, &start, &count, vertices.data(), &ifail);
    DELENT(&list, &ignored);
    if (ifail != 0)
        return progress_error("Error in vertex retrieval for edge id %d\n", id), -1;
    int32_t faces[2] = {-1, -1}, ends_ids[2] = {-1, -1};
    edge *e = create_edge(2200, curve, 0, faces, ends_ids);
    int entry = e != nullptr ? add_ps_read_entry(store, EDGE, e, 'g', edge_tag) : -1;
    if (entry < 0)
        return -1;
    note_ps_read_entry(index, PS_INDEX_EDGE, edge_tag, entry);
    *edge_id = entry;
    trace_ps_entity(entry, "edge", edge_tag);
    double u[2] = {0, 1}, ends[6];
    // Parameters 0 and 1 give the curve's two ends, three coordinates each; they place the vertex
    // of an edge without any and stand in for vertices that have no point.
    if (eval_gco_curve(store->gco_data, curve, 2, u, 1, ends) != 0)
        return progress_error("Error in evaluation of vertex for edge id %d\n", id), -1;
    edge *rec = static_cast<edge *>(store->gco_data[entry].entity);
    if (count == 0) {
        // No kernel vertex exists, so this one gets identifier 0 and is not put in the index.
        int v = new_vertex(store, ends, entry, 2, 0);
        if (v < 0)
            return -1;
        rec = static_cast<edge *>(store->gco_data[entry].entity);
        rec->vertid[0] = rec->vertid[1] = v;
        trace_ps_entity(v, "edge vertex", edge_tag);
        return 0;
    }
    int v0 = -1, v1 = -1, result = 0;
    if (count == 1) {
        // The first call reads or finds the vertex and the second finds it in the index, so the
        // edge is listed twice; the curve is not trimmed, both ends being one point.
        result = rd_vert_ps(vertices[0], entry, store, index, ends, &v0);
        if (result == 0)
            result = rd_vert_ps(vertices[0], entry, store, index, ends, &v1);
    } else {
        result = rd_vert_ps(vertices[0], entry, store, index, ends, &v0);
        if (result == 0)
            result = rd_vert_ps(vertices[1], entry, store, index, ends + 3, &v1);
        if (result == 0)
            result = trim_curve_to_vertices(store, curve, ends, edge_tag);
    }
    rec = static_cast<edge *>(store->gco_data[entry].entity);
    rec->vertid[0] = v0;
    rec->vertid[1] = v1;
    if (result != 0) {
        // v1 goes first because take_back_edge only looks at the end of a list, and both may be
        // the same vertex. An id still -1 is passed over.
        take_back_edge(store, v1, entry);
        take_back_edge(store, v0, entry);
    }
    return result;
}

// Separation of a solid into one-face open solids.
#include "brep/prep/face_separation.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Copies the faces of a solid into a new entry array, each as an open solid with its own surface,
// curves, edges and vertices. A first pass over all faces sizes the array, since the copying step
// writes to raw slots and cannot grow it. Each face then has its links checked, and one that
// passes is copied into the next run of slots, where source ids are rewritten to slot numbers. A
// failed copy releases its whole run, so the start slot moves on just past finished solids.
int sep_type(const gco_data *entries, int id)
{
    return id >= 0 && entries[id].header != nullptr ? entries[id].header->entity_type : 0;
}

// Null when the entry holds another type, so a caller gets the type test and the cast in one step.
template <class T>
T *sep_record(gco_data *entries, int id, int type)
{
    return sep_type(entries, id) == type ? static_cast<T *>(entries[id].entity) : nullptr;
}

// The end (or start) vertex of a use in loop direction.
int sep_loop_end(const edge *e, int direction)
{
    return direction < 0 ? e->vertid[0] : e->vertid[1];
}
int sep_loop_start(const edge *e, int direction)
{
    return direction < 0 ? e->vertid[1] : e->vertid[0];
}

bool sep_lists(const vertex *v, int edge_id)
{
    // A vertex without an edge list counts as listing nothing, which the link check reports as an
    // error.
    for (int k = 0; v->edgelist != nullptr && k < v->ncurves; k++)
        if (v->edgelist[k] == edge_id)
            return true;
    return false;
}

// Duplicate uses of one edge in a face, listed at the debug level.
void sep_list_duplicates(gco_data *entries, const std::vector<int> &faces)
{
    for (int face_id : faces) {
        const face *f = sep_record<face>(entries, face_id, FACE);
        if (f == nullptr || f->edgeptr == nullptr)
            continue;
        int n = face_entry_count(f);
        // Pairs are compared, so an edge used three times is reported three times. A seam used
        // twice shows up here as well.
        for (int a = 0; a < n; a++)
            for (int b = a + 1; b < n; b++) {
                if (f->edgeptr[a] <= 0 || f->edgeptr[a] != f->edgeptr[b])
                    continue;
                progress_debug("*****************************\n");
                progress_debug("Face %d has dupicate Edge %d\n", face_id, f->edgeptr[a]);
                const edge *e = sep_record<edge>(entries, f->edgeptr[a], EDGE);
                for (int k = 0; e != nullptr && k < 2; k++) {
                    const vertex *v = sep_record<vertex>(entries, e->vertid[k], VERTEX);
                    if (v != nullptr)
                        progress_debug(k == 0 ? "\t Vert 1 %d [%g %g %g]\n" : "\t Vert 2 %d [%g %g %g]\n", e->vertid[k],
                                       v->org[0], v->org[1], v->org[2]);
                }
            }
    }
}

// The range is half open and also takes in slots the failed copy had not reached yet.
void sep_release(gco_data *out, int from, int to)
{
    for (int id = from; id < to; id++)
        free_gco_entity(out, id);
}

// One face into slots from t; the slots used, or -1 after a copy failure.
int sep_face(gco_data *entries, int face_id, int layer, gco_data *out, int t)
{
    // The run is laid out as solid, face, surface, then o curves, o edges and kv vertices. Four
    // edges with four vertices from t = 0 put the surface at 2, curves at 3 to 6, edges at 7 to 10
    // and vertices at 11 to 14, so the next face starts at 15.
    const face *f = static_cast<const face *>(entries[face_id].entity);
    int n = face_entry_count(f);
    std::vector<int> edges, vertices;
    // An edge used twice gets one slot; its place in this list fixes the slots of both its copy
    // and its curve.
    for (int k = 0; k < n; k++)
        if (f->edgeptr[k] > 0 && std::find(edges.begin(), edges.end(), f->edgeptr[k]) == edges.end())
            edges.push_back(f->edgeptr[k]);
    for (int id : edges) {
        const edge *e = static_cast<const edge *>(entries[id].entity);
        for (int end = 0; end < 2; end++)
            if (std::find(vertices.begin(), vertices.end(), e->vertid[end]) == vertices.end())
                vertices.push_back(e->vertid[end]);
    }
    // Vertex loops come after, a repeat keeping its own slot.
    for (int k = 0; k < n; k++)
        if (f->edgeptr[k] < 0)
            vertices.push_back(-f->edgeptr[k]);
    int o = static_cast<int>(edges.size()), kv = static_cast<int>(vertices.size());
    auto edge_slot = [&](int id) {
        return t + 3 + o + static_cast<int>(std::find(edges.begin(), edges.end(), id) - edges.begin());
    };
    auto vertex_slot = [&](int id) {
        // The search stops at the first match, so every reference to a repeated vertex goes to its
        // first slot.
        return t + 3 + 2 * o + static_cast<int>(std::find(vertices.begin(), vertices.end(), id) - vertices.begin());
    };
    if (copy_gco_data_entity(entries, f->surfid, out, t + 2) != 0) {
        progress_error("Error trying to copy surface id %d for face id %d\n", f->surfid, face_id);
        sep_release(out, t, t + 3 + 2 * o + kv);
        return -1;
    }
    if (copy_gco_data_entity(entries, face_id, out, t + 1) != 0) {
        sep_release(out, t, t + 3 + 2 * o + kv);
        return -1;
    }
    face *nf = static_cast<face *>(out[t + 1].entity);
    nf->solid = t;
    nf->surfid = t + 2;
    // The copied face still holds source ids. Positive entries become edge slots, negative ones
    // keep their sign as vertex loops, and zeros stay.
    for (int k = 0; k < n; k++)
        if (nf->edgeptr[k] > 0)
            nf->edgeptr[k] = edge_slot(nf->edgeptr[k]);
        else if (nf->edgeptr[k] < 0)
            nf->edgeptr[k] = -vertex_slot(-nf->edgeptr[k]);
    for (int i = 0; i < o; i++) {
        const edge *e = static_cast<const edge *>(entries[edges[i]].entity);
        // Curves are copied once for each edge, so two edges on one curve end up with separate
        // copies and curve i belongs to edge i.
        if (copy_gco_data_entity(entries, e->curvid, out, t + 3 + i) != 0) {
            progress_error("Error trying to copy curve id %d for face id %d edge\n", e->curvid, face_id);
            sep_release(out, t, t + 3 + 2 * o + kv);
            return -1;
        }
        if (copy_gco_data_entity(entries, edges[i], out, t + 3 + o + i) != 0) {
            sep_release(out, t, t + 3 + 2 * o + kv);
            return -1;
        }
        edge *ne = static_cast<edge *>(out[t + 3 + o + i].entity);
        ne->curvid = t + 3 + i;
        // A seam has this face on both sides and keeps both links. Any other edge loses its
        // neighbour, which is not part of the new solid, and becomes one-sided.
        bool seam = e->nface == 2 && e->faceid[0] == e->faceid[1];
        ne->nface = seam ? 2 : 1;
        ne->faceid[0] = t + 1;
        ne->faceid[1] = seam ? t + 1 : 0;
        for (int end = 0; end < 2; end++)
            ne->vertid[end] = vertex_slot(e->vertid[end]);
    }
    for (int j = 0; j < kv; j++) {
        int slot = t + 3 + 2 * o + j;
        // A repeat gets a header of type 0 and no entity. It fills its place so that the slot
        // count and the positions after it still hold.
        bool repeat = std::find(vertices.begin(), vertices.begin() + j, vertices[j]) != vertices.begin() + j;
        if (repeat) {
            out[slot].header = create_entity_header(HEADER_FIELDS, 0, layer, 'm', 'y', 'n', 'g');
            continue;
        }
        if (copy_gco_data_entity(entries, vertices[j], out, slot) != 0) {
            sep_release(out, t, t + 3 + 2 * o + kv);
            return -1;
        }
        vertex *nv = static_cast<vertex *>(out[slot].entity);
        nv->solid = t;
        // The list is packed in place: edges outside this face are dropped and the rest renamed.
        // Of 5, 9 and 12 with 9 foreign, two slots remain and ncurves is 2. Since kept does not
        // pass k, no unread item is overwritten.
        int kept = 0;
        for (int k = 0; nv->edgelist != nullptr && k < nv->ncurves; k++)
            if (std::find(edges.begin(), edges.end(), nv->edgelist[k]) != edges.end())
                nv->edgelist[kept++] = edge_slot(nv->edgelist[k]);
        nv->ncurves = kept;
    }
    const int32_t nfaces[1] = {1}, faceid[1] = {t + 1};
    out[t].entity = create_bsolid(2400, 1, 1, nfaces, faceid);
    out[t].header = create_entity_header(HEADER_FIELDS, OPENSOL, layer, 'm', 'y', 'y', 'n');
    // The id comes from the source face, not from the source solid.
    out[t].he_id = entries[face_id].he_id;
    if (out[t].entity == nullptr || out[t].header == nullptr) {
        sep_release(out, t, t + 3 + 2 * o + kv);
        return -1;
    }
    return 3 + 2 * o + kv;
}

}  // namespace

// Checks that edges link back to the face, that their vertices link back to them and that each
// edge starts where the one before ended. Inside the loops a fault sets the result and the walk
// goes on, so one call logs every fault it meets.
int check_face_edge_links(gco_data *entries, int face_id)
{
    const face *f = sep_record<face>(entries, face_id, FACE);
    if (f == nullptr)
        return -1;
    if (f->ndom <= 0)
        return 0;
    if (f->nedges == nullptr || f->edgeptr == nullptr)
        return -1;
    int result = 0, position = 0;
    // The order in the step matters: first must advance by the count of the loop just done before
    // d moves on.
    for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++) {
        int m = f->nedges[d];
        auto dir = [&](int k) { return f->direction != nullptr ? f->direction[k] : 1; };
        int previous = 0;
        // The first edge is compared with the end of the last one, or of the entry before it when
        // the last gives no edge. For a loop of one edge this is the edge itself, which must then
        // be closed.
        for (int back : {first + m - 1, first + m - 2}) {
            if (back < first || (back == first + m - 2 && m < 2))
                break;
            const edge *e = f->edgeptr[back] > 0 ? sep_record<edge>(entries, f->edgeptr[back], EDGE) : nullptr;
            if (e != nullptr) {
                previous = sep_loop_end(e, dir(back));
                break;
            }
        }
        for (int k = first; k < first + m; k++, position++) {
            // Vertex loops and empty entries have no ends to compare and leave previous as it is,
            // while position still counts them.
            int id = f->edgeptr[k];
            if (id <= 0)
                continue;
            const edge *e = sep_record<edge>(entries, id, EDGE);
            if (e == nullptr) {
                progress_error("Error in face edge entity type\n");
                result = -1;
                continue;
            }
            // The second face link counts just when nface says it is in use.
            if (!(e->faceid[0] == face_id || (e->nface > 1 && e->faceid[1] == face_id))) {
                progress_error("Error - face id %d  edge %d (id %d) does not link to face\n", face_id, position, id);
                result = -1;
            }
            for (int end = 0; end < 2; end++) {
                int vid = e->vertid[end];
                const vertex *v = sep_record<vertex>(entries, vid, VERTEX);
                // The tests run from worst to mildest, so each vertex gives at most one message:
                // no usable id, no vertex there, or a vertex that does not list the edge.
                if (vid <= 0) {
                    progress_error("Error - face id %d edge %d (id %d) vertex %d (id %d) invalid\n", face_id, position,
                                   id, end, vid);
                    result = -1;
                } else if (v == nullptr) {
                    progress_error("Error - face id %d edge %d (id %d) vertex %d invalid\n", face_id, position, id,
                                   vid);
                    result = -1;
                } else if (!sep_lists(v, id)) {
                    progress_error("Error - face id %d edge %d (id %d) vertex %d does not link to edge\n", face_id,
                                   position, id, vid);
                    result = -1;
                }
            }
            // An edge with vertices 20 and 21 used backwards starts at 21 and ends at 20, so
            // previous must be 21 here and becomes 20 below.
            if (sep_loop_start(e, dir(k)) != previous) {
                progress_error("Error - face id %d edge (id %d) to previous edge vertex linkage error\n", face_id, id);
                result = -1;
            }
            previous = sep_loop_end(e, dir(k));
        }
    }
    return result;
}

int separate_brep_faces(gco_data *entries, int solid_id, gco_data **out, int *count)
{
    *out = nullptr;
    *count = 0;
    int type = sep_type(entries, solid_id);
    const brep *s = type == BREPSOL || type == OPENSOL ? static_cast<const brep *>(entries[solid_id].entity) : nullptr;
    if (s == nullptr)
        return -1;
    std::vector<int> faces;
    for (int k = 0, sh = 0; sh < s->nshells; sh++)
        for (int n = 0; n < s->nfaces[sh]; n++)
            faces.push_back(s->faceid[k++]);
    // The listing compares all pairs of entries and has no effect on the result, so it runs just
    // when debug output is on.
    if (g_run_log.progress_debug_enabled)
        sep_list_duplicates(entries, faces);
    long long size = 0;
    for (int face_id : faces) {
        const face *f = sep_record<face>(entries, face_id, FACE);
        int n = f != nullptr && f->edgeptr != nullptr ? face_entry_count(f) : 0;
        // Each edge use counts 3 for curve, edge and one vertex, a vertex loop counts 1, and each
        // face adds 3 for solid, face and surface.
        for (int k = 0; k < n; k++)
            size += f->edgeptr[k] > 0 ? 3 : (f->edgeptr[k] < 0 ? 1 : 0);
        size += 3;
    }
    // Edges that do not chain can bring two vertices each. Doubling covers that: n edge uses need
    // at most 3 + 4n slots and get 6 + 6n.
    size *= 2;
    gco_block block;
    init_gco_block(&block, -1);
    if (size > 0 && expand_gco_block(&block, static_cast<int32_t>(size)) != 0)
        return -1;
    int layer = entries[solid_id].header->layer_number;
    int t = 0, result = 0, k = 0;
    for (int sh = 0; sh < s->nshells; sh++) {
        bool shell_failed = false;
        for (int n = 0; n < s->nfaces[sh]; n++, k++) {
            int face_id = faces[k];
            const face *f = sep_record<face>(entries, face_id, FACE);
            // Once a copy has failed, the rest of that shell is passed over, but k still advances
            // so that the next shell starts at its own faces.
            if (shell_failed || f == nullptr || entries[face_id].he_id < 0)
                continue;
            // A face with broken links is left out without changing the result, so 0 can come with
            // fewer solids than the source has faces.
            if (check_face_edge_links(entries, face_id) != 0 || f->ndom <= 0)
                continue;
            int used = sep_face(entries, face_id, layer, block.gco_data, t);
            if (used < 0) {
                result = -1;
                // t has not moved, so the next shell writes into the slots just released.
                shell_failed = true;
                continue;
            }
            t += used;
        }
    }
    *out = block.gco_data;
    *count = t;
    // On -1 after a failed copy the finished solids are still handed out with their slot count, so
    // the caller has an array to release in that case too.
    return result;
}

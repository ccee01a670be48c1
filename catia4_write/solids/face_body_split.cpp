// The split of a solid into face bodies; see face_body_split.h.
#include "catia4_write/solids/face_body_split.h"

#include "brep/split/topology_edits.h"
#include "brep/check/vertex_reposition.h"
#include "brep/prep/face_separation.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"

#include <cstdlib>
#include <vector>

namespace {

// Splits a solid in passes whose order matters: check every face, grow the store, append all
// bodies, edge copies and vertex copies, then relink the faces to them. The passes share the tg_id
// field of the store entries: on a face it holds the body's id, on an edge the id of its copy, on
// a vertex the next instance in a chain, and -1 means none. Copying leaves the original links and
// face counts alone, because the vertex count reads them. Only the last passes change them, and
// the outer entry point removes what was appended when a pass fails.
template <class T>
T *rec(gco_block *store, int id)
{
    return static_cast<T *>(store->gco_data[id].entity);
}

// Room for `count` more entries, checked before every append: the estimate
// made at the start is only a first growth.
int room_for(gco_block *store, int count)
{
    // Returns without growing when the entries fit exactly. Growth may move gco_data, so callers
    // look up entries again by id after this call.
    if (store->num_ents + count <= store->capacity)
        return 0;
    if (reserve_gco_entries(store, count) == 0)
        return 0;
    progress_error("Error in processing - insufficient memory\n");
    return -3;
}

// Appends an entry holding the record with the header given (owned from
// here on). Its id.
int append_entry(gco_block *store, int type, void *record, entity_header *header, int he_id)
{
    // The caller must have made room first; nothing here checks capacity.
    const int id = store->num_ents++;
    gco_data &d = store->gco_data[id];
    d.he_id = he_id;
    d.tg_id = -1;
    d.header = header;
    d.relations = nullptr;
    d.attributes = nullptr;
    d.entity = record;
    if (d.header)
        d.header->entity_type = char(type);
    return id;
}

int copy_shared_edge(gco_block *store, int F, int e)
{
    // Two entries are needed, one for the edge and one for its curve, which must end up side by
    // side.
    if (room_for(store, 2) != 0)
        return -3;
    edge *E = rec<edge>(store, e);
    edge *copy = copy_edge(&E);
    entity_header *h = copy_entity_header(&store->gco_data[e].header);
    if (!copy || !h) {
        free_edge(&copy);
        free_entity_header(&h);
        return -3;
    }
    const int d = store->num_ents;
    // The curve's id is set before the curve exists: it goes into the entry right after the edge,
    // d + 1.
    copy->curvid = d + 1;
    copy->nface = 1;
    copy->faceid[0] = F;
    copy->faceid[1] = -1;
    append_entry(store, EDGE, copy, h, store->gco_data[e].he_id);
    const int curve = E->curvid;
    if (copy_gco_data_entity(store->gco_data, curve, store->gco_data, d + 1) != 0)
        return -4;
    // The curve is counted only once its copy has succeeded, so after a -4 the rollback loop does
    // not reach the unfilled entry.
    store->num_ents = d + 2;
    store->gco_data[d + 1].tg_id = -1;
    store->gco_data[e].tg_id = d;
    store->gco_data[curve].tg_id = d + 1;
    return 0;
}

// k - 1 copies of the vertex chained from it, k the faces round it.
int copy_vertex_instances(gco_block *store, int v)
{
    const vertex *V = rec<vertex>(store, v);
    // Each edge counts once per face using it, and a face round the corner uses two edges there,
    // so half the sum is the number of faces. At a cube corner three edges of two faces give 6, so
    // k = 3 and two copies are made; on an open border 2 + 1 + 1 = 4 gives k = 2.
    int sum = 0;
    for (int i = 0; i < V->ncurves; i++)
        if (topology_entry_type(store->gco_data, store->num_ents, V->edgelist[i]) == EDGE)
            sum += rec<edge>(store, V->edgelist[i])->nface;
    const int k = sum > 2 ? sum / 2 : 0;
    int last = v;
    for (int c = 1; c < k; c++) {
        if (room_for(store, 1) != 0)
            return -3;
        vertex *src = rec<vertex>(store, v);
        vertex *copy = copy_vertex(&src);
        entity_header *h = copy_entity_header(&store->gco_data[v].header);
        if (!copy || !h) {
            free_vertex(&copy);
            free_entity_header(&h);
            return -3;
        }
        const int id = append_entry(store, VERTEX, copy, h, store->gco_data[v].he_id);
        // Linked at the tail, so the chain runs v, first copy, second copy, and the newest entry
        // keeps -1 as its end.
        store->gco_data[last].tg_id = id;
        last = id;
    }
    return 0;
}

// The last instance of the vertex's chain taken off it, or the vertex.
int take_instance(gco_block *store, int v)
{
    // With a chain v, a, b, successive calls give b, a and then v itself, so the original vertex
    // serves the last corner to ask.
    int prev = v, at = store->gco_data[v].tg_id;
    if (at < 0)
        return v;
    while (store->gco_data[at].tg_id >= 0) {
        prev = at;
        at = store->gco_data[at].tg_id;
    }
    store->gco_data[prev].tg_id = -1;
    return at;
}

// The previous positive entry before `pos` in the domain first .. first +
// count - 1, going round; pos itself for a domain of one edge.
int previous_positive(const face *f, int first, int count, int pos)
{
    for (int s = 1; s < count; s++) {
        // Adding count before the remainder keeps the value from going negative: with first 4,
        // count 4 and pos 4, step 1 gives 4 + 3 % 4 = 7, the last entry of the domain.
        const int q = first + (pos - first - s + count) % count;
        if (f->edgeptr[q] > 0)
            return q;
    }
    return pos;
}

}  // namespace

int split_solid_to_face_bodies(gco_block *store, int solid)
{
    const int type = store ? topology_entry_type(store->gco_data, store->num_ents, solid) : -1;
    if (type != BREPSOL && type != OPENSOL)
        return -1;
    const brep *S = rec<brep>(store, solid);
    const std::vector<int> faces(S->faceid, S->faceid + brep_face_total(S));
    // All faces are checked before anything is changed, so -2 leaves the store as it was.
    for (int F : faces)
        if (check_face_edge_links(store->gco_data, F) != 0)
            return -2;
    // For a cube of six four-edged faces this gives 6 * (1 + 4 * 3) = 78, while the split appends
    // 5 bodies, 24 edge and curve entries and 16 vertices, 45 in all.
    int estimate = 0;
    for (int F : faces) {
        const face *f = rec<face>(store, F);
        estimate += 1;
        for (int i = 0, n = face_entry_count(f); i < n; i++)
            estimate += (f->edgeptr[i] != 0) + 2 * (f->edgeptr[i] > 0);
    }
    if (store->num_ents + estimate > store->capacity && expand_gco_block(store, estimate) != 0) {
        progress_error("Error in processing - insufficient memory\n");
        return -3;
    }
    // Old tg_id values must go first: a leftover value of 0 or more would read as an edge already
    // copied or a vertex already chained.
    for (int F : faces) {
        store->gco_data[F].tg_id = -1;
        const face *f = rec<face>(store, F);
        for (int i = 0, n = face_entry_count(f); i < n; i++) {
            if (f->edgeptr[i] <= 0)
                continue;
            const edge *e = rec<edge>(store, f->edgeptr[i]);
            store->gco_data[f->edgeptr[i]].tg_id = -1;
            store->gco_data[e->curvid].tg_id = -1;
            store->gco_data[e->vertid[0]].tg_id = -1;
            store->gco_data[e->vertid[1]].tg_id = -1;
        }
    }
    for (size_t i = 0; i < faces.size(); i++) {
        const int F = faces[i];
        int body = solid;
        if (i > 0) {
            if (room_for(store, 1) != 0)
                return -3;
            const int32_t one = 1, fid = F;
            brep *b = create_bsolid(2400, 1, 1, &one, &fid);
            const entity_header *sh = store->gco_data[solid].header;
            entity_header *h = create_entity_header(HEADER_FIELDS, OPENSOL, sh->layer_number, 'm', 'y', 'y', 'n');
            if (!b || !h) {
                free_bsolid(&b);
                free_entity_header(&h);
                return -3;
            }
            body = append_entry(store, OPENSOL, b, h, store->gco_data[F].he_id);
        }
        store->gco_data[F].tg_id = body;
        for (int k = 0; k < face_entry_count(rec<face>(store, F)); k++) {
            const int e = rec<face>(store, F)->edgeptr[k];
            // A shared edge is copied once, by the first face that meets it; the second face finds
            // tg_id set and will keep the original.
            if (e <= 0 || rec<edge>(store, e)->nface != 2 || store->gco_data[e].tg_id >= 0)
                continue;
            const int status = copy_shared_edge(store, F, e);
            if (status != 0)
                return status;
        }
        for (int k = 0; k < face_entry_count(rec<face>(store, F)); k++) {
            const int e = rec<face>(store, F)->edgeptr[k];
            if (e <= 0)
                continue;
            for (int end = 0; end < 2; end++) {
                const int v = rec<edge>(store, e)->vertid[end];
                // A vertex that already has a chain is skipped, otherwise every further edge or
                // face meeting it would add more instances.
                if (store->gco_data[v].tg_id < 0 && copy_vertex_instances(store, v) != 0)
                    return -3;
            }
        }
    }
    // The face list is left alone: its first entry is already the face this body keeps.
    brep *own = rec<brep>(store, solid);
    store->gco_data[solid].header->entity_type = OPENSOL;
    own->nshells = 1;
    own->nfaces[0] = 1;
    for (int F : faces) {
        face *f = rec<face>(store, F);
        f->solid = store->gco_data[F].tg_id;
        for (int k = 0, n = face_entry_count(f); k < n; k++) {
            const int e = f->edgeptr[k];
            edge *E = e > 0 ? rec<edge>(store, e) : nullptr;
            // Faces come in the same order as in the copying pass, so the first one takes the copy
            // made for it. The original then drops to one face, and the second face passes over it
            // here. An edge used twice by one face gets the copy at its first entry and the
            // original at the second.
            if (!E || E->nface != 2)
                continue;
            f->edgeptr[k] = store->gco_data[e].tg_id;
            if (E->faceid[0] == F)
                E->faceid[0] = E->faceid[1];
            E->faceid[1] = -1;
            E->nface = 1;
        }
    }
    const double units = effective_units_factor(translator_options.units_factor);
    for (int F : faces) {
        face *f = rec<face>(store, F);
        // The offset must advance before d does, as it reads the count of the domain just
        // finished; a negative count adds nothing.
        for (int d = 0, first = 0; d<f->ndom; first += f->nedges[d]> 0 ? f->nedges[d] : 0, d++) {
            const int count = f->nedges[d] > 0 ? f->nedges[d] : 0;
            for (int k = first; k < first + count; k++) {
                const int u = f->edgeptr[k];
                if (u <= 0)
                    continue;
                const int hpos = previous_positive(f, first, count, k);
                const int h = f->edgeptr[hpos];
                edge *U = rec<edge>(store, u), *H = rec<edge>(store, h);
                // The side is the end where the loop enters the edge, so each corner is handled
                // once, from the edge that leaves it.
                const int side = f->direction[k] > 0 ? 0 : 1;
                const int v = U->vertid[side];
                const int inst = take_instance(store, v);
                U->vertid[side] = inst;
                // A loop of a single edge starts and ends at the same corner, so both ends take
                // the one instance.
                if (h == u) {
                    U->vertid[1 - side] = inst;
                } else {
                    for (int32_t &x : H->vertid)
                        if (x == v) {
                            x = inst;
                            // Only one end is replaced, since the other may carry the same vertex
                            // id and still await its own instance.
                            break;
                        }
                }
                vertex *I = rec<vertex>(store, inst);
                int32_t *list = static_cast<int32_t *>(realloc(I->edgelist, 2 * sizeof(int32_t)));
                // A failed realloc leaves the old list in place, still owned by the vertex.
                if (!list)
                    return -3;
                list[0] = u;
                list[1] = h;
                I->edgelist = list;
                I->ncurves = 2;
                I->solid = f->solid;
                reposition_vertex_on_edges(store->gco_data, store->num_ents, inst, 1e-4 / units);
            }
        }
    }
    return 0;
}

int split_solid_for_sew(gco_block *store, int solid)
{
    if (!store)
        return -1;
    // Taken before the split, this marks where the appended entries begin; they are contiguous
    // from here to num_ents. For -1 and -2 nothing was appended and the loop deletes nothing.
    const int before = store->num_ents;
    const int status = split_solid_to_face_bodies(store, solid);
    if (status != 0) {
        for (int id = before; id < store->num_ents; id++)
            delete_gco_entity(store->gco_data, id);
        store->num_ents = before;
    }
    return status;
}

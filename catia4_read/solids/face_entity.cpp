// RD_face_entity_CATIA: a stand-alone CATIA V4 face as a one-face open
// solid, with its loop repairs.
#include "catia4_read/solids/face_entity.h"

#include "brep/check/double_edges.h"
#include "catia4_read/solids/face_reader.h"
#include "catia4_read/solids/surface_check_points.h"
#include "catia4_read/solids/vertex_reconcile.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/services/edge_curve_pcurves.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "catia4_read/file/element_id_map.h"

namespace {

// Guards the casts below: the id must lie in 1 .. ngco - 1, so slot 0 is refused, and the entry
// needs both a header of the asked type and a record.
bool entry_is(const gco_data *entries, int ngco, int id, int type)
{
    return id > 0 && id < ngco && entries[id].header && entries[id].header->entity_type == type && entries[id].entity;
}

// The element an entry was read from, when the map names that entry for
// it; entries made from others (he_id a gco id, or 0) have none: 0.
int own_map_element(const gco_data *entries, int id, const cat_id_map *gco_ids)
{
    const int element = entries[id].he_id;
    // The map has to name this same entry back. A gap edge carries the he_id of its neighbour, for
    // instance, and gets 0 here, so moving or freeing it leaves the neighbour's map entry alone.
    if (!gco_ids || element <= 0 || element >= cat_id_bound(gco_ids) || cat_id_of(gco_ids, element) != id)
        return 0;
    return element;
}

// The slot stays in the array and is only marked free; closing the holes is the work of
// keep_free_standing. The old he_id is lost here, so whatever must be cleared in the map has to be
// cleared before the call.
void free_entry(gco_data *entries, int id)
{
    delete_gco_entity(entries, id);
    entries[id].he_id = GCO_ID_FREE;
    entries[id].tg_id = 0;
}

// Moves the free-standing entries of [first + 1, end) down from slot first,
// in order, and frees the others; returns the slot after the last moved.
int keep_free_standing(gco_data *entries, int first, int end, cat_id_map *gco_ids)
{
    // Slot first is overwritten without being freed, so it must hold nothing on entry. With first
    // 10, end 14 and usage 'n' on 11 and 13, entry 11 goes to 10, 12 is freed, 13 goes to 11, and
    // 12 is returned as the new entry count.
    int to = first;
    for (int id = first + 1; id < end; ++id) {
        // An entry without a header cannot be marked free-standing and goes the same way as one
        // the face owned.
        if (!entries[id].header || entries[id].header->usage != 'n') {
            if (const int element = own_map_element(entries, id, gco_ids))
                set_cat_id(gco_ids, element, -1);
            free_entry(entries, id);
            continue;
        }
        // The map is turned to the new slot before the move, because the lookup needs the entry
        // still in place under its old id.
        if (const int element = own_map_element(entries, id, gco_ids))
            set_cat_id(gco_ids, element, to);
        entries[to] = entries[id];
        // The copy above is shallow, so the old slot gives up its pointers and each record keeps
        // one owner. The target lies below id throughout, since to starts one lower and advances
        // no faster.
        entries[id] = gco_data{GCO_ID_FREE, 0, nullptr, nullptr, nullptr, nullptr};
        progress_read_ents("Entity with gco_id %d moved to gco_id %d\n", id, to);
        ++to;
    }
    return to;
}

// The face's edges, vertices and record freed, its base surface and edge
// curves kept as free-standing geometry.
void take_face_apart(gco_data *entries, int ngco, int face_id, int jent, cat_id_map *gco_ids)
{
    face *f = static_cast<face *>(entries[face_id].entity);
    if (entries[f->surfid].header && f->surfid > 0 && f->surfid < ngco)
        entries[f->surfid].header->usage = 'n';
    int total = 0;
    // The loops lie one behind the other in edgeptr, so the sum of their counts covers the whole
    // list.
    for (int d = 0; d < f->ndom; ++d)
        total += f->nedges[d];
    for (int k = 0; k < total; ++k) {
        const int e = f->edgeptr[k];
        // Positions that name a vertex (negative) or nothing (0) are passed over.
        if (!entry_is(entries, ngco, e, EDGE))
            continue;
        const edge *ed = static_cast<const edge *>(entries[e].entity);
        if (ed->curvid > 0 && ed->curvid < ngco && entries[ed->curvid].header)
            entries[ed->curvid].header->usage = 'n';
        // Neighbouring edges share vertices, so each end is tested again before it is freed.
        for (int end = 0; end < 2; ++end)
            if (entry_is(entries, ngco, ed->vertid[end], VERTEX))
                free_entry(entries, ed->vertid[end]);
        if (const int element = own_map_element(entries, e, gco_ids))
            set_cat_id(gco_ids, element, -1);
        free_entry(entries, e);
    }
    free_entry(entries, face_id);
    entries[face_id].he_id = 0;
    // Cleared directly, since the face's he_id has just been overwritten and own_map_element could
    // no longer find the element.
    if (gco_ids && jent > 0 && jent < cat_id_bound(gco_ids))
        set_cat_id(gco_ids, jent, -1);
}

// The vertex at which position k's edge ends (starts, with at_start) in
// loop direction; a vertex position names its vertex; -1 for none.
int loop_vertex(const gco_data *entries, int ngco, const face *f, int k, bool at_start)
{
    const int e = f->edgeptr[k];
    if (e < 0)
        return -e;
    if (!entry_is(entries, ngco, e, EDGE))
        return -1;
    const edge *ed = static_cast<const edge *>(entries[e].entity);
    // A direction below 1 means the edge is walked against its own sense. Walked forward, it ends
    // at vertid[1] and starts at vertid[0]; walked backward, the two change places.
    const bool reversed = f->direction[k] < 1;
    return (reversed != at_start) ? ed->vertid[0] : ed->vertid[1];
}

// One gap edge at position k (loop positions first .. first + n - 1).
// 0 made or left as it is; -1 on an evaluation or store failure.
int add_gap_edge(gco_block *store, int face_id, int first, int n, int k, double tol)
{
    // Fills an empty loop position in place: the vertex A before the gap moves to the start of the
    // position's curve, a new vertex v goes to its end, a new edge e joins them, and the next edge
    // N then starts at v. The number of loop positions stays the same.
    gco_data *entries = store->gco_data;
    face *f = static_cast<face *>(entries[face_id].entity);
    pcurve *uv = f->edgecurve ? f->edgecurve[k] : nullptr;
    if (!uv)
        return 0;
    double ends[6], P[6];
    if (get_pcurve_end_points(uv, ends) != 0)
        return -1;
    // The end points are two x, y, z triples, of which the first two values are u and v; the third
    // is skipped.
    const double uvs[4] = {ends[0], ends[1], ends[3], ends[4]};
    if (eval_gco_surface(entries, f->surfid, 2, uvs, P) != 0)
        return -1;
    double d2 = 0;
    for (int c = 0; c < 3; ++c)
        d2 += (P[3 + c] - P[c]) * (P[3 + c] - P[c]);
    // Squares are compared, which saves the root. Ends no farther apart than tol are one point in
    // space, and the position stays collapsed.
    if (d2 <= tol * tol)
        return 0;
    const int ngco = store->num_ents;
    // Neighbours wrap round inside this loop. With first 4 and n 3, position 4 has 6 before it and
    // position 6 has 4 after it.
    const int prev = k == first ? first + n - 1 : k - 1, next = k == first + n - 1 ? first : k + 1;
    const int A = loop_vertex(entries, ngco, f, prev, false);
    const int N = f->edgeptr[next];
    // A gap beside another empty position has no vertex or edge to tie to and is left as it is.
    if (!entry_is(entries, ngco, A, VERTEX) || !entry_is(entries, ngco, N, EDGE))
        return 0;
    pcurve *curve = nullptr;
    // The 3D curve is made before the store is touched, so a failure here leaves nothing to undo.
    if (uv_curve_to_pcurve(uv, &entries[f->surfid], tol, &curve) != 0 || !curve)
        return 0;
    // Until it is put into its entry the curve belongs to this function, hence the free when there
    // is no room.
    if (reserve_cat_entries(store, 3) < 0) {
        free_pcurve(&curve);
        return -1;
    }
    // The reservation may move the entry array, so the pointers taken before it are not used
    // again.
    entries = store->gco_data;
    f = static_cast<face *>(entries[face_id].entity);
    const int e = ngco, v = ngco + 1, c = ngco + 2;
    vertex *a = static_cast<vertex *>(entries[A].entity);
    for (int i = 0; i < 3; ++i)
        a->org[i] = P[i];
    // N no longer starts at A, so e takes its place in A's edge list. The search stops at the
    // first match: in a loop of two positions N is also the edge before the gap, and a second
    // listing of it must stay.
    for (int i = 0; i < a->ncurves; ++i)
        if (a->edgelist[i] == N) {
            a->edgelist[i] = e;
            break;
        }
    edge *ne = static_cast<edge *>(entries[N].entity);
    // The start of N in loop direction is vertid[1] when N is walked backward, else vertid[0].
    ne->vertid[f->direction[next] < 1 ? 1 : 0] = v;
    const int32_t v_edges[2] = {e, N}, e_faces[1] = {face_id}, e_verts[2] = {A, v};
    entries[v].entity = create_vertex(2300, P + 3, a->solid, 2, v_edges);
    entries[e].entity = create_edge(2200, c, 1, e_faces, e_verts);
    entries[c].entity = curve;
    entries[e].header = copy_entity_header(&entries[N].header);
    entries[v].header = copy_entity_header(&entries[A].header);
    // The curve borrows a vertex header, so its entity type has to be set to PCURVE further down.
    entries[c].header = copy_entity_header(&entries[A].header);
    for (int id : {e, v, c}) {
        entries[id].he_id = 0;
        entries[id].tg_id = 0;
        entries[id].attributes = nullptr;
        entries[id].relations = nullptr;
    }
    entries[e].he_id = entries[N].he_id;
    if (entries[c].header)
        entries[c].header->entity_type = PCURVE;
    // The count goes up only when all three entries are filled; each earlier return leaves it as
    // it was.
    store->num_ents = ngco + 3;
    f->edgeptr[k] = e;
    // The new edge was made from A to v, which is the way the loop runs, so its sense is forward.
    f->direction[k] = 1;
    // Comes last, when the edge list, the edge ends and the loop position already name the new
    // entries.
    reconcile_vertex(entries, A);
    reconcile_vertex(entries, v);
    return 0;
}

// Five MPROPS values from the face reader's sums, when it found an area.
void add_open_solid_mprops(gco_data *entries, int solid, int jent, const double accum[5])
{
    // The caller starts the area at -1, so a face without mass properties stops here, and the
    // divisions below cannot meet a zero area.
    if (accum[1] <= 0)
        return;
    const double a = accum[1];
    // The last three sums are weighted by area, so dividing gives the centre: an area of 4 and a
    // sum of 12 put it at 3.
    const double values[5] = {accum[0], a, accum[2] / a, accum[3] / a, accum[4] / a};
    add_double_arr_attribute(entries, solid, ATTR_MPROPS, "MPROPS", 5, values);
    progress_read_ents("Validation props for face catia id %d\n", jent);
    progress_read_ents("    Surface Area %g\n", a);
    progress_read_ents("    X c.o.g.     %g\n", values[2]);
    progress_read_ents("    Y c.o.g.     %g\n", values[3]);
    progress_read_ents("    Z c.o.g.     %g\n", values[4]);
}
}  // namespace

// Has to run before free_item_entries on the same range, since that overwrites the he_id by which
// an entry's element is found.
void forget_item_ids(const gco_data *entries, int first, int end, cat_id_map *gco_ids)
{
    for (int id = first; id < end; ++id)
        if (const int element = own_map_element(entries, id, gco_ids))
            set_cat_id(gco_ids, element, -1);
}

// Leaves the element map alone and does not lower the store's entry count; both are up to the
// caller.
void free_item_entries(gco_data *entries, int first, int end)
{
    for (int id = first; id < end; ++id)
        if (entries[id].header || entries[id].entity)
            free_entry(entries, id);
        else
            entries[id].he_id = GCO_ID_FREE;
}

int split_single_edge_loops(gco_block *store, int face_id)
{
    const face *f = static_cast<const face *>(store->gco_data[face_id].entity);
    int single = 0;
    // Counts the loops first, so a face without a single-edge loop returns with no reservation.
    // Two such loops ask for room for six entries.
    for (int d = 0; d < f->ndom; ++d)
        single += f->nedges[d] == 1 ? 1 : 0;
    if (single == 0)
        return 0;
    // Room first, through the reader's growth, so that the split never
    // grows the store behind the drafts' view masks.
    if (reserve_cat_entries(store, 3 * single) < 0)
        return -1;
    return split_single_edge_faces(store, face_id) == 0 ? 0 : -1;
}

int add_face_gap_edges(gco_block *store, int face_id, double tol)
{
    int first = 0;
    for (int d = 0;; ++d) {
        // The face is looked up anew for each loop and position, because add_gap_edge may grow the
        // store. The loop bounds stay valid, as a gap edge fills its position and inserts none.
        const face *f = static_cast<const face *>(store->gco_data[face_id].entity);
        if (d >= f->ndom)
            break;
        const int n = f->nedges[d];
        for (int k = first; k < first + n; ++k)
            if (static_cast<const face *>(store->gco_data[face_id].entity)->edgeptr[k] == 0 &&
                add_gap_edge(store, face_id, first, n, k, tol) != 0)
                return -1;
        first += n > 0 ? n : 0;
    }
    return 0;
}

int RD_face_entity_CATIA(int model, int jent, int lmat, int lay, cat_id_map *gco_ids, gco_block *store)
{
    // The solid's slot is taken before anything of the face is read, which puts the solid ahead of
    // its parts in the store.
    const int first = reserve_cat_entry(store);
    if (first < 0)
        return FACE_NO_MEMORY;
    store->gco_data[first] = gco_data{GCO_ID_FREE, 0, nullptr, nullptr, nullptr, nullptr};
    store->num_ents = first + 1;
    // item_start is shared with the face reader, which compares ids with it to tell this item's
    // entries from those read earlier. Each way out below this line moves it on to the new end of
    // the store.
    item_start = first;
    double accum[5] = {0, -1, 0, 0, 0};
    const int result = RD_face_CATIA(model, jent, lmat, lay, first, gco_ids, store, accum);
    if (result < 0) {
        const int end = store->num_ents;
        // With no entry beyond the solid's own slot the count simply goes back; otherwise the
        // free-standing geometry closes up from that slot.
        store->num_ents = end > first + 1 ? keep_free_standing(store->gco_data, first, end, gco_ids) : first;
        item_start = store->num_ents;
        return result;
    }
    // The reader does not return the face's slot; it leaves it in the map under jent, and the type
    // test below confirms it.
    const int face_id = gco_ids && jent < cat_id_bound(gco_ids) ? cat_id_of(gco_ids, jent) : -1;
    if (!entry_is(store->gco_data, store->num_ents, face_id, FACE)) {
        store->num_ents = keep_free_standing(store->gco_data, first, store->num_ents, gco_ids);
        item_start = store->num_ents;
        return -1;
    }
    if (result == 0) {
        // The tolerance is scaled to the units of the store: a factor of 1000 gives 1e-7.
        const double tol = 1e-4 / effective_units_factor(translator_options.units_factor);
        int repair = split_single_edge_loops(store, face_id);
        // The gap repair runs second, over the loop counts as the split leaves them.
        if (repair == 0)
            repair = add_face_gap_edges(store, face_id, tol);
        if (repair != 0) {
            progress_error("Error: in face processing - geometry will be saved\n");
            // The order matters: this call marks the geometry 'n', and the sweep after it frees
            // whatever lacks that mark.
            take_face_apart(store->gco_data, store->num_ents, face_id, jent, gco_ids);
            store->num_ents = keep_free_standing(store->gco_data, first, store->num_ents, gco_ids);
            item_start = store->num_ents;
            return -1;
        }
    }
    // Read again, since either repair may have grown the store.
    gco_data *entries = store->gco_data;
    const int32_t nfaces[1] = {1}, faceid[1] = {face_id};
    // The reserved slot is filled only here, past the last failure, because keep_free_standing
    // relies on finding it empty.
    entries[first].entity = create_bsolid(2400, 1, 1, nfaces, faceid);
    entries[first].header = create_entity_header(HEADER_FIELDS, OPENSOL, lay, 'm', 'y', 'y', 'n');
    entries[first].he_id = result == 0 ? jent : 0;
    progress_read_ents("  face catia id %d gco tsurf id %d\n", jent, first);
    // Until now the map named the face for jent; from here it names the solid, although the face
    // entry still carries jent as its he_id.
    set_cat_id(gco_ids, jent, first);
    if (result == 0) {
        if (translator_options.surf_check)
            check_face_surface_facets(model, entries, face_id);
        if (translator_options.mprops)
            add_open_solid_mprops(entries, first, jent, accum);
    }
    item_start = store->num_ents;
    return result;
}

// Face assembly of faces read from CATIA V4.
#include "catia4_read/solids/face_assembly.h"

#include "catia4_read/solids/face_loop_check.h"
#include "catia4_read/solids/loop_ends.h"
#include "catia4_read/solids/uv_curve_links.h"
#include "catia4_read/solids/vertex_reconcile.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {

// The result lies between 0 and 65535, so counts read with it are never negative.
int be16(const unsigned char *p)
{
    return (p[0] << 8) | p[1];
}

// The override needs both a solid id of 0 or more and the exact environment value.
bool failures_allowed(int solid_id)
{
    if (solid_id < 0)
        return false;
    const char *value = getenv("QX_ALLOW_CATIA_FACE_FAILURE");
    return value && std::strcmp(value, "READ_FACE") == 0;
}

// Until create_face_edges runs, an entry typed EDGE in its header holds a PCURVE record. This
// tells the two stages apart: once the edge record is in place the result is null.
pcurve *uv_curve_of(gco_data *entries, int id)
{
    if (id <= 0 || !entries[id].header || entries[id].header->entity_type != EDGE || !entries[id].entity)
        return nullptr;
    pcurve *pc = static_cast<pcurve *>(entries[id].entity);
    return pc->ent_type == PCURVE ? pc : nullptr;
}

void forget_element(gco_data *entries, int id, cat_id_map *gco_ids)
{
    int element = entries[id].he_id;
    if (gco_ids && element > 0 && element < cat_id_bound(gco_ids))
        set_cat_id(gco_ids, element, -1);
}

// The face is not made: its edge entries lose their records (the face owns
// the u,v curves and frees them with itself; edge records already made are
// freed) and their map entries.
void abandon_face(face **f, gco_data *entries, cat_id_map *gco_ids)
{
    int n = face_entry_count(*f);
    for (int i = 0; i < n; i++) {
        int id = (*f)->edgeptr[i];
        if (id <= 0 || !entries[id].header || entries[id].header->entity_type != EDGE)
            continue;
        // An entry still pointing at the face's own u,v curve is only cleared here, because
        // free_face releases that curve; freeing it here as well would free it twice.
        if (entries[id].entity && entries[id].entity != (*f)->edgecurve[i] &&
            static_cast<edge *>(entries[id].entity)->ent_type == EDGE) {
            edge *e = static_cast<edge *>(entries[id].entity);
            free_edge(&e);
        }
        entries[id].entity = nullptr;
        forget_element(entries, id, gco_ids);
    }
    free_face(f);
}

// A face refused before its record exists: the edge entries give up their
// u,v curves and their map entries.
int refuse_edges(const int32_t *edge_ids, int n, gco_data *entries, cat_id_map *gco_ids)
{
    for (int i = 0; i < n; i++) {
        int id = edge_ids[i];
        // Entries whose curve was already dropped give null here and are skipped, so a refusal
        // half way through the loops frees nothing twice.
        if (pcurve *uv = uv_curve_of(entries, id)) {
            free_pcurve(&uv);
            entries[id].entity = nullptr;
            forget_element(entries, id, gco_ids);
        }
    }
    return -1;
}

void report_no_outer_edges(void)
{
    progress_error("Error: Degenerate face found with no external edges\n");
    progress_error("        Please send the model to Quillon Solutions support\n");
    progress_error("        (the support address is in the installation notes)\n");
}

}  // namespace

int create_face_edges(int count, face *f, int face_slot, gco_data *entries)
{
    for (int i = 0; i < count; i++) {
        int id = f->edgeptr[i];
        if (id <= 0)
            continue;
        int surface = 0, curve = 0;
        get_uv_curve_links(f->edgecurve[i], &surface, &curve);
        if (curve == 0) {
            entries[id].he_id = 0;
            f->edgeptr[i] = 0;
            continue;
        }
        const int32_t faces[2] = {face_slot, -1}, vertices[2] = {-1, -1};
        edge *e = create_edge(2200, curve, 1, faces, vertices);
        // On failure the earlier entries already hold edge records; the caller must run
        // abandon_face to free them.
        if (!e)
            return -1;
        // The u,v curve is not lost when the entry's pointer is replaced: f->edgecurve still holds
        // it.
        entries[id].entity = e;
    }
    return 0;
}

// Works in two stages that differ in ownership. Until create_face succeeds the entries own the u,v
// curves and a failure goes through refuse_edges; afterwards the face owns them and a failure goes
// through abandon_face. *ngco is written only on success, so a failed face leaves the slot count
// as it was.
int build_catia_face(const unsigned char *desc, size_t desc_bytes, int *ngco, int layer, int solid_id,
                     const int32_t *edge_ids, int nedge_ids, gco_data *entries, int capacity, cat_id_map *gco_ids)
{
    const bool allowed = failures_allowed(solid_id);
    if (!entries || !ngco)
        return -1;
    if (!desc || desc_bytes < 2 || !edge_ids) {
        progress_error("Error: face loop table not read\n");
        return edge_ids ? refuse_edges(edge_ids, nedge_ids, entries, gco_ids) : -1;
    }
    int nloops = be16(desc);
    // The table takes one word for the number of loops and one per loop: 3 loops need 8 bytes.
    if (desc_bytes < 2 * static_cast<size_t>(nloops + 1)) {
        progress_error("Error: face loop table of %d loops runs past its description\n", nloops);
        return refuse_edges(edge_ids, nedge_ids, entries, gco_ids);
    }
    // The edges of each loop, those without a 3D curve dropped.
    std::vector<std::vector<int>> loops;
    int taken = 0, kept = 0;
    bool outer_empty = true;
    for (int l = 0; l < nloops; l++) {
        int count = be16(desc + 2 * (l + 1));
        if (count == 0)
            continue;
        // Checked before edge_ids is indexed, since the counts come from the file.
        if (taken + count > nedge_ids) {
            progress_error("Error: face loop table names %d edges, %d were read\n", taken + count, nedge_ids);
            return refuse_edges(edge_ids, nedge_ids, entries, gco_ids);
        }
        std::vector<int> ids;
        for (int i = 0; i < count; i++) {
            int id = edge_ids[taken + i];
            pcurve *uv = uv_curve_of(entries, id);
            if (!uv) {
                progress_error("Error: face edge entry %d holds no u,v curve\n", id);
                return refuse_edges(edge_ids, nedge_ids, entries, gco_ids);
            }
            // The entry's type and record are cleared at once, so that a later refusal passes over
            // it.
            if (uv->curve_link == 0) {
                entries[id].he_id = -1;
                entries[id].header->entity_type = 0;
                free_pcurve(&uv);
                entries[id].entity = nullptr;
                continue;
            }
            ids.push_back(id);
        }
        taken += count;
        if (loops.empty())
            outer_empty = ids.empty();
        // The first loop with a nonzero count is kept even when all its edges were dropped. It
        // holds the outer place, so an inner loop is not taken for the outer one; ndom leaves it
        // out.
        if (!ids.empty() || loops.empty())
            loops.push_back(ids);
        kept += static_cast<int>(ids.size());
    }
    int ndom = 0;
    for (const auto &l : loops)
        ndom += l.empty() ? 0 : 1;
    int room = 2 * (kept > 0 ? kept : 1);
    face *f = create_face(2100, solid_id, 0, ndom, room, 1);
    if (!f) {
        progress_error("Error: Failure to allocate memory for face read\n");
        return refuse_edges(edge_ids, nedge_ids, entries, gco_ids);
    }
    int pos = 0, d = 0;
    for (const auto &l : loops) {
        if (l.empty())
            continue;
        f->nedges[d++] = static_cast<int32_t>(l.size());
        for (int id : l) {
            f->edgeptr[pos] = id;
            f->edgecurve[pos] = uv_curve_of(entries, id);
            // Each edge starts as forward; the sign is read again after check_face_loops to choose
            // start and end vertices.
            f->direction[pos] = 1;
            pos++;
        }
    }

    if (outer_empty) {
        report_no_outer_edges();
        if (!allowed) {
            abandon_face(&f, entries, gco_ids);
            return -1;
        }
    }
    if (check_face_loops(f, entries, room) != 0 && !allowed) {
        abandon_face(&f, entries, gco_ids);
        return -1;
    }

    const int face_slot = *ngco;
    int count = face_entry_count(f);
    int nverts = 0;
    for (int i = 0; i < count; i++)
        nverts += f->edgeptr[i] > 0 ? 1 : 0;
    // The face takes one slot and each edge with an id at most one vertex slot: face slot 10 with
    // 4 edges needs a capacity of at least 15.
    if (face_slot < 0 || face_slot + 1 + nverts > capacity) {
        progress_error("Error: no room in the store for face and %d vertices\n", nverts);
        abandon_face(&f, entries, gco_ids);
        return -1;
    }
    int surface = 0, curve = 0;
    // The face's surface is taken from the link of its first u,v curve alone.
    get_uv_curve_links(count > 0 ? f->edgecurve[0] : nullptr, &surface, &curve);
    f->surfid = surface;
    if (surface > 0 && entries[surface].header)
        entries[surface].header->usage = 'g';
    // Must come before the vertex loop, which reads the entries' records as edges.
    if (create_face_edges(count, f, face_slot, entries) != 0) {
        progress_error("Error: Failure to allocate memory for face read\n");
        abandon_face(&f, entries, gco_ids);
        return -1;
    }

    // One vertex per edge with geometry, loop by loop; each edge runs from
    // the vertex at its curve's start to the one at its end.
    std::vector<vertex *> made;
    int next_slot = face_slot + 1, first = 0;
    bool failed = false;
    for (int l = 0; l < f->ndom && !failed; l++) {
        int n = f->nedges[l];
        std::vector<int> geo;
        for (int i = first; i < first + n; i++)
            if (f->edgeptr[i] > 0)
                geo.push_back(i);
        first += n;
        if (geo.empty())
            continue;
        const int loop_first = next_slot;
        // The loop is closed, so the edge before the first one is the last with geometry.
        int prev_edge = f->edgeptr[geo.back()];
        for (int p : geo) {
            int id = f->edgeptr[p];
            edge *e = static_cast<edge *>(entries[id].entity);
            if (entries[e->curvid].header)
                entries[e->curvid].header->usage = 'g';
            double P[6] = {0, 0, 0, 0, 0, 0};
            // When failures are allowed, the vertex is still made, from whatever P then holds:
            // zeros if nothing was written.
            if (edge_curve_ends(entries, e->curvid, P) != 0) {
                progress_error("Error: failure to evaluate curve %d\n", e->curvid);
                if (!allowed) {
                    failed = true;
                    break;
                }
            }
            // P holds the curve's start in its first three numbers and its end in the last three;
            // a reversed edge enters the loop at its curve's end.
            const double *V = f->direction[p] > 0 ? P : P + 3;
            const int32_t list[2] = {prev_edge, id};
            vertex *v = create_vertex(2300, V, solid_id, 2, list);
            if (!v) {
                failed = true;
                break;
            }
            made.push_back(v);
            int slot = next_slot++;
            // With the next slot at 11, a forward edge gets vertices 11 and 12, and a reversed
            // edge after it gets 13 and 12.
            e->vertid[0] = f->direction[p] > 0 ? slot : slot + 1;
            e->vertid[1] = f->direction[p] > 0 ? slot + 1 : slot;
            prev_edge = id;
        }
        if (!failed) {
            edge *last = static_cast<edge *>(entries[f->edgeptr[geo.back()]].entity);
            // The last edge was given a slot past the loop's vertices, so that end is turned back
            // to the first vertex. A loop of one edge starting at slot 11 goes from 11, 12 to 11,
            // 11.
            last->vertid[f->direction[geo.back()] > 0 ? 1 : 0] = loop_first;
        }
    }
    entity_header *face_header =
        failed ? nullptr : create_entity_header(HEADER_FIELDS, FACE, layer, 'm', 'y', 'y', 'g');
    if (failed || !face_header) {
        // The vertices are not in the store yet, so abandon_face cannot reach them and they are
        // freed here.
        for (vertex *v : made)
            free_vertex(&v);
        abandon_face(&f, entries, gco_ids);
        return -1;
    }
    entries[face_slot].entity = f;
    entries[face_slot].header = face_header;
    entries[face_slot].he_id = 0;
    for (size_t i = 0; i < made.size(); i++) {
        int slot = face_slot + 1 + static_cast<int>(i);
        entries[slot].entity = made[i];
        entries[slot].header = create_entity_header(HEADER_FIELDS, VERTEX, layer, 'm', 'y', 'y', 'g');
        entries[slot].he_id = entries[slot].header ? 0 : -1;
    }
    // A separate pass, so that every vertex of the face is in its slot before the first one is
    // reconciled.
    for (size_t i = 0; i < made.size(); i++)
        reconcile_vertex(entries, face_slot + 1 + static_cast<int>(i));
    *ngco = next_slot;
    return 0;
}

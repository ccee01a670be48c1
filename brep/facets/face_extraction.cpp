// Single-face extraction into a temporary store.
#include "brep/facets/face_extraction.h"

#include "brep/split/topology_edits.h"
#include "brep/facets/facet_entries.h"
#include "brep/facets/solid_topology_check.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"

#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

// Per new edge: whether each end already names a vertex of the copy (the
// ends hold source vertex ids until then, which may equal target ids).
struct extracted_edge {
    int id;
    bool set[2];
};

// A fresh entry at the target's end, counted at once so that a failure
// later leaves nothing the caller's free_gco_block would miss.
int next_extracted_entry(gco_block *target, int he_id, entity_header *header)
{
    const int id = target->num_ents++;
    gco_data &d = target->gco_data[id];
    d.he_id = he_id;
    d.tg_id = -1;
    d.header = header;
    d.relations = nullptr;
    d.attributes = nullptr;
    d.entity = nullptr;
    return id;
}

bool edge_listed(const vertex *v, int edge_id)
{
    for (int k = 0; k < v->ncurves && v->edgelist; k++)
        if (v->edgelist[k] == edge_id)
            return true;
    return false;
}

struct extraction {
    gco_data *src;
    gco_block *target;
    int solid;
    std::vector<extracted_edge> edges;
    std::vector<int32_t> edge_of;  // per new id from the solid on: its index in edges, or -1
};

// Sets one end of a new edge to vertex v of the copy, listing the edge at
// the vertex unless it is there already.
void attach_edge_end(gco_block *target, extracted_edge &e, int end, int v)
{
    edge *ed = static_cast<edge *>(target->gco_data[e.id].entity);
    ed->vertid[end] = v;
    e.set[end] = true;
    const vertex *vx = static_cast<const vertex *>(target->gco_data[v].entity);
    if (!edge_listed(vx, e.id) && add_vertex_edge(target->gco_data, target->num_ents, v, e.id) != 0)
        progress_error("Error in addition of vertex to edge\n");
}

// The corner between the use of edge `prev` (direction dp) and the use of
// edge `cur` (direction dc) that follows it in the loop.
int make_corner(extraction &x, extracted_edge &prev, int dp, extracted_edge &cur, int dc, int src_edge)
{
    gco_data *t = x.target->gco_data;
    const int pe = dp >= 1 ? 1 : 0, cs = dc >= 1 ? 0 : 1;
    if (cur.set[cs]) {
        const int v = static_cast<edge *>(t[cur.id].entity)->vertid[cs];
        if (!prev.set[pe])
            attach_edge_end(x.target, prev, pe, v);
        return 0;
    }
    if (prev.set[pe]) {
        attach_edge_end(x.target, cur, cs, static_cast<edge *>(t[prev.id].entity)->vertid[pe]);
        return 0;
    }
    const edge *se = static_cast<const edge *>(x.src[src_edge].entity);
    const int sv = se->vertid[cs];
    vertex *source_vertex = facet_entry_record<vertex>(x.src, sv, VERTEX);
    if (!source_vertex)
        return -1;
    vertex *copy = copy_vertex(&source_vertex);
    entity_header *h = copy_entity_header(&x.src[sv].header);
    if (!copy || !h) {
        free_vertex(&copy);
        free_entity_header(&h);
        return -3;
    }
    std::free(copy->edgelist);
    const int pair[2] = {cur.id, prev.id};
    copy->ncurves = cur.id == prev.id ? 1 : 2;
    copy->edgelist = static_cast<int32_t *>(std::malloc(2 * sizeof(int32_t)));
    if (!copy->edgelist) {
        free_vertex(&copy);
        free_entity_header(&h);
        return -3;
    }
    copy->edgelist[0] = pair[0];
    copy->edgelist[1] = pair[1];
    copy->solid = x.solid;
    const int v = next_extracted_entry(x.target, x.src[sv].he_id, h);
    t[v].entity = copy;
    static_cast<edge *>(t[cur.id].entity)->vertid[cs] = v;
    static_cast<edge *>(t[prev.id].entity)->vertid[pe] = v;
    cur.set[cs] = true;
    prev.set[pe] = true;
    return 0;
}

}  // namespace

int extract_face_block(gco_data *src_entries, int face_id, int same_store, gco_block *target, int *new_solid)
{
    gco_data *src = same_store ? target->gco_data : src_entries;
    const face *sf = facet_entry_record<face>(src, face_id, FACE);
    if (!sf)
        return -1;
    const int sid = sf->solid;
    const int stype = facet_entry_type(src, sid);
    if ((stype != BREPSOL && stype != OPENSOL) || !src[sid].entity)
        return -2;
    const brep *sb = static_cast<const brep *>(src[sid].entity);
    int nfaces = 0;
    for (int k = 0; k < sb->nshells; k++)
        nfaces += sb->nfaces[k] > 0 ? sb->nfaces[k] : 0;
    bool listed = false;
    for (int k = 0; k < nfaces && !listed; k++)
        listed = sb->faceid[k] == face_id;
    if (!listed)
        return -2;

    const int n = face_entry_count(sf);
    int need = 3;
    for (int p = 0; p < n; p++)
        need += sf->edgeptr[p] > 0 ? 3 : sf->edgeptr[p] < 0 ? 1 : 0;
    // Every corner may need a vertex of its own.
    need += n;
    if (target->capacity < target->num_ents + need && expand_gco_block(target, need) != 0) {
        progress_error("Error in processing - insufficient memory\n");
        return -3;
    }
    if (same_store) {
        src = target->gco_data;
        sf = static_cast<const face *>(src[face_id].entity);
        sb = static_cast<const brep *>(src[sid].entity);
    }
    gco_data *t = target->gco_data;
    const int layer = src[sid].header ? src[sid].header->layer_number : 0;
    const int surf = sf->surfid;
    if (surf < 0 || (!src[surf].header && !src[surf].entity))
        return -1;

    // The solid, the face and its surface.
    entity_header *hs = create_entity_header(HEADER_FIELDS, OPENSOL, layer, 'm', 'y', 'y', 'n');
    entity_header *hf = create_entity_header(HEADER_FIELDS, FACE, layer, 'm', 'y', 'y', 'g');
    face *source_face = const_cast<face *>(sf);
    face *nf = copy_face(&source_face);
    if (!hs || !hf || !nf) {
        free_entity_header(&hs);
        free_entity_header(&hf);
        free_face(&nf);
        return -3;
    }
    const int k = target->num_ents;
    const int32_t one = 1, face_slot = k + 1;
    brep *nb = create_bsolid(2400, 1, 1, &one, &face_slot);
    if (!nb) {
        free_entity_header(&hs);
        free_entity_header(&hf);
        free_face(&nf);
        return -3;
    }
    next_extracted_entry(target, src[face_id].he_id, hs);
    t[k].entity = nb;
    next_extracted_entry(target, src[face_id].he_id, hf);
    t[k + 1].entity = nf;
    nf->solid = k;
    nf->surfid = k + 2;
    if (src[face_id].attributes && check_gco_record(ATTRIBUTES, &src[face_id].attributes) == 0)
        t[k + 1].attributes = copy_attributes(&src[face_id].attributes);
    next_extracted_entry(target, -1, nullptr);
    if (copy_gco_data_entity(src, surf, t, k + 2) != 0)
        return -1;
    t[k + 2].tg_id = -1;

    // The edges with their curves, and the vertex loops.
    extraction x{src, target, k, {}, std::vector<int32_t>(size_t(need), -1)};
    std::unordered_map<int, int> first_use;  // source edge id -> its new edge
    for (int p = 0; p < n; p++) {
        const int e = sf->edgeptr[p];
        if (e > 0) {
            const int etype = facet_entry_type(src, e);
            if (etype != EDGE || !src[e].entity)
                return -1;
            const edge *se = static_cast<const edge *>(src[e].entity);
            // A seam that the face uses twice is one edge of the copy.
            auto used = first_use.find(e);
            if (used != first_use.end()) {
                nf->edgeptr[p] = used->second;
                edge *ne = static_cast<edge *>(t[used->second].entity);
                ne->nface = 2;
                ne->faceid[1] = k + 1;
                continue;
            }
            const int c = se->curvid;
            if (c < 0 || (!src[c].header && !src[c].entity))
                return -1;
            entity_header *he = create_entity_header(HEADER_FIELDS, EDGE, layer, 'm', 'y', 'y', 'g');
            const int32_t faces[2] = {k + 1, -1};
            edge *ne = create_edge(2200, target->num_ents + 1, 1, faces, se->vertid);
            if (!he || !ne) {
                free_entity_header(&he);
                free_edge(&ne);
                return -3;
            }
            const int id = next_extracted_entry(target, src[e].he_id, he);
            t[id].entity = ne;
            const int cid = next_extracted_entry(target, -1, nullptr);
            if (copy_gco_data_entity(src, c, t, cid) != 0)
                return -1;
            t[cid].tg_id = -1;
            nf->edgeptr[p] = id;
            first_use[e] = id;
            x.edge_of[size_t(id - k)] = int32_t(x.edges.size());
            x.edges.push_back({id, {false, false}});
        } else if (e < 0) {
            vertex *sv = facet_entry_record<vertex>(src, -e, VERTEX);
            if (!sv)
                return -1;
            entity_header *hv = create_entity_header(HEADER_FIELDS, VERTEX, layer, 'm', 'y', 'y', 'g');
            vertex *nv = copy_vertex(&sv);
            if (!hv || !nv) {
                free_entity_header(&hv);
                free_vertex(&nv);
                return -3;
            }
            nv->solid = k;
            const int id = next_extracted_entry(target, src[-e].he_id, hv);
            t[id].entity = nv;
            nf->edgeptr[p] = -id;
        }
    }

    // Every corner's vertex: the corner before each real edge lies between
    // the real edge before it in the domain (wrapping) and that edge.
    for (int d = 0, first = 0; d<nf->ndom; first += nf->nedges[d]> 0 ? nf->nedges[d] : 0, d++) {
        const int last = first + nf->nedges[d] - 1;
        for (int p = first; p <= last; p++) {
            if (nf->edgeptr[p] <= 0)
                continue;
            int q = p;
            do
                q = q == first ? last : q - 1;
            while (nf->edgeptr[q] <= 0);
            extracted_edge &cur = x.edges[size_t(x.edge_of[size_t(nf->edgeptr[p] - k)])];
            extracted_edge &prev = x.edges[size_t(x.edge_of[size_t(nf->edgeptr[q] - k)])];
            const int r = make_corner(x, prev, nf->direction[q], cur, nf->direction[p], sf->edgeptr[p]);
            if (r != 0)
                return r;
        }
    }

    *new_solid = k;
    if (check_solid_topology(target->gco_data, k) != 0)
        progress_error("Error in topology\n");
    return 0;
}

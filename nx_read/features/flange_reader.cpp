// The reader of a flange (FLANGE): its faces and its attachment face (read
// as it was before the flange) made one B-rep with a volume primitive, the
// attachment face stitched onto the open edges of the flange's faces.
#include "nx_read/features/flange_reader.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/body_brep_readers.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/parent_types.h"
#include "nx_read/features/reader_entries.h"
#include "nx_read/features/reference_reads.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const double SAME_POINT = 1e-6;  // model units

bool is(const gco_data *entries, int id, int type)
{
    return id >= 0 && entries[id].header != nullptr && entries[id].entity != nullptr &&
           entries[id].header->entity_type == type;
}

bool same_point(const double a[3], const double b[3])
{
    return std::fabs(a[0] - b[0]) < SAME_POINT && std::fabs(a[1] - b[1]) < SAME_POINT &&
           std::fabs(a[2] - b[2]) < SAME_POINT;
}

const double *org(const gco_data *entries, int vertex_id)
{
    return is(entries, vertex_id, VERTEX) ? static_cast<const vertex *>(entries[vertex_id].entity)->org : nullptr;
}

// The sense in which the face's first loop uses the edge; 1 when it does
// not use it.
int direction_in(const face *f, int edge_id)
{
    const int n = f->ndom > 0 ? f->nedges[0] : 0;
    for (int j = 0; j < n; j++)
        if (f->edgeptr[j] == edge_id)
            return f->direction[j];
    return 1;
}

}  // namespace

int edges_share_end_points(const gco_data *entries, int a, int b)
{
    if (!is(entries, a, EDGE) || !is(entries, b, EDGE))
        return 0;
    const edge *ea = static_cast<const edge *>(entries[a].entity), *eb = static_cast<const edge *>(entries[b].entity);
    const double *a0 = org(entries, ea->vertid[0]), *a1 = org(entries, ea->vertid[1]);
    const double *b0 = org(entries, eb->vertid[0]), *b1 = org(entries, eb->vertid[1]);
    if (a0 == nullptr || a1 == nullptr || b0 == nullptr || b1 == nullptr)
        return 0;
    bool match = false;
    if (same_point(a0, b0) && same_point(a1, b1)) {
        match = true;
        if (qxl_debug_set)
            progress_debug("INFO : Vertex %d matches vertex %d (and %d matches %d)\n", ea->vertid[0], eb->vertid[0],
                           ea->vertid[1], eb->vertid[1]);
    } else if (same_point(a0, b1) && same_point(a1, b0)) {
        match = true;
        if (qxl_debug_set)
            progress_debug("INFO : Vertex %d matches vertex %d (and %d matches %d)\n", ea->vertid[0], eb->vertid[1],
                           ea->vertid[1], eb->vertid[0]);
    }
    if (match && qxl_debug_set)
        progress_debug("INFO : Edge %d to be replaced with edge %d\n", a, b);
    return match ? 1 : 0;
}

int reedge_attached_face(gco_data *entries, int *next_gco_id, int base, int attached)
{
    const bool code_debug = std::getenv("QXL_CODE_DEBUG") != nullptr;
    const int end = *next_gco_id;
    int fid = -1;
    for (int k = attached; k < end && fid < 0; k++)
        if (is(entries, k, FACE))
            fid = k;
    face *F = fid >= 0 ? static_cast<face *>(entries[fid].entity) : nullptr;
    if (F == nullptr || F->ndom < 1 || F->nedges[0] <= 0) {
        progress_error("Error - Unable to find edges for attached face\n");
        return -1;
    }
    std::vector<int> fresh, old;
    for (int k = attached; k < end; k++)
        if (is(entries, k, EDGE) && static_cast<const edge *>(entries[k].entity)->nface == 1)
            fresh.push_back(k);
    if (fresh.empty()) {
        F->dirn = -F->dirn;
        return 0;
    }
    for (int k = base; k < attached; k++) {
        if (is(entries, k, FACE) && code_debug) {
            progress_debug("FACE gco id %d\n", k);
            print_face(static_cast<const face *>(entries[k].entity));
        }
        if (!is(entries, k, EDGE))
            continue;
        progress_read_ents("EDGE gco id %d\n", k);
        if (static_cast<const edge *>(entries[k].entity)->nface != 1)
            continue;
        if (old.size() == fresh.size()) {
            progress_error("Error - processing edges referencing a single face\n");
            old.clear();
            fresh.clear();
            break;
        }
        old.push_back(k);
    }
    if (old.empty() || fresh.empty() || old.size() != fresh.size())
        progress_debug("<FEAT> - Info - Mis-match of bad edges for attached face\n");
    // Each of the face's own open edges replaced by the base's edge that
    // has its end points.
    const int loop = F->nedges[0];
    size_t matched = 0;
    for (size_t c = 0; c < fresh.size(); c++) {
        int partner = -1;
        for (int o : old)
            if (edges_share_end_points(entries, fresh[c], o)) {
                partner = o;
                break;
            }
        if (partner < 0)
            break;
        edge *e = static_cast<edge *>(entries[partner].entity);
        e->nface = 2;
        e->faceid[1] = fid;
        // The new edge's place in the face's loop.
        for (int j = 0; j < loop; j++)
            if (F->edgeptr[j] == fresh[c]) {
                F->edgeptr[j] = partner;
                const int first_face = e->faceid[0];
                const face *f0 =
                    is(entries, first_face, FACE) ? static_cast<const face *>(entries[first_face].entity) : nullptr;
                F->direction[j] = f0 != nullptr ? f0->dirn * direction_in(f0, partner) : 1;
            }
        entries[fresh[c]].he_id = -1;
        matched++;
    }
    if (!fresh.empty() && matched == fresh.size()) {
        F->dirn = -F->dirn;
    } else if (!fresh.empty() && !old.empty()) {
        // No one-to-one match: the loop is the base's open edges chained.
        if (qxl_debug_set)
            progress_debug("INFO : Warning - No matching vertices found for attached face\n");
        std::vector<int> chain;
        std::vector<bool> placed(old.size(), false);
        if (!old.empty()) {
            chain.push_back(old[0]);
            placed[0] = true;
        }
        while (chain.size() < old.size()) {
            const edge *prev = static_cast<const edge *>(entries[chain.back()].entity);
            size_t next = old.size();
            for (size_t i = 1; i < old.size() && next == old.size(); i++) {
                if (placed[i])
                    continue;
                const edge *e = static_cast<const edge *>(entries[old[i]].entity);
                for (int v : {e->vertid[0], e->vertid[1]})
                    if (v == prev->vertid[0] || v == prev->vertid[1])
                        next = i;
            }
            if (next == old.size())
                break;
            placed[next] = true;
            chain.push_back(old[next]);
        }
        // The loop can hold at most the entries it has.
        const int n = (int)chain.size() < loop ? (int)chain.size() : loop;
        F->nedges[0] = n;
        for (int j = 0; j < n; j++) {
            edge *e = static_cast<edge *>(entries[chain[j]].entity);
            e->nface = 2;
            e->faceid[1] = fid;
            const int first_face = e->faceid[0];
            const face *f0 =
                is(entries, first_face, FACE) ? static_cast<const face *>(entries[first_face].entity) : nullptr;
            F->edgeptr[j] = chain[j];
            F->direction[j] = f0 != nullptr ? -f0->dirn * F->dirn * direction_in(f0, chain[j]) : 1;
        }
        for (int e : fresh)
            entries[e].he_id = -1;
        for (size_t i = 0; i < old.size(); i++)
            if (!placed[i])
                progress_error("Error - edge matching failed\n");
    }
    // Vertices lose the edges taken out.
    for (int k = base; k < end; k++) {
        if (!is(entries, k, VERTEX))
            continue;
        vertex *v = static_cast<vertex *>(entries[k].entity);
        int gone = 0;
        for (int i = 0; i < v->ncurves; i++)
            for (size_t c = 0; c < fresh.size(); c++)
                if (v->edgelist[i] == fresh[c] && entries[fresh[c]].he_id == -1)
                    gone++;
        if (gone == 0)
            continue;
        // The erased edges leave the list; the others keep their order.
        int w = 0;
        for (int i = 0; i < v->ncurves; i++) {
            bool erased = false;
            for (int e : fresh)
                erased = erased || (v->edgelist[i] == e && entries[e].he_id == -1);
            if (!erased)
                v->edgelist[w++] = v->edgelist[i];
        }
        v->ncurves = w;
        if (w == 0)
            progress_error("INFO : Vertex %d has no edges - invalidated\n", k);
    }
    if (qxl_debug_set) {
        progress_debug("INFO : Re-edged face %d ==> \n", fid);
        print_face(F);
    }
    return 0;
}

int RD_flange_feature_UG(feat_reader_args *a)
{
    tag_t body = NULL_TAG;
    int type = 0;
    ask_feature_body_type(a->tag, &body, &type);
    std::vector<tag_t> refs;
    std::vector<std::string> roles;
    if (ask_feature_references(a->tag, &refs, &roles) != 0 || refs.empty()) {
        progress_debug("<FEAT> - Error getting parent attachment face for FLANGE\n");
        return -1;
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> -   num_ref_parents = %d\n", (int)refs.size());
    tag_t attachment = NULL_TAG;
    for (size_t i = 0; i < roles.size() && attachment == NULL_TAG; i++)
        if (get_feat_parent_type(roles[i].c_str()) == FEAT_PARENT_ATTACHMENT_FACE)
            attachment = refs[i];
    if (attachment == NULL_TAG) {
        progress_debug("<FEAT> - Error getting parent attachment face id for FLANGE\n");
        return -1;
    }
    uf_list_p_t faces = nullptr;
    int n = 0;
    if (check_uf_status("calling UF_MODL_ask_feat_faces", UF_MODL_ask_feat_faces(a->tag, &faces)) == 0)
        UF_MODL_ask_list_count(faces, &n);
    std::vector<tag_t> tags;
    for (int i = 0; i < n; i++) {
        tag_t f = NULL_TAG;
        UF_MODL_ask_list_item(faces, i, &f);
        tags.push_back(f);
    }
    UF_MODL_delete_list(&faces);
    if (qxl_debug_set) {
        progress_debug("<FEAT> -   No of Faces in Feature = %d tags:", n);
        for (tag_t f : tags)
            progress_continue(" %d", (int)f);
        progress_continue("\n");
    }
    tags.push_back(attachment);
    gco_block *store = a->store;
    *a->next_gco_id = store->num_ents;
    const int first = *a->next_gco_id;
    int attached = -1;
    std::vector<int32_t> ids;
    for (size_t i = 0; i < tags.size(); i++) {
        const bool last = i + 1 == tags.size();
        uf_list_p_t list = nullptr;
        if (last) {
            // The attachment face as it was before the flange.
            if (reads_table_row(a))
                suppress_feature_for_refs(a->feats, a->row, &list);
            attached = *a->next_gco_id;
        }
        int id = -1;
        int rc = get_alive_face_ug(&tags[i], store, a->next_gco_id, &id, first);
        *a->next_gco_id = store->num_ents;
        if (rc == 0 && id >= 0)
            ids.push_back(id);
        else
            progress_warning("<FEAT> - FLANGE feature %d '%s': face %d cannot be read - left out\n", (int)a->tag,
                             a->name, (int)tags[i]);
        if (last) {
            if (qxl_debug_set && rc == 0 && id >= 0)
                print_face(static_cast<const face *>(store->gco_data[id].entity));
            if (reads_table_row(a)) {
                unsuppress_feature_for_refs(a->feats, a->row, &list);
                a->feats[a->row].suppressed = 0;
            }
        }
    }
    if (ids.empty())
        return feature_reader_made_nothing(a);
    const int id = *a->next_gco_id;
    if (id != store->num_ents || reserve_gco_entries(store, 1) != 0 || add_gco_entry(store) != id)
        return feature_reader_made_nothing(a);
    int32_t nfaces[1] = {(int32_t)ids.size()};
    gco_data &e = store->gco_data[id];
    e.entity = create_bsolid(2400, 0, 1, nfaces, ids.data());
    e.header = create_entity_header(HEADER_FIELDS, BREPSOL, a->layer, 'm', 'y', 'y', 'g');
    e.he_id = 0;
    if (e.entity == nullptr || e.header == nullptr) {
        store->num_ents = id;
        return feature_reader_made_nothing(a);
    }
    for (int f : ids)
        static_cast<face *>(store->gco_data[f].entity)->solid = id;
    for (int k = first; k < id; k++)
        if (is(store->gco_data, k, VERTEX))
            static_cast<vertex *>(store->gco_data[k].entity)->solid = id;
    // The attachment face stitched on only when it was read.
    int reedge_to = id;
    if (attached >= 0 && attached < id && is(store->gco_data, ids.back(), FACE) && ids.back() >= attached)
        reedge_attached_face(store->gco_data, &reedge_to, first, attached);
    if (reads_table_row(a))
        a->feats[a->row].gco_id = id;
    *a->next_gco_id = id + 1;
    if (qxl_debug_set)
        progress_debug("<FEAT> -     body_id (gco id %d) created for faceids\n", id);
    if (add_volume_primitive(a, id, a->tag) != 0)
        return feature_reader_made_nothing(a);
    return 0;
}

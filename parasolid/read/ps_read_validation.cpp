// Cleaning of the faces of a solid read from the kernel.
#include "parasolid/read/ps_read_validation.h"

#include "brep/check/closed_face_split.h"
#include "brep/check/double_edges.h"
#include "brep/split/partial_degeneracy.h"
#include "brep/split/split_check_points.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_trims.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool rv_live(const gco_block *store, int id, int type)
{
    if (id < 0 || id >= store->num_ents)
        return false;
    const gco_data &e = store->gco_data[id];
    return e.header != nullptr && e.entity != nullptr && e.he_id != GCO_ID_FREE && e.header->entity_type == type;
}

// Faces on these two surface kinds are the only ones cleaned here.
bool on_patch_surface(const gco_block *store, int face_id)
{
    if (!rv_live(store, face_id, FACE))
        return false;
    int sid = static_cast<const face *>(store->gco_data[face_id].entity)->surfid;
    return rv_live(store, sid, PSURFACE) || rv_live(store, sid, RSURFACE);
}

int loop_entries(const face *f)
{
    int n = 0;
    for (int d = 0; d < f->ndom; d++)
        n += f->nedges[d];
    return n;
}

int solid_faces(const brep *b)
{
    int n = 0;
    for (int s = 0; s < b->nshells; s++)
        n += std::max(0, b->nfaces[s]);
    return n;
}

// The record released and the entry marked removed: type 0, he_id negated
// (an id of 0 cannot be negated and becomes the free mark).
void remove_read_entity(gco_block *store, int id)
{
    gco_data &e = store->gco_data[id];
    free_gco_entity(store->gco_data, id);
    e.header->entity_type = 0;
    e.he_id = e.he_id > 0 ? -e.he_id : GCO_ID_FREE;
}

// The edge's last use in the face's loops taken out with its u,v curve.
void drop_loop_use(face *f, int edge_id)
{
    int total = loop_entries(f), at = -1;
    for (int k = 0; k < total; k++)
        if (f->edgeptr[k] == edge_id)
            at = k;
    if (at < 0)
        return;
    int dom = 0;
    for (int first = 0; dom < f->ndom && first + f->nedges[dom] <= at; dom++)
        first += f->nedges[dom];
    if (f->edgecurve != nullptr && f->edgecurve[at] != nullptr)
        free_pcurve(&f->edgecurve[at]);
    for (int k = at; k + 1 < total; k++) {
        f->edgeptr[k] = f->edgeptr[k + 1];
        f->direction[k] = f->direction[k + 1];
        if (f->edgecurve != nullptr)
            f->edgecurve[k] = f->edgecurve[k + 1];
    }
    if (f->edgecurve != nullptr)
        f->edgecurve[total - 1] = nullptr;
    f->nedges[dom]--;
}

void set_edge_list(vertex *v, const std::vector<int32_t> &list)
{
    free(v->edgelist);
    v->edgelist = nullptr;
    v->ncurves = static_cast<int32_t>(list.size());
    if (list.empty())
        return;
    v->edgelist = static_cast<int32_t *>(malloc(sizeof(int32_t) * list.size()));
    if (v->edgelist == nullptr) {
        v->ncurves = 0;
        return;
    }
    std::copy(list.begin(), list.end(), v->edgelist);
}

// The small edge's ends made one: V1 into V0, or the edge off its one vertex.
void merge_edge_vertices(gco_block *store, int edge_id, const edge *ed)
{
    int v0 = ed->vertid[0], v1 = ed->vertid[1];
    if (!rv_live(store, v0, VERTEX))
        return;
    vertex *a = static_cast<vertex *>(store->gco_data[v0].entity);
    std::vector<int32_t> list;
    auto take = [&](const vertex *v) {
        for (int i = 0; i < v->ncurves; i++) {
            int32_t e = v->edgelist[i];
            if (e != edge_id && std::find(list.begin(), list.end(), e) == list.end())
                list.push_back(e);
        }
    };
    take(a);
    if (v1 != v0 && rv_live(store, v1, VERTEX)) {
        const vertex *b = static_cast<const vertex *>(store->gco_data[v1].entity);
        take(b);
        for (int i = 0; i < b->ncurves; i++) {
            int e = b->edgelist[i];
            if (e == edge_id || !rv_live(store, e, EDGE))
                continue;
            edge *other = static_cast<edge *>(store->gco_data[e].entity);
            for (int32_t &end : other->vertid)
                if (end == v1)
                    end = v0;
        }
        remove_read_entity(store, v1);
    }
    set_edge_list(a, list);
}

}  // namespace

int remove_small_read_edges(gco_block *store, int first, double tol)
{
    for (int id = std::max(0, first); id < store->num_ents; id++) {
        if (!rv_live(store, id, EDGE))
            continue;
        const edge *ed = static_cast<const edge *>(store->gco_data[id].entity);
        std::vector<int> faces;
        bool other_surface = false, few_entries = false;
        for (int fid : ed->faceid) {
            if (fid < 0 || !rv_live(store, fid, FACE))
                continue;
            const face *f = static_cast<const face *>(store->gco_data[fid].entity);
            if (f->surfid > 0 && !on_patch_surface(store, fid))
                other_surface = true;
            if (loop_entries(f) < 5)
                few_entries = true;
            if (std::find(faces.begin(), faces.end(), fid) == faces.end())
                faces.push_back(fid);
        }
        if (other_surface)
            continue;
        double mid[3], half = 0.5;
        if (eval_gco_curve(store->gco_data, ed->curvid, 1, &half, 1, mid) != 0) {
            progress_error("Error in mid point evaluation of curve %d\n", ed->curvid);
            return -1;
        }
        double sum = 0;
        for (int end : ed->vertid) {
            if (!rv_live(store, end, VERTEX)) {
                sum = tol * tol;  // an end without a vertex is never small
                break;
            }
            const double *p = static_cast<const vertex *>(store->gco_data[end].entity)->org;
            for (int c = 0; c < 3; c++)
                sum += (mid[c] - p[c]) * (mid[c] - p[c]);
        }
        if (sum >= 0.5 * tol * tol || few_entries)
            continue;
        progress_error("Edge %d %d too small\n", id, ed->curvid);
        for (int fid : faces)
            drop_loop_use(static_cast<face *>(store->gco_data[fid].entity), id);
        merge_edge_vertices(store, id, ed);
        remove_read_entity(store, id);
    }
    return 0;
}

int validate_closed_surface_split(gco_block *store, int solid_id, int first, int keep_usage)
{
    const char *validate = getenv("QXC_VALIDATE");
    if (validate != nullptr && std::strcmp(validate, "OFF") == 0)
        return 0;
    if (!rv_live(store, solid_id, BREPSOL) && !rv_live(store, solid_id, OPENSOL))
        return -1;
    const brep *b = static_cast<const brep *>(store->gco_data[solid_id].entity);
    const int nfaces = solid_faces(b);
    if (nfaces < 1)
        return -1;
    const size_t room = size_t(20) * size_t(nfaces);
    std::vector<int> made, made_shell;
    // Seam edges first: a face may leave its shell, so the walk stays put then.
    for (int s = 0, base = 0; s < b->nshells; s++) {
        int k = 0;
        while (k < b->nfaces[s]) {
            int fid = b->faceid[base + k], uc = 0, vc = 0;
            double box[4];
            if (!on_patch_surface(store, fid) ||
                check_gco_surface_closed(store->gco_data,
                                         static_cast<const face *>(store->gco_data[fid].entity)->surfid, &uc, &vc,
                                         box) != 0 ||
                (!uc && !vc)) {
                k++;
                continue;
            }
            int before = b->nfaces[s];
            remove_face_double_edges(store->gco_data, store->num_ents, fid);
            b = static_cast<const brep *>(store->gco_data[solid_id].entity);
            if (b->nfaces[s] == 0)
                return 0;
            if (b->nfaces[s] >= before)
                k++;
        }
        base += b->nfaces[s];
    }
    // The splits. A face that cannot be split is invalidated and named,
    // and the others are still split: one face costs only itself.
    b = static_cast<const brep *>(store->gco_data[solid_id].entity);
    std::vector<int> face_list(b->faceid, b->faceid + solid_faces(b)), shell_of;
    for (int s = 0; s < b->nshells; s++)
        shell_of.insert(shell_of.end(), size_t(std::max(0, b->nfaces[s])), s);
    std::vector<int> buffer(room + 1);
    int result = 0;
    for (size_t i = 0; i < face_list.size(); i++) {
        int fid = face_list[i];
        if (!on_patch_surface(store, fid))
            continue;
        gco_block temp{};
        bool have_copy = false;
        if (copy_face_surface_for_check(store, fid, &temp, &have_copy) != 0)
            return -1;
        int old_surface = static_cast<const face *>(store->gco_data[fid].entity)->surfid;
        int n = 0;
        int left = static_cast<int>(room - std::min(room, made.size()));
        int status = process_closed_face_split(store, fid, first, &n, buffer.data(), left);
        if (status != 0) {
            progress_error("\nError - processing gco face %d (he_id = %d) - invalidating face\n", fid,
                           store->gco_data[fid].he_id);
            store->gco_data[fid].he_id = -1;
            for (int k = 0; k < n; k++)
                if (buffer[size_t(k)] >= 0 && buffer[size_t(k)] < store->num_ents)
                    store->gco_data[buffer[size_t(k)]].he_id = -1;
            if (have_copy)
                free_gco_block(&temp);
            if (result == 0)
                result = status;
            continue;
        }
        if (n > 0) {
            int now_surface = static_cast<const face *>(store->gco_data[fid].entity)->surfid;
            if (now_surface != old_surface && old_surface >= 0 && old_surface < store->num_ents)
                store->gco_data[old_surface].he_id = -1;
            if (have_copy) {
                std::vector<int> pieces(1, fid);
                pieces.insert(pieces.end(), buffer.begin(), buffer.begin() + n);
                apportion_surface_check_data(store->gco_data, pieces.data(), static_cast<int>(pieces.size()), &temp, 0);
            }
            for (int k = 0; k < n; k++) {
                made.push_back(buffer[size_t(k)]);
                made_shell.push_back(shell_of[i]);
            }
        }
        if (have_copy)
            free_gco_block(&temp);
    }
    if (made.empty())
        return result;
    // The shells rebuilt (old faces, then their valid new ones) and the
    // topology claimed by the solid.
    brep *sb = static_cast<brep *>(store->gco_data[solid_id].entity);
    std::vector<int32_t> ids;
    for (int s = 0, at = 0; s < sb->nshells; s++) {
        int kept = 0;
        for (int k = 0; k < sb->nfaces[s]; k++, kept++)
            ids.push_back(sb->faceid[at++]);
        for (size_t m = 0; m < made.size(); m++) {
            int id = made[m];
            if (made_shell[m] == s && id > 0 && id < store->num_ents && store->gco_data[id].header != nullptr &&
                store->gco_data[id].header->entity_type == FACE) {
                ids.push_back(id);
                kept++;
            }
        }
        sb->nfaces[s] = kept;
    }
    int32_t *list = static_cast<int32_t *>(malloc(sizeof(int32_t) * (ids.size() + 1)));
    if (list == nullptr) {
        progress_error("Memory allocation error in closed surface split process for face %d\n", face_list[0]);
        return -1;
    }
    std::copy(ids.begin(), ids.end(), list);
    free(sb->faceid);
    sb->faceid = list;
    gco_data *E = store->gco_data;
    const int count = store->num_ents;
    for (int32_t fid : ids) {
        if (!rv_live(store, fid, FACE))
            continue;
        face *f = static_cast<face *>(E[fid].entity);
        f->solid = solid_id;
        for (int k = 0, m = loop_entries(f); k < m; k++) {
            int e = f->edgeptr[k];
            if (e > 0 && e < count) {
                if (!rv_live(store, e, EDGE))
                    continue;
                const edge *ed = static_cast<const edge *>(E[e].entity);
                for (int v : ed->vertid)
                    if (rv_live(store, v, VERTEX))
                        static_cast<vertex *>(E[v].entity)->solid = solid_id;
                if (keep_usage == 0 && ed->curvid >= 0 && ed->curvid < count && E[ed->curvid].header != nullptr)
                    E[ed->curvid].header->usage = 'g';
                continue;
            }
            if (e < 0 && rv_live(store, -e, VERTEX))
                E[-e].he_id = -1;
            f->edgeptr[k] = 0;
        }
        if (f->surfid >= 0 && f->surfid < count && E[f->surfid].header != nullptr)
            E[f->surfid].header->usage = 'g';
    }
    return result;
}

int validate_read_solid_faces(gco_block *store, int solid_id, int first)
{
    remove_small_read_edges(store, first, 1e-4);
    return validate_closed_surface_split(store, solid_id, first, 0);
}

// The division of multi-valued fillets and chamfers: each further value set
// of a feature copied onto a history line of its own with its edges, and
// the search for an edge not yet taken that meets a given one at a vertex.
#include "catia4_read/csg/fillet_division.h"

#include "catia4_read/csg/csg_trace.h"
#include "catia4_read/csg/feature_edges.h"
#include "catia4_read/csg/fillet_stack.h"
#include "catia4_read/csg/history_lines.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {
enum {
    OP_FILLET = 11,
    OP_CHAMFER = 13,
    PSOL_FILLET = 23,
    PSOL_CHAMFER = 25,
};

// One value set: a fillet's radius (a = radius), a chamfer's offsets and
// angle; order its index in the stack before sorting.
struct value_set {
    double a, b, angle;
    int order;
};

bool same(const value_set &x, const value_set &y, bool chamfer)
{
    return x.a == y.a && (!chamfer || (x.b == y.b && x.angle == y.angle));
}

char *text_of(double v)
{
    char t[64];
    snprintf(t, sizeof t, "%f", v);
    return strdup(t);
}

// Writes the value set into the feature entry's record.
void write_values(gco_block *store, int id, const value_set &v, bool chamfer)
{
    psol *p = static_cast<psol *>(store->gco_data[id].entity);
    if (!chamfer) {
        pfill *f = static_cast<pfill *>(p->prim);
        f->radius = v.a;
        free(f->radius_exp);
        f->radius_exp = text_of(v.a);
        if (debug21())
            progress_debug("<FEAT> : Fillet %d Radius %f \n", id, v.a);
        return;
    }
    pchmf *c = static_cast<pchmf *>(p->prim);
    c->subtype = v.a == v.b ? 1 : v.angle > 0 ? 3 : 2;
    c->offset1 = v.a;
    c->offset2 = v.b;
    c->theta = v.angle;
    free(c->offset1_exp);
    free(c->offset2_exp);
    free(c->theta_exp);
    c->offset1_exp = text_of(v.a);
    c->offset2_exp = text_of(v.b);
    c->theta_exp = text_of(v.angle);
    if (debug21())
        progress_debug("<FEAT> : Chamfer %d Offset1 %f Offset2 %f Offset Angle %f \n", id, v.a, v.b, v.angle);
}

bool is_feature(const gco_block *store, int id, int kind)
{
    if (id < 0 || id >= store->num_ents)
        return false;
    const gco_data &e = store->gco_data[id];
    return e.header && e.header->entity_type == PRIMSOL && e.entity &&
           static_cast<const psol *>(e.entity)->psol_type == kind && static_cast<const psol *>(e.entity)->prim;
}

// The value sets of the stack, sorted: descending by the first value; a
// chamfer's runs of equal first offsets descending by (second offset,
// angle).
std::vector<value_set> sorted_values(const fillet_stack &s, bool chamfer)
{
    const int n = s.nvalue;
    std::vector<value_set> v(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        v[size_t(k)].a = chamfer ? (s.offset1 ? s.offset1[k] : 0) : (s.radius ? s.radius[k] : 0);
        v[size_t(k)].b = chamfer && s.offset2 ? s.offset2[k] : 0;
        v[size_t(k)].angle = chamfer && s.angle ? s.angle[k] : 0;
        v[size_t(k)].order = k;
    }
    for (int r = 0; r + 1 < n; ++r)
        for (int p = r + 1; p < n; ++p)
            if (v[size_t(p)].a > v[size_t(r)].a)
                std::swap(v[size_t(p)], v[size_t(r)]);
    if (!chamfer)
        return v;
    for (int start = 0; start < n;) {
        int end = start;
        while (end + 1 < n && v[size_t(end + 1)].a == v[size_t(start)].a)
            ++end;
        for (int r = start; r < end; ++r)
            for (int p = r + 1; p <= end; ++p) {
                const value_set &x = v[size_t(p)], &y = v[size_t(r)];
                if (x.b > y.b || (x.b == y.b && x.angle > y.angle))
                    std::swap(v[size_t(p)], v[size_t(r)]);
            }
        start = end + 1;
    }
    return v;
}

// Replaces the feature's edge list (and its edge faces when carried).
void set_edges(feature_info *info, const std::vector<int> &edges, const std::vector<int> *faces)
{
    free(info->edge_ids);
    info->edge_ids = nullptr;
    info->num_edges = 0;
    if (!edges.empty()) {
        info->edge_ids = static_cast<int32_t *>(malloc(sizeof(int32_t) * edges.size()));
        if (!info->edge_ids)
            return;
        memcpy(info->edge_ids, edges.data(), sizeof(int32_t) * edges.size());
    }
    info->num_edges = int(edges.size());
    if (!faces)
        return;
    free(info->face_ids);
    info->face_ids = nullptr;
    info->num_faces = 0;
    if (!faces->empty()) {
        info->face_ids = static_cast<int32_t *>(malloc(sizeof(int32_t) * faces->size()));
        if (!info->face_ids)
            return;
        memcpy(info->face_ids, faces->data(), sizeof(int32_t) * faces->size());
    }
    info->num_faces = int(faces->size());
}

// Divides the feature of line i; returns the lines added.
int divide_line(gco_block *store, csol *c, int i, fillet_stack *s, int *ier)
{
    const bool chamfer = c->operations[i][0] == OP_CHAMFER;
    const int F = c->operations[i][2];
    const char *what = chamfer ? "Chamfer" : "Fillet";
    const int n = s->nvalue;
    for (int k = 0; k < s->nnumber; ++k)
        if (!s->number || s->number[k] != 1)
            return 0;
    if (!is_feature(store, F, chamfer ? PSOL_CHAMFER : PSOL_FILLET))
        return 0;
    feature_info *info = feature_edges_info(store, F);
    // A stack without values has no value set to keep: the feature stays.
    if (!info || n <= 0 || info->num_edges < n)
        return 0;
    if (debug21()) {
        progress_debug("<FEAT> : %s %s values are different and match no. of edges\n", what,
                       chamfer ? "offset" : "radius");
        progress_debug("<FEAT> : %s will be divided into separate operations\n", what);
    }
    const std::vector<value_set> v = sorted_values(*s, chamfer);
    // The stack follows the sort, as the later readers of the list expect.
    for (int k = 0; k < n; ++k) {
        if (chamfer) {
            if (s->offset1)
                s->offset1[k] = v[size_t(k)].a;
            if (s->offset2)
                s->offset2[k] = v[size_t(k)].b;
            if (s->angle)
                s->angle[k] = v[size_t(k)].angle;
        } else if (s->radius) {
            s->radius[k] = v[size_t(k)].a;
        }
    }
    write_values(store, F, v[0], chamfer);

    // Portions of equal value sets: the feature's, then one copy each.
    std::vector<int> first = {0}, ids = {F};
    std::vector<int> size = {1};
    for (int r = 0; r + 1 < n; ++r) {
        if (same(v[size_t(r + 1)], v[size_t(r)], chamfer)) {
            if (!size.empty())
                ++size.back();
            continue;
        }
        // Room first: the copy goes to the count.
        int rc = reserve_gco_entries(store, 1);
        const int id = store->num_ents;
        if (rc == 0)
            rc = copy_gco_data_entity(store->gco_data, F, store->gco_data, id);
        if (rc != 0) {
            // The values of a copy that failed go nowhere; the solid fails.
            if (*ier == 0)
                *ier = rc;
            first.push_back(r + 1);
            ids.push_back(-1);
            size.push_back(1);
            continue;
        }
        ++store->num_ents;
        write_values(store, id, v[size_t(r + 1)], chamfer);
        first.push_back(r + 1);
        ids.push_back(id);
        size.push_back(1);
    }

    // The picked edges of each portion, each with the extra edges that
    // continue it on either side.
    const int m = info->num_edges;
    const std::vector<int> E(info->edge_ids, info->edge_ids + m);
    const bool faces = info->num_faces == m && info->face_ids;
    const std::vector<int> EF = faces ? std::vector<int>(info->face_ids, info->face_ids + m) : std::vector<int>();
    std::vector<int> taken(size_t(m), 0);
    const int extras = m - n;
    for (size_t p = 0; p < ids.size(); ++p) {
        std::vector<int> edges, edge_faces;
        auto add = [&](int at, const char *kind) {
            edges.push_back(E[size_t(at)]);
            if (faces)
                edge_faces.push_back(EF[size_t(at)]);
            if (!debug21())
                return;
            if (faces)
                progress_debug("<FEAT> : %s Edge %d (face %d) added to portion %d \n", kind, E[size_t(at)],
                               EF[size_t(at)], int(p));
            else
                progress_debug("<FEAT> : %s Edge %d added to portion %d \n", kind, E[size_t(at)], int(p));
        };
        for (int q = first[p]; q < first[p] + size[p]; ++q) {
            const int e = v[size_t(q)].order;
            add(e, "Picked");
            taken[size_t(e)] = 1;
            for (int side = 0; side < 2; ++side)
                for (int current = E[size_t(e)]; current != 0;) {
                    const int j = find_tangent_edge_gco(store, current, extras, E.data() + n, taken.data() + n);
                    if (j < 0)
                        break;
                    add(n + j, "Tangential");
                    current = E[size_t(n + j)];
                }
        }
        if (ids[p] < 0)
            continue;
        set_edges(feature_edges_info(store, ids[p]), edges, faces ? &edge_faces : nullptr);
    }
    for (int k = 0; k < m; ++k)
        if (!taken[size_t(k)]) {
            if (debug21())
                progress_debug("<FEAT> : Unattached Edge %d being ignored \n", E[size_t(k)]);
            progress_warning("Warning: edge %d of %s %d touches no picked edge - left out\n", E[size_t(k)],
                             chamfer ? "chamfer" : "fillet", F);
        }

    // A line per copy made, each applying it to the line before.
    std::vector<int> made;
    for (size_t p = 1; p < ids.size(); ++p)
        if (ids[p] >= 0)
            made.push_back(ids[p]);
    const int k = int(made.size());
    if (debug21())
        progress_debug("<FEAT> : Adding %d new lines of history\n", k);
    if (insert_csol_lines_gco(c, i, k) != 0) {
        progress_error("Error: no memory for the history lines of %s %d\n", chamfer ? "chamfer" : "fillet", F);
        if (*ier == 0)
            *ier = -1;
        return 0;
    }
    for (int j = 1; j <= k; ++j) {
        c->operations[i + j][0] = chamfer ? OP_CHAMFER : OP_FILLET;
        c->operations[i + j][1] = -(i + j);
        c->operations[i + j][2] = made[size_t(j - 1)];
    }
    return k;
}
}  // namespace

int find_tangent_edge_gco(gco_block *store, int edge_id, int count, const int *ids, int *taken)
{
    if (!store || edge_id <= 0 || edge_id >= store->num_ents)
        return -1;
    const gco_data *entries = store->gco_data;
    auto edge_at = [&](int id) -> const edge * {
        if (id <= 0 || id >= store->num_ents || !entries[id].header || entries[id].header->entity_type != EDGE)
            return nullptr;
        return static_cast<const edge *>(entries[id].entity);
    };
    const edge *e = edge_at(edge_id);
    if (!e)
        return -1;
    for (int slot = 0; slot < 2; ++slot)
        for (int k = 0; k < count; ++k) {
            if (taken[k])
                continue;
            const edge *c = edge_at(ids[k]);
            if (!c)
                continue;
            if (c->vertid[0] == e->vertid[slot] || c->vertid[1] == e->vertid[slot]) {
                taken[k] = 1;
                return k;
            }
        }
    return -1;
}

void divide_fillets_chamfers_gco(gco_block *store, int csol_id, int *ier)
{
    *ier = 0;
    if (!store || csol_id < 0 || csol_id >= store->num_ents)
        return;
    gco_data &e = store->gco_data[csol_id];
    if (!e.header || e.header->entity_type != CSGSOL || !e.entity)
        return;
    csol *c = static_cast<csol *>(e.entity);
    for (int i = 0; i < c->num_operations; ++i) {
        const int code = c->operations[i][0];
        if (code != OP_FILLET && code != OP_CHAMFER)
            continue;
        const int F = c->operations[i][2];
        if (debug21())
            progress_debug("<FEAT> : Post Processing %s %d \n", code == OP_FILLET ? "Fillet" : "Chamfer", F);
        fillet_stack *s = find_fillet_stack(F);
        if (!s) {
            *ier = -1;
            return;
        }
        i += divide_line(store, c, i, s, ier);
    }
}

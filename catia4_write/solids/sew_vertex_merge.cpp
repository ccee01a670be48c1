// Vertex matching and merging for the sewing of face bodies; see
// sew_vertex_merge.h.
#include "catia4_write/solids/sew_vertex_merge.h"

#include "brep/check/vertex_reposition.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <unordered_map>

namespace {

// Founders by grid cell, the cell count per axis following the number of
// points (about two points a cell), so that the grid stays small for small
// bodies and the search local for large ones.
struct founder_grid {
    double origin[3] = {0, 0, 0}, size[3] = {1, 1, 1};
    int cells[3] = {1, 1, 1};
    std::unordered_map<int64_t, std::vector<int>> lists;

    founder_grid(const double *xyz, int n)
    {
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        for (int i = 0; i < n; i++)
            for (int a = 0; a < 3; a++) {
                lo[a] = std::min(lo[a], xyz[3 * i + a]);
                hi[a] = std::max(hi[a], xyz[3 * i + a]);
            }
        const int per_axis = std::max(1, std::min(1000, int(std::cbrt(n / 2.0))));
        for (int a = 0; a < 3 && n > 0; a++) {
            const double extent = hi[a] - lo[a];
            const double p = extent / 10000;
            origin[a] = lo[a] - p;
            // A flat axis (all points in one plane) is one cell thick.
            cells[a] = extent > 1e-5 ? per_axis : 1;
            size[a] = extent > 1e-5 ? (extent + 2 * p) / cells[a] : 1.0;
        }
        lists.reserve(size_t(n));
    }
    int cell(int a, double x) const
    {
        const int c = int(std::floor((x - origin[a]) / size[a]));
        return std::max(0, std::min(cells[a] - 1, c));
    }
    int64_t key(int cx, int cy, int cz) const
    {
        return (int64_t(cx) * cells[1] + cy) * cells[2] + cz;
    }
};

bool within(const double *p, const double *q, double t)
{
    for (int a = 0; a < 3; a++)
        if (std::fabs(p[a] - q[a]) > t)
            return false;
    double d = 0;
    util_distance_3d(p, q, &d);
    return d <= t;
}

}  // namespace

int match_sew_points(const double *xyz, int n, double t, bool use_grid, sew_vertex_clusters *out)
{
    try {
        out->founder_of.assign(size_t(n), -1);
        out->founders.clear();
        out->joined.clear();
        founder_grid grid(xyz, use_grid ? n : 0);
        std::vector<int> group_of_founder(size_t(n), -1);
        for (int i = 0; i < n; i++) {
            const double *P = xyz + 3 * i;
            int match = -1;
            if (use_grid) {
                int lo[3], hi[3];
                for (int a = 0; a < 3; a++) {
                    lo[a] = grid.cell(a, P[a] - t);
                    hi[a] = grid.cell(a, P[a] + t);
                }
                for (int cx = lo[0]; cx <= hi[0] && match < 0; cx++)
                    for (int cy = lo[1]; cy <= hi[1] && match < 0; cy++)
                        for (int cz = lo[2]; cz <= hi[2] && match < 0; cz++) {
                            const auto it = grid.lists.find(grid.key(cx, cy, cz));
                            if (it == grid.lists.end())
                                continue;
                            for (auto f = it->second.rbegin(); f != it->second.rend() && match < 0; ++f)
                                if (within(P, xyz + 3 * *f, t))
                                    match = *f;
                        }
            } else {
                for (size_t g = 0; g < out->founders.size() && match < 0; g++)
                    if (within(P, xyz + 3 * out->founders[g], t))
                        match = out->founders[g];
            }
            if (match >= 0) {
                out->founder_of[size_t(i)] = match;
                out->joined[size_t(group_of_founder[size_t(match)])]++;
                continue;
            }
            group_of_founder[size_t(i)] = int(out->founders.size());
            out->founders.push_back(i);
            out->joined.push_back(0);
            if (use_grid)
                grid.lists[grid.key(grid.cell(0, P[0]), grid.cell(1, P[1]), grid.cell(2, P[2]))].push_back(i);
        }
    } catch (const std::bad_alloc &) {
        return 1003;
    }
    return 0;
}

int merge_matched_vertices(gco_block *store, int *V, int *nv, double t, bool debug)
{
    gco_data *entries = store->gco_data;
    const int n = *nv;
    std::vector<double> xyz;
    sew_vertex_clusters c;
    try {
        xyz.resize(size_t(3 * n));
    } catch (const std::bad_alloc &) {
        return 1003;
    }
    for (int i = 0; i < n; i++) {
        const vertex *v = static_cast<const vertex *>(entries[V[i]].entity);
        std::copy(v->org, v->org + 3, &xyz[size_t(3 * i)]);
    }
    const int status = match_sew_points(xyz.data(), n, t, true, &c);
    if (status != 0)
        return status;
    if (debug)
        for (int i = 0; i < n; i++)
            if (c.founder_of[size_t(i)] >= 0)
                progress_info("Vertex %d matched to vertex %d\n", V[i], V[c.founder_of[size_t(i)]]);
    std::vector<std::vector<int>> members(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        if (c.founder_of[size_t(i)] >= 0)
            members[size_t(c.founder_of[size_t(i)])].push_back(i);
    for (size_t g = 0; g < c.founders.size(); g++) {
        if (c.joined[g] == 0)
            continue;
        const int R = V[c.founders[g]];
        vertex *RV = static_cast<vertex *>(entries[R].entity);
        std::vector<int32_t> L(RV->edgelist, RV->edgelist + RV->ncurves);
        for (int m : members[size_t(c.founders[g])]) {
            const int M = V[m];
            vertex *MV = static_cast<vertex *>(entries[M].entity);
            for (int k = 0; k < MV->ncurves; k++) {
                const int x = MV->edgelist[k];
                edge *X = static_cast<edge *>(entries[x].entity);
                if (std::find(L.begin(), L.end(), x) != L.end()) {
                    if (X->vertid[0] == M)
                        X->vertid[0] = R;
                    else if (X->vertid[1] == M)
                        X->vertid[1] = R;
                    continue;
                }
                L.push_back(x);
                if (X->vertid[0] == X->vertid[1])
                    L.push_back(x);
                if (X->vertid[0] == M)
                    X->vertid[0] = R;
                else if (X->vertid[1] == M)
                    X->vertid[1] = R;
                else
                    return 1004;
                if (X->vertid[1] == M)
                    X->vertid[1] = R;
            }
            free_vertex(&MV);
            entries[M].entity = nullptr;
            free_entity_header(&entries[M].header);
            entries[M].he_id = GCO_ID_DELETED;
        }
        int32_t *list = static_cast<int32_t *>(realloc(RV->edgelist, sizeof(int32_t) * std::max<size_t>(L.size(), 1)));
        if (!list)
            return 1003;
        std::copy(L.begin(), L.end(), list);
        RV->edgelist = list;
        RV->ncurves = int32_t(L.size());
        reposition_vertex_on_edges(entries, store->num_ents, R, 0.001);
    }
    int kept = 0;
    for (int i = 0; i < n; i++)
        if (entries[V[i]].header)
            V[kept++] = V[i];
    *nv = kept;
    return 0;
}

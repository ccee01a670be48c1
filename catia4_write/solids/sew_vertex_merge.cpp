// Vertex matching and merging for the sewing of face bodies; see
// sew_vertex_merge.h.
#include "catia4_write/solids/sew_vertex_merge.h"

#include "catia4_write/solids/sew_point_grid.h"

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

// Groups points that lie within a tolerance of each other and folds each group of vertices into
// one. match_sew_points works on bare coordinates and only records who joined whom;
// merge_matched_vertices copies the vertex positions out of the store, has them grouped, then
// rewires edges, deletes the joined vertices and shortens V. The founder indices are positions in
// V, not store ids, so V must keep its order until the last loop has run.
bool within(const double *p, const double *q, double t)
{
    for (int a = 0; a < 3; a++)
        if (std::fabs(p[a] - q[a]) > t)
            return false;
    // The box test above lets through corners that are too far away: with t = 1 an offset of (0.8,
    // 0.8, 0) passes it, but its distance is about 1.13, so the point does not match.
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
        sew_point_grid grid(xyz, use_grid ? n : 0);
        std::vector<int> group_of_founder(size_t(n), -1);
        for (int i = 0; i < n; i++) {
            // Only founders are candidates, so groups do not chain. With t = 1 and x = 0, 0.8, 1.6
            // the second point joins the first, while the third, 1.6 from that founder, founds a
            // group although it lies 0.8 from the second.
            const double *P = xyz + 3 * i;
            int match = -1;
            if (use_grid) {
                const double lo[3] = {P[0] - t, P[1] - t, P[2] - t}, hi[3] = {P[0] + t, P[1] + t, P[2] + t};
                grid.visit_box(lo, hi, [&](const std::vector<int> &founders) {
                    // Within a cell the newest founder is tried first, so where several founders
                    // are in reach the grid can pick another one than the plain search below.
                    for (auto f = founders.rbegin(); f != founders.rend() && match < 0; ++f)
                        if (within(P, xyz + 3 * *f, t))
                            match = *f;
                    return match < 0;
                });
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
                grid.insert(P, i);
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
    // The members of each founder, rising, as one run each of `members`.
    std::vector<int> member_start, members, filled;
    std::vector<int32_t> L;
    try {
        // Counting sort by founder. For founder_of = {-1, 0, -1, 0, 2} the sums give member_start
        // = {0, 2, 2, 3, 3, 3} and members = {1, 3, 4}: founder 0 owns places 0 and 1, founder 2
        // owns place 2.
        member_start.assign(size_t(n) + 1, 0);
        for (int i = 0; i < n; i++)
            if (c.founder_of[size_t(i)] >= 0)
                member_start[size_t(c.founder_of[size_t(i)]) + 1]++;
        for (int i = 0; i < n; i++)
            member_start[size_t(i) + 1] += member_start[size_t(i)];
        members.resize(size_t(member_start[size_t(n)]));
        filled.assign(member_start.begin(), member_start.end() - 1);
        for (int i = 0; i < n; i++)
            if (c.founder_of[size_t(i)] >= 0)
                members[size_t(filled[size_t(c.founder_of[size_t(i)])]++)] = i;
    } catch (const std::bad_alloc &) {
        return 1003;
    }
    for (size_t g = 0; g < c.founders.size(); g++) {
        if (c.joined[g] == 0)
            continue;
        const int R = V[c.founders[g]];
        vertex *RV = static_cast<vertex *>(entries[R].entity);
        L.assign(RV->edgelist, RV->edgelist + RV->ncurves);
        const size_t founder = size_t(c.founders[g]);
        for (int at = member_start[founder]; at < member_start[founder + 1]; at++) {
            const int m = members[size_t(at)];
            const int M = V[m];
            vertex *MV = static_cast<vertex *>(entries[M].entity);
            for (int k = 0; k < MV->ncurves; k++) {
                const int x = MV->edgelist[k];
                edge *X = static_cast<edge *>(entries[x].entity);
                // An edge already in the list only has its end moved. The second entry of a closed
                // edge also comes here and finds both ends at R already.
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
                // A closed edge has both ends at M, and the chain above moved just the first of
                // them.
                if (X->vertid[1] == M)
                    X->vertid[1] = R;
            }
            free_vertex(&MV);
            entries[M].entity = nullptr;
            free_entity_header(&entries[M].header);
            entries[M].he_id = GCO_ID_DELETED;
        }
        // At least one element is requested, because a realloc to size 0 may free the block and
        // return null, which would read as out of memory.
        int32_t *list = static_cast<int32_t *>(realloc(RV->edgelist, sizeof(int32_t) * std::max<size_t>(L.size(), 1)));
        if (!list)
            return 1003;
        std::copy(L.begin(), L.end(), list);
        RV->edgelist = list;
        RV->ncurves = int32_t(L.size());
        // The vertex is moved only once its new edge list and count are in place.
        reposition_vertex_on_edges(entries, store->num_ents, R, 0.001);
    }
    int kept = 0;
    // Merged vertices are told apart by their missing header; the rest close up in their old
    // order.
    for (int i = 0; i < n; i++)
        if (entries[V[i]].header)
            V[kept++] = V[i];
    *nv = kept;
    return 0;
}

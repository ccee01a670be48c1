// Sewing of faces read from CATIA V4, per item in one store: N one-face
// skins (util_skin_sort per skin) and N box volumes (merge_volume_edges
// per box) for several N. The time per item should stay flat as the store
// grows: the sewing tables cover only the item's own ids.
//
// The stores hold what the face reader leaves: per face its own edges on
// shared straight curves and one vertex per edge start.
#include <benchmark/benchmark.h>

#include "catia4_read/solids/face_sewing.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <array>
#include <cstdio>
#include <map>
#include <vector>

namespace {

int add_entry(gco_block &s, int type, void *record)
{
    const int id = add_gco_entry(&s);
    s.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
    s.gco_data[id].entity = record;
    s.gco_data[id].he_id = 0;
    return id;
}

using corner = std::array<double, 3>;

// Faces given as corner loops; edges between the same two corners share
// one curve. Returns the face ids.
std::vector<int32_t> add_item(gco_block &s, const std::vector<corner> &corners,
                              const std::vector<std::array<int, 4>> &loops)
{
    std::map<std::pair<int, int>, int> curves;
    std::vector<int32_t> faces;
    for (const auto &loop : loops) {
        int ids[4], dirs[4];
        for (int i = 0; i < 4; i++) {
            const int a = loop[i], b = loop[(i + 1) % 4];
            const auto key = std::make_pair(std::min(a, b), std::max(a, b));
            auto it = curves.find(key);
            if (it == curves.end()) {
                const corner &p = corners[key.first], &q = corners[key.second];
                const double pts[6] = {p[0], p[1], p[2], q[0], q[1], q[2]};
                it = curves.emplace(key, add_entry(s, STRING, create_string(301, 2, pts, 304))).first;
            }
            dirs[i] = a < b ? 1 : -1;
            const int32_t none[2] = {-1, -1};
            ids[i] = add_entry(s, EDGE, create_edge(2200, it->second, 1, none, none));
        }
        const int fid = add_entry(s, FACE, create_face(2100, 0, 0, 1, 4, 1));
        face *f = static_cast<face *>(s.gco_data[fid].entity);
        f->nedges[0] = 4;
        const int first_vertex = s.num_ents;
        for (int i = 0; i < 4; i++) {
            f->edgeptr[i] = ids[i];
            f->direction[i] = dirs[i];
            edge *e = static_cast<edge *>(s.gco_data[ids[i]].entity);
            e->faceid[0] = fid;
            const int here = first_vertex + i, next = first_vertex + (i + 1) % 4;
            e->vertid[0] = dirs[i] > 0 ? here : next;
            e->vertid[1] = dirs[i] > 0 ? next : here;
        }
        for (int i = 0; i < 4; i++) {
            const int32_t list[2] = {ids[(i + 3) % 4], ids[i]};
            add_entry(s, VERTEX, create_vertex(2300, corners[loop[i]].data(), 0, 2, list));
        }
        faces.push_back(fid);
    }
    return faces;
}

std::vector<corner> box_corners(double x0)
{
    std::vector<corner> c;
    for (int i = 0; i < 8; i++)
        c.push_back({x0 + 10.0 * (i & 1), 10.0 * ((i >> 1) & 1), 10.0 * ((i >> 2) & 1)});
    return c;
}

const std::vector<std::array<int, 4>> k_box_loops = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                     {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

// Times sew over n items made by make_item(store, i), all in one store.
template <typename Make, typename Sew>
void run_items(benchmark::State &state, int solid_type, Make make_item, Sew sew)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        gco_block s;
        init_gco_block(&s, 1);
        add_entry(s, solid_type, create_bsolid(0));
        std::vector<std::vector<int32_t>> items;
        for (int i = 0; i < n; i++)
            items.push_back(make_item(s, i));
        state.ResumeTiming();
        for (auto &f : items)
            if (sew(int(f.size()), f.data(), s.gco_data, s.num_ents) != 0)
                state.SkipWithError("sewing failed");
        state.PauseTiming();
        free_gco_block(&s);
        state.ResumeTiming();
    }
    state.counters["per_item"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_OneFaceSkins(benchmark::State &state)
{
    run_items(
        state, OPENSOL,
        [](gco_block &s, int i) {
            const double x = 20.0 * i;
            return add_item(s, {{x, 0, 0}, {x + 10, 0, 0}, {x + 10, 10, 0}, {x, 10, 0}}, {{0, 1, 2, 3}});
        },
        util_skin_sort);
}

void BM_BoxVolumes(benchmark::State &state)
{
    run_items(
        state, BREPSOL, [](gco_block &s, int i) { return add_item(s, box_corners(20.0 * i), k_box_loops); },
        [](int n, const int32_t *f, gco_data *e, int ngco) { return merge_volume_edges(n, f, e, ngco, nullptr); });
}

}  // namespace

BENCHMARK(BM_OneFaceSkins)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxVolumes)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

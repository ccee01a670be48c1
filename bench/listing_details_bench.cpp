// The B-solid detail block of the listing at level 2 (faces, distinct edges
// and vertices of one solid) on grid solids of 5,000 to 50,000 faces,
// beside Open CASCADE's TopExp count of the same grid as a shell. The time
// per face should stay flat as the solid grows.
#include <benchmark/benchmark.h>

#include "bench/bench_store.h"
#include "bench/listing_details_data.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/reports/listing_details.h"

#ifdef QX_HAVE_OCCT
#include "bench/listing_details_occt.h"
#endif

#include <algorithm>
#include <vector>

namespace {

// The grid as a store B-solid: vertices, line edges, plane faces of one
// loop each, the solid last.
int make_grid_solid(gco_block *store, const grid_shape &g)
{
    std::vector<int32_t> v(static_cast<size_t>(g.vertices())), e(static_cast<size_t>(g.edges()));
    for (int j = 0; j <= g.ny; j++)
        for (int i = 0; i <= g.nx; i++) {
            const double org[3] = {1.0 * i, 1.0 * j, 0.0};
            v[static_cast<size_t>(g.vertex(i, j))] =
                bench_store_add(store, VERTEX, create_vertex(2300, org, -1, 0, nullptr));
        }
    auto edge = [&](int a, int b) {
        int curve = bench_store_add(store, STRING, create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304));
        const int32_t faces[2] = {-1, -1}, ends[2] = {v[static_cast<size_t>(a)], v[static_cast<size_t>(b)]};
        return bench_store_add(store, EDGE, create_edge(2200, curve, 0, faces, ends));
    };
    for (int j = 0; j <= g.ny; j++)
        for (int i = 0; i < g.nx; i++)
            e[static_cast<size_t>(g.edge_x(i, j))] = edge(g.vertex(i, j), g.vertex(i + 1, j));
    for (int i = 0; i <= g.nx; i++)
        for (int j = 0; j < g.ny; j++)
            e[static_cast<size_t>(g.edge_y(i, j))] = edge(g.vertex(i, j), g.vertex(i, j + 1));
    std::vector<int32_t> faces;
    for (int j = 0; j < g.ny; j++)
        for (int i = 0; i < g.nx; i++) {
            int surface = bench_store_add(store, PLANE, create_plane(-1));
            face *f = create_face(2100, -1, surface, 1, 4, 1);
            f->nedges[0] = 4;
            f->edgeptr[0] = e[static_cast<size_t>(g.edge_x(i, j))];
            f->edgeptr[1] = e[static_cast<size_t>(g.edge_y(i + 1, j))];
            f->edgeptr[2] = e[static_cast<size_t>(g.edge_x(i, j + 1))];
            f->edgeptr[3] = e[static_cast<size_t>(g.edge_y(i, j))];
            faces.push_back(bench_store_add(store, FACE, f));
        }
    const int32_t n = static_cast<int32_t>(faces.size());
    return bench_store_add(store, BREPSOL, create_bsolid(2400, 1, 1, &n, faces.data()));
}

// Grids of 50 x 100 = 5,000, 100 x 100 = 10,000, 200 x 200 = 40,000 and
// 250 x 200 = 50,000 faces (tenfold the first).
grid_shape grid_of(int64_t faces)
{
    if (faces == 5000)
        return {50, 100};
    if (faces == 10000)
        return {100, 100};
    if (faces == 50000)
        return {250, 200};
    return {200, 200};
}

void list_grid_details(benchmark::State &state, bool cold)
{
    grid_shape g = grid_of(state.range(0));
    gco_block store;
    init_gco_block(&store, 1);
    int solid = make_grid_solid(&store, g);
    const listed_entity node = {BREPSOL, solid};
    // Counting and formatting are timed; the lines go nowhere.
    g_run_log.screen_print_enabled = 0;
    g_run_log.progress_list_ents_enabled = 0;
    // A run lists its store once, after the read: the records are not in
    // the caches from an earlier listing of them. Untimed, each listing
    // starts with the caches holding other data (read, so that they hold
    // no lines waiting to be written back), so that a small grid is not
    // timed from the caches that a large one outgrows.
    std::vector<unsigned char> evict(cold ? size_t(64) << 20 : 0, 1);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            unsigned sum = 0;
            for (size_t i = 0; i < evict.size(); i += 64)
                sum += evict[i];
            benchmark::DoNotOptimize(sum);
            state.ResumeTiming();
        }
        list_solid_details(store.gco_data, store.num_ents, &node, 1, BREPSOL, 2);
    }
    state.SetItemsProcessed(state.iterations() * g.faces());
    state.counters["faces"] = g.faces();
    free_gco_block(&store);
}

void BM_ListSolidDetailsLevel2(benchmark::State &state)
{
    list_grid_details(state, true);
}
BENCHMARK(BM_ListSolidDetailsLevel2)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(400);

// The same listing again and again over one store: the caches hold a small
// grid between listings, as no run's single listing finds it.
void BM_ListSolidDetailsLevel2Warm(benchmark::State &state)
{
    list_grid_details(state, false);
}
BENCHMARK(BM_ListSolidDetailsLevel2Warm)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

#ifdef QX_HAVE_OCCT
void BM_OcctTopExpCounts(benchmark::State &state)
{
    grid_shape g = grid_of(state.range(0));
    occt_grid *grid = occt_make_grid(g);
    int total = occt_count_grid(grid);
    if (total != g.faces() + g.edges() + g.vertices())
        state.SkipWithError("Open CASCADE counts a different grid");
    for (auto _ : state)
        benchmark::DoNotOptimize(occt_count_grid(grid));
    state.SetItemsProcessed(state.iterations() * g.faces());
    occt_free_grid(grid);
}
BENCHMARK(BM_OcctTopExpCounts)->Arg(5000)->Arg(10000)->Arg(40000)->Arg(50000)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

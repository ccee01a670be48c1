// fix_small_features on a planar block whose top is a k x k grid of square
// faces (100, 1,000 and 5,000 faces), clean and with 50 grid cells each cut
// into two triangles with a sliver 0.0005 wide between them, checked once
// at 0.001 beforehand as the body writers do. The store is rebuilt outside
// the timing for every run. Counters: time per face, and per sliver where
// there are slivers; the clean runs must grow linearly with the faces.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "brep/check/solid_check.h"
#include "brep/prep/small_features.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "tests/brep/prep/merge_fixtures.h"

namespace {

const double bench_tol = 0.001;

// The grid block: bottom corners 0 .. 3, then the top grid points, then one
// point per sliver near its cell's diagonal. Returns the face count.
int build_grid_block(mf_polyhedron &p, int k, int slivers)
{
    std::vector<std::array<double, 3>> pts = {
        {0, 0, 0}, {double(k), 0, 0}, {double(k), double(k), 0}, {0, double(k), 0}};
    auto top = [&](int i, int j) { return 4 + j * (k + 1) + i; };
    for (int j = 0; j <= k; j++)
        for (int i = 0; i <= k; i++)
            pts.push_back({double(i), double(j), 1.0});
    std::vector<std::vector<int>> loops = {{0, 3, 2, 1}};
    const int cells = k * k;
    const int step = slivers > 0 ? cells / slivers : cells + 1;
    const double h = 0.0005 / std::sqrt(2.0);
    int made = 0;
    for (int c = 0; c < cells; c++) {
        const int i = c % k, j = c / k;
        const int a = top(i, j), b = top(i + 1, j), cc = top(i + 1, j + 1), d = top(i, j + 1);
        if (made < slivers && c % step == step / 2) {
            const int q = int(pts.size());
            pts.push_back({i + 0.5 - h, j + 0.5 + h, 1.0});
            loops.push_back({a, b, cc});
            loops.push_back({a, cc, q});
            loops.push_back({a, q, cc, d});
            made++;
        } else {
            loops.push_back({a, b, cc, d});
        }
    }
    std::vector<int> side0 = {0, 1}, side1 = {1, 2}, side2 = {2, 3}, side3 = {3, 0};
    for (int i = k; i >= 0; i--)
        side0.push_back(top(i, 0));
    for (int j = k; j >= 0; j--)
        side1.push_back(top(k, j));
    for (int i = 0; i <= k; i++)
        side2.push_back(top(i, k));
    for (int j = 0; j <= k; j++)
        side3.push_back(top(0, j));
    loops.push_back(side0);
    loops.push_back(side1);
    loops.push_back(side2);
    loops.push_back(side3);
    mf_build(p, pts, loops);
    return int(loops.size());
}

void BM_FixSmallFeatures(benchmark::State &state)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    g_run_log.progress_file = nullptr;
    const int k = int(state.range(0)), slivers = int(state.range(1));
    int faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_unique<mf_polyhedron>();
        faces = build_grid_block(*p, k, slivers);
        check_viewer_tols(p->store.gco_data, p->store.num_ents, p->solid, bench_tol, bench_tol, bench_tol);
        state.ResumeTiming();
        benchmark::DoNotOptimize(fix_small_features(&p->store, bench_tol, p->solid));
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
    state.counters["faces"] = faces;
    state.counters["us_per_face"] = benchmark::Counter(
        double(faces) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (slivers > 0)
        state.counters["ms_per_sliver"] = benchmark::Counter(
            double(slivers) * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_FixSmallFeatures)
    ->Args({10, 0})
    ->Args({10, 50})
    ->Args({31, 0})
    ->Args({31, 50})
    ->Args({70, 0})
    ->Args({70, 50})
    ->Unit(benchmark::kMillisecond);

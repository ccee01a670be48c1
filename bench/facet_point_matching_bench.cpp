// Facet point matching on 10^6 random points (a third of them copies of
// others, as facet vertices shared by three facets are), at the NX
// readers' tolerances; beside it Open CASCADE merges the same points as
// triangles where it is installed.
#include "brep/check/facet_point_matching.h"

#ifdef QX_HAVE_OCCT
#include "bench/facet_point_matching_occt.h"
#endif

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// sphere 0: uniform in a cube of 100; 1: on a sphere of radius 50, as the
// vertices of a facetted surface lie.
void fpm_bench_points(int n, std::vector<double> *P, std::vector<double> *N, int sphere = 0)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    P->resize(3 * (size_t)n);
    N->resize(3 * (size_t)n);
    for (int i = 0; i < n; i++) {
        const bool copy = i > 0 && unit(rng) < 0.34;
        const int from = copy ? (int)(unit(rng) * i) : i;
        for (int k = 0; k < 3; k++) {
            (*P)[3 * i + k] = copy ? (*P)[3 * from + k] : 100.0 * unit(rng);
            (*N)[3 * i + k] = copy ? (*N)[3 * from + k] : unit(rng);
        }
        if (sphere && !copy) {
            double *p = &(*P)[3 * i], r = 0;
            for (int k = 0; k < 3; k++)
                r += (p[k] - 50) * (p[k] - 50);
            r = std::sqrt(r);
            for (int k = 0; k < 3; k++)
                p[k] = 50 + 50 * (p[k] - 50) / r;
        }
    }
}

void BM_MatchPointsAndNormals(benchmark::State &state)
{
    const int n = int(state.range(0));
    std::vector<double> P, N;
    fpm_bench_points(n, &P, &N, int(state.range(1)));
    std::vector<int> map(n);
    for (auto _ : state) {
        match_points_and_normals(P.data(), N.data(), n, 1e-5, 1e-4, map.data());
        benchmark::DoNotOptimize(map.data());
    }
    int kept = 0;
    for (int k = 0; k < n; k++)
        kept += map[k] == k;
    state.counters["kept"] = kept;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MatchPointsAndNormals)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond);

#ifdef QX_HAVE_OCCT
void BM_OcctMergeNodes(benchmark::State &state)
{
    const int n = int(state.range(0));
    std::vector<double> P, N;
    fpm_bench_points(n, &P, &N);
    int kept = 0;
    for (auto _ : state)
        kept = occt_merge_facet_nodes(P.data(), n, 1e-5);
    state.counters["kept"] = kept;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OcctMergeNodes)->Arg(999999)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

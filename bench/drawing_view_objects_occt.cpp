// The Open CASCADE side of drawing_view_objects_bench: per member view a
// TColStd_PackedMapOfInteger of the same shown ids, the usual way a set of
// that size is built.
#include <benchmark/benchmark.h>

#include "bench/peak_rss.h"

#include <TColStd_PackedMapOfInteger.hxx>

namespace {

const int VIEWS = 4;

void BM_OcctPackedMapPerDrawingView(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state)
        for (int v = 0; v < VIEWS; ++v) {
            TColStd_PackedMapOfInteger shown;
            for (int i = 1; i <= n; ++i)
                shown.Add(i);
            benchmark::DoNotOptimize(shown.Extent());
        }
    state.SetItemsProcessed(state.iterations() * int64_t(n));
    state.counters["peak_rss_MB"] = bench_peak_rss_mb();
}

}  // namespace

BENCHMARK(BM_OcctPackedMapPerDrawingView)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

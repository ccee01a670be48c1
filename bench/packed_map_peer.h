// The Open CASCADE peer of the per-view bit strings: per view a
// TColStd_PackedMapOfInteger of the same shown ids, the usual way a set of
// that size is built. Only the Open CASCADE side of a benchmark includes it.
#ifndef QX_BENCH_PACKED_MAP_PEER_H
#define QX_BENCH_PACKED_MAP_PEER_H

#include <benchmark/benchmark.h>

#include "bench/peak_rss.h"

#include <TColStd_PackedMapOfInteger.hxx>

inline void bench_packed_maps_per_view(benchmark::State &state, int views)
{
    const int n = int(state.range(0));
    for (auto _ : state)
        for (int v = 0; v < views; ++v) {
            TColStd_PackedMapOfInteger shown;
            for (int i = 1; i <= n; ++i)
                shown.Add(i);
            benchmark::DoNotOptimize(shown.Extent());
        }
    state.SetItemsProcessed(state.iterations() * int64_t(n));
    state.counters["peak_rss_MB"] = bench_peak_rss_mb();
}

#endif

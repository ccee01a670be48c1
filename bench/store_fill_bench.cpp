// Fills a store with a million point entries (entry, header and point
// record, appended one at a time as a reader does) and releases it.
//
// Two figures: "cold" takes its memory fresh from the system each time, so
// it includes the first-touch page faults of about 120 MB (on some virtual
// machines these dominate); "warm" lets the allocator keep the memory it was
// given, so it times the store's own work: growth, fresh entries, release
// dispatch by type.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include "gco/records/rec_point.h"
#include "gco/store/store.h"

namespace {
bool fill_and_release(int n)
{
    gco_block store;
    init_gco_block(&store, 1);
    for (int i = 0; i < n; i++) {
        int32_t id = add_gco_entry(&store);
        if (id < 0) {
            free_gco_block(&store);
            return false;
        }
        gco_data &e = store.gco_data[id];
        e.he_id = i;
        e.header = create_entity_header(HEADER_TYPE, POINT);
        e.entity = create_point(100, (double)i, 0.5 * i, -1.0);
    }
    benchmark::DoNotOptimize(store.gco_data);
    free_gco_block(&store);
    return true;
}

void BM_StoreFillMillionPoints_cold(benchmark::State &state)
{
    for (auto _ : state)
        if (!fill_and_release((int)state.range(0)))
            state.SkipWithError("store could not grow");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StoreFillMillionPoints_warm(benchmark::State &state)
{
    // Freed memory stays with the process: no trimming, no separate maps.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    fill_and_release((int)state.range(0));
    for (auto _ : state)
        if (!fill_and_release((int)state.range(0)))
            state.SkipWithError("store could not grow");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
}  // namespace

BENCHMARK(BM_StoreFillMillionPoints_cold)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreFillMillionPoints_warm)->Arg(1000000)->Unit(benchmark::kMillisecond);

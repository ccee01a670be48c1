// Fills a store with a million point entries (entry and header; the point
// record itself adds one small block per entry) and releases it.
#include <benchmark/benchmark.h>

#include "gco/store.h"

static void BM_StoreFillMillionPoints(benchmark::State &state)
{
    const int n = (int)state.range(0);
    for (auto _ : state) {
        gco_block store;
        init_gco_block(&store, 1);
        for (int i = 0; i < n; i++) {
            int32_t id = add_gco_entry(&store);
            if (id < 0) {
                state.SkipWithError("store could not grow");
                break;
            }
            store.gco_data[id].he_id = i;
            store.gco_data[id].header = create_entity_header(HEADER_TYPE, POINT);
        }
        benchmark::DoNotOptimize(store.gco_data);
        free_gco_block(&store);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StoreFillMillionPoints)->Arg(1000000)->Unit(benchmark::kMillisecond);

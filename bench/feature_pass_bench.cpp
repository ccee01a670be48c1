// The feature reader pass over a stand-in history of 50, 200 and 1,000
// features: each made on the one before it, all but the first suppressed
// as the pass finds them, then read in order (their type has no reader, so
// the time is the pass's own: the rows filled from NX and every feature
// brought back with what it needs). Reported per feature: the time and the
// UF calls. The calls per feature must not grow with the count; the
// stand-in's own suppression calls walk the whole part, so its time does.
#include <benchmark/benchmark.h>

#include "frame/log/run_log.h"
#include "gco/store/store.h"
#include "nx_read/core/mirror_sets.h"
#include "nx_read/features/feature_dispatch.h"
#include "nx_read/features/feature_table.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_part.h"

#include <vector>

namespace {

void BM_FeatureReaderPass(benchmark::State &state)
{
    const int n = int(state.range(0));
    set_progress_file_name("/dev/null");
    nx_test_reset();
    UF_initialize();
    tag_t part = NULL_TAG;
    UF_PART_new("/tmp/qx_feature_pass_bench.prt", 1, &part);
    std::vector<tag_t> chain((size_t)n);
    uf_list_p_t list = nullptr;
    UF_MODL_create_list(&list);
    for (int i = 0; i < n; i++) {
        nx_test_create_feature("WIDGET", 0, nullptr, &chain[i]);
        if (i > 0)
            nx_test_add_feature_parent(chain[i], chain[i - 1]);
        UF_MODL_put_list_item(list, chain[i]);
    }
    unsigned long long calls = 0;
    int features = 0;
    for (auto _ : state) {
        state.PauseTiming();
        uf_list_p_t later = nullptr;
        UF_MODL_create_list(&later);
        UF_MODL_put_list_item(later, chain[1]);  // and so every later one
        suppress_feature_list(later);
        UF_MODL_delete_list(&later);
        std::vector<feat> table((size_t)n);
        int prim_ops = 0;
        int lhis = load_feat_table(n, table.data(), list, &prim_ops);
        std::vector<int> codes((size_t)n, 0);
        Feature_process_list node;
        gco_block store;
        init_gco_block(&store, 5);
        int next = 0, processed = 0, ps = 0;
        unsigned long long before = nx_test_call_count();
        state.ResumeTiming();
        RD_feature_list_UG(NULL_TAG, list, n, table.data(), 0, 1, &lhis, &ps, &node, prim_ops, &processed, codes.data(),
                           &store, &next);
        state.PauseTiming();
        calls += nx_test_call_count() - before;
        features += n;
        free_gco_block(&store);
        state.ResumeTiming();
    }
    UF_MODL_delete_list(&list);
    state.counters["nx_calls_per_feature"] = features > 0 ? double(calls) / features : 0;
    state.counters["time_per_feature"] =
        benchmark::Counter(double(features), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    clear_mirror_set_table();
    nx_test_reset();
}

}  // namespace

BENCHMARK(BM_FeatureReaderPass)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();

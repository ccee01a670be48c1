// The model views of a stand-in NX part of 10,000 and 20,000 lines and 20
// views (copies of Top): read_3d_views reads the views (timed per view),
// process_3d_view_dep_ents gives each view its bit string over the store
// (one entry per line), timed per entry, which should not grow with the
// count. Beside it (view_dep_ents_occt.cpp), Open CASCADE's packed integer
// maps of the same shown ids per view.
// Peak memory is the process's resident peak.
#include <benchmark/benchmark.h>

#include "bench/line_part.h"
#include "bench/peak_rss.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/model_view_steps.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/support/nx/nx_part_builder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int VIEWS = 20;

struct bench_part {
    tag_t part = NULL_TAG;
    std::vector<tag_t> lines;
};

// The part stays loaded as display part; its lines on layer 1.
bool write_part(int lines, bench_part *out)
{
    const double along[3] = {0, 10, 0};
    if (!bench_build_line_part("/tmp/qx_view_dep_ents_bench.prt", lines, along, &out->lines))
        return false;
    out->part = UF_PART_ask_display_part();
    for (int v = 0; v < VIEWS; ++v)
        if (uc6450("Top", ("V" + std::to_string(v)).c_str(), 0, 0) != 0)
            return false;
    return true;
}

// One entry per line, then the part's model views.
int fill_store(const bench_part &p, gco_block *store)
{
    init_gco_block(store, 5);
    if (reserve_gco_entries(store, (int)p.lines.size() + 1) != 0)
        return -1;
    for (size_t i = 0; i <= p.lines.size(); ++i) {
        int id = add_gco_entry(store);
        store->gco_data[id].header =
            create_entity_header(HEADER_FIELDS, i == 0 ? POINT : STRING, 1, 'm', 'y', 'y', 'n');
        store->gco_data[id].he_id = i == 0 ? 0 : (int32_t)p.lines[i - 1];
    }
    int first = store->num_ents;
    read_3d_views(p.part, store);
    return first;
}

void quiet(FILE **sink)
{
    reset_run_log_state();
    *sink = fopen("/dev/null", "w");
    g_run_log.progress_file = *sink;
    g_run_log.screen_print_enabled = 0;
    set_default_translator_options();
    translator_options.read_views = 1;
}

void BM_Read3dViews(benchmark::State &state)
{
    FILE *sink = nullptr;
    quiet(&sink);
    bench_part p;
    if (!write_part(int(state.range(0)), &p)) {
        state.SkipWithError("part not written");
        return;
    }
    int views = 0;
    for (auto _ : state) {
        gco_block store;
        int first = fill_store(p, &store);
        state.PauseTiming();
        views = store.num_ents - first;
        free_gco_block(&store);
        state.ResumeTiming();
    }
    state.counters["views"] = views;
    state.counters["per_view"] = benchmark::Counter(double(state.iterations()) * views,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_rss_MB"] = bench_peak_rss_mb();
    g_run_log.progress_file = nullptr;
    fclose(sink);
    nx_test_reset();
}

void BM_ViewDependentEntities(benchmark::State &state)
{
    FILE *sink = nullptr;
    quiet(&sink);
    bench_part p;
    gco_block store;
    if (!write_part(int(state.range(0)), &p)) {
        state.SkipWithError("part not written");
        return;
    }
    int first = fill_store(p, &store);
    for (auto _ : state)
        process_3d_view_dep_ents(store.gco_data, first, store.num_ents);
    state.counters["entries"] = store.num_ents;
    state.counters["views"] = store.num_ents - first;
    state.SetItemsProcessed(state.iterations() * int64_t(p.lines.size()));
    state.counters["peak_rss_MB"] = bench_peak_rss_mb();
    free_gco_block(&store);
    g_run_log.progress_file = nullptr;
    fclose(sink);
    nx_test_reset();
}

}  // namespace

BENCHMARK(BM_Read3dViews)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ViewDependentEntities)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();

// Details placed by dittos through the NX stand-in: n details of one point
// each, every one placed by 10 dittos, 5 at scale 1 and 5 at scale 2, so
// 2n sub-parts (detail_sub_part_passes) and 10n components (wr_ditto_ug)
// in the top part. The sub-part list is indexed by detail and by ditto, so
// the time per ditto stays the same as the assembly grows; the peak memory
// of the process is reported (MB). The Open CASCADE peer places shared
// boxes into one compound by their locations.
#include "bench/bench_store.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_point.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/detail_passes.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/features/detail_parts.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_part.h"

#include <benchmark/benchmark.h>

#include "bench/writer_session.h"

#ifdef QX_HAVE_OCCT
#include "bench/ditto_components_occt.h"
#endif

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// An entry as the readers make it, with its usage and no NX object yet.
int add_entry(gco_block *store, int type, void *record, char usage)
{
    const int id = bench_store_add(store, type, record);
    store->gco_data[id].header->usage = usage;
    store->gco_data[id].tg_id = -1;
    return id;
}

// The axis system, four views, then per detail its point, the detail and
// its ten dittos; the dittos' ids.
std::vector<int> fill_store(gco_block *store, int details)
{
    init_gco_block(store, 1);
    add_entry(store, ESPACE, nullptr, 'n');
    for (int v = 0; v < 4; v++)
        add_entry(store, VIEW, nullptr, 'n');
    std::vector<int> dittos;
    for (int d = 0; d < details; d++) {
        const double xyz[3] = {1, 2, double(d)};
        int32_t point = add_entry(store, POINT, create_point(101, xyz), 'g');
        const int detail_id = add_entry(store, DETAIL, create_detail(2700, 1, &point), 'n');
        for (int k = 0; k < 10; k++) {
            const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10.0 * k, 0, 0};
            dittos.push_back(add_entry(store, DITTO, create_ditto(2710, detail_id, k % 2 ? 2.0 : 1.0, m), 'n'));
        }
    }
    return dittos;
}

double peak_memory_mb(void)
{
    struct rusage use = {};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss / 1024.0;
}

void BM_DittoComponents(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string dir = "/tmp/ditto_components_bench_" + std::to_string(getpid());
    FILE *progress = std::fopen("/dev/null", "w");
    gco_block store{};
    const std::vector<int> dittos = fill_store(&store, n);
    const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    double sub_parts_ms = 0, components_ms = 0;
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        fresh_writer_session(dir, progress);
        translator_options.max_nerr = 1 << 30;
        clear_detail_part_paths();
        reset_part_search_path();
        int session = 0;
        init_ug_session(&session);
        snprintf(nx_writer.part_name, sizeof nx_writer.part_name, "%s/ASSY", dir.c_str());
        nx_writer.first = 0;
        nx_writer.last = store.num_ents;
        state.ResumeTiming();
        const clock::time_point start = clock::now();
        if (detail_sub_part_passes(&store) != 0 ||
            open_ug_output_part(nx_writer.part_name, 0, 1, 1, &nx_writer.top_part) != 0) {
            state.SkipWithError("the sub-parts or the top part were not written");
            break;
        }
        const clock::time_point opened = clock::now();
        int placed = 0;
        for (int i : dittos) {
            tag_t tag = NULL_TAG;
            placed += wr_ditto_ug(nx_writer.part_name, store.gco_data, i, 1.0, identity, &tag) == 0;
        }
        sub_parts_ms += std::chrono::duration<double, std::milli>(opened - start).count();
        components_ms += std::chrono::duration<double, std::milli>(clock::now() - opened).count();
        state.PauseTiming();
        if (placed != int(dittos.size()))
            state.SkipWithError("a ditto was not placed");
        state.ResumeTiming();
    }
    state.counters["per_ditto"] =
        benchmark::Counter(static_cast<double>(dittos.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = peak_memory_mb();
    state.counters["sub_parts_ms"] = sub_parts_ms / double(state.iterations());
    state.counters["components_ms"] = components_ms / double(state.iterations());
    g_run_log.progress_file = nullptr;
    std::fclose(progress);
    free_gco_block(&store);
    nx_test_reset();
    clear_sub_part_list();
    std::filesystem::remove_all(dir);
}

// Geometry at leaf nodes over the same shape of store, each detail also
// holding a ditto of one shared leaf detail: the first ditto of a detail
// moves it to the top part, the other nine each get a copy. Details and
// dittos are indexed once a round, so the time per ditto stays flat.
void BM_LeafGeometryRounds(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    FILE *progress = std::fopen("/dev/null", "w");
    int dittos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reset_run_log_state();
        g_run_log.progress_file = progress;
        gco_block store{};
        init_gco_block(&store, 1);
        add_entry(&store, ESPACE, nullptr, 'n');
        for (int v = 0; v < 4; v++)
            add_entry(&store, VIEW, nullptr, 'n');
        const double origin[3] = {0, 0, 0};
        int32_t pin_point = add_entry(&store, POINT, create_point(101, origin), 'g');
        const int pin = add_entry(&store, DETAIL, create_detail(2700, 1, &pin_point), 'n');
        for (int d = 0; d < n; d++) {
            const double xyz[3] = {1, 2, double(d)}, corner[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 20, 10, 0};
            int32_t members[2] = {add_entry(&store, POINT, create_point(101, xyz), 'g'),
                                  add_entry(&store, DITTO, create_ditto(2710, pin, 1.0, corner), 'g')};
            const int detail_id = add_entry(&store, DETAIL, create_detail(2700, 2, members), 'n');
            for (int k = 0; k < 10; k++) {
                const double m[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10.0 * k, 0, 0};
                add_entry(&store, DITTO, create_ditto(2710, detail_id, k % 2 ? 2.0 : 1.0, m), 'n');
            }
        }
        dittos = 11 * n;
        nx_writer.first = 0;
        nx_writer.last = store.num_ents;
        translator_options.max_nerr = 1 << 30;
        state.ResumeTiming();
        if (leaf_geometry_rounds(&store, dittos) != 0)
            state.SkipWithError("the leaf geometry rounds failed");
        state.PauseTiming();
        if (store.num_ents != 5 + 2 + n * 13 + 9 * n)
            state.SkipWithError("a copy is missing");
        free_gco_block(&store);
        state.ResumeTiming();
    }
    state.counters["per_ditto"] = benchmark::Counter(
        static_cast<double>(dittos), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = peak_memory_mb();
    g_run_log.progress_file = nullptr;
    std::fclose(progress);
}
BENCHMARK(BM_LeafGeometryRounds)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef QX_HAVE_OCCT
void BM_OcctPlacedInstances(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        if (occt_placed_instances(n, 10) != 10 * n)
            state.SkipWithError("an instance is missing");
    state.counters["per_ditto"] =
        benchmark::Counter(10.0 * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OcctPlacedInstances)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
#endif
}  // namespace

BENCHMARK(BM_DittoComponents)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

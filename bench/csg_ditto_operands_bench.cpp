// Ditto operands of CSG solids through the NX stand-in: n dittos of one
// sub-part holding one block, each written as the operand of its own CSG
// solid (wr_csg_macro_link_ug: a component and a linked copy of its
// block). The operand takes its bodies from the component's part, not from
// a walk of the part being written, so the time per operand stays the same
// as the part fills with linked bodies: the first and the last tenth of the
// operands are timed apart (ms per operand). The Open CASCADE peer places
// shared boxes into one compound by their locations.
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/features/csg_writer.h"
#include "nx_write/features/detail_parts.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_part.h"

#include <benchmark/benchmark.h>

#include "bench/writer_session.h"

#ifdef QX_HAVE_OCCT
#include "bench/ditto_components_occt.h"
#endif

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
int add_ditto(gco_block *store, double x)
{
    const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, x, 0, 0};
    const int id = add_gco_entry(store);
    gco_data &e = store->gco_data[id];
    e.he_id = id + 100;
    e.tg_id = -1;
    e.header = create_entity_header(HEADER_FIELDS, DITTO, 1, 'm', 'y', 'y', 'n');
    e.entity = create_ditto(2710, 1, 1.0, m);
    return id;
}

// The sub-part of one 2 x 3 x 4 mm block, saved beside the top part, then
// the top part made current.
bool write_parts(const std::string &dir, tag_t *top)
{
    tag_t sub = NULL_TAG;
    double corner[3] = {0, 0, 0};
    char x[] = "2", y[] = "3", z[] = "4";
    char *edges[3] = {x, y, z};
    tag_t block = NULL_TAG;
    return UF_PART_new((dir + "/BLOCK.prt").c_str(), UF_PART_METRIC, &sub) == 0 &&
           UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &block) == 0 && UF_PART_save() == 0 &&
           UF_PART_close(sub, 1, 1) == 0 && UF_PART_new((dir + "/TOP.prt").c_str(), UF_PART_METRIC, top) == 0;
}

void BM_CsgDittoOperands(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string dir = "/tmp/csg_ditto_operands_bench_" + std::to_string(getpid());
    FILE *progress = std::fopen("/dev/null", "w");
    double first_ms = 0, last_ms = 0;
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        fresh_writer_session(dir, progress);
        UF_initialize();
        gco_block store{};
        init_gco_block(&store, 1);
        std::vector<int> dittos;
        for (int k = 0; k < n; k++)
            dittos.push_back(add_ditto(&store, 10.0 * k));
        tag_t top = NULL_TAG;
        sub_part *record = nullptr;
        if (write_parts(dir, &top))
            record = add_sub_part(dittos[0], 1, 1.0, 1, (dir + "/BLOCK.prt").c_str(), "BLOCK");
        for (size_t k = 1; record && k < dittos.size(); k++)
            add_sub_part_ditto(record, dittos[k], "BLOCK");
        if (!record) {
            state.SkipWithError("the parts were not written");
            break;
        }
        const std::string name = dir + "/TOP.prt";
        state.ResumeTiming();
        int linked = 0;
        const int tenth = n / 10 > 0 ? n / 10 : 1;
        for (int k = 0; k < n; k++) {
            const clock::time_point start = clock::now();
            int count = 0;
            tag_t *bodies = nullptr;
            linked += wr_csg_macro_link_ug(name.c_str(), store.gco_data, store.num_ents, dittos[size_t(k)], &count,
                                           &bodies) == 0 &&
                      count == 1;
            std::free(bodies);
            const double ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
            if (k < tenth)
                first_ms += ms / tenth;
            else if (k >= n - tenth)
                last_ms += ms / tenth;
        }
        state.PauseTiming();
        if (linked != n)
            state.SkipWithError("an operand was not linked");
        free_gco_block(&store);
        state.ResumeTiming();
    }
    state.counters["per_operand"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["first_tenth_ms"] = first_ms / double(state.iterations());
    state.counters["last_tenth_ms"] = last_ms / double(state.iterations());
    g_run_log.progress_file = nullptr;
    std::fclose(progress);
    nx_test_reset();
    clear_sub_part_list();
    std::filesystem::remove_all(dir);
}

#ifdef QX_HAVE_OCCT
void BM_OcctPlacedBoxes(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        if (occt_placed_instances(n, 1) != n)
            state.SkipWithError("an instance is missing");
    state.counters["per_operand"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OcctPlacedBoxes)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
#endif
}  // namespace

BENCHMARK(BM_CsgDittoOperands)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

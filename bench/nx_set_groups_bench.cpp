// 100,000 points in 1,000 SET names written by the NX writer: the whole
// write of the store (points, their attributes and the SET groups), and
// the SET group pass alone on points already in the part.
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_point.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/groups.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_part.h"

#include <benchmark/benchmark.h>

#include "bench/store_write_bench.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const int POINTS = 100000;
const int SETS = 1000;

void fill_store(gco_block *store)
{
    init_gco_block(store, POINTS);
    for (int i = 0; i < POINTS; i++) {
        int id = add_gco_entry(store);
        gco_data *e = &store->gco_data[id];
        e->he_id = id;
        e->header = create_entity_header(HEADER_FIELDS, POINT, 1 + i % 20, 'm', 'y', 'y', 'n');
        e->entity = create_point(100, i * 0.5, 1.0, -2.0);
        add_text_attribute(store->gco_data, id, 11001, "SET", ("SET_" + std::to_string(i % SETS)).c_str());
    }
}

void start(FILE *progress)
{
    nx_test_reset();
    reset_run_log_state();
    g_run_log.progress_file = progress;
    set_default_translator_options();
    translator_options.units_factor = 1.0;
}

void BM_WriteStoreOf100kPointsIn1000Sets(benchmark::State &state)
{
    time_store_write(state, "nx_set_groups_bench", fill_store);
}

void BM_SetGroupPassOf100kPointsIn1000Sets(benchmark::State &state)
{
    FILE *progress = tmpfile();
    for (auto _ : state) {
        state.PauseTiming();
        start(progress);
        UF_initialize();
        tag_t part = NULL_TAG;
        UF_PART_new("/tmp/nx_set_groups_bench_pass.prt", 1, &part);
        gco_block store{};
        fill_store(&store);
        for (int i = 0; i < store.num_ents; i++)
            process_entity("/tmp/nx_set_groups_bench_pass.prt", store.gco_data, store.num_ents, i, 1.0,
                           nx_identity_placement);
        state.ResumeTiming();
        wr_set_groups_ug(store.gco_data, store.num_ents);
        state.PauseTiming();
        free_gco_block(&store);
        nx_test_reset();
        rewind(progress);
        state.ResumeTiming();
    }
    g_run_log.progress_file = nullptr;
    fclose(progress);
}

}  // namespace

BENCHMARK(BM_WriteStoreOf100kPointsIn1000Sets)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SetGroupPassOf100kPointsIn1000Sets)->Unit(benchmark::kMillisecond)->Iterations(3);

// The store's sketches written for the primitives that name them: a store
// of n block primitives, each named by one sketch of four lines, written
// primitive by primitive into the NX stand-in (wr_primitive_sketches_ug).
// The sketches are found through an index built once per store, so the
// time per primitive stays the same as the store grows; the Open CASCADE
// peer makes and checks the same profiles as faces, for scale.
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/features/csg_features.h"
#include "nx_write/features/csg_writer.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/support/store/brep_fixtures.h"

#include <benchmark/benchmark.h>

#ifdef QX_HAVE_OCCT
#include "bench/primitive_sketches_occt.h"
#endif

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int add_entry(gco_block *store, int type, void *record, char usage)
{
    const int id = add_gco_entry(store);
    gco_data *e = &store->gco_data[id];
    e->he_id = id;
    e->header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
    e->entity = record;
    return id;
}

// n primitives, each followed by the four lines and the sketch naming it
// (the sketch's plane at z = i mm); the ids of the primitives.
std::vector<int> fill_store(gco_block *store, int n)
{
    init_gco_block(store, 1);
    add_entry(store, DESIGN, create_design(-1), 'n');
    std::vector<int> primitives;
    for (int i = 0; i < n; i++) {
        brep_fixture_block b{{0, 0, static_cast<double>(i)}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {10, 5, 1}};
        const int prim = add_block_primitive(store, b);
        store->gco_data[prim].header->usage = 'g';
        primitives.push_back(prim);
        const double z = i, c[5][2] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}};
        int32_t lines[4];
        for (int k = 0; k < 4; k++)
            lines[k] = add_entry(store, STRING,
                                 create_string(302, c[k][0], c[k][1], z, c[k + 1][0], c[k + 1][1], z, 304), 'g');
        const double plane[9] = {0, 0, z, 1, 0, 0, 0, 1, 0};
        const int32_t named[1] = {prim};
        add_entry(store, SKETCH, create_sketch(SKETCH_FULL, plane, 1, named, 4, lines, 0, nullptr, nullptr, 0, nullptr),
                  'c');
    }
    return primitives;
}

void BM_PrimitiveSketches(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string dir = "/tmp/primitive_sketches_bench_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    FILE *progress = std::fopen((dir + "/progress.log").c_str(), "w");
    gco_block store{};
    const std::vector<int> primitives = fill_store(&store, n);
    for (auto _ : state) {
        state.PauseTiming();
        nx_test_reset();
        reset_run_log_state();
        g_run_log.progress_file = progress;
        set_default_translator_options();
        translator_options.units_factor = 1.0;
        for (int i = 0; i < store.num_ents; i++)
            store.gco_data[i].tg_id = 0;
        reset_profile_sketches();
        tag_t part = NULL_TAG;
        if (UF_initialize() != 0 || UF_PART_new((dir + "/sketches.prt").c_str(), UF_PART_METRIC, &part) != 0) {
            state.SkipWithError("no NX part");
            break;
        }
        state.ResumeTiming();
        for (int prim : primitives)
            wr_primitive_sketches_ug(store.gco_data, store.num_ents, prim, 0, nullptr);
        state.PauseTiming();
        if (store.gco_data[primitives.back() + 5].tg_id < 1)
            state.SkipWithError("the last sketch was not written");
        state.ResumeTiming();
    }
    state.counters["per_primitive"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    g_run_log.progress_file = nullptr;
    std::fclose(progress);
    free_gco_block(&store);
    nx_test_reset();
    std::filesystem::remove_all(dir);
}

#ifdef QX_HAVE_OCCT
void BM_OcctProfileFaces(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        if (occt_profile_faces(n) != n)
            state.SkipWithError("a profile face is not valid");
    state.counters["per_primitive"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OcctProfileFaces)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK(BM_PrimitiveSketches)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

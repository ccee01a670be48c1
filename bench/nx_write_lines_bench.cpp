// The NX writer end to end on a store of 100,000 coloured, named lines on
// a few layers: store to saved part in well under two seconds.
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_string.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_core/nx_test.h"

#include <benchmark/benchmark.h>

#include "bench/store_write_bench.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const int LINES = 100000;

void fill_store(gco_block *store)
{
    init_gco_block(store, LINES);
    for (int i = 0; i < LINES; i++) {
        int id = add_gco_entry(store);
        gco_data *e = &store->gco_data[id];
        e->he_id = id;
        e->header = create_entity_header(HEADER_FIELDS, STRING, 1 + i % 20, 'm', 'y', 'y', 'n');
        e->entity = create_string(302, i * 0.1, 1.0 / (i + 1), -3.25, i * 0.1 + 1, 2.0 / (i + 3), 7.5, 304);
        add_tag_attribute(store->gco_data, id, ("LINE " + std::to_string(i)).c_str());
        add_colour_attribute(store->gco_data, id, 100, (i % 40) * 6 * 65536 + (i % 7) * 30 * 256);
    }
}

void BM_WriteStoreOf100kLines(benchmark::State &state)
{
    time_store_write(state, "nx_write_lines_bench", fill_store);
}

}  // namespace

BENCHMARK(BM_WriteStoreOf100kLines)->Unit(benchmark::kMillisecond)->Iterations(3);

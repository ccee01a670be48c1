// The drawing of a drawing-realm DIMENSION2 entry: 5,000 of them on 3
// drawings among 100,000 entries (and 10,000 entries, to show that the
// time per lookup does not depend on the store's size).
#include "bench/store_entries.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_part.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void BM_FindDrawingOfEntity(benchmark::State &state)
{
    const int total = (int)state.range(0), dims = 5000;
    gco_block store;
    init_gco_block(&store, 1);
    std::vector<int> dim_ids;
    for (int i = 0; i < total; i++) {
        if (i == total / 4 || i == total / 2 || i == 3 * total / 4) {
            drawing *d = (drawing *)calloc(1, sizeof(drawing));
            d->ent_type = 14;
            d->number = i;
            d->name = strdup(("SHEET" + std::to_string(i)).c_str());
            bench_append(&store, DRAWING, d, 'n');
        } else if ((int)dim_ids.size() < dims && i % (total / dims) == 1) {
            int id = bench_append(&store, DIMENSION2, create_dimension2(-1), 'n');
            store.gco_data[id].header->realm = 'd';
            store.gco_data[id].header->realm_id = (1 + (int)dim_ids.size() % 3) * total / 4;
            dim_ids.push_back(id);
        } else {
            bench_append(&store, POINT, nullptr, 'n');
        }
    }
    FILE *sink = fopen("/dev/null", "w");
    g_run_log.progress_file = sink;
    nx_test_reset();
    UF_initialize();
    tag_t part;
    std::string file = "/tmp/drawing_lookup_bench_" + std::to_string(rand()) + ".prt";
    UF_PART_new(file.c_str(), 1, &part);
    for (auto _ : state) {
        index_drawings_ug(store.gco_data, store.num_ents);
        for (int id : dim_ids) {
            int drawing_id = -1;
            // The stand-in has no sheets to make current: each lookup finds
            // the drawing entry and then reports the sheet missing.
            find_drawing_of_ent(store.gco_data, store.num_ents, id, &drawing_id);
            benchmark::DoNotOptimize(drawing_id);
        }
    }
    state.counters["per_lookup"] = benchmark::Counter((double)dim_ids.size() * (double)state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    g_run_log.progress_file = nullptr;
    fclose(sink);
    nx_test_reset();
    free_gco_block(&store);
}

}  // namespace

BENCHMARK(BM_FindDrawingOfEntity)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

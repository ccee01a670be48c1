// Names the dimension2 entries of a part of N PMI notes, one entry per
// display instance, as the NX reader does after its objects. The time per
// PMI object is the figure to read, at 100 and 1,000 objects: it is to
// stay flat (the entries of an instance are found through one map built
// per read, not by a walk of the entries per instance). The part is a new
// one in the temporary folder; the progress file goes to /dev/null.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/pmi/pmi_tree_names.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_part.h"

namespace {

void BM_PmiTreeNames(benchmark::State &state)
{
    const int objects = int(state.range(0));
    set_progress_file_name("/dev/null");
    nx_test_reset();
    UF_initialize();
    const std::string path =
        "/tmp/qx_pmi_tree_names_bench_" + std::to_string(getpid()) + "_" + std::to_string(objects) + ".prt";
    tag_t part = NULL_TAG;
    if (UF_PART_new(path.c_str(), 1, &part) != 0) {
        state.SkipWithError("part not made");
        return;
    }
    gco_block store;
    init_gco_block(&store, 5);
    for (int k = 0; k < objects; k++) {
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_NOTE, NULL_TAG);
        b.data.texts = {"NOTE"};
        const tag_t made = nx_open::commit(b);
        nx_open::destroy(b);
        const int id = add_gco_entry(&store);
        store.gco_data[id].header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n');
        store.gco_data[id].he_id = (int)made;
        store.gco_data[id].entity = create_dimension2(0);
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < store.num_ents; i++) {
            int row = -1;
            if (get_attribute_index(store.gco_data, i, ATTR_TAG, &row) == 0 && row >= 0)
                delete_attribute(store.gco_data, i, row);
        }
        state.ResumeTiming();
        set_pmi_tree_names(store.gco_data, store.num_ents, nullptr, 0);
    }
    state.counters["per_object"] = benchmark::Counter(
        double(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    free_gco_block(&store);
    std::remove(path.c_str());
}
BENCHMARK(BM_PmiTreeNames)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

// Resolves the datums of a read's DIMENSION2 entries to the entries read
// from their objects, as the NX reader does after its object loop: N
// dimensions of two edge datums each, the N + 1 edges read after them (the
// dimension i measures edges i and i + 1), as a part read in entry order
// holds them. The figure to read is the time per datum at 1,000 and 2,000
// dimensions: the datums find their entries through an index built once,
// so it should not grow with N. No Open CASCADE peer: the kernel has no
// datums of annotations.
#include <benchmark/benchmark.h>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/stroking/pmi_datum_attrs.h"

#include <cstdlib>

namespace {

const int EDGE_TAG0 = 2000000;  // NX tags of the edges, above the dimensions'

// A store of n dimensions (entries 0 .. n - 1) and n + 1 edges after them.
void fill(gco_block *store, int n)
{
    init_gco_block(store, 5);
    reserve_gco_entries(store, 2 * n + 1);
    for (int i = 0; i < n; i++) {
        const int id = add_gco_entry(store);
        gco_data &e = store->gco_data[id];
        e.he_id = 1000000 + i;
        e.header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n');
        dimension2 *d = create_dimension2(0);
        d->ndatum = 2;
        d->datum = static_cast<dim2_datum **>(calloc(2, sizeof(dim2_datum *)));
        for (int k = 0; k < 2; k++) {
            d->datum[k] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
            d->datum[k]->he_id = EDGE_TAG0 + i + k;
            d->datum[k]->type = 8;  // edge
        }
        e.entity = d;
    }
    for (int i = 0; i <= n; i++) {
        const int id = add_gco_entry(store);
        store->gco_data[id].he_id = EDGE_TAG0 + i;
        store->gco_data[id].header = create_entity_header(HEADER_FIELDS, EDGE, 1, 'm', 'y', 'y', 'n');
    }
}

void BM_DatumAttributes(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    set_default_translator_options();
    g_run_log.progress_debug_enabled = 0;
    int resolved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gco_block store;
        fill(&store, n);
        state.ResumeTiming();
        add_pmi_datum_attributes(store.gco_data, 0, store.num_ents);
        state.PauseTiming();
        resolved = 0;
        for (int i = 0; i < n; i++) {
            const dimension2 *d = static_cast<const dimension2 *>(store.gco_data[i].entity);
            for (int k = 0; k < d->ndatum; k++)
                resolved += d->datum[k]->he_id == n + i + k;
        }
        free_gco_block(&store);
        state.ResumeTiming();
    }
    if (resolved != 2 * n)
        state.SkipWithError("a datum was not resolved to its edge");
    state.counters["datums_resolved"] = resolved;
    state.counters["time_per_datum"] = benchmark::Counter(2.0 * n * static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_DatumAttributes)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

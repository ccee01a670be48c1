// The whole-store passes run before a store is written, on 100,000 entries
// with their COLOUR: the entity colour change of every entry and the
// capture view with its visibility mask. Also the face split list of one
// face taking 10,000 NX face tags one at a time, as a split face does.
// Each should grow linearly with its count.
#include <benchmark/benchmark.h>

#include "frame/log/translator_options.h"
#include "gco/store/attributes_numbered.h"
#include "gco/records/colour_change.h"
#include "gco/store/facet_attributes.h"
#include "gco/store/store.h"
#include "gco/records/view_capture.h"

namespace {

void fill_coloured_store(gco_block *store, int n)
{
    init_gco_block(store, 1);
    for (int i = 0; i < n; i++) {
        int32_t id = add_gco_entry(store);
        gco_data &e = store->gco_data[id];
        e.he_id = id;
        e.header = create_entity_header(HEADER_TYPE, i % 50 ? POINT : DIMENSION2);
        e.header->visible = i % 3 ? 'y' : 'n';
        add_colour_attribute(store->gco_data, id, 1, i);
    }
}

void BM_ColourChange(benchmark::State &state)
{
    const int n = (int)state.range(0);
    gco_block store;
    fill_coloured_store(&store, n);
    int *rgb = translator_options.entity_colour;
    for (auto _ : state) {
        rgb[0] = 255;
        rgb[1] = 0;
        rgb[2] = 0;
        for (int id = 0; id < n; id++)
            benchmark::DoNotOptimize(apply_colour_change(store.gco_data, id));
    }
    rgb[0] = rgb[1] = rgb[2] = -1;
    free_gco_block(&store);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_CaptureView(benchmark::State &state)
{
    const int n = (int)state.range(0);
    translator_options.visibility_state_view = 1;
    for (auto _ : state) {
        state.PauseTiming();
        gco_block store;
        fill_coloured_store(&store, n);
        state.ResumeTiming();
        if (ensure_view_capture(&store) != 0)
            state.SkipWithError("no capture view");
        state.PauseTiming();
        free_gco_block(&store);
        state.ResumeTiming();
    }
    translator_options.visibility_state_view = 0;
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_FaceSplitTags(benchmark::State &state)
{
    const int n = (int)state.range(0);
    const double point[3] = {0, 0, 0}, uv[2] = {0, 0};
    for (auto _ : state) {
        gco_block store;
        init_gco_block(&store, 1);
        int32_t id = add_gco_entry(&store);
        store.gco_data[id].header = create_entity_header(HEADER_TYPE, FACE);
        put_facet_point_attr(store.gco_data, id, point, uv);
        for (int k = 0; k < n; k++)
            add_face_split_tag(store.gco_data, id, k);
        free_gco_block(&store);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_ColourChange)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
// Each run fills its own store outside the timing: a few runs suffice.
BENCHMARK(BM_CaptureView)->Arg(100000)->Arg(200000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FaceSplitTags)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

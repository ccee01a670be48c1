// The store's 3D views and their view-dependent PMI: V VIEW_3D records
// (V = 50, 100) over D written dimensions (D = 500, 1,000, 2,000), each
// dimension naming two views, each view's mask hiding one dimension in ten.
// Timed: create_pmi_3d_views_ug (views made, every dimension erased from the
// views it does not name and from the eight standard views) and
// process_ent_visibility_in_3d_views, the dimensions already in the part.
// The erasures themselves are D x (V - 2) + 8 D; `per_erasure` should stay
// flat as V and D grow.
#include "bench/writer_session.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/drawings/view_3d_create.h"
#include "nx_write/drawings/view_3d_pass.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_part.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int HIDDEN_EVERY = 10;

int add_entry(gco_block *store, int type, void *record)
{
    int id = add_gco_entry(store);
    gco_data *e = &store->gco_data[id];
    e->he_id = id;
    e->tg_id = -1;
    e->header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'n');
    e->entity = record;
    return id;
}

// V views first, then D dimensions each shown by a line written to NX.
void fill_store(gco_block *store, int views, int dimensions)
{
    init_gco_block(store, 1);
    const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};  // mm
    for (int v = 0; v < views; v++) {
        char name[16];
        snprintf(name, sizeof name, "PMI %d", v);
        add_entry(
            store, VIEW_3D,
            create_view_3d(3403, name, origin, x, y, 0, 1.0, 0, 0.0, 0.0, 0, 0.0, -1000.0, -1000.0, -1000.0, -1000.0));
    }
    for (int d = 0; d < dimensions; d++) {
        int id = add_entry(store, DIMENSION2, nullptr);
        UF_CURVE_line_t l = {{0, d * 1.0, 0}, {10, d * 1.0, 0}};
        tag_t t = NULL_TAG;
        UF_CURVE_create_line(&l, &t);
        store->gco_data[id].tg_id = static_cast<int32_t>(t);
        for (int32_t v : {d % views, (d + 37) % views})
            append_attribute(&store->gco_data[id].attributes, ATTR_VIEW_VISIBLE_PMI, 'k', "view_visible_pmi", 'i', 1,
                             &v);
    }
    const int n = store->num_ents;
    for (int v = 0; v < views; v++) {
        unsigned char *mask = static_cast<unsigned char *>(malloc(static_cast<size_t>(n + 8) / 8));
        memset(mask, 0xff, static_cast<size_t>(n + 8) / 8);
        for (int i = views + v % HIDDEN_EVERY; i < n; i += HIDDEN_EVERY)
            mask[i / 8] &= static_cast<unsigned char>(~(128 >> (i % 8)));
        add_view_mask_attribute(store->gco_data, v, n, mask);
    }
}

void BM_PmiViewsAndVisibility(benchmark::State &state)
{
    const int views = static_cast<int>(state.range(0)), dimensions = static_cast<int>(state.range(1));
    FILE *progress = tmpfile();
    for (auto _ : state) {
        state.PauseTiming();
        fresh_writer_session("/tmp/pmi_views_bench", progress);
        translator_options.units_factor = 1.0;
        dummy_view_made_ug = false;
        UF_initialize();
        tag_t part = NULL_TAG;
        UF_PART_new("/tmp/pmi_views_bench/p.prt", 1, &part);
        gco_block store{};
        fill_store(&store, views, dimensions);
        state.ResumeTiming();
        create_pmi_3d_views_ug(&store, 0);
        process_ent_visibility_in_3d_views(&store, 0);
        delete_dummy_view_ug();
        state.PauseTiming();
        free_gco_block(&store);
        nx_test_reset();
        rewind(progress);
        state.ResumeTiming();
    }
    g_run_log.progress_file = nullptr;
    fclose(progress);
    const double erasures = static_cast<double>(dimensions) * (views - 2 + 8);
    state.counters["views"] = views;
    state.counters["dimensions"] = dimensions;
    state.counters["per_erasure"] =
        benchmark::Counter(erasures, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_PmiViewsAndVisibility)
    ->Args({100, 1000})
    ->Args({50, 1000})
    ->Args({100, 500})
    ->Args({100, 2000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

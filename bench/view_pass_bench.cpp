// The view pass after the model pass: 20 views on one drawing over N
// written model points (N = 12,500, 25,000, 50,000), each view hiding one
// point in ten and holding 100 view-dependent lines of its own. Timed:
// process_views_ug alone (views made, placed, erasures, view-dependent
// lines), the model already in the part. The time per view should grow
// linearly with N (`per_view`); `nx_calls_per_view` counts the stand-in's per-entity
// view calls the pass makes for one view (erasures and view-dependencies).
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/drawings/drawing_writer.h"
#include "nx_write/drawings/view_pass.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_part.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int VIEWS = 20;
const int DEPENDENTS = 100;  // view-dependent lines per view
const int HIDDEN_EVERY = 10;

int add_entry(gco_block *store, int type, void *record, char realm, int realm_id)
{
    int id = add_gco_entry(store);
    gco_data *e = &store->gco_data[id];
    e->he_id = id;
    e->header = create_entity_header(HEADER_FIELDS, type, 1, realm, 'y', 'y', 'n');
    e->header->realm_id = realm_id;
    e->entity = record;
    return id;
}

// The store: points, a drawing, its views with their masks, and each
// view's lines. Points and lines are written to NX.
void fill_store(gco_block *store, int points)
{
    init_gco_block(store, 1);
    for (int i = 0; i < points; i++)
        add_entry(store, POINT, create_point(100, i * 0.5, 1.0, -2.0), 'm', 0);
    drawing *d =
        create_drawing(1000, "SHEET 1", 1, 1.0, 0.0, 0.0, 841.0, 594.0, 1.0, 0, static_cast<const int32_t *>(nullptr),
                       0, static_cast<const uint16_t *>(nullptr), 0, static_cast<const uint16_t *>(nullptr), 0, 0);
    int sheet = add_entry(store, DRAWING, d, 'm', 0);
    const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int first_view = store->num_ents;
    for (int v = 0; v < VIEWS; v++) {
        char name[16];
        snprintf(name, sizeof name, "V%d", v);
        view *r = create_view(1600, name, v + 1, sheet, 10.0, 10.0, 200.0, 150.0, -100.0, 100.0, 1.0, 1.0,
                              40.0 * (v % 5), 40.0 * (v / 5), rows, 0, static_cast<const uint16_t *>(nullptr), 0,
                              static_cast<const uint16_t *>(nullptr));
        add_entry(store, VIEW, r, 'm', 0);
    }
    for (int v = 0; v < VIEWS; v++)
        for (int k = 0; k < DEPENDENTS; k++)
            add_entry(store, STRING, create_string(302, 0.0, k * 1.0, 0.0, 10.0, k * 1.0, 0.0, 304), 'v', v + 1);
    // Masks over every entry: one point in ten hidden in each view.
    const int n = store->num_ents;
    for (int v = 0; v < VIEWS; v++) {
        unsigned char *mask = static_cast<unsigned char *>(malloc(static_cast<size_t>(n + 8) / 8));
        memset(mask, 0xff, static_cast<size_t>(n + 8) / 8);
        for (int i = v % HIDDEN_EVERY; i < points; i += HIDDEN_EVERY)
            mask[i / 8] &= static_cast<unsigned char>(~(128 >> (i % 8)));
        add_view_mask_attribute(store->gco_data, first_view + v, n, mask);
    }
}

void BM_ViewPassOf20ViewsOverTheModel(benchmark::State &state)
{
    const int points = static_cast<int>(state.range(0));
    FILE *progress = tmpfile();
    for (auto _ : state) {
        state.PauseTiming();
        nx_test_reset();
        reset_run_log_state();
        g_run_log.progress_file = progress;
        set_default_translator_options();
        translator_options.units_factor = 1.0;
        nx_writer.proj_angle = 1;
        UF_initialize();
        tag_t part = NULL_TAG;
        UF_PART_new("/tmp/view_pass_bench.prt", 1, &part);
        gco_block store{};
        fill_store(&store, points);
        for (int i = 0; i < store.num_ents; i++) {
            int t = store.gco_data[i].header->entity_type;
            if (t == POINT || t == STRING)
                process_entity("/tmp/view_pass_bench.prt", store.gco_data, store.num_ents, i, 1.0,
                               nx_identity_placement);
            else if (t == DRAWING) {
                tag_t dt = NULL_TAG;
                wr_drawing_ug(store.gco_data, store.num_ents, i, &dt);
                store.gco_data[i].tg_id = static_cast<int32_t>(dt);
            }
        }
        set_default_view_ug();
        state.ResumeTiming();
        process_views_ug("/tmp/view_pass_bench.prt", 0, store.num_ents, 0, 1.0, nx_identity_placement, &store);
        state.PauseTiming();
        free_gco_block(&store);
        nx_test_reset();
        rewind(progress);
        state.ResumeTiming();
    }
    g_run_log.progress_file = nullptr;
    fclose(progress);
    state.counters["entities"] = points;
    state.counters["per_view"] =
        benchmark::Counter(VIEWS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["nx_calls_per_view"] = points / HIDDEN_EVERY + DEPENDENTS;
}

}  // namespace

BENCHMARK(BM_ViewPassOf20ViewsOverTheModel)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

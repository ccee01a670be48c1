// Drawings moved to their origin in a store of 100 views and 100,000
// drawing-space points spread over 10 drawings: the time should grow with
// the entities, not with entities times drawings.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "gco/records/rec_drawing.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_view.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"

#include "bench/store_entries.h"

namespace {

void BM_ResetDrawingOrigin(benchmark::State &state)
{
    const int points = (int)state.range(0), drawings = 10, views = 100;
    for (auto _ : state) {
        state.PauseTiming();
        gco_block s;
        init_gco_block(&s, 1);
        for (int d = 0; d < drawings; d++) {
            drawing *dw = create_drawing(0);
            dw->number = d;
            dw->extents.min_extent = {5.0, 7.0};
            dw->extents.max_extent = {500.0, 700.0};
            bench_append(&s, DRAWING, dw, 'n');
        }
        for (int v = 0; v < views; v++) {
            view *rec = create_view(0);
            rec->number = v;
            rec->drawing_id = v % drawings;
            bench_append(&s, VIEW, rec, 'n');
        }
        for (int i = 0; i < points; i++) {
            int id = bench_append(&s, POINT, create_point(100, double(i), 1.0, 0.0), 'n');
            s.gco_data[id].header->realm = 'd';
            s.gco_data[id].header->realm_id = i % drawings;
        }
        const double origin[2] = {0.0, 0.0};
        state.ResumeTiming();
        benchmark::DoNotOptimize(reset_drawing_origin(&s, origin));
        state.PauseTiming();
        free_gco_block(&s);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * points);
}

// Views and drawings fitted in a store of 100 views on 10 drawings and n
// points, half in the model, half in the views' own spaces: one pass
// indexes the realms, so the time grows with the entities.
void BM_FitDrawingViewExtents(benchmark::State &state)
{
    const int points = (int)state.range(0), drawings = 10, views = 100;
    for (auto _ : state) {
        state.PauseTiming();
        gco_block s;
        init_gco_block(&s, 1);
        for (int d = 0; d < drawings; d++) {
            drawing *dw = create_drawing(0);
            dw->number = d;
            bench_append(&s, DRAWING, dw, 'n');
            dw->view_count = views / drawings;
            dw->view_ids = static_cast<int32_t *>(malloc(sizeof(int32_t) * dw->view_count));
            for (int v = 0; v < dw->view_count; v++)
                dw->view_ids[v] = drawings + d * dw->view_count + v;
        }
        for (int v = 0; v < views; v++) {
            view *rec = create_view(0);
            rec->number = v;
            rec->drawing_id = v / (views / drawings);
            rec->scale = {1.0, 1.0};
            rec->extents.min_extent = {-1e6, -1e6};
            rec->extents.max_extent = {1e6, 1e6};
            bench_append(&s, VIEW, rec, 'n');
        }
        for (int i = 0; i < points; i++) {
            int id = bench_append(&s, POINT, create_point(100, double(i % 1000), 1.0, 0.0), 'n');
            if (i % 2) {
                s.gco_data[id].header->realm = 'v';
                s.gco_data[id].header->realm_id = i % views;
            }
        }
        state.ResumeTiming();
        fit_drawing_view_extents(s.gco_data, s.num_ents);
        state.PauseTiming();
        free_gco_block(&s);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * points);
}

}  // namespace

BENCHMARK(BM_FitDrawingViewExtents)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResetDrawingOrigin)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

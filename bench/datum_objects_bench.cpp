// The datum objects of point-associative dimensions: for each of 1,000 or
// 10,000 dimensions on a drawing of 20 member views in a store of 100,000
// entries, the drawing's view list and an anchor point at each of its two
// point datums (found by the datums' he_id index) in the member view of the
// dimension's picture, beside Open CASCADE carrying two drawing points into
// the model as vertices. The time per
// dimension should not grow with the count.
#include "bench/drawing_sheet_fixture.h"
#include "bench/store_entries.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_view.h"
#include "nx_write/dimensions/datum_point_builders.h"
#include "nx_write/dimensions/drawing_view_map.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

#include <benchmark/benchmark.h>

#ifdef QX_HAVE_OCCT
#include "bench/datum_objects_occt.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int VIEWS = 20, ENTRIES = 100000;

dim2_graphics *extension_line(double x, double y0, double y1)
{
    dim2_graphics *g = (dim2_graphics *)calloc(1, sizeof(dim2_graphics));
    g->type = 1;
    g->sub_type = DIM2_LINE;
    g->dim_graphics.dim_line = {{x, y0}, {x, y1}};
    g->visible = 'y';
    return g;
}

// Dimension i: two vertical extension lines inside view i % 20 (a 5 x 4
// grid of 100 mm views, scale 0.5) and two point datums named by he_id,
// each at its end 1.
dimension2 *datum_dimension(int i, int he_a, int he_b)
{
    const int v = i % VIEWS;
    const double x0 = 100.0 * (v % 5), y0 = 100.0 * (v / 5);
    dimension2 *d = create_dimension2(-2);
    d->picture_number = v + 1;
    d->ngraphics = 2;
    d->graphics = (dim2_graphics **)calloc(2, sizeof(dim2_graphics *));
    d->graphics[0] = extension_line(x0 + 20, y0 + 20, y0 + 30);
    d->graphics[1] = extension_line(x0 + 60, y0 + 20, y0 + 30);
    d->ndatum = 2;
    d->datum = (dim2_datum **)calloc(2, sizeof(dim2_datum *));
    d->datum[0] = (dim2_datum *)malloc(sizeof(dim2_datum));
    d->datum[1] = (dim2_datum *)malloc(sizeof(dim2_datum));
    *d->datum[0] = {he_a, v + 1, 2, 1};
    *d->datum[1] = {he_b, v + 1, 2, 1};
    return d;
}

void BM_DatumObjectsPerDimension(benchmark::State &state)
{
    const int dims = (int)state.range(0);
    translator_options.pt_assoc = 1;
    gco_block store;
    bench_sheet sheet;
    bench_open_sheet(&store, "datum_objects_bench", VIEWS, true, &sheet);
    const int drawing_id = sheet.drawing_id;
    std::vector<int> dim_ids;
    while (store.num_ents < ENTRIES) {
        int a = bench_append(&store, POINT, create_point(100, 1.0, 2.0, 0.0), 'n');
        int b = bench_append(&store, POINT, create_point(100, 3.0, 4.0, 0.0), 'n');
        if ((int)dim_ids.size() < dims) {
            int id = bench_append(&store, DIMENSION2, datum_dimension((int)dim_ids.size(), a, b), 'n');
            store.gco_data[id].header->realm = 'd';
            store.gco_data[id].header->realm_id = drawing_id;
            dim_ids.push_back(id);
        }
    }
    long made = 0;
    for (auto _ : state) {
        for (int id : dim_ids) {
            int *views = nullptr, nviews = 0;
            get_drawing_views_ug(store.gco_data, store.num_ents, drawing_id, &views, &nviews);
            UF_DRF_object_t objects[DATUM_OBJECTS_MAX];
            for (UF_DRF_object_t &o : objects)
                UF_DRF_init_object_structure(&o);
            int n = 0;
            create_datum_param_points(store.gco_data, store.num_ents, drawing_id,
                                      static_cast<const dimension2 *>(store.gco_data[id].entity), views, nviews,
                                      objects, &n);
            made += n;
            free(views);
        }
    }
    if (made != 2L * dims * (long)state.iterations())
        state.SkipWithError("a dimension did not get its two anchor points");
    state.counters["per_dimension"] =
        benchmark::Counter((double)dims, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    translator_options.pt_assoc = 0;
    bench_close_sheet(&store, &sheet);
}
BENCHMARK(BM_DatumObjectsPerDimension)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

#ifdef QX_HAVE_OCCT
void BM_OcctDatumVertices(benchmark::State &state)
{
    const int n = (int)state.range(0);
    for (auto _ : state)
        if (occt_datum_vertices(n) != 2 * n)
            state.SkipWithError("a vertex was not made");
    state.counters["per_dimension"] =
        benchmark::Counter((double)n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OcctDatumVertices)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

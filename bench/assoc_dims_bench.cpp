// Associative drawing dimensions: 1,000 and 10,000 horizontal dimensions,
// each between two drawing points found by their datums' he_id in a store
// of 100,000 entries on a drawing of 20 member views, made and checked
// against the record's value, beside Open CASCADE making the two points as
// vertices. The time per dimension and the NX objects made per dimension
// (tags used: 1 when the first combination passes) should not grow with
// the count. Lengths are millimetres.
#include "bench/drawing_sheet_fixture.h"
#include "bench/store_entries.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_view.h"
#include "nx_write/dimensions/assoc_dims.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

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

// The store is filled to ENTRIES whatever the number of dimensions, so both runs look their datums
// up among the same amount of data.
const int VIEWS = 20, ENTRIES = 100000;

// A horizontal distance of 40 between two drawing point datums, its value
// text "40" at (x, y).
dimension2 *distance_dimension(int he_a, int he_b, double x, double y)
{
    dimension2 *d = create_dimension2(-2);
    d->dim_type = 0, d->sub_type = 0, d->associative = 'y';
    d->nvals = 1;
    d->value = (double *)calloc(1, sizeof(double));
    // Must equal the distance between the two points the caller makes, which lie at x and x + 40;
    // the text "40" repeats it.
    d->value[0] = 40;
    Gco_char_block2 *b = make_block(1, x, y);
    add_subtext(b, make_subtext("40"));
    add_block(d, b);
    d->ndatum = 2;
    d->datum = (dim2_datum **)calloc(2, sizeof(dim2_datum *));
    // The datums carry the points' he_id, not their index in the store, so the points must be in
    // the store before the dimension is built.
    d->datum[0] = (dim2_datum *)malloc(sizeof(dim2_datum));
    d->datum[1] = (dim2_datum *)malloc(sizeof(dim2_datum));
    *d->datum[0] = {he_a, 0, 2, 1};
    *d->datum[1] = {he_b, 0, 2, 1};
    return d;
}

// Makes the point twice, as an NX object and as a store record at the same place, and ties them by
// writing the NX tag into the entry. Returns the index in the store, from which the caller takes
// the he_id.
int drawing_point(gco_block *store, double x, double y)
{
    const double p[3] = {x, y, 0};
    tag_t t = NULL_TAG;
    UF_CURVE_create_point(p, &t);
    const int id = bench_append(store, POINT, create_point(100, x, y, 0.0), 'n');
    store->gco_data[id].tg_id = (int32_t)t;
    store->gco_data[id].header->realm = 'd';
    return id;
}

void BM_AssocDimensionsPerDimension(benchmark::State &state)
{
    const int dims = (int)state.range(0);
    gco_block store;
    bench_sheet sheet;
    bench_open_sheet(&store, "assoc_dims_bench", VIEWS, false, &sheet);
    const int drawing_id = sheet.drawing_id;
    UF_DRAW_set_display_state(2);
    std::vector<int> dim_ids;
    // Each pass adds two points, and a dimension until there are `dims` of them: 10,000 dimensions
    // take the first 30,000 entries, and the rest are points alone. Everything here runs before
    // the timed loop.
    while (store.num_ents < ENTRIES) {
        // A grid of 50 by 50 places, 10 mm apart, that repeats after 2,500 dimensions: number 120
        // falls at x = 200, y = 20. Once the last dimension is made the size stops growing, so the
        // remaining points all share one place.
        const double x = 10.0 * (double)(dim_ids.size() % 50), y = 10.0 * (double)(dim_ids.size() / 50 % 50);
        const int a = drawing_point(&store, x, y), b = drawing_point(&store, x + 40, y);
        if ((int)dim_ids.size() < dims) {
            const int id =
                bench_append(&store, DIMENSION2,
                             distance_dimension(store.gco_data[a].he_id, store.gco_data[b].he_id, x + 20, y + 5), 'n');
            store.gco_data[id].header->realm = 'd';
            store.gco_data[id].header->realm_id = drawing_id;
            dim_ids.push_back(id);
        }
    }
    // Counted over all iterations, as are the first and last tag, hence the product with
    // state.iterations() in the check below.
    long made = 0;
    long first_tag = 0, last_tag = 0;
    for (auto _ : state) {
        for (int id : dim_ids) {
            tag_t tag = NULL_TAG;
            dimension2 *copy = nullptr;
            if (create_associative_dimension2_ug(store.gco_data, store.num_ents, id, drawing_id, &tag, &copy,
                                                 nullptr) == 0 &&
                tag != NULL_TAG) {
                ++made;
                // Zero can stand for "not yet set" because NULL_TAG was ruled out just above.
                if (!first_tag)
                    first_tag = (long)tag;
                last_tag = (long)tag;
            }
        }
    }
    if (made != (long)dims * (long)state.iterations())
        state.SkipWithError("a dimension was not made");
    state.counters["per_dimension"] =
        benchmark::Counter((double)dims, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Takes tags as handed out in sequence: 1,000 dimensions with tags 501 to 1,500 give 999 / 999
    // = 1, and further objects made in between raise the figure. Fewer than two dimensions leave
    // no interval to divide by.
    state.counters["nx_objects_per_dimension"] = made > 1 ? (double)(last_tag - first_tag) / (double)(made - 1) : 0;
    bench_close_sheet(&store, &sheet);
}
BENCHMARK(BM_AssocDimensionsPerDimension)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

#ifdef QX_HAVE_OCCT
// The peer makes two vertices per dimension, one for each datum, and no dimension object, so its
// time covers the points alone.
void BM_OcctDimensionVertices(benchmark::State &state)
{
    const int n = (int)state.range(0);
    for (auto _ : state)
        if (occt_datum_vertices(n) != 2 * n)
            state.SkipWithError("a vertex was not made");
    // The inverted rate is seconds per dimension: 1,000 of them in 2 iterations lasting 4 s give 2
    // ms.
    state.counters["per_dimension"] =
        benchmark::Counter((double)n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OcctDimensionVertices)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

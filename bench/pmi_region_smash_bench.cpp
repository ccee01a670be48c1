// Reads N PMI regions (four boundary lines each, as pcurve pattern
// records) and smashes N custom symbols (a sketch of two lines and a
// circle each) of one part, each inside its undo mark. The stand-in
// journals what is made after a mark, so each read is to cost the same
// whatever the part holds: the time per region and per symbol is the
// figure to read, at 100 and 400, and is to stay flat.
#include <benchmark/benchmark.h>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_read/core/drafting_region.h"
#include "nx_read/core/reading_store.h"
#include "nx_read/pmi/pmi_aid_data.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

tag_t line(double x0, double y0, double x1, double y1)
{
    UF_CURVE_line_t l = {{x0, y0, 0}, {x1, y1, 0}};
    tag_t t = NULL_TAG;
    UF_CURVE_create_line(&l, &t);
    return t;
}

// N regions and N custom symbols, side by side along X.
void make_part(int n, std::vector<tag_t> *regions, std::vector<tag_t> *symbols)
{
    UF_terminate();
    UF_initialize();
    tag_t part = NULL_TAG;
    UF_PART_new("pmi_region_smash_bench.prt", 1, &part);
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t matrix = NULL_TAG;
    UF_CSYS_create_matrix(m, &matrix);
    for (int k = 0; k < n; k++) {
        const double x = 20.0 * k;
        nx_open::pmi_builder r = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_REGION, 0);
        r.data.boundary_curves = {line(x, 0, x + 5, 0), line(x + 5, 0, x + 5, 3), line(x + 5, 3, x, 3),
                                  line(x, 3, x, 0)};
        regions->push_back(nx_open::commit(r));
        nx_open::destroy(r);
        tag_t curves[3] = {line(x, 10, x + 4, 10), line(x + 4, 10, x + 2, 13), NULL_TAG};
        UF_CURVE_arc_t circle = {matrix, 0, 6.283185307179586, {x + 2, 11, 0}, 1};
        UF_CURVE_create_arc(&circle, &curves[2]);
        char name[UF_OBJ_NAME_BUFSIZE];
        std::snprintf(name, sizeof name, "SYMBOL_%d", k);
        const double plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
        tag_t sketch = NULL_TAG;
        UF_SKET_initialize_sketch(name, &sketch);
        UF_SKET_create_sketch(name, 2, plane, nullptr, nullptr, 0, &sketch);
        UF_SKET_add_objects(sketch, 3, curves);
        UF_SKET_terminate_sketch();
        nx_open::pmi_builder s = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_CUSTOM_SYMBOL, 0);
        s.data.sketch = sketch;
        symbols->push_back(nx_open::commit(s));
        nx_open::destroy(s);
    }
}

// The part of N of each, made once per size.
struct bench_part {
    int n = -1;
    std::vector<tag_t> regions, symbols;
};
bench_part made;

bool part_of(int n)
{
    if (made.n == n)
        return true;
    set_progress_file_name("/dev/null");
    set_default_translator_options();
    translator_options.read_pmi = 1;
    made = bench_part();
    try {
        make_part(n, &made.regions, &made.symbols);
    } catch (const nx_open::exception &) {
        return false;
    }
    made.n = n;
    return true;
}

void BM_Regions(benchmark::State &state)
{
    const int n = (int)state.range(0);
    if (!part_of(n)) {
        state.SkipWithError("the part could not be made");
        return;
    }
    translator_options.pmi_pcurves = 1;
    long entries = 0;
    for (auto _ : state) {
        gco_block store;
        init_gco_block(&store, 5);
        {
            reading_store_scope registered(&store);
            for (tag_t region : made.regions)
                RD_drafting_region_UG(region, 0, store.gco_data, &store.num_ents);
        }
        entries = store.num_ents;
        free_gco_block(&store);
    }
    state.counters["entries"] = double(entries);
    state.counters["per_region"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Regions)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(100)->Arg(400);

void BM_SmashedSymbols(benchmark::State &state)
{
    const int n = (int)state.range(0);
    if (!part_of(n)) {
        state.SkipWithError("the part could not be made");
        return;
    }
    translator_options.pmi_pcurves = 0;
    long items = 0;
    for (auto _ : state) {
        items = 0;
        for (tag_t symbol : made.symbols) {
            dimension2 *d = create_dimension2(1);
            d->text = static_cast<Gco_char_block2 **>(std::calloc(1, sizeof(Gco_char_block2 *)));
            d->text[0] = create_dim2_text(0);
            d->ntext = 1;
            for (int i = 0; i < 3; i++)
                d->text[0]->orient[i][i] = 1;
            get_custom_data(symbol, d);
            items += d->ngraphics;
            free_dimension2(&d);
        }
    }
    state.counters["items"] = double(items);
    state.counters["per_symbol"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SmashedSymbols)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(100)->Arg(400);

}  // namespace

BENCHMARK_MAIN();

// The NX reader's stroking of a tabular note as the entity loop drives it:
// a table of R data rows and 20 columns of short texts ("R12 C3"), every
// cell rendered through the template note, then the grid. R = 10 and 100
// (200 and 2,000 cells): the time per cell stays flat when the read is
// linear in cells.
#include <benchmark/benchmark.h>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/tabular_notes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_tabnot.h"

#include <string>
#include <vector>

namespace {

const int COLUMNS = 20;

// A session with a template note and one table of `rows` x 20 cells, rows
// 10 and columns 30 wide, lettered 3.5 high (mm).
tag_t table_part(int rows)
{
    UF_terminate();
    UF_initialize();
    tag_t part = NULL_TAG;
    UF_PART_new("tabular_note_bench.prt", 1, &part);
    char text[] = "TEMPLATE";
    char *lines[] = {text};
    double at[3] = {0, 0, 0};
    UF_DRF_create_note(1, lines, at, 0, &def_tag);
    std::vector<double> heights((size_t)rows, 10.0), widths(COLUMNS, 30.0);
    std::vector<std::string> cells;
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < COLUMNS; c++)
            cells.push_back("R" + std::to_string(r) + " C" + std::to_string(c));
    std::vector<const char *> texts;
    for (const std::string &c : cells)
        texts.push_back(c.c_str());
    nx_test_tabular_note_t t = {};
    t.origin[1] = 1000;
    t.rows = rows;
    t.columns = COLUMNS;
    t.heights = heights.data();
    t.widths = widths.data();
    t.texts = texts.data();
    t.lettering = {3.5, 1, 1.0, 1.0, 1};
    tag_t table = NULL_TAG;
    nx_test_create_tabular_note(&t, &table);
    return table;
}

void BM_TabularNote(benchmark::State &state)
{
    const int rows = (int)state.range(0);
    set_default_translator_options();
    g_run_log.progress_debug_enabled = 0;
    const tag_t table = table_part(rows);
    gco_block store;
    init_gco_block(&store, 5);
    expand_gco_block(&store, 1);
    store.num_ents = 1;
    int id = 0;
    long graphics = 0;
    for (auto _ : state) {
        if (RD_tabular_note_stroke_UG(table, 1, store.gco_data, &id) != 0) {
            state.SkipWithError("the table was not read");
            break;
        }
        dimension2 *d = static_cast<dimension2 *>(store.gco_data[0].entity);
        graphics = d->ngraphics;
        free_dimension2(&d);
        store.gco_data[0].entity = nullptr;
    }
    const double cells = (double)rows * COLUMNS;
    state.SetItemsProcessed(state.iterations() * (int64_t)cells);
    state.counters["cells"] = cells;
    state.counters["graphics"] = (double)graphics;
    state.counters["us_per_cell"] =
        benchmark::Counter(cells * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    free_gco_block(&store);
    def_tag = NULL_TAG;
    UF_terminate();
}
BENCHMARK(BM_TabularNote)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

// Reads a CATIA V4 model of one draft of 20 views with 10,000 2D lines on
// each view's plane into the GCO store, as v4read_vo2406 does with the word
// draft: the draft pass makes the DRAWING and its VIEWs, then every line
// has its background plane found, is checked against the planes wanted and
// is carried into model space by its plane's transform. The time per line
// is the figure to read; Open CASCADE's peer places the same lines on the
// same planes (gp_Pln) as trimmed 3D lines (drafting_read_occt.cpp). The
// model file is written once by the test-support writer; the progress file
// goes to /dev/null.
#include <benchmark/benchmark.h>

#include "bench/cat_draft_read.h"

#ifdef QX_HAVE_OCCT
long occt_place_drafting_lines(int views, int lines);
#endif

namespace {
enum { VIEWS = 20, LINES = 10000 };

std::string write_model(int lines)
{
    tmw_model m = tmw_bulk_drafting_model(VIEWS, lines, TMW_AIX);
    return write_bench_model(m, "qx_drafting_read_bench");
}

void BM_DraftingRead(benchmark::State &state)
{
    // 10,000 lines a view, and a quarter of that to show the time is linear.
    const int lines = int(state.range(0));
    const std::string path = write_model(lines);
    if (path.empty()) {
        state.SkipWithError("model file not written");
        return;
    }
    // The design, the drawing, its views and every line.
    const long entries = time_draft_reads(
        state, path,
        [&](const gco_block &store, int r) {
            return r == 0 && translator_options.read_status == 0 &&
                           store.num_ents >= 1 + 1 + VIEWS + long(VIEWS) * lines
                       ? long(store.num_ents)
                       : -1L;
        },
        "the read failed");
    state.counters["entries"] = double(entries);
    state.counters["lines"] = double(long(VIEWS) * lines);
    state.counters["per_line"] = benchmark::Counter(
        double(long(VIEWS) * lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DraftingRead)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(LINES / 4)->Arg(LINES);

#ifdef QX_HAVE_OCCT
void BM_OcctDraftingLines(benchmark::State &state)
{
    long made = 0;
    for (auto _ : state)
        made = occt_place_drafting_lines(VIEWS, LINES);
    state.counters["lines"] = double(made);
    state.counters["per_line"] = benchmark::Counter(
        double(long(VIEWS) * LINES), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OcctDraftingLines)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif
}  // namespace

BENCHMARK_MAIN();

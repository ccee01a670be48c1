// Reads a CATIA V4 model of one draft of 20 views and N 3D lines (N =
// 2,500, 5,000, 10,000) into the GCO store with the word draft, each line
// carrying display records for two of the views (hidden in one, a dashed
// stretch in the next): every line has its per-view displays read for
// every view, its bit cleared where it is hidden and its "ENT VIS ATTR"
// attributes made. The time per line is the figure to read and should not
// grow with N. Open CASCADE has no per-view display of curves to set beside
// it. The model file is written once by the test-support writer; the
// progress file goes to /dev/null (bench/cat_draft_read.h).
#include <benchmark/benchmark.h>

#include "bench/cat_draft_read.h"
#include "gco/store/attributes.h"
#include "tests/support/cat/cat_model_view_display.h"

#include <string>

namespace {
enum { VIEWS = 20 };

std::string write_model(int lines)
{
    tmw_model m = tmw_bulk_drafting_model(VIEWS, 0, TMW_AIX);
    for (int i = 0; i < lines; ++i) {
        const double a[3] = {0, double(i), 0}, b[3] = {40, double(i), 0};
        int at = tmw_chain_after(m, m.master_wsp, tmw_line_element("L" + std::to_string(i), a, b, m.form));
        tmw_curve_display hidden, dashed;
        hidden.plane = 2 + i % VIEWS;
        hidden.hidden = true;
        dashed.plane = 2 + (i + 1) % VIEWS;
        dashed.start_parameter = 10.0;
        dashed.end_parameter = 30.0;
        dashed.line_type = 3;
        // A view's records lie together, in plane order.
        if (dashed.plane < hidden.plane)
            tmw_add_curve_displays(m, at, {dashed, hidden});
        else
            tmw_add_curve_displays(m, at, {hidden, dashed});
    }
    return write_bench_model(m, "qx_view_display_read_bench");
}

void BM_ViewDisplayRead(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const std::string path = write_model(lines);
    if (path.empty()) {
        state.SkipWithError("model file not written");
        return;
    }
    // Two per-view displays of every line at least.
    const long vis_attrs = time_draft_reads(
        state, path,
        [&](const gco_block &store, int r) {
            long n = 0;
            for (int i = 0; i < store.num_ents; i++)
                for (int k = 0; store.gco_data[i].attributes && k < store.gco_data[i].attributes->count; k++)
                    n += store.gco_data[i].attributes->items[k].code == 2;
            return r == 0 && translator_options.read_status == 0 && n >= 2L * lines ? n : -1L;
        },
        "the read failed");
    state.counters["vis_attrs"] = double(vis_attrs);
    state.counters["lines"] = double(lines);
    state.counters["per_line"] =
        benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ViewDisplayRead)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(2500)->Arg(5000)->Arg(10000);
}  // namespace

BENCHMARK_MAIN();

// Reads a CATIA V4 model of one draft of 20 views and N 3D lines (N =
// 2,500, 5,000, 10,000) into the GCO store with the word draft, each line
// carrying display records for two of the views (hidden in one, a dashed
// stretch in the next): every line has its per-view displays read for
// every view, its bit cleared where it is hidden and its "ENT VIS ATTR"
// attributes made. The time per line is the figure to read and should not
// grow with N. Open CASCADE has no per-view display of curves to set beside
// it. The model file is written once by the test-support writer; the
// progress file goes to /dev/null.
#include <benchmark/benchmark.h>

#include "catia4_read/file/masks.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/reader_entry.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "tests/support/cat_model_view_display.h"
#include "tests/support/cat_model_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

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
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    char path[] = "/tmp/qx_view_display_read_bench_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return "";
    close(fd);
    return tmw_write(f, path) ? path : "";
}

void BM_ViewDisplayRead(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const std::string path = write_model(lines);
    if (path.empty()) {
        state.SkipWithError("model file not written");
        return;
    }
    reset_run_log_state();
    FILE *sink = fopen("/dev/null", "w");
    g_run_log.progress_file = sink;
    g_run_log.screen_print_enabled = 0;
    g_run_log.progress_read_ents_enabled = 0;
    free(current_model_path);
    current_model_path = strdup(path.c_str());
    for (auto _ : state) {
        set_default_translator_options();
        reset_selection_masks_cat();
        translator_options.draft_mode = 2;
        char title[CAT_TITLE_SIZE] = "";
        gco_block store{};
        if (open_cat_model("MODEL   ", title, path.c_str(), 1) != 0) {
            state.SkipWithError("model not opened");
            break;
        }
        init_gco_block(&store, 1);
        const int r = get_cat_gco(&store);
        state.PauseTiming();
        long vis_attrs = 0;
        for (int i = 0; i < store.num_ents; i++)
            for (int k = 0; store.gco_data[i].attributes && k < store.gco_data[i].attributes->count; k++)
                vis_attrs += store.gco_data[i].attributes->items[k].code == 2;
        close_cat_model(title);
        free_gco_block(&store);
        // Two per-view displays of every line at least.
        if (r != 0 || translator_options.read_status != 0 || vis_attrs < 2L * lines) {
            state.SkipWithError("the read failed");
            break;
        }
        state.counters["vis_attrs"] = double(vis_attrs);
        state.ResumeTiming();
    }
    state.counters["lines"] = double(lines);
    state.counters["per_line"] =
        benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    g_run_log.progress_file = nullptr;
    fclose(sink);
    remove(path.c_str());
}
BENCHMARK(BM_ViewDisplayRead)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(2500)->Arg(5000)->Arg(10000);
}  // namespace

BENCHMARK_MAIN();

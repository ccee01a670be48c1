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

#include "catia4_read/file/masks.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/reader_entry.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "tests/support/cat_model_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#ifdef QX_HAVE_OCCT
long occt_place_drafting_lines(int views, int lines);
#endif

namespace {
enum { VIEWS = 20, LINES = 10000 };

std::string write_model(int lines)
{
    tmw_model m = tmw_bulk_drafting_model(VIEWS, lines, TMW_AIX);
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    char path[] = "/tmp/qx_drafting_read_bench_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return "";
    close(fd);
    return tmw_write(f, path) ? path : "";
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
    reset_run_log_state();
    FILE *sink = fopen("/dev/null", "w");
    g_run_log.progress_file = sink;
    g_run_log.screen_print_enabled = 0;
    g_run_log.progress_read_ents_enabled = 0;
    free(current_model_path);
    current_model_path = strdup(path.c_str());
    long entries = 0;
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
        entries = store.num_ents;
        close_cat_model(title);
        free_gco_block(&store);
        // The design, the drawing, its views and every line.
        if (r != 0 || translator_options.read_status != 0 || entries < 1 + 1 + VIEWS + long(VIEWS) * lines) {
            state.SkipWithError("the read failed");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["entries"] = double(entries);
    state.counters["lines"] = double(long(VIEWS) * lines);
    state.counters["per_line"] = benchmark::Counter(
        double(long(VIEWS) * lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    g_run_log.progress_file = nullptr;
    fclose(sink);
    remove(path.c_str());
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

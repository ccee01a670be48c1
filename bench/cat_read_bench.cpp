// Reads a CATIA V4 model of 100,000 points and 100,000 lines into the GCO
// store, as v4read_vo2406 does: open the model, get_cat_gco, release the
// store and the model. The model file is written once by the test-support
// writer; the progress file (one line per element) goes to /dev/null.
#include <benchmark/benchmark.h>

#include "catia4_read/file/masks.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/reader_entry.h"
#include "frame/run/program_identity.h"
#include "frame/run/run_log.h"
#include "frame/run/translator_options.h"
#include "gco/store/store.h"
#include "tests/support/cat_model_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
std::string write_model(int points, int lines)
{
    tmw_model m = tmw_bulk_model(points, lines, TMW_AIX);
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    char path[] = "/tmp/qx_cat_read_bench_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return "";
    close(fd);
    return tmw_write(f, path) ? path : "";
}

void BM_ReadPointsAndLines(benchmark::State &state)
{
    const int half = int(state.range(0));
    std::string path = write_model(half, half);
    if (path.empty()) {
        state.SkipWithError("model file not written");
        return;
    }
    reset_run_log_state();
    FILE *sink = fopen("/dev/null", "w");
    g_run_log.progress_file = sink;
    g_run_log.screen_print_enabled = 0;
    free(current_model_path);
    current_model_path = strdup(path.c_str());
    long entries = 0;
    for (auto _ : state) {
        set_default_translator_options();
        reset_selection_masks_cat();
        // Opening the model is part of the read: it loads the sections.
        char title[CAT_TITLE_SIZE] = "";
        if (open_cat_model("MODEL   ", title, path.c_str(), 1) != 0) {
            state.SkipWithError("model not opened");
            break;
        }
        gco_block store;
        init_gco_block(&store, 1);
        int r = get_cat_gco(&store);
        // The read ends here; the release is not part of it.
        state.PauseTiming();
        entries = store.num_ents;
        close_cat_model(title);
        free_gco_block(&store);
        if (r != 0 || translator_options.read_status != 0 || entries != 2 * half + 1) {
            state.SkipWithError("the read failed");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["entries"] = double(entries);
    state.SetItemsProcessed(state.iterations() * 2 * half);
    g_run_log.progress_file = nullptr;
    fclose(sink);
    remove(path.c_str());
}
}  // namespace

BENCHMARK(BM_ReadPointsAndLines)->Arg(100000)->Unit(benchmark::kMillisecond);

// Reads a CATIA V4 model of 100,000 points and 100,000 lines into the GCO
// store, as v4read_vo2406 does: open the model, get_cat_gco, release the
// store and the model. The model file is written once by the test-support
// writer; the progress file (one line per element) goes to /dev/null.
#include <benchmark/benchmark.h>

#include "catia4_read/file/masks.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/reader_entry.h"
#include "catia4_read/driver/model_read.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "tests/support/cat/cat_model_writer.h"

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

// The progress file goes to /dev/null and the model becomes the current
// model of the run, as the driver makes it.
FILE *begin_read(const std::string &path)
{
    reset_run_log_state();
    FILE *sink = fopen("/dev/null", "w");
    g_run_log.progress_file = sink;
    g_run_log.screen_print_enabled = 0;
    free(current_model_path);
    current_model_path = strdup(path.c_str());
    return sink;
}

void end_read(FILE *sink, const std::string &path)
{
    g_run_log.progress_file = nullptr;
    fclose(sink);
    remove(path.c_str());
}

// Opens the model and reads it into a new store: get_cat_gco's result.
int read_model(const std::string &path, char *title, gco_block *store)
{
    if (open_cat_model("MODEL   ", title, path.c_str(), 1) != 0)
        return -2;
    init_gco_block(store, 1);
    return get_cat_gco(store);
}

void BM_ReadPointsAndLines(benchmark::State &state)
{
    const int half = int(state.range(0));
    std::string path = write_model(half, half);
    if (path.empty()) {
        state.SkipWithError("model file not written");
        return;
    }
    FILE *sink = begin_read(path);
    long entries = 0;
    for (auto _ : state) {
        set_default_translator_options();
        reset_selection_masks_cat();
        // Opening the model is part of the read: it loads the sections.
        char title[CAT_TITLE_SIZE] = "";
        gco_block store{};
        int r = read_model(path, title, &store);
        if (r == -2) {
            state.SkipWithError("model not opened");
            break;
        }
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
    end_read(sink, path);
}

// The same model read with a tag list naming only its last line: the walk
// visits every element though the store stays small.
void BM_ReadLastLineByTag(benchmark::State &state)
{
    const int half = int(state.range(0));
    std::string path = write_model(half, half);
    if (path.empty()) {
        state.SkipWithError("model file not written");
        return;
    }
    FILE *sink = begin_read(path);
    const std::string last = "L" + std::to_string(half - 1);
    for (auto _ : state) {
        set_default_translator_options();
        reset_selection_masks_cat();
        clear_tag_mask_cat();
        add_tag_mask_cat(last.c_str(), MASK_ON);
        set_tag_mask_all(MASK_OFF);
        char title[CAT_TITLE_SIZE] = "";
        gco_block store{};
        int r = read_model(path, title, &store);
        if (r == -2) {
            state.SkipWithError("model not opened");
            break;
        }
        state.PauseTiming();
        int entries = store.num_ents;
        close_cat_model(title);
        free_gco_block(&store);
        if (r != 0 || entries != 2) {
            state.SkipWithError("the last line was not read");
            break;
        }
        state.ResumeTiming();
    }
    clear_tag_mask_cat();
    state.SetItemsProcessed(state.iterations() * 2 * half);
    end_read(sink, path);
}

// A mask file of many tag names: loading stays linear in their number.
void BM_LoadTagNames(benchmark::State &state)
{
    const int n = int(state.range(0));
    char path[] = "/tmp/qx_mask_bench_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("mask file not written");
        return;
    }
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "ON TAG P" + std::to_string(i) + "\n";
    bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    if (!written) {
        state.SkipWithError("mask file not written");
        return;
    }
    reset_run_log_state();
    g_run_log.screen_print_enabled = 0;
    for (auto _ : state) {
        clear_tag_mask_cat();
        read_mask_file_catia(path);
    }
    state.counters["names"] = double(tag_mask_list.count);
    clear_tag_mask_cat();
    state.SetItemsProcessed(state.iterations() * n);
    remove(path);
}
}  // namespace

BENCHMARK(BM_ReadPointsAndLines)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLastLineByTag)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTagNames)->Arg(90000)->Unit(benchmark::kMillisecond);

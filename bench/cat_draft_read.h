// What the benchmarks of the CATIA V4 drafting read share: the model
// written once to a temporary file by the test-support writer, the
// progress file sent to /dev/null, and one read of the model into a fresh
// store with the word draft, as v4read_vo2406 does.
#ifndef QX_BENCH_CAT_DRAFT_READ_H
#define QX_BENCH_CAT_DRAFT_READ_H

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

// The model's file under /tmp (its name begins with prefix), or "".
inline std::string write_bench_model(tmw_model &m, const char *prefix)
{
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    std::string name = std::string("/tmp/") + prefix + "_XXXXXX";
    const int fd = mkstemp(&name[0]);
    if (fd < 0)
        return "";
    close(fd);
    return tmw_write(f, name) ? name : "";
}

// The progress file to /dev/null for the model at path; end_quiet_read
// closes it and removes the model.
inline FILE *begin_quiet_read(const std::string &path)
{
    reset_run_log_state();
    FILE *sink = fopen("/dev/null", "w");
    g_run_log.progress_file = sink;
    g_run_log.screen_print_enabled = 0;
    g_run_log.progress_read_ents_enabled = 0;
    free(current_model_path);
    current_model_path = strdup(path.c_str());
    return sink;
}

inline void end_quiet_read(FILE *sink, const std::string &path)
{
    g_run_log.progress_file = nullptr;
    if (sink)
        fclose(sink);
    remove(path.c_str());
}

// Opens the model and reads it into the empty store with the word draft:
// get_cat_gco's result, or -1 when the model does not open. The caller
// closes the model (title) and frees the store.
inline int read_draft_model(const std::string &path, gco_block *store, char title[CAT_TITLE_SIZE])
{
    set_default_translator_options();
    reset_selection_masks_cat();
    translator_options.draft_mode = 2;
    if (open_cat_model("MODEL   ", title, path.c_str(), 1) != 0)
        return -1;
    init_gco_block(store, 1);
    return get_cat_gco(store);
}

// Reads the model at path once an iteration, timing the read alone, with
// the progress file quiet; counted(store, status) gives what the benchmark
// counts, or a negative value when the read fell short (the run then
// stops with why). Removes the model at the end; the last count.
template <class Count>
long time_draft_reads(benchmark::State &state, const std::string &path, Count counted, const char *why)
{
    FILE *sink = begin_quiet_read(path);
    long n = 0;
    for (auto _ : state) {
        char title[CAT_TITLE_SIZE] = "";
        gco_block store{};
        const int r = read_draft_model(path, &store, title);
        if (r == -1 && store.gco_data == nullptr) {
            state.SkipWithError("model not opened");
            break;
        }
        state.PauseTiming();
        n = counted(store, r);
        close_cat_model(title);
        free_gco_block(&store);
        if (n < 0) {
            state.SkipWithError(why);
            break;
        }
        state.ResumeTiming();
    }
    end_quiet_read(sink, path);
    return n;
}

#endif

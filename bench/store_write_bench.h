// The NX writer timed end to end on a store built afresh for every
// iteration (not timed): put_UG_gco_block into a part of a scratch folder.
#ifndef QX_BENCH_STORE_WRITE_BENCH_H
#define QX_BENCH_STORE_WRITE_BENCH_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "frame/log/progress_buffer.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_core/nx_test.h"

inline void time_store_write(benchmark::State &state, const char *stem, void (*fill)(gco_block *))
{
    std::string dir = std::string("/tmp/") + stem + "_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    std::string file = dir + "/" + stem + ".prt";
    // The progress file as a run opens it: held in memory and written out
    // in whole lines, not flushed message by message.
    std::string progress_path = dir + "/" + stem + ".progress";
    FILE *progress = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        nx_test_reset();
        reset_run_log_state();
        if (progress)
            fclose(progress);
        progress = open_held_progress_stream(open(progress_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
        g_run_log.progress_file = progress;
        set_default_translator_options();
        translator_options.units_factor = 1.0;
        gco_block store{};
        fill(&store);
        state.ResumeTiming();
        if (put_UG_gco_block(file.c_str(), &store) != 0)
            state.SkipWithError("write failed");
        flush_progress_file();
        state.PauseTiming();
        free_gco_block(&store);
        state.ResumeTiming();
    }
    g_run_log.progress_file = nullptr;
    if (progress)
        fclose(progress);
    nx_test_reset();
    std::filesystem::remove_all(dir);
}

#endif

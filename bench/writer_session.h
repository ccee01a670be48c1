// What the benchmarks of the NX writer's detail and ditto passes do before
// each timed run: an empty output folder, a fresh NX stand-in session, the
// run log into the given (quiet) progress file, default options and an
// empty sub-part list.
#ifndef QX_BENCH_WRITER_SESSION_H
#define QX_BENCH_WRITER_SESSION_H

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "nx_write/features/detail_parts.h"
#include "platform/nx_core/nx_test.h"

#include <cstdio>
#include <filesystem>
#include <string>

inline void fresh_writer_session(const std::string &dir, FILE *progress)
{
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    nx_test_reset();
    reset_run_log_state();
    g_run_log.progress_file = progress;
    set_default_translator_options();
    clear_sub_part_list();
}

#endif

// The progress lines of a translation, one element at a time, into a held
// progress file: the line of an element read, the two lines of an element
// written (the second one in two calls, as the writer builds it), and the
// calls of the debug level, which is off, between them. Items are lines
// written; the disabled calls are timed on their own too.
#include <benchmark/benchmark.h>

#include "frame/log/progress_buffer.h"
#include "frame/log/run_log.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// A held progress file in a scratch directory for the whole benchmark,
// removed at the end; the levels as a run starts them (debug off).
struct progress_sink {
    std::string dir, path;
    progress_sink()
    {
        char pattern[] = "/tmp/qx_progress_bench_XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        path = dir + "/progress.log";
        reset_run_log_state();
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
        g_run_log.progress_file = open_held_progress_stream(fd);
    }
    ~progress_sink()
    {
        if (g_run_log.progress_file)
            fclose(g_run_log.progress_file);
        g_run_log.progress_file = nullptr;
        unlink(path.c_str());
        rmdir(dir.c_str());
    }
    // Starts the file again so that it does not grow without end.
    void rewind()
    {
        flush_progress_file();
        if (truncate(path.c_str(), 0) != 0)
            abort();
    }
};

progress_sink &sink()
{
    static progress_sink s;
    return s;
}

void BM_ElementReadLines(benchmark::State &state)
{
    sink();
    int id = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; i++, id++)
            progress_read_ents("%s catia id %d ident %s layer %d processed - gco id %d\n", "point",
                               7473 + id, "P934  ", id % 20, id + 1);
        sink().rewind();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_ElementWrittenLines(benchmark::State &state)
{
    sink();
    int id = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; i++, id++) {
            progress_write_ents("INFO : Processing Gco id %d %s %d type %d realm %c id %d layer %d ",
                                id, "he_id", id + 3, 1, 'm', 0, id % 20);
            progress_write_ents("\n");
            progress_write_ents("INFO : gco id %d NX id %d Ident %s Type %d Colour %d", id,
                                200000 + id, "P934", 2, 87);
            progress_continue(" ent type %s\n", "point");
        }
        sink().rewind();
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}

void BM_DebugOff(benchmark::State &state)
{
    sink();
    progress_read_ents("a line held while the debug level is called\n");
    int id = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; i++, id++)
            progress_debug("INFO : Processing gco id %d, tg_id = %d, type = %d\n", id, id, 3);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
}  // namespace

BENCHMARK(BM_ElementReadLines);
BENCHMARK(BM_ElementWrittenLines);
BENCHMARK(BM_DebugOff);

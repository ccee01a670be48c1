// The progress lines of a translation, one element at a time, into a held
// progress file: the line of an element read, the two lines of an element
// written (the second one in two calls, as the writer builds it), and the
// calls of the debug level, which is off, between them. Items are lines
// written; the disabled calls are timed on their own too.
#include <benchmark/benchmark.h>

#include "frame/log/progress_buffer.h"
#include "frame/log/run_log.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A held progress file on /dev/null, so that what is timed is the making
// of the lines and not the disk; the levels as a run starts them (debug off).
struct progress_sink {
    progress_sink()
    {
        reset_run_log_state();
        g_run_log.progress_file = open_held_progress_stream(open("/dev/null", O_WRONLY));
    }
    ~progress_sink()
    {
        if (g_run_log.progress_file)
            fclose(g_run_log.progress_file);
        g_run_log.progress_file = nullptr;
    }
};

void sink()
{
    static progress_sink s;
}

void BM_ElementReadLines(benchmark::State &state)
{
    sink();
    int id = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; i++, id++)
            progress_read_ents("%s catia id %d ident %s layer %d processed - gco id %d\n", "point", 7473 + id, "P934  ",
                               id % 20, id + 1);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_ElementWrittenLines(benchmark::State &state)
{
    sink();
    int id = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; i++, id++) {
            progress_write_ents("INFO : Processing Gco id %d %s %d type %d realm %c id %d layer %d ", id, "he_id",
                                id + 3, 1, 'm', 0, id % 20);
            progress_write_ents("\n");
            progress_write_ents("INFO : gco id %d NX id %d Ident %s Type %d Colour %d", id, 200000 + id, "P934", 2, 87);
            progress_continue(" ent type %s\n", "point");
        }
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

// Reads a CATIA V4 model of 100 details of 100 points each, placed by
// 10,000 dittos, into the GCO store as v4read_vo2406 does: with the
// structure kept (one DETAIL per detail, one DITTO per ditto) and exploded
// (offditto: a moved copy of the detail per ditto, a million points). The
// model file is written once by the test-support writer; the progress file
// goes to /dev/null. Peak memory is the process's resident high-water mark.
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
#include <sys/resource.h>
#include <unistd.h>

namespace {
enum { DETAILS = 100, POINTS = 100, DITTOS = 10000 };

std::string write_model(void)
{
    tmw_model m;
    m.title = "BENCH DITTOS";
    std::vector<int> heads;
    for (int d = 0; d < DETAILS; ++d) {
        std::vector<int> members;
        for (int i = 0; i < POINTS; ++i) {
            members.push_back(int(m.elements.size()));
            m.elements.push_back(tmw_point_element("P" + std::to_string(i), i, d, 0, TMW_AIX));
        }
        heads.push_back(tmw_add_workspace(m, "DET" + std::to_string(d), members, {}, false));
    }
    std::vector<int> master;
    master.reserve(DITTOS);
    for (int k = 0; k < DITTOS; ++k) {
        const double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, double(k), 0, 0};
        master.push_back(int(m.elements.size()));
        m.elements.push_back(
            tmw_ditto_element("D" + std::to_string(k), heads[size_t(k % DETAILS)], placement, TMW_AIX));
    }
    tmw_add_workspace(m, "*MASTER", master, {}, true);
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    char path[] = "/tmp/qx_ditto_read_bench_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return "";
    close(fd);
    return tmw_write(f, path) ? path : "";
}

void read_dittos(benchmark::State &state, int offditto, long expected, bool quiet = false)
{
    static const std::string path = write_model();
    if (path.empty()) {
        state.SkipWithError("model file not written");
        return;
    }
    reset_run_log_state();
    FILE *sink = fopen("/dev/null", "w");
    g_run_log.progress_file = sink;
    g_run_log.screen_print_enabled = 0;
    // Quiet: without the line per element read, which the progress file
    // writes and flushes one by one.
    if (quiet)
        g_run_log.progress_read_ents_enabled = 0;
    free(current_model_path);
    current_model_path = strdup(path.c_str());
    long entries = 0;
    for (auto _ : state) {
        set_default_translator_options();
        reset_selection_masks_cat();
        translator_options.offditto = offditto;
        if (getenv("QX_BENCH_NO_SOLID_PASSES")) {
            ent_type_mask[7] = ent_type_mask[11] = ent_type_mask[27] = 0;
        }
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
        if (r != 0 || translator_options.read_status != 0 || entries != expected) {
            state.SkipWithError("the read failed");
            break;
        }
        state.ResumeTiming();
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["entries"] = double(entries);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    g_run_log.progress_file = nullptr;
    fclose(sink);
}

void BM_DittosKept(benchmark::State &state)
{
    // The design, each detail's points and DETAIL, and every DITTO.
    read_dittos(state, 1, 1 + DETAILS * (POINTS + 1) + DITTOS);
}

void BM_DittosExploded(benchmark::State &state)
{
    read_dittos(state, 0, 1 + long(DITTOS) * POINTS);
}
}  // namespace

void BM_DittosExplodedQuiet(benchmark::State &state)
{
    read_dittos(state, 0, 1 + long(DITTOS) * POINTS, true);
}

BENCHMARK(BM_DittosKept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DittosExplodedQuiet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DittosExploded)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();

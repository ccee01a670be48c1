// Reads a stand-in NX part of 100,000 lines and 100,000 points into the GCO
// store, as vo2406_v4write does with noditto: read_nx_part opens the part,
// counts and lists its objects, sizes the store and reads every object.
// Then an assembly of 1,000 and 2,000 instances of ten parts read by the
// assembly walk (the default), timed per instance: the time per instance
// should not grow with the count. The
// part is built once through the stand-in's calls; the progress file (one
// line per object) goes to /dev/null. Peak memory is reported as the
// process's maximum resident size.
#include <benchmark/benchmark.h>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "nx_read/core/nx_reader.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/support/nx/nx_part_builder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {
std::string write_part(int points, int lines)
{
    std::vector<nxb_object> rows;
    rows.reserve((size_t)points + lines);
    for (int i = 0; i < points; ++i) {
        nxb_object p;
        p.type = 2;
        p.values = {double(i), 0.5 * i, 1.0};
        p.layer = 1 + i % 10;
        rows.push_back(p);
    }
    for (int i = 0; i < lines; ++i) {
        nxb_object l;
        l.type = 3;
        l.values = {double(i), 0, 0, double(i), 10, 0};
        l.layer = 11 + i % 10;
        rows.push_back(l);
    }
    char dir[] = "/tmp/qx_nx_read_bench_XXXXXX";
    if (!mkdtemp(dir))
        return "";
    std::string path = std::string(dir) + "/bench.prt";
    nx_test_reset();
    int status = nxb_build_part(path, 1, rows, nullptr);
    nx_test_reset();
    return status == 0 ? path : "";
}

void BM_ReadPointsAndLines(benchmark::State &state)
{
    const int half = int(state.range(0));
    std::string path = write_part(half, half);
    if (path.empty()) {
        state.SkipWithError("part not written");
        return;
    }
    reset_run_log_state();
    FILE *sink = fopen("/dev/null", "w");
    g_run_log.progress_file = sink;
    g_run_log.screen_print_enabled = 0;
    long entries = 0;
    for (auto _ : state) {
        set_default_translator_options();
        translator_options.read_dittos = 0;
        gco_block store;
        init_gco_block(&store, 5);
        int r = read_nx_part(path.c_str(), &store, "/dev/null");
        // The read ends here; the release is not part of it.
        state.PauseTiming();
        entries = store.num_ents;
        free_gco_block(&store);
        if (r != 2 * half + 1 || translator_options.read_status != 0) {
            state.SkipWithError("the read failed");
            break;
        }
        state.ResumeTiming();
    }
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    state.counters["entries"] = double(entries);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.SetItemsProcessed(state.iterations() * 2 * half);
    g_run_log.progress_file = nullptr;
    fclose(sink);
    std::string dir = path.substr(0, path.rfind('/'));
    remove(path.c_str());
    rmdir(dir.c_str());
}
// Ten leaf parts of one line each and a top part placing them `instances`
// times; the folder's path of the top part, or "" when not written.
std::string write_assembly(int instances)
{
    char dir[] = "/tmp/qx_nx_read_bench_XXXXXX";
    if (!mkdtemp(dir))
        return "";
    nx_test_reset();
    for (int p = 0; p < 10; ++p) {
        nxb_object l;
        l.type = 3;
        l.values = {0, 0, 0, 0, 0, 10.0 + p};
        if (nxb_build_part(std::string(dir) + "/leaf" + std::to_string(p) + ".prt", 1, {l}, nullptr) != 0)
            return "";
    }
    std::vector<nxb_object> rows;
    for (int i = 0; i < instances; ++i) {
        nxb_object c;
        c.type = UF_occ_instance_type;
        c.text = "leaf" + std::to_string(i % 10) + ".prt";
        c.name = "C" + std::to_string(i);
        c.values = {double(i), 0, 0};
        rows.push_back(c);
    }
    std::string top = std::string(dir) + "/top.prt";
    int status = nxb_build_part(top, 1, rows, nullptr);
    nx_test_reset();
    return status == 0 ? top : "";
}

void BM_ReadAssemblyInstances(benchmark::State &state)
{
    const int instances = int(state.range(0));
    std::string top = write_assembly(instances);
    if (top.empty()) {
        state.SkipWithError("assembly not written");
        return;
    }
    reset_run_log_state();
    FILE *sink = fopen("/dev/null", "w");
    g_run_log.progress_file = sink;
    g_run_log.screen_print_enabled = 0;
    for (auto _ : state) {
        set_default_translator_options();
        gco_block store;
        init_gco_block(&store, 5);
        int r = read_nx_part(top.c_str(), &store, "/dev/null");
        state.PauseTiming();
        free_gco_block(&store);
        if (r < instances || translator_options.read_status != 0) {
            state.SkipWithError("the read failed");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * instances);
    g_run_log.progress_file = nullptr;
    fclose(sink);
    std::string dir = top.substr(0, top.rfind('/'));
    remove(top.c_str());
    for (int p = 0; p < 10; ++p)
        remove((dir + "/leaf" + std::to_string(p) + ".prt").c_str());
    rmdir(dir.c_str());
}
}  // namespace

BENCHMARK(BM_ReadAssemblyInstances)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPointsAndLines)->Arg(100000)->Unit(benchmark::kMillisecond);

// vo2406_v4write end to end, as a user runs it, on an NX part of 100,000
// lines on 200 layers, each named and coloured: the part read, every line
// written into the CATIA V4 model with its identifier, layer and colour,
// and the model file assembled. Reported: the wall time of the run and its
// peak resident memory. The part is made once, through the NX stand-in, in
// a child process; each run is a child started through measured_run. Pin
// the benchmark to one core (taskset) for comparable figures.
#include <benchmark/benchmark.h>

#include "bench/measured_child.h"
#include "platform/nx/nx_test.h"
#include "tests/support/nx_part_builder.h"

#include <string>
#include <vector>

namespace {

const char *const v4write_program = V4WRITE_PROGRAM;
const char *const v4write_measured_run = MEASURED_RUN_PROGRAM;

// The part of `lines` lines, made once; its path, empty when it failed.
std::string lines_part(int lines)
{
    static std::string made;
    if (!made.empty())
        return made;
    std::string path = bench_scratch_dir() + "/lines_" + std::to_string(lines) + ".prt";
    bool ok = in_child([&] {
        std::vector<nxb_object> rows(static_cast<size_t>(lines));
        for (int i = 0; i < lines; i++) {
            nxb_object &r = rows[size_t(i)];
            r.type = 3;
            r.values = {double(i), 0, 0, double(i), 10, 5};
            r.layer = 1 + i % 200;
            r.colour = 1 + i % 15;
            r.name = "LINE_" + std::to_string(i);
        }
        nx_test_reset();
        return nxb_build_part(path, 1, rows, nullptr) == 0;
    });
    made = ok ? path : "";
    return made;
}

void BM_V4writeLines(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const std::string part = lines_part(lines);
    if (part.empty()) {
        state.SkipWithError("NX part not made");
        return;
    }
    const std::string &dir = bench_scratch_dir();
    const std::string model = dir + "/lines.model";
    run_figures r = {false, 0, 0};
    for (auto _ : state) {
        std::remove(model.c_str());
        r = run_measured(v4write_measured_run, {v4write_program, part, model, "", "noditto"},
                         {"QXC_TEMP_DIR=" + dir, "TEMP=" + dir, "QXC_PROG_FILE=" + dir + "/lines.log"});
        if (!r.ok) {
            state.SkipWithError("the translation failed");
            return;
        }
        state.SetIterationTime(r.seconds);
    }
    state.counters["us_per_line"] = 1e6 * r.seconds / lines;
    state.counters["peak_MB"] = r.peak_bytes / 1048576.0;
}
BENCHMARK(BM_V4writeLines)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// vo2406_v4write end to end, as a user runs it, on an NX part of many
// solid bodies (boxes of 2 x 3 x 4 mm in a row): every body read through
// the kernel stand-in, its faces and edges found back as objects, and
// written into the CATIA V4 model. Reported: the run's time per body and
// its peak resident memory. The part is made once in a child process; each
// run is a child started through measured_run.
#include <benchmark/benchmark.h>

#include "bench/measured_child.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/nx_core/nx_test.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/support/nx_part_builder.h"

#include <map>
#include <string>
#include <vector>

namespace {

const char *const bodies_v4write_program = V4WRITE_PROGRAM;
const char *const bodies_measured_run = MEASURED_RUN_PROGRAM;

// The part of `bodies` boxes, made once; its path, empty when it failed.
std::string bodies_part(int bodies)
{
    static std::map<int, std::string> made;
    auto found = made.find(bodies);
    if (found != made.end())
        return found->second;
    const std::string dir = bench_scratch_dir();
    std::string path = dir + "/bodies_" + std::to_string(bodies) + ".prt";
    bool ok = in_child([&] {
        kernel_test_reset();
        std::vector<int> boxes;
        for (int i = 0; i < bodies; i++)
            boxes.push_back(kt::box_solid(0.002, 0.003, 0.004, {0.01 * i, 0, 0}).body);
        std::string xmt = dir + "/bodies.xmt_txt";
        if (kernel_transmit(xmt.c_str(), bodies, boxes.data()) != 0)
            return false;
        kernel_test_reset();
        nxb_object row;
        row.type = 70;
        row.text = xmt;
        row.name = "BOX";
        nx_test_reset();
        return nxb_build_part(path, 1, {row}, nullptr) == 0;
    });
    made[bodies] = ok ? path : "";
    return made[bodies];
}

void BM_V4writeManyBodies(benchmark::State &state)
{
    const int bodies = int(state.range(0));
    const std::string part = bodies_part(bodies);
    if (part.empty()) {
        state.SkipWithError("NX part not made");
        return;
    }
    const std::string &dir = bench_scratch_dir();
    run_figures r = {false, 0, 0};
    for (auto _ : state) {
        const std::string model = dir + "/bodies.model";
        std::remove(model.c_str());
        r = run_measured(bodies_measured_run, {bodies_v4write_program, part, model, "", "noditto"},
                         {"QXC_TEMP_DIR=" + dir, "TEMP=" + dir, "QXC_PROG_FILE=" + dir + "/bodies.log"});
        if (!r.ok) {
            state.SkipWithError("the translation failed");
            return;
        }
        state.SetIterationTime(r.seconds);
    }
    state.counters["ms_per_body"] = 1e3 * r.seconds / bodies;
    state.counters["peak_MB"] = r.peak_bytes / 1048576.0;
}

}  // namespace

BENCHMARK(BM_V4writeManyBodies)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

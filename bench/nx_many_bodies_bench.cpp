// vo2406_v4write end to end, as a user runs it, on an NX part of many
// solid bodies (boxes of 2 x 3 x 4 mm in a row): every body read through
// the kernel stand-in, its faces and edges found back as objects, and
// written into the CATIA V4 model. Reported: the run's time per body and
// its peak resident memory. The part is made once in a child process; each
// run is a child started through measured_run.
//
// BM_V4writeHoledBlocks does the same on parts of 100 and 1,000 blocks
// 40 x 30 x 20 mm, each less a through hole of 10 mm made by the NX
// stand-in's features, with the default words: every written volume must
// be one closed shell of genus 1 of the closed-form volume (relative 1e-6,
// judged on the model's own records after the first run), else the row is
// an error. Beside it Open CASCADE makes, checks and writes as B-rep text
// the same number of holed boxes (solid_program_occt.cpp) in a child.
// Reported: ms a body, the peak, cpu_ours_over_occt and, at 1,000, the
// exponent of the translator's CPU from 100 (1 is linear).
#include <benchmark/benchmark.h>

#include "bench/measured_child.h"
#ifdef QX_HAVE_OCCT
#include "bench/solid_program_occt.h"
#endif
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/nx_core/nx_test.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/support/cat/cat_written_solids.h"
#include "tests/support/nx/nx_part_builder.h"

#include <cmath>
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
    run_figures r = {false, 0, 0, 0};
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

const double kHoledPi = 3.14159265358979323846;

// The part of `blocks` holed blocks 60 mm apart along x, made once.
std::string holed_part(int blocks)
{
    static std::map<int, std::string> made;
    auto found = made.find(blocks);
    if (found != made.end())
        return found->second;
    const std::string path = bench_scratch_dir() + "/holed_" + std::to_string(blocks) + ".prt";
    bool ok = in_child([&] {
        std::vector<nxb_object> rows;
        for (int i = 0; i < blocks; i++) {
            const double x = 60.0 * i;
            const int at = int(rows.size());
            rows.push_back(nxb_feature_row("BLOCK", {x, 0, 0}, {"40", "30", "20"}));
            rows.push_back(nxb_feature_row("CYLINDER", {x + 20, 15, -1, 0, 0, 1}, {"10", "22"}));
            rows.push_back(nxb_feature_row("SUBTRACT", {}, {}, {at, at + 1}));
        }
        nx_test_reset();
        return nxb_build_part(path, 1, rows, nullptr) == 0;
    });
    made[blocks] = ok ? path : "";
    return made[blocks];
}

// Whether the model holds `blocks` sound volumes of the holed block; else why not.
bool holed_model_sound(const std::string &model, int blocks, std::string *why)
{
    const double want = 24000 - 500 * kHoledPi;  // mm3
    const cws_model m = check_cat_written_solids(model, 4e-5);
    if (m.status != 0 || int(m.volumes.size()) != blocks) {
        *why = std::to_string(m.volumes.size()) + " volumes written for " + std::to_string(blocks) + " blocks";
        return false;
    }
    for (const cws_volume &v : m.volumes)
        if (!v.faults.empty() || v.shells.size() != 1 || v.shells[0].euler != 0 ||
            std::fabs(v.volume - want) > 1e-6 * want) {
            *why = "a written volume is no holed block: " + cws_report(m).substr(0, 2000);
            return false;
        }
    return true;
}

void BM_V4writeHoledBlocks(benchmark::State &state)
{
    static std::map<int, double> cpu_by_size;
    const int blocks = int(state.range(0));
    const std::string part = holed_part(blocks);
    if (part.empty()) {
        state.SkipWithError("NX part not made");
        return;
    }
    const std::string &dir = bench_scratch_dir();
    run_figures r = {false, 0, 0, 0}, o = {true, 0, 0, 0};
    bool judged = false;
    for (auto _ : state) {
        const std::string model = dir + "/holed.model";
        std::remove(model.c_str());
        r = run_measured(bodies_measured_run, {bodies_v4write_program, part, model, "T"},
                         {"QXC_TEMP_DIR=" + dir, "TEMP=" + dir, "QXC_PROG_FILE=" + dir + "/holed.log"});
        std::string why;
        if (!r.ok || (!judged && !holed_model_sound(model, blocks, &why))) {
            state.SkipWithError(r.ok ? why.c_str() : "the translation failed");
            return;
        }
        judged = true;
#ifdef QX_HAVE_OCCT
        // Every solid of the peer valid, or its time is no peer's.
        o = timed_in_child([&] {
            long faces = 0;
            return solid_program_occt("hole", blocks, &faces) == blocks;
        });
        if (!o.ok) {
            state.SkipWithError("Open CASCADE's peer failed");
            return;
        }
#endif
        state.SetIterationTime(r.seconds);
    }
    cpu_by_size[blocks] = r.cpu_seconds;
    state.counters["ms_per_body"] = 1e3 * r.seconds / blocks;
    state.counters["peak_MB"] = r.peak_bytes / 1048576.0;
    if (o.cpu_seconds > 0)
        state.counters["cpu_ours_over_occt"] = r.cpu_seconds / o.cpu_seconds;
    if (blocks == 1000 && cpu_by_size.count(100) && cpu_by_size[100] > 0)
        state.counters["exponent_from_100"] = std::log(r.cpu_seconds / cpu_by_size[100]) / std::log(10.0);
}

}  // namespace

BENCHMARK(BM_V4writeHoledBlocks)->Arg(100)->Arg(1000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK(BM_V4writeManyBodies)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

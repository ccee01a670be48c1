// The master-model stage through the NX stand-in: a master of W drawings
// (W = 10, 25, 50), each with 500 lines on its sheet (view-dependent
// objects), and 100 groups of two lines each. Timed: process_master_model,
// which writes W drawing parts, each made from nothing, the master as its
// component, the drawing exported into it and the groups rebuilt.
// `per_drawing` should stay flat as W grows. There is no Open CASCADE
// peer: it has no drawings or part exports.
#include "bench/writer_session.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/features/master_model.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_part.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const int OBJECTS_PER_DRAWING = 500;
const int GROUPS = 100;

// The master open as the writer leaves it; false when it cannot be made.
bool build_master(const std::string &dir, int drawings)
{
    if (UF_initialize() != 0)
        return false;
    tag_t master = NULL_TAG;
    if (open_ug_output_part((dir + "/m").c_str(), 1, 1, 0, &master) != 0)
        return false;
    UF_DRAW_info_t a3{};
    a3.size[0] = 420, a3.size[1] = 297;  // mm
    a3.drawing_scale = 1, a3.drawing_units = 1, a3.projection_angle = 2;
    std::vector<tag_t> lines;
    for (int d = 0; d < drawings; d++) {
        tag_t drawing = NULL_TAG;
        if (UF_DRAW_create_drawing(("D" + std::to_string(d + 1)).c_str(), &a3, &drawing) != 0)
            return false;
        for (int i = 0; i < OBJECTS_PER_DRAWING; i++) {
            UF_CURVE_line_t l = {{10.0 + i * 0.5, 10, 0}, {10.0 + i * 0.5, 40, 0}};  // mm on the sheet
            tag_t line = NULL_TAG;
            if (UF_CURVE_create_line(&l, &line) != 0)
                return false;
            if (i < 4)
                lines.push_back(line);
        }
    }
    for (int g = 0; g < GROUPS; g++) {
        const tag_t members[2] = {lines[(2 * g) % lines.size()], lines[(2 * g + 1) % lines.size()]};
        tag_t group = NULL_TAG;
        if (UF_GROUP_create_group(members, 2, &group) != 0)
            return false;
    }
    return UF_PART_save() == 0;
}

void BM_ProcessMasterModel(benchmark::State &state)
{
    const int drawings = (int)state.range(0);
    const std::string dir = "/tmp/qx_master_model_bench_" + std::to_string(getpid());
    FILE *quiet = std::fopen("/dev/null", "w");
    int handled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fresh_writer_session(dir, quiet);
        if (!build_master(dir, drawings)) {
            state.SkipWithError("the master cannot be built");
            break;
        }
        state.ResumeTiming();
        int count = 0;
        benchmark::DoNotOptimize(process_master_model(&count));
        state.PauseTiming();
        handled = count;
        UF_PART_close_all();
        discard_ug_output_part();
        UF_terminate();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    std::fclose(quiet);
    state.counters["drawings"] = handled;
    state.counters["per_drawing"] = benchmark::Counter(
        (double)drawings, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProcessMasterModel)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// Both translators as a user runs them, with the default words, on models
// of thousands of bodies, and the peak resident memory of each run over the
// goal's allowance for it: three times its input file plus 30 MB (MB =
// 10^6 bytes; at most 1 is within the goal). Rows:
//   boxes/N  `make_example_model --many N box` (N exact solids, 120, 1,000
//            and 1,200), read by v4read_vo2406 into an NX part that
//            vo2406_v4write writes back;
//   pipes    a model of 49,000 elements: 1,000 pipes of three segments (a
//            line, a quarter bend and a line; eleven elements a pipe) beside
//            19,000 points and 19,000 lines, the same two ways.
// Reported per run (v4read_ the model's read, v4write_ the part's write):
// input_MB, peak_MB, peak_over_allowance and cpu_s. One run a row; each
// program is a child started through measured_run (see translate_bench), so
// the peak is its own. Pin the benchmark to one core (taskset).
#include <benchmark/benchmark.h>

#include "bench/measured_child.h"
#include "tests/support/cat/cat_model_writer.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char *const peak_maker = MAKE_EXAMPLE_PROGRAM;
const char *const peak_reader = V4READ_PROGRAM;
const char *const peak_writer = V4WRITE_PROGRAM;
const char *const peak_measured_run = MEASURED_RUN_PROGRAM;

double file_bytes(const std::string &path)
{
    struct stat s;
    return stat(path.c_str(), &s) == 0 ? double(s.st_size) : 0;
}

tmw_pipe_segment peak_pipe_segment(int kind, const double a[3], const double b[3], const double da[3],
                                   const double db[3], int group)
{
    tmw_pipe_segment s;
    s.kind = kind;
    for (int k = 0; k < 3; ++k) {
        s.a[k] = a[k], s.b[k] = b[k];
        s.da[k] = da[k], s.db[k] = db[k];
    }
    s.group = group;
    return s;
}

// The model of the pipes row (AIX, millimetres): pipe i 40 mm along y from
// pipe i - 1, each point and line 1 mm apart on ten layers. False when it
// cannot be written.
bool write_pipes_model(const std::string &path)
{
    const int pipes = 1000, points = 19000, lines = 19000;
    tmw_model m;
    m.title = "PIPES AMONG ELEMENTS";
    m.form = TMW_AIX;
    std::vector<int> chained;
    const int group = tmw_add_pipe_group(m, "PIPEGROUP");
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, back[3] = {-1, 0, 0};
    for (int i = 0; i < pipes; ++i) {
        const double o = 40.0 * i;
        const double p0[3] = {0, o, 0}, p1[3] = {10, o, 0}, p2[3] = {20, o + 10, 0}, p3[3] = {20, o + 30, 0};
        chained.push_back(
            tmw_add_pipe(m, "PIPE" + std::to_string(i + 1),
                         {peak_pipe_segment(1, p0, p1, x, x, group), peak_pipe_segment(4, p1, p2, back, y, group),
                          peak_pipe_segment(1, p2, p3, y, y, group)}));
    }
    for (int i = 0; i < points; ++i) {
        chained.push_back(int(m.elements.size()));
        tmw_element p = tmw_point_element("P" + std::to_string(i), double(i), -10, 0, TMW_AIX);
        p.layer = 1 + i % 10;
        m.elements.push_back(p);
    }
    for (int i = 0; i < lines; ++i) {
        const double a[3] = {double(i), -20, 0}, b[3] = {double(i), -30, 1};
        chained.push_back(int(m.elements.size()));
        tmw_element l = tmw_line_element("L" + std::to_string(i), a, b, TMW_AIX);
        l.layer = 1 + i % 10;
        m.elements.push_back(l);
    }
    tmw_chain_workspace(m, chained);
    tmw_file file;
    tmw_add_model(file, m);
    tmw_end_models(file);
    return !file.too_large && tmw_write(file, path);
}

// One program's run on `input`, its figures under `prefix`; false (the row
// skipped with an error) when it failed.
bool measured_leg(benchmark::State &state, const char *prefix, const std::vector<std::string> &words,
                  const std::string &input, const std::string &log)
{
    const std::string &dir = bench_scratch_dir();
    const run_figures r = run_measured(peak_measured_run, words,
                                       {"QXC_TEMP_DIR=" + dir, "TEMP=" + dir, "QXC_PROG_FILE=" + dir + "/" + log});
    if (!r.ok) {
        state.SkipWithError((std::string(prefix) + "the translation failed").c_str());
        return false;
    }
    const double input_bytes = file_bytes(input);
    const std::string p = prefix;
    state.counters[p + "input_MB"] = input_bytes / 1e6;
    state.counters[p + "peak_MB"] = r.peak_bytes / 1e6;
    state.counters[p + "peak_over_allowance"] = r.peak_bytes / (3 * input_bytes + 30e6);
    state.counters[p + "cpu_s"] = r.cpu_seconds;
    return true;
}

// kind "box" with `count` solids, or "pipes".
void BM_PeakOverInput(benchmark::State &state, const char *kind, int count)
{
    const std::string &dir = bench_scratch_dir();
    const std::string stem = dir + "/peak_" + kind + "_" + std::to_string(count);
    const std::string model = stem + ".model", part = stem + ".prt", back = stem + "_back.model";
    const bool made = std::string(kind) == "pipes"
                          ? write_pipes_model(model)
                          : run_measured(peak_measured_run, {peak_maker, "--many", std::to_string(count), kind, model},
                                         {"TEMP=" + dir})
                                .ok;
    if (!made) {
        state.SkipWithError("the model was not made");
        return;
    }
    for (auto _ : state) {
        std::remove(part.c_str());
        std::remove(back.c_str());
        if (!measured_leg(state, "v4read_", {peak_reader, model, part}, model, "peak_read.log") ||
            !measured_leg(state, "v4write_", {peak_writer, part, back, "BACK"}, part, "peak_write.log"))
            return;
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_PeakOverInput, boxes_120, "box", 120)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PeakOverInput, boxes_1000, "box", 1000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PeakOverInput, boxes_1200, "box", 1200)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PeakOverInput, pipes, "pipes", 1000)->Iterations(1)->Unit(benchmark::kSecond);

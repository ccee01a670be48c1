// Both translators end to end on drafts of many views, as a user runs them
// with the word draft: `make_example_model --drafting --views N --elements
// 125` writes one draft of N views (10, 30 and 100, the reader's most),
// each with 125 2D lines on its own plane; v4read_vo2406 makes the NX part
// of it (every view a modelling view fitted and placed on its drawing, its
// lines made dependent in it) and vo2406_v4write writes that part back.
// The figure to read is the CPU time per view: flat from 10 to 100 views
// when the cost of a view does not grow with the views before it; at 100
// and 30 views `cpu_exponent_from_10` gives the growth of the whole run's
// CPU from 10 views, the least of the runs at each count (1 is linear).
//
// Each run is a child process started through measured_run (see
// translate_bench); pin the benchmark to one core (taskset) for comparable
// figures.
#include <benchmark/benchmark.h>

#include "bench/measured_child.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const char *const draft_maker = MAKE_EXAMPLE_PROGRAM;
const char *const draft_reader = V4READ_PROGRAM;
const char *const draft_writer = V4WRITE_PROGRAM;
const char *const draft_measured_run = MEASURED_RUN_PROGRAM;
const int ELEMENTS = 125;  // 2D lines a view

std::vector<std::string> draft_env(const char *log)
{
    return {"QXC_TEMP_DIR=" + bench_scratch_dir(), "TEMP=" + bench_scratch_dir(),
            "QXC_PROG_FILE=" + bench_scratch_dir() + "/" + log};
}

std::string stem_of(int views)
{
    return bench_scratch_dir() + "/draft_" + std::to_string(views);
}

// The model of `views` views, written once ("" when it cannot be).
std::string draft_model(int views)
{
    static std::map<int, std::string> written;
    auto it = written.find(views);
    if (it != written.end())
        return it->second;
    std::string path = stem_of(views) + ".model";
    run_figures r = run_measured(
        draft_measured_run,
        {draft_maker, "--drafting", "--views", std::to_string(views), "--elements", std::to_string(ELEMENTS), path},
        draft_env("make.log"));
    if (!r.ok)
        path.clear();
    written[views] = path;
    return path;
}

// The part v4read_vo2406 makes of the model of `views` views.
run_figures read_draft(int views)
{
    const std::string part = stem_of(views) + ".prt";
    std::remove(part.c_str());
    return run_measured(draft_measured_run, {draft_reader, draft_model(views), part, "draft"}, draft_env("read.log"));
}

// The least CPU seconds of the runs at each count, for the exponent.
std::map<int, double> &least_cpu(bool write)
{
    static std::map<int, double> cpu[2];
    return cpu[write ? 1 : 0];
}

void report(benchmark::State &state, int views, const run_figures &r, bool write)
{
    state.counters["views"] = views;
    state.counters["cpu_ms_per_view"] = 1e3 * r.cpu_seconds / views;
    state.counters["ms_per_view"] = 1e3 * r.seconds / views;
    state.counters["peak_MB"] = r.peak_bytes / 1048576.0;
    std::map<int, double> &cpu = least_cpu(write);
    if (!cpu.count(views) || r.cpu_seconds < cpu[views])
        cpu[views] = r.cpu_seconds;
    auto ten = cpu.find(10);
    if (views > 10 && ten != cpu.end() && ten->second > 0 && r.cpu_seconds > 0)
        state.counters["cpu_exponent_from_10"] = std::log(cpu[views] / ten->second) / std::log(views / 10.0);
}

void BM_DraftViewsRead(benchmark::State &state)
{
    const int views = int(state.range(0));
    if (draft_model(views).empty()) {
        state.SkipWithError("model file not written");
        return;
    }
    run_figures r = {false, 0, 0, 0};
    for (auto _ : state) {
        r = read_draft(views);
        if (!r.ok) {
            state.SkipWithError("the translation failed");
            return;
        }
        state.SetIterationTime(r.seconds);
    }
    report(state, views, r, false);
}

void BM_DraftViewsWrite(benchmark::State &state)
{
    const int views = int(state.range(0));
    if (draft_model(views).empty() || !read_draft(views).ok) {
        state.SkipWithError("the part was not written");
        return;
    }
    const std::string part = stem_of(views) + ".prt", back = stem_of(views) + "_back.model";
    run_figures r = {false, 0, 0, 0};
    for (auto _ : state) {
        std::remove(back.c_str());
        r = run_measured(draft_measured_run, {draft_writer, part, back, "T", "draft"}, draft_env("write.log"));
        if (!r.ok) {
            state.SkipWithError("the translation back failed");
            return;
        }
        state.SetIterationTime(r.seconds);
    }
    report(state, views, r, true);
}

}  // namespace

namespace {

// Each road at 10, 30 and 100 views, three whole runs each.
void view_counts(benchmark::internal::Benchmark *b)
{
    b->Arg(10)->Arg(30)->Arg(100)->ArgNames({"views"})->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(
        benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_DraftViewsRead)->Apply(view_counts);
BENCHMARK(BM_DraftViewsWrite)->Apply(view_counts);

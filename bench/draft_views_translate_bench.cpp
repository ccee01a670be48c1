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
// BM_DraftViewsReadGrowth reads larger drafts the same way: 205 2D elements
// a view, 100, 200, 400 and 800 views (in drafts of at most 100), with `cpu_exponent_from_100` (the
// growth of the least CPU of the runs from 100 views; 1 is linear) and the
// peak over the model file's size (`peak_over_model`, and `peak_MB` less three
// times the model as `peak_beyond_3x_model_MB`; `peak_over_goal`, the peak
// over 3 times the model plus 30 MiB, is at most 1 where the goal is met).
//
// Each run is a child process started through measured_run (see
// translate_bench); pin the benchmark to one core (taskset) for comparable
// figures.
#include <benchmark/benchmark.h>

#include "bench/measured_child.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

const char *const draft_maker = MAKE_EXAMPLE_PROGRAM;
const char *const draft_reader = V4READ_PROGRAM;
const char *const draft_writer = V4WRITE_PROGRAM;
const char *const draft_measured_run = MEASURED_RUN_PROGRAM;
const int ELEMENTS = 125;         // 2D lines a view
const int GROWTH_ELEMENTS = 205;  // 2D elements a view of the growth rows

std::vector<std::string> draft_env(const char *log)
{
    return {"QXC_TEMP_DIR=" + bench_scratch_dir(), "TEMP=" + bench_scratch_dir(),
            "QXC_PROG_FILE=" + bench_scratch_dir() + "/" + log};
}

std::string stem_of(int views, int elements = ELEMENTS)
{
    return bench_scratch_dir() + "/draft_" + std::to_string(views) + "_" + std::to_string(elements);
}

// The model of `views` views of `elements` elements each, written once (""
// when it cannot be).
std::string draft_model(int views, int elements = ELEMENTS)
{
    static std::map<std::pair<int, int>, std::string> written;
    auto it = written.find({views, elements});
    if (it != written.end())
        return it->second;
    std::string path = stem_of(views, elements) + ".model";
    run_figures r = run_measured(
        draft_measured_run,
        {draft_maker, "--drafting", "--views", std::to_string(views), "--elements", std::to_string(elements), path},
        draft_env("make.log"));
    if (!r.ok)
        path.clear();
    written[{views, elements}] = path;
    return path;
}

// The part v4read_vo2406 makes of the model of `views` views.
run_figures read_draft(int views, int elements = ELEMENTS)
{
    const std::string part = stem_of(views, elements) + ".prt";
    std::remove(part.c_str());
    return run_measured(draft_measured_run, {draft_reader, draft_model(views, elements), part, "draft"},
                        draft_env("read.log"));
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

void BM_DraftViewsReadGrowth(benchmark::State &state)
{
    const int views = int(state.range(0));
    const std::string model = draft_model(views, GROWTH_ELEMENTS);
    std::error_code ec;
    const double model_bytes = model.empty() ? 0 : double(std::filesystem::file_size(model, ec));
    if (model.empty() || ec || model_bytes <= 0) {
        state.SkipWithError("model file not written");
        return;
    }
    run_figures r = {false, 0, 0, 0};
    for (auto _ : state) {
        r = read_draft(views, GROWTH_ELEMENTS);
        if (!r.ok) {
            state.SkipWithError("the translation failed");
            return;
        }
        state.SetIterationTime(r.seconds);
    }
    static std::map<int, double> least;
    if (!least.count(views) || r.cpu_seconds < least[views])
        least[views] = r.cpu_seconds;
    state.counters["views"] = views;
    state.counters["cpu_ms_per_view"] = 1e3 * r.cpu_seconds / views;
    state.counters["model_MB"] = model_bytes / 1048576.0;
    state.counters["peak_MB"] = r.peak_bytes / 1048576.0;
    state.counters["peak_over_model"] = r.peak_bytes / model_bytes;
    state.counters["peak_beyond_3x_model_MB"] = (r.peak_bytes - 3 * model_bytes) / 1048576.0;
    // The goal: at most 3 times the model plus 30 MiB (the run's fixed base).
    state.counters["peak_over_goal"] = r.peak_bytes / (3 * model_bytes + 30 * 1048576.0);
    auto first = least.find(100);
    if (views > 100 && first != least.end() && first->second > 0 && least[views] > 0)
        state.counters["cpu_exponent_from_100"] = std::log(least[views] / first->second) / std::log(views / 100.0);
}

}  // namespace

namespace {

// Each road at 10, 30 and 100 views, three whole runs each.
void view_counts(benchmark::internal::Benchmark *b)
{
    b->Arg(10)->Arg(30)->Arg(100)->ArgNames({"views"})->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(
        benchmark::kMillisecond);
}

// The reader at 100 to 800 views of 205 elements, three whole runs each.
void growth_counts(benchmark::internal::Benchmark *b)
{
    b->Arg(100)
        ->Arg(200)
        ->Arg(400)
        ->Arg(800)
        ->ArgNames({"views"})
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_DraftViewsRead)->Apply(view_counts);
BENCHMARK(BM_DraftViewsReadGrowth)->Apply(growth_counts);
BENCHMARK(BM_DraftViewsWrite)->Apply(view_counts);

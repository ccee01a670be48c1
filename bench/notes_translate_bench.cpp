// v4read_vo2406 end to end on models whose points each carry a 3D text, as
// a user runs it: 10,000 and 100,000 texts, each written to the NX part as a
// note in its own plane. The counters give the notes written per second and
// the time per note, so that the two sizes show whether the cost stays
// linear.
//
// Each run is a child process started through measured_run (see
// translate_bench); pin the benchmark to one core (taskset) for comparable
// figures.
#include <benchmark/benchmark.h>

#include "bench/measured_child.h"
#include "tests/support/cat/cat_model_writer.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

const char *const notes_program = V4READ_PROGRAM;
const char *const notes_measured_run = MEASURED_RUN_PROGRAM;

// Points each with one text, alternately flat and turned 30 degrees, in
// colour 5, as the example model's texts.
std::string texts_model_file(int texts)
{
    static std::map<int, std::string> written;
    auto it = written.find(texts);
    if (it != written.end())
        return it->second;
    std::string path = bench_scratch_dir() + "/texts_" + std::to_string(texts) + ".model";
    bool ok = in_child([&] {
        tmw_model m = tmw_bulk_model(texts, 0, TMW_AIX);
        m.title = "BULK 3D TEXTS";
        const double c = 0.8660254037844387, s = 0.5;
        int k = 0;
        for (tmw_element &e : m.elements) {
            if (k >= texts)
                break;
            tmw_text_block t;
            t.chars = (k % 2 ? "A<B>$C " : "NOTE ") + std::to_string(k);
            t.position[0] = k, t.position[1] = 5, t.position[2] = 0;
            if (k % 2) {
                t.angle = 30;
                t.base[0] = c, t.base[1] = 0, t.base[2] = s;
                t.up[0] = -s, t.up[1] = 0, t.up[2] = c;
            }
            t.attributes = true;
            t.colour = 5;
            e.subs.push_back(tmw_texts_sub({t}, TMW_AIX));
            ++k;
        }
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        return tmw_write(f, path);
    });
    if (!ok)
        path.clear();
    written[texts] = path;
    return path;
}

void BM_TranslateTexts(benchmark::State &state)
{
    const int texts = int(state.range(0));
    std::string model = texts_model_file(texts);
    if (model.empty()) {
        state.SkipWithError("model file not written");
        return;
    }
    std::string part = bench_scratch_dir() + "/texts.prt";
    run_figures r = {false, 0, 0, 0};
    for (auto _ : state) {
        std::remove(part.c_str());
        r = run_measured(notes_measured_run, {notes_program, model, part},
                         {"QXC_TEMP_DIR=" + bench_scratch_dir(), "TEMP=" + bench_scratch_dir(),
                          "QXC_PROG_FILE=" + bench_scratch_dir() + "/texts.log"});
        if (!r.ok) {
            state.SkipWithError("the translation failed");
            return;
        }
        state.SetIterationTime(r.seconds);
    }
    state.counters["notes_per_second"] = texts / r.seconds;
    state.counters["us_per_note"] = 1e6 * r.seconds / texts;
    state.counters["peak_MB"] = r.peak_bytes / 1048576.0;
}

}  // namespace

BENCHMARK(BM_TranslateTexts)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgNames({"texts"})
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

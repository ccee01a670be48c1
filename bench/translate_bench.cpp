// v4read_vo2406 end to end, as a user runs it, on generated models of
// 10,000, 100,000 and 400,000 elements (half points, half lines) in both
// machine forms: the time per element and the peak resident memory of the
// run against the model file's size. With Open CASCADE's data exchange
// libraries found, the same points and lines are also imported from IGES
// (read and transfer) in the same run, and the ratio of the two times is
// shown beside ours. The mixed model (tmw_mixed_model: points, lines,
// circular arcs and cubic B-splines, a quarter each) is timed the same way
// beside the IGES import of the same entities, and the models fed as
// production models are (tmw_fed_mixed_model: circles and arcs that reach
// past the box of their ends, every conic kind, B-spline curves and
// surfaces) with 10 % and with 1 % surfaces, at 10,000, 100,000 and
// 1,000,000 elements.
//
// Each run is a child process started through measured_run: its time is
// the wall time from its start to its end, its memory the peak resident set
// the system reports for it. Pin the benchmark to one core (taskset) for
// comparable figures. The peak of a run on a model of 100 elements is shown
// too (base_peak_MB), and the rest of the peak over the model's size
// (growth_over_model): the part that a large model makes.
#include <benchmark/benchmark.h>

#include "bench/measured_child.h"
#include "tests/support/cat/cat_model_writer.h"
#ifdef QX_HAVE_OCCT_IGES
#include "bench/beside_peer.h"
#include "bench/iges_peer.h"
#endif

#include <cstdio>
#include <map>
#include <string>
#include <sys/stat.h>
#include <tuple>

namespace {

const char *const program = V4READ_PROGRAM;
const char *const measured_run = MEASURED_RUN_PROGRAM;

const std::string &scratch()
{
    return bench_scratch_dir();
}

// The model of `elements` elements in `form` (mixed: the mixed model),
// written once; its path.
std::string model_file(int elements, int form, bool mixed = false)
{
    static std::map<std::tuple<int, int, bool>, std::string> written;
    auto key = std::make_tuple(elements, form, mixed);
    auto it = written.find(key);
    if (it != written.end())
        return it->second;
    std::string path = scratch() + (mixed ? "/mixed_" : "/bulk_") + std::to_string(elements) +
                       (form == TMW_AIX ? "_aix" : "_mvs") + ".model";
    bool ok = in_child([&] {
        tmw_file f;
        tmw_model m =
            mixed ? tmw_mixed_model(elements, form) : tmw_bulk_model(elements / 2, elements - elements / 2, form);
        tmw_add_model(f, m);
        tmw_end_models(f);
        return tmw_write(f, path);
    });
    if (!ok)
        path.clear();
    written[key] = path;
    return path;
}

// The fed mixed model of `elements` elements with `surface_percent` %
// surfaces, written once; its path, empty when it could not be written.
std::string fed_model_file(int elements, int surface_percent)
{
    static std::map<std::pair<int, int>, std::string> written;
    auto key = std::make_pair(elements, surface_percent);
    auto it = written.find(key);
    if (it != written.end())
        return it->second;
    std::string path =
        scratch() + "/fed_" + std::to_string(elements) + "_" + std::to_string(surface_percent) + "pc.model";
    bool ok = in_child([&] {
        tmw_file f;
        tmw_model m = tmw_fed_mixed_model(elements, surface_percent, TMW_AIX);
        tmw_add_model(f, m);
        tmw_end_models(f);
        return tmw_write(f, path);
    });
    if (!ok)
        path.clear();
    written[key] = path;
    return path;
}

long file_size(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// One translation of the model into a fresh part, as a child process
// started and measured by measured_run.
run_figures translate(const std::string &model)
{
    std::string part = scratch() + "/bulk.prt";
    std::remove(part.c_str());
    return run_measured(measured_run, {program, model, part},
                        {"QXC_TEMP_DIR=" + scratch(), "TEMP=" + scratch(), "QXC_PROG_FILE=" + scratch() + "/bulk.log"});
}

// The peak of a run on a model of 100 elements, measured once: what any
// run holds whatever its model (the program's code and the libraries it
// maps, their relocations), against which the growth with the model shows.
double base_peak_bytes()
{
    static double peak = -1;
    if (peak < 0) {
        std::string model = model_file(100, TMW_AIX);
        run_figures r = model.empty() ? run_figures{false, 0, 0, 0} : translate(model);
        peak = r.ok ? r.peak_bytes : 0;
    }
    return peak;
}

void report(benchmark::State &state, int elements, long model_bytes, const run_figures &r)
{
    state.counters["us_per_element"] = 1e6 * r.seconds / elements;
    state.counters["peak_MB"] = r.peak_bytes / 1048576.0;
    state.counters["model_MB"] = double(model_bytes) / 1048576.0;
    state.counters["peak_over_model"] = r.peak_bytes / double(model_bytes);
    // The part of the peak that grows with the model, over the model.
    const double base = base_peak_bytes();
    state.counters["base_peak_MB"] = base / 1048576.0;
    state.counters["growth_over_model"] = (r.peak_bytes - base) / double(model_bytes);
}

void BM_Translate(benchmark::State &state)
{
    const int elements = int(state.range(0));
    const int form = int(state.range(1));
    std::string model = model_file(elements, form);
    if (model.empty()) {
        state.SkipWithError("model file not written");
        return;
    }
    run_figures r = {false, 0, 0, 0};
    for (auto _ : state) {
        r = translate(model);
        if (!r.ok) {
            state.SkipWithError("the translation failed");
            return;
        }
        state.SetIterationTime(r.seconds);
    }
    report(state, elements, file_size(model), r);
}

#ifdef QX_HAVE_OCCT_IGES
// The IGES import of the same points and lines in a child process: the
// time of read and transfer, and the child's peak resident set.
run_figures import_iges(int elements, bool mixed)
{
    std::string iges = scratch() + (mixed ? "/mixed_" : "/bulk_") + std::to_string(elements) + ".igs";
    if (file_size(iges) < 0 && !in_child([&] {
            return mixed ? write_mixed_iges(iges, elements)
                         : write_bulk_iges(iges, elements / 2, elements - elements / 2);
        }))
        return run_figures{false, 0, 0, 0};
    return timed_in_child([&] { return import_iges_occt(iges) == elements; });
}

// Ours and the IGES import, one after the other in each iteration: our time
// is the one measured, the ratio ours / theirs a counter beside it.
void translate_beside_iges_import(benchmark::State &state, bool mixed)
{
    const int elements = int(state.range(0));
    std::string model = model_file(elements, TMW_AIX, mixed);
    if (model.empty()) {
        state.SkipWithError("model file not written");
        return;
    }
    run_figures ours, theirs;
    if (!run_beside_peer(
            state, [&] { return translate(model); }, [&] { return import_iges(elements, mixed); },
            "the IGES import failed", &ours, &theirs))
        return;
    report(state, elements, file_size(model), ours);
    report_beside_peer(state, elements, "element", ours, theirs);
}

// The fed mixed model beside the IGES import of the same geometry.
void BM_TranslateFedMixedBesideIgesImport(benchmark::State &state)
{
    const int elements = int(state.range(0));
    const int surface_percent = int(state.range(1));
    std::string model = fed_model_file(elements, surface_percent);
    const std::string iges =
        scratch() + "/fed_" + std::to_string(elements) + "_" + std::to_string(surface_percent) + "pc.igs";
    if (model.empty() ||
        (file_size(iges) < 0 && !in_child([&] { return write_fed_mixed_iges(iges, elements, surface_percent); }))) {
        state.SkipWithError("model or IGES file not written");
        return;
    }
    run_figures ours, theirs;
    if (!run_beside_peer(
            state, [&] { return translate(model); },
            [&] { return timed_in_child([&] { return import_iges_occt(iges) == elements; }); },
            "the IGES import failed", &ours, &theirs))
        return;
    report(state, elements, file_size(model), ours);
    report_beside_peer(state, elements, "element", ours, theirs);
}

void BM_TranslateBesideIgesImport(benchmark::State &state)
{
    translate_beside_iges_import(state, false);
}
void BM_TranslateMixedBesideIgesImport(benchmark::State &state)
{
    translate_beside_iges_import(state, true);
}
#endif

}  // namespace

BENCHMARK(BM_Translate)
    ->ArgsProduct({{10000, 100000, 400000}, {TMW_AIX, TMW_MVS}})
    ->ArgNames({"elements", "form"})
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
#ifdef QX_HAVE_OCCT_IGES
// Beside the peer at 100,000 and 1,000,000 elements, the median of five runs.
void beside_peer_runs(benchmark::internal::Benchmark *b)
{
    b->Arg(100000)
        ->Arg(1000000)
        ->ArgNames({"elements"})
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_TranslateBesideIgesImport)->Apply(beside_peer_runs);
BENCHMARK(BM_TranslateMixedBesideIgesImport)->Apply(beside_peer_runs);
BENCHMARK(BM_TranslateFedMixedBesideIgesImport)->Apply(fed_mix_runs);
BENCHMARK(BM_TranslateFedMixedBesideIgesImport)->Apply(fed_mix_million_runs);
#endif

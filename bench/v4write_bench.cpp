// vo2406_v4write end to end, as a user runs it, on NX parts as
// v4read_vo2406 writes them: a third points, a third lines and a third
// cubic B-spline curves, on 200 layers, each named and coloured and
// carrying the attributes a translation gives an object. The part read,
// every object written into the CATIA V4 model with its identifier, layer
// and colour, and the model file assembled. Reported: the time per object
// and the peak resident memory of the run against the part file's size.
// With Open CASCADE's data exchange libraries found, the same part is also
// read and its geometry written as IGES (IGESControl_Writer) in the same
// run, and the ratio of the two times is shown beside ours.
//
// The mixed parts hold the same kinds and arcs besides: a fifth points, a
// fifth lines, a fifth B-splines, 16 % arcs in the model space and 24 %
// arcs whose centres lie at z = 20000 mm, beyond the default model
// dimension (10000 mm), which the writer turns into curves.
//
// The fed parts are the NX parts v4read_vo2406 writes from the models fed
// as production models are (tmw_fed_mixed_model: arcs past the box of
// their ends, every conic kind, B-spline curves and surfaces, 10 % or 1 %
// surfaces), at 10,000, 100,000 and 1,000,000 elements; and the same with
// rational NURBS surfaces (a V4 round trip's), written with and without nurbs.
//
// The parts are made once, through the NX stand-in, in a child process;
// each run is a child started through measured_run. Pin the benchmark to
// one core (taskset) for comparable figures.
// The peak of a run on a part of 30 objects is shown too (base_peak_MB),
// and the rest of the peak over the part file's size (growth_over_part).
#include <benchmark/benchmark.h>

#include "bench/measured_child.h"
#include "platform/nx_core/nx_test.h"
#include "platform/os/math_constants.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/nx/nx_part_builder.h"
#ifdef QX_HAVE_OCCT_IGES
#include "bench/beside_peer.h"
#include "bench/iges_write_peer.h"
#endif

#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char *const v4write_program = V4WRITE_PROGRAM;
const char *const v4write_measured_run = MEASURED_RUN_PROGRAM;
const char *const v4read_program = V4READ_PROGRAM;

// The attributes v4read_vo2406 gives every object it makes: the CATIA
// colour as an array of two integers (its index and its RGB value).
std::vector<nxb_attribute> translation_attributes(int i)
{
    std::vector<nxb_attribute> attrs(2);
    for (int k = 0; k < 2; k++) {
        attrs[size_t(k)].title = "COLOUR";
        attrs[size_t(k)].type = 1;
        attrs[size_t(k)].index = k;
    }
    attrs[0].integer = 100;
    attrs[1].integer = int((unsigned(i) * 40503u) & 0xFFFFFFu);
    return attrs;
}

// Object i of the benchmark part: a point, a line or a cubic B-spline of
// six poles with two inner knots.
nxb_object bench_object(int i)
{
    nxb_object r;
    const double x = 0.5 * i;
    switch (i % 3) {
    case 0:
        r.type = 2;
        r.values = {x, 1.0, 2.0};
        break;
    case 1:
        r.type = 3;
        r.values = {x, 0, 0, x, 10, 5};
        break;
    default:
        r.type = 9;
        r.order = 4;
        r.knots = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
        for (int k = 0; k < 6; k++)
            r.poles.insert(r.poles.end(), {x + k, double(k * k % 5), 0.25 * k, 1.0});
        break;
    }
    r.layer = 1 + i % 200;
    r.colour = 1 + i % 15;
    r.name = "OBJ_" + std::to_string(i);
    r.attrs = translation_attributes(i);
    return r;
}

// Object i of the mixed part: by i % 25, 5 points, 5 lines, 5 B-splines,
// 4 arcs in the model space and 6 beyond it, radii (mm) and sweeps varied.
nxb_object mixed_object(int i)
{
    const int kind = i % 25;
    if (kind < 15) {
        // The points, lines and B-splines of the plain part, in its order.
        nxb_object r = bench_object(3 * (i / 25 * 5 + kind % 5) + kind / 5);
        r.name = "OBJ_" + std::to_string(i);
        r.attrs = translation_attributes(i);
        return r;
    }
    nxb_object r;
    r.type = 5;
    const double sweep = (i % 4 == 0) ? 2 * QX_PI : 0.5 * QX_PI * (1 + i % 3);
    const double start = 0.1 * (i % 7);
    const double z = kind < 19 ? 0.25 * (i % 40) : 20000.0;
    r.values = {start, start + sweep, 0.5 * i, double(i % 100), z, 2.0 + i % 50};
    r.layer = 1 + i % 200;
    r.colour = 1 + i % 15;
    r.name = "OBJ_" + std::to_string(i);
    r.attrs = translation_attributes(i);
    return r;
}

// The part of `objects` objects (mixed: the mixed part), made once; its
// path, empty when it failed.
std::string bench_part(int objects, bool mixed = false)
{
    static std::map<std::pair<int, bool>, std::string> made;
    const auto key = std::make_pair(objects, mixed);
    auto found = made.find(key);
    if (found != made.end())
        return found->second;
    std::string path = bench_scratch_dir() + (mixed ? "/mixed_" : "/objects_") + std::to_string(objects) + ".prt";
    bool ok = in_child([&] {
        std::vector<nxb_object> rows;
        rows.reserve(size_t(objects));
        for (int i = 0; i < objects; i++)
            rows.push_back(mixed ? mixed_object(i) : bench_object(i));
        nx_test_reset();
        return nxb_build_part(path, 1, rows, nullptr) == 0;
    });
    made[key] = ok ? path : "";
    return made[key];
}

// The part v4read_vo2406 writes from the fed mixed model of `elements`
// elements with `surface_percent` % surfaces (rational: rational NURBS
// surfaces, as a V4 round trip gives them), made once; empty when it
// failed.
std::string fed_part(int elements, int surface_percent, bool rational = false)
{
    static std::map<std::pair<int, int>, std::string> made;
    const auto key = std::make_pair(rational ? -elements : elements, surface_percent);
    auto found = made.find(key);
    if (found != made.end())
        return found->second;
    const std::string &dir = bench_scratch_dir();
    const std::string stem = dir + (rational ? "/fed_rational_" : "/fed_") + std::to_string(elements) + "_" +
                             std::to_string(surface_percent) + "pc";
    const std::string model = stem + ".model", part = stem + ".prt";
    bool ok = in_child([&] {
        tmw_file f;
        tmw_model m = tmw_fed_mixed_model(elements, surface_percent, TMW_AIX, rational);
        tmw_add_model(f, m);
        tmw_end_models(f);
        return tmw_write(f, model);
    });
    std::remove(part.c_str());
    ok = ok && run_measured(v4write_measured_run, {v4read_program, model, part},
                            {"QXC_TEMP_DIR=" + dir, "TEMP=" + dir, "QXC_PROG_FILE=" + stem + ".log"})
                   .ok;
    std::remove(model.c_str());
    made[key] = ok ? part : "";
    return made[key];
}

double file_bytes(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? double(st.st_size) : -1.0;
}

// The part translated as a user runs it (nurbs: NURBS surfaces written as
// NURBS elements, else as polynomial patches).
run_figures translate_part(const std::string &part, bool nurbs = false)
{
    const std::string &dir = bench_scratch_dir();
    const std::string model = dir + "/objects.model";
    std::remove(model.c_str());
    std::vector<std::string> args = {v4write_program, part, model, "", "noditto"};
    if (nurbs)
        args.push_back("nurbs");
    return run_measured(v4write_measured_run, args,
                        {"QXC_TEMP_DIR=" + dir, "TEMP=" + dir, "QXC_PROG_FILE=" + dir + "/objects.log"});
}

// The peak of a run on a part of 30 objects, measured once: what any run
// holds whatever its part (the program's code and the libraries it maps),
// against which the growth with the part shows.
double base_peak_bytes()
{
    static double peak = -1;
    if (peak < 0) {
        const std::string part = bench_part(30);
        run_figures r = part.empty() ? run_figures{false, 0, 0, 0} : translate_part(part);
        peak = r.ok ? r.peak_bytes : 0;
    }
    return peak;
}

void report(benchmark::State &state, int objects, const std::string &part, const run_figures &r)
{
    state.counters["us_per_object"] = 1e6 * r.seconds / objects;
    state.counters["peak_MB"] = r.peak_bytes / 1048576.0;
    state.counters["part_MB"] = file_bytes(part) / 1048576.0;
    state.counters["peak_over_part"] = r.peak_bytes / file_bytes(part);
    // The part of the peak that grows with the part, over the part file.
    const double base = base_peak_bytes();
    state.counters["base_peak_MB"] = base / 1048576.0;
    state.counters["growth_over_part"] = (r.peak_bytes - base) / file_bytes(part);
}

// The benchmark part of `objects` objects; empty, the benchmark skipped,
// when it could not be made.
std::string part_or_skip(benchmark::State &state, int objects, bool mixed = false)
{
    const std::string part = bench_part(objects, mixed);
    if (part.empty())
        state.SkipWithError("NX part not made");
    return part;
}

void BM_V4write(benchmark::State &state)
{
    const int objects = int(state.range(0));
    const std::string part = part_or_skip(state, objects);
    if (part.empty())
        return;
    run_figures r = {false, 0, 0, 0};
    for (auto _ : state) {
        r = translate_part(part);
        if (!r.ok) {
            state.SkipWithError("the translation failed");
            return;
        }
        state.SetIterationTime(r.seconds);
    }
    report(state, objects, part, r);
}

#ifdef QX_HAVE_OCCT_IGES
// Ours and the IGES write, one after the other in each iteration: our time
// is the one measured, the ratio ours / theirs a counter beside it.
void v4write_beside_iges_write(benchmark::State &state, bool mixed)
{
    const int objects = int(state.range(0));
    const std::string part = part_or_skip(state, objects, mixed);
    if (part.empty())
        return;
    const std::string iges = bench_scratch_dir() + "/objects.igs";
    run_figures ours, theirs;
    if (!run_beside_peer(
            state, [&] { return translate_part(part); },
            [&] { return timed_in_child([&] { return write_part_as_iges_occt(part, iges) == objects; }); },
            "the IGES write failed", &ours, &theirs))
        return;
    report(state, objects, part, ours);
    report_beside_peer(state, objects, "object", ours, theirs);
}

// The part v4read_vo2406 wrote from a fed mixed model beside the IGES
// write of its geometry; rational: its surfaces rational NURBS, written
// with nurbs as NURBS elements or else as degree-9 patches.
void fed_beside_iges_write(benchmark::State &state, bool rational, bool nurbs)
{
    const int elements = int(state.range(0));
    const std::string part = fed_part(elements, int(state.range(1)), rational);
    if (part.empty()) {
        state.SkipWithError("NX part not made");
        return;
    }
    const std::string iges = bench_scratch_dir() + "/objects.igs";
    run_figures ours, theirs;
    if (!run_beside_peer(
            state, [&] { return translate_part(part, nurbs); },
            [&] { return timed_in_child([&] { return write_part_as_iges_occt(part, iges) == elements; }); },
            "the IGES write failed", &ours, &theirs))
        return;
    report(state, elements, part, ours);
    report_beside_peer(state, elements, "object", ours, theirs);
}

void BM_V4writeFedMixedBesideIgesWrite(benchmark::State &state)
{
    fed_beside_iges_write(state, false, false);
}

// The fed mixes of rational NURBS surfaces (elements, surface_pc, nurbs).
void BM_V4writeFedMixedBesideIgesWriteRational(benchmark::State &state)
{
    fed_beside_iges_write(state, true, state.range(2) != 0);
}

void BM_V4writeBesideIgesWrite(benchmark::State &state)
{
    v4write_beside_iges_write(state, false);
}
void BM_V4writeMixedBesideIgesWrite(benchmark::State &state)
{
    v4write_beside_iges_write(state, true);
}
#endif

}  // namespace

BENCHMARK(BM_V4write)
    ->Arg(100000)
    ->ArgNames({"objects"})
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
#ifdef QX_HAVE_OCCT_IGES
// Beside the peer at 100,000 and 1,000,000 objects, the median of five runs.
void beside_peer_runs(benchmark::internal::Benchmark *b)
{
    b->Arg(100000)
        ->Arg(1000000)
        ->ArgNames({"objects"})
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_V4writeBesideIgesWrite)->Apply(beside_peer_runs);
BENCHMARK(BM_V4writeMixedBesideIgesWrite)->Apply(beside_peer_runs);
BENCHMARK(BM_V4writeFedMixedBesideIgesWrite)->Apply(fed_mix_runs);
BENCHMARK(BM_V4writeFedMixedBesideIgesWrite)->Apply(fed_mix_million_runs);
// Rational surfaces at 10 % and 1 % of 100,000 elements, with and without
// nurbs, the median of three runs; 1,000,000 elements one run each.
BENCHMARK(BM_V4writeFedMixedBesideIgesWriteRational)
    ->ArgsProduct({{100000}, {10, 1}, {0, 1}})
    ->ArgNames({"elements", "surface_pc", "nurbs"})
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_V4writeFedMixedBesideIgesWriteRational)
    ->ArgsProduct({{1000000}, {10, 1}, {0, 1}})
    ->ArgNames({"elements", "surface_pc", "nurbs"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
#endif

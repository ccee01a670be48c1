// The solid road on models of N exact solids (boxes, cylinders, B-spline
// topped boxes, rounded boxes, stepped shafts, tubes on rational B-spline
// halves and rods on tabulated cylinders, in turn), fed as the NX writer
// feeds it: the store filed as a GCO dump, the converter run on it with
// the writer's default words (check, nopstolmodel, brep_prep), and its
// transmit file received and every body checked and measured, as the
// import does. Beside it Open CASCADE builds the same solids with its
// primitive makers, checks them and writes their B-rep text
// (solid_road_occt.cpp). Reports the time per solid and per face, the
// benchmark's resident peak, and ours_over_occt (CPU time). Every body of
// the model must check clean with its closed-form volume and area
// (relative 1e-6), judged after the first run (outside its time); a model
// that does not is reported as an error.
#include <benchmark/benchmark.h>

#include "bench/peak_rss.h"
#include "bench/solid_road_data.h"
#include "bench/solid_road_occt.h"
#include "gco/dump/dump_file.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"
#include "parasolid/convert/solid_converter.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/support/store/brep_fixtures.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The model of n solids in one store.
bool make_model(int n, gco_block *model)
{
    int count = 0;
    const solid_road_kind *kinds = solid_road_kinds(&count);
    init_gco_block(model, 1);
    for (int i = 0; i < n; i++) {
        gco_block one{};
        init_gco_block(&one, 1);
        bool ok = make_brep_fixture(kinds[i % count].fixture, &one) == 0 && copy_gco_block(&one, model) == 0;
        free_gco_block(&one);
        if (!ok)
            return false;
    }
    return true;
}

struct Road {
    std::string dir, gco, stem, progress;
};

Road road_files()
{
    Road r;
    char pattern[] = "/tmp/solid_road_XXXXXX";
    const char *made = mkdtemp(pattern);
    r.dir = made != nullptr ? made : "/tmp";
    r.gco = r.dir + "/model.gco";
    r.stem = r.dir + "/model";
    r.progress = r.dir + "/progress.log";
    return r;
}

// One run of the road: the converter over the dump, then the transmit file
// received and each body checked and measured. The bodies' faces go to
// *faces; 0, or the converter's exit code / -1.
int run_road(const Road &r, std::vector<int> *bodies, long *faces)
{
    kernel_test_reset();
    std::vector<std::string> words = {"solidconv361", r.gco,   r.stem,         "progress_file",
                                      r.progress,     "check", "nopstolmodel", "brep_prep"};
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    int code = run_solid_converter(static_cast<int>(words.size()), argv.data());
    if (code != SOLIDCONV_OK)
        return code;
    kernel_test_reset();
    int n = 0;
    int *got = nullptr;
    if (kernel_receive((r.stem + ".xmt_txt").c_str(), &n, &got) != 0)
        return -1;
    bodies->assign(got, got + n);
    std::free(got);
    *faces = 0;
    for (int b : *bodies) {
        int tokens = 0, entities = 0, positions = 0, faults = 0, none = 0, ifail = 0;
        CHCKEN(&b, &none, nullptr, &tokens, &entities, &positions, &faults, &ifail);
        int lists[5] = {0, 0, 0, 0, 0}, selector = KI_mass_centre;
        double density = 1, accuracy = 0.95;
        MASSPR(&b, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
        int face_class = KI_class_face, list = 0, count = 0;
        IDCOEN(&b, &face_class, &list, &count, &ifail);
        *faces += count;
    }
    return 0;
}

// Whether every body received is valid with its closed-form volume and
// area (relative 1e-6; kernel lengths are metres, the store's millimetres).
bool road_exact(const std::vector<int> &bodies, int n, std::string *why)
{
    int count = 0;
    const solid_road_kind *kinds = solid_road_kinds(&count);
    if (int(bodies.size()) != n) {
        *why = std::to_string(bodies.size()) + " bodies for " + std::to_string(n) + " solids";
        return false;
    }
    for (int i = 0; i < n; i++) {
        int b = bodies[size_t(i)];
        const solid_road_kind &k = kinds[i % count];
        int tokens = 0, entities = 0, positions = 0, faults = 0, none = 0, ifail = 0;
        CHCKEN(&b, &none, nullptr, &tokens, &entities, &positions, &faults, &ifail);
        int lists[5] = {0, 0, 0, 0, 0}, selector = KI_mass_centre;
        double density = 1, accuracy = 0.95;
        MASSPR(&b, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
        double area = 0, volume = 0;
        int one = 1;
        if (ifail == 0) {
            GTRLLI(&lists[0], &one, &one, &area, &ifail);
            GTRLLI(&lists[1], &one, &one, &volume, &ifail);
        }
        const double v = k.volume * 1e-9, a = k.area * 1e-6;
        if (faults != 0 || std::fabs(volume - v) > 1e-6 * v || (a > 0 && std::fabs(area - a) > 1e-6 * a)) {
            char text[200];
            std::snprintf(text, sizeof text, "solid %d (%s): %d faults, volume %.9g m3 (%.9g), area %.9g m2 (%.9g)", i,
                          k.fixture, faults, volume, v, area, a);
            *why = text;
            return false;
        }
    }
    return true;
}

double cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void BM_SolidRoad(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    gco_block model{};
    if (!make_model(n, &model)) {
        state.SkipWithError("the model cannot be made");
        return;
    }
    Road r = road_files();
    if (put_gco_file(r.gco.c_str(), GCO_DUMP_BINARY, model.gco_data, model.num_ents) != 0) {
        state.SkipWithError("the dump cannot be written");
        free_gco_block(&model);
        return;
    }
    free_gco_block(&model);
    std::vector<int> bodies;
    long faces = 0, occt_faces = 0;
    double ours = 0, occt = 0;
    int runs = 0;
    for (auto _ : state) {
        double t0 = cpu_seconds();
        int code = run_road(r, &bodies, &faces);
        double t1 = cpu_seconds();
#ifdef QX_HAVE_OCCT
        benchmark::DoNotOptimize(solid_road_occt(n, &occt_faces));
#endif
        double t2 = cpu_seconds();
        // The first run's bodies are judged, outside the times counted.
        std::string why;
        if (runs == 0 && (code != 0 || !road_exact(bodies, n, &why))) {
            state.SkipWithError(code != 0 ? ("the converter answered " + std::to_string(code)).c_str() : why.c_str());
            break;
        }
        ours += t1 - t0;
        occt += t2 - t1;
        runs++;
    }
    kernel_test_reset();
    // A refused model's files go too: the error reported says why.
    std::remove(r.gco.c_str());
    std::remove((r.stem + ".xmt_txt").c_str());
    std::remove(r.progress.c_str());
    rmdir(r.dir.c_str());
    if (runs == 0)
        return;
    state.counters["solids"] = n;
    state.counters["faces"] = double(faces);
    state.counters["ms_per_solid"] = 1e3 * ours / runs / n;
    state.counters["us_per_face"] = 1e6 * ours / runs / double(faces);
    state.counters["occt_ms_per_solid"] = 1e3 * occt / runs / n;
    state.counters["ours_over_occt"] = occt > 0 ? ours / occt : 0;
    state.counters["peak_rss_MB"] = bench_peak_rss_mb();
}
BENCHMARK(BM_SolidRoad)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime();

}  // namespace

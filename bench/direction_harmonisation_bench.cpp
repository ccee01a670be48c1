// Direction and plane-offset harmonisation of the solid fixer's surface
// redefinition over solids of about 500, 2,000 and 5,000 faces: the
// directions of side-by-side rounded boxes collected from their faces
// (planes, fillet and corner srevs: few distinct directions), and the
// worst case of the clustering, every face with a plane and a direction
// of its own (all items distinct, about 2 per face).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "brep/prep/direction_harmonisation.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_fixer_fixtures.h"

namespace {

void BM_HarmoniseRoundedBoxes(benchmark::State &state)
{
    set_default_translator_options();
    const int boxes = static_cast<int>(state.range(0));
    gco_block store{};
    init_gco_block(&store, 1);
    if (make_brep_rounded_boxes(&store, boxes) != 0) {
        state.SkipWithError("no boxes");
        return;
    }
    const brep *b = static_cast<const brep *>(store.gco_data[store.num_ents - 1].entity);
    const int n = b->nfaces[0];
    std::vector<face_directions> dirs(static_cast<size_t>(n));
    std::vector<int> shape(static_cast<size_t>(n));
    for (auto _ : state) {
        for (int i = 0; i < n; i++)
            collect_face_directions(store.gco_data, b->faceid[i], 1e-5, &dirs[size_t(i)], &shape[size_t(i)]);
        harmonise_directions(dirs.data(), n, 1e-5, 1e-12);
        benchmark::DoNotOptimize(dirs.data());
    }
    state.counters["faces"] = n;
    free_gco_block(&store);
}

void BM_HarmoniseDistinctDirections(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 random(5);
    std::normal_distribution<double> g(0, 1);
    std::vector<face_directions> start(static_cast<size_t>(n));
    for (face_directions &f : start) {
        f = face_directions{};
        f.nplanes = 1;
        f.ndirs = 1;
        double a[3] = {g(random), g(random), g(random)}, c[3] = {g(random), g(random), g(random)};
        const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        const double lc = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        for (int x = 0; x < 3; x++) {
            f.planes[0].normal[x] = a[x] / la;
            f.planes[0].point[x] = g(random);
            f.dirs[0][x] = c[x] / lc;
        }
    }
    std::vector<face_directions> dirs;
    for (auto _ : state) {
        state.PauseTiming();
        dirs = start;
        state.ResumeTiming();
        harmonise_directions(dirs.data(), n, 1e-5, 1e-12);
        benchmark::DoNotOptimize(dirs.data());
    }
    state.counters["faces"] = n;
}

}  // namespace

BENCHMARK(BM_HarmoniseRoundedBoxes)->Arg(19)->Arg(77)->Arg(192)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarmoniseDistinctDirections)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Facetted solid conversion for CATIA V4: a closed cylinder and sphere
// (their surfaces as psurfaces, as the solid preparation leaves them) and
// a torus patch, converted by brep_to_fsol_catia at soltol 0.25 and 0.01.
// With Open CASCADE installed, its incremental mesh of the same cylinder,
// sphere and torus patch at the same absolute deflection, one thread.
// Counters: triangles (a facet of n points counts n - 2) and triangles per
// second.
#include <benchmark/benchmark.h>

#include "catia4_write/solids/fsol_conversion.h"
#include "frame/log/run_log.h"
#include "tests/catia4_write/solids/fsol_fixtures.h"

#ifdef QX_HAVE_OCCT
#include "bench/facet_occt.h"
#include "bench/fsol_occt.h"
#endif

namespace {

const char *const kFsolBenchSolids[] = {"cylinder", "sphere_meridians", "torus_patch"};

double fsol_bench_tolerance(int64_t index)
{
    return index == 0 ? 0.25 : 0.01;
}

void BM_FsolConversionOurs(benchmark::State &state)
{
    const double tol = fsol_bench_tolerance(state.range(1));
    const char *name = kFsolBenchSolids[state.range(0)];
    long triangles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fsol_test_options(tol);
        g_run_log.progress_file = nullptr;
        fsol_solid_store *st = new fsol_solid_store(name, true);
        state.ResumeTiming();
        if (st->solid < 0 || brep_to_fsol_catia(st->block.gco_data, st->block.num_ents, st->solid, tol, -1.0) != 0)
            state.SkipWithError("the solid was not converted");
        state.PauseTiming();
        triangles = st->record() ? fsol_triangle_count(st->record()) : 0;
        delete st;
        state.ResumeTiming();
    }
    state.counters["triangles"] = double(triangles);
    state.counters["triangles_per_s"] =
        benchmark::Counter(double(triangles) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FsolConversionOurs)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

#ifdef QX_HAVE_OCCT
void BM_FsolConversionOcct(benchmark::State &state)
{
    const double tol = fsol_bench_tolerance(state.range(1));
    long triangles = 0;
    occt_bench_face *torus = state.range(0) == 2 ? make_occt_bench_face(3) : nullptr;
    for (auto _ : state)
        triangles = torus ? occt_mesh_bench_face(torus, tol) : occt_mesh_bench_solid(int(state.range(0)), tol);
    if (torus)
        free_occt_bench_face(torus);
    state.counters["triangles"] = double(triangles);
    state.counters["triangles_per_s"] =
        benchmark::Counter(double(triangles) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FsolConversionOcct)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();

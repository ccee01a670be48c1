// The solid link check (check_solid_topology) on prisms of 5,000 and 10,000
// planar faces: two caps of n - 2 edges each and n - 2 four-sided sides, so
// that a quadratic walk of the caps' loops would show. Faces per second are
// reported as a counter; the Open CASCADE checker (BRepCheck_Analyzer) on
// the same prism, where installed, is the reference.
#include <benchmark/benchmark.h>

#include "bench/prism_solid.h"
#include "brep/facets/solid_topology_check.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_point.h"
#include "gco/store/store.h"

#ifdef QX_HAVE_OCCT
#include "bench/solid_topology_check_occt.h"
#endif

namespace {

void BM_CheckSolidTopology(benchmark::State &state)
{
    set_default_translator_options();
    const int faces = static_cast<int>(state.range(0));
    gco_block s;
    init_gco_block(&s, 1);
    // Entry 0 of a model is its axis system, never a vertex (the check
    // takes a vertex id of 0 for none); a point stands in for it here.
    const double origin[3] = {0, 0, 0};
    bench_entry(s, POINT, create_point(101, origin));
    const int solid = make_prism(s, faces - 2);
    if (solid < 0) {
        state.SkipWithError("prism not made");
        free_gco_block(&s);
        return;
    }
    // A prism that does not pass would time the fault reports: say why once.
    g_run_log.progress_file = stderr;
    g_run_log.progress_info_enabled = 1;
    int result = check_solid_topology(s.gco_data, s.num_ents, solid);
    g_run_log.progress_file = nullptr;
    for (auto _ : state) {
        result = check_solid_topology(s.gco_data, s.num_ents, solid);
        benchmark::DoNotOptimize(result);
    }
    if (result != 0)
        state.SkipWithError("the prism did not pass the check");
    state.counters["faces_per_second"] =
        benchmark::Counter(double(faces) * state.iterations(), benchmark::Counter::kIsRate);
    free_gco_block(&s);
}
BENCHMARK(BM_CheckSolidTopology)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

#ifdef QX_HAVE_OCCT
void BM_CheckSolidTopologyOcct(benchmark::State &state)
{
    const int faces = static_cast<int>(state.range(0));
    occt_prism *p = make_occt_prism(faces - 2);
    int valid = 0;
    for (auto _ : state) {
        valid = check_occt_prism(p);
        benchmark::DoNotOptimize(valid);
    }
    if (!valid)
        state.SkipWithError("Open CASCADE found the prism invalid");
    state.counters["faces_per_second"] =
        benchmark::Counter(double(faces) * state.iterations(), benchmark::Counter::kIsRate);
    free_occt_prism(p);
}
BENCHMARK(BM_CheckSolidTopologyOcct)->Arg(5000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

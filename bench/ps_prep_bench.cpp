// The store's preparation for the solid kernel (prepare_block_for_ps) on
// stores of N boxes whose faces are flat psurfaces and a ruled surface
// (the psurf_box fixture, copied N times): the time per box should stay
// flat from 10 to 10,000 boxes, every step walking each solid's own faces.
#include <benchmark/benchmark.h>

#include "brep/check/block_ps_prep.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

// N copies of the box; false when a copy fails.
bool ps_prep_store(int n, gco_block *out)
{
    gco_block one{};
    init_gco_block(&one, 1);
    bool ok = make_brep_fixture("psurf_box", &one) == 0;
    init_gco_block(out, 1);
    for (int k = 0; ok && k < n; k++)
        ok = copy_gco_block(&one, out) == 0;
    free_gco_block(&one);
    return ok;
}

void BM_PrepareBlockForPs(benchmark::State &state)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        gco_block store{};
        if (!ps_prep_store(n, &store)) {
            state.SkipWithError("the store could not be made");
            free_gco_block(&store);
            break;
        }
        state.ResumeTiming();
        const int status = prepare_block_for_ps(&store);
        state.PauseTiming();
        if (status != 0)
            state.SkipWithError("prepare_block_for_ps failed");
        free_gco_block(&store);
        state.ResumeTiming();
    }
    state.counters["boxes"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrepareBlockForPs)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

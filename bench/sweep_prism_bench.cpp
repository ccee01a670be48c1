// Prisms over a regular n-gon of lines (n = 10 to 10^4) converted into
// their B-rep tables and linkage-checked, as the Parasolid interface's
// sweep route and the CATIA V4 writer do: 10n + 5 entries per table, one
// block grown geometrically, so the time per side should stay flat. Beside
// it, Open CASCADE making the same prism from the n-gon's face and checking
// it (bench/sweep_prism_occt.cpp), for scale.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/brep_table.h"
#include "brep/primitives/linear_sweep.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "tests/brep/primitives/sweep_fixtures.h"
#ifdef QX_HAVE_OCCT
#include "bench/sweep_prism_occt.h"
#endif

namespace {

// The n-gon of radius 50 in z = 0 swept by its lengths 0 to 10 along +z.
struct ngon_prism {
    gco_block store{};
    int prim = -1;
    explicit ngon_prism(int n)
    {
        set_default_translator_options();
        translator_options.units_factor = 1.0;
        init_gco_block(&store, 1);
        const double xy[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, top[9] = {0, 0, 10, 1, 0, 0, 0, 1, 0};
        const double z[3] = {0, 0, 1};
        prim = sweep_add_prism(&store, sweep_contour({{sweep_add_ngon(&store, n, 50.0)}}, xy), z, 1, 0, 10, xy, top);
    }
    ~ngon_prism() { free_gco_block(&store); }
};

void BM_NgonPrismConvertAndCheck(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    ngon_prism p(n);
    for (auto _ : state) {
        gco_block table{};
        init_gco_block(&table, -1);
        if (linear_sweep_to_brep(p.store.gco_data, p.prim, &table) != 0 || table.num_ents != 10 * n + 5 ||
            check_brep_linkage_default(&table, 0) != 0)
            std::abort();
        free_brep_table(&table);
    }
    state.counters["ns_per_side"] = benchmark::Counter(static_cast<double>(n) * state.iterations(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NgonPrismConvertAndCheck)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

// The conversion alone.
void BM_NgonPrismConvert(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    ngon_prism p(n);
    for (auto _ : state) {
        gco_block table{};
        init_gco_block(&table, -1);
        if (linear_sweep_to_brep(p.store.gco_data, p.prim, &table) != 0)
            std::abort();
        free_brep_table(&table);
    }
    state.counters["ns_per_side"] = benchmark::Counter(static_cast<double>(n) * state.iterations(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NgonPrismConvert)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

#ifdef QX_HAVE_OCCT
void BM_OcctNgonPrism(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        if (occt_ngon_prism(n, 50.0, 10.0) != 1)
            std::abort();
    state.counters["ns_per_side"] = benchmark::Counter(static_cast<double>(n) * state.iterations(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OcctNgonPrism)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

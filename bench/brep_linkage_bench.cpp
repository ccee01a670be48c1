// The linkage check of converted pyramids whose base is a regular n-gon of
// lines (n = 10 to 10^4): the base face alone has n edge uses, so a check
// that walked both faces' loops for every use would grow with n^2. The
// uses are indexed once, so the time per use stays flat. Beside it, the
// same usage test by walking the loops per use (check_edge_face_usage),
// the way the listing's check does it, for scale.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "brep/primitives/block_primitives.h"
#include "brep/check/edge_face_usage.h"
#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/brep_table.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "bench/bench_store.h"
#include "platform/os/math_constants.h"

namespace {

// A pyramid of height 10 over the regular n-gon of radius 10 in z = 0,
// converted into its table; the number of edge uses its faces hold.
struct ngon_pyramid {
    gco_block store{}, table{};
    int uses = 0;
    explicit ngon_pyramid(int n)
    {
        init_gco_block(&store, 1);
        prmd *p = create_prmd(0);
        p->num_curves = n;
        p->curve_ids = static_cast<int32_t *>(std::malloc(n * sizeof(int32_t)));
        for (int k = 0; k < n; k++) {
            const double a = 2 * QX_PI * k / n, b = 2 * QX_PI * (k + 1) / n;
            p->curve_ids[k] = bench_store_add(&store, STRING,
                                              create_string(302, 10 * std::cos(a), 10 * std::sin(a), 0.0,
                                                            10 * std::cos(b), 10 * std::sin(b), 0.0, 304));
        }
        const double frame[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        for (int k = 0; k < 9; k++)
            p->base_plane[k] = frame[k];
        p->top_point[2] = 10;
        psol *ps = create_psol(0);
        ps->psol_type = 9;
        ps->prim = p;
        const int prim = bench_store_add(&store, PRIMSOL, ps);
        int count = 0;
        if (create_pyramid_primitive_brep(&store.gco_data[prim], store.gco_data, &table, &count) != 0)
            std::abort();
        uses = 4 * n;  // n base uses, three edges of each side face
    }
    ~ngon_pyramid()
    {
        free_brep_table(&table);
        free_gco_block(&store);
    }
};

void BM_LinkageCheck(benchmark::State &state)
{
    ngon_pyramid p(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(check_brep_linkage_default(&p.table, 0));
    state.SetItemsProcessed(state.iterations() * p.uses);
    state.counters["ns_per_use"] = benchmark::Counter(static_cast<double>(p.uses) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LinkageCheck)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

// The usage test alone, walking both faces' loops for every use.
void BM_UsageByLoopWalk(benchmark::State &state)
{
    ngon_pyramid p(static_cast<int>(state.range(0)));
    const face *base = static_cast<const face *>(p.table.gco_data[2].entity);
    for (auto _ : state) {
        int sum = 0;
        for (int k = 0; k < base->nedges[0]; k++)
            sum += check_edge_face_usage(p.table.gco_data, base->edgeptr[k]);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_use"] = benchmark::Counter(static_cast<double>(state.range(0)) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UsageByLoopWalk)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

}  // namespace

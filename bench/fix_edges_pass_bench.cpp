// The solid fixer's edge pass (fix_edges_pass, run after the vertex pass in
// every heal round) on a plate with N x N round holes whose every vertex is
// moved by up to 1e-6: each edge's vertices are then off its curve, so
// every edge is rebuilt (the hole circles as exact plane sections of their
// cylinders, the straight edges on the lines where their planes meet) and
// snapped onto its vertices. Each run starts from a fresh plate. The time
// per edge must not grow with N.
#include <benchmark/benchmark.h>

#include "brep/fix/edge_fix_pass.h"
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/brep_fixer_fixtures.h"

namespace {

void BM_FixEdgesPass(benchmark::State &state)
{
    set_default_translator_options();
    const int n = static_cast<int>(state.range(0));
    int nedges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gco_block store{};
        init_gco_block(&store, 1);
        brep_fixer_rows rows{};
        int solid = -1;
        if (make_brep_holed_plate(&store, n, 1e-6, 7) == 0)
            for (int id = 0; id < store.num_ents; id++)
                if (store.gco_data[id].header->entity_type == BREPSOL)
                    solid = id;
        if (solid < 0 || build_brep_fixer_rows(&store, solid, &rows) != 0) {
            state.SkipWithError("no plate");
            free_gco_block(&store);
            return;
        }
        nedges = rows.nedges;
        state.ResumeTiming();
        benchmark::DoNotOptimize(fix_edges_pass(&store, rows.fix_tol, rows.nedges, rows.verts, rows.edges));
        state.PauseTiming();
        free_brep_fixer_rows(&rows);
        free_gco_block(&store);
        state.ResumeTiming();
    }
    state.counters["edges"] = nedges;
    state.counters["per_edge"] = benchmark::Counter(static_cast<double>(nedges),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_FixEdgesPass)->Arg(5)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

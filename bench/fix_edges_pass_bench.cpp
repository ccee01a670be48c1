// The solid fixer's edge pass (fix_edges_pass, run after the vertex pass in
// every heal round) on a plate with N x N round holes whose every edge
// curve is moved by up to 2e-6 off its surfaces: every edge is rebuilt (the
// hole circles as exact plane sections of their cylinders, the straight
// edges on the lines where their planes meet) and snapped onto its
// vertices. Each run starts from a fresh plate. The time per edge must not
// grow with N.
#include <benchmark/benchmark.h>

#include "brep/fix_passes/edge_fix_pass.h"
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_fixer_fixtures.h"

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
        if (make_brep_holed_plate(&store, n, 0.0, 7) == 0)
            for (int id = 0; id < store.num_ents; id++)
                if (store.gco_data[id].header->entity_type == BREPSOL)
                    solid = id;
        bool damaged = solid >= 0 && build_brep_fixer_rows(&store, solid, &rows) == 0;
        const int count = rows.nedges;
        free_brep_fixer_rows(&rows);
        rows = brep_fixer_rows{};
        for (int i = 1; damaged && i <= count; i++) {
            brep_damage d{BREP_DAMAGE_SHIFT_EDGE, i, {(1 + i % 3) * 5e-7, (i % 2 ? -4e-7 : 6e-7), 1e-6}};
            damaged = apply_brep_damage(&store, &d, nullptr) == 0;
        }
        if (!damaged || build_brep_fixer_rows(&store, solid, &rows) != 0) {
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
    state.counters["per_edge"] = benchmark::Counter(
        static_cast<double>(nedges), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_FixEdgesPass)->Arg(5)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

// The solid fixer's driver (fix_brep_solid) on side-by-side rounded boxes
// (26 faces a box, every edge tangent, fillets and corners surfaces of
// revolution) of about 100 and 1,000 faces, exact and with every vertex
// moved by up to 1e-6 along each axis. Each run starts from a fresh solid.
// A call rebuilds the fixer's tables once before the constraint pass and
// once per vertex and edge pass, each rebuild sampling every edge:
// edges_per_s_per_rebuild is edges x rebuilds over the time of the call.
#include <benchmark/benchmark.h>

#include "brep/fix/solid_fixer.h"
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_fixer_fixtures.h"

namespace {

void BM_FixBrepSolid(benchmark::State &state)
{
    set_default_translator_options();
    const int boxes = static_cast<int>(state.range(0));
    const bool jitter = state.range(1) != 0;
    int nfaces = 0, nedges = 0, passes = 0;
    double edge_rebuilds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gco_block store{};
        init_gco_block(&store, 1);
        brep_fixer_rows rows{};
        int solid = -1;
        if (make_brep_rounded_boxes(&store, boxes) == 0)
            for (int id = 0; id < store.num_ents; id++)
                if (store.gco_data[id].header && store.gco_data[id].header->entity_type == BREPSOL)
                    solid = id;
        bool made = solid >= 0 && build_brep_fixer_rows(&store, solid, &rows) == 0;
        nfaces = rows.nfaces;
        nedges = rows.nedges;
        const int nverts = rows.nverts;
        free_brep_fixer_rows(&rows);
        for (int i = 1; made && jitter && i <= nverts; i++) {
            brep_damage d{BREP_DAMAGE_MOVE_VERTEX, i, {(i % 3 - 1) * 1e-6, (i % 2 ? -7e-7 : 6e-7), (i % 5) * 2e-7}};
            made = apply_brep_damage(&store, &d, nullptr) == 0;
        }
        if (!made) {
            state.SkipWithError("no rounded boxes");
            free_gco_block(&store);
            return;
        }
        fix_solid_outcome out{};
        state.ResumeTiming();
        benchmark::DoNotOptimize(fix_brep_solid_outcome(&store, solid, 1, 0.001, 2.5e-7, &out));
        state.PauseTiming();
        passes = out.passes;
        edge_rebuilds += double(nedges) * (out.passes + 1);
        free_gco_block(&store);
        state.ResumeTiming();
    }
    state.counters["faces"] = nfaces;
    state.counters["edges"] = nedges;
    state.counters["passes"] = passes;
    state.counters["edges_per_s_per_rebuild"] = benchmark::Counter(edge_rebuilds, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_FixBrepSolid)->Args({4, 0})->Args({38, 0})->Args({4, 1})->Args({38, 1})->Unit(benchmark::kMillisecond);

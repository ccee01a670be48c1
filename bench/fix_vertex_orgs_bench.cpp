// The solid fixer's vertex origin pass (fix_vertex_orgs, the inner loop of
// every heal run) on a plate with N x N round holes whose every vertex is
// moved by up to 1e-6: each corner goes back onto its three planes, each
// hole vertex onto its plane and its hole's wall. The rows are built once;
// each run starts from the moved vertices again. The time per vertex must
// not grow with N.
#include <benchmark/benchmark.h>

#include <vector>

#include "brep/fix_passes/vertex_origin_pass.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_fixer_fixtures.h"

namespace {

void BM_FixVertexOrgs(benchmark::State &state)
{
    set_default_translator_options();
    const int n = static_cast<int>(state.range(0));
    gco_block store{};
    init_gco_block(&store, 1);
    if (make_brep_holed_plate(&store, n, 1e-6, 7) != 0) {
        state.SkipWithError("no plate");
        return;
    }
    int solid = -1;
    for (int id = 0; id < store.num_ents; id++)
        if (store.gco_data[id].header->entity_type == BREPSOL)
            solid = id;
    brep_fixer_rows rows;
    if (build_brep_fixer_rows(&store, solid, &rows) != 0) {
        state.SkipWithError("no rows");
        return;
    }
    std::vector<double> moved;
    for (int i = 0; i < rows.nverts; i++) {
        const double *o = static_cast<const vertex *>(store.gco_data[rows.verts[i].id].entity)->org;
        moved.insert(moved.end(), o, o + 3);
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < rows.nverts; i++) {
            double *o = static_cast<vertex *>(store.gco_data[rows.verts[i].id].entity)->org;
            for (int x = 0; x < 3; x++)
                o[x] = moved[3 * i + x];
        }
        state.ResumeTiming();
        fix_vertex_orgs(&store, rows.fix_tol, rows.nverts, rows.nfaces, rows.verts, rows.edges, rows.faces);
    }
    state.counters["vertices"] = rows.nverts;
    state.counters["per_vertex"] = benchmark::Counter(
        static_cast<double>(rows.nverts), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    free_brep_fixer_rows(&rows);
    free_gco_block(&store);
}

}  // namespace

BENCHMARK(BM_FixVertexOrgs)->Arg(5)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

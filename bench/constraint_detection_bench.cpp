// The solid fixer's constraint detection and ordering. Detection runs over
// every face of side-by-side rounded boxes (26 faces, all edges tangent,
// every vertex a vertex constraint) of about 500 and 5,000 faces; the
// neighbour face of each tangent edge comes from an index of the face
// rows, so the time per face must not grow with the solid. Ordering runs
// on one group of planes in a chain, each constrained by its two
// neighbours (a fillet chain), of 20, 100 and 400 members, and on a chain
// of 400 whose members each hold a second entry to their next neighbour
// and so never complete: it stalls and is given up.
#include <benchmark/benchmark.h>

#include <vector>

#include "brep/prep/constraint_ordering.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_constraint_rows.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

void BM_DetectRoundedBoxes(benchmark::State &state)
{
    set_default_translator_options();
    const int boxes = static_cast<int>(state.range(0));
    gco_block store{};
    init_gco_block(&store, 1);
    brep_fixer_rows fx;
    if (make_brep_rounded_boxes(&store, boxes) != 0 || build_brep_fixer_rows(&store, store.num_ents - 1, &fx) != 0) {
        state.SkipWithError("no boxes");
        return;
    }
    for (auto _ : state) {
        brep_constraint_rows rows;
        detect_brep_constraint_rows(&fx, fx.heal_tol, &rows);
        benchmark::DoNotOptimize(rows.rows);
        free_brep_constraint_rows(&rows);
    }
    state.counters["faces"] = fx.nfaces;
    state.counters["us_per_face"] = benchmark::Counter(
        double(fx.nfaces), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    free_brep_fixer_rows(&fx);
    free_gco_block(&store);
}

void BM_OrderChain(benchmark::State &state)
{
    set_default_translator_options();
    const int n = static_cast<int>(state.range(0));
    const bool stall = state.range(1) != 0;
    gco_block store{};
    init_gco_block(&store, 1);
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const int plane = add_brep_fixture_entry(&store, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, u, v), 'g');
    std::vector<face_data> faces(static_cast<size_t>(n), face_data{-1, 0, nullptr});
    std::vector<int> group(static_cast<size_t>(n)), order(static_cast<size_t>(n));
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        constraint *rows = create_constraint_table(n, 4);
        for (int r = 0; r < n; r++) {
            group[static_cast<size_t>(r)] = r;
            rows[r].gco_id = plane;
            for (int to : {r - 1, r + 1, stall ? r + 1 : -1}) {
                if (to < 0 || to >= n)
                    continue;
                constraint_entry e{};
                e.type = stall ? 0 : 3;
                e.gco_id = plane;
                e.face_id = to;
                add_constraint_entry(&rows[r], &e);
                rows[r].fconstraint++;
            }
        }
        state.ResumeTiming();
        result = order_constraint_group(store.gco_data, faces.data(), n, nullptr, nullptr, rows, group.data(), n, 0.001,
                                        order.data());
        benchmark::DoNotOptimize(order.data());
        state.PauseTiming();
        free_constraint_table(rows, n);
        state.ResumeTiming();
    }
    state.counters["result"] = result;
    free_gco_block(&store);
}

}  // namespace

BENCHMARK(BM_DetectRoundedBoxes)->Arg(19)->Arg(192)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderChain)->Args({20, 0})->Args({100, 0})->Args({400, 0})->Args({400, 1})->Unit(benchmark::kMillisecond);

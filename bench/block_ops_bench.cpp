// The block operations on large stores: the explosion of 10 details placed
// K times each (K = 10 to 10,000), and the copy and move of a store of
// 100,000 entities. The times should grow in proportion to what is
// produced.
#include <benchmark/benchmark.h>

#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"
#include "gco/transforms/detail_explosion.h"

#include "bench/store_entries.h"

namespace {

// Ten details of two points and a line each, each placed k times.
void make_placed_details(gco_block *s, int k)
{
    init_gco_block(s, 1);
    for (int d = 0; d < 10; d++) {
        int32_t m[3];
        // The members are appended first because the detail refers to them by the ids collected in
        // m.
        m[0] = bench_append(s, POINT, create_point(100, double(d), 0.0, 0.0), 'g');
        m[1] = bench_append(s, POINT, create_point(100, double(d), 1.0, 0.0), 'g');
        m[2] = bench_append(s, STRING, create_string(302, double(d), 0.0, 0.0, double(d), 1.0, 0.0, 304), 'g');
        int detail_id = bench_append(s, DETAIL, create_detail(2700, 3, m), 'g');
        for (int i = 0; i < k; i++) {
            // Nine values of an identity rotation, then the translation: placement i is shifted by
            // i along x.
            const double place[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, double(i), 0, 0};
            bench_append(s, DITTO, create_ditto(2710, detail_id, 1.0, place), 'n');
        }
    }
}

void BM_ExplodeDittos(benchmark::State &state)
{
    const int k = (int)state.range(0);
    for (auto _ : state) {
        // The explosion changes the store, so every iteration needs a fresh one; building and
        // freeing it stay outside the measured time.
        state.PauseTiming();
        gco_block s;
        make_placed_details(&s, k);
        state.ResumeTiming();
        if (explode_dittos_gco_block(&s) != 0)
            state.SkipWithError("the explosion failed");
        state.PauseTiming();
        free_gco_block(&s);
        state.ResumeTiming();
    }
    // Counts placements, not the entities that come out of them: k = 10000 gives 100,000 items per
    // iteration, each placing a detail of three members.
    state.SetItemsProcessed(state.iterations() * 10 * (int64_t)k);
}

void make_points(gco_block *s, int n)
{
    init_gco_block(s, 1);
    for (int i = 0; i < n; i++)
        bench_append(s, POINT, create_point(100, double(i), 0.0, 0.0), 'n');
}

void BM_CopyBlock(benchmark::State &state)
{
    // One source serves all iterations, since it is only copied from; each iteration fills a new
    // target.
    gco_block source;
    make_points(&source, (int)state.range(0));
    for (auto _ : state) {
        gco_block target;
        // Setting up the empty target falls inside the measured time, while freeing it does not.
        init_gco_block(&target, 1);
        if (copy_gco_block(&source, &target) != 0)
            state.SkipWithError("the copy failed");
        state.PauseTiming();
        free_gco_block(&target);
        state.ResumeTiming();
    }
    free_gco_block(&source);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MoveBlock(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        gco_block source, target;
        // Unlike in the copy benchmark, the source is rebuilt for each iteration, because a move
        // takes its entries away. Only the move itself is timed.
        make_points(&source, (int)state.range(0));
        init_gco_block(&target, 1);
        state.ResumeTiming();
        if (move_gco_block(&source, &target) != 0)
            state.SkipWithError("the move failed");
        state.PauseTiming();
        // Both blocks are freed, the emptied source included, as each was initialized in this
        // iteration.
        free_gco_block(&source);
        free_gco_block(&target);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// The argument is placements per detail, so the runs cover 100 to 100,000 dittos in steps of ten.
// With linear cost the time also grows about tenfold per step.
BENCHMARK(BM_ExplodeDittos)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyBlock)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveBlock)->Arg(100000)->Unit(benchmark::kMillisecond);

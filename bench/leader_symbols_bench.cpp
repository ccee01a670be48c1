// Terminator symbols stroked into graphics as the annotation readers feed
// them: N annotation records (N = 25,000, 50,000, 100,000), each with one
// leader line ending in a filled arrow (12 strokes, the leader pulled back
// to the head's base), stroked with stroke_dim2_leader_symbols. Timed: the
// strokes of all N records; the records are made again, untimed, for every
// iteration. `symbols_per_second` should stay flat as N grows.
//
// The second family strokes K filled arrows on the K leaders of one record
// (K = 1,000, 2,000, 4,000): each arrow looks for its leader among the
// record's items in order, so a record's cost grows with K squared; an
// annotation carries a handful of leaders.
#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/leader_graphics.h"
#include "nx_read/stroking/leader_symbols.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A leader from (x, 0) up to (x, 10) (mm) with a filled arrow of length
// 2.5 at its start, pointing up the leader.
void add_arrowed_leader(dimension2 *d, double x)
{
    const int g = reserve_dim2_graphics(d, 1, "bench");
    set_dim2_line(d->graphics[g], 2, x, 0, x, 10);
    const int s = reserve_dim2_symbol(d, "bench");
    dim2_term_symbol *t = d->term_symbols[s];
    t->type = 1, t->sub_type = 3, t->angle = 90, t->length = 2.5, t->diam = 2.5;
    t->position.x = x, t->assoc_graphics = g, t->location = 1;
    list_symbol_on_graphic(d->graphics[g], s);
}

void free_all(std::vector<dimension2 *> &records)
{
    for (dimension2 *&d : records)
        free_dimension2(&d);
    records.clear();
}

void BM_FilledArrowsOneAnnotationEach(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<dimension2 *> records;
    long items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        free_all(records);
        for (int i = 0; i < n; i++) {
            dimension2 *d = create_dimension2(0);
            add_arrowed_leader(d, i * 0.1);
            records.push_back(d);
        }
        state.ResumeTiming();
        for (dimension2 *d : records) {
            int count = d->ngraphics;
            stroke_dim2_leader_symbols(d, &count, d, 0);
            items += count - 1;
        }
    }
    free_all(records);
    state.counters["symbols_per_second"] =
        benchmark::Counter(static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["items_per_symbol"] = static_cast<double>(items) / (static_cast<double>(n) * state.iterations());
}
BENCHMARK(BM_FilledArrowsOneAnnotationEach)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FilledArrowsInOneAnnotation(benchmark::State &state)
{
    const int k = static_cast<int>(state.range(0));
    dimension2 *d = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        free_dimension2(&d);
        d = create_dimension2(0);
        for (int i = 0; i < k; i++)
            add_arrowed_leader(d, i * 0.1);
        state.ResumeTiming();
        for (int i = 0; i < k; i++) {
            int count = d->ngraphics;
            stroke_dim2_leader_symbols(d, &count, d, i);
        }
    }
    free_dimension2(&d);
    state.counters["symbols_per_second"] =
        benchmark::Counter(static_cast<double>(k) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FilledArrowsInOneAnnotation)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

// What the end-to-end benchmarks that run beside an IGES peer share: the
// loop that runs ours and then the peer in each iteration (our time the
// one measured), the counters that set the two side by side, and the runs
// of the fed mixes (median of five below 1,000,000 elements, one run at it).
#ifndef QX_BENCH_BESIDE_PEER_H
#define QX_BENCH_BESIDE_PEER_H

#include <benchmark/benchmark.h>

#include "bench/measured_child.h"

#include <string>

// Runs ours() and then theirs() in each iteration into *ours and *theirs;
// false (the state skipped with an error naming the failed side) when
// either fails. peer_failed names the peer's failure ("the IGES import
// failed").
template <typename Ours, typename Theirs>
bool run_beside_peer(benchmark::State &state, Ours ours_run, Theirs theirs_run, const char *peer_failed,
                     run_figures *ours, run_figures *theirs)
{
    *ours = run_figures{false, 0, 0, 0};
    *theirs = run_figures{false, 0, 0, 0};
    for (auto _ : state) {
        *ours = ours_run();
        *theirs = theirs_run();
        if (!ours->ok || !theirs->ok) {
            state.SkipWithError(ours->ok ? peer_failed : "the translation failed");
            return false;
        }
        state.SetIterationTime(ours->seconds);
    }
    return true;
}

// The counters of ours beside the peer over count items named unit
// ("element", "object"): the peer's time and CPU per item, its peak, and
// the ratios of the times and of the CPU times.
inline void report_beside_peer(benchmark::State &state, int count, const char *unit, const run_figures &ours,
                               const run_figures &theirs)
{
    const std::string per = std::string("_us_per_") + unit;
    state.counters["iges" + per] = 1e6 * theirs.seconds / count;
    state.counters["iges_peak_MB"] = theirs.peak_bytes / 1048576.0;
    state.counters["ours_over_iges"] = ours.seconds / theirs.seconds;
    state.counters["cpu_ours_over_iges"] = ours.cpu_seconds / theirs.cpu_seconds;
    state.counters["cpu" + per] = 1e6 * ours.cpu_seconds / count;
    state.counters["iges_cpu" + per] = 1e6 * theirs.cpu_seconds / count;
}

// The fed mixes below 1,000,000 elements, 10 % and 1 % surfaces: the median
// of five runs each.
inline void fed_mix_runs(benchmark::internal::Benchmark *b)
{
    b->ArgsProduct({{10000, 100000}, {10, 1}})
        ->ArgNames({"elements", "surface_pc"})
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

// The fed mixes at 1,000,000 elements: one run each.
inline void fed_mix_million_runs(benchmark::internal::Benchmark *b)
{
    b->ArgsProduct({{1000000}, {10, 1}})
        ->ArgNames({"elements", "surface_pc"})
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

#endif

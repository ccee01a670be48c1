// Psurface points with first derivatives, each beside Open CASCADE's
// Geom_BSplineSurface::D1 on the same inputs when it was found:
// - eval_psurface_deriv on a 100 x 100 grid in one call (as facetting and
//   fitting make it), polynomial and rational;
// - eval_psurface_deriv_hinted pair by pair at a million random pairs with
//   the last spans as hints (as point inversion makes it).
// The reference runs first check that both sides agree.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/psurface_data.h"
#include "gco/records/rec_psurface.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "geometry/kernels/surface_deriv_eval.h"
#ifdef QX_HAVE_OCCT
#include "bench/psurface_eval_occt.h"
#endif

namespace {

const bench_psurface &data()
{
    // Built on the first call and then shared, so all the benchmarks evaluate the same surface at
    // the same pairs, and the million random pairs are made only once.
    static const bench_psurface d;
    return d;
}

// Makes the surface record for one run; the caller frees it. The same poles, weights included, are
// passed in both cases, and only the rational flag differs.
psurface *make_record(const bench_psurface &d, int rational)
{
    const int n = bench_psurface::kPoles, p = bench_psurface::kDegree;
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, p, p, n, n, d.poles.data(), 0.0, d.stored.data(), d.stored.data(), origin, 0, 0,
                           rational, 0, 0, 0, 0);
}

int grid_ours(psurface *s, const bench_psurface &d, double *out)
{
    // The grid holds two numbers per pair, so its 20,000 values are 10,000 pairs. Each pair takes
    // nine doubles in the output: the point and its two first derivatives.
    return eval_psurface_deriv(s, (int)d.grid.size() / 2, d.grid.data(), out);
}

int hinted_ours(psurface *s, psurface_eval_context *ctx, const bench_psurface &d, double *out)
{
    // The hints start at -1, which is no span, and are handed on from pair to pair by address. As
    // the pairs are random over 17 spans in each direction, the last span is often not the right
    // one, so the search for a span is part of what is measured.
    int su = -1, sv = -1;
    const size_t n = d.random.size() / 2;
    for (size_t i = 0; i < n; i++)
        if (eval_psurface_deriv_hinted(d.random.data() + 2 * i, s, out + 9 * i, &su, &sv, ctx) != 0)
            return -1;
    return 0;
}

void BM_PsurfaceGridD1_Ours(benchmark::State &state)
{
    const bench_psurface &d = data();
    psurface *s = make_record(d, (int)state.range(0));
    std::vector<double> out(9 * d.grid.size() / 2);
    for (auto _ : state) {
        if (grid_ours(s, d, out.data()) != 0) {
            state.SkipWithError("evaluation failed");
            // Leaving the loop still reaches the clean-up below.
            break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)(d.grid.size() / 2));
    free_psurface(&s);
}
BENCHMARK(BM_PsurfaceGridD1_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PsurfaceHintedD1_Ours(benchmark::State &state)
{
    const bench_psurface &d = data();
    psurface *s = make_record(d, (int)state.range(0));
    psurface_eval_context ctx;
    // The context is set up once for the record and kept through all passes, so its making is not
    // timed. It is freed before the record it was made from.
    init_psurface_eval_context(&ctx, s);
    std::vector<double> out(9 * d.random.size() / 2);
    for (auto _ : state) {
        if (hinted_ours(s, &ctx, d, out.data()) != 0) {
            state.SkipWithError("evaluation failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)(d.random.size() / 2));
    free_psurface_eval_context(&ctx);
    free_psurface(&s);
}
BENCHMARK(BM_PsurfaceHintedD1_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef QX_HAVE_OCCT
// The reference's time for the pairs, after checking both sides agree.
void run_reference(benchmark::State &state, const std::vector<double> &uv, bool grid)
{
    const bench_psurface &d = data();
    const int rational = (int)state.range(0);
    occt_psurface *r = make_occt_psurface(d, rational);
    const int n = (int)uv.size() / 2;
    std::vector<double> out(9 * (size_t)n), ours(9 * (size_t)n);
    // The reference runs once before the timed loop, to give the values for the comparison.
    eval_occt_psurface_d1(r, uv.data(), n, out.data());
    psurface *s = make_record(d, rational);
    psurface_eval_context ctx;
    init_psurface_eval_context(&ctx, s);
    // Our side takes its pairs from the shared data and not from uv, so the flag must match the
    // vector passed in: true with the grid, false with the random pairs. Otherwise the two outputs
    // would belong to different points.
    int st = grid ? grid_ours(s, d, ours.data()) : hinted_ours(s, &ctx, d, ours.data());
    free_psurface_eval_context(&ctx);
    free_psurface(&s);
    double worst = 0.0;
    // Adding 1 to the divisor makes the measure absolute near zero and relative for large values:
    // a difference of 1e-7 at a value of 99 counts as 1e-9.
    for (size_t i = 0; i < out.size(); i++)
        worst = std::fmax(worst, std::fabs(out[i] - ours[i]) / (1.0 + std::fabs(out[i])));
    // On a disagreement the loop is never entered, so no time is given for a reference that
    // computes something else.
    if (st != 0 || worst > 1e-9) {
        state.SkipWithError("the two evaluations disagree");
        free_occt_psurface(r);
        return;
    }
    state.counters["max_rel_diff"] = worst;
    for (auto _ : state) {
        eval_occt_psurface_d1(r, uv.data(), n, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Items are pairs, as in our own benchmarks, so the rates can be set side by side.
    state.SetItemsProcessed(state.iterations() * (int64_t)n);
    free_occt_psurface(r);
}

void BM_PsurfaceGridD1_OcctReference(benchmark::State &state)
{
    run_reference(state, data().grid, true);
}
BENCHMARK(BM_PsurfaceGridD1_OcctReference)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PsurfaceHintedD1_OcctReference(benchmark::State &state)
{
    run_reference(state, data().random, false);
}
BENCHMARK(BM_PsurfaceHintedD1_OcctReference)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

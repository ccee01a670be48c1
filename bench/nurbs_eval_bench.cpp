// Point and first derivative of a degree-3 rational B-spline of 100 poles at
// a million parameters, through our evaluator and, when Open CASCADE was
// found, through Geom_BSplineCurve::D1 as a reference for speed. The
// reference run first checks that both agree on the curve.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/nurbs_curve.h"
#include "geometry/bspline_eval.h"
#ifdef QX_HAVE_OCCT
#include "bench/nurbs_eval_occt.h"
#endif

namespace {

const int kParams = 1000000;

const bench_nurbs_curve &bench_curve()
{
    static const bench_nurbs_curve curve(kParams);
    return curve;
}

int eval_ours(const bench_nurbs_curve &c, double *out)
{
    int span = -1;
    for (size_t i = 0; i < c.params.size(); i++)
        if (eval_bspline_curve_deriv_hinted(c.poles.data(), bench_nurbs_curve::kPoles,
                                            bench_nurbs_curve::kDegree, c.stored.data(), 1,
                                            c.weights.data(), 3, 1, c.params[i], out + 6 * i,
                                            &span) != 0)
            return -1;
    return 0;
}

void BM_NurbsDeriv_Ours(benchmark::State &state)
{
    const bench_nurbs_curve &c = bench_curve();
    std::vector<double> out(6 * c.params.size());
    for (auto _ : state) {
        if (eval_ours(c, out.data()) != 0) {
            state.SkipWithError("evaluation failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)c.params.size());
}
BENCHMARK(BM_NurbsDeriv_Ours)->Unit(benchmark::kMillisecond);

#ifdef QX_HAVE_OCCT
void BM_NurbsDeriv_OcctReference(benchmark::State &state)
{
    const bench_nurbs_curve &c = bench_curve();
    occt_reference_curve *ref = make_occt_reference_curve(c);
    const int n = (int)c.params.size();
    std::vector<double> out(6 * (size_t)n), ours(6 * (size_t)n);
    eval_occt_reference_d1(ref, c.params.data(), n, out.data());
    if (eval_ours(c, ours.data()) != 0) {
        state.SkipWithError("evaluation failed");
        free_occt_reference_curve(ref);
        return;
    }
    double worst = 0.0;
    for (size_t i = 0; i < out.size(); i++)
        worst = std::fmax(worst, std::fabs(out[i] - ours[i]) / (1.0 + std::fabs(out[i])));
    if (worst > 1e-9) {
        state.SkipWithError("the two evaluations disagree");
        free_occt_reference_curve(ref);
        return;
    }
    state.counters["max_rel_diff"] = worst;
    for (auto _ : state) {
        eval_occt_reference_d1(ref, c.params.data(), n, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)n);
    free_occt_reference_curve(ref);
}
BENCHMARK(BM_NurbsDeriv_OcctReference)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

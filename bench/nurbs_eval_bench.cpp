// Point and first derivative of a degree-3 rational B-spline of 100 poles at
// a million parameters, in order (argument 0) and shuffled (argument 1),
// through our pcurve evaluator (one call for the whole parameter list, as
// callers make it) and, when Open CASCADE was found, through its two ways
// as a reference for speed: Geom_BSplineCurve::D1 from the poles, and
// GeomAdaptor_Curve::D1 with its per-span cache. Each reference run first
// checks that both agree on the curve.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/nurbs_curve.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/entity_ops/curve_eval.h"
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

// The benchmark curve as a NURBS pcurve record (poles with their weights).
pcurve *bench_pcurve(const bench_nurbs_curve &c)
{
    std::vector<double> pts;
    for (int i = 0; i < bench_nurbs_curve::kPoles; i++) {
        pts.insert(pts.end(), c.poles.begin() + 3 * i, c.poles.begin() + 3 * i + 3);
        pts.push_back(c.weights[i]);
    }
    const double origin[3] = {0, 0, 0};
    const double range[2] = {c.stored.front(), c.stored.back()};
    return create_pcurve(702, bench_nurbs_curve::kDegree, bench_nurbs_curve::kPoles, pts.data(), c.stored.data(),
                         origin, 0, range, 0, 1, 0, 0, 0);
}

int eval_ours(pcurve *pc, const std::vector<double> &params, double *out)
{
    return eval_nurbs_pcurve_deriv(pc, (int)params.size(), params.data(), 0, out);
}

const std::vector<double> &params_of(const bench_nurbs_curve &c, int64_t order)
{
    return order == 0 ? c.params : c.shuffled;
}

void BM_NurbsDeriv_Ours(benchmark::State &state)
{
    const bench_nurbs_curve &c = bench_curve();
    const std::vector<double> &params = params_of(c, state.range(0));
    pcurve *pc = bench_pcurve(c);
    std::vector<double> out(6 * params.size());
    for (auto _ : state) {
        if (!pc || eval_ours(pc, params, out.data()) != 0) {
            state.SkipWithError("evaluation failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)params.size());
    free_pcurve(&pc);
}
BENCHMARK(BM_NurbsDeriv_Ours)->Arg(0)->Arg(1)->ArgName("shuffled")->Unit(benchmark::kMillisecond);

#ifdef QX_HAVE_OCCT
typedef void (*occt_eval)(const occt_reference_curve *, const double *, int, double *);

void occt_run(benchmark::State &state, occt_eval eval)
{
    const bench_nurbs_curve &c = bench_curve();
    const std::vector<double> &params = params_of(c, state.range(0));
    occt_reference_curve *ref = make_occt_reference_curve(c);
    const int n = (int)params.size();
    std::vector<double> out(6 * (size_t)n), ours(6 * (size_t)n);
    eval(ref, params.data(), n, out.data());
    pcurve *pc = bench_pcurve(c);
    int st = pc ? eval_ours(pc, params, ours.data()) : -1;
    free_pcurve(&pc);
    if (st != 0) {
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
        eval(ref, params.data(), n, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)n);
    free_occt_reference_curve(ref);
}

void BM_NurbsDeriv_OcctReference(benchmark::State &state)
{
    occt_run(state, eval_occt_reference_d1);
}
BENCHMARK(BM_NurbsDeriv_OcctReference)->Arg(0)->Arg(1)->ArgName("shuffled")->Unit(benchmark::kMillisecond);

void BM_NurbsDeriv_OcctCached(benchmark::State &state)
{
    occt_run(state, eval_occt_cached_d1);
}
BENCHMARK(BM_NurbsDeriv_OcctCached)->Arg(0)->Arg(1)->ArgName("shuffled")->Unit(benchmark::kMillisecond);
#endif

}  // namespace

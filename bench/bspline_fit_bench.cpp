// The solid fixer's B-spline fit of an edge curve, and its massage alone,
// on a whole circle of radius 10 and a whole ellipse of 10 x 4 in a plane,
// to the fixer's tolerance 2.5e-7 (fix_small_tol at the default scale),
// beside Open CASCADE's GeomConvert_ApproxCurve (cubic, C2) at the same
// tolerance. Counters: the pole count of the result.
#include <benchmark/benchmark.h>

#include "bench/bench_store.h"
#include "brep/fix_passes/bspline_fit.h"
#include "brep/fix_passes/bspline_massage.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <vector>

#ifdef QX_HAVE_OCCT
#include "bench/bspline_fit_occt.h"
#endif

namespace {

const double kTol = 2.5e-7;

// The plane z = 0 and the conic (b 0: circle of radius a) in a store.
struct fit_store {
    gco_block s{};
    int plane = -1, curve = -1;
    fit_store(double a, double b)
    {
        set_default_translator_options();
        init_gco_block(&s, 1);
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        const double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        plane = bench_store_add(&s, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, u, v));
        curve = b > 0 ? bench_store_add(&s, CONIC, create_conic(204, o, 0.0, a, b, 0.0, QX_TWO_PI, frame))
                      : bench_store_add(&s, CONIC, create_conic(200, o, a, 0.0, QX_TWO_PI, frame));
    }
    ~fit_store() { free_gco_block(&s); }
};

void BM_FitBsplineToCurve(benchmark::State &state)
{
    fit_store f(10.0, state.range(0) / 1.0);
    int poles = 0;
    for (auto _ : state) {
        pcurve *pc = nullptr;
        const int r = fit_bspline_to_curve(f.s.gco_data, f.curve, 3, 1, f.plane, -1, kTol, &pc);
        if (r != 0 || !pc) {
            state.SkipWithError("fit failed");
            break;
        }
        poles = pc->npoints;
        free_pcurve(&pc);
    }
    state.counters["poles"] = poles;
}
BENCHMARK(BM_FitBsplineToCurve)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

// A first estimate as a cubic over 32 uniform spans, its poles on the
// curve at their Greville parameters, massaged onto the curve.
void BM_MassageBsplineToCurve(benchmark::State &state)
{
    fit_store f(10.0, state.range(0) / 1.0);
    const int spans = 32, p = 3, n = spans + p;
    std::vector<double> knots, greville(n), P(3 * size_t(n)), w(size_t(n), 1.0);
    for (int i = 0; i < p; i++)
        knots.push_back(0.0);
    for (int i = 1; i < spans; i++)
        knots.push_back(QX_TWO_PI * i / spans);
    for (int i = 0; i < p; i++)
        knots.push_back(QX_TWO_PI);
    for (int i = 0; i < n; i++) {
        // Greville abscissae over the full vector (the stored one less its
        // outermost values).
        double sum = 0;
        for (int k = 0; k < p; k++) {
            const int j = i + k;
            sum += j < 0 ? 0.0 : j >= int(knots.size()) ? QX_TWO_PI : knots[j];
        }
        greville[i] = sum / p;
    }
    eval_gco_curve(f.s.gco_data, f.curve, n, greville.data(), 0, P.data());
    std::vector<double> poles4(4 * size_t(n));
    for (int i = 0; i < n; i++) {
        for (int c = 0; c < 3; c++)
            poles4[4 * i + c] = P[3 * i + c] - P[c];
        poles4[4 * i + 3] = 1;
    }
    const double range[2] = {0, QX_TWO_PI};
    int poles = 0;
    for (auto _ : state) {
        pcurve *pc = create_pcurve(702, p, n, poles4.data(), knots.data(), P.data(), 0, range, 0, 0, 0, 0, 0);
        if (massage_bspline_to_curve(f.s.gco_data, f.curve, f.plane, -1, pc, kTol, n, p, knots.data(), P.data(),
                                     w.data(), 0, 0, 1) != 0) {
            free_pcurve(&pc);
            state.SkipWithError("massage failed");
            break;
        }
        poles = pc->npoints;
        free_pcurve(&pc);
    }
    state.counters["poles"] = poles;
}
BENCHMARK(BM_MassageBsplineToCurve)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

#ifdef QX_HAVE_OCCT
void BM_OcctApproxCurve(benchmark::State &state)
{
    int poles = 0;
    for (auto _ : state) {
        poles = occt_approx_conic_poles(10.0, state.range(0) / 1.0, kTol);
        benchmark::DoNotOptimize(poles);
    }
    state.counters["poles"] = poles;
}
BENCHMARK(BM_OcctApproxCurve)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();

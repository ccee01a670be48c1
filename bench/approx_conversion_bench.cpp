// The CATIA V4 writer's curve and surface conversions on growing inputs:
// - 10,000 rational NURBS curves (spirals of quarter arcs) of 1, 10 and 100
//   spans each, at the fixed degree and with the surface optimisation
//   (tolerance 1e-3), reported as curves and segments per second with the
//   largest measured deviation;
// - psurfaces of 10 x 10, 50 x 50 and 200 x 200 spans, polynomial bicubic
//   (exact) and rational biquadratic (fitted, at fixed and at optimised
//   degrees), reported as patches per second;
// - the Bezier form of bicubic NURBS of the same sizes.
// Linear work shows as a steady rate per span and per patch.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "catia4_write/approx/power_segments.h"
#include "catia4_write/approx/surface_conversion.h"
#include "catia4_write/approx/surface_refit.h"
#include "gco/records/rec_psurface.h"
#include "frame/log/run_log.h"
#include "platform/os/math_constants.h"

namespace {
const int kCurveCount = 10000;
const double kHalfRoot = 0.70710678118654752;

// A spiral of quarter arcs, one rational quadratic span each (double knots
// between them), radius and height growing with the curve's index.
struct bench_spiral {
    int npoles;
    std::vector<double> poles, weights, knots;
};

bench_spiral make_spiral(int spans, int index)
{
    bench_spiral s;
    s.npoles = 2 * spans + 1;
    double r0 = 10.0 + index % 97;
    for (int k = 0; k <= 2 * spans; ++k) {
        double quarter = k / 2, r = r0 + 0.5 * quarter, a = quarter * QX_PI / 2;
        double z = 0.3 * k + 0.001 * index;
        if (k % 2 == 0) {
            s.poles.insert(s.poles.end(), {r * std::cos(a), r * std::sin(a), z});
            s.weights.push_back(1.0);
        } else {
            // Corner of the square round the quarter arc.
            s.poles.insert(s.poles.end(), {r * (std::cos(a) - std::sin(a)), r * (std::sin(a) + std::cos(a)), z});
            s.weights.push_back(kHalfRoot);
        }
    }
    for (int k = 0; k <= spans; ++k) {
        s.knots.push_back(k);
        s.knots.push_back(k);
    }
    return s;
}

const std::vector<bench_spiral> &spirals(int spans)
{
    static std::vector<bench_spiral> sets[101];
    std::vector<bench_spiral> &set = sets[spans];
    if (set.empty())
        for (int i = 0; i < kCurveCount; ++i)
            set.push_back(make_spiral(spans, i));
    return set;
}

void BM_RationalCurves(benchmark::State &state)
{
    int spans = int(state.range(0)), optimise = int(state.range(1));
    const std::vector<bench_spiral> &set = spirals(spans);
    double worst = 0.0;
    long segments = 0;
    for (auto _ : state) {
        segments = 0;
        for (const bench_spiral &s : set) {
            power_segments out;
            int r = optimise ? approx_bspline_power_segments(s.poles.data(), s.npoles, 2, s.knots.data(), 1,
                                                             s.weights.data(), 3, 1e-3, &out)
                             : convert_bspline_to_power_segments(s.poles.data(), s.npoles, 2, s.knots.data(), 1,
                                                                 s.weights.data(), 3, 1e-3, &out);
            if (r != 0) {
                state.SkipWithError("conversion failed");
                return;
            }
            segments += out.nseg;
            worst = out.max_error > worst ? out.max_error : worst;
            benchmark::DoNotOptimize(out.coeffs);
            free_power_segments(&out);
        }
    }
    state.counters["curves/s"] = benchmark::Counter(double(kCurveCount), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["segments/s"] = benchmark::Counter(double(segments), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["max_dev"] = worst;
}

// A wavy grid of spans x spans patches: bicubic polynomial, or a rational
// biquadratic with weights alternating between 1 and 0.8.
struct bench_grid {
    int ncols, nrows, degree;
    std::vector<double> poles, weights, uknots, vknots;
};

bench_grid make_grid(int spans, int rational)
{
    bench_grid g;
    g.degree = rational ? 2 : 3;
    g.ncols = g.nrows = spans + g.degree;
    for (int j = 0; j < g.nrows; ++j)
        for (int i = 0; i < g.ncols; ++i) {
            g.poles.insert(g.poles.end(), {double(i), double(j), std::sin(0.7 * i) * std::cos(0.4 * j)});
            g.weights.push_back(rational && (i + j) % 2 ? 0.8 : 1.0);
        }
    for (int i = 0; i < g.degree; ++i)
        g.uknots.push_back(0);
    for (int k = 1; k < spans; ++k)
        g.uknots.push_back(k);
    for (int i = 0; i < g.degree; ++i)
        g.uknots.push_back(spans);
    g.vknots = g.uknots;
    return g;
}

void BM_SurfacePatches(benchmark::State &state)
{
    int spans = int(state.range(0)), rational = int(state.range(1));
    bench_grid g = make_grid(spans, rational);
    for (auto _ : state) {
        int du = g.degree, dv = g.degree, npu = 0, npv = 0;
        double *c = nullptr, *ub = nullptr, *vb = nullptr;
        if (convert_psurface_to_power_patches(g.poles.data(), g.ncols, g.nrows, &du, &dv, g.uknots.data(),
                                              g.vknots.data(), rational, g.weights.data(), &c, &ub, &vb, &npu, &npv,
                                              1e-3) != 0) {
            state.SkipWithError("conversion failed");
            return;
        }
        benchmark::DoNotOptimize(c);
        free(c);
        free(ub);
        free(vb);
    }
    state.counters["patches/s"] =
        benchmark::Counter(double(spans) * spans, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_OptimisedSurfacePatches(benchmark::State &state)
{
    int spans = int(state.range(0));
    bench_grid g = make_grid(spans, 1);
    for (auto _ : state) {
        int du = g.degree, dv = g.degree, npu = 0, npv = 0;
        double *c = nullptr, *ub = nullptr, *vb = nullptr;
        if (approx_psurface_power_patches(g.poles.data(), g.ncols, g.nrows, &du, &dv, g.uknots.data(), g.vknots.data(),
                                          1, g.weights.data(), &c, &ub, &vb, &npu, &npv, 9, 1e-3) != 0) {
            state.SkipWithError("conversion failed");
            return;
        }
        state.counters["degree_u"] = du;
        state.counters["degree_v"] = dv;
        free(c);
        free(ub);
        free(vb);
    }
    state.counters["patches/s"] =
        benchmark::Counter(double(spans) * spans, benchmark::Counter::kIsIterationInvariantRate);
}

// Bezier form of a bicubic NURBS whose interior knots are single (each
// gains two copies).
void BM_BezierForm(benchmark::State &state)
{
    int spans = int(state.range(0));
    bench_grid g = make_grid(spans, 0);
    std::vector<double> poles;
    for (size_t i = 0; i < g.weights.size(); ++i)
        poles.insert(poles.end(), {g.poles[3 * i], g.poles[3 * i + 1], g.poles[3 * i + 2], 1.0});
    const double origin[3] = {0, 0, 0};
    psurface *s = create_psurface(802, 3, 3, g.ncols, g.nrows, poles.data(), 0.0, g.uknots.data(), g.vknots.data(),
                                  origin, 0, 0, 0, 0, 0, 0, 0);
    for (auto _ : state) {
        psurface *b = nullptr;
        if (copy_psurface_bezier_form(s, &b) != 0) {
            state.SkipWithError("conversion failed");
            break;
        }
        free_psurface(&b);
    }
    free_psurface(&s);
    state.counters["patches/s"] =
        benchmark::Counter(double(spans) * spans, benchmark::Counter::kIsIterationInvariantRate);
}

// The conversions' summary lines go nowhere during the runs.
struct quiet_log {
    quiet_log() { g_run_log.progress_file = nullptr; }
} quiet;
}  // namespace

BENCHMARK(BM_RationalCurves)->ArgsProduct({{1, 10, 100}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfacePatches)->ArgsProduct({{10, 50, 200}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BezierForm)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptimisedSurfacePatches)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

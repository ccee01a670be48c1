// The swept walls of one pipe radius along a cubic centre line (a quarter
// of a bend of radius 1000 mm, about 1.57 m long), radius 50 mm, at chordal
// tolerances 1e-1 to 1e-4 mm: the calculation positions grow as
// 1 / sqrt(tolerance), and the interpolation through them is solved in
// band form, so the time should grow with the positions alone. Beside it,
// the dense inversion of the same collocation matrix that the band form
// replaces, for scale.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/peak_rss.h"
#include "brep/primitives/pipe_positions.h"
#include "brep/primitives/pipe_surfaces.h"
#include "brep/primitives/pipe_work.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bspline_eval.h"
#include "platform/os/math_constants.h"

namespace {

pcurve *bend_cubic()
{
    const double R = 1000, k = R * 4.0 / 3.0 * std::tan(QX_PI / 8);
    const double pts[16] = {R, 0, 0, 1, R, k, 0, 1, k, R, 0, 1, 0, R, 0, 1};
    const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
    return create_pcurve(702, 3, 4, pts, knots, origin, 0, range, 0, 0, 0, 0, 0);
}

double tolerance_of(const benchmark::State &state)
{
    return std::pow(10.0, -double(state.range(0)));
}

void BM_PipeWalls(benchmark::State &state)
{
    pcurve *seg = bend_cubic();
    ppipe pipe{};
    pipe.extra = tolerance_of(state);
    int n = 0;
    double *t = nullptr;
    pipe_calc_positions(seg, pipe.extra, &n, &t);
    delete[] t;
    for (auto _ : state) {
        psurface *surfaces[2] = {nullptr, nullptr};
        pcurve *curves[6] = {};
        double points[12];
        plane *start = nullptr, *end = nullptr;
        benchmark::DoNotOptimize(
            make_pipe_segment_surfaces(&pipe, 50.0, 1, &seg, surfaces, curves, points, &start, &end));
        for (auto &s : surfaces)
            free_pipe_work(s, free_psurface);
        for (auto &c : curves)
            free_pipe_work(c, free_pcurve);
        free_pipe_work(start, free_plane);
        free_pipe_work(end, free_plane);
    }
    state.counters["positions"] = n;
    state.counters["us_per_position"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_rss_mb"] = bench_peak_rss_mb();
    free_pcurve(&seg);
}
BENCHMARK(BM_PipeWalls)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// The collocation matrix of the positions, inverted densely.
void BM_DenseCollocationInverse(benchmark::State &state)
{
    pcurve *seg = bend_cubic();
    int n = 0;
    double *t = nullptr;
    pipe_calc_positions(seg, tolerance_of(state), &n, &t);
    std::vector<double> knots((size_t)(n + 2)), Q((size_t)n * n, 0.0), inv((size_t)n * n);
    for (int k = 0; k < 3; k++)
        knots[(size_t)k] = 0, knots[(size_t)(n - 1 + k)] = t[n - 1];
    for (int k = 2; k <= n - 3; k++)
        knots[(size_t)(k + 1)] = t[k];
    Q[0] = 1;
    Q[(size_t)n * n - 1] = 1;
    for (int i = 1; i + 1 < n; i++) {
        double basis[4];
        int first = 0;
        eval_bspline_basis(n + 2, 3, knots.data(), t[i], 0, basis, &first);
        for (int c = 0; c < 4; c++)
            Q[(size_t)i * n + first + c] = basis[c];
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(util_invert_matrix(Q.data(), n, inv.data()));
    state.counters["positions"] = n;
    delete[] t;
    free_pcurve(&seg);
}
BENCHMARK(BM_DenseCollocationInverse)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

}  // namespace

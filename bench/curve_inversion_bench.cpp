// Point inversion on curves, 100,000 points each, beside Open CASCADE's
// GeomAPI_ProjectPointOnCurve (set up once, performed per point) on the same
// points when it was found:
// - points within 0.05 of the degree-3 rational B-spline of 100 poles of the
//   pcurve benchmark, with the sample cache dropped before each round (cold:
//   one cache build per round) and kept (warm);
// - points about an ellipse of semi-axes 4 and 2.
// The reference runs first count the points where the two sides find
// different distances.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/nurbs_curve.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "gco/records/pcurve_cache.h"
#include "geometry/kernels/pcurve_inversion.h"
#include "platform/os/math_constants.h"
#ifdef QX_HAVE_OCCT
#include "bench/curve_inversion_occt.h"
#endif

namespace {

const int kPoints = 100000;

struct inversion_data {
    bench_nurbs_curve curve{2};
    pcurve *pc = nullptr;
    conic *ellipse = nullptr;
    std::vector<double> near_curve, near_ellipse;

    inversion_data()
    {
        std::vector<double> pts;
        for (int i = 0; i < bench_nurbs_curve::kPoles; i++) {
            pts.insert(pts.end(), curve.poles.begin() + 3 * i, curve.poles.begin() + 3 * i + 3);
            pts.push_back(curve.weights[i]);
        }
        const double origin[3] = {0, 0, 0};
        const double range[2] = {curve.stored.front(), curve.stored.back()};
        pc = create_pcurve(702, bench_nurbs_curve::kDegree, bench_nurbs_curve::kPoles, pts.data(), curve.stored.data(),
                           origin, 0, range, 0, 1, 0, 0, 0);
        const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        ellipse = create_conic(204, origin, 0.0, 4.0, 2.0, 0.0, QX_TWO_PI, I);
        std::mt19937 gen(3);
        std::uniform_real_distribution<double> ut(range[0], range[1]), off(-0.05, 0.05), ang(0.0, QX_TWO_PI),
            rad(0.2, 8.0);
        for (int i = 0; i < kPoints; i++) {
            double t = ut(gen), C[3];
            eval_pcurve(pc, 1, &t, 0, C);
            near_curve.insert(near_curve.end(), {C[0] + off(gen), C[1] + off(gen), C[2] + off(gen)});
            const double a = ang(gen), r = rad(gen);
            near_ellipse.insert(near_ellipse.end(), {r * std::cos(a), 0.6 * r * std::sin(a), 0.0});
        }
        free_pcurve_cache(&pc->cache);
    }
};

inversion_data &data()
{
    static inversion_data d;
    return d;
}

// Distances, and -1 for a point whose foot lies on an end span extended
// beyond the curve (Open CASCADE keeps to the curve's range).
int invert_all(pcurve *pc, const std::vector<double> &points, double *dist)
{
    const double lo = pc->knots[0], hi = pc->knots[pc->npoints + pc->degree - 2];
    for (int i = 0; i < kPoints; i++) {
        double foot[3], t;
        if (invert_point_on_pcurve(pc, points.data() + 3 * i, 1e-9, foot, &t, dist + i) != 0)
            return -1;
        if (t < lo || t > hi)
            dist[i] = -1.0;
    }
    return 0;
}

// Distances, and -1 for a point where the search fails (a few lie on the
// ellipse's evolute, where the foot is a double root); returns the count of
// failures.
int project_all_ellipse(const conic *e, const std::vector<double> &points, double *dist)
{
    int failed = 0;
    for (int i = 0; i < kPoints; i++) {
        double foot[3], t;
        if (project_point_to_conic(e, points.data() + 3 * i, foot, &t, dist + i) != 0) {
            dist[i] = -1.0;
            failed++;
        }
    }
    return failed;
}

void BM_PcurveInversion_Ours(benchmark::State &state)
{
    inversion_data &d = data();
    const int cold = (int)state.range(0);
    std::vector<double> dist(kPoints);
    for (auto _ : state) {
        if (cold)
            free_pcurve_cache(&d.pc->cache);
        if (invert_all(d.pc, d.near_curve, dist.data()) != 0) {
            state.SkipWithError("inversion failed");
            break;
        }
        benchmark::DoNotOptimize(dist.data());
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)kPoints);
}
BENCHMARK(BM_PcurveInversion_Ours)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_EllipseProjection_Ours(benchmark::State &state)
{
    inversion_data &d = data();
    std::vector<double> dist(kPoints);
    for (auto _ : state) {
        state.counters["failed"] = project_all_ellipse(d.ellipse, d.near_ellipse, dist.data());
        benchmark::DoNotOptimize(dist.data());
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)kPoints);
}
BENCHMARK(BM_EllipseProjection_Ours)->Unit(benchmark::kMillisecond);

#ifdef QX_HAVE_OCCT
void run_reference(benchmark::State &state, occt_projector *p, const std::vector<double> &points,
                   const std::vector<double> &ours)
{
    std::vector<double> dist(kPoints);
    project_occt(p, points.data(), kPoints, dist.data());
    double worst = 0.0;
    int far = 0;
    for (int i = 0; i < kPoints; i++)
        if (ours[i] >= 0.0) {
            worst = std::fmax(worst, std::fabs(dist[i] - ours[i]));
            far += std::fabs(dist[i] - ours[i]) > 1e-8;
        }
    // Points where the two answers differ are counted, not hidden: a
    // perpendicular foot that is not the nearest one shows here.
    state.counters["differ"] = far;
    state.counters["max_abs_diff"] = worst;
    for (auto _ : state) {
        project_occt(p, points.data(), kPoints, dist.data());
        benchmark::DoNotOptimize(dist.data());
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)kPoints);
}

void BM_PcurveInversion_OcctReference(benchmark::State &state)
{
    inversion_data &d = data();
    std::vector<double> ours(kPoints);
    if (invert_all(d.pc, d.near_curve, ours.data()) != 0) {
        state.SkipWithError("inversion failed");
        return;
    }
    occt_projector *p = make_occt_nurbs_projector(d.curve);
    run_reference(state, p, d.near_curve, ours);
    free_occt_projector(p);
}
BENCHMARK(BM_PcurveInversion_OcctReference)->Unit(benchmark::kMillisecond);

void BM_EllipseProjection_OcctReference(benchmark::State &state)
{
    inversion_data &d = data();
    std::vector<double> ours(kPoints);
    project_all_ellipse(d.ellipse, d.near_ellipse, ours.data());
    occt_projector *p = make_occt_ellipse_projector(4.0, 2.0);
    run_reference(state, p, d.near_ellipse, ours);
    free_occt_projector(p);
}
BENCHMARK(BM_EllipseProjection_OcctReference)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

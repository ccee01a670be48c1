// Point projection onto a psurface (bicubic, 10 x 10 poles, polynomial and
// rational) of 100,000 points near it, beside Open CASCADE's
// GeomAPI_ProjectPointOnSurf (set up once, performed per point) on the same
// points when it was found:
// - warm: the iso-curve cache already built, as every projection after the
//   first on a surface finds it;
// - cold: the cache dropped before each projection (1,000 points), so each
//   pays the cache build;
// - the cache build alone.
// A check run first counts the points where the two disagree by more than
// 1e-9 in distance.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/psurface_inversion_data.h"
#include "gco/records/rec_psurface.h"
#include "geometry/entity_ops/surface_projection.h"
#include "gco/records/surface_caches.h"
#include "geometry/kernels/surface_deriv_eval.h"
#include "geometry/kernels/surface_inversion_caches.h"
#ifdef QX_HAVE_OCCT
#include "bench/surface_projection_occt.h"
#endif

namespace {

const int kPoints = 100000;

struct inversion_inputs {
    bench_inversion_surface surface;
    std::vector<double> points[2];  // per rational flag, kPoints x 3
};

psurface *make_inversion_record(const bench_inversion_surface &d, int rational)
{
    const int n = bench_inversion_surface::kPoles, p = bench_inversion_surface::kDegree;
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, p, p, n, n, d.poles.data(), 0.0, d.stored.data(), d.stored.data(), origin, 0, 0,
                           rational, 0, 0, 0, 0);
}

const inversion_inputs &inputs()
{
    static inversion_inputs in = [] {
        inversion_inputs d;
        std::vector<double> uv, h;
        make_inversion_samples(d.surface.range(), kPoints, &uv, &h);
        for (int rational = 0; rational < 2; rational++) {
            psurface *s = make_inversion_record(d.surface, rational);
            std::vector<double> S(9 * (size_t)kPoints);
            eval_psurface_deriv(s, kPoints, uv.data(), S.data());
            for (int i = 0; i < kPoints; i++) {
                const double *q = S.data() + 9 * i;
                double n[3] = {q[4] * q[8] - q[5] * q[7], q[5] * q[6] - q[3] * q[8], q[3] * q[7] - q[4] * q[6]};
                const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                for (int k = 0; k < 3; k++)
                    d.points[rational].push_back(q[k] + h[i] * n[k] / l);
            }
            free_psurface(&s);
        }
        return d;
    }();
    return in;
}

int project_all(psurface *s, const double *points, int n, double *uv, double *dist, int cold)
{
    int failed = 0;
    for (int i = 0; i < n; i++) {
        if (cold)
            free_psurface_cache(&s->cache);
        double out[9];
        if (project_point_to_psurface(points + 3 * i, s, 1e-9, 0, 0, out, uv + 2 * i) != 0) {
            failed++;
            continue;
        }
        const double *X = points + 3 * i;
        dist[i] = std::sqrt((out[0] - X[0]) * (out[0] - X[0]) + (out[1] - X[1]) * (out[1] - X[1]) +
                            (out[2] - X[2]) * (out[2] - X[2]));
    }
    return failed;
}

void BM_PsurfaceProjection_Ours(benchmark::State &state)
{
    const int rational = (int)state.range(0), cold = (int)state.range(1);
    const inversion_inputs &in = inputs();
    psurface *s = make_inversion_record(in.surface, rational);
    const int n = cold ? 1000 : kPoints;
    std::vector<double> uv(2 * (size_t)n), dist((size_t)n);
    if (!cold)
        build_psurface_cache(s);
    int failed = 0;
    for (auto _ : state) {
        failed = project_all(s, in.points[rational].data(), n, uv.data(), dist.data(), cold);
        benchmark::DoNotOptimize(uv.data());
    }
    state.counters["failed"] = failed;
    state.SetItemsProcessed(state.iterations() * (int64_t)n);
    free_psurface(&s);
}
BENCHMARK(BM_PsurfaceProjection_Ours)
    ->ArgNames({"rational", "cold"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_PsurfaceCacheBuild(benchmark::State &state)
{
    psurface *s = make_inversion_record(inputs().surface, (int)state.range(0));
    for (auto _ : state)
        if (build_psurface_cache(s) != 0)
            state.SkipWithError("cache build failed");
    free_psurface(&s);
}
BENCHMARK(BM_PsurfaceCacheBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

#ifdef QX_HAVE_OCCT
void BM_PsurfaceProjection_OpenCascade(benchmark::State &state)
{
    const int rational = (int)state.range(0);
    const inversion_inputs &in = inputs();
    psurface *s = make_inversion_record(in.surface, rational);
    occt_projector *p = make_occt_kind_projector(BENCH_PSURFACE, s);
    std::vector<double> dist((size_t)kPoints);
    int missed = 0;
    for (auto _ : state) {
        missed = occt_kind_project(p, in.points[rational].data(), kPoints, dist.data());
        benchmark::DoNotOptimize(dist.data());
    }
    state.counters["failed"] = missed;
    state.SetItemsProcessed(state.iterations() * (int64_t)kPoints);
    free_occt_kind_projector(p);
    free_psurface(&s);
}
BENCHMARK(BM_PsurfaceProjection_OpenCascade)->ArgNames({"rational"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Counts the points where the two distances differ by more than 1e-9.
void BM_PsurfaceProjection_Agreement(benchmark::State &state)
{
    const int rational = (int)state.range(0);
    const inversion_inputs &in = inputs();
    psurface *s = make_inversion_record(in.surface, rational);
    occt_projector *p = make_occt_kind_projector(BENCH_PSURFACE, s);
    std::vector<double> uv(2 * (size_t)kPoints), ours((size_t)kPoints, -1.0), theirs((size_t)kPoints);
    int differ = 0;
    for (auto _ : state) {
        project_all(s, in.points[rational].data(), kPoints, uv.data(), ours.data(), 0);
        occt_kind_project(p, in.points[rational].data(), kPoints, theirs.data());
        differ = 0;
        for (int i = 0; i < kPoints; i++)
            if (ours[i] < 0.0 || std::fabs(ours[i] - theirs[i]) > 1e-9)
                differ++;
    }
    state.counters["differ"] = differ;
    free_occt_kind_projector(p);
    free_psurface(&s);
}
BENCHMARK(BM_PsurfaceProjection_Agreement)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

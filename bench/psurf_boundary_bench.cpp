// A psurface boundary rewritten through new points (fix_psurf_to_points,
// which every boundary fix of the solid fixer ends with): 20 u knots go
// into a wavy cubic net of 100 x 100 poles, then the first row takes 117
// new points. Beside it Open CASCADE's InsertUKnots on the same net, which
// only inserts; both start from a copy of the net each time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "brep/fix_passes/psurf_boundary_points.h"
#include "gco/records/rec_psurface.h"

#ifdef QX_HAVE_OCCT
#include "bench/psurf_boundary_occt.h"
#endif

namespace {

const int kNet = 100, kKnots = 20;

std::vector<double> bench_net_xyz()
{
    std::vector<double> xyz;
    for (int r = 0; r < kNet; r++)
        for (int c = 0; c < kNet; c++)
            xyz.insert(xyz.end(), {1.0 * c, 1.0 * r, 0.3 * std::sin(0.2 * c) * std::cos(0.15 * r)});
    return xyz;
}

std::vector<double> bench_knots()
{
    std::vector<double> k;
    for (int i = 0; i < kKnots; i++)
        k.push_back(0.37 + i * (kNet - 4.0) / kKnots);
    return k;
}

void BM_FixPsurfToPoints(benchmark::State &state)
{
    const std::vector<double> xyz = bench_net_xyz(), knots = bench_knots();
    std::vector<double> poles, uk, pts, w;
    for (size_t i = 0; i < xyz.size() / 3; i++)
        poles.insert(poles.end(), {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], 1.0});
    for (int i = 0; i < 2; i++)
        uk.push_back(0.0);
    for (int i = 0; i <= kNet - 3; i++)
        uk.push_back(i);
    for (int i = 0; i < 2; i++)
        uk.push_back(kNet - 3.0);
    const double origin[3] = {0, 0, 0};
    psurface *net =
        create_psurface(802, 3, 3, kNet, kNet, poles.data(), 0.0, uk.data(), uk.data(), origin, 0, 0, 0, 0, 0, 0, 0);
    const int n = kNet + kKnots;
    for (int i = 0; i < n; i++)
        pts.insert(pts.end(), {(kNet - 1.0) * i / (n - 1), -0.01, 0.0}), w.push_back(1.0);
    for (auto _ : state) {
        psurface *s = copy_psurface(&net);
        if (fix_psurf_to_points(s, 3, pts.data(), w.data(), n, knots.data(), kKnots) != 0)
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(s->ncols);
        free_psurface(&s);
    }
    free_psurface(&net);
}
BENCHMARK(BM_FixPsurfToPoints)->Unit(benchmark::kMicrosecond);

#ifdef QX_HAVE_OCCT
void BM_OcctInsertUKnots(benchmark::State &state)
{
    const std::vector<double> xyz = bench_net_xyz(), knots = bench_knots();
    occt_net *net = make_occt_net(xyz.data(), kNet);
    for (auto _ : state)
        benchmark::DoNotOptimize(insert_occt_u_knots(net, knots.data(), kKnots));
    free_occt_net(net);
}
BENCHMARK(BM_OcctInsertUKnots)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

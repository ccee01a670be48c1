// Face boundaries for facetting: the snapping tolerances fitted to a
// boundary of 10,000 points (points sorted into cells, not every pair
// compared), its crossings with a 100 x 100 grid, the self-crossing test
// of such a loop, the node status of a 300 x 300 grid against about 10,000
// crossings (indexed by u line once, not scanned per node), and the
// initialisation of a 100-face solid (a prism over a 98-gon, planes and
// straight edges) for facetting.
#include <benchmark/benchmark.h>

#include "bench/prism_solid.h"
#include "brep/check/face_curvelist.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/grid_crossings.h"
#include "brep/facets/grid_nodes.h"
#include "brep/facets/polygon_tests.h"
#include "brep/facets/solid_ogl_init.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A wavy loop of n points round the unit square's centre, inside [0, 1]^2.
std::vector<double> wavy_loop(int n)
{
    std::vector<double> p;
    for (int k = 0; k < n; k++) {
        // The radius stays between 0.35 and 0.45, so coordinates lie within 0.05 to 0.95. The last
        // point is one step short of t = 2 pi, so the first point is not repeated at the end.
        const double t = 2 * QX_PI * k / n, r = 0.4 + 0.05 * std::sin(37 * t);
        p.push_back(0.5 + r * std::cos(t));
        p.push_back(0.5 + r * std::sin(t));
    }
    return p;
}

void BM_FitSnapTolerances(benchmark::State &state)
{
    const int n = int(state.range(0));
    const std::vector<double> p = wavy_loop(n);
    std::vector<int32_t> flags(size_t(n), 1);
    flags[0] = -1;
    for (auto _ : state) {
        // Both tolerances are passed by address, so they are set again in each pass to give every
        // fit the same start values.
        double tu = 0.0001, tv = 0.0001;
        fit_snap_tolerances(p.data(), n, flags.data(), &tu, &tv);
        benchmark::DoNotOptimize(tu + tv);
    }
}
// The tenfold step in size tells the growth apart: near-linear work takes about 10 times as long,
// a comparison of all pairs about 100 times.
BENCHMARK(BM_FitSnapTolerances)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FindGridCrossings(benchmark::State &state)
{
    const int n = int(state.range(0));
    const std::vector<double> loop = wavy_loop(n);
    std::vector<int32_t> flags(size_t(n), 1);
    flags[0] = -1;
    std::vector<double> u(101), v(101);
    // 101 values bound 100 cells of width 0.01, and k = 100 gives exactly 1.0.
    for (int k = 0; k <= 100; k++)
        u[size_t(k)] = v[size_t(k)] = k / 100.0;
    ogl_face f{};
    f.nuvals = f.nvvals = 101;
    // The face only borrows the storage of u and v, so neither vector may be resized or destroyed
    // while f is in use.
    f.uvals = u.data();
    f.vvals = v.data();
    // The buffer and its cap are kept across passes and released once after the loop.
    grid_crossing *x = nullptr;
    int cap = 0;
    for (auto _ : state) {
        // The call gets writable points, so each pass takes a fresh copy to start from the same
        // loop; the copying is part of the measured time.
        std::vector<double> p = loop;
        int nsnapped = 0, count = 0;
        find_grid_crossings(&f, p.data(), n, flags.data(), 0.0001, 0.0001, &x, &cap, &nsnapped, &count);
        benchmark::DoNotOptimize(count);
    }
    std::free(x);
}
BENCHMARK(BM_FindGridCrossings)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PolygonSelfIntersection(benchmark::State &state)
{
    const int n = int(state.range(0));
    const std::vector<double> p = wavy_loop(n);
    for (auto _ : state) {
        int a = 0, b = 0;
        // The angle grows steadily and the radius stays positive, so this loop never crosses
        // itself and no early hit can shorten the search.
        benchmark::DoNotOptimize(find_polygon_self_intersection(p.data(), n, &a, &b));
    }
}
BENCHMARK(BM_PolygonSelfIntersection)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ClassifyGridNodes(benchmark::State &state)
{
    const int n = 20000, lines = 300;
    std::vector<double> p;
    for (int k = 0; k < n; k++) {
        // Each of the 160 waves has 125 points and swings the radius by 0.06, about 18 grid
        // spacings of 1/299, which is what makes the crossings so numerous.
        const double t = 2 * QX_PI * k / n, r = 0.4 + 0.03 * std::sin(160 * t);
        p.push_back(0.5 + r * std::cos(t));
        p.push_back(0.5 + r * std::sin(t));
    }
    std::vector<int32_t> flags(size_t(n), 1);
    flags[0] = -1;
    std::vector<double> u(static_cast<size_t>(lines)), v(static_cast<size_t>(lines));
    for (int k = 0; k < lines; k++)
        u[size_t(k)] = v[size_t(k)] = double(k) / (lines - 1);
    ogl_face f{};
    f.nuvals = f.nvvals = lines;
    f.uvals = u.data();
    f.vvals = v.data();
    grid_crossing *x = nullptr;
    int cap = 0, nsnapped = 0, count = 0;
    // Crossings are found once, outside the timed loop. The classification must get this same p,
    // since the call may have changed its points.
    find_grid_crossings(&f, p.data(), n, flags.data(), 0.0001, 0.0001, &x, &cap, &nsnapped, &count);
    std::vector<node_state> nodes(size_t(lines) * lines);
    for (auto _ : state)
        if (classify_grid_nodes(&f, x, count, p.data(), flags.data(), n, nodes.data()) != 0)
            state.SkipWithError("classification failed");
    state.counters["crossings"] = count;
    std::free(x);
}
BENCHMARK(BM_ClassifyGridNodes)->Unit(benchmark::kMillisecond);

void BM_OglFsurfInit100Faces(benchmark::State &state)
{
    set_default_translator_options();
    // The overrides must follow the reset to defaults, which would otherwise overwrite them.
    translator_options.units_factor = 1.0;
    translator_options.surf_facet_tol = 0.01;
    gco_block s{};
    init_gco_block(&s, 1);
    // 98 side faces and two caps make the 100 faces.
    const int solid = make_prism(s, 98);
    if (solid < 0) {
        state.SkipWithError("prism not made");
        // This early return bypasses the release at the end, so the store is freed here.
        free_gco_block(&s);
        return;
    }
    for (auto _ : state)
        if (ogl_fsurf_init(&s, solid) != 0)
            state.SkipWithError("initialisation failed");
    free_gco_block(&s);
}
BENCHMARK(BM_OglFsurfInit100Faces)->Unit(benchmark::kMillisecond);

}  // namespace

// This defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();

// Ear cutting of random simple polygons with holes (seeded), 100 to 10,000
// points: triangles per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "brep/facets/polygon_triangulation.h"
#include "tests/support/store/random_polygons.h"

// Times hole bridging and ear cutting together on one seeded polygon made before the loop. The
// buffers are made once too; each pass refills uv, joins the holes to the outline and triangulates
// the result.
static void BM_TriangulatePolygonWithHoles(benchmark::State &state)
{
    int points = (int)state.range(0);
    // One ten-point hole per hundred points: 1,000 points give 10 holes with 100 points, leaving
    // 900 for the outline.
    int holes = points / 100, hole_points = 10;
    random_polygon poly = make_random_polygon(42, points - holes * hole_points, holes, hole_points);
    int n = points;
    std::vector<double> uv(2 * ((size_t)n + 2 * poly.nloops));
    std::vector<int32_t> ids((size_t)n + 2 * poly.nloops);
    std::vector<int32_t> tri(3 * (size_t)(n + 2 * poly.nloops));
    long long triangles = 0;
    for (auto _ : state) {
        // bridge_facet_holes gets uv and count to change, so both start afresh in each pass; the
        // copy is timed too.
        std::copy(poly.uv.begin(), poly.uv.end(), uv.begin());
        int count = n, made = 0;
        bridge_facet_holes(poly.nloops, poly.loops.data(), uv.data(), ids.data(), &count);
        triangulate_polygon(tri.data(), &made, (int)tri.size() / 3, count, uv.data(), ids.data());
        benchmark::DoNotOptimize(tri.data());
        triangles += made;
    }
    state.counters["triangles_per_second"] = benchmark::Counter((double)triangles, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TriangulatePolygonWithHoles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

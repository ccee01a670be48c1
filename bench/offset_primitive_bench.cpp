// Offset primitives to B-rep tables: a wavy bicubic base of n by n patches
// (n = 10 to 100) between offsets 0.5 and 2, and a face on a plane whose
// one loop is a closed polygon of 1,000 (and 250, 2,500, 4,000) straight
// Bezier segments, offsets 0 and 2. The work is per patch and per segment,
// so the time per patch and per segment should stay flat. Beside them, Open
// CASCADE's simple thick solid of the same base face
// (offset_primitive_occt.cpp), for scale.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/offset_primitive_occt.h"
#include "brep/primitives/brep_table.h"
#include "brep/primitives/offset_primitive.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"
#include "tests/brep/primitives/offset_fixtures.h"

namespace {

// z = sin(x / 7) cos(y / 9) sampled into the poles of n by n bicubic
// patches of 10 mm: a gently doubly curved sheet.
std::vector<double> wavy_poles(int n)
{
    const int m = 3 * n + 1;
    std::vector<double> poles;
    for (int j = 0; j < m; j++)
        for (int i = 0; i < m; i++) {
            const double x = 10.0 * i / 3, y = 10.0 * j / 3;
            poles.insert(poles.end(), {x, y, 5 * std::sin(x / 70) * std::cos(y / 90), 1});
        }
    return poles;
}

void quiet()
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    g_run_log.progress_file = nullptr;
}

// Converts the primitive once per iteration; us_per_item the time per
// patch or segment.
void time_conversion(benchmark::State &state, brep_test_store &st, int prim, double items)
{
    for (auto _ : state) {
        gco_block table{};
        init_gco_block(&table, -1);
        if (offset_primitive_to_brep(st.block.gco_data, prim, 5e-6, &table) != 0)
            state.SkipWithError("conversion failed");
        free_brep_table(&table);
    }
    state.counters["us_per_item"] =
        benchmark::Counter(items * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_OffsetPatches(benchmark::State &state)
{
    quiet();
    const int n = (int)state.range(0), m = 3 * n + 1;
    brep_test_store st;
    const int base = ofx_psurface(st, 3, 3, m, m, wavy_poles(n), 0);
    time_conversion(state, st, ofx_offset(st, base, 0.5, 2), double(n) * n);
}
BENCHMARK(BM_OffsetPatches)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// The polygon of `segments` corners on the circle of radius 100 as one
// closed degree-1 u,v curve of as many Bezier segments.
pcurve *polygon_curve(int segments)
{
    std::vector<double> pts, knots;
    for (int k = 0; k <= segments; k++) {
        const double a = 2 * QX_PI * (k % segments) / segments;
        pts.insert(pts.end(), {100 * std::cos(a), 100 * std::sin(a), 0, 1});
        knots.push_back(k);
    }
    const double origin[3] = {0, 0, 0}, range[2] = {0, double(segments)};
    return create_pcurve(702, 1, segments + 1, pts.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
}

void BM_OffsetFaceSegments(benchmark::State &state)
{
    quiet();
    const int segments = (int)state.range(0);
    brep_test_store st;
    const int f = ofx_face(st, ofx_plane(st), {{polygon_curve(segments)}});
    time_conversion(state, st, ofx_offset(st, f, 0, 2), segments);
}
BENCHMARK(BM_OffsetFaceSegments)->Arg(250)->Arg(1000)->Arg(2500)->Arg(4000)->Unit(benchmark::kMillisecond);

#ifdef QX_HAVE_OCCT
void BM_OcctThickPatches(benchmark::State &state)
{
    const int n = (int)state.range(0);
    const std::vector<double> poles = wavy_poles(n);
    for (auto _ : state)
        if (!occt_thick_bicubic_face(poles, 3 * n + 1, 1.5))
            state.SkipWithError("no thick solid");
    state.counters["us_per_item"] = benchmark::Counter(
        double(n) * n * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OcctThickPatches)->Arg(10)->Arg(25)->Unit(benchmark::kMillisecond);

void BM_OcctThickPolygon(benchmark::State &state)
{
    const int segments = (int)state.range(0);
    for (auto _ : state)
        if (!occt_thick_polygon_face(segments, 100, 2))
            state.SkipWithError("no thick solid");
    state.counters["us_per_item"] = benchmark::Counter(
        double(segments) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OcctThickPolygon)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();

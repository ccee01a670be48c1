// Polylines appended to one DIMENSION2 record as the symbol readers append
// their outlines (add_polyline_to_dim2): 10,000, 100,000 and 1,000,000
// points of a closed-form spiral into a record that already holds a text
// block and one styled item, whose style every new item takes. The figure
// to read is items_per_second (points), which stays flat when the graphics grow
// geometrically. Open CASCADE's peer makes the same segments as 2D trimmed
// lines (GCE2d_MakeSegment).
#include <benchmark/benchmark.h>

#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/dim2_curves.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#ifdef QX_HAVE_OCCT
long occt_make_polyline_segments(const std::vector<double> &points);
#endif

namespace {

std::vector<double> spiral(int n)
{
    std::vector<double> p(3 * (size_t)n);
    for (int i = 0; i < n; i++) {
        const double t = 0.01 * i;  // radians
        p[3 * i] = (10 + 0.001 * i) * std::cos(t);
        p[3 * i + 1] = (10 + 0.001 * i) * std::sin(t);
        p[3 * i + 2] = 0;
    }
    return p;
}

dimension2 *styled_record()
{
    dimension2 *r = create_dimension2(1);
    const double one[6] = {0, 0, 0, 1, 0, 0};
    add_polyline_to_dim2(r, one, 2);
    r->graphics[0]->colour = 0xff0000;
    r->graphics[0]->line_font = 2;
    return r;
}

void BM_PolylineIntoRecord(benchmark::State &state)
{
    const int n = (int)state.range(0);
    const std::vector<double> points = spiral(n);
    long items = 0;
    for (auto _ : state) {
        dimension2 *r = styled_record();
        add_polyline_to_dim2(r, points.data(), n);
        items = r->ngraphics - 1;
        free_dimension2(&r);
    }
    if (items != n - 1)
        state.SkipWithError("the record did not get one item per segment");
    state.SetItemsProcessed((int64_t)n * state.iterations());
}
BENCHMARK(BM_PolylineIntoRecord)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Arg(1000000);

#ifdef QX_HAVE_OCCT
void BM_OcctPolylineSegments(benchmark::State &state)
{
    const int n = (int)state.range(0);
    const std::vector<double> points = spiral(n);
    long made = 0;
    for (auto _ : state)
        made = occt_make_polyline_segments(points);
    if (made != n - 1)
        state.SkipWithError("Open CASCADE made another number of segments");
    state.SetItemsProcessed((int64_t)n * state.iterations());
}
BENCHMARK(BM_OcctPolylineSegments)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Arg(1000000);
#endif

}  // namespace

BENCHMARK_MAIN();

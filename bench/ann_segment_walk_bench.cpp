// Walks a crosshatch-like drafting object of N lines and N arrows, each
// arrow at the end of its line, through the annotation segment walk as the
// stroking readers call it (lines first, then the arrows alone). The figure
// to read is the time per arrow at 500 and 5,000: the arrows find their
// lines through an index of line ends, so it should not grow with N. The
// runs come from a source of the benchmark's own: NX's enumeration is not
// what is measured.
#include <benchmark/benchmark.h>

#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/dim2_segments.h"

#include <cstring>
#include <vector>

namespace {

// One line run of N segments (hatch-like: parallel lines 2 mm apart, 40 mm
// long) and N arrow runs, one at each line's end.
struct hatch_source {
    int n;
};

int hatch_next(void *context, int, const int mask[4], int *cycle, dim2_ann_run *run)
{
    const int n = static_cast<hatch_source *>(context)->n;
    for (int i = *cycle; i <= n; i++) {
        const int type = i == 0 ? 1 : 4;
        if (!mask[type - 1])
            continue;
        run->ann_data[2] = i;
        run->data_type = type;
        run->form = 1;
        run->segments = type == 1 ? n : 1;
        run->origin[0] = 40.0;           // mm, the line's end
        run->origin[1] = 2.0 * (i - 1);  // mm
        run->extra = 0;
        *cycle = i + 1;
        return 0;
    }
    *cycle = 0;
    return 0;
}

int hatch_line(void *, const dim2_ann_run *, int segment, double ends[4])
{
    const double y = 2.0 * (segment - 1);
    ends[0] = 0, ends[1] = y, ends[2] = 40.0, ends[3] = y;
    return 0;
}

int no_arc(void *, const dim2_ann_run *, int, double angles[2])
{
    angles[0] = angles[1] = 0;
    return 0;
}

int no_text(void *, int, int, char ***)
{
    return 0;
}

void BM_HatchArrowsThroughTheWalk(benchmark::State &state)
{
    hatch_source hatch = {static_cast<int>(state.range(0))};
    const dim2_walk_source source = {hatch_next, hatch_line, no_arc, no_text, &hatch, 0};
    int mpi[100], linked = 0;
    double mpr[70];
    for (int &v : mpi)
        v = 1;
    for (double &v : mpr)
        v = 0;
    mpr[5] = 3.0;  // arrow size, mm
    const int lines[4] = {1, 1, 1, 0}, arrows[4] = {0, 0, 0, 1};
    for (auto _ : state) {
        dimension2 *d = create_dimension2(0);
        double value = 0;
        dr_ug_dim2_ann_data_from(&source, 0, 2, d, lines, mpi, mpr, &value);
        dr_ug_dim2_ann_data_from(&source, 0, 2, d, arrows, mpi, mpr, &value);
        linked = 0;
        for (int i = 0; i < d->nsymbols; i++)
            linked += d->term_symbols[i]->assoc_graphics == i ? 1 : 0;
        free_dimension2(&d);
    }
    state.counters["arrows_linked"] = linked;
    state.counters["time_per_arrow"] = benchmark::Counter(static_cast<double>(hatch.n) * state.iterations(),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HatchArrowsThroughTheWalk)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

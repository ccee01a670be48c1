// Reads a CATIA V4 model of one draft of 20 views holding V4 distance
// annotations, spread evenly over the views' planes, into the GCO store as
// v4read_vo2406 does with the word draft: every annotation finds its view,
// becomes a DIMENSION2 with its texts and lines and gets its realm. The time
// per annotation is the figure to read, at 500 and 2,000 annotations: it is
// to stay flat (the view is found through the plane map, not by a scan of
// the store). Open CASCADE's peer makes the same three lines per
// annotation as 2D trimmed lines (ann_lines_occt.cpp). The progress file
// goes to /dev/null.
#include <benchmark/benchmark.h>

#include "bench/cat_draft_read.h"
#include "tests/support/cat/cat_model_ann_lines.h"

#ifdef QX_HAVE_OCCT
long occt_make_annotation_lines(int annotations);
#endif

namespace {
enum { VIEWS = 20 };

std::string write_model(int annotations)
{
    tmw_model m = tmw_bulk_drafting_model(VIEWS, 1, TMW_AIX);
    int previous = m.master_wsp;
    for (int k = 0; k < annotations; ++k) {
        tmw_annotation a;
        const double x = 40.0 * (k % 100), y = 30.0 * (k / 100);
        a.p1[0] = x, a.p1[1] = y, a.p2[0] = x + 25.4, a.p2[1] = y;
        a.position[0] = x + 12.7, a.position[1] = y + 10;
        a.values = {25.4};
        tmw_ann_lines l;
        l.line1[0] = x, l.line1[1] = y + 10, l.line2[0] = x + 25.4, l.line2[1] = y + 10;
        l.origin1[0] = x, l.origin1[1] = y, l.origin2[0] = x + 25.4, l.origin2[1] = y;
        tmw_element e = tmw_annotation_element("DIM", a, 98, 1, 2 + k % VIEWS, m.form);
        tmw_ann_put_lines(e, a, l, m.form);
        previous = tmw_chain_after(m, previous, e);
    }
    return write_bench_model(m, "qx_annotation_read_bench");
}

long dimensions_in(const gco_block &store)
{
    long n = 0;
    for (int i = 0; i < store.num_ents; ++i)
        n += store.gco_data[i].header && store.gco_data[i].header->entity_type == DIMENSION2 ? 1 : 0;
    return n;
}

void BM_AnnotationRead(benchmark::State &state)
{
    const int annotations = int(state.range(0));
    const std::string path = write_model(annotations);
    if (path.empty()) {
        state.SkipWithError("model file not written");
        return;
    }
    const long dimensions = time_draft_reads(
        state, path,
        [&](const gco_block &store, int r) {
            return r == 0 && dimensions_in(store) == annotations ? annotations : -1L;
        },
        "annotations missing");
    state.counters["dimensions"] = double(dimensions);
    state.counters["per_annotation"] = benchmark::Counter(
        double(annotations), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnnotationRead)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(500)->Arg(2000);

#ifdef QX_HAVE_OCCT
void BM_OcctAnnotationLines(benchmark::State &state)
{
    long made = 0;
    for (auto _ : state)
        made = occt_make_annotation_lines(2000);
    state.counters["lines"] = double(made);
    state.counters["per_annotation"] =
        benchmark::Counter(2000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OcctAnnotationLines)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif
}  // namespace

BENCHMARK_MAIN();

// Part of ann_lines_bench: framed ANSI distance annotations read as the
// drafts reader asks them: the seven counts, the four mask lines, both
// symbols, the frame and its four segments. The figure to read is the time
// per framed annotation at 1,000 and 4,000 of them (linear: the placed texts
// are gathered once per annotation, not once per mask line and segment).
#include <benchmark/benchmark.h>

#include "bench/ann_model_reads.h"
#include "catia4_read/draft_decode/ann_frames.h"
#include "catia4_read/draft_decode/ann_geom_components.h"
#include "catia4_read/draft_decode/ann_masks.h"
#include "catia4_read/draft_decode/ann_symbols.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/reader_entry.h"
#include "frame/log/translator_options.h"
#include "tests/support/cat/cat_model_ann_frames.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string write_framed_model(int count, std::vector<int> *ids)
{
    tmw_model m = one_view_bench_model("FRAMED");
    int previous = 1;
    std::vector<int> at;
    for (int k = 0; k < count; ++k) {
        tmw_annotation a;
        a.standard = 2;
        const double y = 20.0 * k;
        a.p1[1] = a.p2[1] = y;
        a.p2[0] = 25.4;
        a.values = {25.4};
        tmw_ann_lines l;
        l.origin1[1] = l.origin2[1] = y;
        l.line1[1] = l.line2[1] = y + 10;
        tmw_ann_frame f;
        f.code = 1;
        tmw_element e = tmw_annotation_element("DIM", a, 98, 1, m.bpln_number, m.form);
        tmw_ann_put_framed_lines(e, a, l, tmw_ann_symbol_values{}, &f, m.form);
        previous = tmw_chain_after(m, previous, e);
        at.push_back(previous);
    }
    return write_ann_bench_model(m, at, "ann_frames", ids);
}

// Every mask line, symbol and frame segment of one annotation; how many.
int read_marks(int id)
{
    const int context = 1, unused = 0;
    int texts = 0, ext = 0, dim = 0, symbols = 0, frames = 0, geoms = 0, masks = 0, spare = 0, error = 0, got = 0;
    count_ann_components_catia(&context, &id, &texts, &ext, &dim, &symbols, &frames, &geoms, &masks, &spare, &error);
    if (error != 0)
        return 0;
    for (int k = 1; masks > 0 && k <= 4; ++k) {
        int present = 0;
        double xy[6];
        cygamg(&context, &id, &unused, &k, &present, xy, &error);
        got += error == 0 && present ? 1 : 0;
    }
    for (int b = 1; b <= symbols; ++b) {
        int type = 0, colour = 0, inside = 0, font = 0, graphics = 0, kind = 0, number = 0;
        double width = 0, a[4];
        cygayi(&context, &id, &b, &type, &width, &colour, &inside, &font, a, &graphics, &kind, &number, &error);
        got += error == 0 ? 1 : 0;
    }
    for (int i = 1; i <= frames; ++i) {
        int type = 0, contour = 0, inside = 0, texture = 0, segments = 0, text = 0;
        double thickness = 0;
        get_ann_frame_catia(&context, &id, &i, &type, &thickness, &contour, &inside, &texture, &segments, &text,
                            &error);
        for (int j = 1; error == 0 && j <= segments; ++j) {
            int kind = 0;
            double xy[6];
            get_ann_frame_segment_catia(&context, &id, &i, &j, &kind, xy, &error);
            got += error == 0 ? 1 : 0;
        }
    }
    return got;
}

void BM_FramedAnnotations(benchmark::State &state)
{
    // Four mask lines, two symbols and four frame segments each.
    time_annotation_reads(state, write_framed_model, read_marks, 10, "marks", "marks missing");
}
BENCHMARK(BM_FramedAnnotations)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1000)->Arg(4000);

}  // namespace

// Decodes the lines of 10,000 distance annotations of a CATIA V4 model as
// the drafts reader asks them: the dimension-line count, every component
// through cygadk, the extension-line count and every extension line through
// get_ext_line_component_catia. The figures to read are the time and the
// sub-record copies per annotation (the decode cache shares one copy of each
// sub-record among all the calls about one element; arg 1 forgets the cache
// before every annotation, to show a cold start). Open CASCADE's peer makes the same
// three segments per annotation as 2D trimmed lines (ann_lines_occt.cpp).
// A second benchmark reads simple texts of 10 items placed by their layout, a
// third distance dimensions of 10 text items placed on their dimension line.
#include <benchmark/benchmark.h>

#include "bench/ann_model_reads.h"
#include "catia4_read/draft_decode/ann_chain_counts.h"
#include "catia4_read/draft_decode/ann_texts.h"
#include "catia4_read/draft_decode/dim_line_components.h"
#include "catia4_read/draft_decode/draft_span.h"
#include "catia4_read/draft_decode/ext_lines.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/reader_entry.h"
#include "frame/log/translator_options.h"
#include "tests/support/cat/cat_model_ann_lines.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef QX_HAVE_OCCT
long occt_make_annotation_lines(int annotations);
#endif

namespace {
enum { ANNOTATIONS = 10000 };

// A model of `count` distance annotations of 25.4 mm, each measured
// between two points 25.4 mm apart with its line 10 mm above them, dressed
// by `dress` when given; the element ids of its annotations go out.
std::string write_distances(int count, const char *title, const char *stem, void (*dress)(tmw_annotation *),
                            std::vector<int> *ids)
{
    tmw_model m = one_view_bench_model(title);
    std::vector<int> at;
    int previous = 1;
    for (int k = 0; k < count; ++k) {
        tmw_annotation a;
        const double x = 40.0 * (k % 100), y = 30.0 * (k / 100);  // mm
        a.p1[0] = x, a.p1[1] = y, a.p2[0] = x + 25.4, a.p2[1] = y;
        a.position[0] = x + 12.7, a.position[1] = y + 10;
        a.values = {25.4};
        if (dress)
            dress(&a);
        tmw_ann_lines l;
        l.line1[0] = x, l.line1[1] = y + 10, l.line2[0] = x + 25.4, l.line2[1] = y + 10;
        l.origin1[0] = x, l.origin1[1] = y, l.origin2[0] = x + 25.4, l.origin2[1] = y;
        tmw_element e = tmw_annotation_element("DIM", a, 98, 1, m.bpln_number, m.form);
        tmw_ann_put_lines(e, a, l, m.form);
        previous = tmw_chain_after(m, previous, e);
        at.push_back(previous);
    }
    return write_ann_bench_model(m, at, stem, ids);
}

// The model, and the element ids of its annotations.
std::string write_model(int count, std::vector<int> *ids)
{
    return write_distances(count, "ANNOTATION LINES", "ann_lines", nullptr, ids);
}

// Every line of one annotation; the number of lines read.
int read_lines(int id)
{
    const int offset = (id - 1) * 8, model = 1;
    int n = 0, got = 0;
    if (count_ann_dim_line_components_catia(offset, &n) == 0)
        for (int b = 1; b <= n; ++b) {
            int kind = 0, colour = 0, texture = 0, plot = 0, error = 0;
            double thickness = 0.2, xy[6];
            cygadk(&model, &id, &b, &kind, &thickness, &colour, &texture, &plot, xy, &error);
            got += error == 0 ? 1 : 0;
        }
    if (count_ann_ext_lines_catia(offset, &n) == 0)
        for (int b = 1; b <= n; ++b) {
            int line = 0, colour = 0, texture = 0, plot = 0, error = 0;
            double thickness = 0.2, xy[6];
            get_ext_line_component_catia(&model, &id, &b, &line, &thickness, &colour, &texture, &plot, xy, &error);
            got += error == 0 ? 1 : 0;
        }
    return got;
}

void BM_AnnotationLines(benchmark::State &state)
{
    const bool cold = state.range(0) == 1;
    std::vector<int> ids;
    const std::string path = write_model(ANNOTATIONS, &ids);
    set_default_translator_options();
    char title[CAT_TITLE_SIZE] = "";
    if (path.empty() || open_cat_model("MODEL   ", title, path.c_str(), 1) != 0) {
        state.SkipWithError("model not written or not opened");
        return;
    }
    long lines = 0, copies = 0;
    for (auto _ : state) {
        const long before = draft_span_copies();
        lines = 0;
        for (int id : ids) {
            if (cold)
                forget_draft_decode_cache();
            lines += read_lines(id);
        }
        copies = draft_span_copies() - before;
    }
    close_cat_model(title);
    remove(path.c_str());
    // A dimension line and two extension lines each.
    if (lines != 3L * ANNOTATIONS)
        state.SkipWithError("lines missing");
    state.counters["lines"] = double(lines);
    state.counters["copies_per_annotation"] = double(copies) / ANNOTATIONS;
    state.counters["per_annotation"] = benchmark::Counter(
        double(ANNOTATIONS), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnnotationLines)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1);

// Simple texts of 10 items on 5 lines each, every text read with its
// place on its line: the time per annotation is to stay flat as their
// number grows.
std::string write_text_model(int count, std::vector<int> *ids)
{
    tmw_model m = one_view_bench_model("ANNOTATION TEXTS");
    std::vector<int> at;
    int previous = 1;
    for (int k = 0; k < count; ++k) {
        tmw_annotation a;
        a.type = 9;
        a.angle = 0.1 * (k % 30);
        a.position[0] = 40.0 * (k % 100), a.position[1] = 30.0 * (k / 100);
        a.symbols = 0;
        tmw_ann_text_layout t;
        t.lines.clear();
        for (int n = 0; n < 10; ++n)
            a.texts.push_back({9, 1, "TEXT" + std::to_string(n)});
        for (int line = 0; line < 5; ++line)
            t.lines.push_back({2 * line + 1, 2 * line + 2});
        tmw_element e = tmw_annotation_element("TEXT", a, 98, 2, m.bpln_number, m.form);
        tmw_ann_put_text_layout(e, a, t, m.form);
        previous = tmw_chain_after(m, previous, e);
        at.push_back(previous);
    }
    return write_ann_bench_model(m, at, "ann_texts", ids);
}

// Reads `items` texts of every annotation of the model through the text
// interface, `count` annotations written by `write`.
void read_texts(benchmark::State &state, std::string (*write)(int, std::vector<int> *), int items)
{
    auto texts_of = [items](int id) {
        long got = 0;
        for (int k = 1; k <= items; ++k) {
            const int context = 1;
            ann_text_desc t;
            int status = 0;
            get_ann_text_catia(&context, &id, &k, &t, &status);
            got += status == 0 ? 1 : 0;
        }
        return got;
    };
    time_annotation_reads(state, write, texts_of, items, "texts", "texts missing");
}

void BM_AnnotationTexts(benchmark::State &state)
{
    read_texts(state, write_text_model, 10);
}
BENCHMARK(BM_AnnotationTexts)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1000)->Arg(4000);

// Distance dimensions of 10 text items each: the value with its upper and
// lower tolerance, and seven user texts around it, every item
// placed on the dimension line through the text interface. The items of one
// annotation share what the placer gathers, so the time per annotation is
// to stay flat as their number grows.
enum { DIM_ITEMS = 10 };

// The value with a tolerance of +-0.1 mm, and one user text of each kind
// the value's own line holds.
void add_ten_items(tmw_annotation *a)
{
    a->formats = {tmw_ann_format{0.1, 1, 1, 0, 1}};
    a->tolerances = {{1, 1, 0.1}, {1, 2, -0.1}};
    const int kinds[DIM_ITEMS - 3] = {2, 3, 4, 5, 6, 10, 11};
    for (int n = 0; n < DIM_ITEMS - 3; ++n)
        a->texts.push_back({kinds[n], 1, "T" + std::to_string(n)});
}

std::string write_dimension_model(int count, std::vector<int> *ids)
{
    return write_distances(count, "DIMENSION TEXTS", "dim_texts", add_ten_items, ids);
}

void BM_DimensionTexts(benchmark::State &state)
{
    read_texts(state, write_dimension_model, DIM_ITEMS);
}
BENCHMARK(BM_DimensionTexts)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1000)->Arg(4000);

#ifdef QX_HAVE_OCCT
void BM_OcctAnnotationLines(benchmark::State &state)
{
    long made = 0;
    for (auto _ : state)
        made = occt_make_annotation_lines(ANNOTATIONS);
    state.counters["lines"] = double(made);
    state.counters["per_annotation"] = benchmark::Counter(
        double(ANNOTATIONS), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OcctAnnotationLines)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif
}  // namespace

BENCHMARK_MAIN();

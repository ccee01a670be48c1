// NX dimensions read by stroking as the reader's object loop reads them:
// each dimension of a part through RD_dimension2_stroke_UG into the next
// entry of a store, its lines, arrows and rendered text made into one
// DIMENSION2 record, which is freed again before the next round. Parts of
// 2,000 and 4,000 horizontal dimensions in model space (each over its own
// line), and of as many PMI horizontal dimensions; dimensions per second,
// which stays flat when the read is linear.
// Also the layout of a re-oriented dimension's texts (sorted by height,
// rows and lines found, placed in the box) on 10,000 and 20,000 texts:
// texts per second stays flat when the layout is n log n.
#include <benchmark/benchmark.h>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_read/core/dimension_stroking.h"
#include "nx_read/stroking/dim2_reorient.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstring>
#include <vector>

namespace {

std::vector<tag_t> dimensions_part(int n)
{
    UF_terminate();
    UF_initialize();
    tag_t part = NULL_TAG;
    UF_PART_new("dimension_stroke_bench.prt", 1, &part);
    std::vector<tag_t> dims;
    for (int i = 0; i < n; i++) {
        const double x = (double)(i % 50) * 60, y = (double)(i / 50) * 30;
        UF_CURVE_line_t l = {{x, y, 0}, {x + 20 + (i % 7), y, 0}};
        tag_t line = NULL_TAG, dim = NULL_TAG;
        UF_CURVE_create_line(&l, &line);
        UF_DRF_object_t a, b;
        UF_DRF_init_object_structure(&a);
        UF_DRF_init_object_structure(&b);
        a.object_tag = b.object_tag = line;
        a.object_assoc_type = b.object_assoc_type = UF_DRF_end_point;
        a.object_assoc_modifier = 1;
        b.object_assoc_modifier = 2;
        double at[3] = {x + 10, y + 10, 0};
        if (UF_DRF_create_horizontal_dim(&a, &b, nullptr, at, &dim) == 0)
            dims.push_back(dim);
    }
    return dims;
}

// Strokes every dimension of `dims` into one entry, each record freed
// after it.
void stroke_dimensions(benchmark::State &state, const std::vector<tag_t> &dims)
{
    gco_block store;
    init_gco_block(&store, 5);
    expand_gco_block(&store, 1);
    long graphics = 0;
    for (auto _ : state) {
        for (tag_t d : dims) {
            int index = 0;
            if (RD_dimension2_stroke_UG(d, 1, store.gco_data, &index) != 0)
                state.SkipWithError("a dimension was not read");
            dimension2 *record = static_cast<dimension2 *>(store.gco_data[0].entity);
            graphics += record ? record->ngraphics : 0;
            free_dimension2(&record);
            store.gco_data[0].entity = nullptr;
        }
    }
    benchmark::DoNotOptimize(graphics);
    state.counters["dims/s"] = benchmark::Counter((double)dims.size(), benchmark::Counter::kIsIterationInvariantRate);
    free_gco_block(&store);
    UF_terminate();
}

void BM_StrokeDimensions(benchmark::State &state)
{
    set_default_translator_options();
    g_run_log.progress_debug_enabled = 0;
    g_run_log.progress_info_enabled = 0;
    stroke_dimensions(state, dimensions_part((int)state.range(0)));
}
BENCHMARK(BM_StrokeDimensions)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// PMI horizontal dimensions of 20 mm on the XY plane, as the PMI example's:
// two extension lines, the dimension line with an arrowhead at each end
// and the value text "20", shown in the Top view.
std::vector<tag_t> pmi_dimensions_part(int n)
{
    UF_terminate();
    UF_initialize();
    tag_t part = NULL_TAG;
    UF_PART_new("dimension_stroke_pmi_bench.prt", 1, &part);
    const tag_t top = nx_open::find_modeling_view(part, "Top").tag;
    std::vector<tag_t> dims;
    for (int i = 0; i < n; i++) {
        const double x = (double)(i % 50) * 60, y = (double)(i / 50) * 30;
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_LINEAR_DIMENSION, NULL_TAG);
        b.data.measurement_method = nx_open::PMI_METHOD_HORIZONTAL;
        b.data.origin[0] = x + 10, b.data.origin[1] = y - 5;
        b.data.views = {top};
        b.data.texts = {"20"};
        b.data.value = 20;
        const double ends[3][4] = {{x, y, x, y - 6}, {x, y - 5, x + 20, y - 5}, {x + 20, y, x + 20, y - 6}};
        for (const auto &e : ends) {
            nx_open::pmi_line_component c;
            c.start[0] = e[0], c.start[1] = e[1], c.end[0] = e[2], c.end[1] = e[3];
            b.data.line_components.push_back(c);
        }
        b.data.arrow_components = {{0, {x, y - 5, 0}, 3.14159265358979323846}, {0, {x + 20, y - 5, 0}, 0}};
        dims.push_back(nx_open::commit(b));
        nx_open::destroy(b);
    }
    return dims;
}

void BM_StrokePmiDimensions(benchmark::State &state)
{
    set_default_translator_options();
    g_run_log.progress_debug_enabled = 0;
    g_run_log.progress_info_enabled = 0;
    stroke_dimensions(state, pmi_dimensions_part((int)state.range(0)));
}
BENCHMARK(BM_StrokePmiDimensions)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// Texts in rows of five on lines 4 units apart (text height 2.5), each
// row's texts in falling x.
void BM_ReorientedTextLayout(benchmark::State &state)
{
    set_default_translator_options();
    g_run_log.progress_debug_enabled = 0;
    g_run_log.progress_info_enabled = 0;
    const int n = (int)state.range(0);
    const double h = 2.5, corner[3] = {0, 0, 0};
    std::vector<UF_DRF_draft_aid_text_info_t> texts((size_t)n);
    char line[] = "12.5";
    char *lines[1] = {line};
    for (int i = 0; i < n; i++) {
        UF_DRF_draft_aid_text_info_t &t = texts[(size_t)i];
        std::memset(&t, 0, sizeof t);
        t.num_lines = 1;
        t.text = lines;
        t.height = h;
        t.aspect_ratio = 1;
    }
    dimension2 *record = create_dimension2(1);
    for (auto _ : state) {
        for (int i = 0; i < n; i++) {
            texts[(size_t)i].origin[0] = 10.0 * (4 - i % 5);
            texts[(size_t)i].origin[1] = -4.0 * (i / 5);
        }
        dim2_reorient ro;
        dim2_analyse_texts(texts.data(), n, h, corner, &ro.layout);
        ro.dim_extents[5] = 100;
        dim2_place_texts(&ro, record, texts.data(), n, h, 0);
        benchmark::DoNotOptimize(texts[0].origin[0]);
    }
    state.counters["texts/s"] = benchmark::Counter((double)n, benchmark::Counter::kIsIterationInvariantRate);
    free_dimension2(&record);
}
BENCHMARK(BM_ReorientedTextLayout)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

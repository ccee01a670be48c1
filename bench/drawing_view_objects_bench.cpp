// A drawing of 4 member views over a stand-in NX part of 10,000 and 20,000
// lines: process_drawing_view_objects_UG gives each view its bit string
// over the store (one entry per line, every line shown), timed per line,
// which should not grow with the count. Beside it
// (drawing_view_objects_occt.cpp), Open CASCADE's packed integer maps of
// the same shown ids per view. Peak memory is the process's resident peak.
#include <benchmark/benchmark.h>

#include "bench/line_part.h"
#include "bench/peak_rss.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/views/drawing_read.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/support/nx/nx_part_builder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int VIEWS = 4;

struct bench_part {
    tag_t drawing = NULL_TAG;
    std::vector<tag_t> lines, views;
    std::vector<std::string> names;
};

// The part stays loaded as display part; its lines on layer 1, an A3
// drawing (mm) holding four copies of Front.
bool write_part(int lines, bench_part *out)
{
    const double along[3] = {0, 0, 10};
    if (!bench_build_line_part("/tmp/qx_drawing_view_objects_bench.prt", lines, along, &out->lines))
        return false;
    UF_DRAW_info_t a3{};
    a3.size[0] = 420, a3.size[1] = 297;
    a3.drawing_scale = 1, a3.drawing_units = 1, a3.projection_angle = 2;
    if (UF_DRAW_create_drawing("SHT1", &a3, &out->drawing) != 0)
        return false;
    UF_DRAW_view_info_t info;
    UF_DRAW_initialize_view_info(&info);
    for (int v = 0; v < VIEWS; ++v) {
        std::string name = "F" + std::to_string(v);
        tag_t base = NULL_TAG, member = NULL_TAG;
        const double ref[2] = {100.0 + 50 * v, 150};  // mm on the sheet
        char member_name[UF_OBJ_NAME_BUFSIZE] = "";
        if (uc6450("Front", name.c_str(), 0, 0) != 0 || UF_VIEW_ask_tag_of_view_name(name.c_str(), &base) != 0 ||
            UF_DRAW_import_view_nocheck(out->drawing, base, ref, &info, &member) != 0 ||
            UF_OBJ_ask_name(member, member_name) != 0)
            return false;
        out->views.push_back(member);
        out->names.push_back(member_name);
    }
    return true;
}

// One entry per line, then the VIEW entries of the drawing's views.
bool fill_store(const bench_part &p, gco_block *store)
{
    init_gco_block(store, 5);
    if (reserve_gco_entries(store, (int)p.lines.size()) != 0)
        return false;
    for (tag_t line : p.lines) {
        int id = add_gco_entry(store);
        store->gco_data[id].header = create_entity_header(HEADER_FIELDS, STRING, 1, 'm', 'y', 'y', 'n');
        store->gco_data[id].he_id = (int32_t)line;
    }
    for (int v = 0; v < VIEWS; ++v) {
        tag_t view = p.views[v];
        if (Read_drawing_view_UG("SHT1", p.drawing, 2, p.names[v].c_str(), &view, store) != 0)
            return false;
    }
    return true;
}

void BM_DrawingViewObjects(benchmark::State &state)
{
    reset_run_log_state();
    FILE *sink = fopen("/dev/null", "w");
    g_run_log.progress_file = sink;
    g_run_log.screen_print_enabled = 0;
    set_default_translator_options();
    bench_part p;
    gco_block store;
    if (!write_part(int(state.range(0)), &p) || !fill_store(p, &store)) {
        state.SkipWithError("part not written");
        return;
    }
    for (auto _ : state)
        for (int v = 0; v < VIEWS; ++v)
            process_drawing_view_objects_UG(&store, p.views[v], p.names[v].c_str(), p.drawing, 2);
    state.counters["entries"] = store.num_ents;
    state.counters["views"] = VIEWS;
    state.SetItemsProcessed(state.iterations() * int64_t(p.lines.size()));
    state.counters["peak_rss_MB"] = bench_peak_rss_mb();
    free_gco_block(&store);
    g_run_log.progress_file = nullptr;
    fclose(sink);
    nx_test_reset();
}

}  // namespace

BENCHMARK(BM_DrawingViewObjects)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();

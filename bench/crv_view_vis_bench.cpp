// The view-dependent portions of 10,000 model curves (strings, arcs and
// B-spline pcurves in turn) in a drawing of 6 views: three views clip the
// depth through the middle of the curves, one erases every tenth curve, and
// every third curve hides a range in every view. Each curve is sampled and
// taken into each view as the entity dispatch does before writing it.
#include <benchmark/benchmark.h>

#include "catia4_write/file/write_state.h"
#include "catia4_write/entities/draft_writer.h"
#include "catia4_write/entities/view_visibility.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The setup assumes six views: the first three are clipped and v % 3 picks one of three
// orientations, so views v and v + 3 look the same way and differ in depth limits.
const int k_views = 6;

// Appends at num_ents without checking capacity, so the store must already be expanded to hold the
// entry. The other pointers, attributes among them, start out null.
void add_entry(gco_block *store, int type, void *record)
{
    const int i = store->num_ents;
    gco_data &e = store->gco_data[i];
    e = gco_data{i, -1, nullptr, nullptr, nullptr, record};
    e.header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'n');
    store->num_ents = i + 1;
}

// Lays the curves on a grid 10 apart, 100 to a row: k = 257 is a pcurve at x = 570, y = 20. Every
// shape extends in z, so a depth limit can cut it.
void add_curve(gco_block *store, int k)
{
    const double x = double(k % 100) * 10.0, y = double(k / 100) * 10.0;
    switch (k % 3) {
    case 0: {
        const double p[15] = {x, y, -50, x + 2, y + 1, -20, x + 4, y, 0, x + 6, y + 1, 20, x + 8, y, 50};
        add_entry(store, STRING, create_string(301, 5, p, 304));
        break;
    }
    case 1: {
        // The orientation stands the arc in the xz plane, so it rises in z instead of lying flat
        // at z = 0.
        const double c[3] = {x, y, 0}, orient[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
        add_entry(store, CONIC, create_conic(200, c, 40.0, 0.2, 2.8, orient));
        break;
    }
    default: {
        double poles[8 * 4];
        for (int j = 0; j < 8; j++) {
            poles[4 * j] = x + j;
            poles[4 * j + 1] = y + std::sin(j);
            // Poles are x, y, z and weight; z climbs from -60 to 59 in steps of 17.
            poles[4 * j + 2] = -60.0 + 17.0 * j;
            poles[4 * j + 3] = 1.0;
        }
        add_entry(store, PCURVE, create_pcurve(700, 3, 8, poles));
        break;
    }
    }
    // The test matches case 0, so the strings are the curves with a hidden range. The int32 cells
    // cannot carry 0.3 and 0.6; these are written afterwards as doubles into the attribute just
    // appended, at count - 1.
    if (k % 3 == 0) {
        const int32_t cells[8] = {-1, 0, 0, 0, 0, 0, 1, 0};
        attributes **list = &store->gco_data[store->num_ents - 1].attributes;
        append_attribute(list, ATTR_DISPLAY_RECORD, 'k', "DISPLAY", 'i', 8, cells);
        (*list)->items[(*list)->count - 1].values[2].d = 0.3;
        (*list)->items[(*list)->count - 1].values[4].d = 0.6;
    }
}

// Drawing 0, views 1 to 6, then the curves.
void make_drawing_store(gco_block *store, int curves, cat_draft_view_item items[k_views + 1])
{
    init_gco_block(store, 5);
    expand_gco_block(store, curves + k_views + 1);
    // The drawing names its views before they exist; indices 1 to 6 hold only because the views
    // are appended straight after it.
    int32_t ids[k_views];
    for (int v = 0; v < k_views; v++)
        ids[v] = v + 1;
    add_entry(store, DRAWING,
              create_drawing(1000, "SHEET1", 1, 1.0, 0.0, 0.0, 1189.0, 841.0, 1.0, k_views, ids, 0, nullptr, 0, nullptr,
                             0, 0));
    items[0] = {0, 1, 1, 10};
    const double turns[3][9] = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1, 0, -1, 0}, {0, 1, 0, 0, 0, 1, 1, 0, 0}};
    for (int v = 0; v < k_views; v++) {
        const bool clipped = v < 3;
        add_entry(store, VIEW,
                  create_view(1600, "VIEW", v + 1, 0, 0.0, 0.0, 400.0, 300.0, clipped ? -10.0 : -1e9,
                              clipped ? 30.0 : 1e9, 0.5, 0.5, 100.0, 100.0, turns[v % 3], 0, nullptr, 0, nullptr));
        items[v + 1] = {v + 1, v + 1, v + 2, 100 + v};
    }
    // The last view erases every tenth curve.
    const int nbits = curves + k_views + 1;
    attributes *mask = create_attributes(1900, 1, ATTR_VIEW_VIS_BITMASK, 'k', "VIEW ENT VIS BITMASK", 'i', 2, nbits, 0);
    unsigned char *bits = static_cast<unsigned char *>(malloc(size_t(nbits + 7) / 8));
    memset(bits, 0xFF, size_t(nbits + 7) / 8);
    // Bits run from the high end of each byte, and a cleared bit erases its entry. Curve 0 is
    // entry 7, so byte 0 becomes 0xFE; entry 17 clears 0x40 in byte 2.
    for (int i = k_views + 1; i < nbits; i += 10)
        bits[i / 8] &= (unsigned char)~(0x80u >> (i % 8));
    mask->items[0].values[1].p = bits;
    store->gco_data[k_views].attributes = mask;
    for (int k = 0; k < curves; k++)
        add_curve(store, k);
}

void BM_CurveViewPortions(benchmark::State &state)
{
    const int curves = int(state.range(0));
    gco_block store;
    cat_draft_view_item items[k_views + 1];
    make_drawing_store(&store, curves, items);
    cat_draft_views list{k_views + 1, items};
    cat_draft_views *lists[1] = {&list};
    FILE *null_log = fopen("/dev/null", "w");
    g_run_log.progress_file = null_log;
    cat_write_state *ws = create_cat_write_state();
    long portions = 0;
    for (auto _ : state) {
        // Restarted in each pass, so the counter reports one pass over the curves, whatever the
        // iteration count.
        portions = 0;
        for (int id = k_views + 1; id < store.num_ents; id++) {
            build_crv_view_vis(ws, store.gco_data, store.num_ents, id, 1, lists);
            portions += ws->crv_vis_size / CAT_CRV_VIS_ITEM;
        }
        benchmark::DoNotOptimize(portions);
    }
    state.counters["portions"] = double(portions);
    free_cat_write_state(&ws);
    // The global log must let go of the stream before it is closed.
    g_run_log.progress_file = nullptr;
    fclose(null_log);
    free_gco_block(&store);
}

BENCHMARK(BM_CurveViewPortions)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

// A benchmark's drawing: a new part with drawing SHEET1 (A0, millimetres)
// and member views placed 100 mm apart on a grid of five, each with its
// VIEW entry in the store, the progress going to /dev/null.
#ifndef QX_BENCH_DRAWING_SHEET_FIXTURE_H
#define QX_BENCH_DRAWING_SHEET_FIXTURE_H

#include "bench/store_entries.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

struct bench_sheet {
    FILE *sink = nullptr;
    std::string file;
    tag_t sheet = NULL_TAG;
    int drawing_id = -1;
};

// Views V0 … V<views - 1> (model views V<v>_D), numbered from 1. With
// `framed` each VIEW entry also carries its 100 mm square, scale 0.5, its
// model origin at its placement and an identity matrix.
inline void bench_open_sheet(gco_block *store, const char *stem, int views, bool framed, bench_sheet *s)
{
    s->sink = fopen("/dev/null", "w");
    g_run_log.progress_file = s->sink;
    nx_test_reset();
    UF_initialize();
    tag_t part = NULL_TAG;
    s->file = std::string("/tmp/") + stem + "_" + std::to_string(rand()) + ".prt";
    UF_PART_new(s->file.c_str(), 1, &part);
    UF_DRAW_info_t a0{};
    a0.size[0] = 1189, a0.size[1] = 841, a0.drawing_scale = 1, a0.drawing_units = 1, a0.projection_angle = 1;
    UF_DRAW_create_drawing("SHEET1", &a0, &s->sheet);

    init_gco_block(store, 1);
    drawing *dr = create_drawing(0);
    free(dr->name);
    dr->name = strdup("SHEET1");
    s->drawing_id = bench_append(store, DRAWING, dr, 'n');
    store->gco_data[s->drawing_id].tg_id = (int32_t)s->sheet;
    for (int v = 0; v < views; v++) {
        const std::string name = "V" + std::to_string(v);
        uc6450("", (name + "_D").c_str(), 0, 0);
        tag_t model_view = NULL_TAG, placed = NULL_TAG;
        UF_VIEW_ask_tag_of_view_name((name + "_D").c_str(), &model_view);
        UF_DRAW_view_info_t info;
        UF_DRAW_initialize_view_info(&info);
        const double at[2] = {100.0 * (v % 5) + 50, 100.0 * (v / 5) + 50};
        UF_DRAW_import_view_nocheck(s->sheet, model_view, at, &info, &placed);
        view *vw = create_view(0);
        free(vw->name);
        vw->name = strdup(name.c_str());
        vw->number = v + 1;
        if (framed) {
            vw->extents.min_extent = {100.0 * (v % 5), 100.0 * (v / 5)};
            vw->extents.max_extent = {100.0 * (v % 5) + 100, 100.0 * (v / 5) + 100};
            vw->scale = {0.5, 0.5};
            vw->model_origin = {at[0], at[1]};
            for (int r = 0; r < 3; r++)
                for (int c = 0; c < 3; c++)
                    vw->model_to_draw[r][c] = r == c;
        }
        const int id = bench_append(store, VIEW, vw, 'n');
        store->gco_data[id].tg_id = (int32_t)placed;
    }
}

inline void bench_close_sheet(gco_block *store, bench_sheet *s)
{
    g_run_log.progress_file = nullptr;
    fclose(s->sink);
    nx_test_reset();
    free_gco_block(store);
    std::remove(s->file.c_str());
}

#endif

// A drawing "SHEET1" in the store and in NX with member views of store
// views, for the tests of datums placed on drawings. Lengths are
// millimetres.
#ifndef QX_TESTS_NX_WRITE_DIMENSIONS_DRAWING_FIXTURE_H
#define QX_TESTS_NX_WRITE_DIMENSIONS_DRAWING_FIXTURE_H

#include "tests/nx_write/dimensions/dim_writer_fixture.h"

#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "nx_write/dimensions/drawing_view_map.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdlib>
#include <cstring>
#include <vector>

class DrawingTest : public DimWriterTest {
protected:
    tag_t sheet = NULL_TAG;
    int drawing_id = -1;

    // A drawing "SHEET1" in the store and in NX; the NX drawing holds a
    // member view of each modelling view named, placed in turn.
    void make_drawing(const std::vector<const char *> &member_views)
    {
        UF_DRAW_info_t a3{};
        a3.size[0] = 420, a3.size[1] = 297, a3.drawing_scale = 1, a3.drawing_units = 1, a3.projection_angle = 1;
        ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET1", &a3, &sheet));
        double x = 50;
        for (const char *name : member_views) {
            ASSERT_EQ(0, uc6450("", name, 0, 0)) << name;
            tag_t v = NULL_TAG, placed = NULL_TAG;
            ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name(name, &v));
            UF_DRAW_view_info_t info;
            ASSERT_EQ(0, UF_DRAW_initialize_view_info(&info));
            const double at[2] = {x, 100};
            ASSERT_EQ(0, UF_DRAW_import_view_nocheck(sheet, v, at, &info, &placed)) << name;
            x += 60;
        }
        drawing *d = create_drawing(0);
        free(d->name);
        d->name = strdup("SHEET1");
        drawing_id = add(DRAWING, d);
        store_.gco_data[drawing_id].tg_id = (int32_t)sheet;
    }
    // A store view of the name and picture number, its rectangle on the
    // drawing from (x0, y0) to (x1, y1).
    int add_view(const char *name, int number, double x0 = 0, double y0 = 0, double x1 = 0, double y1 = 0)
    {
        view *v = create_view(0);
        free(v->name);
        v->name = strdup(name);
        v->number = number;
        v->extents.min_extent = {x0, y0};
        v->extents.max_extent = {x1, y1};
        v->scale = {1, 1};
        return add(VIEW, v);
    }
    std::vector<int> views_of_drawing()
    {
        int *list = nullptr, n = -1;
        get_drawing_views_ug(store_.gco_data, store_.num_ents, drawing_id, &list, &n);
        std::vector<int> out(list, list + (n > 0 ? n : 0));
        free(list);
        return out;
    }
};

#endif

// A new part with drawings and views made in code: views of a number on
// a drawing, view-space lines written to NX, masks that erase entries, and
// the view an object depends in.
#ifndef QX_TESTS_NX_WRITE_DRAWINGS_VIEW_FIXTURE_H
#define QX_TESTS_NX_WRITE_DRAWINGS_VIEW_FIXTURE_H

#include "tests/nx_write/core/session/writer_fixture.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_view.h"

class ViewPassTest : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        nx_writer.proj_angle = 1;
        open_new_part();
    }
    // A view of the number on the drawing; rows of model_to_draw; scale
    // and model origin on the sheet (mm).
    int add_view(const char *name, int number, int drawing_id, const double rows[9], double scale, double ox, double oy)
    {
        view *v =
            create_view(1600, name, number, drawing_id, 10.0, 10.0, 200.0, 150.0, -100.0, 100.0, scale, scale, ox, oy,
                        rows, 0, static_cast<const uint16_t *>(nullptr), 0, static_cast<const uint16_t *>(nullptr));
        return add(VIEW, v, 256);
    }
    // The view's mask erases every entry up to `count`.
    void erase_all(int view_id, int count)
    {
        void *mask = calloc(static_cast<size_t>(count + 8) / 8, 1);
        ASSERT_EQ(add_view_mask_attribute(store_.gco_data, view_id, count, mask), 0);
    }
    // A written view-space line of the view number.
    int add_view_line(const double a[3], const double b[3], int number)
    {
        int id = add_line(a, b, 2);
        store_.gco_data[id].header->realm = 'v';
        store_.gco_data[id].header->realm_id = number;
        UF_CURVE_line_t l;
        memcpy(l.start_point, a, sizeof l.start_point);
        memcpy(l.end_point, b, sizeof l.end_point);
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        store_.gco_data[id].tg_id = static_cast<int32_t>(t);
        return id;
    }
    // A model line written to NX (mm).
    int add_model_line(const double a[3], const double b[3])
    {
        int id = add_line(a, b, 1);
        UF_CURVE_line_t l;
        memcpy(l.start_point, a, sizeof l.start_point);
        memcpy(l.end_point, b, sizeof l.end_point);
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        store_.gco_data[id].tg_id = static_cast<int32_t>(t);
        return id;
    }
    // One "ENT VIS ATTR" of the entry: view number, stretch (segment and
    // parameter at each end), font, thickness (tenths of a mm).
    void add_vis_attr(int id, int view_number, int s0, double p0, int s1, double p1, int font, int thickness = -1)
    {
        const int32_t row[8] = {view_number, s0, 0, s1, 0, font, thickness, -1};
        attributes **list = &store_.gco_data[id].attributes;
        ASSERT_EQ(append_attribute(list, 2, 'k', "ENT VIS ATTR", 'i', 8, row), 0);
        gco_attr_cell *cells = (*list)->items[(*list)->count - 1].values;
        cells[2].d = p0;  // the parameters are doubles in their 8-byte cells
        cells[4].d = p1;
    }
    // The view-dependent edits of an object in the named view: (start,
    // end, font) each.
    std::vector<UF_VIEW_vde_data_t> edits_in(tag_t object, const char *view_name)
    {
        std::vector<UF_VIEW_vde_data_t> out;
        tag_t v = NULL_TAG;
        if (UF_VIEW_ask_tag_of_view_name(view_name, &v) != 0)
            return out;
        int n = 0;
        UF_VIEW_vde_data_p_t d = nullptr;
        if (UF_VIEW_ask_vde_data(object, &n, &d) != 0)
            return out;
        for (int k = 0; k < n; k++)
            if (d[k].view_tag == v)
                out.push_back(d[k]);
        UF_free(d);
        return out;
    }
    std::string dependent_view(tag_t t)
    {
        int dep = 0;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        uc6409(t, &dep, name);
        return dep ? name : "";
    }
};

#endif

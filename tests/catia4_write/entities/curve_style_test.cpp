// Entity writers of points and curves: layers and show states from the
// entity header, and the line type and thickness of the entity's visual
// attribute.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/entities/curve_writer.h"
#include "catia4_write/entities/point_writers.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"

#include <cmath>

namespace {
// INDEX bytes 10 to 15 of an element.
std::string entry_bytes(cat_write_state *ws, int element)
{
    // Word 2 * element - 1 of CAT_T3 holds the entry's position in the INDEX, counted in 8-byte
    // units from 1. Position 5 starts at byte 32, so the read begins at byte 42. In the result
    // b[0] is entry byte 10 and b[5] is byte 15.
    unsigned char word[4];
    cat_read_word(&ws->work[CAT_T3], nullptr, 2 * int64_t(element) - 1, word);
    int64_t index = get_cat_word(word);
    std::string b(6, '\0');
    cat_work_read(&ws->work[CAT_T5], (index - 1) * 8 + 10, &b[0], 6);
    return b;
}
}  // namespace

TEST_F(CatWriteTest, CurvesAndPointsTakeLayerShowAndLineStyle)
{
    test_store store;
    const double s = std::sqrt(0.5);
    // A quarter of the unit circle as a rational curve of degree 2. The poles carry their weight
    // as fourth value and are already multiplied by it: the middle one is (1, 1, 0) with weight s.
    // Three poles of degree 2 take 2 + 3 - 1 = 4 knots.
    const double poles[] = {1, 0, 0, 1, s, s, 0, s, 0, 1, 0, 1}, knots[] = {0, 0, 1, 1};
    const double origin[3] = {0, 0, 0}, range[2] = {0, 1};
    int arc = store.add(PCURVE, create_pcurve(702, 2, 3, poles, knots, origin, 1, range, 0, 1, 0, 0, 0), 12, 'n');
    int styled = store.add(POINT, create_point(100, 1.0, 2.0, 3.0), 3);
    // Visual attributes: a row for one view only (not taken), then the
    // entity's row with font 5 and width 7.
    const int32_t view_row[8] = {4, 0, 0, 0, 0, 2, 3, 0}, whole_row[8] = {-1, 0, 0, 0, 0, 5, 7, 0};
    int plain = store.add(POINT, create_point(100, 0.0, 0.0, 0.0), 3);
    ASSERT_EQ(0, add_int_arr_attribute(store.entries.data(), styled, 2, "ENT_VIS_ATTR", 8, view_row));
    ASSERT_EQ(0, add_int_arr_attribute(store.entries.data(), styled, 2, "ENT_VIS_ATTR", 8, whole_row));
    ASSERT_EQ(0, add_int_arr_attribute(store.entries.data(), plain, 2, "ENT_VIS_ATTR", 8, view_row));
    cwf_model m = model("c.model");
    // The checks run in this callback because they need the write state it is given. They use
    // EXPECT, since an ASSERT returns void and would not compile in a lambda that returns int.
    m.writes = [&](cat_write_state *ws) {
        int model = 1, element = 0;
        EXPECT_EQ(0, wr_curve_catia(ws, &model, store.at(arc), 1, &element));
        std::string e = entry_bytes(ws, element);
        EXPECT_EQ(12, uint8_t(e[0]));
        EXPECT_EQ(0x23, uint8_t(e[2]));
        int p = 0, q = 0;
        EXPECT_EQ(0, wr_point_catia(ws, &model, store.at(styled), &p));
        EXPECT_EQ(0, set_line_style_catia(ws, &model, &p, store.entries.data(), int(store.entries.size()), styled));
        e = entry_bytes(ws, p);
        EXPECT_EQ(8, uint8_t(e[4]));
        EXPECT_EQ(0x10, uint8_t(e[5]));
        EXPECT_EQ(0, wr_point_catia(ws, &model, store.at(plain), &q));
        // This point has just the row for one view, so setting its line style must leave bytes 10
        // to 15 as the point writer left them.
        std::string before = entry_bytes(ws, q);
        EXPECT_EQ(0, set_line_style_catia(ws, &model, &q, store.entries.data(), int(store.entries.size()), plain));
        EXPECT_EQ(before, entry_bytes(ws, q));
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    // From 2 up the thickness is (width + 1) / 2 + 1 in whole numbers: 7 gives 5 and 8 gives 4 + 1
    // = 5. Width 1 is an exception with 1, and zero or negative widths give 2.
    struct {
        int width, thickness;
    } widths[] = {{1, 1}, {0, 2}, {-3, 2}, {2, 2}, {3, 3}, {4, 3}, {5, 4}, {6, 4}, {7, 5}, {8, 5}, {9, 6}};
    for (const auto &w : widths)
        EXPECT_EQ(w.thickness, cat_width_thickness(w.width)) << w.width;
}

// Drawing and view curves as 2D elements: the shown and hidden ranges of a
// curve from its display attributes, the 2D writers of strings, conics and
// pcurves (mirrored conics, an ellipse whose minor axis is the longer, too
// short curves), the line style from the attributes and the thickness of a
// line density.
#include "tests/catia4_write/drawing_fixtures.h"

#include "catia4_write/elements/dimension_elements.h"
#include "catia4_write/entities/view_curves_2d.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes_numbered.h"

#include <cmath>

namespace {

const double k_vc2_pi = 3.141592653589793;

struct vc2_range {
    int hidden;
    double start, end;
};

std::vector<vc2_range> vc2_ranges(cat_write_state *ws, test_store &s, int view, int id)
{
    int32_t *flags = nullptr;
    double *ranges = nullptr;
    calc_view_vis_ranges(ws, view, s.entries.data(), id, &flags, &ranges);
    std::vector<vc2_range> out;
    for (int k = 0; flags && k < flags[0]; ++k)
        out.push_back({flags[1 + k], ranges[2 * k], ranges[2 * k + 1]});
    free(flags);
    free(ranges);
    return out;
}

std::vector<double> vc2_values(cat_write_state *ws, int element, int count)
{
    const std::string rec = written_record(ws, element);
    std::vector<double> out;
    for (int k = 0; k < count; ++k)
        out.push_back(model_double(rec, 24 + 8 * size_t(k)));
    return out;
}

}  // namespace

class ViewCurves2D : public CatWriteTest {};

TEST_F(ViewCurves2D, RangesOfACurveInAView)
{
    const double third = 1.0 / 3.0;
    struct {
        const char *what;
        std::vector<std::array<double, 4>> rows;  // view, start, end, font
        std::vector<vc2_range> want;
    } cases[] = {
        {"no rows", {}, {{0, 0, 1}}},
        {"rows of another view", {{2, 0.2, 0.4, 0}}, {{0, 0, 1}}},
        {"middle third hidden", {{1, third, 2 * third, 0}}, {{0, 0, third}, {1, third, 2 * third}, {0, 2 * third, 1}}},
        {"whole curve hidden", {{1, 0, 1, 0}}, {{1, 0, 1}}},
        {"first row past the end", {{1, 1.2, 1.5, 0}}, {{0, 0, 1}}},
        {"a font never hides", {{1, 0.2, 0.4, 3}}, {{0, 0, 1}}},
        {"two ranges",
         {{1, 0.1, 0.2, 0}, {1, 0.5, 0.6, 0}},
         {{0, 0, 0.1}, {1, 0.1, 0.2}, {0, 0.2, 0.5}, {1, 0.5, 0.6}, {0, 0.6, 1}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        test_store s;
        const int id = s.add(STRING, create_string(302, 0.0, 0.0, 0.0, 30.0, 0.0, 0.0, 304), 0, 'y');
        for (const auto &r : c.rows)
            dwf_display_row(s, id, int(r[0]), r[1], r[2], int(r[3]));
        cat_write_state *ws = create_cat_write_state();
        const std::vector<vc2_range> got = vc2_ranges(ws, s, 1, id);
        free_cat_write_state(&ws);
        ASSERT_EQ(c.want.size(), got.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(c.want[k].hidden, got[k].hidden) << k;
            EXPECT_NEAR(c.want[k].start, got[k].start, 1e-12) << k;
            EXPECT_NEAR(c.want[k].end, got[k].end, 1e-12) << k;
        }
    }
    // An arc from 0 to 3 rad hidden from 1 to 2.
    test_store s;
    const double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int arc = s.add(CONIC, create_conic(200, centre, 5.0, 0.0, 3.0, orient));
    dwf_display_row(s, arc, -1, 1.0, 2.0, 0);
    cat_write_state *ws = create_cat_write_state();
    const std::vector<vc2_range> got = vc2_ranges(ws, s, -1, arc);
    free_cat_write_state(&ws);
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ(1, got[1].hidden);
    EXPECT_DOUBLE_EQ(2.0, got[1].end);
    EXPECT_DOUBLE_EQ(3.0, got[2].end);
}

TEST_F(ViewCurves2D, ConicsStringsAndPcurvesAsWritten)
{
    cwf_model m = model("curves2d.model");
    m.writes = [&](cat_write_state *ws) {
        int model_number = 1, element = 0;
        const double M = translator_options.model_dimension;
        // A two-point string shorter than the model's resolution.
        string *tiny = create_string(302, 0.0, 0.0, 0.0, 1e-8 * M, 0.0, 0.0, 304);
        EXPECT_EQ(CAT_2D_TOO_SHORT, wr_str_2d_catia(ws, &model_number, tiny, 0.0, 1.0, &element));
        EXPECT_EQ(CAT_2D_NOT_WRITTEN, element);
        free_string(&tiny);
        // A line cut to its second half.
        string *line = create_string(302, 0.0, 5.0, 0.0, 10.0, 5.0, 0.0, 304);
        EXPECT_EQ(0, wr_str_2d_catia(ws, &model_number, line, 0.5, 1.0, &element));
        const std::vector<double> l = vc2_values(ws, element, 5);
        EXPECT_NEAR(5.0, l[3], 1e-12);
        EXPECT_NEAR(10.0, l[4], 1e-12);
        free_string(&line);
        // An arc whose normal is -z: its range mirrored.
        const double centre[3] = {1, 2, 0};
        const double down[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
        conic *arc = create_conic(200, centre, 3.0, 0.5, 1.5, down);
        EXPECT_EQ(0, wr_circle_2d_catia(ws, &model_number, arc, &element));
        const std::vector<double> a = vc2_values(ws, element, 5);
        const double to_rad = 3.141592654 / 180.0, to_deg = 57.29577951308232;
        EXPECT_NEAR((2 * k_vc2_pi - 1.5) * to_deg * to_rad, a[3], 1e-9);
        EXPECT_NEAR((2 * k_vc2_pi - 0.5) * to_deg * to_rad, a[4], 1e-9);
        EXPECT_NEAR(1.0, a[0], 1e-12);
        EXPECT_NEAR(-2.0, a[1], 1e-12);
        free_conic(&arc);
        // An ellipse whose minor axis is the longer: the axes exchanged, the
        // axis a quarter turn on and the range a quarter turn back.
        const double up[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        conic *tall = create_conic(204, centre, 0.0, 4.0, 8.0, 0.5, 2.0, up);
        EXPECT_EQ(0, wr_ellipse_2d_catia(ws, &model_number, tall, &element));
        const std::vector<double> e = vc2_values(ws, element, 7);
        EXPECT_NEAR(8.0, e[3], 1e-12);
        EXPECT_NEAR(std::sqrt(1.0 - 0.25), e[0], 1e-12);
        EXPECT_NEAR(k_vc2_pi / 2, e[4], 1e-12);
        EXPECT_NEAR(0.5 - k_vc2_pi / 2, e[5], 1e-12);
        EXPECT_NEAR(2.0 - k_vc2_pi / 2, e[6], 1e-12);
        // The point of the tall ellipse at its own parameter 1 lies on the
        // written one at 1 - pi/2.
        const double t = 1.0 - k_vc2_pi / 2;
        EXPECT_NEAR(1.0 + 4.0 * std::cos(1.0),
                    1.0 + 8.0 * std::cos(t) * std::cos(e[4]) - 4.0 * std::sin(t) * std::sin(e[4]), 1e-9);
        free_conic(&tall);
        // A pcurve of a form no writer knows.
        pcurve *odd = create_pcurve(-1);
        odd->form = 'q';
        element = 77;
        EXPECT_EQ(-1, wr_pcurve_2d_catia(ws, &model_number, odd, &element));
        EXPECT_EQ(77, element);
        free_pcurve(&odd);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
}

TEST_F(ViewCurves2D, LineStyleAndDensity)
{
    struct {
        int density;
        int thickness;
        double width;
    } densities[] = {{0, 3, -1}, {1, 2, 0.2}, {3, 1, 0.1}, {2, 3, 0.4}, {7, 3, 0.4}};
    for (const auto &d : densities) {
        double width = -1;
        EXPECT_EQ(d.thickness, map_line_density_catia(d.density, &width)) << d.density;
        EXPECT_DOUBLE_EQ(d.width, width) << d.density;
    }
    test_store s;
    const int plain = s.add(STRING, create_string(302, 0.0, 0.0, 0.0, 30.0, 0.0, 0.0, 304));
    const int styled = s.add(STRING, create_string(302, 0.0, 5.0, 0.0, 30.0, 5.0, 0.0, 304));
    dwf_display_row(s, styled, 3, 0.1, 0.2, 0);
    dwf_display_row(s, styled, 4, 0.0, 0.0, 3, 7);
    dwf_display_row(s, styled, 5, 0.0, 0.0, 2, 1);
    cwf_model m = model("style.model");
    m.writes = [&](cat_write_state *ws) {
        int model_number = 1;
        for (int id : {plain, styled}) {
            int element = 0;
            EXPECT_EQ(0, wr_str_2d_catia(ws, &model_number, static_cast<string *>(s.entries[size_t(id)].entity), 0.0,
                                         1.0, &element));
            EXPECT_EQ(0, set_vis_attr_style_catia(ws, &model_number, &element, s.entries.data(), 1, id));
            const std::string rec = written_record(ws, element);
            const std::string e = written_entry(ws, be32(rec, 0));
            // Line type 1 and width 2 by default; the first row with a font
            // (font 3, width 7) sets type and thickness class 5.
            EXPECT_EQ(id == plain ? 2 : 8, uint8_t(e[14])) << id;
            EXPECT_EQ(id == plain ? 0 : (map_font_catia(3) - 1) * 16, uint8_t(e[15]) & 0xF0) << id;
        }
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
}

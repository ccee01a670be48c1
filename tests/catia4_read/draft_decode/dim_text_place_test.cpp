// The placement of a dimension's value, tolerance and chamfer texts: the
// item codes, the centre of each box against the line the text refers to,
// the reading direction and angle, stacked items and refused text numbers.
#include "catia4_read/draft_decode/ann_value_readers.h"
#include "catia4_read/draft_decode/dim_line_desc.h"
#include "catia4_read/draft_decode/dim_text_place.h"
#include "catia4_read/draft_decode/draft_span.h"
#include "frame/log/translator_options.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_ann_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const double k_h = 3.5;  // the value height of these models, mm

class DimTextPlaceTest : public AnnModelTest {
protected:
    void SetUp() override
    {
        AnnModelTest::SetUp();
        saved_ = translator_options;
        translator_options.pt_assoc = 0;
        translator_options.units_factor = 1.0;
    }
    void TearDown() override
    {
        translator_options = saved_;
        AnnModelTest::TearDown();
    }
    struct placed {
        int rc = 0, dual = -1;
        ann_text_desc t = {};
    };
    static placed place(int offset, int number)
    {
        placed p;
        p.rc = place_ann_dim_text_catia(offset, number, &p.t, &p.dual);
        return p;
    }
    static std::string chars(const placed &p) { return std::string(p.t.chars, size_t(p.t.count)); }
    // Width of n characters of height h (mm).
    static double width(int n, double h) { return n * 0.7285714 * h + (n - 1) * 0.2 * h; }
    // The line the text refers to: its middle and its normal's side.
    static void reference(int offset, double mid[2])
    {
        int plot = 0;
        double xy[6] = {0, 0, 0, 0, 0, 0};
        ASSERT_EQ(0, get_text_reference_line_catia(offset, 1, &plot, xy));
        mid[0] = (xy[0] + xy[2]) / 2;
        mid[1] = (xy[1] + xy[3]) / 2;
    }

    translator_option_state saved_;
};

TEST_F(DimTextPlaceTest, ValueTextSitsCentredAboveItsLineReadingLeftToRight)
{
    struct row {
        const char *what;
        double p1[2], p2[2];
        double turn_deg;  // the whole annotation turned about the origin
        double angle_deg;
    };
    const row rows[] = {
        {"left to right", {0, 0}, {25.4, 0}, 0, 0},
        {"right to left", {25.4, 0}, {0, 0}, 0, 0},
        {"turned by 37 degrees", {0, 0}, {25.4, 0}, 37, 37},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        tmw_model m = base_model();
        tmw_annotation a = distance();
        const double rad = r.turn_deg * 3.141592653589793 / 180, c = std::cos(rad), s = std::sin(rad);
        // The dimension line 10 mm off the measured points, its text along it.
        tmw_ann_lines l;
        const double ends[4][2] = {{r.p1[0], 0}, {r.p2[0], 0}, {r.p1[0], 10}, {r.p2[0], 10}};
        double *to[4] = {l.origin1, l.origin2, l.line1, l.line2};
        for (int j = 0; j < 4; ++j) {
            to[j][0] = c * ends[j][0] - s * ends[j][1];
            to[j][1] = s * ends[j][0] + c * ends[j][1];
        }
        a.p1[0] = l.origin1[0], a.p1[1] = l.origin1[1];
        a.p2[0] = l.origin2[0], a.p2[1] = l.origin2[1];
        a.angle = rad;
        l.orientation = 1, l.orientation_mode = 3;
        tmw_element e = tmw_annotation_element("DIM", a, 98, 1, m.bpln_number, m.form);
        tmw_ann_put_lines(e, a, l, m.form);
        const int at = tmw_chain_after(m, 1, e);
        load(m);
        const placed p = place(offset_of(m, at), 1);
        ASSERT_EQ(0, p.rc);
        EXPECT_EQ("25.4", chars(p));
        EXPECT_EQ(1, p.t.type_code);
        EXPECT_EQ(0, p.dual);
        EXPECT_STREQ("DSUS", p.t.font);
        EXPECT_NEAR(k_h, p.t.metrics[1], 1e-6);
        EXPECT_NEAR(width(4, k_h), p.t.metrics[0], 1e-5);
        EXPECT_NEAR(r.angle_deg, p.t.metrics[4], 1e-6);
        EXPECT_GE(p.t.metrics[4], 0);
        EXPECT_LT(p.t.metrics[4], 360);
        double mid[2];
        reference(offset_of(m, at), mid);
        // Half the text height above the middle of the line, on the text's up side.
        EXPECT_NEAR(mid[0] - s * k_h / 2, p.t.positions[0], 1e-6) << p.t.positions[0] << " " << p.t.positions[1];
        EXPECT_NEAR(mid[1] + c * k_h / 2, p.t.positions[1], 1e-6) << p.t.positions[0] << " " << p.t.positions[1];
    }
}

// Tolerances stand beside the value, raised and lowered by 0.75 of their
// height; the fraction's numerator and denominator share one centre; the
// chamfer sign keeps its code for the placer and reads as 17 through the
// interface; a text number past the block is refused.
TEST_F(DimTextPlaceTest, TolerancesFractionsAndSignsTakeTheirRowPlaces)
{
    tmw_model m = base_model();
    const tmw_ann_lines l;  // the line at y = 10 from x = 0 to 25.4
    auto put = [&](tmw_annotation a) {
        a.p2[0] = 25.4;
        tmw_element e = tmw_annotation_element("DIM", a, 98, 1, m.bpln_number, m.form);
        tmw_ann_put_lines(e, a, l, m.form);
        return tmw_chain_after(m, 1, e);
    };
    tmw_annotation tol = distance();
    tol.formats = {tmw_ann_format{0.1, 1, 1, 0, 1}};
    tol.tolerances = {{1, 1, 0.1}, {1, 2, -0.1}};
    const int toleranced = put(tol);
    tmw_annotation frac = distance();
    frac.values = {2.5};
    frac.formats = {tmw_ann_format{16, 1, 2, 0, 1}};
    const int fraction = put(frac);
    tmw_annotation cham = distance();
    cham.type = 6;
    cham.values = {1.5, 2};
    cham.formats = {tmw_ann_format{0.1, 1, 1, 0, 1}, tmw_ann_format{0.1, 1, 1, 0, 1}};
    const int chamfer = put(cham);
    load(m);

    const double ht = 0.7 * k_h, wv = width(4, k_h), wt = width(4, ht);
    const double block = wv + wt, lift = (2.5 * ht + 0.1) / 2;  // block width and half height, mm
    const double start = 12.7 - block / 2;
    struct row {
        const char *what;
        int number, code;
        const char *chars;
        double x, y;
    } rows[] = {
        {"value", 1, 1, "25.4", start + wv / 2, 10 + lift},
        {"upper tolerance", 2, 2, "+0.1", start + wv + wt / 2, 10 + lift + 0.75 * ht},
        {"lower tolerance", 3, 3, "-0.1", start + wv + wt / 2, 10 + lift - 0.75 * ht},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        const placed p = place(offset_of(m, toleranced), r.number);
        ASSERT_EQ(0, p.rc);
        EXPECT_EQ(r.code, p.t.type_code);
        EXPECT_EQ(r.chars, chars(p));
        EXPECT_NEAR(r.x, p.t.positions[0], 1e-5);
        EXPECT_NEAR(r.y, p.t.positions[1], 1e-5);
        EXPECT_EQ(0.0, p.t.metrics[4]);
    }

    const placed whole = place(offset_of(m, fraction), 1), upper = place(offset_of(m, fraction), 2),
                 lower = place(offset_of(m, fraction), 3);
    ASSERT_EQ(0, whole.rc);
    ASSERT_EQ(0, upper.rc);
    ASSERT_EQ(0, lower.rc);
    EXPECT_EQ(401, upper.t.type_code);
    EXPECT_EQ(501, lower.t.type_code);
    EXPECT_NEAR(upper.t.positions[0], lower.t.positions[0], 1e-9);
    EXPECT_NEAR(whole.t.positions[0] + width(1, k_h) / 2 + upper.t.metrics[0] / 2, upper.t.positions[0], 1e-5);
    EXPECT_NEAR(1.5 * k_h, upper.t.positions[1] - lower.t.positions[1], 1e-5);

    const placed sign = place(offset_of(m, chamfer), 3);
    ASSERT_EQ(0, sign.rc);
    EXPECT_EQ(117, sign.t.type_code);
    EXPECT_EQ(0, sign.dual);
    const int context = 1, element = id_of(m, chamfer);
    for (int number : {1, 2, 3, 4}) {
        SCOPED_TRACE(number);
        ann_text_desc t = {};
        int status = -1;
        get_ann_text_catia(&context, &element, &number, &t, &status);
        EXPECT_EQ(number <= 3 ? 0 : 1994, status);
        if (number == 3) {
            EXPECT_EQ(17, t.type_code);
        }
    }
    // Once one item is placed the others come without a new read.
    place(offset_of(m, toleranced), 1);
    const long copies = draft_span_copies();
    for (int number : {2, 3, 1})
        EXPECT_EQ(0, place(offset_of(m, toleranced), number).rc);
    EXPECT_EQ(copies, draft_span_copies());
    EXPECT_NE(0, place(offset_of(m, toleranced), 4).rc);
    EXPECT_NE(0, place(offset_of(m, toleranced), 0).rc);
}

// A text above the value is centred over it and sets the value's pen to
// the default; a side text comes first in the row, the value after it and
// the side gap.
TEST_F(DimTextPlaceTest, TextsAboveAndBesideTheValueKeepTheirPlaceInTheRow)
{
    tmw_model m = base_model();
    const tmw_ann_lines l;
    auto put = [&](const std::vector<tmw_ann_text> &texts) {
        tmw_annotation a = distance();
        a.texts = texts;
        tmw_element e = tmw_annotation_element("DIM", a, 98, 1, m.bpln_number, m.form);
        tmw_ann_put_lines(e, a, l, m.form);
        return tmw_chain_after(m, 1, e);
    };
    const int with_above = put({{2, 1, "NOTE"}});
    const int with_side = put({{10, 1, "AB"}});
    load(m);

    const placed value = place(offset_of(m, with_above), 1), above = place(offset_of(m, with_above), 2);
    ASSERT_EQ(0, value.rc);
    ASSERT_EQ(0, above.rc);
    EXPECT_EQ(9, above.t.type_code);
    EXPECT_EQ("NOTE", chars(above));
    EXPECT_NEAR(value.t.positions[0], above.t.positions[0], 1e-5);
    EXPECT_GT(above.t.positions[1] - above.t.metrics[1] / 2, value.t.positions[1] + value.t.metrics[1] / 2);
    EXPECT_EQ(0, above.t.colour);
    EXPECT_NEAR(0.2, above.t.thickness, 1e-12);  // ISO default pen, mm

    const placed side = place(offset_of(m, with_side), 2), first = place(offset_of(m, with_side), 1);
    ASSERT_EQ(0, side.rc);
    ASSERT_EQ(0, first.rc);
    const placed &v = first.t.type_code == 1 ? first : side, &t = first.t.type_code == 1 ? side : first;
    EXPECT_EQ(15, t.t.type_code);
    EXPECT_EQ("AB", chars(t));
    float gap = 0, side_gap = 0, shift = 0;
    int group = 0;
    ASSERT_EQ(0, get_ann_text_spacing_catia(offset_of(m, with_side), &gap, &side_gap, &shift, &group));
    EXPECT_NEAR(t.t.positions[0] + t.t.metrics[0] / 2 + side_gap, v.t.positions[0] - v.t.metrics[0] / 2, 1e-5);
    EXPECT_NEAR(t.t.positions[1], v.t.positions[1], 1e-9);
}

}  // namespace

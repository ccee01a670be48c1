// Description values of dimension lines read where the annotation's type
// and standard put them, the text orientation, the text reference line and
// the text angle that follows from them, and the text leader's refusal.
#include "catia4_read/draft_decode/dim_line_desc.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_ann_lines.h"

#include <cmath>

namespace {
// Rounded about 4e-10 above the true value, so an expected angle of up to a half turn still fits
// the 1e-9 tolerance used below.
const double k_desc_pi = 3.141592654;
}

class DimLineDescTest : public AnnModelTest {
protected:
    // Returns the element's place in the model, which the tests turn into an address with
    // offset_of. The element and its line description have to be built from the same annotation
    // and the same m.form.
    static int add_lines(tmw_model &m, const tmw_annotation &a, const tmw_ann_lines &l)
    {
        tmw_element e = tmw_annotation_element("ANN", a, 98, 1, m.bpln_number, m.form);
        tmw_ann_put_lines(e, a, l, m.form);
        return tmw_chain_after(m, 1, e);
    }
};

TEST_F(DimLineDescTest, PlainDistanceReadsOverrunThicknessAndColourByStandard)
{
    // No link, secondary component or leader: E = F(5), thickness F(27)
    // (F(26) under ANSI), colour H(5), every other value 0.
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_model m = base_model(form);
        tmw_ann_cells c;
        // Cells 26 and 27 hold different thicknesses, so reading the other standard's cell fails:
        // the ISO distance must give 0.35 and the ANSI one 0.7 from the same cells.
        c.f = {{5, 2.5}, {26, 0.7}, {27, 0.35}};
        c.h = {{5, 6}};
        const int iso = add_cells(m, distance(1), c);
        const int ansi = add_cells(m, distance(2), c);
        load(m);
        for (int at : {iso, ansi}) {
            dim_line_desc d;
            ASSERT_EQ(0, get_dim_line_desc_catia(offset_of(m, at), 0, 0, 1, &d));
            EXPECT_NEAR(2.5, d.e, 1e-6);
            EXPECT_NEAR(at == iso ? 0.35 : 0.7, d.thickness, 1e-6);
            EXPECT_EQ(6, d.colour);
            EXPECT_EQ(1, d.texture);
            EXPECT_EQ(0, d.o);
            EXPECT_EQ(0.0, d.l1);
            EXPECT_EQ(0.0, d.l2);
            EXPECT_EQ(0.0, d.a1);
        }
        // Drops the loaded model's state before the next form's model is loaded.
        reset_cat_state();
    }
}

TEST_F(DimLineDescTest, SecondaryLengthIsAPlaceholderWithoutLengths)
{
    tmw_model m = base_model();
    tmw_ann_lines l;
    // The length 4 differs from the placeholder 1.0, so the two calls below, which differ only in
    // their last argument, can be told apart. The angle and the along flag are read in both cases.
    l.secondary = 2, l.secondary_length = 4, l.secondary_angle = 0.25, l.secondary_along = 1;
    const int at = add_lines(m, distance(), l);
    load(m);
    dim_line_desc with, without;
    ASSERT_EQ(0, get_dim_line_desc_catia(offset_of(m, at), 2, 0, 1, &with));
    ASSERT_EQ(0, get_dim_line_desc_catia(offset_of(m, at), 2, 0, 0, &without));
    EXPECT_NEAR(4, with.l2, 1e-6);
    EXPECT_EQ(1.0, without.l2);
    EXPECT_NEAR(0.25, with.a2, 1e-12);
    EXPECT_EQ(1, with.o);
}

TEST_F(DimLineDescTest, TextAngleFollowsOrientationAndReferenceLine)
{
    // The line angle ignores drawing direction: (25, 10) to (0, 10) gives 0, not pi, and a line
    // drawn downwards gives pi/2. On top of it code 1 adds nothing, and codes 2 and 4 add a
    // quarter turn, so code 4 on a vertical line gives pi. Code 5 takes the explicit angle, added
    // to the line's in mode 3 (pi/6 + 0.3) and alone in mode 1 (0.3).
    struct row {
        const char *what;
        double x1, y1, x2, y2;
        int code, mode;
        double explicit_angle, line, text;
    } rows[] = {
        {"horizontal, code 2", 0, 10, 25, 10, 2, 0, 0, 0, k_desc_pi / 2},
        {"horizontal, code 2, mode 3", 0, 10, 25, 10, 2, 3, 0, 0, k_desc_pi / 2},
        {"drawn to -x", 25, 10, 0, 10, 1, 3, 0, 0, 0},
        {"vertical drawn downwards", 5, 30, 5, 10, 1, 3, 0, k_desc_pi / 2, k_desc_pi / 2},
        {"at pi/6, code 5, mode 3", 0, 0, std::cos(k_desc_pi / 6) * 20, std::sin(k_desc_pi / 6) * 20, 5, 3, 0.3,
         k_desc_pi / 6, k_desc_pi / 6 + 0.3},
        {"at pi/6, code 5, other mode", 0, 0, std::cos(k_desc_pi / 6) * 20, std::sin(k_desc_pi / 6) * 20, 5, 1, 0.3,
         k_desc_pi / 6, 0.3},
        {"code 4 relative", 0, 0, 0, 20, 4, 3, 0, k_desc_pi / 2, k_desc_pi},
        {"unknown code", 0, 10, 25, 10, 7, 3, 0, 0, 0},
    };
    // One model holds all the rows, and at[k] stays matched to rows[k] because both loops run in
    // table order.
    tmw_model m = base_model();
    std::vector<int> at;
    for (const row &r : rows) {
        tmw_ann_lines l;
        l.overrun = 0;
        l.line1[0] = r.x1, l.line1[1] = r.y1, l.line2[0] = r.x2, l.line2[1] = r.y2;
        l.orientation = r.code, l.orientation_mode = r.mode, l.text_angle = r.explicit_angle;
        at.push_back(add_lines(m, distance(), l));
    }
    load(m);
    for (size_t k = 0; k < at.size(); ++k) {
        int code = 0, mode = 0;
        double explicit_angle = 0;
        ASSERT_EQ(0, get_text_orientation_catia(offset_of(m, at[k]), &code, &mode, &explicit_angle));
        EXPECT_EQ(rows[k].code, code);
        // No row expects a negative angle, so an output left unwritten fails the comparison.
        double line = -1, text = -1;
        ASSERT_EQ(0, get_text_angle_catia(offset_of(m, at[k]), &line, &text)) << rows[k].what;
        EXPECT_NEAR(rows[k].line, line, 1e-9) << rows[k].what;
        EXPECT_NEAR(rows[k].text, text, 1e-9) << rows[k].what;
    }
}

TEST_F(DimLineDescTest, TextWithLeaderAndUnlinkedAnnotationsAreRefused)
{
    tmw_model m = base_model();
    tmw_annotation t;
    t.type = 15;
    t.texts = {{9, 1, "L"}};
    const int leader = add(m, t);
    // This distance has a line description but no link, so the -3 below does not come from absent
    // line data.
    const int plain = add_lines(m, distance(), tmw_ann_lines{});
    load(m);
    // Only the return codes are checked; the test sets no rule for what the outputs hold after a
    // refusal.
    int code = 0, mode = 0, kind = 0;
    double angle = 0, length = 0, second = 0;
    EXPECT_EQ(-4, get_text_orientation_catia(offset_of(m, leader), &code, &mode, &angle));
    EXPECT_EQ(-3, get_text_leader_desc_catia(offset_of(m, plain), &kind, &length, &second, &angle));
    double line = 0, text = 0;
    EXPECT_EQ(-14, get_text_angle_catia(offset_of(m, leader), &line, &text));
}

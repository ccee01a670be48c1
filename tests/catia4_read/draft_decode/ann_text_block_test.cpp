// The text block of an annotation dimension: its items and their codes
// (values, tolerances, fraction positions, chamfer signs, user texts), the
// line sizes, the block size with its default text gap, and the count.
#include "catia4_read/draft_decode/ann_text_block.h"
#include "frame/log/translator_options.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"

#include <cstring>

// The tests put annotations with known values, tolerances and user texts into a small model, load
// it, and compare the built text items and block sizes with widths and heights worked out by hand.
// Elements are added and patched before load, and queries then go by element offset. The base
// fixture is set up before the translator options are saved, and the options are put back before
// it is torn down, so unit changes in one test do not reach the next.
class AnnTextBlockTest : public AnnModelTest {
protected:
    void SetUp() override
    {
        AnnModelTest::SetUp();
        saved_ = translator_options;
        // Expected sizes are in millimetres, so the unit factor is pinned to 1 for every test; one
        // test changes it on purpose.
        translator_options.pt_assoc = 0;
        translator_options.units_factor = 1.0;
    }
    void TearDown() override
    {
        translator_options = saved_;
        AnnModelTest::TearDown();
    }
    // Copies just the first count codes, so leftovers of a longer earlier list in a reused t do
    // not enter the comparison.
    static std::vector<int> codes(const ann_text_items &t) { return std::vector<int>(t.code, t.code + t.count); }
    // Width of n characters of height h (millimetres in these models).
    static double width(int n, double h) { return n * 0.7285714 * h + (n - 1) * 0.2 * h; }

    translator_option_state saved_;
};

TEST_F(AnnTextBlockTest, ItemsOfValuesTolerancesFractionsAndChamferSigns)
{
    tmw_model m = base_model();
    tmw_annotation tol = distance();
    tol.formats = {tmw_ann_format{0.1, 1, 1, 0, 1}};
    tol.tolerances = {{1, 1, 0.1}, {1, 2, -0.1}};
    const int toleranced = add(m, tol);
    tmw_annotation frac = distance();
    frac.values = {2.5};
    frac.formats = {tmw_ann_format{16, 1, 2, 0, 1}};
    const int fraction = add(m, frac);
    tmw_annotation cham = distance();
    cham.type = 6;
    cham.values = {1.5, 2};
    cham.formats = {tmw_ann_format{0.1, 1, 1, 0, 1}, tmw_ann_format{0.1, 1, 1, 0, 1}};
    const int chamfer = add(m, cham);
    set_byte(m, chamfer, 161, 191, 0);  // room for the text spacing values
    tmw_annotation two = distance();
    two.values = {25.4, 1};
    two.formats = {tmw_ann_format{}, tmw_ann_format{0.01, 3, 1, 0, 1}};
    const int dual = add(m, two);
    set_byte(m, dual, 161, 191, 0);
    load(m);
    const double h = 3.5;
    ann_text_items t;
    ASSERT_EQ(0, build_value_text_items_catia(offset_of(m, toleranced), &t));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), codes(t));
    EXPECT_EQ(ANN_NO_DUAL_ITEM, t.first_dual);
    EXPECT_STREQ("25.4+0.1-0.1", t.text);
    // The two four-character tolerances are stacked, so their width counts once, at 0.7 of the
    // value height: 12.3 + 8.61 = 20.91.
    EXPECT_NEAR(width(4, h) + width(4, 0.7 * h), t.width1, 1e-5);
    EXPECT_EQ(0, t.width2);
    EXPECT_NEAR(2.5 * 0.7 * h + 0.05 * 2, t.height1, 1e-5);  // the tolerances stand higher
    int count = -1;
    ASSERT_EQ(0, count_ann_texts_catia(offset_of(m, toleranced), &count));
    EXPECT_EQ(3, count);
    ASSERT_EQ(0, build_value_text_items_catia(offset_of(m, fraction), &t));
    EXPECT_EQ((std::vector<int>{1, 401, 501}), codes(t));
    EXPECT_NEAR(2.5 * h, t.height1, 1e-6);
    ASSERT_EQ(0, build_value_text_items_catia(offset_of(m, chamfer), &t));
    EXPECT_EQ((std::vector<int>{1, 101, 117}), codes(t));
    EXPECT_FLOAT_EQ(1.75f, t.width[2]);
    EXPECT_FLOAT_EQ(1.75f, t.height[2]);
    // Here "1.5" takes 9.05, "2" takes 2.55 and the sign 1.75, with a gap of 0.857 sign widths on
    // either side of the sign: about 16.35 in all.
    EXPECT_NEAR(width(3, h) + width(1, h) + 1.75 + 2 * 0.857 * 1.75, t.width1, 1e-5);
    ASSERT_EQ(0, build_value_text_items_catia(offset_of(m, dual), &t));
    EXPECT_EQ((std::vector<int>{1, 1}), codes(t));
    // A zero-based index: item 0 is the main value and item 1 starts the dual one.
    EXPECT_EQ(1, t.first_dual);
    EXPECT_STREQ("25.425.4", t.text);  // the dual value 1 inch shows 25.4 mm
    float sign = 0;
    EXPECT_EQ(0, get_chamfer_sign_width_catia(offset_of(m, chamfer), &sign));
    EXPECT_FLOAT_EQ(1.75f, sign);
}

TEST_F(AnnTextBlockTest, UserTextsTakeTheirPlaceInTheBlock)
{
    tmw_model m = base_model();
    tmw_annotation side = distance();
    side.texts = {{10, 1, "AB"}};
    const int with_side = add(m, side);
    set_byte(m, with_side, 161, 191, 0);
    // real(7), the side gap: 0.5 as a big-endian IEEE single.
    set_half(m, with_side, 161, 44, 0x3F00);
    tmw_annotation above = distance();
    above.texts = {{2, 1, "NOTE"}};
    const int with_above = add(m, above);
    set_byte(m, with_above, 161, 191, 0);
    load(m);
    const double h = 3.5;
    ann_extra_text extra[ANN_EXTRA_KINDS];
    ASSERT_EQ(0, get_ann_extra_texts_catia(offset_of(m, with_side), extra));
    EXPECT_EQ(2, extra[10].count);  // kind 10 is slot 10
    EXPECT_STREQ("AB", extra[10].chars);
    EXPECT_NEAR(width(2, h), extra[10].width, 1e-5);
    EXPECT_EQ(0, extra[0].count);
    ann_text_items t;
    ASSERT_EQ(0, build_value_text_items_catia(offset_of(m, with_side), &t));
    EXPECT_EQ((std::vector<int>{1, 15}), codes(t));
    EXPECT_STREQ("25.4AB", t.text);
    // The side text lengthens the line: 12.3 for the value, 5.8 for "AB" and the 0.5 gap make
    // 18.6.
    EXPECT_NEAR(width(4, h) + width(2, h) + 0.5, t.width1, 1e-5);
    ASSERT_EQ(0, build_value_text_items_catia(offset_of(m, with_above), &t));
    EXPECT_EQ((std::vector<int>{1, 9}), codes(t));
    // This height is 4h = 14, while the block size asked for below counts h + 2 + 2h = 12.5, so
    // the two are not interchangeable.
    EXPECT_NEAR(h + 3 * h, t.height1, 1e-5);
    double w = 0, height = 0;
    ASSERT_EQ(0, get_value_text_size_catia(offset_of(m, with_above), &w, &height));
    EXPECT_NEAR(h + 2 + 2 * h, height, 1e-5);  // text gap 2 / 1 mm
    // "NOTE" and "25.4" both have four characters; placed above, the note adds no width, where
    // side by side they would take more than 24.
    EXPECT_NEAR(width(4, h), w, 1e-5);
    int count = 0;
    ASSERT_EQ(0, count_ann_texts_catia(offset_of(m, with_above), &count));
    EXPECT_EQ(2, count);
}

TEST_F(AnnTextBlockTest, DefaultTextGapFollowsTheModelUnit)
{
    tmw_model m = base_model();
    const int at = add(m, distance());
    const int none = add(m, distance());
    drop_sub(m, none, 165);
    load(m);
    for (double unit : {1.0, 25.4}) {
        // Changed after load, so the gap has to follow the factor at the time of the call: the
        // height is 5.5 at factor 1 and about 3.579 at 25.4, as the 3.5 of the value itself does
        // not scale.
        translator_options.units_factor = unit;
        double w = 0, height = 0;
        ASSERT_EQ(0, get_value_text_size_catia(offset_of(m, at), &w, &height));
        // No tolerance: the value and its gap, at least the tolerance share.
        EXPECT_NEAR(std::max(3.5 + 2 / unit, 0.05 * 2 / unit), height, 1e-5) << unit;
    }
    double w = 0, height = 0;
    // Without sub-record 165 both the size and the count report -12 rather than an empty block.
    EXPECT_EQ(-12, get_value_text_size_catia(offset_of(m, none), &w, &height));
    int count = 0;
    EXPECT_EQ(-12, count_ann_texts_catia(offset_of(m, none), &count));
}

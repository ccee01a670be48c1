// The graphics data readers of annotation value texts: the value text's
// pen by type, the block line codes and their refusal when neither block
// has a line, the dual-value line, and the arc symbol's chord limits.
#include "catia4_read/draft_decode/ann_graphics_readers.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_ann_lines.h"

// Each test builds a model in memory, adds annotations whose cells are set by hand as index and
// value pairs, loads the model and calls a reader with each annotation's offset. The expected
// numbers therefore trace straight back to single cells. Annotations go in before the load and
// offsets are asked for after it. Many outputs start at values such as -1 that a successful read
// would replace, which shows whether a reader wrote them.
class AnnGraphicsTest : public AnnModelTest {};

TEST_F(AnnGraphicsTest, ValueTextPenByType)
{
    // Without optional items: colour H(2), thickness F(12) for distances,
    // F(11) for angles, F(14) for radii.
    tmw_ann_cells c;
    // The three thicknesses differ, so reading the wrong cell fails: type 3 must give 0.3 from
    // index 11, while types 4 and 6 share index 14 and give 0.5.
    c.f = {{11, 0.3}, {12, 0.35}, {14, 0.5}};
    c.h = {{2, 4}};
    struct row {
        int type;
        double thickness;
    } rows[] = {{1, 0.35}, {2, 0.35}, {3, 0.3}, {4, 0.5}, {6, 0.5}};
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_model m = base_model(form);
        std::vector<int> at;
        for (const row &r : rows) {
            tmw_annotation a = distance();
            a.type = r.type;
            at.push_back(add_cells(m, a, c));
        }
        // Type 9 carries the same cells as the others, so its refusal comes from the type and not
        // from missing data; colour must keep its -1.
        tmw_annotation text = distance();
        text.type = 9;
        const int simple = add_cells(m, text, c);
        load(m);
        for (size_t k = 0; k < at.size(); ++k) {
            int colour = -1, texture = -1;
            double thickness = -1;
            ASSERT_EQ(0, get_ann_text_graphics_attr_catia(offset_of(m, at[k]), &colour, &thickness, &texture));
            EXPECT_EQ(4, colour);
            EXPECT_NEAR(rows[k].thickness, thickness, 1e-6) << rows[k].type;
            EXPECT_EQ(1, texture);
        }
        int colour = -1, texture = -1;
        double thickness = -1;
        EXPECT_NE(0, get_ann_text_graphics_attr_catia(offset_of(m, simple), &colour, &thickness, &texture));
        EXPECT_EQ(-1, colour);
        // Ends each pass, because the next one loads another model, in the other form, within the
        // same test.
        reset_cat_state();
    }
}

TEST_F(AnnGraphicsTest, BlockLineCodesAndTheDualValueLine)
{
    // A dual value (two values): value code B(3), dual code B(11).
    struct row {
        // One block with a code other than 1 is enough, as in {2, 1} and {1, 3}. A value code of 4
        // gives -5 and a dual code of 0 gives -6.
        int value_code, dual_code, result;
    } rows[] = {{1, 1, -7}, {2, 1, 0}, {1, 3, 0}, {3, 2, 0}, {4, 1, -5}, {2, 0, -6}};
    tmw_model m = base_model();
    std::vector<int> at;
    for (const row &r : rows) {
        tmw_annotation a = distance();
        a.values = {25.4, 1.0};
        a.formats = {tmw_ann_format{}, tmw_ann_format{0.01, 2, 1, 0, 1.0}};
        tmw_ann_cells c;
        c.b = {{3, r.value_code}, {11, r.dual_code}};
        // Four distinct numbers expose swapped outputs: F(0) is the offset, F(1) the start, F(2)
        // the thickness and F(3) the end.
        c.f = {{0, 1.5}, {1, 0.5}, {2, 0.25}, {3, 0.75}};
        c.h = {{0, 6}};
        at.push_back(add_cells(m, a, c));
    }
    // Without a dual value only the value code is read.
    tmw_ann_cells single;
    // The 9 in B(11) must not show: the call succeeds and dual changes from -1 to 0.
    single.b = {{3, 2}, {11, 9}};
    const int plain = add_cells(m, distance(), single);
    load(m);
    for (size_t k = 0; k < at.size(); ++k) {
        int kind = 0, value = 0, dual = 0, colour = 0;
        double thickness = 0, start = 0, end = 0, offset = 0;
        EXPECT_EQ(rows[k].result, get_ann_block_line_codes_catia(offset_of(m, at[k]), &kind, &value, &dual, &thickness,
                                                                 &colour, &start, &end, &offset))
            << k;
        if (rows[k].result == 0) {
            EXPECT_NEAR(0.25, thickness, 1e-6);
            EXPECT_EQ(6, colour);
            EXPECT_NEAR(0.5, start, 1e-6);
            EXPECT_NEAR(0.75, end, 1e-6);
            EXPECT_NEAR(1.5, offset, 1e-6);
        }
    }
    int kind = 0, value = 0, dual = -1, colour = 0, flag = -1, layout = -1;
    double thickness = 0, start = 0, end = 0, offset = 0;
    ASSERT_EQ(0, get_ann_block_line_codes_catia(offset_of(m, plain), &kind, &value, &dual, &thickness, &colour, &start,
                                                &end, &offset));
    EXPECT_EQ(2, value);
    EXPECT_EQ(0, dual);
    ASSERT_EQ(0, get_ann_dual_line_flag_catia(offset_of(m, plain), &flag, &thickness, &colour, &layout));
    EXPECT_EQ(0, flag);
    EXPECT_EQ(-1, layout);
}

TEST_F(AnnGraphicsTest, ArcSymbolChordUnderAnsiIsFixed)
{
    tmw_ann_cells c;
    c.f = {{6, 3}, {8, 12}, {10, 1.5}, {12, 0.8}};
    tmw_model m = base_model();
    tmw_annotation iso = distance();
    iso.type = 2, iso.subtype = 2;
    const int a = add_cells(m, iso, c);
    tmw_annotation ansi = iso;
    // The standard is the only difference from the first annotation, yet the same cells shift
    // their meaning: F(8) = 12 is the upper limit there and the height here, and F(10) = 1.5 goes
    // from height to block.
    ansi.standard = 2;
    const int b = add_cells(m, ansi, c);
    load(m);
    double thickness = 0, height = 0, block = 0, lo = 0, hi = 0;
    int colour = 0;
    ASSERT_EQ(0, get_ann_arc_symbol_values_catia(offset_of(m, a), &thickness, &colour, &height, &block, &lo, &hi));
    EXPECT_NEAR(3, lo, 1e-6);
    EXPECT_NEAR(12, hi, 1e-6);
    EXPECT_NEAR(1.5, height, 1e-6);
    EXPECT_NEAR(0.8, block, 1e-6);
    ASSERT_EQ(0, get_ann_arc_symbol_values_catia(offset_of(m, b), &thickness, &colour, &height, &block, &lo, &hi));
    // Compared exactly, since these limits are constants and do not come from F(6) and F(8).
    EXPECT_EQ(6.096, lo);
    EXPECT_EQ(8.89, hi);
    EXPECT_NEAR(12, height, 1e-6);
    EXPECT_NEAR(1.5, block, 1e-6);
}

// The mask of ANSI annotations and the text boxes that frames and block
// lines are drawn around: which annotations have a mask, its four lines
// around the placed value texts grown by 2 mm (in model units), the corner
// orders of the growth, and the texts a scope and group code choose.
#include "catia4_read/draft_decode/ann_masks.h"
#include "catia4_read/draft_decode/dim_text_place.h"
#include "frame/log/translator_options.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_ann_lines.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class AnnMasksTest : public AnnMillimetreTest {
protected:
    // A distance of the standard with its lines at y = 10 (model units);
    // its position.
    int add_distance(tmw_model &m, tmw_annotation a)
    {
        const tmw_ann_lines l;
        tmw_element e = tmw_annotation_element("DIM", a, 98, 1, m.bpln_number, m.form);
        tmw_ann_put_lines(e, a, l, m.form);
        return tmw_chain_after(m, 1, e);
    }
    struct mask {
        int type = -1, lines = -1, third = -1, error = -1;
        int present[4] = {-1, -1, -1, -1}, errors[4] = {-1, -1, -1, -1};
        double xy[4][6];
    };
    static mask read_mask(int jent)
    {
        mask k;
        const int context = 1, unused = 0;
        cygami(&context, &jent, &unused, &k.type, &k.lines, &k.third, &k.error);
        for (int line = 1; line <= 4; ++line)
            cygamg(&context, &jent, &unused, &line, &k.present[line - 1], k.xy[line - 1], &k.errors[line - 1]);
        return k;
    }
};

// Only ANSI annotations have a mask; QX_CATIA4_DIM_STD 2 gives every
// annotation one whatever standard it stores.
TEST_F(AnnMasksTest, OnlyTheAnsiStandardHasFourMaskLines)
{
    struct row {
        int standard;
        const char *env;
        int lines;
    };
    const row rows[] = {{1, nullptr, 0}, {2, nullptr, 4}, {3, nullptr, 0}, {4, nullptr, 0},
                        {5, nullptr, 0}, {1, "2", 4},     {2, "1", 0}};
    for (const row &r : rows) {
        SCOPED_TRACE(std::to_string(r.standard) + " " + (r.env ? r.env : "-"));
        tmw_model m = base_model();
        const int at = add_distance(m, distance(r.standard));
        load(m);
        if (r.env)
            setenv("QX_CATIA4_DIM_STD", r.env, 1);
        const mask k = read_mask(id_of(m, at));
        unsetenv("QX_CATIA4_DIM_STD");
        EXPECT_EQ(0, k.error);
        EXPECT_EQ(0, k.type);
        EXPECT_EQ(0, k.third);
        EXPECT_EQ(r.lines, k.lines);
        for (int line = 0; line < 4; ++line) {
            EXPECT_EQ(0, k.errors[line]);
            EXPECT_EQ(r.lines == 4 ? 1 : 0, k.present[line]);
            if (r.lines == 0) {
                for (int j = 0; j < 6; ++j)
                    EXPECT_EQ(0.0, k.xy[line][j]);
            }
        }
    }
}

// The mask is the placed value text's box grown by 2 mm on every side: in
// millimetres 2, in inches 2 / 25.4; line 4 runs from P4 back to P1.
TEST_F(AnnMasksTest, MaskLinesRunRoundTheValueTextGrownByTwoMillimetres)
{
    for (const double units : {1.0, 25.4}) {
        SCOPED_TRACE(units);
        tmw_model m = base_model();
        m.units = units;
        const int at = add_distance(m, distance(2));
        load(m);
        translator_options.units_factor = units;
        ann_text_desc t = {};
        int dual = 0;
        ASSERT_EQ(0, place_ann_dim_text_catia(offset_of(m, at), 1, &t, &dual));
        const double g = 2 / units;  // model units
        const double cx = t.positions[0], cy = t.positions[1], w = t.metrics[0], h = t.metrics[1];
        const double left = cx - w / 2 - g, right = cx + w / 2 + g, top = cy + h / 2 + g, bottom = cy - h / 2 - g;
        const double want[4][4] = {{left, top, right, top},
                                   {right, top, right, bottom},
                                   {right, bottom, left, bottom},
                                   {left, bottom, left, top}};
        const mask k = read_mask(id_of(m, at));
        ASSERT_EQ(4, k.lines);
        for (int line = 0; line < 4; ++line) {
            SCOPED_TRACE(line + 1);
            EXPECT_EQ(0, k.errors[line]);
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(want[line][j], k.xy[line][j], 1e-9);  // model units
            EXPECT_EQ(0.0, k.xy[line][4]);
            EXPECT_EQ(0.0, k.xy[line][5]);
        }
    }
}

// An ANSI annotation without texts keeps its four mask lines, each of them
// (0, 0)-(0, 0): the box and the direction are zero, so the margin moves
// nothing.
TEST_F(AnnMasksTest, AMaskWithoutTextsHasFourZeroLines)
{
    tmw_model m = base_model();
    tmw_annotation a = distance(2);
    a.values.clear();
    const int at = add_distance(m, a);
    load(m);
    const mask k = read_mask(id_of(m, at));
    EXPECT_EQ(0, k.error);
    ASSERT_EQ(4, k.lines);
    for (int line = 0; line < 4; ++line) {
        SCOPED_TRACE(line + 1);
        EXPECT_EQ(0, k.errors[line]);
        EXPECT_EQ(1, k.present[line]);
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(0.0, k.xy[line][j]);
    }
}

// The growth moves each corner out along the direction and its normal by
// the corner order; a zero direction moves nothing.
TEST_F(AnnMasksTest, GrowingMovesEveryCornerOutwardsInItsOrder)
{
    const double u[2] = {1, 0};
    // Frame order: top left, bottom left, bottom right, top right.
    double frame[8] = {0, 1, 0, 0, 2, 0, 2, 1};
    EXPECT_EQ(0, grow_ann_box_catia(0.5, u, 1, frame));
    const double frame_want[8] = {-0.5, 1.5, -0.5, -0.5, 2.5, -0.5, 2.5, 1.5};
    // Mask order: top left, top right, bottom right, bottom left.
    double maskb[8] = {0, 1, 2, 1, 2, 0, 0, 0};
    EXPECT_EQ(0, grow_ann_box_catia(0.5, u, 2, maskb));
    const double mask_want[8] = {-0.5, 1.5, 2.5, 1.5, 2.5, -0.5, -0.5, -0.5};
    const double zero[2] = {0, 0};
    double still[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(0, grow_ann_box_catia(2, zero, 2, still));
    for (int k = 0; k < 8; ++k) {
        EXPECT_DOUBLE_EQ(frame_want[k], frame[k]) << k;
        EXPECT_DOUBLE_EQ(mask_want[k], maskb[k]) << k;
        EXPECT_DOUBLE_EQ(double(k + 1), still[k]) << k;
    }
    // Turned by 90 degrees the normal points along -x: the top left corner
    // moves back along u and out along n.
    const double up[2] = {0, 1};
    double turned[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    grow_ann_box_catia(1, up, 1, turned);
    EXPECT_DOUBLE_EQ(-1, turned[0]);
    EXPECT_DOUBLE_EQ(-1, turned[1]);
}

// The text box of the value takes the value (scope 1, group 0), none for
// group code 2, and scope 4 drops the value itself; the mask box read in
// frame order for group code 1.
TEST_F(AnnMasksTest, ScopeAndGroupCodesChooseTheTextsOfTheBox)
{
    tmw_model m = base_model();
    const int at = add_distance(m, distance(1));
    load(m);
    const int offset = offset_of(m, at);
    ann_text_desc t = {};
    int dual = 0;
    ASSERT_EQ(0, place_ann_dim_text_catia(offset, 1, &t, &dual));
    const double cx = t.positions[0], cy = t.positions[1], w = t.metrics[0], h = t.metrics[1];
    struct row {
        int scope, group;
        bool value;
    };
    const row rows[] = {{1, 0, true}, {3, 3, true}, {2, 2, false}, {4, 0, false}, {1, 4, false}, {6, 1, true}};
    for (const row &r : rows) {
        SCOPED_TRACE(std::to_string(r.scope) + "/" + std::to_string(r.group));
        double box[8], c[2], u[2];
        ASSERT_EQ(0, get_ann_text_box_catia(offset, r.scope, r.group, box, c, u));
        if (!r.value) {
            EXPECT_NEAR(0, box[4] - box[0], 1e-12);  // no width
            continue;
        }
        const double want[8] = {cx - w / 2, cy + h / 2, cx - w / 2, cy - h / 2,
                                cx + w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR(want[k], box[k], 1e-9) << k;
        EXPECT_NEAR(cx, c[0], 1e-9);
        EXPECT_NEAR(cy, c[1], 1e-9);
        EXPECT_NEAR(1, u[0], 1e-12);
    }
}

}  // namespace

// What the associative dimension creators ask of a record: where its texts
// stand, which object combinations to try, whether its dimension line has
// gaps, and its appended texts and graphic frames. Lengths are
// millimetres.
#include "tests/nx_write/dimensions/appended_fixture.h"
#include "tests/nx_write/dimensions/dim_writer_fixture.h"

#include "nx_write/dimensions/dim_record_queries.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

class DimRecordQueriesTest : public DimWriterTest {};

// Dimension lines along the dimension: they leave gaps unless their
// lengths add up to their span, wherever the dimension lies; a slanted
// dimension always has gaps; with two lines an ANSI record or arrows
// placed outside have none.
TEST_F(DimRecordQueriesTest, GapsInTheDimensionLine)
{
    struct Case {
        const char *name;
        double base_angle;
        std::vector<std::array<double, 2>> spans;  // along the dimension
        int standard, arrow_out;
        int gaps;
    } cases[] = {
        {"0-4 and 6-10", 0, {{0, 4}, {6, 10}}, 0, 0, 1},
        {"0-5 and 5-10", 0, {{0, 5}, {5, 10}}, 0, 0, 0},
        {"one line, reversed", 0, {{10, 0}}, 0, 0, 0},
        {"vertical 0-4 and 6-10", 1.570796, {{0, 4}, {6, 10}}, 0, 0, 1},
        {"far out: 20000-20005 and 20005-20010", 0, {{20000, 20005}, {20005, 20010}}, 0, 0, 0},
        {"far below: -20010 to -20000", 0, {{-20010, -20005}, {-20005, -20000}}, 0, 0, 0},
        {"45 degrees", M_PI / 4, {{0, 5}, {5, 10}}, 0, 0, 1},
        {"ANSI, two lines apart", 0, {{0, 4}, {6, 10}}, 2, 0, 0},
        {"arrows outside, two lines apart", 0, {{0, 4}, {6, 10}}, 0, 1, 0},
    };
    for (const Case &c : cases) {
        owned_dim2 d{valued_dimension2(10)};
        add_block(d.d, app_block(1, {{"10", 3, 5}}, c.base_angle));
        bool vertical = c.base_angle > 1;
        for (const auto &s : c.spans)
            if (vertical)
                add_graphic(d.d, 0, DIM2_LINE, 3, s[0], 3, s[1]);
            else
                add_graphic(d.d, 0, DIM2_LINE, s[0], 3, s[1], 3);
        add_graphic(d.d, 1, DIM2_LINE, 0, 0, 0, 3);  // an extension line does not count
        d.d->appearance->standard = c.standard;
        if (c.arrow_out)
            add_arrow(d.d, 1, 0, 3)->symbol_in = 1;
        EXPECT_EQ(c.gaps, dim2_line_has_gaps(d.d, (int)c.spans.size())) << c.name;
    }
    owned_dim2 none{valued_dimension2(10)};
    add_block(none.d, app_block(1, {{"10", 3, 5}}, M_PI / 4));
    EXPECT_EQ(0, dim2_line_has_gaps(none.d, 0));  // no graphics, nothing to check
}

// The object combinations to try: the objects as given, the other end of
// each end point, and for a linear dimension of sub-type 3 the objects
// exchanged, each modifier staying with its own object's tag.
TEST_F(DimRecordQueriesTest, DatumCandidates)
{
    UF_DRF_object_t end1, end2, curve;
    UF_DRF_init_object_structure(&end1);
    end1.object_tag = 101, end1.object_assoc_type = UF_DRF_end_point, end1.object_assoc_modifier = 2;
    end2 = end1, end2.object_tag = 202;
    UF_DRF_init_object_structure(&curve);
    curve.object_tag = 303, curve.object_assoc_type = 7;
    struct Case {
        const char *name;
        int dim_type, sub_type;
        const UF_DRF_object_t *o1, *o2;
        std::vector<std::array<int, 4>> list;
    } cases[] = {
        {"end point and curve", 0, 1, &end1, &curve, {{101, 2, 303, 0}, {101, 1, 303, 0}}},
        {"two end points",
         0,
         1,
         &end1,
         &end2,
         {{101, 2, 202, 2}, {101, 2, 202, 1}, {101, 1, 202, 2}, {101, 1, 202, 1}}},
        {"two end points, sub-type 3",
         0,
         3,
         &end1,
         &end2,
         {{101, 2, 202, 2},
          {101, 2, 202, 1},
          {101, 1, 202, 2},
          {101, 1, 202, 1},
          {202, 2, 101, 2},
          {202, 1, 101, 2},
          {202, 2, 101, 1},
          {202, 1, 101, 1}}},
        {"angular of sub-type 3",
         1,
         3,
         &end1,
         &end2,
         {{101, 2, 202, 2}, {101, 2, 202, 1}, {101, 1, 202, 2}, {101, 1, 202, 1}}},
    };
    for (const Case &c : cases) {
        owned_dim2 d{valued_dimension2(10)};
        d.d->dim_type = c.dim_type, d.d->sub_type = c.sub_type;
        dim_datum_candidate list[DIM_DATUM_CANDIDATES_MAX];
        int n = list_dim_datum_candidates(d.d, list, c.o1, c.o2);
        std::vector<std::array<int, 4>> got;
        for (int k = 0; k < n; k++)
            got.push_back({list[k].tag1, list[k].modifier1, list[k].tag2, list[k].modifier2});
        EXPECT_EQ(c.list, got) << c.name;
    }
}

// Where the texts stand: the last value text, moved left to a before text
// or to a diameter symbol on its line, half a height lower for a Basic
// dimension, down to the lowest text otherwise (half a framed text's
// height below it).
TEST_F(DimRecordQueriesTest, TextOrigin)
{
    struct Case {
        const char *name;
        std::vector<Gco_char_block2 *> blocks;
        int tolerance_type;
        double x, y;
    } cases[] = {
        {"the value", {app_block(1, {{"25.4", 10, 5}})}, 0, 10, 5},
        {"the last value", {app_block(1, {{"25.4", 10, 5}}), app_block(1, {{"1.00", 12, 5}})}, 0, 12, 5},
        {"a before text", {app_block(1, {{"25.4", 10, 5}}), app_block(6, {{"2X", 2, 5}})}, 0, 2, 5},
        {"a diameter symbol", {app_block(1, {{"25.4", 10, 5}}), app_block(4, {{"\x83", 6, 5.05}})}, 0, 6, 5},
        {"another prefix", {app_block(1, {{"25.4", 10, 5}}), app_block(4, {{"M", 6, 5}})}, 0, 10, 5},
        {"basic", {app_block(1, {{"25.4", 10, 5}}), app_block(10, {{"X", 10, 0}})}, 9, 10, 3.25},
        {"a text below", {app_block(1, {{"25.4", 10, 5}}), app_block(10, {{"X", 10, 0}})}, 0, 10, 0},
    };
    for (const Case &c : cases) {
        owned_dim2 d{valued_dimension2(25.4)};
        for (Gco_char_block2 *b : c.blocks)
            add_block(d.d, b);
        d.d->appearance->first_value->tolerance_type = c.tolerance_type;
        double p[3] = {-1, -1, -1};
        EXPECT_EQ(0, get_dim2_text_origin(d.d, p));
        EXPECT_NEAR(c.x, p[0], 1e-12) << c.name;
        EXPECT_NEAR(c.y, p[1], 1e-12) << c.name;
        EXPECT_EQ(0, p[2]) << c.name;
    }
    owned_dim2 framed{valued_dimension2(25.4)};
    add_block(framed.d, app_block(1, {{"25.4", 10, 5}}));
    add_block(framed.d, app_block(10, {{"A", 10, 0}}));
    framed.d->text[1]->stxt[0]->frame = (dim2_frame *)calloc(1, sizeof(dim2_frame));
    double p[3];
    get_dim2_text_origin(framed.d, p);
    EXPECT_NEAR(-1.75, p[1], 1e-12);
}

// The counts that decide the frame analysis: texts around the value
// (inserts not), frames drawn by graphics on blocks and sub-texts.
TEST_F(DimRecordQueriesTest, AppendedTextsAndGraphicFrames)
{
    owned_dim2 d{around_value({app_block(4, {{"2X", 2, 5}}), app_block(8, {{"I", 12, 5}}), app_block(9, {{"A", 10, 9}}),
                               app_block(10, {{"B", 10, 1}}), app_block(7, {{"C", 20, 5}})})};
    EXPECT_EQ(4, count_dim2_appended_texts(d.d));
    EXPECT_EQ(0, count_dim2_graphic_frames(d.d));
    auto frame = [](int type) {
        dim2_frame *f = (dim2_frame *)calloc(1, sizeof(dim2_frame));
        f->type = type;
        return f;
    };
    d.d->text[0]->frame = frame(-1);
    d.d->text[1]->stxt[0]->frame = frame(-1);
    d.d->text[2]->frame = frame(0);
    EXPECT_EQ(2, count_dim2_graphic_frames(d.d));
}

}  // namespace

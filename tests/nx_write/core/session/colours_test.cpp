// COLOUR attributes into NX palette colours, and the palette redefined so
// that the model's RGB colours show exactly.
#include <cstdlib>
#include <cstring>

#include "gco/store/attributes.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/line_styles.h"
#include "platform/nx_ugopen/uf_disp.h"
#include "writer_fixture.h"

namespace {
// Red in the highest of three bytes, blue in the lowest: (250, 2, 3) gives 250 * 65536 + 2 * 256 +
// 3 = 16384515. Components must lie in 0 to 255, or they spill into their neighbour.
int32_t packed(int r, int g, int b)
{
    return r * 65536 + g * 256 + b;
}

struct palette_colour {
    std::string name;
    double rgb[3];
};

// Asks NX for one palette entry, with rgb parts from 0 to 1. NX allocates the name, so it is
// copied before UF_free; a null name becomes an empty string. A part must be open, since the
// palette belongs to it.
palette_colour palette_at(int index)
{
    palette_colour c = {};
    char *name = nullptr;
    UF_DISP_ask_color(index, UF_DISP_rgb_model, &name, c.rgb);
    c.name = name ? name : "";
    UF_free(name);
    return c;
}
}  // namespace

TEST_F(WriterTest, ColourKindsMapToPaletteIndexes)
{
    ASSERT_EQ(UF_initialize(), 0);
    tag_t p = NULL_TAG;
    ASSERT_EQ(UF_PART_new(part().c_str(), UF_PART_METRIC, &p), 0);
    palette_colour third = palette_at(3);
    // Adding 0.5 rounds to the nearest whole number. A bare cast would turn 152.9999 into 152, and
    // the packed value would then miss slot 3.
    int32_t rgb3 =
        packed((int)(third.rgb[0] * 255 + 0.5), (int)(third.rgb[1] * 255 + 0.5), (int)(third.rgb[2] * 255 + 0.5));
    // Kind 1 holds a colour code, but a value as large as rgb3 is taken as packed RGB and finds
    // slot 3, just as kind 100 does. Kind 5 is the palette index itself, 42 to 42. Codes 0 and -4
    // fall back to 7, the result of code 1.
    struct {
        int kind, value, expect;
    } cases[] = {
        {1, 1, 7}, {1, 10, 15}, {1, 44, 2},  {1, 50, 2}, {1, 87, 12},    {1, 125, 1},
        {1, 0, 7}, {1, -4, 7},  {5, 42, 42}, {3, 9, 2},  {100, rgb3, 3}, {1, rgb3, 3},
    };
    for (auto &c : cases) {
        // No case expects -1, so an index left unset is noticed.
        int index = -1;
        map_gco_colour_ug(c.kind, c.value, &index);
        EXPECT_EQ(index, c.expect) << "kind " << c.kind << " value " << c.value;
    }
    EXPECT_NE(progress().find("CATIA colour code 0 not catered for\n"), std::string::npos);
}

TEST_F(WriterTest, ColoursSharingASlotKeepTheirExactRgb)
{
    // Two reds NX would both show as its nearest red; the one used more
    // takes that slot, the other a free slot of its own.
    const int32_t red_a = packed(250, 2, 3), red_b = packed(245, 8, 1);
    double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    // The first two lines get red_a and the third red_b, so red_a is used more often. The step at
    // the end moves both ends up, which puts the lines at y = 0, 1 and 2.
    for (int i = 0; i < 3; i++) {
        int id = add_line(a, b);
        add_colour_attribute(store_.gco_data, id, 100, i < 2 ? red_a : red_b);
        a[1] = b[1] = i + 1;
    }
    // An entity with a palette index and no RGB value. Its slot 42 must stay as it is while the
    // reds are rearranged.
    int no_rgb = add_point(0, 0, 9);
    add_colour_attribute(store_.gco_data, no_rgb, 5, 42);
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    // Written, in a store without views, the entries' colours went with
    // their attribute lists: the colour pass read them from where the model
    // pass had put them.
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(store_.gco_data[i].attributes, nullptr) << i;

    // Read from the saved file, so the palette and colours checked below are those that were
    // stored. The objects come in the order of the entities: three lines, then the point.
    auto objects = read_back(part());
    ASSERT_EQ(objects.size(), 4u);
    UF_OBJ_disp_props_t d = {};
    UF_OBJ_ask_display_properties(objects[0].tag, &d);
    const int slot_a = d.color;
    UF_OBJ_ask_display_properties(objects[2].tag, &d);
    const int slot_b = d.color;
    EXPECT_NE(slot_a, slot_b);
    UF_OBJ_ask_display_properties(objects[3].tag, &d);
    EXPECT_EQ(d.color, 42);
    palette_colour pa = palette_at(slot_a), pb = palette_at(slot_b);
    // Both names grow from the same palette name, as both reds lie nearest to the same entry: the
    // first gets a "#", the second "#1".
    EXPECT_EQ(pa.name.back(), '#');
    EXPECT_EQ(pb.name, pa.name + "1");
    const int ra[3] = {250, 2, 3}, rb[3] = {245, 8, 1};
    for (int k = 0; k < 3; k++) {
        // The slots must hold 250 / 255 and so on to double precision; a nearby standard palette
        // colour would fail.
        EXPECT_DOUBLE_EQ(pa.rgb[k], ra[k] / 255.0);
        EXPECT_DOUBLE_EQ(pb.rgb[k], rb[k] / 255.0);
    }
    // The objects show those slots: the third line was written before the
    // palette moved its colour to a slot of its own.
    for (int i = 0; i < 3; i++) {
        UF_OBJ_ask_display_properties(objects[i].tag, &d);
        EXPECT_EQ(d.color, i < 2 ? slot_a : slot_b) << "line " << i;
    }
}

TEST_F(WriterTest, NoRgbColoursLeaveThePaletteAlone)
{
    // Asks for the colour listing. Its heading must still be missing from the log, since code 10
    // is no RGB colour and there is nothing to list.
    setenv("QXL_PRINT_COLOURS", "1", 1);
    int id = add_point(1, 2, 3);
    add_colour_attribute(store_.gco_data, id, 1, 10);
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    unsetenv("QXL_PRINT_COLOURS");
    EXPECT_EQ(progress().find("Colour Codes Present in GCO"), std::string::npos);
    auto objects = read_back(part());
    ASSERT_EQ(objects.size(), 1u);
    UF_OBJ_disp_props_t d = {};
    UF_OBJ_ask_display_properties(objects[0].tag, &d);
    EXPECT_EQ(d.color, 15);
    // The "#" in a name marks a slot that was redefined, so none of the 216 entries may have one.
    for (int i = 1; i <= 216; i++)
        EXPECT_EQ(palette_at(i).name.find('#'), std::string::npos);
}

TEST(LineWidths, MillimetresAndCodesToNxWidths)
{
    // The codes do not follow the width evenly: 0.35 gives 8 and 0.5 gives 9. The widths tested
    // from 1.999 up all end at 13.
    struct {
        double mm;
        int code;
    } mm[] = {{0.1, 10}, {0.13, 5}, {0.2, 6},    {0.35, 8}, {0.5, 9}, {0.7, 10},
              {1.0, 11}, {1.5, 12}, {1.999, 13}, {2.0, 13}, {3.0, 13}};
    for (auto &c : mm)
        EXPECT_EQ(nx_width_of_mm(c.mm), c.code) << c.mm;
    // The codes are not NX widths themselves: 1 becomes 2 and 3 becomes 1. Code 7 gives 0, the
    // same as code 2.
    EXPECT_EQ(nx_width_of_code(1), 2);
    EXPECT_EQ(nx_width_of_code(2), 0);
    EXPECT_EQ(nx_width_of_code(3), 1);
    EXPECT_EQ(nx_width_of_code(7), 0);
}

TEST_F(WriterTest, CurvesTakeWidthAndFontFromTheirAttributes)
{
    double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    int mm = add_line(a, b);
    add_double_attribute(store_.gco_data, mm, 11112, "LINE_WIDTH_MM", 0.35);
    int code = add_line(b, a);
    add_int_attribute(store_.gco_data, code, 11112, "LINE_WIDTH", 3);
    add_int_attribute(store_.gco_data, code, 11111, "FONT", 2);
    int bad_font = add_line(a, b);
    add_int_attribute(store_.gco_data, bad_font, 11111, "FONT", 9);
    int pt = add_point(0, 0, 0);
    add_double_attribute(store_.gco_data, pt, 11112, "LINE_WIDTH_MM", 0.35);
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    auto objects = read_back(part());
    ASSERT_EQ(objects.size(), 4u);
    // Traced from above: 0.35 mm is width 8 with the default font 1; code 3 is width 1 with font
    // 2; font 9 is not taken and leaves 1. The point has a width attribute too, but stays at 0.
    struct {
        int width, font;
    } expect[] = {{8, 1}, {1, 2}, {0, 1}, {0, 1}};
    for (int i = 0; i < 4; i++) {
        UF_OBJ_disp_props_t d = {};
        UF_OBJ_ask_display_properties(objects[i].tag, &d);
        EXPECT_EQ(d.line_width, expect[i].width) << i;
        EXPECT_EQ(d.font, expect[i].font) << i;
    }
}

TEST_F(WriterTest, DimensionColoursFromTheirVariablesOrTheirDefaults)
{
    ASSERT_EQ(UF_initialize(), 0);
    tag_t p = NULL_TAG;
    ASSERT_EQ(UF_PART_new(part().c_str(), UF_PART_METRIC, &p), 0);
    // Three ways to get a colour: a full triple, one with a number missing, and a variable this
    // test leaves alone. They must give red, the yellow default and the pink default.
    setenv("QXL_DIM_ASSORT_RGBCOL", "255 0 0", 1);
    setenv("QXL_DIM_ASSOC_RGBCOL", "255 0", 1);
    set_dimension_colours_ug();
    unsetenv("QXL_DIM_ASSORT_RGBCOL");
    unsetenv("QXL_DIM_ASSOC_RGBCOL");
    // The pink is 192 and 203 out of 255, written as fractions: 192 / 255 = 0.752941 and 203 / 255
    // = 0.796078.
    double red[3] = {1, 0, 0}, yellow[3] = {1, 1, 0}, pink[3] = {1, 0.752941, 0.796078};
    int expect_red = 0, expect_yellow = 0, expect_pink = 0;
    // The expected indexes are asked from NX with the same colours, so the test does not depend on
    // where the palette keeps them.
    UF_DISP_ask_closest_color(UF_DISP_rgb_model, red, UF_DISP_CCM_EUCLIDEAN_DISTANCE, &expect_red);
    UF_DISP_ask_closest_color(UF_DISP_rgb_model, yellow, UF_DISP_CCM_EUCLIDEAN_DISTANCE, &expect_yellow);
    UF_DISP_ask_closest_color(UF_DISP_rgb_model, pink, UF_DISP_CCM_EUCLIDEAN_DISTANCE, &expect_pink);
    EXPECT_EQ(dimension_colours.assorted, expect_red);
    EXPECT_EQ(dimension_colours.associative, expect_yellow);
    EXPECT_EQ(dimension_colours.point_assoc, expect_pink);
    std::string log = progress();
    EXPECT_NE(log.find("<ERROR> - env 'QXL_DIM_ASSOC_RGBCOL' requires 3 integers (0-255)\n"), std::string::npos);
    EXPECT_NE(log.find("<ERROR> -  only 2 supplied (Assoc dims will be coloured yellow)\n"), std::string::npos);
}

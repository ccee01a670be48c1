// Colour mapping: the fixed tables of colour codes and NX colour numbers,
// the five primaries, and the nearest entry of the model colour table for
// any RGB colour, with override_colour growing the table by new colours.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/file/colour_table.h"
#include "catia4_write/entities/colour_mapping.h"

// How many lines of the progress text start with the words.
static size_t colour_map_lines(const std::string &text, const char *words)
{
    size_t n = 0;
    for (size_t at = 0; (at = text.find(words, at)) != std::string::npos; at++)
        if (at == 0 || text[at - 1] == '\n')
            n++;
    return n;
}

TEST(ColourMapping, FixedTablesAndPrimaries)
{
    struct {
        int (*map)(int *);
        const char *name;
        int colour, after, result;
    } cases[] = {
        {map_kind0_colour_catia, "code", 3, 1, 0},      {map_kind0_colour_catia, "code", 6, 65, 0},
        {map_kind0_colour_catia, "code", 10, 110, 0},   {map_kind0_colour_catia, "code", 2, 1, -1},
        {map_kind0_colour_catia, "code", 11, 1, -1},    {map_nx_colour_catia, "number", 1, 65, 0},
        {map_nx_colour_catia, "number", 7, 1, 0},       {map_nx_colour_catia, "number", 15, 15, 0},
        {map_nx_colour_catia, "number", 16, 1, -1},     {map_nx_colour_catia, "number", 0, 1, -1},
        {map_rgb_primary_catia, "rgb", 0xFFFFFF, 1, 0}, {map_rgb_primary_catia, "rgb", 0x0000FF, 4, 0},
        {map_rgb_primary_catia, "rgb", 0xFFFF00, 5, 0}, {map_rgb_primary_catia, "rgb", 0x00FFFF, 0x00FFFF, -1},
    };
    for (const auto &c : cases) {
        int colour = c.colour;
        EXPECT_EQ(c.result, c.map(&colour)) << c.name << " " << c.colour;
        EXPECT_EQ(c.after, colour) << c.name << " " << c.colour;
    }
}

class ColourMappingTable : public CatWriteTest {
protected:
    void SetUp() override
    {
        CatWriteTest::SetUp();
        ws_ = create_cat_write_state();
        reset_cat_colour_table(ws_);
        reset_colour_mapping_catia();
    }
    void TearDown() override
    {
        free_cat_write_state(&ws_);
        reset_colour_mapping_catia();
        CatWriteTest::TearDown();
    }
    cat_write_state *ws_ = nullptr;
};

TEST_F(ColourMappingTable, NearestEntryOfTheDefaultTable)
{
    struct {
        int rgb, index;
    } cases[] = {
        {0x800000, 28},  // red 136 in the table, within 8 of 128
        {0xFFFFFF, 1},   // white is entry 1
        {0xFE0101, 2},   // within 8 of pure red
    };
    for (const auto &c : cases) {
        int colour = c.rgb;
        EXPECT_EQ(0, map_rgb_colour_catia(ws_, &colour)) << std::hex << c.rgb;
        EXPECT_EQ(c.index, colour) << std::hex << c.rgb;
    }
    // Far from every entry, the nearest one is taken all the same.
    int colour = 0x102030;
    ASSERT_EQ(0, map_rgb_colour_catia(ws_, &colour));
    EXPECT_GE(colour, 1);
    EXPECT_LE(colour, 125);
    EXPECT_EQ(std::string::npos, progress_text().find("set col"));
}

TEST_F(ColourMappingTable, OverrideColourStoresNewColoursOnce)
{
    ws_->opts.override_colour = 1;
    int colour = (16 << 16) | (32 << 8) | 48;
    ASSERT_EQ(0, map_rgb_colour_catia(ws_, &colour));
    EXPECT_EQ(6, colour);
    int model = 1, index = 6, ier = -1;
    double r = 0, g = 0, b = 0;
    get_cat_write_colour_rgb(ws_, &model, &index, &r, &g, &b, &ier);
    EXPECT_NEAR(16.0 / 255.0, r, 1e-9);
    EXPECT_NEAR(32.0 / 255.0, g, 1e-9);
    EXPECT_NEAR(48.0 / 255.0, b, 1e-9);
    std::string progress = progress_text();
    EXPECT_NE(std::string::npos, progress.find("set col 6 6.27")) << progress;
    // The same colour again finds its entry; a primary stays among the five.
    colour = (16 << 16) | (32 << 8) | 48;
    ASSERT_EQ(0, map_rgb_colour_catia(ws_, &colour));
    EXPECT_EQ(6, colour);
    colour = 0xFF0000;
    ASSERT_EQ(0, map_rgb_colour_catia(ws_, &colour));
    EXPECT_EQ(2, colour);
    EXPECT_EQ(1u, colour_map_lines(progress_text(), "set col"));
}

TEST_F(ColourMappingTable, OverrideColourStopsGrowingAtTheLastEntry)
{
    ws_->opts.override_colour = 1;
    // 120 colours apart from each other and from the five fill entries 6
    // to 125 in turn.
    for (int i = 0; i < 120; i++) {
        int colour = ((i % 10) * 25) << 16 | ((i / 10) * 20) << 8 | 77;
        ASSERT_EQ(0, map_rgb_colour_catia(ws_, &colour)) << i;
        ASSERT_EQ(6 + i, colour) << i;
    }
    // The table is full: a new colour goes to its nearest entry, unstored.
    int colour = (5 << 16) | (250 << 8) | 180;
    ASSERT_EQ(0, map_rgb_colour_catia(ws_, &colour));
    EXPECT_GE(colour, 1);
    EXPECT_LE(colour, 125);
    EXPECT_EQ(120u, colour_map_lines(progress_text(), "set col"));
}

// A colour met again is answered from what was found the first time, but
// only while the table stays as it was.
TEST_F(ColourMappingTable, RepeatedColourFollowsAChangedTable)
{
    const int grey = (40 << 16) | (90 << 8) | 140;
    int first = grey;
    ASSERT_EQ(0, map_rgb_colour_catia(ws_, &first));
    int again = grey;
    ASSERT_EQ(0, map_rgb_colour_catia(ws_, &again));
    EXPECT_EQ(first, again);
    // Entry 6 now holds the colour exactly: it comes first in the search.
    int model = 1, index = 6, ier = -1;
    double r = 100.0 * 40 / 255, g = 100.0 * 90 / 255, b = 100.0 * 140 / 255;
    set_cat_colour_rgb(ws_, &model, &index, &r, &g, &b, &ier);
    ASSERT_EQ(0, ier);
    int changed = grey;
    ASSERT_EQ(0, map_rgb_colour_catia(ws_, &changed));
    EXPECT_EQ(6, changed);
    // A new state's table is searched afresh, not answered from the old one.
    free_cat_write_state(&ws_);
    ws_ = create_cat_write_state();
    reset_cat_colour_table(ws_);
    int fresh = grey;
    ASSERT_EQ(0, map_rgb_colour_catia(ws_, &fresh));
    EXPECT_EQ(first, fresh);
}

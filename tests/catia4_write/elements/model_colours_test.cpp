// The model colour table: the default table, its entries by index, changes
// in percent, the table record rounded to the nearest level so that every
// default entry reads back as itself, and a start part's table taken only
// when it is whole.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/file/colour_table.h"
#include "catia4_write/file/start_part.h"

#include <cmath>

TEST(ModelColours, DefaultEntriesAndRefusals)
{
    cat_write_state *ws = create_cat_write_state();
    reset_cat_colour_table(ws);
    int model = 1, ready = -1;
    cat_colour_table_ready(ws, &model, &ready);
    EXPECT_EQ(0, ready);
    struct {
        int index, after, ier;
        double r, g, b;
    } cases[] = {
        {21, 21, 0, 0.066667, 0, 0},   {34, 34, 0, 0.933333, 0, 0}, {6, 6, 0, 0.07, 0.07, 0.07},
        {125, 125, 0, 0, 0.466667, 1}, {2, 2, 0, 1, 0, 0},          {200, 1, 0, 1, 1, 1},
        {-4, 1, 0, 1, 1, 1},
    };
    for (const auto &c : cases) {
        int index = c.index, ier = -9;
        double r = -1, g = -1, b = -1;
        get_cat_write_colour_rgb(ws, &model, &index, &r, &g, &b, &ier);
        EXPECT_EQ(c.ier, ier) << c.index;
        EXPECT_EQ(c.after, index);
        EXPECT_DOUBLE_EQ(c.r, r) << c.index;
        EXPECT_DOUBLE_EQ(c.g, g) << c.index;
        EXPECT_DOUBLE_EQ(c.b, b) << c.index;
    }
    cat_colour_table_ready(ws, &model, &ready);
    EXPECT_EQ(1, ready);
    int zero = 0, ier = 0;
    double r, g, b;
    get_cat_write_colour_rgb(ws, &model, &zero, &r, &g, &b, &ier);
    EXPECT_EQ(1, ier);

    // Changes in percent, tested red, green, blue in turn.
    struct {
        int index;
        double r, g, b;
        int ier;
    } sets[] = {{5, 10, 10, 10, 452},   {126, 10, 10, 10, 452}, {40, -1, 10, 10, 459},
                {40, 10, 101, 10, 460}, {40, 10, 10, 200, 461}, {40, 20, 40, 60, 0}};
    for (const auto &s : sets) {
        int index = s.index, e = -9;
        double pr = s.r, pg = s.g, pb = s.b;
        set_cat_colour_rgb(ws, &model, &index, &pr, &pg, &pb, &e);
        EXPECT_EQ(s.ier, e) << s.index;
    }
    int five = 5;
    get_cat_write_colour_rgb(ws, &model, &five, &r, &g, &b, &ier);
    EXPECT_EQ(0.0, b);  // entry 5 stays yellow
    int forty = 40;
    get_cat_write_colour_rgb(ws, &model, &forty, &r, &g, &b, &ier);
    EXPECT_DOUBLE_EQ(0.2, r);
    EXPECT_DOUBLE_EQ(0.6, b);
    free_cat_write_state(&ws);
}

TEST(ModelColours, TableRecordRoundsEveryDefaultEntryToItself)
{
    cat_write_state *ws = create_cat_write_state();
    reset_cat_colour_table(ws);
    unsigned char *table = nullptr;
    int size = 0;
    ASSERT_EQ(0, build_colour_table_rec(ws, &table, &size));
    ASSERT_EQ(512, size);
    std::string t(reinterpret_cast<char *>(table), 512);
    free(table);
    EXPECT_EQ(1, be16(t, 4 * 23 + 2));   // entry 21
    EXPECT_EQ(14, be16(t, 4 * 36 + 2));  // entry 34, not 13
    EXPECT_EQ(1280, be16(t, 0));
    EXPECT_EQ(4095, be16(t, 4 * 3 + 2));
    // Decoded as the reader decodes a stored table, every entry from 8 on
    // (the ramps; 6 and 7 are greys off the ramp) is its default colour.
    int model = 1;
    for (int i = 8; i <= 125; ++i) {
        int word = be16(t, 4 * size_t(i + 2) + 2), index = i, ier = 0;
        double r, g, b;
        get_cat_write_colour_rgb(ws, &model, &index, &r, &g, &b, &ier);
        EXPECT_NEAR(r, (word & 15) / 15.0, 1e-6) << i;
        EXPECT_NEAR(g, ((word >> 4) & 15) / 15.0, 1e-6) << i;
        EXPECT_NEAR(b, (word >> 8) / 15.0, 1e-6) << i;
    }
    // Kept half-words: slots 27 on hold their colour at half intensity.
    EXPECT_EQ(0x007, be16(t, 4 * 36));  // entry 34: red 14 halved
    keep_colour_slot_word(ws, 40, 0x1234);
    keep_colour_slot_word(ws, 128, 0x4321);
    ASSERT_EQ(0, build_colour_table_rec(ws, &table, &size));
    EXPECT_EQ(0x1234, be16(std::string(reinterpret_cast<char *>(table), 512), 160));
    free(table);
    // The word position of a record's kind-17 sub-record.
    unsigned char rec[48] = {0};
    put_cat_half(rec + 10, 2);
    put_cat_half(rec + 18, 15);
    put_cat_word(rec + 20, 2);
    put_cat_half(rec + 34, 17);
    put_cat_word(rec + 36, 2);
    EXPECT_EQ(8, find_colour_subrec_catia(rec, 48));
    put_cat_half(rec + 34, 16);
    EXPECT_EQ(0, find_colour_subrec_catia(rec, 48));
    free_cat_write_state(&ws);
}

TEST_F(CatWriteTest, AStartPartsColourTableIsTakenOnlyWhole)
{
    // Start parts written with the override: their table is stored.
    for (int cut : {0, 1}) {
        SCOPED_TRACE(cut);
        cwf_model sp_model = model("sp.model");
        sp_model.options = [](cat_write_options *o) { o->override_colour = 1; };
        sp_model.writes = [](cat_write_state *ws) {
            int model = 1, index = 40, ier = 0;
            double r = 100, g = 0, b = 100;
            set_cat_colour_rgb(ws, &model, &index, &r, &g, &b, &ier);
            return ier;
        };
        ASSERT_TRUE(cwf_write_model(sp_model).ok());
        if (cut) {
            // The table's sub-record says it holds less than 128 slots.
            FILE *f = fopen(path("sp.model").c_str(), "r+b");
            fseek(f, 2000 + 23 * 8 + 448 + 4, SEEK_SET);
            unsigned char len[4] = {0, 0, 0, 40};
            fwrite(len, 1, 4, f);
            fclose(f);
        }
        cat_start_part sp{};
        ASSERT_EQ(0, open_start_part(&sp, path("sp.model").c_str(), 0));
        cwf_model m = model("n.model");
        m.start_part = &sp;
        double rgb[3] = {-1, -1, -1};
        int state = 0;
        m.writes = [&](cat_write_state *ws) {
            int model = 1, index = 40, ier = 0;
            get_cat_write_colour_rgb(ws, &model, &index, &rgb[0], &rgb[1], &rgb[2], &ier);
            state = ws->colours.state;
            return ier;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        close_start_part(&sp);
        EXPECT_EQ(cut ? 2 : 1, state);
        // Entry 40 as the start part stored it (magenta), or the default's.
        EXPECT_DOUBLE_EQ(cut ? 0.0 : 1.0, rgb[0]);
        EXPECT_DOUBLE_EQ(cut ? 0.333333 : 0.0, rgb[1]);
        EXPECT_DOUBLE_EQ(cut ? 0.0 : 1.0, rgb[2]);
        bool warned =
            progress_text().find("Warning: the colour table of the start part holds 312 bytes") != std::string::npos;
        EXPECT_EQ(cut == 1, warned) << progress_text();
    }
}

// Display settings of elements: the layer of new elements, and the show
// state, colour, line type and thickness bytes patched into an element's
// INDEX entry, with the refusals of each.
#include "tests/catia4_write/write_test.h"

namespace {
// The INDEX bytes 12 to 15 of an element as written to the work file.
std::string flag_bytes(cat_write_state *ws, int element)
{
    unsigned char word[4];
    EXPECT_EQ(0, cat_read_word(&ws->work[CAT_T3], nullptr, 2 * int64_t(element) - 1, word));
    int64_t index = get_cat_word(word);
    EXPECT_EQ(0, cat_read_word(&ws->work[CAT_T5], nullptr, 2 * index + 2, word));
    return std::string(reinterpret_cast<char *>(word), 4);
}

// Patches bytes 12 and 13 of an element's entry directly.
void force_flags(cat_write_state *ws, int element, int flags)
{
    unsigned char word[4];
    cat_read_word(&ws->work[CAT_T3], nullptr, 2 * int64_t(element) - 1, word);
    int64_t index = get_cat_word(word);
    cat_read_word(&ws->work[CAT_T5], nullptr, 2 * index + 2, word);
    word[0] = uint8_t(flags);
    cat_write_word(&ws->work[CAT_T5], nullptr, 2 * index + 2, word);
}
}  // namespace

TEST_F(CatWriteTest, DisplaySettingsOfElements)
{
    cwf_model m = model("d.model");
    m.writes = [](cat_write_state *ws) {
        int model = 1, ier = 0;
        // Layers: 0-254 are taken, others refused and the layer kept.
        struct {
            int layer, ier, current;
        } layers[] = {{254, 0, 254}, {255, 351, 254}, {-1, 351, 254}, {0, 0, 0}};
        for (const auto &l : layers) {
            int layer = l.layer;
            ier = -7;
            set_cat_layer(ws, &model, &layer, &ier);
            EXPECT_EQ(l.ier, ier) << l.layer;
            EXPECT_EQ(l.current, ws->cur_layer) << l.layer;
        }
        const double xyz[3] = {0, 0, 0};
        int p = 0;
        EXPECT_EQ(0, write_test_point(ws, xyz, 0, 0, 1, &p));
        EXPECT_EQ(0x67, uint8_t(flag_bytes(ws, p)[0]));

        // Show state.
        int state = 0;
        ier = 0;
        set_cat_show(ws, &model, &p, &state, &ier);
        EXPECT_EQ(0, ier);
        EXPECT_EQ(0x23, uint8_t(flag_bytes(ws, p)[0]));
        state = 2;
        set_cat_show(ws, &model, &p, &state, &ier);
        EXPECT_EQ(552, ier);
        struct {
            int before, state, ier, after;
        } shows[] = {
            {0x45, 0, 553, 0x45},                       // shown, not pickable: cannot hide
            {0x67, 1, -9, 0x67},                        // already shown: nothing written, ier untouched
            {0x01, 0, -9, 0x01},                        // neither: left alone
            {0x23, 1, -9, 0x67},  {0xE7, 0, -9, 0xA3},  // the colour bit stays
        };
        for (const auto &s : shows) {
            force_flags(ws, p, s.before);
            int st = s.state;
            ier = -9;
            set_cat_show(ws, &model, &p, &st, &ier);
            EXPECT_EQ(s.ier, ier) << s.before;
            EXPECT_EQ(s.after, uint8_t(flag_bytes(ws, p)[0])) << s.before;
        }
        force_flags(ws, p, 0x67);

        // Colour: set, cleared, refused.
        int colour = 5;
        set_cat_colour(ws, &model, &p, &colour, &ier);
        EXPECT_EQ(0, ier);
        EXPECT_EQ("E704", hex(flag_bytes(ws, p), 0, 2));
        EXPECT_EQ(5, ws->cur_colour);
        colour = 126;
        set_cat_colour(ws, &model, &p, &colour, &ier);
        EXPECT_EQ(452, ier);
        EXPECT_EQ(5, ws->cur_colour);
        EXPECT_EQ("E704", hex(flag_bytes(ws, p), 0, 2));
        colour = 0;
        set_cat_colour(ws, &model, &p, &colour, &ier);
        EXPECT_EQ(0, ier);
        EXPECT_EQ("6700", hex(flag_bytes(ws, p), 0, 2));

        // Thickness classes.
        struct {
            int thickness, byte;
        } classes[] = {{1, 0}, {2, 2}, {3, 4}, {4, 6}, {5, 8}, {0, 10}, {6, 10}, {-3, 10}};
        for (const auto &c : classes) {
            int t = c.thickness;
            ier = 0;
            set_cat_thickness(ws, &model, &p, &t, &ier);
            EXPECT_EQ(0, ier);
            EXPECT_EQ(c.byte, uint8_t(flag_bytes(ws, p)[2])) << c.thickness;
        }

        // Line types 1-16 as (type - 1) x 16; others refused, byte kept.
        struct {
            int type, ier, byte;
        } types[] = {{5, 0, 0x40}, {1, 0, 0x00}, {16, 0, 0xF0}, {0, 651, 0xF0}, {17, 651, 0xF0}};
        int last = 0;
        for (const auto &t : types) {
            int type = t.type;
            ier = 0;
            set_cat_linetype(ws, &model, &p, &type, &ier);
            EXPECT_EQ(t.ier, ier) << t.type;
            if (t.ier == 0)
                last = t.byte;
            EXPECT_EQ(last, uint8_t(flag_bytes(ws, p)[3])) << t.type;
        }

        // An element that is not there gives the read failure.
        int missing = 1000000;
        colour = 3;
        set_cat_colour(ws, &model, &missing, &colour, &ier);
        EXPECT_EQ(901, ier);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());

    struct {
        int font, type;
    } fonts[] = {{2, 3}, {6, 3}, {3, 5}, {4, 4}, {7, 4}, {5, 2}, {8, 6}, {1, 1}, {0, 1}, {-1, 1}, {9, 1}};
    for (const auto &f : fonts)
        EXPECT_EQ(f.type, map_font_catia(f.font)) << f.font;
}

// What the options add to a new model: the drafting standards of a model
// with drafts, the colour table of override_colour, and the symbol-chain
// header of draw_symbols with its running counter.
#include "tests/catia4_write/write_test.h"

#include "tests/catia4_write/new_model_offsets.h"
#include "catia4_read/file/ibm_float.h"

#include <cstring>

namespace {

// Offsets of a model whose DATA section ends at data_next (exclusive).
struct layout {
    size_t index_ptr, index;
    explicit layout(int data_next)
    {
        size_t data_bytes = size_t(data_next) * 8;  // records and terminator
        index_ptr = DATA + (data_bytes + 79) / 80 * 80;
        index = index_ptr + 80;
    }
    size_t entry(int a) const { return index + size_t(a - 1) * 8; }
};

size_t record(int data_addr)
{
    return DATA + size_t(data_addr - 1) * 8;
}
}  // namespace

TEST_F(CatWriteTest, ModelsWithDraftsCarryTheDrawingStandards)
{
    struct {
        int rux;
        const char *dont, *include;
        bool two_d;
    } cases[] = {
        {0, nullptr, nullptr, true}, {0, "1", nullptr, false}, {1, nullptr, nullptr, false}, {1, nullptr, "1", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.rux) + (c.dont ? " dont" : "") + (c.include ? " include" : ""));
        set_env("QX_DONT_INCLUDE_2DP", c.dont);
        set_env("QX_INCLUDE_2DP", c.include);
        for (int mvs : {0, 1}) {
            cwf_model m = model("d.model", mvs, 25.4);
            int rux = c.rux;
            m.options = [rux](cat_write_options *o) {
                o->draft = 1;
                o->rux_options = rux;
            };
            ASSERT_TRUE(cwf_write_model(m).ok());
            std::string b = read_file(m.path);
            int data_next = 245 + 1189 + (c.two_d ? 67 : 0);
            EXPECT_EQ(data_next, be32(b, 320 + 40));
            EXPECT_EQ(c.two_d ? 59 : 54, be32(b, 320 + 44));
            layout l(data_next);
            // DIM STD: built in, 1189 dw, "ISO" first, on chain row 2 after
            // the visualisation element.
            size_t e = l.entry(49);
            EXPECT_EQ(202, uint8_t(b[e + 4]));
            EXPECT_EQ(2, uint8_t(b[e + 5]));
            EXPECT_EQ(219, be32(b, e + 20));
            EXPECT_EQ(1189, be32(b, record(219) + 4));
            EXPECT_EQ("ISO             ", b.substr(record(219) + 24, 16));
            EXPECT_EQ(44, be32(b, e + 24) & 0xFFFFFF);
            EXPECT_EQ(c.two_d ? 54 : 1, be32(b, e + 28) & 0xFFFFFF);
            EXPECT_EQ(c.two_d ? 54 : 49, be32(b, l.entry(1) + 24) & 0xFFFFFF);
            // The colour and line table knows drafts are written.
            EXPECT_EQ(1, be32(b, record(24) + 408 + 8 + 24));
            if (!c.two_d)
                continue;
            size_t s = record(1408);
            EXPECT_EQ(67, be32(b, s + 4));
            EXPECT_EQ(1, uint8_t(b[l.entry(54) + 5]));
            EXPECT_EQ(0x406AB021, be32(b, s + 4 * 33));   // 3.667
            EXPECT_EQ(0x3F3BBBBC, be32(b, s + 4 * 112));  // 0.733333
            EXPECT_EQ("DSJP", b.substr(s + 4 * 44, 4));
            EXPECT_EQ("B[      $       ", b.substr(s + 4 * 108, 16));
            // Words 24 and 25, the half-angle and 3 / units, follow the form.
            float f = 3.0f / 25.4f;
            uint32_t bits;
            memcpy(&bits, &f, 4);
            if (!mvs) {
                EXPECT_EQ(int32_t(bits), be32(b, s + 4 * 25));
                EXPECT_EQ(0x3E32B8C7, be32(b, s + 4 * 24));  // 0.174533
            } else {
                EXPECT_NEAR(3.0 / 25.4, util_ibm_float_to_ieee(&b[s + 4 * 25]), 1e-6);
                // The half-angle as well: an IBM single (exponent byte 0x40,
                // 0.174533 being below 1 and at least 1/16).
                EXPECT_NEAR(0.174533, util_ibm_float_to_ieee(&b[s + 4 * 24]), 1e-6);
                EXPECT_EQ(0x40, uint8_t(b[s + 4 * 24]));
            }
            // The running counter went on through both standards.
            size_t master = record(1475);
            EXPECT_EQ(6, be32(b, master + 40));
            EXPECT_EQ(6, be32(b, record(1) + 24));
        }
    }
}

TEST_F(CatWriteTest, OverrideColourStoresTheTableRoundedToTheNearestLevel)
{
    cwf_model m = model("c.model");
    m.options = [](cat_write_options *o) { o->override_colour = 1; };
    ASSERT_TRUE(cwf_write_model(m).ok());
    std::string b = read_file(m.path);
    size_t table = record(24) + 456;
    EXPECT_EQ(17, be16(b, table - 6));
    // Slot s holds colour s - 2: fixed words first, then (B << 8) | (G << 4) | R.
    struct {
        int slot, word;
    } cases[] = {{0, 1380}, {3, 4095}, {7, 255}, {8, 0x111}, {23, 1}, {36, 14}, {52, 0xF0}, {67, 0xF00}, {127, 0xF70}};
    for (const auto &c : cases)
        EXPECT_EQ(c.word, be16(b, table + 4 * size_t(c.slot) + 2)) << c.slot;
    EXPECT_EQ(1280, be16(b, table));
    EXPECT_EQ(1, uint8_t(b[320 + 880 + 12]));
    EXPECT_EQ(1, uint8_t(b[320 + 880 + 13]));
}

TEST_F(CatWriteTest, DrawSymbolsAddsTheSymbolChainHeader)
{
    for (int draft : {0, 1}) {
        SCOPED_TRACE(draft);
        set_env("QX_DONT_INCLUDE_2DP", "1");
        cwf_model m = model("s.model", 1);
        m.options = [draft](cat_write_options *o) {
            o->draw_symbols = 1;
            o->draft = draft;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        std::string b = read_file(m.path);
        int data_next = 245 + 6 + (draft ? 1189 : 0);
        EXPECT_EQ(data_next, be32(b, 320 + 40));
        layout l(data_next);
        size_t e = l.entry(49);
        EXPECT_EQ(0, uint8_t(b[e + 4]));
        EXPECT_EQ(38, uint8_t(b[e + 5]));
        EXPECT_EQ(219, be32(b, e + 20));
        size_t s = record(219);
        EXPECT_EQ(32769, be16(b, s + 8));
        EXPECT_EQ("C3C860E2E8D4C2C4", hex(b, s + 24, 8));  // "CH-SYMBD" in EBCDIC
        EXPECT_EQ(108, be16(b, s + 34));
        // With drafts the running counter at close goes into it.
        EXPECT_EQ(draft ? 5 : 0, be32(b, s + 40));
        // Alone on chain row 5: it links to itself.
        EXPECT_EQ(49, be32(b, e + 24) & 0xFFFFFF);
        EXPECT_EQ(49, be32(b, e + 28) & 0xFFFFFF);
    }
}

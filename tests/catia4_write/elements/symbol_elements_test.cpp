// 2D symbol elements: the definition's and the occurrence's DATA records
// and INDEX entries in both forms, the colour carried by the occurrence
// only, and the terminator entry of a dimension line.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/elements/symbol_elements.h"

#include <cmath>

namespace {
// The copy lets a caller free the record at once, and the explicit size keeps the zero bytes that
// a C string would end at.
std::string sym_bytes(const unsigned char *p, int size)
{
    return std::string(reinterpret_cast<const char *>(p), size_t(size));
}

// One line entry of 48 bytes as the symbol writers append it.
nfig_buffer sym_one_line_entry(int mvs)
{
    nfig_buffer b;
    unsigned char *at = grow_nfig_buffer(&b, 48);
    // The head fills 8 bytes and the five doubles below another 40, which makes up the 48 bytes
    // grown.
    put_nfig_head(at, 6, NFIG_LINE, 0, 3, nfig_colour_code(0), 2, nfig_line_code(1));
    const double v[5] = {0, 1, 2.5, -1, 4};
    for (int k = 0; k < 5; ++k)
        put_cat_double(at + 8 + 8 * k, v[k], mvs);
    return b;
}
}  // namespace

TEST(SymbolElements, DefinitionAndOccurrenceRecordsAndEntries)
{
    // Colour 0 stands for no colour of its own. Pick and show are both switched off somewhere, so
    // each flag bit is seen set and clear.
    struct {
        int mvs, colour, pick, show;
    } cases[] = {{0, 0, 1, 1}, {1, 0, 1, 0}, {0, 5, 0, 1}, {1, 5, 1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mvs) + " " + std::to_string(c.colour));
        cat_write_state *ws = create_cat_write_state();
        ws->opts.mvs_model = c.mvs;
        // The addresses and the serial all differ, so a value stored in the wrong field shows up
        // in the checks below.
        ws->next_data_addr = 401;
        ws->next_index_addr = 77;
        ws->rec_serial = 30;
        ws->cur_layer = 12;
        ws->cur_colour = c.colour;
        ws->cur_pick = c.pick;
        ws->cur_show = c.show;
        ws->display.draw_thickness = 4;
        ws->display.draw_line_type = 2;
        const nfig_buffer entries = sym_one_line_entry(c.mvs);
        // The builder gets the identifier already in the model's character code and must store
        // those bytes unchanged, so the EBCDIC form is converted here.
        char ident[9] = "SYM0    ";
        if (c.mvs)
            util_ebcdic_ascii(ident, 8, ASCII_TO_EBCDIC);

        unsigned char *rec = nullptr, *entry = nullptr;
        int size = 0, element = 0;
        int32_t definition = 0;
        ASSERT_EQ(0, build_cat_symbol_def_rec(ws, 8, ident, int(entries.size()), entries.data(), 12.25, -3.5, 40.0,
                                              &rec, &size));
        const std::string d = sym_bytes(rec, size);
        free(rec);
        // 16 header + 16 identifier + 56 entries + 24 centre + 56 blanks.
        ASSERT_EQ(168, size);
        EXPECT_EQ(77, be32(d, 0));
        // Lengths count doublewords of 8 bytes: 168 / 8 = 21.
        EXPECT_EQ(21, be32(d, 4));
        EXPECT_EQ(1, be16(d, 8));
        EXPECT_EQ(4, be16(d, 10));
        EXPECT_EQ(30, be32(d, 12));
        // Offset, code and length in doublewords of the four sub-records. Each length leads to the
        // next offset: 16 + 2 x 8 = 32, 32 + 7 x 8 = 88, 88 + 3 x 8 = 112, and 112 + 7 x 8 = 168
        // is the end of the record.
        const int kinds[4][3] = {{16, 1, 2}, {32, 49, 7}, {88, 43, 3}, {112, 56, 7}};
        for (const auto &k : kinds) {
            EXPECT_EQ(k[1], be16(d, size_t(k[0]) + 2)) << k[0];
            EXPECT_EQ(k[2], be32(d, size_t(k[0]) + 4)) << k[0];
        }
        EXPECT_EQ(std::string(ident, 8), d.substr(24, 8));
        EXPECT_EQ(sym_bytes(entries.data(), 48), d.substr(40, 48));
        // The first two centre values are 4-byte floats and the third is a double. All three are
        // exact in both number forms, so they can be compared for equality.
        EXPECT_EQ(12.25f, model_float(d, 96, c.mvs));
        EXPECT_EQ(-3.5f, model_float(d, 100, c.mvs));
        EXPECT_EQ(40.0, model_double(d, 104, c.mvs));
        // The fill is blanks in the model's own code, 0x40 in EBCDIC, not zeros.
        EXPECT_EQ(std::string(48, c.mvs ? '\x40' : ' '), d.substr(120, 48));
        // The record took serial 30 and the builder moved the counter on by one.
        EXPECT_EQ(31, ws->rec_serial);

        ASSERT_EQ(0, build_cat_symbol_def_index(ws, &entry, size, 0, &definition, &element));
        const std::string de = sym_bytes(entry, 40);
        free(entry);
        EXPECT_EQ(77, definition);
        EXPECT_EQ(401, element);
        // The length 12 is given because the expected bytes start with a zero. The 0C at byte 10
        // is layer 12.
        EXPECT_EQ(hex(std::string("\x00\x05\x00\xBF\x5E\x00\x00\x01\x00\x00\x0C\x00", 12), 0, 12), hex(de, 0, 12));
        // Never the colour bit on the definition: its figures carry theirs.
        EXPECT_EQ(1 + (c.pick ? 0x22 : 0) + (c.show ? 0x44 : 0), uint8_t(de[12]));
        EXPECT_EQ(0, uint8_t(de[13]));
        EXPECT_EQ(4, uint8_t(de[14]));
        EXPECT_EQ(32, uint8_t(de[15]));
        // The low part is the record's length in doublewords, 0x15 = 21, below a leading byte of
        // 1.
        EXPECT_EQ(0x01000015, be32(de, 16));
        EXPECT_EQ(401, be32(de, 20));
        EXPECT_EQ(0, be16(de, 32));
        EXPECT_EQ(1, be16(de, 34));
        EXPECT_EQ(77, be32(de, 36));
        // The position is asserted first because the next line uses it as an index.
        ASSERT_GE(ws->chains[5].last, 0);
        EXPECT_EQ(77, ws->chains[5].entries[ws->chains[5].last]);

        ASSERT_EQ(0, build_cat_symbol_occ_rec(ws, &rec, &size));
        const std::string o = sym_bytes(rec, size);
        free(rec);
        // 16 header bytes and one sub-record of 9 doublewords: its head and the eight placement
        // doubles, 16 + 72 = 88.
        ASSERT_EQ(88, size);
        EXPECT_EQ(11, be32(o, 4));
        EXPECT_EQ(1, be16(o, 10));
        EXPECT_EQ(2, be16(o, 18));
        EXPECT_EQ(9, be32(o, 20));
        const double placement[8] = {0, 0, 0, 1, 0, 0, 0, 0};
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(placement[k], model_double(o, 24 + 8 * size_t(k), c.mvs)) << k;
        // The 1 is the fourth double, at 24 + 3 x 8 = 48. In hexadecimal floating point 1.0 is
        // 1/16 x 16, hence the bytes 41 10.
        if (c.mvs) {
            EXPECT_EQ("4110000000000000", hex(o, 48, 8));
        }

        // The definition's entry of 40 bytes takes 5 doublewords, so the occurrence's entry is
        // placed at 77 + 5 = 82.
        ws->next_index_addr = 82;
        int occurrence = 0;
        ASSERT_EQ(0, build_cat_symbol_occ_index(ws, &entry, size, 6, definition, &occurrence));
        const std::string oe = sym_bytes(entry, 48);
        free(entry);
        EXPECT_EQ(6, be16(oe, 0));
        EXPECT_EQ(95, uint8_t(oe[4]));
        EXPECT_EQ(6, be16(oe, 6));
        EXPECT_EQ(12, uint8_t(oe[10]));
        // With colour 5, pick and show set this is 1 + 0x22 + 0x44 + 0x80 = 0xE7.
        EXPECT_EQ(1 + (c.pick ? 0x22 : 0) + (c.show ? 0x44 : 0) + (c.colour ? 0x80 : 0), uint8_t(oe[12]));
        // The index is stored less one, so 5 becomes 4. Colour 1 and no colour would both give 0
        // here; the 0x80 bit above tells them apart.
        EXPECT_EQ(c.colour ? c.colour - 1 : 0, uint8_t(oe[13]));
        EXPECT_EQ(0x0100000B, be32(oe, 16));
        EXPECT_EQ(1, be16(oe, 32));
        EXPECT_EQ(0, be16(oe, 34));
        EXPECT_EQ(82, be32(oe, 36));
        // This address ties the occurrence to its definition's entry.
        EXPECT_EQ(77, be32(oe, 40));
        EXPECT_EQ(0, be32(oe, 44));
        // Occurrences are entered in chain 1, while the definition went into chain 5.
        EXPECT_EQ(82, ws->chains[1].entries[ws->chains[1].last]);
        free_cat_write_state(&ws);
    }
}

TEST(SymbolElements, TerminatorEntryOfADimensionLine)
{
    const double pi = 3.141592653589793;
    // The sub-code is 10 plus the kind. The colour byte is 128 plus the index less one, so 5 gives
    // 132 and 125 gives 252, while 0 gives 128. The first case has distance 5 from the legs 3 and
    // 4: the z of 9 plays no part.
    struct {
        double start[3], end[3], size;
        int kind, colour;
        int sub_code, colour_byte;
        double angle, distance;
    } cases[] = {
        // Stored from the tail end, along the angle back to the head.
        {{0, 0, 0}, {3, 4, 9}, 2.5, 1, 0, 11, 128, pi + std::atan2(4.0, 3.0), 5},
        {{1, 1, 0}, {1, -1, 0}, 1, 2, 5, 12, 132, 0.5 * pi, 2},
        {{10, 5, 0}, {-10, 5, 0}, 0.5, 9, 125, 19, 252, 0, 20},
    };
    for (int mvs : {0, 1})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(mvs) + " " + std::to_string(c.kind));
            cat_write_state *ws = create_cat_write_state();
            ws->opts.mvs_model = mvs;
            nfig_buffer b(8, 0xAA);  // an entry already there stays as it was
            // A start value other than 0 proves that the call sets the status itself.
            int status = -7;
            add_nfig_terminator(ws, c.start, c.end, c.size, c.kind, 4, 3, 7, c.colour, &b, &status);
            ASSERT_EQ(0, status);
            ASSERT_EQ(56u, b.size());
            EXPECT_EQ(std::string(8, '\xAA'), sym_bytes(b.data(), 8));
            const std::string e = sym_bytes(b.data() + 8, 48);
            EXPECT_EQ(6, be16(e, 0));
            EXPECT_EQ(100, uint8_t(e[2]));
            EXPECT_EQ(c.sub_code, uint8_t(e[3]));
            EXPECT_EQ(7, uint8_t(e[4]));
            EXPECT_EQ(c.colour_byte, uint8_t(e[5]));
            EXPECT_EQ(4, uint8_t(e[6]));
            EXPECT_EQ(32, uint8_t(e[7]));
            // The angle points from the end to the start: from (1, -1) up to (1, 1) it is half of
            // pi, and from (-10, 5) to (10, 5) it is 0.
            const double want[5] = {c.end[0], c.end[1], c.angle, c.distance, c.size};
            // The tolerance grows with the value, from 1e-14 at 0 to 2.1e-13 at 20, to allow for
            // rounding in the angle and in the change of number form.
            for (int k = 0; k < 5; ++k)
                EXPECT_NEAR(want[k], model_double(e, 8 + 8 * size_t(k), mvs), 1e-14 * (1 + std::fabs(want[k]))) << k;
            free_cat_write_state(&ws);
        }
}

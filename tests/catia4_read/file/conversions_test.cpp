// Byte order, IBM hexadecimal doubles and EBCDIC text of model files.
#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/char_tables.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/text_fields.h"
#include "frame/log/translator_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {
// These tests fix the conversions between host values and the bytes of model files: IEEE and IBM
// hexadecimal floating point, big-endian words, EBCDIC text, and the path, list, field and font
// helpers for text. Many of the calls convert in place, so a test often feeds the buffer left by
// one call to the next. The form in which doubles are written depends on the global
// translator_options, which the test that changes it sets back to the defaults.
struct ibm_case {
    double value;
    unsigned char ibm[8];
};

// The first byte holds the sign bit and a power of 16 offset by 64; the other seven are a
// fraction. For 100.0, 0x42 means 16^2 and 0x64 is 100/256, giving 100; for -2.5, 0xC1 is 0x41
// with the sign bit and 0x28 is 40/256 of 16. The model form test takes 0.1 by its index 3, so the
// order matters.
const ibm_case k_exact[] = {
    {1.0, {0x41, 0x10, 0, 0, 0, 0, 0, 0}},   {0.5, {0x40, 0x80, 0, 0, 0, 0, 0, 0}},
    {-2.5, {0xC1, 0x28, 0, 0, 0, 0, 0, 0}},  {0.1, {0x40, 0x19, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}},
    {100.0, {0x42, 0x64, 0, 0, 0, 0, 0, 0}}, {25.4, {0x42, 0x19, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66}},
};

// On a little-endian host the swapped value has the big-endian bytes in memory order; it is copied
// out as bytes because it no longer means anything as a number.
void big_endian_bytes(double v, unsigned char out[8])
{
    double s = util_swap_double_val(v);
    memcpy(out, &s, 8);
}
}  // namespace

TEST(IbmDoubles, KnownValuesConvertBothWays)
{
    for (const ibm_case &c : k_exact) {
        SCOPED_TRACE(c.value);
        unsigned char bytes[8];
        big_endian_bytes(c.value, bytes);
        util_ieee_to_ibm(bytes);
        EXPECT_EQ(0, memcmp(bytes, c.ibm, 8));
        EXPECT_EQ(c.value, util_ibm_to_ieee(c.ibm));
        double packed = 0;
        // Here a double merely carries eight bytes, for the variant that takes and returns the
        // bytes by value.
        big_endian_bytes(c.value, reinterpret_cast<unsigned char *>(&packed));
        double ibm = util_ieee_to_ibm_val(packed);
        EXPECT_EQ(0, memcmp(&ibm, c.ibm, 8));
    }
}

TEST(IbmDoubles, TruncationZerosUnnormalisedAndClamp)
{
    // This is 16 - 2^-52, but doubles just below 16 are 2^-49 apart. Rounding to nearest would
    // give 16, so the expected value shows that the surplus bits are cut off.
    const unsigned char below16[8] = {0x41, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(15.999999999999998, util_ibm_to_ieee(below16));
    const unsigned char negative_zero[8] = {0x80, 0, 0, 0, 0, 0, 0, 0};
    const unsigned char zero_fraction[8] = {0x41, 0, 0, 0, 0, 0, 0, 0};
    // The sign needs its own check because -0.0 compares equal to 0.0.
    EXPECT_FALSE(std::signbit(util_ibm_to_ieee(negative_zero)));
    EXPECT_EQ(0.0, util_ibm_to_ieee(negative_zero));
    EXPECT_EQ(0.0, util_ibm_to_ieee(zero_fraction));
    // Leading zero digits are allowed: 0x40 means 16^0 and the fraction is 0x10 / 2^24, which is
    // 2^-20.
    const unsigned char unnormalised[8] = {0x40, 0x00, 0x00, 0x10, 0, 0, 0, 0};
    EXPECT_EQ(std::ldexp(1.0, -20), util_ibm_to_ieee(unnormalised));
    unsigned char huge[8];
    // 3.0e38 is about 0.88 * 16^32 and would need exponent byte 0x60. The byte is held at 0x5F and
    // the fraction kept, so the result is a sixteenth of the input, 1.875e37.
    big_endian_bytes(3.0e38, huge);
    util_ieee_to_ibm(huge);
    EXPECT_EQ(0x5F, huge[0]);
    EXPECT_DOUBLE_EQ(1.875e37, util_ibm_to_ieee(huge));
    unsigned char minus_zero[8];
    big_endian_bytes(-0.0, minus_zero);
    util_ieee_to_ibm(minus_zero);
    const unsigned char zeros[8] = {0};
    EXPECT_EQ(0, memcmp(minus_zero, zeros, 8));
}

TEST(IbmDoubles, RoundTripKeepsEveryIeeeValueInRange)
{
    const double values[] = {1e-30, 3.14159265358979, -123456.789, 1e30, 7.0 / 3.0, -1e-5};
    // Exact equality is right here: an IBM fraction has 56 bits and loses at most three to leading
    // zeros in its first hex digit, which leaves room for the 53 bits of a double.
    for (double v : values) {
        unsigned char bytes[8];
        big_endian_bytes(v, bytes);
        util_ieee_to_ibm(bytes);
        EXPECT_EQ(v, util_ibm_to_ieee(bytes)) << v;
    }
}

TEST(IbmDoubles, ShortFloatsAndModelForm)
{
    const unsigned char one[4] = {0x41, 0x10, 0, 0};
    EXPECT_EQ(1.0, util_ibm_float_to_ieee(one));
    unsigned char in_place[4] = {0xC1, 0x28, 0, 0};
    // The call returns the value and also overwrites the four bytes with a host float.
    EXPECT_EQ(-2.5, util_ibm_float_in_place(in_place));
    float f;
    memcpy(&f, in_place, 4);
    EXPECT_EQ(-2.5f, f);

    set_default_translator_options();
    double v = 0.1;
    unsigned char out[8];
    util_double_to_model(&v, out);
    EXPECT_EQ(0.1, util_get_ieee_double(out));
    EXPECT_EQ(0.1, util_get_model_double(out));
    // With mvs set, doubles are written in IBM form. util_get_model_double is then given bytes
    // already converted to IEEE, while util_read_model_double takes the raw bytes, which the
    // conversion before it must have left as they were.
    translator_options.mvs = 1;
    util_double_to_model(&v, out);
    EXPECT_EQ(0, memcmp(out, k_exact[3].ibm, 8));
    EXPECT_EQ(0.1, util_get_model_double(util_ibm_to_ieee_buf(out)));
    EXPECT_EQ(0.1, util_read_model_double(out));
    // The options are global, so the defaults are put back for whatever test runs next.
    set_default_translator_options();
}

TEST(ByteOrder, SwapsOfWordsHalfWordsAndDoubles)
{
    EXPECT_EQ(0x78563412u, util_swap_int(0x12345678u));
    EXPECT_EQ(0x3412u, util_swap_short(0x1234u));
    // The result must not be sign-extended: -1 as an int would differ from 0xFFFF.
    EXPECT_EQ(0xFFFFu, util_swap_short(0xFFFFu));
    const unsigned char be_one[8] = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(1.0, util_get_ieee_double(be_one));
    double d;
    memcpy(&d, be_one, 8);
    EXPECT_EQ(1.0, util_swap_double_val(d));
    util_swap_double(&d);
    EXPECT_EQ(1.0, d);
    uint32_t w = 0x01020304u;
    write_u32(&w);
    const unsigned char expect[4] = {1, 2, 3, 4};
    EXPECT_EQ(0, memcmp(&w, expect, 4));
    const unsigned char be_float[4] = {0xC0, 0x20, 0, 0};
    EXPECT_EQ(-2.5f, util_get_ieee_float(be_float));
    const unsigned char minus_two[4] = {0xFF, 0xFF, 0xFF, 0xFE};
    // The signed reads extend the sign: four bytes give -2, while the first two alone, FF FF, give
    // -1.
    EXPECT_EQ(-2, util_get_be_int(minus_two));
    EXPECT_EQ(-1, util_get_be_short(minus_two));
}

TEST(EbcdicText, PrintableCharactersRoundTrip)
{
    std::string printable = "ABCXYZ abcxyz 0189 .<(+&!$*);-/,%_>?:#@'=\"";
    std::string text = printable;
    util_ebcdic_ascii(&text[0], int(text.size()), ASCII_TO_EBCDIC);
    // Guards against a conversion that does nothing, which would pass the round trip.
    EXPECT_NE(printable, text);
    EXPECT_EQ('\xC1', text[0]);
    util_ebcdic_ascii(&text[0], int(text.size()), EBCDIC_TO_ASCII);
    EXPECT_EQ(printable, text);
}

TEST(EbcdicText, ProgramRowsAndOneWayRows)
{
    char bytes[] = {'\xC1', '\xC2', '\xF1', '\x40', '\x4A'};
    util_ebcdic_ascii(bytes, 5, EBCDIC_TO_ASCII);
    EXPECT_EQ(std::string("AB1 \xD5", 5), std::string(bytes, 5));
    // The brace does not come back: '{' becomes 0xC0, and 0xC0 becomes 133. The characters of the
    // round-trip test leave such cases out.
    char brace[] = {'{'};
    util_ebcdic_ascii(brace, 1, ASCII_TO_EBCDIC);
    EXPECT_EQ('\xC0', brace[0]);
    util_ebcdic_ascii(brace, 1, EBCDIC_TO_ASCII);
    EXPECT_EQ(char(133), brace[0]);
    EXPECT_EQ(0xE1, util_ebcdic_ascii_byte('\\', ASCII_TO_EBCDIC));
    // '[' turns into 0x40, the EBCDIC blank, and in the other direction byte 0x00 turns into an
    // ASCII blank.
    EXPECT_EQ(0x40, util_ebcdic_ascii_byte('[', ASCII_TO_EBCDIC));
    EXPECT_EQ(0x20, util_ebcdic_ascii_byte(0x00, EBCDIC_TO_ASCII));
    char untouched[] = {'x'};
    util_ebcdic_ascii(untouched, 0, ASCII_TO_EBCDIC);
    EXPECT_EQ('x', untouched[0]);
}

TEST(TextFields, SplitPath)
{
    // Both slashes separate folders, and the last one counts. A dot in a folder name starts no
    // extension, and of several dots in the name the last one does. A part that is absent comes
    // back as a null pointer.
    struct {
        const char *path, *dir, *name, *ext;
    } cases[] = {
        {"dir.old/model", "dir.old", "model", nullptr},
        {"a.b.c", nullptr, "a.b", "c"},
        {"C:\\cat\\part.model", "C:\\cat", "part", "model"},
        {"/abs/x", "/abs", "x", nullptr},
    };
    for (const auto &c : cases) {
        std::string buf = c.path;
        char *dir, *name, *ext;
        ASSERT_EQ(0, util_split_path(&buf[0], &dir, &name, &ext));
        EXPECT_STREQ(c.name, name) << c.path;
        EXPECT_EQ(c.dir == nullptr, dir == nullptr) << c.path;
        if (c.dir && dir) {
            EXPECT_STREQ(c.dir, dir);
        }
        EXPECT_EQ(c.ext == nullptr, ext == nullptr) << c.path;
        if (c.ext && ext) {
            EXPECT_STREQ(c.ext, ext);
        }
    }
    char empty[1] = "";
    char *d, *n, *e;
    EXPECT_EQ(-1, util_split_path(empty, &d, &n, &e));
}

TEST(TextFields, IntListsCaseBlanksAndFields)
{
    // Ranges include both ends, so "1,3-5 7" sets 1, 3, 4, 5 and 7. A reversed range sets nothing,
    // an open one sets its start, other characters are skipped, 99 is ignored and 7-20 is clipped
    // to the last flag.
    struct {
        const char *text;
        const char *expect;  // flags 0..7
    } cases[] = {
        {"1,3-5 7", "01011101"},   {"5-3", "00000000"},  {"2-", "00100000"},
        {"x6, 99, 0", "10000010"}, {"7-20", "00000001"},
    };
    for (const auto &c : cases) {
        // Left unset on purpose of the check: the call itself has to clear the flags that the list
        // does not name.
        int flags[8];
        util_parse_int_list(c.text, 8, flags);
        std::string got;
        for (int f : flags)
            got += char('0' + f);
        EXPECT_EQ(c.expect, got) << c.text;
    }
    char text[] = "Ab-z9  ";
    util_str_upper(text);
    EXPECT_STREQ("AB-Z9  ", text);
    util_lowercase(text);
    EXPECT_STREQ("ab-z9  ", text);
    util_trim_trailing_blanks(text);
    EXPECT_STREQ("ab-z9", text);
    util_str_upper(nullptr);
    // Field 1 asks for 10 characters from offset 4 of a 7-character line and gets the 3 that
    // exist; field 2 starts past the end and comes back empty.
    int offsets[] = {0, 4, 50};
    int lengths[] = {3, 10, 2};
    char field[16];
    util_get_field(0, offsets, lengths, "ABCDEFG", field);
    EXPECT_STREQ("ABC", field);
    util_get_field(1, offsets, lengths, "ABCDEFG", field);
    EXPECT_STREQ("EFG", field);
    util_get_field(2, offsets, lengths, "ABCDEFG", field);
    EXPECT_STREQ("", field);
}

// Text bytes through the built-in character tables: by identifier and
// number, or by identifier and name when the number is below 1; a font no
// table names keeps its bytes and says so.
TEST(CharTables, BytesMapThroughTheFontsTable)
{
    // The tables have to be in place before the first lookup.
    install_builtin_char_tables();
    struct mapping {
        int id, number;
        const char *name;
        const char *text;
        std::vector<int> codes;
        int result;
    } cases[] = {
        {4, 1, nullptr, "A'@", {65, 96, 132}, 0},                 // STANDARD
        {4, 3, nullptr, "A'@", {65, 39, 132}, 0},                 // STICK keeps the apostrophe
        {4, 17, nullptr, "[\\]~#", {196, 214, 197, 252, 32}, 0},  // DIN
        {6, 0, "DSUS", "a^~\xcb", {97, 0, 142, 124}, 0},
        {6, -1, "DSUS", "\xd5\xfe", {128, 141}, 0},
        {4, 10, "KRW_GREEK", "A", {65}, 0},        // number 10: GREEK, the first
        {6, 0, "NOSUCH", "A\xff", {65, 255}, -1},  // widened, not mapped
        {5, 1, nullptr, "A", {65}, -1},
    };
    for (const mapping &c : cases) {
        // Eight codes are enough for the longest text here, which has five characters.
        int32_t codes[8] = {};
        int n = int(strlen(c.text));
        // Bytes above 127 must be taken as unsigned: 0xFF without a table widens to 255, not -1.
        EXPECT_EQ(c.result, util_map_text_chars(c.id, c.text, n, c.number, c.name, codes)) << c.text;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(c.codes[size_t(i)], codes[i]) << c.text << " " << i;
    }
    // The sequence ends with LAST and finds GREEK before KRW_GREEK.
    int count = 0;
    const cat_char_table *t = get_cat_char_tables();
    // The end mark is an entry with both identifier and number -1, so the loop tests the two
    // together; the mark itself is not counted.
    for (; !(t->id == -1 && t->number == -1); ++t)
        ++count;
    EXPECT_STREQ("LAST", t->name);
    EXPECT_EQ(43, count);  // 12 fonts of identifier 4, 17 of 6, 1 of 44, 13 of 35
}

// Items of the dump file worked by hand in both forms: signed characters,
// sign-extended 16-bit fields, mask words with their bytes exchanged,
// strings as their length then their characters, ids carrying their marker,
// and the cutting rules of the text form's lines and the binary form's
// records.
#include <gtest/gtest.h>

#include <string>

#include "gco/dump/dump_file.h"
#include "tests/gco/dump/dump_stream_writer.h"

TEST(DumpEncoders, IdsFromTwoToTheTwentyFourKeepTheirFirstByte)
{
    StreamWriter s(GCO_DUMP_BINARY);
    gco_put_id(&s.w, 16777215);
    gco_put_id(&s.w, 16777216);
    EXPECT_EQ(s.text(), std::string("#\xFF\xFF\xFF\x01\x00\x00\x00", 8));
}

TEST(DumpEncoders, ItemsInBothForms)
{
    struct Case {
        const char *what;
        void (*put)(gco_file_writer *);
        std::string binary;
        std::string text;
    };
    const Case cases[] = {
        {"char above 127 is signed", [](gco_file_writer *w) { gco_put_char(w, (char)0xE9); }, std::string("\xE9", 1),
         "-23\n"},
        {"16-bit field sign-extended", [](gco_file_writer *w) { gco_put_short(w, -2); },
         std::string("\xFF\xFF\xFF\xFE", 4), "-2\n"},
        {"mask word bytes exchanged", [](gco_file_writer *w) { gco_put_ushort(w, 0x1234); },
         std::string("\x00\x00\x34\x12", 4), "13330\n"},
        {"double", [](gco_file_writer *w) { gco_put_double(w, 0.1); },
         std::string("\x3F\xB9\x99\x99\x99\x99\x99\x9A", 8), "0.1\n"},
        {"empty string", [](gco_file_writer *w) { gco_put_string(w, ""); }, std::string("\0\0\0\0", 4), "0,\n"},
        {"null string is empty", [](gco_file_writer *w) { gco_put_string(w, nullptr); }, std::string("\0\0\0\0", 4),
         "0,\n"},
        {"string", [](gco_file_writer *w) { gco_put_string(w, "ab"); },
         std::string("\0\0\0\x02"
                     "ab",
                     6),
         "2,ab\n"},
        {"two ints",
         [](gco_file_writer *w) {
             gco_put_int(w, 7);
             gco_put_int(w, -1);
         },
         std::string("\0\0\0\x07\xFF\xFF\xFF\xFF", 8), "7,-1\n"},
    };
    for (const Case &c : cases) {
        StreamWriter b(GCO_DUMP_BINARY), t(GCO_DUMP_TEXT);
        c.put(&b.w);
        c.put(&t.w);
        EXPECT_EQ(b.text(), c.binary) << c.what;
        EXPECT_EQ(t.text(), c.text) << c.what;
    }
}

TEST(DumpEncoders, EmptyStringShowsTwoCommasInARow)
{
    StreamWriter t(GCO_DUMP_TEXT);
    gco_put_int(&t.w, 5);
    gco_put_string(&t.w, "");
    gco_put_int(&t.w, 6);
    EXPECT_EQ(t.text(), "5,0,,6\n");
}

TEST(DumpEncoders, TextLinesAreCutAtEightyCharacters)
{
    // 78 characters, then a 5-character item: the comma still joins the
    // line, the item begins the next.
    StreamWriter a(GCO_DUMP_TEXT);
    gco_put_bytes(&a.w, std::string(78, 'x').c_str(), 78);
    gco_put_int(&a.w, 12345);
    EXPECT_EQ(a.text(), std::string(78, 'x') + ",\n12345\n");

    // Exactly 80 characters, then an item: the next line begins with the comma.
    StreamWriter b(GCO_DUMP_TEXT);
    gco_put_bytes(&b.w, std::string(80, 'x').c_str(), 80);
    gco_put_int(&b.w, 1);
    EXPECT_EQ(b.text(), std::string(80, 'x') + "\n,1\n");

    // A 200-character string: its length, a comma, then 80, 80 and 40
    // characters on three lines, the next item's comma after the last 40.
    StreamWriter c(GCO_DUMP_TEXT);
    std::string s200(80, 'a');
    s200 += std::string(80, 'b') + std::string(40, 'c');
    gco_put_string(&c.w, s200.c_str());
    gco_put_int(&c.w, 9);
    EXPECT_EQ(c.text(),
              "200,\n" + std::string(80, 'a') + "\n" + std::string(80, 'b') + "\n" + std::string(40, 'c') + ",9\n");
}

TEST(DumpEncoders, BinaryItemsRunAcrossRecordsWithoutPadding)
{
    StreamWriter b(GCO_DUMP_BINARY);
    for (int i = 0; i < 201; i++)  // 804 bytes: one full record and four more
        gco_put_int(&b.w, i);
    std::string out = b.text();
    ASSERT_EQ(out.size(), 804u);
    EXPECT_EQ(out.substr(796, 8), std::string("\0\0\0\xC7\0\0\0\xC8", 8));
}

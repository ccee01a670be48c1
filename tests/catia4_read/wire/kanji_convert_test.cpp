// Host double-byte Japanese codes to Shift JIS: the table's known rows, its
// spaces and its range; buffers converted pair by pair, codes outside the
// table, buffers of PC codes left alone and the host space of an odd
// length.
#include "catia4_read/wire/kanji_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(KanjiConvert, TheHostTableHoldsShiftJisCodes)
{
    struct row {
        int host, pc;
    };
    const row rows[] = {{0x4040, 0x8140}, {0x4141, 0x83BF}, {0x4281, 0x8281}, {0x42C1, 0x8260},
                        {0x4344, 0x8141}, {0x4447, 0x829F}, {0x4541, 0x88EA}, {0x4542, 0x93F1}};
    for (const row &r : rows)
        EXPECT_EQ(r.pc, kanji_host_to_pc_code(r.host)) << std::hex << r.host;
    int spaces = 0, highest = 0;
    for (int h = 0x4040; h <= 0x6885; ++h) {
        const int c = kanji_host_to_pc_code(h);
        spaces += c == 0x8140;
        highest = std::max(highest, c);
        ASSERT_GE(c, 0x8140) << std::hex << h;
    }
    EXPECT_EQ(3047, spaces);
    EXPECT_EQ(0xFC4B, highest);
    EXPECT_EQ(-1, kanji_host_to_pc_code(0x403F));
    EXPECT_EQ(-1, kanji_host_to_pc_code(0x6886));
}

TEST(KanjiConvert, BuffersAreConvertedInPlace)
{
    struct row {
        const char *what;
        std::string in, out;
    };
    const row rows[] = {
        {"alpha and one", "\x41\x41\x45\x41", "\x83\xBF\x88\xEA"},
        {"host space", std::string("\x40\x40", 2), "\x81\x40"},
        {"outside the table", std::string("\x40\x00", 2), "\x81\x40"},
        {"PC codes already", "\x82\x60\x41\x41", "\x82\x60\x41\x41"},
        {"odd length, host space last", "\x42\xC1\x40", "\x82\x60\x14"},
        {"odd length, another byte last", "\x42\xC1\x41", "\x82\x60\x41"},
        {"empty", "", ""},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        std::string b = r.in;
        util_kanji_host_to_pc(&b[0], int(b.size()));
        EXPECT_EQ(r.out, b);
    }
}

}  // namespace

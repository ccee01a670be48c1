// UTF-16 note texts as UTF-8: one to four bytes per character, surrogate
// pairs as one sequence, lone surrogates as the replacement character.
#include "geometry/entity_ops/utf16_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Utf16Text, EncodesEachRangeAndMendsLoneSurrogates)
{
    struct {
        const char *name;
        std::vector<uint16_t> units;
        std::string want;
    } rows[] = {
        {"ascii", {0x41}, "\x41"},
        {"two bytes", {0x00E9}, "\xC3\xA9"},
        {"three bytes", {0x20AC}, "\xE2\x82\xAC"},
        {"surrogate pair", {0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {"lone high surrogate", {0xD83D, 0x41}, "\xEF\xBF\xBD\x41"},
        {"lone low surrogate", {0xDE00}, "\xEF\xBF\xBD"},
        {"high surrogate at the end", {0x41, 0xD83D}, "\x41\xEF\xBF\xBD"},
        {"two highs then a low", {0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"mixed", {0x41, 0x00E9, 0x20AC, 0xD83D, 0xDE00, 0x7A}, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"},
        {"empty", {}, ""},
    };
    for (auto &r : rows) {
        std::vector<uint16_t> text = r.units;
        text.push_back(0);
        // The caller's buffer: three bytes a unit and the terminator, with a
        // guard after it that must survive.
        std::vector<char> buffer(3 * r.units.size() + 2, '#');
        char *out = buffer.data();
        int n = convert_utf16_to_utf8(text.data(), &out);
        EXPECT_EQ(n, (int)r.want.size()) << r.name;
        EXPECT_EQ(std::string(out, n), r.want) << r.name;
        EXPECT_EQ(out[n], '\0') << r.name;
        EXPECT_EQ(buffer.back(), '#') << r.name;
    }
    char buffer[4] = "xy";
    char *out = buffer;
    EXPECT_EQ(convert_utf16_to_utf8(nullptr, &out), 0);
    EXPECT_EQ(out, nullptr);
}

// A body's kernel text in the part file: the JSON string the library would
// write of it, whether the text is lines of printable ASCII (copied in runs)
// or holds any other byte that needs an escape (left to the byte-by-byte
// writer, nothing written by the quick one).
#include "platform/nx_bodies/nx_body_part_rows.h"
#include "platform/nx_core/nx_part_rows.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

std::string plain_run(size_t n)
{
    // The bytes of a B-rep text's numbers and words.
    static const char bytes[] = "0123456789 -.e+Curve2ds";
    std::string s;
    for (size_t i = 0; i < n; i++)
        s += bytes[i % (sizeof bytes - 1)];
    return s;
}

struct Written {
    bool quick;
    std::string text;
};

// The quick writer's answer behind a few bytes already in the line.
Written quick_of(const std::string &text)
{
    nx::LineBuf s;
    s.lit("\"body\":");
    const size_t before = s.size();
    Written w;
    w.quick = nx::put_text_of_lines(s, text.data(), text.size());
    if (!w.quick) {
        EXPECT_EQ(s.size(), before) << "the quick writer wrote part of a text it refused";
    }
    w.text.assign(s.data() + before, s.size() - before);
    return w;
}

std::string slow_of(const std::string &text)
{
    nx::LineBuf s;
    nx::put_text(s, text.data(), text.size());
    return std::string(s.data(), s.size());
}

TEST(BodyTextEscape, LinesOfPrintableTextAreTheLibrarysString)
{
    std::vector<std::string> texts = {"", "\n", "\n\n\n", "a", "a\n", "\na"};
    // Every length about the eight bytes of a step, with a line end at
    // each place of the word and at none.
    for (size_t n = 0; n <= 25; n++) {
        texts.push_back(plain_run(n));
        for (size_t at = 0; at < n; at++) {
            std::string t = plain_run(n);
            t[at] = '\n';
            texts.push_back(t);
        }
    }
    texts.push_back(
        "DBRep_DrawableShape\n\nCASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 24\n"
        "1 0 0 1 0 \n2 -0.5 0.5 0 1e-07 ~ {}[]|`\x7f\n");
    for (const std::string &t : texts) {
        Written w = quick_of(t);
        ASSERT_TRUE(w.quick) << nlohmann::json(t).dump();
        EXPECT_EQ(w.text, nlohmann::json(t).dump());
        EXPECT_EQ(w.text, slow_of(t));
    }
}

TEST(BodyTextEscape, AnyOtherEscapedByteIsLeftToTheByteWriter)
{
    const char others[] = {'"', '\\', '\t', '\r', '\b', '\f', '\x01', '\x1f', '\0'};
    for (char c : others)
        for (size_t n : {1, 7, 8, 9, 16, 17})
            for (size_t at : {size_t(0), n / 2, n - 1}) {
                std::string t = plain_run(n);
                if (n > 2)
                    t[0] = '\n';
                t[at] = c;
                Written w = quick_of(t);
                EXPECT_FALSE(w.quick) << "byte " << int(c) << " at " << at << " of " << n;
                EXPECT_EQ(slow_of(t), nlohmann::json(t).dump());
            }
    // Bytes past ASCII (UTF-8 here) go to the library's checked writer.
    EXPECT_FALSE(quick_of("caf\xc3\xa9\nline\n").quick);
    EXPECT_FALSE(quick_of(plain_run(20) + "\xe2\x82\xac").quick);
}

}  // namespace

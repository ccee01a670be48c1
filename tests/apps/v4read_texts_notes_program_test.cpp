// v4read_vo2406 on a model whose points carry 3D texts, as a new user would
// run it: every text becomes an NX note in its own plane, in NX markup,
// with its colour and a name; the Japanese text a note in the Kanji font.
#include "run_program.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> note_lines_of(const std::string &listing)
{
    std::istringstream in(listing);
    std::string line;
    std::vector<std::string> out;
    while (std::getline(in, line))
        if (line.find(" type 25/1 ") != std::string::npos)
            out.push_back(line);
    return out;
}

}  // namespace

TEST(V4readTextsNotes, TheTextsOfTheExampleBecomeNotesInTheirPlanes)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--texts", s.path("t.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run r = s.run(s.path("t.model"));
    std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << log;
    std::vector<std::string> notes = note_lines_of(s.part_listing());
    ASSERT_EQ(3u, notes.size()) << s.part_listing();
    EXPECT_NE(std::string::npos, notes[0].find("lines 1 'NOTE 1'")) << notes[0];
    // The Japanese text: a note in the font "kanji" of the UTF-8 of Shift JIS
    // 83BF 88EA (host codes 0x4141 0x4541), never markup of its bytes.
    std::string kanji;
    for (const std::string &n : notes)
        if (n.find("'kanji'") != std::string::npos)
            kanji = n;
    EXPECT_NE(std::string::npos, kanji.find("lines 1 '\xCE\xB1\xE4\xB8\x80'")) << s.part_listing();
    std::string latin = notes[1].find("'kanji'") == std::string::npos ? notes[1] : notes[2];
    EXPECT_NE(std::string::npos, latin.find("lines 1 'A$<B$>$$C'")) << latin;
    // Both in a plane of constant y (5), each with the matrix of its plane.
    EXPECT_NE(std::string::npos, notes[0].find("note origin 10 5 0")) << notes[0];
    EXPECT_NE(std::string::npos, notes[0].find("matrix")) << notes[0];
    for (const std::string &n : notes) {
        EXPECT_NE(std::string::npos, n.find("name 'ENT")) << n;
        std::string colour = notes[0].substr(notes[0].find(" colour "), 12);
        EXPECT_NE(std::string::npos, n.find(colour)) << n;
    }
}

// Graphism numbers to fonts: the built-in table and the font file.
#include "catia4_read/file/font_map.h"
#include "tests/catia4_read/model_fixture.h"
#include "tests/support/store/refused_files.h"

#include <cstdlib>
#include <cstring>

// Looks up graphism numbers through get_font_map_entry and checks the answers together with the
// lines left in the progress text. The map outlives a single lookup: it is set up on the first one
// and kept until free_font_map. So a font file or environment variable must be in place before the
// first ask(), or the map must be freed after the change. SetUp and TearDown both free it, so no
// test sees another's table.
class FontMapTest : public ModelFileTest {
protected:
    void SetUp() override
    {
        ModelFileTest::SetUp();
        unsetenv("QX_CATIA_FONTS");
        unsetenv("QX_KOV_FONTS");
        free_font_map();
    }
    void TearDown() override
    {
        free_font_map();
        unsetenv("QX_KOV_FONTS");
        ModelFileTest::TearDown();
    }
    // Sets the option but leaves a loaded map alone. The path is the same on each call, so a
    // second call overwrites the first file. The option is a heap string, freed and replaced here,
    // so it must only be given strdup results, not literals.
    std::string font_file(const std::string &text)
    {
        std::string path = dir_ + "/fonts.txt";
        FILE *f = fopen(path.c_str(), "w");
        fputs(text.c_str(), f);
        fclose(f);
        written_.push_back(path);
        free(translator_options.font_file);
        translator_options.font_file = strdup(path.c_str());
        return path;
    }
    struct answer {
        std::string text;
        int style;
        float r1;
    };
    // Drops the returned status, so the test that expects -1 calls get_font_map_entry itself. The
    // buffer holds eight characters and the terminator.
    answer ask(int number, int selector = FONT_SELECT_NAME)
    {
        char text[9];
        int style = -1;
        float r1, r2, r3;
        get_font_map_entry(number, selector, text, &style, &r1, &r2, &r3);
        return {text, style, r1};
    }
    static size_t count(const std::string &text, const std::string &what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(FontMapTest, BuiltInEntriesAreReportedOnce)
{
    answer a = ask(5);
    EXPECT_EQ("CHR_DSIT", a.text);
    EXPECT_EQ(1, a.style);
    EXPECT_EQ(1.0f, a.r1);
    // Selector 4 picks the entry's second name. This is also the second request for 5, yet the
    // report line is counted once below.
    EXPECT_EQ("DSIT", ask(5, 4).text);
    EXPECT_EQ("CPL_CHR ", ask(30).text);
    EXPECT_EQ("KANJI   ", ask(52).text);
    std::string p = progress_text();
    EXPECT_EQ(1u, count(p, "Info: Requested default graphism id 5 CHR_DSIT DSIT id 1\n"));
    EXPECT_NE(std::string::npos, p.find("Info: Using default font infomation\n"));
}

TEST_F(FontMapTest, UnknownGraphismsGiveTheFirstEntry)
{
    for (int n : {60, 0, -3}) {
        EXPECT_EQ("CHR_DSUS", ask(n).text) << n;
        EXPECT_NE(std::string::npos,
                  progress_text().find("Info: Requested unknown graphism id " + std::to_string(n) + "\n"));
    }
}

TEST_F(FontMapTest, FontFileReplacesAndAddsEntries)
{
    // The second line for 3 replaces the first, and 60 is new. The garbage line ends the reading,
    // so 62 stays unknown.
    font_file(
        "3 MYFONT_A ABCD 3 0.5 0.6 0.7 9\n"
        "3 MYFONT_B EFGH 2 0.8 0.9 1.0 10\n"
        "60 USERFONT USER 1 1.5 1.0 1.0 11\n"
        "61 CHR_DSUS DSUS 1 1.0 1.0 1.0 12\n"
        "garbage line\n"
        "62 NEVERSEE NONE 1 1.0 1.0 1.0 13\n");
    answer a = ask(3);
    EXPECT_EQ("MYFONT_B", a.text);
    EXPECT_EQ(2, a.style);
    EXPECT_EQ(0.8f, a.r1);
    EXPECT_EQ("USERFONT", ask(60).text);
    EXPECT_EQ("CHR_DSUS", ask(62).text);  // unknown: the first entry
    std::string p = progress_text();
    EXPECT_NE(std::string::npos, p.find("Replacing default font\n"));
    EXPECT_NE(std::string::npos, p.find("Replacing user default font\n"));
    EXPECT_NE(std::string::npos, p.find("Adding user font\n"));
    EXPECT_NE(std::string::npos, p.find("Info: Requested user graphism id 3 MYFONT_B EFGH id 10\n"));
    EXPECT_NE(std::string::npos, p.find("Info: Requested user graphism 60 USERFONT USER\n"));
    // A CHR_DSUS line beyond the table is kept under number 49.
    ASSERT_EQ(54, font_map_size());
    // Index 53 is the last of the 54 entries; the file gave this one as 61.
    EXPECT_EQ(49, font_map_at(53)->number);
    // Style 3 is stored as 0.
    font_file("7 STYLE3XX ABCD 3 1.0 1.0 1.0 1\n");
    // Without this the table loaded by the earlier lookups would still answer, and the new file
    // would go unread.
    free_font_map();
    EXPECT_EQ(0, ask(7).style);
}

TEST_F(FontMapTest, MissingFontFileWarnsAndKeepsTheBuiltInTable)
{
    free(translator_options.font_file);
    translator_options.font_file = strdup((dir_ + "/absent.txt").c_str());
    EXPECT_EQ("CHR_DSDT", ask(2).text);
    EXPECT_NE(std::string::npos, progress_text().find("Warning: font file " + dir_ + "/absent.txt doesn't exist\n"));
}

TEST_F(FontMapTest, EmptyStartWithoutAFileAnswersNothing)
{
    // With this set the table starts without built-in entries, so even 5, normally CHR_DSIT, is
    // unknown.
    setenv("QX_KOV_FONTS", "1", 1);
    char text[9] = "x";
    int style = 0;
    float r1, r2, r3;
    EXPECT_EQ(-1, get_font_map_entry(5, FONT_SELECT_NAME, text, &style, &r1, &r2, &r3));
    EXPECT_STREQ("", text);
    free_font_map();
    font_file("70 KOVFONT1 KOV1 1 1.0 1.0 1.0 1\n");
    EXPECT_EQ("KOVFONT1", ask(5).text);  // unknown: the first entry, the file's
    EXPECT_NE(std::string::npos, progress_text().find("Info: font 1 70 id 1 KOVFONT1 KOV1 "));
}

// A font file that is no regular file within the settings bound is refused
// at once with a line, and the built-in table is used, as for a file that
// cannot be read.
TEST_F(FontMapTest, AFontFileIsReadOnlyAsASmallRegularFile)
{
    std::vector<refused_file> refused = make_refused_files(dir_);
    // Only paths that begin with the test folder are listed for removal; others are left alone.
    for (const refused_file &c : refused)
        if (c.path.rfind(dir_, 0) == 0)
            written_.push_back(c.path);  // removed with the folder
    for (const refused_file &c : refused) {
        SCOPED_TRACE(c.kind);
        // Each case needs an empty map, or the table from the previous case would answer and the
        // file would not be tried.
        free_font_map();
        free(translator_options.font_file);
        translator_options.font_file = strdup(c.path.c_str());
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ("CHR_DSIT", ask(5).text);
        expect_prompt(start, c);
        EXPECT_NE(progress_text().find("Warning: font file " + c.path + " " + c.refusal + " - not read\n"),
                  std::string::npos)
            << progress_text();
    }
    // After the refusals, an ordinary small file is still read.
    free_font_map();
    font_file("60 USERFONT USER 1 1.5 1.0 1.0 11\n");
    EXPECT_EQ("USERFONT", ask(60).text);
}

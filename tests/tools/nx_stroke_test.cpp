// nx_stroke run as a user would: the notes of the example drawings part
// give a params block and their stroked letters as type-12 lines, --texts
// their sub-texts and PMI strings; the Kanji note of the texts example,
// written by v4read_vo2406, arrives as UTF-8 in a KANJ sub-text, the text
// mode back at locale text afterwards.
#include "tests/apps/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class NxStroke : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One folder per process and test: the shards of this program run at once.
        dir = std::filesystem::temp_directory_path() /
              ("qx_NxStroke_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    program_run run(const char *program, const std::vector<std::string> &args)
    {
        return run_program(
            program, args, dir.string(),
            {{"QXC_LOAD_LIB", NX_TO_GCO_SOLIDCONV_DIR}, {"QXC_PROG_FILE", ""}, {"QXC_TEMP_DIR", dir.string()}});
    }
    static bool has(const program_run &r, const std::string &text) { return r.output.find(text) != std::string::npos; }
    std::filesystem::path dir;
};

TEST_F(NxStroke, NotesGiveAParamsBlockTheirStrokesAndTheirTexts)
{
    ASSERT_EQ(0, run(NX_TO_GCO_PART_PROGRAM, {"--drawings", "m.prt"}).exit_code);
    program_run r = run(NX_STROKE_PROGRAM, {"m.prt"});
    ASSERT_EQ(0, r.exit_code) << r.output;
    EXPECT_TRUE(has(r, "drafting object ")) << r.output;
    EXPECT_TRUE(has(r, "rd->sub_type = 99 Rendered"));
    EXPECT_TRUE(has(r, "rd->text_type = 11 Fake"));
    EXPECT_TRUE(has(r, "rd->stxt[0]->params.height = 3.500000"));
    // The G of "GENERAL", the first letter of the note at (20, 20) mm: one
    // diagonal of its 2.45 by 3.5 mm cell.
    EXPECT_TRUE(has(r, "rd->graphics[0]->type = 12 render txt"));
    EXPECT_TRUE(has(r, "rd->graphics[0]->dim_graphics.dim_line.end.x = 22.450000"));
    EXPECT_TRUE(has(r, "rd->graphics[0]->dim_graphics.dim_line.end.y = 23.500000"));
    EXPECT_FALSE(has(r, " PMI string"));

    r = run(NX_STROKE_PROGRAM, {"--texts", "m.prt"});
    ASSERT_EQ(0, r.exit_code) << r.output;
    EXPECT_TRUE(has(r, " PMI string 1: GENERAL TOLERANCES ISO 2768-m\n")) << r.output;
    EXPECT_TRUE(has(r, "'blockfont': codes 71 69 78 69 82 65 76 32")) << r.output;
}

TEST_F(NxStroke, AKanjiNoteArrivesAsUtf8AndTheTextModeIsLocaleAgain)
{
    ASSERT_EQ(0, run(MAKE_EXAMPLE_MODEL_PROGRAM, {"--texts", "t.model"}).exit_code);
    program_run read = run(V4READ_VO2406_PROGRAM, {"t.model", "t.prt"});
    ASSERT_EQ(0, read.exit_code) << read.output;
    program_run r = run(NX_STROKE_PROGRAM, {"--texts", "t.prt"});
    ASSERT_EQ(0, r.exit_code) << r.output;
    // U+03B1 and U+4E00 in UTF-8.
    EXPECT_TRUE(has(r, "font -2 'KANJ': utf8 CE B1 E4 B8 80\n text mode 0\n")) << r.output;
}

TEST_F(NxStroke, AMissingPartIsReported)
{
    program_run r = run(NX_STROKE_PROGRAM, {"none.prt"});
    EXPECT_EQ(1, r.exit_code);
    EXPECT_TRUE(has(r, "nx_stroke: none.prt: ")) << r.output;
}

}  // namespace

// The PMI attribute notes of the PMI example, as a new user sees them: the
// part identification joined into one line, the balloon's number, the
// surface finish's texts on their positions, in the part's own lettering.
class NxStrokePmi : public NxStroke {};

TEST_F(NxStrokePmi, AttributeNotesGiveTheirLines)
{
    ASSERT_EQ(0, run(NX_TO_GCO_PART_PROGRAM, {"--pmi", "p.prt"}).exit_code);
    program_run r = run(NX_STROKE_PROGRAM, {"--pmi-texts", "p.prt"});
    ASSERT_EQ(0, r.exit_code) << r.output;
    EXPECT_TRUE(has(r, "   sub-text 0 line 1 height 3.5: 'ACME (X1) B, C - D'\n")) << r.output;
    EXPECT_TRUE(has(r, "   sub-text 0 line 1 height 3.5: '12'\n"));
    // ISO: roughness on position 0, production method on 3, lay on 4.
    EXPECT_TRUE(has(r, "  text block 1: 3 lines, 7 sub-texts\n"));
    EXPECT_TRUE(has(r, "   sub-text 0 line 1 height 3.5: 'Ra 1.6'\n"));
    EXPECT_TRUE(has(r, "   sub-text 3 line 2 height 3.5: 'MILLED'\n"));
    EXPECT_TRUE(has(r, "   sub-text 4 line 3 height 3.5: '='\n"));
    EXPECT_TRUE(has(r, "   sub-text 2 line 3 height 3.5: 'Z 0'\n"));

    ASSERT_EQ(0, run(NX_TO_GCO_PART_PROGRAM, {"--pmi", "--inch", "i.prt"}).exit_code);
    r = run(NX_STROKE_PROGRAM, {"--pmi-texts", "i.prt"});
    ASSERT_EQ(0, r.exit_code) << r.output;
    EXPECT_TRUE(has(r, "   sub-text 0 line 1 height 0.125: 'ACME (X1) B, C - D'\n")) << r.output;
}

namespace {

// The text from the annotation line naming `text` to the next annotation.
std::string annotation_block(const std::string &out, const std::string &text)
{
    const size_t at = out.find(" '" + text + "'\n");
    if (at == std::string::npos)
        return "";
    const size_t end = out.find("\nannotation ", at);
    return out.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

// The orientation of the PMI example's notes in their views, as a new user
// sees it, and the part's work view and layout unchanged afterwards.
TEST_F(NxStrokePmi, OrientationGivesEachViewItsStatus)
{
    ASSERT_EQ(0, run(NX_TO_GCO_PART_PROGRAM, {"--pmi", "p.prt"}).exit_code);
    program_run before = run(NXPART_LIST_PROGRAM, {"p.prt"});
    ASSERT_EQ(0, before.exit_code) << before.output;
    program_run r = run(NX_STROKE_PROGRAM, {"--orient", "p.prt"});
    ASSERT_EQ(0, r.exit_code) << r.output;
    struct Case {
        const char *text, *views;
    } cases[] = {
        {"NOTE 1",
         "  view 'Top' status 1 (ok)\n  view 'Front' status 1 (ok)\n  INFO : PMI in 2 views (0 flipped, 0 iso 2 "
         "ok)\n"},
        {"TURNED NOTE",
         "  view 'TOP_180_A' status 0 (flipped)\n  view 'TOP_180_B' status 0 (flipped)\n  INFO : PMI in 2 "
         "views (2 flipped, 0 iso 0 ok)\n"},
        {"OBLIQUE NOTE",
         "  view 'TOP_45' status 2 (iso)\n  view 'TOP_180_A' status 0 (flipped)\n  INFO : PMI in 2 "
         "views (1 flipped, 1 iso 0 ok)\n"},
    };
    for (const Case &c : cases) {
        const std::string block = annotation_block(r.output, c.text);
        EXPECT_NE(std::string::npos, block.find(c.views)) << c.text << "\n" << r.output;
    }
    EXPECT_TRUE(has(r, "INFO : Tol used for deciding flip = 0.500000\n"));
    program_run after = run(NXPART_LIST_PROGRAM, {"p.prt"});
    EXPECT_TRUE(after.output.find("work view 'Trimetric' (layout L1)\n") != std::string::npos) << after.output;
    EXPECT_EQ(before.output, after.output);
}

}  // namespace

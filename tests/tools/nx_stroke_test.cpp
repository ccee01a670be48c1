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
#include <fstream>
#include <iterator>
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

// The strokes' box (mm) of the listing's object `index` in nxpart_list
// --strokes: min x, min y, max x, max y of its move and draw points.
std::vector<double> stroke_box(const std::string &listing, int index)
{
    const std::string head = "\n" + std::to_string(index) + " type ";
    size_t at = listing.find(head);
    std::vector<double> box = {1e9, 1e9, -1e9, -1e9};
    if (at == std::string::npos)
        return {};
    at = listing.find('\n', at + 1);
    while (at != std::string::npos && listing.compare(at + 1, 2, "  ") == 0) {
        const size_t end = listing.find('\n', at + 1);
        const std::string line = listing.substr(at + 1, end - at - 1);
        double x = 0, y = 0, z = 0;
        if (std::sscanf(line.c_str(), " move (%lf, %lf, %lf)", &x, &y, &z) == 3 ||
            std::sscanf(line.c_str(), " draw (%lf, %lf, %lf)", &x, &y, &z) == 3) {
            box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
        }
        at = end;
    }
    return box;
}

// The text boxes of the drafting example's notes: "AB" at (10, 20) mm,
// lettered 2 high, and the same note turned a quarter about Z, whose
// frame corners are those of an unturned box at its frame's origin and
// whose model corners are the first note's turned by pi/2 about (10, 20);
// each equal to its strokes' box. The empty note draws nothing.
TEST_F(NxStroke, ExtentsGiveEachNoteItsTextBoxAsItsStrokesLie)
{
    ASSERT_EQ(0, run(NX_TO_GCO_PART_PROGRAM, {"--drafting", "n.prt"}).exit_code);
    program_run r = run(NX_STROKE_PROGRAM, {"--extents", "n.prt"});
    ASSERT_EQ(0, r.exit_code) << r.output;
    const size_t plain = r.output.find(
        " box LL (10.000000, 20.000000) LR (13.200000, 20.000000) UL (10.000000, 22.000000) UR (13.200000, "
        "22.000000)\n model LL (10.000000, 20.000000, 0.000000) LR (13.200000, 20.000000, 0.000000) UL (10.000000, "
        "22.000000, 0.000000) UR (13.200000, 22.000000, 0.000000)\n");
    ASSERT_NE(std::string::npos, plain) << r.output;
    const size_t turned = r.output.find(
        " box LL (20.000000, -10.000000) LR (23.200000, -10.000000) UL (20.000000, -8.000000) UR (23.200000, "
        "-8.000000)\n model LL (10.000000, 20.000000, 0.000000) LR (10.000000, 23.200000, 0.000000) UL (8.000000, "
        "20.000000, 0.000000) UR (8.000000, 23.200000, 0.000000)\n");
    EXPECT_NE(std::string::npos, turned) << r.output;
    EXPECT_LT(plain, turned);
    EXPECT_TRUE(has(r, " no box (the text draws nothing)\n"));

    program_run list = run(NXPART_LIST_PROGRAM, {"--strokes", "n.prt"});
    ASSERT_EQ(0, list.exit_code) << list.output;
    const std::vector<double> want_plain = {10, 20, 13.2, 22}, want_turned = {8, 20, 10, 23.2};
    const std::vector<double> got_plain = stroke_box(list.output, 11), got_turned = stroke_box(list.output, 12);
    ASSERT_EQ(4u, got_plain.size()) << list.output;
    ASSERT_EQ(4u, got_turned.size()) << list.output;
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(want_plain[i], got_plain[i], 1e-9) << i;  // mm
        EXPECT_NEAR(want_turned[i], got_turned[i], 1e-9) << i;
    }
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

// The curves of the PMI example as the annotation readers draw them, as a
// new user sees them: the straight spline one line from its first to its
// last pole, the quarter circle one arc, the sketch three lines and an arc,
// the hole's centre line (its start extension, the hole, its end
// extension) three PCURVE entries and three items referring to them in
// its blue; the inch example the same in millimetres, 25.4 times its
// values; neither part changed.
TEST_F(NxStrokePmi, CurvesGiveTheirItemsInMillimetres)
{
    const struct {
        const char *file;
        std::vector<std::string> units;
        std::vector<std::string> lines;
    } cases[] = {
        {"p.prt",
         {"--pmi"},
         {"  item 0 type 0 line (40.000000, 30.000000) - (50.000000, 30.000000) ",
          "  item 0 type 0 arc centre (60.000000, 0.000000) radius 5.000000 angles 0.000000 to 1.570796 ",
          "4 items (result 0)\n  item 0 type 0 line (40.000000, 0.000000) - (50.000000, 0.000000) ",
          "  item 3 type 0 arc centre (45.000000, 20.000000) radius 3.000000 angles 0.000000 to 3.141593 ",
          ": 4 points, 3 entries, 3 items (result 0)\n",
          "  entry 0 type 6 usage 'g' line (10.000000, 5.000000, 7.000000) - (10.000000, 5.000000, 5.000000)\n",
          "  entry 1 type 6 usage 'g' line (10.000000, 5.000000, 5.000000) - (10.000000, 5.000000, 0.000000)\n",
          "  entry 2 type 6 usage 'g' line (10.000000, 5.000000, 0.000000) - (10.000000, 5.000000, -2.000000)\n",
          "  item 0 type -1 pcurve entry 0 colour 255\n", "  item 1 type -1 pcurve entry 1 colour 255\n",
          "  item 2 type -1 pcurve entry 2 colour 255\n"}},
        {"i.prt",
         {"--pmi", "--inch"},
         {"  item 0 type 0 line (1016.000000, 762.000000) - (1270.000000, 762.000000) ",
          " radius 127.000000 angles 0.000000 to 1.570796 ",
          "4 items (result 0)\n  item 0 type 0 line (1016.000000, 0.000000) - (1270.000000, 0.000000) ",
          "  item 3 type 0 arc centre (1143.000000, 508.000000) radius 76.200000 angles 0.000000 to 3.141593 ",
          ": 4 points, 3 entries, 3 items (result 0)\n",
          "  entry 0 type 6 usage 'g' line (254.000000, 127.000000, 177.800000) - (254.000000, 127.000000, "
          "127.000000)\n",
          "  entry 2 type 6 usage 'g' line (254.000000, 127.000000, 0.000000) - (254.000000, 127.000000, "
          "-50.800000)\n",
          "  item 2 type -1 pcurve entry 2 colour 255\n"}},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args = c.units;
        args.push_back(c.file);
        ASSERT_EQ(0, run(NX_TO_GCO_PART_PROGRAM, args).exit_code) << c.file;
        program_run before = run(NXPART_LIST_PROGRAM, {c.file});
        ASSERT_EQ(0, before.exit_code) << before.output;
        program_run r = run(NX_STROKE_PROGRAM, {"--curves", c.file});
        ASSERT_EQ(0, r.exit_code) << r.output;
        for (const std::string &line : c.lines)
            EXPECT_TRUE(has(r, line)) << c.file << ": " << line << "\n" << r.output;
        EXPECT_EQ(before.output, run(NXPART_LIST_PROGRAM, {c.file}).output) << c.file;
    }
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
        {"HALF TURNED NOTE",
         "  view 'TOP_180_A' status 0 (flipped)\n  view 'Top' status 1 (ok)\n  INFO : PMI in 2 "
         "views (1 flipped, 0 iso 1 ok)\n"},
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

// The drafting-aid read of the note whose rendered line 0 is `text`: the
// log from its "processing tag" line to the next one.
std::string aid_block(const std::string &log, const std::string &text)
{
    const size_t line = log.find("INFO :    Line 0, text = '" + text + "'");
    if (line == std::string::npos)
        return "";
    const std::string head = "INFO : processing tag ";
    const size_t at = log.rfind(head, line);
    const size_t end = log.find(head, line);
    return at == std::string::npos ? "" : log.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// read_pmi with the orientation check, as a new user runs it on the PMI
// example: the note in two flipped views is read in the first one's frame
// (its matrix on the record, the second view marked iso, the three "does
// not match" lines naming 2 views) and gets its own matrix back; the note in
// a flipped and a straight view is read as it is.
TEST_F(NxStrokePmi, NotesSeenFlippedInEveryViewAreReadInTheFirstOne)
{
    ASSERT_EQ(0, run(NX_TO_GCO_PART_PROGRAM, {"--pmi", "p.prt"}).exit_code);
    program_run r =
        run_program(VO2406_V4WRITE_PROGRAM, {"p.prt", "o.model", "T", "read_pmi", "rddim_diags", "orient_pmi_in_view"},
                    dir.string(),
                    {{"QXC_LOAD_LIB", NX_TO_GCO_SOLIDCONV_DIR},
                     {"QXC_PROG_FILE", ""},
                     {"QXC_TEMP_DIR", dir.string()},
                     {"QXL_DEBUG", "1"}});
    ASSERT_EQ(0, r.exit_code) << r.output;
    std::ifstream in(dir / "qxcprogressuc.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string turned = aid_block(log, "TURNED NOTE");
    ASSERT_FALSE(turned.empty()) << log;
    for (const char *line :
         {"INFO : PMI in 2 views (2 flipped, 0 iso 0 ok)\n", "INFO : annotation orient differs in view (0 of 2) tag ",
          "INFO : annotation orient differs in view (1 of 2) tag ", "INFO : view (1 of 2) 'TOP_180_B' is marked iso\n",
          "INFO : PMI orient does not match view orient\n",
          "        but PMI is displayed in 2 views [NOT YET FULLY SUPPORTED]\n",
          "  -- The PMI will be reoriented to that of the FIRST view (0) only\n", "rd->orient[0][0] = -1.000000\n",
          "rd->orient[1][1] = -1.000000\n", "INFO : Reset dim2 orient\n"})
        EXPECT_NE(std::string::npos, turned.find(line)) << line << "\n" << turned;
    EXPECT_EQ(std::string::npos, turned.find("ERROR")) << turned;
    const std::string half = aid_block(log, "HALF TURNED NOTE");
    ASSERT_FALSE(half.empty()) << log;
    EXPECT_NE(std::string::npos, half.find("INFO : PMI in 2 views (1 flipped, 0 iso 1 ok)\n")) << half;
    for (const char *line : {"orient differs", "does not match", "Reset dim2 orient", "rd->orient[0][0] = -1"})
        EXPECT_EQ(std::string::npos, half.find(line)) << line << "\n" << half;
}

}  // namespace

// The NX host stand-in runs a plug-in library built by the plug-in rule as
// NX does: it displays the part, loads the library and calls ufusr once per
// action; every dialog is one line, and button dialogs take the answers.
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/apps/run_program.h"
#include "tests/platform/nx_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

class NxHost : public NxPartTest {
protected:
    // A saved part with one line, as a user's part would be on disk.
    std::string saved_part()
    {
        std::string file = path("p.prt");
        tag_t part = NULL_TAG, line = NULL_TAG;
        EXPECT_EQ(0, UF_PART_new(file.c_str(), UF_PART_METRIC, &part));
        UF_CURVE_line_t l = {{0, 0, 0}, {10, 0, 0}};
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &line));
        EXPECT_EQ(0, UF_PART_save());
        return file;
    }
    program_run host(const std::vector<std::string> &words) { return run_program(NXHOST_PROGRAM, words, dir.string()); }
};

TEST_F(NxHost, ShowsTheTestLibrarysOneDialogLine)
{
    std::string part = saved_part();
    program_run r = host({"--plugin", TEST_UFUSR_LIBRARY, "--display-part", part, "--action", "QUILLON_TEST"});
    EXPECT_EQ(0, r.exit_code) << r.output;
    EXPECT_EQ("Information \"Test Plug-in\": Test plug-in called with action QUILLON_TEST \n", r.output);
}

TEST_F(NxHost, CallsUfusrOncePerActionAndButtonDialogsTakeTheAnswers)
{
    std::string part = saved_part();
    struct Case {
        std::vector<std::string> extra;
        std::string answer_line;
        int exit_code;
    };
    const Case cases[] = {
        {{"--modified", "--answer", "Continue"}, "Information \"Test Plug-in\": Answer 2\n", 0},
        {{"--modified", "--answer", "No"}, "Information \"Test Plug-in\": Answer 3\n", 0},
        {{"--answer", "Yes"}, "Information \"Test Plug-in\": The part has no changes\n", 1},
    };
    for (const Case &c : cases) {
        std::vector<std::string> words = {"--plugin", TEST_UFUSR_LIBRARY,  "--display-part", part,
                                          "--action", "QUILLON_TEST_SAVE", "--action",       "QUILLON_TEST"};
        words.insert(words.end(), c.extra.begin(), c.extra.end());
        program_run r = host(words);
        EXPECT_EQ(c.exit_code, r.exit_code) << r.output;
        if (c.exit_code == 0) {
            std::string asked =
                "Warning \"Modified Part\": Do you want to save it first?"
                " [Yes/Continue/No] -> " +
                c.extra.back() + "\n";
            EXPECT_EQ(asked + c.answer_line +
                          "Information \"Test Plug-in\": Test plug-in called with action "
                          "QUILLON_TEST \n",
                      r.output);
        } else {
            // An answer the run never asked for is reported, not dropped.
            EXPECT_NE(std::string::npos, r.output.find(c.answer_line)) << r.output;
            EXPECT_NE(std::string::npos, r.output.find("1 scripted answer(s) left unused")) << r.output;
        }
    }
}

// The session ends with the host: the system log the plug-in asked for is
// removed from the temporary folder, unless --keep-syslog keeps it (and
// names it).
TEST_F(NxHost, EndsItsSessionAndRemovesTheSystemLogUnlessKept)
{
    std::string part = saved_part();
    namespace fs = std::filesystem;
    fs::create_directories(dir / "tmp");
    auto logs = [&] {
        std::vector<std::string> found;
        for (const auto &e : fs::directory_iterator(dir / "tmp"))
            if (e.path().filename().string().rfind("nx_syslog_", 0) == 0)
                found.push_back(e.path().string());
        return found;
    };
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "removed");
        std::vector<std::string> words = {"--plugin", TEST_UFUSR_LIBRARY, "--display-part",
                                          part,       "--action",         "QUILLON_TEST_SYSLOG"};
        if (keep)
            words.push_back("--keep-syslog");
        program_run r = run_program(NXHOST_PROGRAM, words, dir.string(), {{"TMPDIR", path("tmp")}});
        EXPECT_EQ(0, r.exit_code) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("System log given")) << r.output;
        const std::vector<std::string> left = logs();
        ASSERT_EQ(keep ? 1u : 0u, left.size()) << r.output;
        if (keep) {
            EXPECT_NE(std::string::npos, r.output.find("nxhost: session log kept in " + left[0] + "\n")) << r.output;
        }
    }
}

TEST_F(NxHost, ADialogWithoutAnAnswerFailsItsCallAndTheRun)
{
    std::string part = saved_part();
    program_run r =
        host({"--plugin", TEST_UFUSR_LIBRARY, "--display-part", part, "--modified", "--action", "QUILLON_TEST_SAVE"});
    EXPECT_EQ(1, r.exit_code) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("[Yes/Continue/No] -> no answer\n")) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("Error \"Translation Error\": No answer was given for the dialog\n"))
        << r.output;
}

TEST_F(NxHost, RefusesWhatItCannotRun)
{
    std::string part = saved_part();
    std::string dialog = std::string(QX_TEST_INST) + "/ugmenus/v2406/ug_customisations/application/nx_export_dialog.so";
    struct Case {
        std::vector<std::string> words;
        int exit_code;
        std::string message;
    };
    const Case cases[] = {
        {{"--plugin", TEST_UFUSR_LIBRARY, "--display-part", path("none.prt"), "--action", "A"},
         1,
         "cannot display part"},
        {{"--plugin", path("none.so"), "--display-part", part, "--action", "A"}, 3, "cannot load"},
        {{"--plugin", dialog, "--display-part", part, "--action", "A"}, 3, "has no ufusr"},
        {{"--plugin", TEST_UFUSR_LIBRARY, "--display-part", part}, 2, "--action"},
    };
    for (const Case &c : cases) {
        program_run r = host(c.words);
        EXPECT_EQ(c.exit_code, r.exit_code) << r.output;
        EXPECT_NE(std::string::npos, r.output.find(c.message)) << r.output;
    }
}

// A program that loads the plug-in strokes the note "AB" with the exported
// note frame in the installation's monospace font: plane through (0, 0, 10),
// height 2 and width factor 1 (a character 2 by 2 model units), centred in a
// frame 10 wide, so the pen starts at 10 / 2 x 0.5 - 1 = 1.5 widths. A's
// legs run from the apex (0.3, 1) cell to (0, 0) and (0.6, 0), its bar at
// 0.3 from 0.09 to 0.51; B (pen 1.5 + 0.6 + 0.2) is a stem with two half
// circles of radius 0.25 cell about (0.35, 0.75) and (0.35, 0.25), sampled
// every 30 degrees. The font file holds thousandths of a cell: 0.001 model
// units of rounding, and 0.0001 of printing.
TEST(PmiNoteLines, TheLoadedPluginStrokesANoteFromTheInstallationsFont)
{
    struct pt {
        double x, y;
    };
    std::vector<std::vector<pt>> cell = {{{0, 0}, {0.3, 1}, {0.6, 0}}, {{0.09, 0.3}, {0.51, 0.3}}};
    auto arc = [](double cy, std::vector<pt> *out) {
        for (int i = 0; i <= 6; i++) {
            double t = M_PI / 2 - i * M_PI / 6;
            out->push_back({0.35 + 0.25 * cos(t), cy + 0.25 * sin(t)});
        }
    };
    std::vector<pt> top = {{0, 0}, {0, 1}}, bottom;
    arc(0.75, &top);
    top.push_back({0, 0.5});
    arc(0.25, &bottom);
    bottom.push_back({0, 0});
    const size_t a_strokes = cell.size();
    cell.push_back(top);
    cell.push_back(bottom);

    program_run r = run_program(PMI_NOTE_LINES_PROGRAM,
                                {UG_INPROC_LIBRARY, "AB", "--height", "2", "--width-factor", "1", "--align", "2",
                                 "--frame-width", "10", "--origin", "0,0,10"},
                                ".", {{"QX_INST", QX_TEST_INST}, {"QX_MAP_FONT_STROKED_FILE", ""}});
    ASSERT_EQ(0, r.exit_code) << r.output;
    std::istringstream in(r.output);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ("createPolylines 1: 5 index values, 46 floats", line);
    // B's point numbers follow A's five points.
    const char *ranges[] = {"polyline 1: 0..2", "polyline 2: 3..4", "polyline 3: 5..14", "polyline 4: 15..22"};
    for (size_t s = 0; s < cell.size(); s++) {
        ASSERT_TRUE(std::getline(in, line));
        EXPECT_EQ(ranges[s], line);
        double pen = s < a_strokes ? 1.5 : 2.3;
        for (const pt &p : cell[s]) {
            ASSERT_TRUE(std::getline(in, line));
            double x = 0, y = 0, z = 0;
            ASSERT_EQ(3, sscanf(line.c_str(), "%lf %lf %lf", &x, &y, &z)) << line;
            EXPECT_NEAR((p.x + pen) * 2.0, x, 0.0011) << line;
            EXPECT_NEAR(p.y * 2.0, y, 0.0011) << line;
            EXPECT_EQ(10.0, z);
        }
    }
    EXPECT_FALSE(std::getline(in, line)) << line;
}

}  // namespace

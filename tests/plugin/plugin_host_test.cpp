// The NX host stand-in runs a plug-in library built by the plug-in rule as
// NX does: it displays the part, loads the library and calls ufusr once per
// action; every dialog is one line, and button dialogs take the answers.
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/apps/run_program.h"
#include "tests/platform/nx_fixture.h"

#include <gtest/gtest.h>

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

}  // namespace

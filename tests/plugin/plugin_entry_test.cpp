// The plug-in as NX runs it: the host stand-in displays a part, loads
// libug_inproc2406.so and calls ufusr for each menu action; every dialog is
// one line of its output.
#include "platform/nx/uf_curve.h"
#include "platform/nx/uf_part.h"
#include "tests/apps/run_program.h"
#include "tests/platform/nx/nx_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using env_list = std::vector<std::pair<std::string, std::string>>;

class PluginEntry : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        std::filesystem::create_directories(dir / "config");
        std::filesystem::create_directories(dir / "tmp");
        std::string file = path("p.prt");
        tag_t part = NULL_TAG, line = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(file.c_str(), UF_PART_METRIC, &part));
        UF_CURVE_line_t l = {{0, 0, 0}, {10, 0, 0}};
        ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
        ASSERT_EQ(0, UF_PART_save());
        part_file = file;
    }
    // The environment of a user's NX with the plug-in installed.
    env_list installed(env_list extra = {}) const
    {
        env_list e = {{"QX_INST", QX_TEST_INST},
                      {"UGII_CUSTOM_DIRECTORY_FILE", path("custom_dirs.dat")},
                      {"QXC_TEMP_DIR", (dir / "tmp").string()},
                      {"XDG_CONFIG_HOME", (dir / "config").string()},
                      {"QXL_DEBUG", ""},
                      {"QXC_DEBUG", ""},
                      {"QX_DEBUG", ""},
                      {"QUILLON_ENV", ""},
                      {"QUILLON_CUSTOM_DIRECTORY_FILE", ""}};
        for (auto &x : extra) {
            bool replaced = false;
            for (auto &y : e)
                if (y.first == x.first) {
                    y.second = x.second;
                    replaced = true;
                }
            if (!replaced)
                e.push_back(x);
        }
        return e;
    }
    // A variable given an empty value is unset for the host, as on a machine
    // where it was never set.
    program_run host(const std::vector<std::string> &actions, const env_list &env)
    {
        std::vector<std::string> words;
        env_list kept;
        for (const auto &v : env) {
            if (v.second.empty()) {
                words.push_back("-u");
                words.push_back(v.first);
            } else {
                kept.push_back(v);
            }
        }
        words.insert(words.end(), {NXHOST_PROGRAM, "--plugin", UG_INPROC_LIBRARY, "--display-part", part_file});
        for (const std::string &a : actions) {
            words.push_back("--action");
            words.push_back(a);
        }
        return run_program("/usr/bin/env", words, dir.string(), kept);
    }
    static int count_of(const std::string &text, const std::string &what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            n++;
        return n;
    }
    std::string part_file;
};

const char failed[] = "Information \"Translation Summary\": Process Failed - no output file created\n";

TEST_F(PluginEntry, ActionsEndWithTheirDialogAndTheSummary)
{
    struct Case {
        const char *action;
        std::string dialog;
        std::string summary;
    };
    const Case cases[] = {
        {"QUILLON_TO_FOO", "Error \"Translation Error\": Error: Unrecognised parameter 'QUILLON_TO_FOO'\n", failed},
        {"QUILLON_TO_CATIA4", "Error \"Translation Error\": Error: the saved-part export is not built yet\n", failed},
        {"QUILLON_TO_LOAD_CATIA4", "Error \"Translation Error\": Error: the loaded-part export is not built yet\n",
         failed},
        {"QUILLON_XYZ", "Error \"Translation Error\": Error: Unrecognised parameter 'QUILLON_XYZ'\n", failed},
        // A failed import driver made no part: the run stays failed.
        {"QUILLON_FROM_CATIA4",
         "Error \"Translation Error\": Error: the import is not built yet\n"
         "Error \"Translation Error\": Error: Import failed - check file/directory permissions\n",
         failed},
    };
    for (const Case &c : cases) {
        program_run r = host({c.action}, installed());
        EXPECT_EQ(0, r.exit_code) << r.output;
        EXPECT_NE(std::string::npos, r.output.find(c.dialog + c.summary)) << c.action << "\n" << r.output;
        EXPECT_NE(std::string::npos, r.output.find("Starting Quillon's NX application ... Please Wait")) << r.output;
    }
}

TEST_F(PluginEntry, TheInstallationIsCheckedFirst)
{
    struct Case {
        env_list env;
        std::string dialog;
    };
    const Case cases[] = {
        {{{"QX_INST", ""}}, "Error \"Translation Error\": Error: QX_INST undefined |         contact Quillon\n"},
        {{{"UGII_CUSTOM_DIRECTORY_FILE", ""}},
         "Error \"Translation Error\": Error: UGII_CUSTOM_DIRECTORY_FILE and QUILLON_CUSTOM_DIRECTORY_FILE are "
         "undefined |         contact Quillon\n"},
    };
    for (const Case &c : cases) {
        program_run r = host({"QUILLON_TO_CATIA4"}, installed(c.env));
        EXPECT_EQ(0, r.exit_code) << r.output;
        EXPECT_NE(std::string::npos, r.output.find(c.dialog)) << r.output;
        EXPECT_EQ(std::string::npos, r.output.find("Translation Summary")) << r.output;
    }
}

TEST_F(PluginEntry, TheEnvironmentFileIsAppliedBeforeTheChecks)
{
    std::string env_file = path("quillon.env");
    write_file(env_file,
               "# the installation's settings\nsetenv QUILLON_CUSTOM_DIRECTORY_FILE " + path("custom_dirs.dat") + "\n");
    program_run r =
        host({"QUILLON_TO_FOO"}, installed({{"QUILLON_ENV", env_file}, {"UGII_CUSTOM_DIRECTORY_FILE", ""}}));
    EXPECT_EQ(0, r.exit_code) << r.output;
    EXPECT_EQ(std::string::npos, r.output.find("are undefined")) << r.output;
    EXPECT_NE(std::string::npos, r.output.find(failed)) << r.output;
}

TEST_F(PluginEntry, DiagnosticsAreAnnouncedOnceAndWritten)
{
    program_run r = host({"QUILLON_TO_FOO", "QUILLON_TO_CATIA4"}, installed({{"QXL_DEBUG", "1"}}));
    EXPECT_EQ(0, r.exit_code) << r.output;
    std::string diagnostics = (dir / "tmp" / "NX_Inproc.txt").string();
    EXPECT_EQ(1, count_of(r.output, "Information \"Debug Info\": Diagnostics file enabled | " + diagnostics + "\n"))
        << r.output;
    EXPECT_EQ(2, count_of(r.output, failed)) << r.output;
    // The file is made anew for each action: it holds the last one.
    std::string text = read_file(diagnostics);
    EXPECT_NE(std::string::npos, text.find("DEBUG : param = 'QUILLON_TO_CATIA4'")) << text;
    EXPECT_EQ(std::string::npos, text.find("QUILLON_TO_FOO")) << text;
    EXPECT_NE(std::string::npos, text.find("DEBUG: return code from translation = -1")) << text;
    EXPECT_NE(std::string::npos, text.find("-- Process  Completed --")) << text;
}

}  // namespace

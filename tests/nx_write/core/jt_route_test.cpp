// The viewer route to JT: the dump's name beside the output, the script's
// argument vector, the copy of its progress file and every way it fails.
// The script is the fake of tests/nx_write/fake_zym_jt.sh.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_point.h"
#include "gco/store/store.h"
#include "nx_write/core/jt_route.h"
#include "nx_write/core/nx_writer.h"
#include "tests/nx_write/fake_zym_jt.h"
#include "tests/nx_write/progress_capture.h"

namespace fs = std::filesystem;

namespace {
class JtRoute : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("qx_jt_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "out");
        reset_run_log_state();
        set_default_translator_options();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
        set_progress_file_name((dir_ / "qxcprogresscu.log").c_str());
        inst_ = dir_ / "inst";
        install_fake_zym_jt(inst_);
        setenv("QX_INST", inst_.c_str(), 1);
        for (const char *v :
             {"QXC_RETAIN_GCO", "FAKE_ZYM_EXIT", "FAKE_ZYM_NO_PROGRESS", "FAKE_ZYM_LONG_LINE", "FAKE_ZYM_TRAILING"})
            unsetenv(v);
        init_gco_block(&store_, 1);
        for (int i = 0; i < 3; i++) {
            int id = add_gco_entry(&store_);
            gco_data *e = &store_.gco_data[id];
            e->he_id = id;
            e->header = create_entity_header(HEADER_FIELDS, POINT, 1, 'm', 'y', 'y', 'n');
            e->entity = create_point(100, 1.0 * i, 2.0, 3.0);
        }
    }
    void TearDown() override
    {
        free_gco_block(&store_);
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        set_progress_file_name(nullptr);
        for (const char *v : {"QX_INST", "QXC_RETAIN_GCO", "FAKE_ZYM_EXIT", "FAKE_ZYM_NO_PROGRESS",
                              "FAKE_ZYM_LONG_LINE", "FAKE_ZYM_TRAILING"})
            unsetenv(v);
        fs::remove_all(dir_);
        set_default_translator_options();
    }
    std::string progress() { return captured_progress(progress_); }
    std::string out(const std::string &name) const { return (dir_ / "out" / name).string(); }
    std::vector<std::string> words() const { return fake_zym_jt_words(inst_); }

    fs::path dir_, inst_;
    gco_block store_{};

private:
    FILE *progress_ = nullptr;
};

void write_text(const std::string &path, const std::string &text)
{
    std::ofstream(path) << text;
}

std::string text_of(const std::string &path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

// The dump goes beside the output under the output's name without ".prt";
// a dump name already taken is never written over.
TEST_F(JtRoute, DumpAndJtNamesBesideTheOutput)
{
    struct name_case {
        const char *output;
        std::vector<const char *> existing;
        int result;
        const char *dump;  // the dump the script got; none when it never ran
        const char *jt;
    } cases[] = {
        {"bracket.prt", {}, 0, "bracket.zym", "bracket.jt"},
        {"bracket.prt", {"bracket.zym"}, 0, "bracket_jjtt.zym", "bracket.jt"},
        {"bracket.prt", {"bracket.zym", "bracket_jjtt.zym"}, -1, nullptr, nullptr},
        {"bracket", {}, 0, "bracket.zym", "bracket.jt"},
        {"bracket.PRT", {}, 0, "bracket.PRT.zym", "bracket.PRT.jt"},
    };
    for (const name_case &c : cases) {
        SCOPED_TRACE(std::string(c.output) + " with " + std::to_string(c.existing.size()));
        fs::remove_all(dir_ / "out");
        fs::create_directories(dir_ / "out");
        fs::remove(inst_ / "zym_jt_args.txt");
        translator_options.write_status = 0;
        for (const char *e : c.existing)
            write_text(out(e), "someone else's file\n");

        EXPECT_EQ(write_jt_via_converter(out(c.output).c_str(), &store_), c.result);
        std::vector<std::string> w = words();
        if (!c.dump) {
            EXPECT_TRUE(w.empty());
            EXPECT_EQ(translator_options.write_status, 1);
            EXPECT_NE(progress().find("ERROR : Temporary GCO file " + out("bracket_jjtt.zym") + " already exists \n"),
                      std::string::npos)
                << progress();
        } else {
            ASSERT_GE(w.size(), 4u);
            EXPECT_EQ(w[1], out(c.dump));
            EXPECT_EQ(w[3], out(c.jt));
            EXPECT_TRUE(fs::exists(out(c.jt)));
            EXPECT_FALSE(fs::exists(out(c.dump)));  // removed after the conversion
            EXPECT_EQ(fake_zym_jt_input_head(inst_), "qxc gco ");
        }
        for (const char *e : c.existing)
            EXPECT_EQ(text_of(out(e)), "someone else's file\n");
    }
}

// The words reach the script exactly, paths unquoted; the solid tolerance
// and the debug word are added only when asked for.
TEST_F(JtRoute, ArgumentVectorOfTheScript)
{
    struct vector_case {
        double soltol;
        int debug;
        std::vector<std::string> tail;
    } cases[] = {
        {-1, 0, {"tess_output", "quiet"}},
        {0.05, 0, {"tess_output", "quiet", "sol_tol", "0.050000"}},
        {0, 1, {"tess_output", "quiet", "sol_tol", "0.000000", "debug"}},
    };
    for (const vector_case &c : cases) {
        translator_options.surf_facet_tol = c.soltol;
        g_run_log.progress_debug_enabled = c.debug;
        std::string input = out("in put.zym"), output = out("a b.jt");
        write_text(input, "qxc gco \n");
        ASSERT_EQ(run_jt_converter(input.c_str(), output.c_str()), 0) << progress();
        std::vector<std::string> expected = {(inst_ / "bin" / "zym_jt.cmd").string(),
                                             input,
                                             "-o",
                                             output,
                                             "-z",
                                             (inst_ / "etc" / "tessUG.config").string(),
                                             "progress_file",
                                             (dir_ / "qxcprogresscu.lai").string()};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(words(), expected);
    }
    std::string log = progress();
    EXPECT_NE(log.find("INFO : Setting zym_jt script location to : " + (inst_ / "bin").string() + " (from QX_INST) \n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("INFO : Progress file for ZYM->JT converter assumed to be " +
                       (dir_ / "qxcprogresscu.lai").string() + "\n"),
              std::string::npos);
    EXPECT_NE(log.find("INFO : Invoking ZYM->JT converter with the command : " +
                       (inst_ / "bin" / "zym_jt.cmd").string() + " "),
              std::string::npos)
        << log;
}

TEST_F(JtRoute, RetainedDumpIsTheBinaryGcoFile)
{
    setenv("QXC_RETAIN_GCO", "1", 1);
    ASSERT_EQ(write_jt_via_converter(out("bracket.prt").c_str(), &store_), 0) << progress();
    std::ifstream in(out("bracket.zym"), std::ios::binary);
    char magic[8] = {};
    ASSERT_TRUE(in.read(magic, 8));
    EXPECT_EQ(std::string(magic, 8), "qxc gco ");
    EXPECT_TRUE(fs::exists(out("bracket.jt")));
}

// The script's progress lines arrive whole; its per-entity read lines are
// replaced by their count until the first other line.
TEST_F(JtRoute, ScriptProgressIsCopiedWithReadLinesCounted)
{
    setenv("FAKE_ZYM_LONG_LINE", "5000", 1);
    ASSERT_EQ(write_jt_via_converter(out("bracket.prt").c_str(), &store_), 0);
    std::string log = progress();
    const std::string count = "INFO : ........... 3 GCO Read messages have been suppressed \n";
    size_t at = log.find(count);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("READ : gco id 0"), std::string::npos);
    EXPECT_LT(at, log.find("ZYM->JT : 3 entities tessellated\n"));
    EXPECT_NE(log.find("\n" + std::string(5000, 'x') + "\n"), std::string::npos);
    // After the count nothing is left out.
    EXPECT_NE(log.find("READ : gco id 3 type 1 (after the count)\n"), std::string::npos);
    EXPECT_NE(log.find("ZYM->JT : JT file written\n"), std::string::npos);
    EXPECT_EQ(translator_options.write_status, 0);
}

TEST_F(JtRoute, ReadLinesEndingTheProgressFileAreStillCounted)
{
    setenv("FAKE_ZYM_TRAILING", "1", 1);
    ASSERT_EQ(write_jt_via_converter(out("bracket.prt").c_str(), &store_), 0);
    EXPECT_NE(progress().find("INFO : ........... 3 GCO Read messages have been suppressed \n"), std::string::npos)
        << progress();
}

// Every failure of the script makes the route fail and sets the run's
// error indicator; the dump is removed all the same.
TEST_F(JtRoute, ScriptFailuresAreReportedAndCounted)
{
    struct failure_case {
        const char *what;
        const char *variable;
        const char *value;
        int result;
        const char *line;
    } cases[] = {
        {"exit code 3", "FAKE_ZYM_EXIT", "3", -1,
         "ERROR : ZYM->JT converter ended with exit code 3 - no JT file written\n"},
        {"no progress file", "FAKE_ZYM_NO_PROGRESS", "1", 0, "ERROR : opening ZYM->JT progress file \n"},
        {"not executable", nullptr, nullptr, -1, "ERROR : ZYM->JT converter cannot be invoked - system error\n"},
    };
    for (const failure_case &c : cases) {
        SCOPED_TRACE(c.what);
        translator_options.write_status = 0;
        fs::remove(dir_ / "qxcprogresscu.lai");
        if (c.variable)
            setenv(c.variable, c.value, 1);
        else
            fs::permissions(inst_ / "bin" / "zym_jt.cmd", fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(write_jt_via_converter(out("bracket.prt").c_str(), &store_), c.result);
        EXPECT_EQ(translator_options.write_status, 1);
        EXPECT_NE(progress().find(c.line), std::string::npos) << progress();
        EXPECT_FALSE(fs::exists(out("bracket.zym")));
        if (c.variable)
            unsetenv(c.variable);
    }
}

TEST_F(JtRoute, MissingScriptWithoutInstallationIsAnError)
{
    unsetenv("QX_INST");
    testing::internal::CaptureStdout();
    EXPECT_EQ(write_jt_via_converter(out("bracket.prt").c_str(), &store_), -1);
    std::string screen = testing::internal::GetCapturedStdout();
    const std::string missing = "ERROR : ZYM->JT Script (./zym_jt.cmd) not found \n";
    EXPECT_NE(screen.find(missing), std::string::npos) << screen;
    std::string log = progress();
    EXPECT_NE(log.find("WARNING : QX_INST is NOT set \n"), std::string::npos) << log;
    EXPECT_NE(log.find("WARNING : Setting zym_jt script location to : . \n"), std::string::npos);
    EXPECT_NE(log.find(missing), std::string::npos);
    EXPECT_NE(log.find("ERROR : The environment variable QX_INST needs setting to the location \n"), std::string::npos);
    EXPECT_EQ(translator_options.write_status, 1);
    EXPECT_FALSE(fs::exists(out("bracket.zym")));
}

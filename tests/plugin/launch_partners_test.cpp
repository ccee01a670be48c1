// The launch script and the option dialog libraries of the test
// installation answer the plug-in's protocol: runleg lists and applies
// configurations and runs a translator, passing on its exit code; a dialog
// library's ufsta reads the loadOptions file, writes the options file and
// returns its status.
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_exit.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/os/os_libraries.h"
#include "platform/os/os_process.h"
#include "tests/platform/nx_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string file_text(const std::string &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class LaunchPartners : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        setenv("QX_INST", QX_TEST_INST, 1);
        setenv("QX_RUNLEG_LOG", path("runleg.log").c_str(), 1);
    }
    void TearDown() override
    {
        for (const char *v : {"QX_INST", "QX_RUNLEG_LOG", "QX_DIALOG_STATUS", "QX_DIALOG_OPTIONS", "QX_DIALOG_LOG"})
            unsetenv(v);
        NxPartTest::TearDown();
    }
    // Runs runleg as the plug-in's child layer does and gives its exit code
    // as the caller reads it.
    int runleg(std::vector<std::string> words)
    {
        words.insert(words.begin(), RUNLEG_PROGRAM);
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        int pid = 0, code = -1;
        EXPECT_EQ(0, os_spawn(argv.data(), 0, &pid));
        EXPECT_EQ(0, os_wait(pid, &code));
        return code;
    }
};

TEST_F(LaunchPartners, RunlegListsAndAppliesConfigurations)
{
    // The plug-in puts the script's paths in double quotes.
    EXPECT_EQ(0, runleg({"VO2406_CATIA", "-l", "\"" + path("list.txt") + "\""}));
    EXPECT_EQ("DEFAULT\nSOLIDS\n", file_text(path("list.txt")));
    EXPECT_EQ(0, runleg({"-a", "\"DEFAULT\"", "-o", path("args.txt")}));
    EXPECT_EQ(file_text(std::string(QX_TEST_INST) + "/config/DEFAULT.cfg"), file_text(path("args.txt")));
    EXPECT_NE("", file_text(path("args.txt")));
    EXPECT_EQ(-107, runleg({"-a", "NONE", "-o", path("none.txt")}));
    EXPECT_FALSE(std::filesystem::exists(path("none.txt")));
    EXPECT_EQ("runleg\tVO2406_CATIA\t-l\t" + path("list.txt") + "\n" + "runleg\t-a\tDEFAULT\t-o\t" + path("args.txt") +
                  "\n" + "runleg\t-a\tNONE\t-o\t" + path("none.txt") + "\n",
              file_text(path("runleg.log")));
}

TEST_F(LaunchPartners, RunlegRunsTheTranslatorAndPassesOnItsExitCode)
{
    std::string part = path("p.prt");
    tag_t p = NULL_TAG, line = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(part.c_str(), UF_PART_METRIC, &p));
    UF_CURVE_line_t l = {{0, 0, 0}, {25, 5, 0}};
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    ASSERT_EQ(0, UF_PART_save());
    setenv("QXC_TEMP_DIR", dir.c_str(), 1);
    int code = runleg({"VO2406_CATIA", "-i", part, "-o", path("o.model"), "T", "interACTIVE"});
    unsetenv("QXC_TEMP_DIR");
    EXPECT_EQ(0, code);
    EXPECT_TRUE(std::filesystem::is_regular_file(path("o.model")));
    std::string log = file_text(path("runleg.log"));
    EXPECT_NE(std::string::npos, log.find("run\t" + std::string(VO2406_V4WRITE_PROGRAM) + "\t" + part + "\t" +
                                          path("o.model") + "\tT\tinterACTIVE\n"))
        << log;
}

TEST_F(LaunchPartners, AChildsFamilyCodesReachTheCallerSignExtended)
{
    // A test installation whose table maps a command to a program that
    // exits with the code it is given.
    std::filesystem::create_directories(dir / "inst" / "bin");
    std::ofstream(path("inst/bin/runleg_table.txt")) << "# test table\nEXIT_CHILD " << EXIT_CHILD_PROGRAM << "\n";
    setenv("QX_INST", path("inst").c_str(), 1);
    for (int k : {-101, -104, -109, 0, 1, 38})
        EXPECT_EQ(k, runleg({"EXIT_CHILD", "-i", std::to_string(k), "-o", path("out")})) << k;
    EXPECT_EQ(-103, runleg({"NO_SUCH_COMMAND", "-i", "in", "-o", "out"}));
    EXPECT_EQ(-102, runleg({"EXIT_CHILD", "-x"}));
    unsetenv("QX_INST");
    EXPECT_EQ(-101, runleg({"EXIT_CHILD", "-i", "1", "-o", "out"}));
}

// Loads a dialog library by its path and calls its ufsta as the plug-in
// will: 0 with the status, or -1 after a note when it has no ufsta (and
// then nothing is called).
int call_dialog(const std::string &library, const std::string &load_options, int *status, std::string *note)
{
    char error[512];
    void *handle = os_open_library(library.c_str(), error, sizeof error);
    if (handle == nullptr) {
        *note = std::string("cannot load: ") + error;
        return -1;
    }
    auto entry = reinterpret_cast<uf_user_entry>(os_library_entry(handle, "ufsta"));
    if (entry == nullptr) {
        *note = library + " has no ufsta";
        return -1;
    }
    std::vector<char> copy(load_options.begin(), load_options.end());
    copy.push_back('\0');
    *status = 0;
    entry(copy.data(), status, static_cast<int>(load_options.size()));
    return 0;
}

TEST_F(LaunchPartners, DialogLibrariesAnswerWithTheirStatusAndOptionsFile)
{
    const std::string app = std::string(QX_TEST_INST) + "/ugmenus/v2406/ug_customisations/application/";
    std::string load = path("UGNX_export_loadOptions0.txt");
    std::string options = path("UGNX_export_options0.txt");
    std::ofstream(load) << dir.string() << "\n"
                        << options << "\nCATIA\nVO2406_CATIA\n"
                        << QX_TEST_INST << "/bin/runleg\n"
                        << path("list.txt") << "\n-1\n.model\n";
    std::ofstream(path("chosen.txt")) << "* options\n" << path("p.prt") << "\n";
    setenv("QX_DIALOG_OPTIONS", path("chosen.txt").c_str(), 1);
    setenv("QX_DIALOG_LOG", path("dialog.log").c_str(), 1);
    for (const char *name : {"nx_export_dialog", "nx_import_dialog", "nx_p3dwrite_dialog", "nx_MWR_dialog"}) {
        struct Case {
            const char *status_word;
            int status;
            bool writes;
        };
        for (const Case &c : {Case{"0", 0, true}, Case{"3", 3, false}, Case{"99", 99, false}}) {
            std::filesystem::remove(options);
            setenv("QX_DIALOG_STATUS", c.status_word, 1);
            int status = -1;
            std::string note;
            ASSERT_EQ(0, call_dialog(app + name + ".so", load, &status, &note)) << note;
            EXPECT_EQ(c.status, status) << name;
            EXPECT_EQ(c.writes, std::filesystem::exists(options)) << name << " " << c.status;
            if (c.writes) {
                EXPECT_EQ(file_text(path("chosen.txt")), file_text(options));
            }
        }
    }
    std::string log = file_text(path("dialog.log"));
    EXPECT_NE(std::string::npos, log.find("nx_MWR_dialog ufsta " + load + "\n")) << log;
    EXPECT_NE(std::string::npos, log.find("nx_export_dialog line 2: " + options + "\n")) << log;
    EXPECT_NE(std::string::npos, log.find("nx_import_dialog line 8: .model\n")) << log;

    // Status 0 with what the copy needs missing gives the dialog's own codes.
    unsetenv("QX_DIALOG_STATUS");
    unsetenv("QX_DIALOG_OPTIONS");
    int status = -1;
    std::string note;
    ASSERT_EQ(0, call_dialog(app + "nx_export_dialog.so", load, &status, &note));
    EXPECT_EQ(4, status);
    ASSERT_EQ(0, call_dialog(app + "nx_export_dialog.so", path("missing.txt"), &status, &note));
    EXPECT_EQ(1, status);

    // A library without ufsta is reported and nothing is called.
    EXPECT_EQ(-1, call_dialog(BAD_PLUGIN_LIBRARY, load, &status, &note));
    EXPECT_EQ(std::string(BAD_PLUGIN_LIBRARY) + " has no ufsta", note);
}

}  // namespace

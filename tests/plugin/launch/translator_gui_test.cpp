// The stand-alone translator interface: the options file it leaves is put
// into the translators' form, and the launcher runs it in the executable
// directory and reports how it ended.
#include "frame/log/run_log.h"
#include "plugin/launch/translator_gui.h"
#include "tests/platform/nx_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Checks the rewriting of an options file and the launch of a small shell script in place of the
// interface. The launcher finds the program through QXC_LOAD_LIB, runs it, and has the options
// file rewritten only when it exits with 0. As that variable belongs to the whole process, the
// fixture saves it before each test and puts it back afterwards.
class TranslatorGui : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        const char *lib = getenv("QXC_LOAD_LIB");
        // Kept apart from the text, because a variable set to an empty string is not the same as
        // one that is not set.
        had_lib = lib != nullptr;
        old_lib = lib ? lib : "";
    }
    void TearDown() override
    {
        if (had_lib)
            setenv("QXC_LOAD_LIB", old_lib.c_str(), 1);
        else
            unsetenv("QXC_LOAD_LIB");
        NxPartTest::TearDown();
    }
    bool had_lib = false;
    std::string old_lib;
};

TEST_F(TranslatorGui, TheOptionsFileIsRewrittenForTheTranslators)
{
    // For Catia the title moves behind the second file name: A, title, T, B becomes A, B, T and
    // the word title goes. Without a title, MODEL takes its place. For Cadds the lines keep their
    // order, and title stays an ordinary line.
    const struct {
        const char *system;
        std::string before, after;
    } cases[] = {
        {"Catia", "A\ntitle\nT\nB\n", "Translator\nA\nB\nT\n"},
        {"Catia", "A\nB\nC\n", "Translator\nA\nB\nMODEL\nC\n"},
        {"Catia", "A\n", "Translator\nA\nMODEL\n"},
        {"Cadds", "A\ntitle\nT\n", "Translator\nA\ntitle\nT\n"},
        // Trailing blanks, control and high-bit bytes go; so do empty lines.
        {"Cadds", "A  \t\r\n   \n\nB\xa0\x01\n", "Translator\nA\nB\n"},
        // A line longer than any reading piece stays one line.
        {"Cadds", std::string(700, 'x') + "\n", "Translator\n" + std::string(700, 'x') + "\n"},
        // Nothing kept: the file stays as it was.
        {"Catia", " \n\n", " \n\n"},
    };
    for (const auto &c : cases) {
        write_file(path("options.txt"), c.before);
        EXPECT_EQ(0, rewrite_gui_options_file(path("options.txt").c_str(), c.system)) << c.before;
        EXPECT_EQ(c.after, read_file(path("options.txt"))) << c.system << " " << c.before;
    }
    EXPECT_EQ(-1, rewrite_gui_options_file(path("none.txt").c_str(), "Catia"));
}

TEST_F(TranslatorGui, TheProgressFileLineNamesTheRunsProgressFile)
{
    // Two progress_file lines are given, and the name after the first one is the one that counts.
    write_file(path("options.txt"), "in.prt\nout.model\nprogress_file\n/work/run.log\nprogress_file\nother.log\n");
    ASSERT_EQ(0, rewrite_gui_options_file(path("options.txt").c_str(), "Cadds"));
    ASSERT_NE(nullptr, g_run_log.progress_file_name);
    EXPECT_STREQ("/work/run.log", g_run_log.progress_file_name);
}

// The interface stand-in: in the executable directory, it notes where it
// runs and its words, writes the options file and exits with EXIT_CODE.
TEST_F(TranslatorGui, TheInterfaceRunsInTheExecutableDirectoryAndItsEndIsReported)
{
    // The blank in the directory name shows that the launcher copes with such a path.
    std::filesystem::path exec = dir / "exec dir";
    std::filesystem::create_directories(exec);
    setenv("QXC_LOAD_LIB", exec.c_str(), 1);
    char message[PLUGIN_TEXT_MAX];
    // The directory exists but holds no program yet, so this call has to come before the script is
    // written.
    EXPECT_EQ(-1, launch_translator_gui(path("options.txt").c_str(), "", "Catia", "VO2406_CATIA", message));
    EXPECT_STREQ("couldn't find exe [Trannex]", message);

    const std::string script = (exec / "Trannex").string();
    // The fourth word is the options path, after start, the program name and geninput. The exit
    // code comes from the environment, so one script serves all cases.
    write_file(script, "#!/bin/sh\npwd > \"" + path("where.txt") + "\"\necho \"$@\" > \"" + path("words.txt") +
                           "\"\nprintf 'in.prt\\ntitle\\nMY PART\\nout.model\\n' > \"$4\"\nexit $EXIT_CODE\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const std::filesystem::path cwd = std::filesystem::current_path();
    // Exit code 1 means the user cancelled and is returned as 1; code 3 gives -1 with the number
    // in the message. In both cases the file stays as the script wrote it.
    const struct {
        int exit_code;
        int result;
        const char *message;
        bool rewritten;
    } cases[] = {
        {0, 0, "", true},
        {1, 1, "Translation Cancelled by User", false},
        {3, -1, "Translation Error - GUI Error 3", false},
    };
    for (const auto &c : cases) {
        setenv("EXIT_CODE", std::to_string(c.exit_code).c_str(), 1);
        // Removed so that the text read below comes from this run and not from the one before.
        std::filesystem::remove(path("options.txt"));
        EXPECT_EQ(c.result, launch_translator_gui(path("options.txt").c_str(), path("load.txt").c_str(), "Catia",
                                                  "VO2406_CATIA", message))
            << c.exit_code;
        EXPECT_STREQ(c.message, message) << c.exit_code;
        EXPECT_EQ(c.rewritten ? "Translator\nin.prt\nout.model\nMY PART\n" : "in.prt\ntitle\nMY PART\nout.model\n",
                  read_file(path("options.txt")))
            << c.exit_code;
        EXPECT_EQ(std::filesystem::canonical(exec).string() + "\n", read_file(path("where.txt")));
        EXPECT_EQ("start VO2406_CATIA geninput " + path("options.txt") + " loadinput " + path("load.txt") + "\n",
                  read_file(path("words.txt")));
        // The script ran in the executable directory, yet the directory of the calling process
        // must be unchanged.
        EXPECT_EQ(cwd, std::filesystem::current_path());
    }
    unsetenv("EXIT_CODE");
}

}  // namespace

// Child processes: words reach the child unchanged, exit codes come back,
// a program that cannot start gives 6, and the exit-code messages.
#include "frame/log/child_process.h"
#include "frame/log/run_log.h"
#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Each test runs or starts a helper program, or calls a reporting function directly, and compares
// the result with what the progress log received. A progress_capture resets the global run log and
// points it at a file in its own scratch directory, so only one may be live at a time. Tests build
// their words as strings, pass them through word_list, and hand the resulting array to the
// launcher.
struct progress_capture {
    qx_test::scratch_dir dir;
    std::string path = dir.file("progress.log");
    progress_capture()
    {
        reset_run_log_state();
        g_run_log.progress_debug_enabled = 1;
        g_run_log.progress_file = fopen(path.c_str(), "w");
    }
    ~progress_capture() { close(); }
    void close()
    {
        if (g_run_log.progress_file)
            fclose(g_run_log.progress_file);
        // Clearing the pointer makes a second call harmless, such as the destructor's after a test
        // has closed the log itself.
        g_run_log.progress_file = nullptr;
    }
    std::string text()
    {
        // The file is read back through its path, so text still in the stdio buffer would
        // otherwise be missed.
        fflush(g_run_log.progress_file);
        return qx_test::read_file(path);
    }
};

// The pointers refer into the caller's strings, so words must outlive the list and stay unmodified
// while it is in use.
std::vector<char *> word_list(std::vector<std::string> &words)
{
    std::vector<char *> list;
    for (auto &w : words)
        list.push_back(&w[0]);
    list.push_back(nullptr);
    return list;
}
}  // namespace

TEST(ChildProcess, WordsReachTheChildUnchanged)
{
    progress_capture log;
    std::string out = log.dir.file("argv.out");
    // Word 0 is the program and word 1 its output file. The rest hold blanks, quotes, a semicolon,
    // a variable and a redirection that a shell would alter, plus an empty word it could drop.
    std::vector<std::string> words = {ECHO_ARGV_PROGRAM, out,       "two words", "\"quoted\"", "a;b",
                                      "$HOME",           "'x' > y", "",          "exit=4"};
    std::vector<char *> list = word_list(words);
    EXPECT_EQ(run_command_line(list.data()), 4);
    std::string expected;
    // A NUL after each word keeps the boundaries visible: the empty word appears as a lone NUL.
    for (size_t i = 2; i < words.size(); i++)
        expected += words[i] + std::string(1, '\0');
    EXPECT_EQ(qx_test::read_file(out), expected);
    std::string text = log.text();
    // the trace line: each word followed by one blank, the last one included
    EXPECT_NE(text.find(std::string("Command: ") + ECHO_ARGV_PROGRAM + " " + out + " two words "), std::string::npos);
    EXPECT_NE(text.find("exit=4 Trannex process returned exit code 4\n"), std::string::npos);
}

TEST(ChildProcess, NegativeExitCodesOfTheTranslatorsComeBack)
{
    progress_capture log;
    // A POSIX wait status keeps eight bits of the exit code, so -102 arrives as 154 and has to be
    // read as signed: 154 - 256 = -102.
    std::vector<std::string> words = {ECHO_ARGV_PROGRAM, log.dir.file("o"), "exit=-102"};
    std::vector<char *> list = word_list(words);
    EXPECT_EQ(run_command_line(list.data()), -102);
}

TEST(ChildProcess, ProgramThatCannotStartGives6)
{
    progress_capture log;
    std::vector<std::string> words = {log.dir.file("no_such_program"), "a"};
    std::vector<char *> list = word_list(words);
    EXPECT_EQ(run_command_line(list.data()), CHILD_NOT_STARTED);
    // The 2 is ENOENT as posix_spawn reports it; the caller sees only CHILD_NOT_STARTED.
    EXPECT_NE(log.text().find("ERROR: 2 invoking posix_spawn\n"), std::string::npos);

    testing::internal::CaptureStdout();
    report_translator_exit_code(CHILD_NOT_STARTED);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: Executable not found\n");
    EXPECT_NE(log.text().find("ERROR: Executable not found\n"), std::string::npos);
}

TEST(ChildProcess, ClosedProgressFileIsReopenedForAppending)
{
    progress_capture log;
    fputs("before\n", g_run_log.progress_file);
    log.close();
    set_progress_file_name(log.path.c_str());
    std::vector<std::string> words = {ECHO_ARGV_PROGRAM, log.dir.file("o"), "exit=3"};
    std::vector<char *> list = word_list(words);
    EXPECT_EQ(run_command_line(list.data()), 3);
    // Comparing the whole text proves the reopening did not truncate: "before" is still there.
    EXPECT_EQ(log.text(), "before\nTrannex process returned exit code 3\n");
}

TEST(ChildProcess, AsynchronousStartReturns1)
{
    progress_capture log;
    std::string out = log.dir.file("async.out");
    std::vector<std::string> words = {ECHO_ARGV_PROGRAM, out, "x y"};
    std::vector<char *> list = word_list(words);
    EXPECT_EQ(launch_process_async(list.data()), 1);
    EXPECT_NE(log.text().find("IFO : Asynch process launched OK\n"), std::string::npos);
    std::vector<std::string> missing = {log.dir.file("no_such_program")};
    list = word_list(missing);
    EXPECT_EQ(launch_process_async(list.data()), 2);  // ENOENT
}

// Codes -104 and -109 share one message, 0 prints nothing, and -42 stands for codes without a text
// of their own.
TEST(ChildProcess, ExitCodeMessages)
{
    const struct {
        int code;
        const char *message;
    } cases[] = {
        {0, ""},
        {9009, "ERROR: Executable not found\n"},
        {-101, "ERROR: Env QX_INST not set\n"},
        {-102, "ERROR: Input arguments not correct format\n"},
        {-103, "ERROR: Incorrect/no Trannex specified\n"},
        {-104, "ERROR: Unable to read Input file\n"},
        {-109, "ERROR: Unable to read Input file\n"},
        {-105, "ERROR: Unable to access Output file\n"},
        {-106, "ERROR: Unable to access QuillonProps file\n"},
        {-107, "ERROR: Config file missing or not of the correct Quillon format\n"},
        {-108, "ERROR: Unable to find translator in the registry\n"},
        {-42, "ERROR: Unrecognised error code -42\n"},
    };
    for (const auto &c : cases) {
        // A fresh log for each case keeps earlier messages out of the exact comparison.
        progress_capture log;
        testing::internal::CaptureStdout();
        EXPECT_EQ(report_translator_exit_code(c.code), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message) << c.code;
        EXPECT_EQ(log.text(), c.message) << c.code;
    }
}

TEST(ChildProcess, TimeStringIsTheSecondsSince1970)
{
    char text[16];
    long long before = static_cast<long long>(time(nullptr));
    get_time_string(text, sizeof text);
    long long value = atoll(text);
    EXPECT_GE(value, before);
    EXPECT_LE(value, before + 5);
    // Room for three digits and the terminator, so 1700000000 would come back as "170".
    char small[4];
    get_time_string(small, sizeof small);  // cut, never overflowing
    EXPECT_EQ(strlen(small), 3u);
}

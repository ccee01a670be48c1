// The files of the option-dialog exchange: what the three argument readers
// make of the same lines, the normalisation of the options file, the merge
// of a configuration's arguments, whole lines and the dialog's status texts.
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "plugin/launch/options_files.h"
#include "plugin/options/config_file_args.h"
#include "tests/gco/capture.h"
#include "tests/platform/nx_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {
// Runs the readers and writers of the option files on small files in the test directory and
// compares the argument lists, file contents and status codes they give. Text is written first,
// one function is called on its path, and the returned list or the rewritten file is checked
// whole. Argument lists belong to the caller and go back to the free function that matches their
// reader. The interactive flag is global state that the merge reads, so the fixture sets it to 0
// around each test.
class OptionsFiles : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        reset_run_log_state();
        translator_options.interactive = 0;
    }
    void TearDown() override
    {
        // A failed assertion can leave a test while the flag is still 1, so it is cleared here and
        // not at the end of the test.
        translator_options.interactive = 0;
        NxPartTest::TearDown();
    }
};

// Copies the words into strings, so the lists compare by content and stay valid after the reader's
// array is freed.
std::vector<std::string> listed(int count, char **words)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; i++)
        out.push_back(words[i]);
    return out;
}

// The options file of a dialog: the program, input, output, a configuration
// name and index, then the options.
const char *const OPTIONS_LINES =
    "VO2406_CATIA\n"
    "  /parts/p.prt\n"
    "/out/my part.model\n"
    "\n"
    "   \n"
    "  * a comment\n"
    "units inch scale\n"
    "progress_file\t\n"
    "\"/tmp/with blank.log\"\n";
}  // namespace

// One reader keeps a line whole, one splits it at blanks, one keeps it whole but quotes it. All
// three drop leading and trailing blanks, blank lines and the line that starts with '*'.
TEST_F(OptionsFiles, TheThreeReadersMakeTheirArgumentsOfTheSameLines)
{
    std::string file = path("options.txt");
    write_file(file, OPTIONS_LINES);

    int count = -1;
    char **words = nullptr;
    // Each line is one argument here: "units inch scale" stays a single word without added quotes,
    // and quotes already in the file are kept.
    ASSERT_EQ(read_options_args(file.c_str(), "", 5, &count, &words), 0);
    EXPECT_EQ(listed(count, words),
              (std::vector<std::string>{"VO2406_CATIA", "/parts/p.prt", "/out/my part.model", "units inch scale",
                                        "progress_file", "\"/tmp/with blank.log\""}));
    free_config_args(count, words);

    // Here blanks split a line and quotes in the file do not hold it together, so the quoted log
    // path becomes two words. From a line of three words the first stands alone and the rest is
    // joined in quotes: units, then "inch scale".
    ASSERT_EQ(read_config_args(file.c_str(), "", 0, &count, &words), 0);
    EXPECT_EQ(listed(count, words),
              (std::vector<std::string>{"VO2406_CATIA", "/parts/p.prt", "/out/my", "part.model", "units",
                                        "\"inch scale\"", "progress_file", "\"/tmp/with", "blank.log\""}));
    free_config_args(count, words);

    std::vector<std::string> vector = {"vo2406_v4write", "QX_IFILE", file, "mvs"};
    // The pointers lead into the strings of the vector, which must not grow or change while argv
    // is in use.
    std::vector<char *> argv;
    for (auto &w : vector)
        argv.push_back(&w[0]);
    int n = 0;
    char **list = nullptr;
    // The pair QX_IFILE and file name is replaced in place by the lines of the file, so mvs still
    // comes last. A line with blanks gets quotes, and one that already has them gets no second
    // pair.
    ASSERT_EQ(read_ifile_args((int)argv.size(), argv.data(), 0, 0, &n, &list), 0);
    EXPECT_EQ(listed(n, list),
              (std::vector<std::string>{"vo2406_v4write", "VO2406_CATIA", "/parts/p.prt", "\"/out/my part.model\"",
                                        "\"units inch scale\"", "progress_file", "\"/tmp/with blank.log\"", "mvs"}));
    free_ifile_args(n, list);
}

// A configuration file named by a FIFO or a device is refused at once with
// a line, as no file: a FIFO without a writer held the run and a zero
// device was read without end.
TEST_F(OptionsFiles, AConfigurationFileThatIsNoRegularFileIsRefusedAtOnce)
{
    std::string fifo = path("qx_cfile.fifo");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    for (const std::string &file : {fifo, std::string("/dev/zero")}) {
        ProgressCapture progress;
        for (auto read : {read_config_args, read_options_args}) {
            int count = -1;
            // Count and pointer start with values no reader would return, so the checks for 0 and
            // nullptr pass only if the reader sets both itself.
            char **words = reinterpret_cast<char **>(1);
            auto start = std::chrono::steady_clock::now();
            // A refused file counts as an empty one: the status is 0 and only the progress line
            // tells of it.
            EXPECT_EQ(read(file.c_str(), "", 0, &count, &words), 0) << file;
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << file;
            EXPECT_EQ(count, 0) << file;
            EXPECT_EQ(words, nullptr) << file;
        }
        EXPECT_NE(progress.text().find("Error - configuration file " + file + " is not a regular file - not read"),
                  std::string::npos)
            << progress.text();
    }
}

TEST_F(OptionsFiles, ArgumentFilesInsideAnArgumentList)
{
    std::string file = path("more.txt");
    write_file(file, "read_pmi\n" + std::string(700, 'x') + "\n");
    // The index is that of the word before the file keyword: with index 2 the keyword is word 3.
    // Keyword and file name give way to the two lines of the file, so six words stay six (6 - 2 +
    // 2). The keyword is taken in upper or lower case.
    const struct {
        std::vector<std::string> vector;
        int index;
        int result;
        size_t count;
    } cases[] = {
        {{"prog", "qx_ifile", file}, 0, 0, 3},
        {{"prog", "a.prt", "b.model", "qx_cfile", file, "mvs"}, 2, 0, 6},
        {{"prog", "a.prt", "QX_CFILE", file}, 1, 0, 4},
        {{"prog", "a.prt", "b.model", "mvs"}, 2, IFILE_ARGS_NO_FILE_WORD, 0},
        {{"prog", "QX_CFILE", path("none.txt")}, 0, IFILE_ARGS_CANNOT_OPEN, 0},
    };
    for (const auto &c : cases) {
        std::vector<std::string> vector = c.vector;
        std::vector<char *> argv;
        for (auto &w : vector)
            argv.push_back(&w[0]);
        int n = -1;
        char **list = nullptr;
        testing::internal::CaptureStdout();
        EXPECT_EQ(read_ifile_args((int)argv.size(), argv.data(), c.index, 1, &n, &list), c.result) << c.vector[1];
        std::string out = testing::internal::GetCapturedStdout();
        // A failed read must set the count to 0, as n starts at -1.
        EXPECT_EQ((size_t)n, c.result ? 0u : c.count) << c.vector[1];
        if (c.result == 0) {
            // A long line is one argument, not pieces of one.
            std::vector<std::string> got = listed(n, list);
            EXPECT_NE(std::find(got.begin(), got.end(), std::string(700, 'x')), got.end());
            // When the file name ends the list, the last line of the file becomes the last
            // argument; otherwise the word after the pair, such as mvs, keeps its place at the
            // end.
            EXPECT_EQ(got.back(), c.vector.back() == file ? std::string(700, 'x') : c.vector.back());
        }
        if (c.result == IFILE_ARGS_CANNOT_OPEN) {
            EXPECT_NE(out.find("cannot be opened"), std::string::npos) << out;
        }
        // Runs after failed reads too, where the count is 0.
        free_ifile_args(n, list);
    }
}

TEST_F(OptionsFiles, NormalisationKeepsEveryLineToItsLastVisibleCharacter)
{
    std::string file = path("options.txt");
    // Blanks, tab, carriage return and the byte 0xA0 all go from the end of a line, while the
    // empty second line stays an empty line.
    std::string text = "VO2406_CATIA  \t\r\n\n/parts/p.prt\xA0\n";
    for (int i = 0; i < 300; i++)
        text += "option" + std::to_string(i) + " \n";
    // Together with the 300 short lines this shows that neither the number of lines nor a length
    // of 600 cuts the text.
    text += std::string(600, 'y') + "\n";
    write_file(file, text);
    ASSERT_EQ(conv_java_options_to_qxifile2(file.c_str()), 0);
    std::string want = "VO2406_CATIA\n\n/parts/p.prt\n";
    for (int i = 0; i < 300; i++)
        want += "option" + std::to_string(i) + "\n";
    want += std::string(600, 'y') + "\n";
    EXPECT_EQ(read_file(file), want);
    EXPECT_EQ(conv_java_options_to_qxifile2(path("missing.txt").c_str()), -1);
}

TEST_F(OptionsFiles, AConfigurationsArgumentsAreAppended)
{
    const std::string arguments = "qx_cfile\n/site/qx_cfile.1u\n\nmvs\n";
    // An interactive run leaves out qx_cfile together with the file name on the line after it, so
    // only mvs is added. Otherwise both are appended, and just the empty line is dropped.
    const struct {
        int interactive;
        const char *appended;
    } cases[] = {{1, "mvs\n"}, {0, "qx_cfile\n/site/qx_cfile.1u\nmvs\n"}};
    for (const auto &c : cases) {
        std::string options = path("options.txt"), args = path("args.txt");
        // The merge appends to this file, so it is written anew for each case; otherwise the
        // second result would also hold the first.
        write_file(options, "VO2406_CATIA\n");
        write_file(args, arguments);
        translator_options.interactive = c.interactive;
        EXPECT_EQ(merge_config_args(options.c_str(), args.c_str()), 0);
        EXPECT_EQ(read_file(options), std::string("VO2406_CATIA\n") + c.appended) << c.interactive;
    }
    // A missing options file gives -1 and missing arguments give -3. The next call uses the same
    // absent name, so this one must not create it.
    EXPECT_EQ(merge_config_args(path("none.txt").c_str(), path("args.txt").c_str()), -1);
    EXPECT_EQ(merge_config_args(path("options.txt").c_str(), path("none.txt").c_str()), -3);
}

TEST_F(OptionsFiles, WholeLinesAndStatusTexts)
{
    std::string file = path("lines.txt");
    write_file(file, "default\r\n" + std::string(600, 'z') + "\n7");
    FILE *f = fopen(file.c_str(), "r");
    ASSERT_NE(f, nullptr);
    // Smaller than the second line of 600 characters, which therefore cannot fit.
    char line[512];
    EXPECT_EQ(read_line_trimmed(f, line, sizeof line), 0);
    EXPECT_STREQ(line, "default");
    EXPECT_EQ(read_line_trimmed(f, line, sizeof line), -3);  // too long: refused whole
    EXPECT_STREQ(line, "");
    // Reading "7" shows that the rest of the refused line was skipped, and that a last line
    // without a newline still counts as a line. Only the call after it reports the end with -1.
    EXPECT_EQ(read_line_trimmed(f, line, sizeof line), 0);
    EXPECT_STREQ(line, "7");
    EXPECT_EQ(read_line_trimmed(f, line, sizeof line), -1);
    fclose(f);

    // Texts 1 and 2 name the load file and text 4 the options file. A status without a text, such
    // as 7, gives an empty string, as 0 does.
    const struct {
        int status;
        const char *text;
    } cases[] = {
        {1, "[ERR=1] - Can't open load options file 'load.txt'"},
        {2, "[ERR=2] - Can't access load options file 'load.txt'"},
        {3, "[ERR=3] - No options file defined"},
        {4, "[ERR=4] - Can't open options file opts.txt"},
        {5, "[ERR=5] - Specified output directory does not exist"},
        {99, "Translation Cancelled by User"},
        {7, ""},
        {0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dialog_status_message(c.status, "opts.txt", "load.txt"), c.text) << c.status;
}

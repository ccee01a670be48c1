// Log capture: lines of abandoned attempts dropped, those of the attempt
// that stands kept in order, nested captures, and no file left behind.
#include "brep/prep/log_capture.h"

#include "frame/log/run_log.h"
#include "frame/util/util_temp.h"
#include "platform/os/os_process.h"
#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The run log writing into a temporary stream for the test's length.
class LogCaptureTest : public ::testing::Test {
protected:
    // Each test starts from a reset log state, and the stream is attached only after the reset.
    void SetUp() override
    {
        reset_run_log_state();
        log_file = tmpfile();
        g_run_log.progress_file = log_file;
    }
    // The stream is detached before it is closed, so the log never points at a closed file. The
    // two counts then make every test in this fixture also check that no capture stays open and no
    // capture file stays behind.
    void TearDown() override
    {
        g_run_log.progress_file = nullptr;
        // tmpfile can return null, and fclose must not be given a null stream.
        if (log_file != nullptr)
            fclose(log_file);
        reset_run_log_state();
        EXPECT_EQ(0, open_log_capture_count());
        EXPECT_EQ(0, capture_files_left());
    }
    // Returns all that the stream holds. The flush is needed between writing and reading the same
    // stream. Reading runs to the end of the file, so the position is back at the end and a test
    // may go on logging and call this again.
    std::string logged()
    {
        fflush(log_file);
        rewind(log_file);
        std::string out;
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, log_file)) > 0)
            out.append(buf, n);
        return out;
    }
    // Capture files of this process in the temporary directory.
    static int capture_files_left()
    {
        const char *dir = util_temp_dir();
        if (dir == nullptr)
            return 0;
        // The process id keeps files of test programs running at the same time out of the count.
        // The match must be at the start of the name: for process 12, a file beginning 112_qxtmp
        // does not count.
        std::string prefix = std::to_string(os_process_id()) + "_qxtmp";
        int n = 0;
        for (const auto &entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                n++;
        return n;
    }
    FILE *log_file = nullptr;
};

// Beginning a capture hands the current stream back in saved, and the commit makes it the log's
// stream again. With nothing captured, the earlier line stays as the only text.
TEST_F(LogCaptureTest, EmptyCommitLeavesTheLogAsItWas)
{
    progress_error("before\n");
    FILE *saved = nullptr;
    char *path = nullptr;
    ASSERT_EQ(0, begin_log_capture(&saved, &path));
    EXPECT_EQ(log_file, saved);
    // Read while the capture is open, so the later comparison tells whether the commit itself made
    // a file.
    long long files = log_capture_files_made();
    EXPECT_EQ(0, commit_log_capture(saved, path));
    // A quiet capture makes no file.
    EXPECT_EQ(files, log_capture_files_made());
    EXPECT_EQ(log_file, g_run_log.progress_file);
    EXPECT_EQ("before\n", logged());
}

// The 600 characters have marked ends, so a line cut at either end or split on the way cannot
// compare equal.
TEST_F(LogCaptureTest, LongLineArrivesUnchanged)
{
    std::string line(600, 'x');
    line[0] = 'A';
    line[599] = 'Z';
    FILE *saved = nullptr;
    char *path = nullptr;
    ASSERT_EQ(0, begin_log_capture(&saved, &path));
    progress_error("%s\n", line.c_str());
    progress_error("short\n");
    EXPECT_EQ(0, commit_log_capture(saved, path));
    EXPECT_EQ(line + "\nshort\n", logged());
}

// About 100,000 bytes are captured twice, first dropped by a restart and then committed whole.
// Nested captures are ended in the reverse order of their beginning, so the inner text passes into
// the outer capture and from there to the log.
TEST_F(LogCaptureTest, LargeCaptureStaysInMemoryAndComesBackWhole)
{
    FILE *saved_a = nullptr, *saved_b = nullptr;
    char *path_a = nullptr, *path_b = nullptr;
    ASSERT_EQ(0, begin_log_capture(&saved_a, &path_a));
    std::string expected;
    for (int k = 0; k < 2000; k++) {
        std::string line = "line " + std::to_string(k) + " " + std::string(40, 'y') + "\n";
        progress_error("%s", line.c_str());
        expected += line;
    }
    // No file is made however much is held.
    EXPECT_EQ(0, log_capture_files_made());
    EXPECT_EQ(0, capture_files_left());
    // An inner capture that stands after the outer one was emptied.
    ASSERT_EQ(0, begin_log_capture(&saved_b, &path_b));
    progress_error("kept\n");
    // saved_b is the stream that was current when the inner capture began, which is the outer
    // capture's. The restart empties that one while the inner capture is still open, so the 2000
    // lines go and the inner line stays.
    EXPECT_EQ(0, restart_log_capture(&saved_b, path_a));
    EXPECT_EQ(0, commit_log_capture(saved_b, path_b));
    EXPECT_EQ(0, commit_log_capture(saved_a, path_a));
    EXPECT_EQ("kept\n", logged());
    // And one kept whole.
    ASSERT_EQ(0, begin_log_capture(&saved_a, &path_a));
    // Writes the same text as the first loop, so expected serves for both.
    for (int k = 0; k < 2000; k++)
        progress_error("line %d %s\n", k, std::string(40, 'y').c_str());
    EXPECT_EQ(0, commit_log_capture(saved_a, path_a));
    EXPECT_EQ("kept\n" + expected, logged());
}

// The retry patterns of the callers as a table: what each attempt writes,
// how it ends, and what the progress file holds afterwards.
TEST_F(LogCaptureTest, RetryPatternsKeepTheAttemptThatStands)
{
    struct Case {
        const char *name;
        int pattern;  // 0 begin-write-restart-write-commit, 1 nested inner discarded, 2 nested both kept
        const char *expected;
    } cases[] = {
        {"restart", 0, "second\n"},
        {"inner discarded", 1, "outer 1\nouter 2\n"},
        {"inner kept", 2, "outer 1\ninner\nouter 2\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one file. Truncating does not move the write position, so without the
        // rewind the next text would land at the old offset behind a run of zero bytes.
        ftruncate(fileno(log_file), 0);
        rewind(log_file);
        FILE *saved_a = nullptr, *saved_b = nullptr;
        char *path_a = nullptr, *path_b = nullptr;
        ASSERT_EQ(0, begin_log_capture(&saved_a, &path_a));
        if (c.pattern == 0) {
            progress_warning("first\n");
            // Here the capture to be emptied is the one being written to, so the log's own stream
            // is passed; with a nested capture open it is the saved stream instead.
            restart_log_capture(&g_run_log.progress_file, path_a);
            progress_warning("second\n");
        } else {
            progress_info("outer 1\n");
            ASSERT_EQ(0, begin_log_capture(&saved_b, &path_b));
            progress_info("inner\n");
            // Either ending returns the log to the outer capture, so the line after it follows
            // "outer 1" in both patterns.
            if (c.pattern == 1)
                discard_log_capture(saved_b, path_b);
            else
                commit_log_capture(saved_b, path_b);
            progress_info("outer 2\n");
        }
        commit_log_capture(saved_a, path_a);
        EXPECT_EQ(c.expected, logged());
    }
}

// An XML progress file stays well-formed when an attempt's elements are
// dropped and the one that stands is kept.
TEST_F(LogCaptureTest, XmlProgressFileStaysWellFormed)
{
    // The check and the reading back work on a path, so a named file is used, with the process id
    // in the name to keep concurrent runs apart.
    std::string path =
        (std::filesystem::temp_directory_path() / ("prep_capture_" + std::to_string(os_process_id()) + ".xml"))
            .string();
    FILE *xml = fopen(path.c_str(), "w+");
    ASSERT_NE(nullptr, xml);
    g_run_log.progress_file = xml;
    g_run_log.progress_xml = 1;
    // The root element is opened by hand and closed only after every capture has ended, so all
    // that is committed falls inside it.
    fputs("<?xml version=\"1.0\" ?>\n<qx_progress>\n", xml);
    // Angle brackets and the ampersand have to be escaped in XML text, so an unescaped message
    // would make the file malformed.
    progress_info("before <the> attempt & more\n");
    FILE *saved_a = nullptr, *saved_b = nullptr;
    char *path_a = nullptr, *path_b = nullptr;
    ASSERT_EQ(0, begin_log_capture(&saved_a, &path_a));
    progress_error("first try failed: face %d \"x\"\n", 3);
    ASSERT_EQ(0, begin_log_capture(&saved_b, &path_b));
    progress_warning("second try <kept>\n");
    // Drops the first try from the outer capture while the second is still held by the inner one;
    // the two commits then carry the second try to the file.
    restart_log_capture(&saved_b, path_a);
    commit_log_capture(saved_b, path_b);
    commit_log_capture(saved_a, path_a);
    ASSERT_EQ(0, begin_log_capture(&saved_a, &path_a));
    progress_error("rolled back entirely\n");
    discard_log_capture(saved_a, path_a);
    fputs("</qx_progress>\n", xml);
    fclose(xml);
    // The XML file is closed by now, so the fixture's stream and plain text mode are put back
    // before anything else can be logged.
    g_run_log.progress_file = log_file;
    g_run_log.progress_xml = 0;
    std::string why;
    EXPECT_TRUE(qx_test::xml_well_formed(path, &why)) << why;
    std::string text = qx_test::read_file(path);
    EXPECT_NE(std::string::npos, text.find("second try"));
    EXPECT_EQ(std::string::npos, text.find("first try"));
    EXPECT_EQ(std::string::npos, text.find("rolled back"));
    std::filesystem::remove(path);
    // Removing a path that does not exist is no error, so this holds whether or not such a file
    // was made.
    std::filesystem::remove(path + ".lint");
}

// With a null stream and path, each way of ending a capture returns 0. The check on the log's
// stream matters because putting the null stream back would leave the log with nowhere to write.
TEST_F(LogCaptureTest, EndOfAFailedBeginChangesNothing)
{
    EXPECT_EQ(0, commit_log_capture(nullptr, nullptr));
    EXPECT_EQ(0, discard_log_capture(nullptr, nullptr));
    EXPECT_EQ(log_file, g_run_log.progress_file);
    FILE *none = nullptr;
    EXPECT_EQ(0, restart_log_capture(&none, nullptr));
}

}  // namespace

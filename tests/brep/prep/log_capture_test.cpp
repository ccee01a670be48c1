// Log capture: lines of abandoned attempts dropped, those of the attempt
// that stands kept in order, nested captures, and no file left behind.
#include "brep/prep/log_capture.h"

#include "frame/log/run_log.h"
#include "frame/util/util_temp.h"
#include "platform/os/os_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The run log writing into a temporary stream for the test's length.
class LogCaptureTest : public ::testing::Test {
protected:
  void SetUp() override {
    reset_run_log_state();
    log_file = tmpfile();
    g_run_log.progress_file = log_file;
  }
  void TearDown() override {
    g_run_log.progress_file = nullptr;
    if (log_file != nullptr) fclose(log_file);
    reset_run_log_state();
    EXPECT_EQ(0, open_log_capture_count());
    EXPECT_EQ(0, capture_files_left());
  }
  std::string logged() {
    fflush(log_file);
    rewind(log_file);
    std::string out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, log_file)) > 0) out.append(buf, n);
    return out;
  }
  // Capture files of this process in the temporary directory.
  static int capture_files_left() {
    const char *dir = util_temp_dir();
    if (dir == nullptr) return 0;
    std::string prefix = std::to_string(os_process_id()) + "_qxtmp";
    int n = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) n++;
    return n;
  }
  FILE *log_file = nullptr;
};

TEST_F(LogCaptureTest, EmptyCommitLeavesTheLogAsItWas) {
  progress_error("before\n");
  FILE *saved = nullptr;
  char *path = nullptr;
  ASSERT_EQ(0, begin_log_capture(&saved, &path));
  EXPECT_EQ(log_file, saved);
  long long files = log_capture_files_made();
  EXPECT_EQ(0, commit_log_capture(saved, path));
  // A quiet capture makes no file.
  EXPECT_EQ(files, log_capture_files_made());
  EXPECT_EQ(log_file, g_run_log.progress_file);
  EXPECT_EQ("before\n", logged());
}

TEST_F(LogCaptureTest, InnerDiscardedOuterCommitted) {
  FILE *saved_a = nullptr, *saved_b = nullptr;
  char *path_a = nullptr, *path_b = nullptr;
  ASSERT_EQ(0, begin_log_capture(&saved_a, &path_a));
  progress_error("first try 1\n");
  progress_error("first try 2\n");
  ASSERT_EQ(0, begin_log_capture(&saved_b, &path_b));
  progress_error("second try\n");
  EXPECT_EQ(0, discard_log_capture(saved_b, path_b));
  EXPECT_EQ(0, commit_log_capture(saved_a, path_a));
  progress_error("after\n");
  EXPECT_EQ("first try 1\nfirst try 2\nafter\n", logged());
}

TEST_F(LogCaptureTest, RestartKeepsOnlyTheSecondAttempt) {
  FILE *saved_a = nullptr, *saved_b = nullptr;
  char *path_a = nullptr, *path_b = nullptr;
  ASSERT_EQ(0, begin_log_capture(&saved_a, &path_a));
  progress_error("first attempt\n");
  ASSERT_EQ(0, begin_log_capture(&saved_b, &path_b));
  progress_error("second attempt\n");
  EXPECT_EQ(0, restart_log_capture(&saved_b, path_a));
  EXPECT_EQ(0, commit_log_capture(saved_b, path_b));
  EXPECT_EQ(0, commit_log_capture(saved_a, path_a));
  EXPECT_EQ("second attempt\n", logged());
}

TEST_F(LogCaptureTest, LongLineArrivesUnchanged) {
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

TEST_F(LogCaptureTest, LargeCaptureMovesToAFileAndComesBackWhole) {
  FILE *saved_a = nullptr, *saved_b = nullptr;
  char *path_a = nullptr, *path_b = nullptr;
  long long files = log_capture_files_made();
  ASSERT_EQ(0, begin_log_capture(&saved_a, &path_a));
  std::string expected;
  for (int k = 0; k < 2000; k++) {
    std::string line = "line " + std::to_string(k) + " " + std::string(40, 'y') + "\n";
    progress_error("%s", line.c_str());
    expected += line;
  }
  EXPECT_EQ(files + 1, log_capture_files_made());
  EXPECT_EQ(1, capture_files_left());
  // An inner capture that stands after the outer one was emptied.
  ASSERT_EQ(0, begin_log_capture(&saved_b, &path_b));
  progress_error("kept\n");
  EXPECT_EQ(0, restart_log_capture(&saved_b, path_a));
  EXPECT_EQ(0, commit_log_capture(saved_b, path_b));
  EXPECT_EQ(0, commit_log_capture(saved_a, path_a));
  EXPECT_EQ("kept\n", logged());
  // And one kept whole.
  ASSERT_EQ(0, begin_log_capture(&saved_a, &path_a));
  for (int k = 0; k < 2000; k++) progress_error("line %d %s\n", k, std::string(40, 'y').c_str());
  EXPECT_EQ(0, commit_log_capture(saved_a, path_a));
  EXPECT_EQ("kept\n" + expected, logged());
}

TEST_F(LogCaptureTest, EndOfAFailedBeginChangesNothing) {
  EXPECT_EQ(0, commit_log_capture(nullptr, nullptr));
  EXPECT_EQ(0, discard_log_capture(nullptr, nullptr));
  EXPECT_EQ(log_file, g_run_log.progress_file);
  FILE *none = nullptr;
  EXPECT_EQ(0, restart_log_capture(&none, nullptr));
}

} // namespace

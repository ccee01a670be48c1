/*
 * Sends a message through one progress function into a temporary file and reads it back, showing
 * that the debug level is off after a reset and writes nothing, while the info level writes its
 * text unchanged.
 */
#include "frame/run_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string capture(int (*level)(const char *, ...), const char *msg)
{
    FILE *f = tmpfile();
    g_run_log.progress_file = f;
    level("%s", msg);
    g_run_log.progress_file = nullptr;
    rewind(f);
    char buf[256] = {0};
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    return std::string(buf, n);
}
}  // namespace

TEST(RunLogPlain, SwitchedOffLevelWritesNothingAndReturnsZero)
{
    reset_run_log_state();
    EXPECT_EQ(capture(progress_debug, "x\n"), "");
    EXPECT_EQ(progress_debug("x"), 0);
    EXPECT_EQ(g_run_log.last_level_enabled, 0);
    EXPECT_EQ(capture(progress_info, "hello\n"), "hello\n");
}

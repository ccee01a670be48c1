#include "platform/os/os_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

TEST(OsProcess, IdIsPositive)
{
    EXPECT_GT(os_process_id(), 0);
}

namespace {

// A child run by the shell, waited for with a limit: how it ends, its code
// and how long the wait took (seconds of the clock on the wall).
struct Waited {
    int code = -1;
    int ended_by = -1;
    double seconds = 0;
};

Waited wait_for(const std::string &script, double limit, const char *watch = nullptr)
{
    Waited w;
    char *argv[] = {const_cast<char *>("/bin/sh"), const_cast<char *>("-c"), const_cast<char *>(script.c_str()),
                    nullptr};
    int pid = 0;
    EXPECT_EQ(0, os_spawn_tied(argv, &pid));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, os_wait_watched(pid, limit, watch, &w.code, &w.ended_by));
    w.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return w;
}

}  // namespace

// A limited wait ends when the child ends, with its code, however it ends;
// a child past the limit is ended, and one that keeps writing to its watched
// file is not.
TEST(OsProcess, ALimitedWaitEndsWithTheChild)
{
    const std::string watched = "os_process_test_watched_" + std::to_string(getpid());
    std::remove(watched.c_str());
    struct Case {
        const char *name;
        std::string script;
        double limit;  // seconds, 0 none
        const char *watch;
        int code, ended_by;
        double at_most;  // seconds the wait may take
    } cases[] = {
        {"ends at once", "exit 3", 30, nullptr, 3, OS_CHILD_EXITED, 10},
        {"ends at once, no limit", "exit 5", 0, nullptr, 5, OS_CHILD_EXITED, 10},
        {"a negative code", "exit 154", 30, nullptr, -102, OS_CHILD_EXITED, 10},
        {"ended by a signal", "kill -9 $$", 30, nullptr, 128 + SIGKILL, OS_CHILD_SIGNALLED, 10},
        {"ends within its limit", "sleep 0.1; exit 7", 30, nullptr, 7, OS_CHILD_EXITED, 10},
        {"past its limit", "sleep 30", 0.2, nullptr, 128 + SIGTERM, OS_CHILD_TIMED_OUT, 10},
        {"at work on its file past the limit", "for i in 1 2 3 4; do echo x >> " + watched + "; sleep 0.1; done", 0.25,
         watched.c_str(), 0, OS_CHILD_EXITED, 10},
    };
    for (const Case &c : cases) {
        Waited w = wait_for(c.script, c.limit, c.watch);
        EXPECT_EQ(c.code, w.code) << c.name;
        EXPECT_EQ(c.ended_by, w.ended_by) << c.name;
        EXPECT_LT(w.seconds, c.at_most) << c.name;
        if (c.ended_by == OS_CHILD_TIMED_OUT) {
            EXPECT_GE(w.seconds, c.limit) << c.name << ": ended before its limit";
        }
    }
    std::remove(watched.c_str());
}

// Signal recovery: a fault inside protected work comes back to the newest
// point; outside, the program ends with its message and exit code -999.
#include "frame/log/run_log.h"
#include "frame/log/signal_recovery.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// A real segmentation violation: a write to a page that allows no access.
void write_to_protected_page(void)
{
    long page = sysconf(_SC_PAGESIZE);
    void *p = mmap(nullptr, static_cast<size_t>(page), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(p, MAP_FAILED);
    *static_cast<volatile char *>(p) = 1;
}

// Protected work that raises sig (0: none); returns what the mark gave.
int protected_work(int sig, int *finished)
{
    push_signal_recovery();
    volatile int result = SIGNAL_RECOVERY_MARK();
    if (result == 0) {
        if (sig == SIGSEGV)
            write_to_protected_page();
        else if (sig)
            raise(sig);
        *finished = 1;
        pop_signal_recovery();
    }
    return result;
}

struct child_result {
    int exit_code;
    std::string output;
};

// Runs body in a child process and collects its standard output.
template <typename F>
child_result in_child(F body)
{
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        body();
        _exit(0);
    }
    close(fds[1]);
    child_result r;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        r.output.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.exit_code = WIFEXITED(status) ? static_cast<signed char>(WEXITSTATUS(status)) : -1000;
    return r;
}
}  // namespace

TEST(SignalRecovery, FaultInsideProtectedWorkRecoversAndContinues)
{
    const int signals[] = {SIGSEGV, SIGFPE, SIGILL, SIGINT};
    for (int sig : signals) {
        int finished = 0;
        EXPECT_EQ(protected_work(sig, &finished), sig);
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(last_signal, sig);
        EXPECT_EQ(recovery_top, nullptr);  // the point went with the jump
    }
    // the signal mask came back with the context: a second fault recovers too
    int finished = 0;
    EXPECT_EQ(protected_work(SIGSEGV, &finished), SIGSEGV);
    EXPECT_EQ(protected_work(0, &finished), 0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(recovery_top, nullptr);
}

TEST(SignalRecovery, InnerFaultReturnsToTheInnerPointAndKeepsTheOuter)
{
    push_signal_recovery();
    signal_recovery_point *outer = recovery_top;
    volatile int outer_result = SIGNAL_RECOVERY_MARK();
    ASSERT_EQ(outer_result, 0);
    int finished = 0;
    EXPECT_EQ(protected_work(SIGSEGV, &finished), SIGSEGV);
    EXPECT_EQ(recovery_top, outer);
    pop_signal_recovery();
    EXPECT_EQ(recovery_top, nullptr);
    pop_signal_recovery();  // with no point the stack stays empty
    EXPECT_EQ(recovery_top, nullptr);
}

// A point whose resume function takes what it is given: a signal sent to
// the process goes back into the work, which runs to its end with the point
// still in place; a real fault of an instruction still jumps.
int resumed_with = 0;
int take_every_signal(int signal)
{
    resumed_with = signal;
    return 1;
}

int work_with_resume(int sig, int *finished)
{
    push_signal_recovery();
    set_signal_resume(take_every_signal);
    volatile int result = SIGNAL_RECOVERY_MARK();
    if (result == 0) {
        if (sig == SIGSEGV)
            write_to_protected_page();
        else if (sig)
            raise(sig);
        *finished = 1;
        pop_signal_recovery();
    }
    return result;
}

TEST(SignalRecovery, SentSignalGoesBackIntoWorkThatTakesIt)
{
    for (int sig : {SIGFPE, SIGINT, SIGILL}) {
        resumed_with = 0;
        int finished = 0;
        EXPECT_EQ(0, work_with_resume(sig, &finished)) << sig;
        EXPECT_EQ(1, finished) << sig;
        EXPECT_EQ(sig, resumed_with);
        EXPECT_EQ(nullptr, recovery_top) << "the work took its own point off";
    }
    // A segmentation violation of the write under way would come again at
    // once: it jumps, and the resume function is not asked.
    resumed_with = 0;
    int finished = 0;
    EXPECT_EQ(SIGSEGV, work_with_resume(SIGSEGV, &finished));
    EXPECT_EQ(0, finished);
    EXPECT_EQ(0, resumed_with);
    EXPECT_EQ(nullptr, recovery_top);
    // A point pushed without one jumps as before, also above one that has it.
    push_signal_recovery();
    set_signal_resume(take_every_signal);
    EXPECT_EQ(SIGFPE, protected_work(SIGFPE, &finished));
    EXPECT_EQ(0, resumed_with);
    pop_signal_recovery();
    EXPECT_EQ(nullptr, recovery_top);
}

TEST(SignalRecovery, FaultOutsideProtectedWorkEndsTheProgram)
{
    const struct {
        int sig;
        const char *message;
    } cases[] = {
        {SIGSEGV, "Program terminating  due to segmentation violation\n\n"},
        {SIGFPE, "Program terminating  due to too many floating point errors\n\n"},
        {SIGILL, "Program terminating  due to too many illegal instructions\n\n"},
        {SIGINT, "Program terminating  due to unknown error (signal 2)\n\n"},
    };
    for (const auto &c : cases) {
        child_result r = in_child([&] {
            reset_run_log_state();
            push_signal_recovery();
            pop_signal_recovery();
            if (c.sig == SIGSEGV)
                write_to_protected_page();
            else
                raise(c.sig);
        });
        EXPECT_EQ(r.output, c.message) << c.sig;
        EXPECT_EQ(r.exit_code, static_cast<signed char>(-999 & 0xff)) << c.sig;
    }
}

TEST(SignalRecovery, ScreenPrintOffKeepsTheMessageOffTheScreen)
{
    child_result r = in_child([] {
        reset_run_log_state();
        g_run_log.screen_print_enabled = 0;
        install_signal_handlers();
        raise(SIGSEGV);
    });
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exit_code, static_cast<signed char>(-999 & 0xff));
}

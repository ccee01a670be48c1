#include "platform/os/os_process.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

int os_process_id(void)
{
    return static_cast<int>(getpid());
}

int os_spawn(char *const *argv, int new_group, int *pid)
{
    if (!argv || !argv[0] || !argv[0][0] || !pid)
        return EINVAL;
    posix_spawnattr_t attr;
    int r = posix_spawnattr_init(&attr);
    if (r != 0)
        return r;
    if (new_group) {
        r = posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        if (r == 0)
            r = posix_spawnattr_setpgroup(&attr, 0);
    }
    pid_t child = 0;
    if (r == 0)
        r = posix_spawnp(&child, argv[0], nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (r != 0)
        return r;
    *pid = static_cast<int>(child);
    return 0;
}

int os_spawn_in(char *const *argv, const char *dir, int *pid)
{
    if (!argv || !argv[0] || !argv[0][0] || !pid || !dir || !dir[0])
        return EINVAL;
    posix_spawn_file_actions_t actions;
    int r = posix_spawn_file_actions_init(&actions);
    if (r != 0)
        return r;
    r = posix_spawn_file_actions_addchdir_np(&actions, dir);
    pid_t child = 0;
    if (r == 0)
        r = posix_spawnp(&child, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0)
        return r;
    *pid = static_cast<int>(child);
    return 0;
}

int os_wait(int pid, int *exit_code)
{
    int status = 0;
    pid_t r;
    do {
        r = waitpid(static_cast<pid_t>(pid), &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r < 0)
        return errno;
    if (WIFEXITED(status))
        *exit_code = static_cast<signed char>(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        *exit_code = 128 + WTERMSIG(status);
    else
        *exit_code = -1;
    return 0;
}

namespace {

// The tied child that runs, for the signal handlers; 0 when none.
volatile sig_atomic_t running_child = 0;

void pause_briefly(void)
{
    struct timespec t = {0, 20 * 1000 * 1000};
    nanosleep(&t, nullptr);
}

double now_seconds(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int exit_code_of(int status)
{
    if (WIFEXITED(status))
        return static_cast<signed char>(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// A descriptor that becomes readable when the child pid ends, or -1 where
// the system gives none (the wait then looks every 20 ms).
int child_end_descriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Until the child ends or `left` seconds have passed: woken by the child's
// end where `fd` tells it, so a run does not wait up to 20 ms more than
// its child took (a whole pause after each converter run).
void pause_for_child(int fd, double left)
{
    if (fd < 0) {
        pause_briefly();
        return;
    }
    struct pollfd ended = {fd, POLLIN, 0};
    const int ms = left >= 1e6 ? 1000 * 1000 * 1000 : static_cast<int>(std::ceil(left * 1000));
    poll(&ended, 1, ms > 0 ? ms : 1);
}

// Waits for pid until `deadline` (monotonic seconds); 1 with the status
// when it ended, 0 when the time ran out, -1 on an error (errno).
int wait_until(pid_t pid, double deadline, int *status)
{
    const int fd = child_end_descriptor(pid);
    int result;
    for (;;) {
        pid_t r = waitpid(pid, status, WNOHANG);
        if (r == pid) {
            result = 1;
            break;
        }
        if (r < 0 && errno != EINTR) {
            result = -1;
            break;
        }
        const double left = deadline - now_seconds();
        if (left <= 0) {
            result = 0;
            break;
        }
        pause_for_child(fd, left);
    }
    if (fd >= 0) {
        const int saved = errno;
        close(fd);
        errno = saved;
    }
    return result;
}

// Ends the group of pid: SIGTERM, then SIGKILL after `grace` seconds.
int end_group(pid_t pid, double grace)
{
    int status = 0;
    kill(-pid, SIGTERM);
    if (wait_until(pid, now_seconds() + grace, &status) == 1)
        return status;
    kill(-pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

int os_spawn_tied(char *const *argv, int *pid)
{
    if (!argv || !argv[0] || !argv[0][0] || !pid)
        return EINVAL;
    // The child tells a failed exec through a pipe closed on exec.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return errno;
    pid_t parent = getpid();
    pid_t child = fork();
    if (child < 0) {
        int e = errno;
        close(report[0]);
        close(report[1]);
        return e;
    }
    if (child == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The caller may have died before the line above.
        if (getppid() != parent)
            _exit(127);
        execvp(argv[0], argv);
        int e = errno;
        ssize_t w = write(report[1], &e, sizeof e);
        (void)w;
        _exit(127);
    }
    close(report[1]);
    // Both sides set the group, so that it is there before either goes on.
    setpgid(child, child);
    int e = 0;
    ssize_t n;
    do {
        n = read(report[0], &e, sizeof e);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n == static_cast<ssize_t>(sizeof e)) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return e != 0 ? e : ENOEXEC;
    }
    running_child = static_cast<sig_atomic_t>(child);
    *pid = static_cast<int>(child);
    return 0;
}

int os_wait_limited(int pid, double seconds, int *exit_code, int *ended_by)
{
    return os_wait_watched(pid, seconds, nullptr, exit_code, ended_by);
}

namespace {
// The size of the watched file, -1 when it is not there.
long long watched_size(const char *watch)
{
    struct stat st;
    return watch && stat(watch, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}
}  // namespace

int os_wait_watched(int pid, double seconds, const char *watch, int *exit_code, int *ended_by)
{
    *ended_by = OS_CHILD_EXITED;
    bool timed_out = false;
    int status = 0;
    int r;
    if (seconds > 0) {
        long long size = watched_size(watch);
        for (;;) {
            r = wait_until(static_cast<pid_t>(pid), now_seconds() + seconds, &status);
            if (r != 0)
                break;
            // A child that wrote to its file since the last look is at work:
            // its time starts again.
            long long now_size = watched_size(watch);
            if (watch && now_size != size) {
                size = now_size;
                continue;
            }
            timed_out = true;
            status = end_group(static_cast<pid_t>(pid), 3.0);
            r = 1;
            break;
        }
    } else {
        pid_t w;
        do {
            w = waitpid(static_cast<pid_t>(pid), &status, 0);
        } while (w < 0 && errno == EINTR);
        r = w < 0 ? -1 : 1;
    }
    if (running_child == pid)
        running_child = 0;
    if (r < 0)
        return errno;
    *exit_code = exit_code_of(status);
    *ended_by = timed_out ? OS_CHILD_TIMED_OUT : WIFSIGNALED(status) ? OS_CHILD_SIGNALLED : OS_CHILD_EXITED;
    return 0;
}

void os_end_running_child(void)
{
    pid_t child = static_cast<pid_t>(running_child);
    if (child <= 0)
        return;
    running_child = 0;
    int saved = errno;
    end_group(child, 2.0);
    errno = saved;
}

#include "platform/os/os_process.h"

#include <cerrno>
#include <spawn.h>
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

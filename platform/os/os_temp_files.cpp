#include "platform/os/os_temp_files.h"
#include "platform/os/os_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum { TEMP_SLOTS = 32, TEMP_PATH_MAX = 4096 };

// A fixed table, so that a signal handler reads it without allocating:
// a slot's name is whole whenever its flag is set.
struct temp_slot {
    volatile sig_atomic_t used;
    char path[TEMP_PATH_MAX];
};
temp_slot slots[TEMP_SLOTS];

// The signals that end a run and remove its files wait while a slot
// changes.
struct held_signals {
    sigset_t old;
    held_signals()
    {
        sigset_t block;
        sigemptyset(&block);
        for (int s : {SIGHUP, SIGINT, SIGTERM, SIGXFSZ, SIGQUIT})
            sigaddset(&block, s);
        sigprocmask(SIG_BLOCK, &block, &old);
    }
    ~held_signals() { sigprocmask(SIG_SETMASK, &old, nullptr); }
};

int take_slot(const char *path)
{
    size_t n = strlen(path);
    if (n >= TEMP_PATH_MAX)
        return -1;
    // A name listed again keeps its one slot: callers that reuse a file
    // (the solid converter's shared store dump and its transmit file) list
    // it on every use, and would otherwise fill the table with copies.
    for (temp_slot &s : slots)
        if (s.used && strcmp(s.path, path) == 0)
            return 0;
    for (temp_slot &s : slots)
        if (!s.used) {
            memcpy(s.path, path, n + 1);
            s.used = 1;
            return 0;
        }
    return -1;
}

// The process id a temporary name carries, or -1.
long stem_pid(const char *name)
{
    int dots = 0;
    while (name[dots] == '.' && dots < 3)
        dots++;
    if (dots > 2 || strncmp(name + dots, "qx", 2) != 0)
        return -1;
    const char *p = name + dots + 2;
    long pid = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9' && digits < 10; p++, digits++)
        pid = pid * 10 + (*p - '0');
    return digits > 0 && *p == '_' && pid > 0 ? pid : -1;
}

}  // namespace

std::string os_temp_stem(void)
{
    return "qx" + std::to_string(static_cast<long>(getpid())) + "_";
}

int os_create_listed_temp(char *path_template)
{
    held_signals hold;
    int fd = mkostemp(path_template, O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (take_slot(path_template) != 0) {
        close(fd);
        unlink(path_template);
        errno = ENFILE;
        return -1;
    }
    return fd;
}

int os_list_temp(const char *path)
{
    if (!path)
        return -1;
    held_signals hold;
    return take_slot(path);
}

void os_unlist_temp(const char *path)
{
    if (!path)
        return;
    held_signals hold;
    for (temp_slot &s : slots)
        if (s.used && strcmp(s.path, path) == 0) {
            s.used = 0;
            return;
        }
}

void os_remove_listed_temps_at_signal(void)
{
    // A child still writing would make its files again after they went.
    os_end_running_child();
    for (temp_slot &s : slots)
        if (s.used) {
            unlink(s.path);
            s.used = 0;
        }
}

int os_remove_stale_temps(const char *directory)
{
    static std::set<std::string> looked_at;
    std::string dir = directory && *directory ? directory : ".";
    if (!looked_at.insert(dir).second)
        return 0;
    DIR *d = opendir(dir.c_str());
    if (!d)
        return 0;
    const long self = static_cast<long>(getpid());
    const time_t now = time(nullptr);
    int removed = 0;
    while (struct dirent *e = readdir(d)) {
        long pid = stem_pid(e->d_name);
        if (pid < 0 || pid == self)
            continue;
        // Only a process that is gone: a live one (of any user) keeps its
        // files.
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat st;
        if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != geteuid() || now - st.st_mtime < 60)
            continue;
        if (unlinkat(dirfd(d), e->d_name, 0) == 0)
            removed++;
    }
    closedir(d);
    return removed;
}

#include "platform/os/os_temp_files.h"
#include "platform/os/os_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

enum { CHUNK_NAMES = 64, TEMP_PATH_MAX = 4096 };

// The listed names, in chunks that are chained on and never given back, so
// that a signal handler walks them without allocating and the list holds
// as many names as the run makes (a batch of solids lists one transmit
// file per solid). A place holds a whole name whenever its pointer is set:
// a name is copied before it is published and its place is cleared before
// it is freed.
struct temp_chunk {
    char *volatile names[CHUNK_NAMES];
    temp_chunk *volatile next;
};
temp_chunk first_chunk;

typedef char *volatile *temp_place;

// Where each listed name stands, and the places given back; only the
// listing calls use them, never a handler. Made once and kept for the whole
// process, so that a clean-up run from a destructor at exit still finds it.
struct temp_index {
    std::unordered_map<std::string, temp_place> at;
    std::vector<temp_place> free_places;
    temp_chunk *last = &first_chunk;
    size_t chained = 0;  // places of the chunks chained so far
};

temp_index &index_of_names()
{
    static temp_index *index = new temp_index;
    return *index;
}

// The signals that end a run and remove its files wait while a place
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

// A free place, chaining a new chunk when every place is taken; null when
// no memory is left.
temp_place free_place(temp_index &ix)
{
    if (ix.free_places.empty()) {
        temp_chunk *chunk = &first_chunk;
        if (ix.chained > 0) {
            chunk = static_cast<temp_chunk *>(calloc(1, sizeof(temp_chunk)));
            if (!chunk)
                return nullptr;
        }
        try {
            // Room for every place, so that giving one back never allocates.
            ix.free_places.reserve(ix.chained + CHUNK_NAMES);
        } catch (const std::bad_alloc &) {
            if (chunk != &first_chunk)
                free(chunk);
            return nullptr;
        }
        for (int i = CHUNK_NAMES - 1; i >= 0; i--)
            ix.free_places.push_back(&chunk->names[i]);
        if (chunk != &first_chunk) {
            ix.last->next = chunk;
            ix.last = chunk;
        }
        ix.chained += CHUNK_NAMES;
    }
    temp_place place = ix.free_places.back();
    ix.free_places.pop_back();
    return place;
}

int take_place(const char *path)
{
    size_t n = strlen(path);
    if (n >= TEMP_PATH_MAX)
        return -1;
    temp_index &ix = index_of_names();
    try {
        // A name listed again keeps its one place: callers that reuse a
        // file (the solid converter's shared store dump and its transmit
        // file) list it on every use.
        std::string key(path, n);
        if (ix.at.count(key))
            return 0;
        char *copy = static_cast<char *>(malloc(n + 1));
        if (!copy)
            return -1;
        memcpy(copy, path, n + 1);
        temp_place place = free_place(ix);
        if (!place) {
            free(copy);
            return -1;
        }
        try {
            ix.at.emplace(std::move(key), place);
        } catch (const std::bad_alloc &) {
            ix.free_places.push_back(place);
            free(copy);
            return -1;
        }
        *place = copy;
        return 0;
    } catch (const std::bad_alloc &) {
        return -1;
    }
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
    if (take_place(path_template) != 0) {
        close(fd);
        unlink(path_template);
        errno = ENOMEM;
        return -1;
    }
    return fd;
}

int os_list_temp(const char *path)
{
    if (!path)
        return -1;
    held_signals hold;
    return take_place(path);
}

void os_unlist_temp(const char *path)
{
    if (!path)
        return;
    held_signals hold;
    temp_index &ix = index_of_names();
    auto it = ix.at.find(path);
    if (it == ix.at.end())
        return;
    temp_place place = it->second;
    char *name = *place;
    *place = nullptr;
    free(name);
    ix.at.erase(it);
    // The place was taken from this list, so giving it back needs no room.
    ix.free_places.push_back(place);
}

void os_remove_listed_temps_at_signal(void)
{
    // A child still writing would make its files again after they went.
    os_end_running_child();
    // The names stay listed: a handler frees nothing, and a run that goes
    // on to its exit afterwards (a module that cannot be loaded) still holds
    // them. A second clean-up finds the files gone.
    for (temp_chunk *c = &first_chunk; c; c = c->next)
        for (char *volatile &name : c->names)
            if (char *path = name)
                unlink(path);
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

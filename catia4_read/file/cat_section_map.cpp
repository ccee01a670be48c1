// Private mappings of model file sections, and the bus-error handler that
// turns pages lost to a file cut short into zero pages.
#include "catia4_read/file/cat_section_map.h"

#include "frame/log/signal_recovery.h"

#include <csignal>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The live mappings, read by the handler: one model's sections at a time.
const int MAX_MAPS = 8;
cat_section_map *volatile live_maps[MAX_MAPS];
struct sigaction previous_bus_action;
int handler_installed = 0;

size_t page_size(void)
{
    static size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

void on_bus_error(int signal, siginfo_t *info, void *context)
{
    char *at = static_cast<char *>(info->si_addr);
    for (int i = 0; i < MAX_MAPS; i++) {
        cat_section_map *m = live_maps[i];
        if (!m || at < static_cast<char *>(m->base) || at >= static_cast<char *>(m->base) + m->length)
            continue;
        // The file lost this part: zero pages from the fault to the end.
        char *from = static_cast<char *>(m->base) + ((at - static_cast<char *>(m->base)) / page_size()) * page_size();
        size_t rest = static_cast<size_t>(static_cast<char *>(m->base) + m->length - from);
        if (mmap(from, rest, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED)
            return;
        break;
    }
    // Not ours: whoever handled it before, or the default action.
    if (previous_bus_action.sa_flags & SA_SIGINFO) {
        previous_bus_action.sa_sigaction(signal, info, context);
        return;
    }
    if (previous_bus_action.sa_handler != SIG_DFL && previous_bus_action.sa_handler != SIG_IGN) {
        previous_bus_action.sa_handler(signal);
        return;
    }
    end_by_signal(SIGBUS);
}

void install_bus_handler(void)
{
    if (handler_installed)
        return;
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_sigaction = on_bus_error;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    if (sigaction(SIGBUS, &action, &previous_bus_action) == 0)
        handler_installed = 1;
}

bool remember(cat_section_map *map)
{
    for (int i = 0; i < MAX_MAPS; i++)
        if (!live_maps[i]) {
            live_maps[i] = map;
            return true;
        }
    return false;
}

void forget(cat_section_map *map)
{
    for (int i = 0; i < MAX_MAPS; i++)
        if (live_maps[i] == map)
            live_maps[i] = nullptr;
}
}  // namespace

unsigned char *map_cat_section(int fd, int64_t offset, size_t bytes, cat_section_map *map)
{
    *map = cat_section_map{nullptr, 0, 0};
    if (fd < 0 || offset < 0 || bytes == 0)
        return nullptr;
    install_bus_handler();
    if (!handler_installed)
        return nullptr;
    int64_t start = offset - offset % int64_t(page_size());
    size_t lead = size_t(offset - start);
    size_t length = lead + bytes;
    // Read-only: a private writable mapping would be copied page by page
    // when it is filled in.
    void *base = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, off_t(start));
    if (base == MAP_FAILED)
        return nullptr;
    map->base = base;
    map->length = length;
    if (!remember(map)) {
        munmap(base, length);
        *map = cat_section_map{nullptr, 0, 0};
        return nullptr;
    }
    return static_cast<unsigned char *>(base) + lead;
}

int write_cat_section(cat_section_map *map)
{
    if (!map->base)
        return -1;
    if (map->writable)
        return 0;
    if (mprotect(map->base, map->length, PROT_READ | PROT_WRITE) != 0)
        return -1;
    map->writable = 1;
    return 0;
}

int release_cat_section_pages(cat_section_map *map)
{
    if (!map->base || map->writable)
        return -1;
    return madvise(map->base, map->length, MADV_DONTNEED) == 0 ? 0 : -1;
}

void unmap_cat_section(cat_section_map *map)
{
    if (!map->base)
        return;
    forget(map);
    munmap(map->base, map->length);
    *map = cat_section_map{nullptr, 0, 0};
}

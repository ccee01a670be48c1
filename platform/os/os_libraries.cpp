// Shared libraries loaded by path, with the loader's reason when one fails.
#include "platform/os/os_libraries.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>

void *os_open_library(const char *path, char *error, size_t size)
{
    if (error != nullptr && size > 0)
        error[0] = '\0';
    if (path == nullptr || *path == '\0') {
        if (error != nullptr && size > 0)
            std::snprintf(error, size, "no library named");
        return nullptr;
    }
    // dlopen searches the system's library paths for a name without a slash, so "a.so" becomes
    // "./a.so" and is taken from the current directory.
    std::string file = std::strchr(path, '/') != nullptr ? path : std::string("./") + path;
    void *handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr && error != nullptr && size > 0) {
        // Reading dlerror clears it, so the text is fetched once.
        const char *why = dlerror();
        std::snprintf(error, size, "%s", why != nullptr ? why : "cannot be loaded");
    }
    return handle;
}

void *os_library_entry(void *library, const char *name)
{
    // With glibc a null handle is RTLD_DEFAULT, which would search the whole program instead.
    if (library == nullptr || name == nullptr)
        return nullptr;
    return dlsym(library, name);
}

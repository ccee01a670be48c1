// Temporary directories and temporary paths.
#include "frame/util_temp.h"

#include <cstdlib>
#include <cstring>
#include <string>

int get_temp_dir(char *buffer, size_t size)
{
    if (!buffer || size == 0)
        return -1;
    std::string dir = "/tmp";
    for (const char *name : {"QXC_TEMP_DIR", "TEMP", "TMP"}) {
        const char *v = getenv(name);
        if (v && strlen(v) > 1) {
            dir = v;
            break;
        }
    }
    if (dir.back() != '/')
        dir += '/';
    if (dir.size() >= size) {
        buffer[0] = '\0';
        return -1;
    }
    memcpy(buffer, dir.c_str(), dir.size() + 1);
    return 0;
}

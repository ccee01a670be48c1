#include "platform/os/os_fileinfo.h"

#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

int os_user_name(uint32_t uid, char *buffer, int size)
{
    if (!buffer || size < 1)
        return -1;
    buffer[0] = '\0';
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> work(hint > 0 ? (size_t)hint : 16384);
    passwd entry;
    passwd *found = nullptr;
    if (getpwuid_r((uid_t)uid, &entry, work.data(), work.size(), &found) != 0 || !found || !found->pw_name)
        return -1;
    size_t n = strlen(found->pw_name);
    if (n == 0 || n >= (size_t)size)
        return -1;
    memcpy(buffer, found->pw_name, n + 1);
    return 0;
}

int os_get_file_info(const char *path, os_file_info *info)
{
    if (!path || !info)
        return -1;
    memset(info, 0, sizeof *info);
    struct stat st;
    if (stat(path, &st) != 0)
        return -1;
    info->size = (int64_t)st.st_size;
    info->mtime = (int64_t)st.st_mtime;
    info->has_owner = os_user_name((uint32_t)st.st_uid, info->owner, OS_OWNER_NAME_SIZE) == 0;
    return 0;
}

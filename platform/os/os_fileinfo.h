// Operating-system layer: what the file system knows about one file (owner,
// size, modification time), for the file information a translation carries.
#ifndef QX_PLATFORM_OS_FILEINFO_H
#define QX_PLATFORM_OS_FILEINFO_H

#include <cstdint>

enum { OS_OWNER_NAME_SIZE = 256 };

struct os_file_info {
    int64_t size;                    // bytes
    int64_t mtime;                   // last modification, seconds since 1970
    int has_owner;                   // 1 when owner holds the account name
    char owner[OS_OWNER_NAME_SIZE];  // account name of the file's owner
};

// Fills *info for the file (links followed): 0, or -1 when its status cannot
// be read. The owner is the account name of the file's user id; has_owner is
// 0 when the id has no account name or the name does not fit.
int os_get_file_info(const char *path, os_file_info *info);

// The account name of a user id into buffer (at most size - 1 characters):
// 0, or -1 when there is none or it does not fit.
int os_user_name(uint32_t uid, char *buffer, int size);

#endif

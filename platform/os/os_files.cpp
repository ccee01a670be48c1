#include "platform/os/os_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

int os_list_directory(const char *path, void (*add)(const char *name, void *context), void *context)
{
    if (!path || !add)
        return -1;
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec)
        return -1;
    // The directory itself and its parent count as entries, as callers expect.
    add(".", context);
    add("..", context);
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            return -1;
        add(it->path().filename().c_str(), context);
    }
    return ec ? -1 : 0;
}

namespace {
fs::path destination_for(const fs::path &source, const fs::path &destination)
{
    std::error_code ec;
    if (fs::is_directory(destination, ec))
        return destination / source.filename();
    return destination;
}
}  // namespace

int os_copy_file(const char *source, const char *destination)
{
    if (!source || !destination)
        return -1;
    std::error_code ec;
    fs::path to = destination_for(source, destination);
    if (fs::exists(to, ec) && fs::equivalent(source, to, ec))
        return 0;  // a file copied onto itself stays as it is
    fs::copy_file(source, to, fs::copy_options::overwrite_existing, ec);
    return ec ? -1 : 0;
}

int os_copy_tree(const char *source, const char *destination)
{
    if (!source || !destination)
        return -1;
    std::error_code ec;
    if (!fs::is_directory(source, ec))
        return -1;
    fs::create_directories(destination, ec);
    if (ec)
        return -1;
    fs::copy(source, destination,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks, ec);
    return ec ? -1 : 0;
}

int os_move_file(const char *source, const char *destination)
{
    if (!source || !destination)
        return -1;
    std::error_code ec;
    fs::path to = destination_for(source, destination);
    fs::rename(source, to, ec);
    if (!ec)
        return 0;
    if (ec != std::errc::cross_device_link)
        return -1;
    fs::copy_file(source, to, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return -1;
    fs::remove(source, ec);
    return ec ? -1 : 0;
}

int os_remove_tree(const char *path)
{
    if (!path)
        return -1;
    std::error_code ec;
    fs::remove_all(path, ec);
    return ec ? -1 : 0;
}

int os_is_directory(const char *path)
{
    std::error_code ec;
    return path && fs::is_directory(path, ec);
}

int os_is_directory_no_follow(const char *path)
{
    std::error_code ec;
    return path && fs::is_directory(fs::symlink_status(path, ec));
}

int os_make_directory(const char *path)
{
    return path && mkdir(path, 0777) == 0 ? 0 : -1;
}

int os_exists(const char *path)
{
    struct stat st;
    return path && lstat(path, &st) == 0;
}

int64_t os_file_size(const char *path)
{
    struct stat st;
    if (!path || stat(path, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

int64_t os_file_mtime(const char *path)
{
    struct stat st;
    if (!path || stat(path, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_mtime);
}

int os_remove_file(const char *path)
{
    return path && unlink(path) == 0 ? 0 : -1;
}

int os_create_exclusive(const char *path)
{
    if (!path)
        return -1;
    return open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

int os_open_write_no_follow(const char *path)
{
    if (!path)
        return -1;
    return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
}

int os_open_update_no_follow(const char *path, int *created)
{
    if (created)
        *created = 0;
    if (!path)
        return -1;
    // Made between the two opens by someone else: open what is there.
    for (int attempt = 0; attempt < 2; attempt++) {
        int fd = open(path, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) {
            if (fd >= 0 && created)
                *created = 1;
            return fd;
        }
    }
    return -1;
}

int os_create_unique(const char *directory, const char *prefix, char **path)
{
    if (!directory || !path)
        return -1;
    std::string name = std::string(directory) + "/" + (prefix ? prefix : "") + "XXXXXX";
    char *buf = strdup(name.c_str());
    if (!buf)
        return -1;
    int fd = mkostemp(buf, O_CLOEXEC);
    if (fd < 0) {
        free(buf);
        return -1;
    }
    *path = buf;
    return fd;
}

int os_copy_mode(int fd, const char *from_path)
{
    struct stat st;
    if (!from_path || stat(from_path, &st) != 0)
        return -1;
    return fchmod(fd, st.st_mode & 07777) == 0 ? 0 : -1;
}

int os_replace_file(const char *source, const char *destination)
{
    return source && destination && rename(source, destination) == 0 ? 0 : -1;
}

char *os_real_path(const char *path)
{
    return path ? realpath(path, nullptr) : nullptr;
}

int os_is_replaceable_output(const char *path)
{
    if (!path || !*path)
        return 0;
    struct stat st;
    if (lstat(path, &st) != 0)
        return errno == ENOENT ? 1 : 0;
    if (S_ISLNK(st.st_mode)) {
        // A dangling link is replaced like any name.
        if (stat(path, &st) != 0)
            return errno == ENOENT ? 1 : 0;
    }
    return S_ISREG(st.st_mode) ? 1 : 0;
}

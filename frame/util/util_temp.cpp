// Temporary directories, the installation directory and temporary paths.
#include "frame/util/util_temp.h"

#include "frame/util/util_files.h"
#include "platform/os/os_files.h"
#include "platform/os/os_process.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
// The value of the first variable that is set (and not empty).
const char *first_set(std::initializer_list<const char *> names, size_t min_length = 1)
{
    for (const char *name : names) {
        const char *v = getenv(name);
        if (v && strlen(v) >= min_length)
            return v;
    }
    return nullptr;
}

char *copy_with_room(const std::string &s)
{
    const size_t room = 127;
    char *r = static_cast<char *>(calloc(s.size() + room + 1, 1));
    if (r)
        memcpy(r, s.data(), s.size());
    return r;
}

char *new_text(const std::string &s)
{
    return strdup(s.c_str());
}

std::string with_extension(const std::string &name, const char *extension)
{
    return extension && *extension ? name + "." + extension : name;
}

std::string process_name(const char *name)
{
    return std::to_string(os_process_id()) + "_" + (name ? name : "");
}

// Creates the file anew and exclusively: a leftover entry of the same name
// (from an earlier process with this id) is unlinked, never followed.
char *create_process_file(const std::string &path)
{
    if (os_exists(path.c_str()))
        os_remove_file(path.c_str());
    int fd = os_create_exclusive(path.c_str());
    if (fd < 0)
        return nullptr;
    close(fd);
    return new_text(path);
}

// The subdirectory of the temporary directory, created when missing.
bool temp_subdir(const char *subdir, std::string *out)
{
    const char *temp = util_temp_dir();
    if (!temp)
        return false;
    *out = std::string(temp) + "/" + (subdir ? subdir : "");
    util_make_directory(out->c_str());
    return util_is_directory(out->c_str()) != 0;
}
}  // namespace

int get_temp_dir(char *buffer, size_t size)
{
    if (!buffer || size == 0)
        return -1;
    const char *v = first_set({"QXC_TEMP_DIR", "TEMP", "TMP"}, 2);
    std::string dir = v ? v : "/tmp";
    if (dir.back() != '/')
        dir += '/';
    if (dir.size() >= size) {
        buffer[0] = '\0';
        return -1;
    }
    memcpy(buffer, dir.c_str(), dir.size() + 1);
    return 0;
}

char *util_temp_dir_copy(void)
{
    const char *v = first_set({"QX_TEMP_DIR", "QXC_TEMP_DIR", "TEMP", "TMP"});
    return copy_with_room(v ? v : "/tmp");
}

const char *util_temp_dir(void)
{
    static char *found;
    if (found)
        return found;
    const char *v = first_set({"QXC_TEMP_DIR", "QX_TEMP_DIR", "QX_TMP_DIR", "TEMP", "TMP"});
    if (v)
        found = new_text(v);
    else if (os_is_directory("/tmp"))
        found = new_text("/tmp");
    return found;
}

const char *util_user_temp_dir(void)
{
    for (const char *name : {"QXC_TEMP_DIR", "TMPDIR", "TEMP"}) {
        const char *v = getenv(name);
        if (v && *v)
            return v;
    }
    return "/tmp";
}

char *util_install_dir(void)
{
    const char *v = getenv("QX_INST");
    if (!v || !os_is_directory(v))
        return nullptr;
    return copy_with_room(v);
}

char *util_temp_file_path(const char *name, const char *extension)
{
    const char *temp = util_temp_dir();
    if (!temp)
        return nullptr;
    return new_text(with_extension(std::string(temp) + "/" + (name ? name : ""), extension));
}

char *util_temp_subdir_file_path(const char *subdir, const char *name, const char *extension)
{
    std::string dir;
    if (!temp_subdir(subdir, &dir))
        return nullptr;
    return new_text(with_extension(dir + "/" + (name ? name : ""), extension));
}

char *util_process_temp_dir(const char *name)
{
    const char *temp = util_temp_dir();
    if (!temp)
        return nullptr;
    std::string dir = std::string(temp) + "/" + process_name(name);
    if (os_exists(dir.c_str()))
        os_remove_tree(dir.c_str());  // a link is removed, not followed
    // mkdir fails on any entry of that name, so the directory is our own.
    if (os_make_directory(dir.c_str()) != 0 || !os_is_directory_no_follow(dir.c_str()))
        return nullptr;
    return new_text(dir);
}

char *util_process_temp_file_path(const char *name, const char *extension)
{
    const char *temp = util_temp_dir();
    if (!temp)
        return nullptr;
    return create_process_file(with_extension(std::string(temp) + "/" + process_name(name), extension));
}

char *util_process_temp_subdir_file_path(const char *subdir, const char *name, const char *extension)
{
    std::string dir;
    if (!temp_subdir(subdir, &dir))
        return nullptr;
    return create_process_file(with_extension(dir + "/" + process_name(name), extension));
}

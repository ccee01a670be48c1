// Directory utilities, copying and moving: direct file operations through
// the platform layer; no path is ever handed to a command processor.
#include "frame/util/util_files.h"

#include "frame/util/util_lists.h"
#include "frame/util/util_text.h"
#include "platform/os/os_files.h"

#include <cstdlib>
#include <cstring>
#include <string>

int util_is_directory(const char *path)
{
    if (!path)
        return 0;
    std::string s = path;
    while (!s.empty() && (s.back() == '\\' || s.back() == '/'))
        s.pop_back();
    return os_is_directory(s.c_str()) || os_is_directory(path);
}

int util_make_directory(const char *path)
{
    if (!path)
        return 0;
    if (util_is_directory(path))
        return 0;
    os_make_directory(path);
    return util_is_directory(path) ? 1 : 0;
}

int util_remove_directory_tree(const char *path)
{
    if (!util_is_directory(path))
        return 0;
    os_remove_tree(path);
    return os_exists(path) ? 0 : 1;
}

namespace {
void add_to_list(const char *name, void *context)
{
    static_cast<Generic_String_List *>(context)->addTo(name);
}
}  // namespace

int util_list_directory(const char *path, Generic_String_List *list)
{
    if (!path || !list || os_list_directory(path, add_to_list, list) != 0) {
        printf("ERROR : Unable to open Directory [%s]\n", path ? path : "");
        return 0;
    }
    return 1;
}

int64_t util_directory_size_kb(const char *path, const char *ending, int recursive)
{
    if (!util_is_directory(path))
        return 0;
    Generic_String_List entries;
    if (os_list_directory(path, add_to_list, &entries) != 0)
        return 0;
    int64_t sum = 0;
    for (uint32_t i = 0; i < entries.getCount(); i++) {
        const char *name = entries.getItem(i);
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        std::string full = std::string(path) + "/" + name;
        if (os_is_directory_no_follow(full.c_str())) {
            if (recursive)
                sum += util_directory_size_kb(full.c_str(), ending, recursive);
        } else if (os_is_directory(full.c_str())) {
            continue;  // a link to a directory is neither followed nor counted
        } else if (!ending || util_ends_with(full.c_str(), ending, 1)) {
            sum += util_file_size_kb(full.c_str());
        }
    }
    return sum;
}

const char *util_file_dir(const char *path)
{
    static char *slot;
    util_slot_replace(&slot, nullptr);
    if (!path || !os_exists(path))
        return nullptr;
    std::string s = path;
    size_t cut = s.find_last_of("\\/");
    if (cut == std::string::npos)
        return nullptr;
    s.resize(cut);
    while (!s.empty() && (s.back() == '\\' || s.back() == '/'))
        s.pop_back();
    if (s.empty() || !util_is_directory(s.c_str()))
        return nullptr;
    return util_slot_replace(&slot, strdup(s.c_str()));
}

int util_copy_tree(const char *source, const char *destination)
{
    if (!source || !destination)
        return 0;
    os_copy_tree(source, destination);
    return 1;
}

int util_copy_file(const char *source, const char *destination)
{
    if (!source || !destination || !os_exists(source))
        return 0;
    // A failed copy is a failure even where an old destination is still there.
    return os_copy_file(source, destination) == 0 && os_exists(destination);
}

int util_move_file(const char *source, const char *destination)
{
    if (!source || !destination || !os_exists(source))
        return 0;
    return os_move_file(source, destination) == 0 && os_exists(destination);
}

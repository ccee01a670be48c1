// The plug-in's environment file, which an installation names through the
// NX variable QUILLON_ENV, and the plug-in's temporary directory.
#include "frame/log/run_log.h"
#include "frame/util/util_files.h"
#include "plugin/launch/launch.h"
#include "plugin/options/env_file_settings.h"
#include "platform/os/os_files.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

char env_file_path[PLUGIN_PATH_MAX + 1] = "";

namespace {
// Why the last load_env_file answered 1, for the entry's dialog.
std::string refusal;
}  // namespace

namespace {

// Every setting string put into the process environment, by its name. The
// environment refers to the string itself, so it stays until a later
// menu action puts the same name again: then the new string replaces it
// and the old one is freed, instead of one lost copy per action. Never
// destroyed, so the strings stay reachable for the life of the process.
std::map<std::string, char *> &put_settings()
{
    static std::map<std::string, char *> *table = new std::map<std::string, char *>;
    return *table;
}

// Puts `setting` (name=value) into the environment as a string kept in the
// table; answers putenv's result and the string put in *text (null when
// nothing was put).
int put_setting(const std::string &setting, char **text)
{
    *text = nullptr;
    const std::string name = setting.substr(0, setting.find('='));
    std::map<std::string, char *> &table = put_settings();
    auto at = table.find(name);
    if (at != table.end() && setting == at->second) {
        *text = at->second;
        return putenv(at->second);
    }
    char *copy = strdup(setting.c_str());
    if (!copy)
        return -2;
    const int result = name.empty() ? -1 : putenv(copy);
    if (result != 0) {
        free(copy);
        return result;
    }
    if (at != table.end()) {
        free(at->second);
        at->second = copy;
    } else {
        table.emplace(name, copy);
    }
    *text = copy;
    return 0;
}

}  // namespace

int tmp_dir_from_env(const char *variable, char dir[PLUGIN_PATH_MAX + 1])
{
    const char *value = getenv(variable);
    if (!value || strlen(value) < 2 || strlen(value) >= PLUGIN_PATH_MAX)
        return 0;
    std::string path = value;
    if (plugin_is_separator(path.back()))
        path.pop_back();
    if (os_is_directory(path.c_str()) != 1) {
        progress_debug("Error - tmp dir '%s' set via env '%s' does not exist\n", path.c_str(), variable);
        dir[0] = '\0';
        return 0;
    }
    snprintf(dir, PLUGIN_PATH_MAX + 1, "%s/", path.c_str());
    return 1;
}

int get_tmp_dir2(char dir[PLUGIN_PATH_MAX + 1])
{
    for (const char *variable : {"QXC_TEMP_DIR", "QXC_TMP_DIR", "QX_TEMP_DIR", "QX_TMP_DIR", "TEMP", "TMP"})
        if (tmp_dir_from_env(variable, dir))
            return 0;
    snprintf(dir, PLUGIN_PATH_MAX + 1, "%s", "/tmp/");
    return 0;
}

int load_env_file(char ***settings, int *count)
{
    *settings = nullptr;
    *count = 0;
    if (!env_file_path[0])
        return 0;
    refusal.clear();
    if (os_exists(env_file_path) != 1) {
        progress_error("env_file '%s' does not exist or is not accessible\n", env_file_path);
        refusal = "does not exist or is not accessible";
        env_file_path[0] = '\0';
        return 1;
    }
    // Only a regular file of settings is read, and only up to its bound.
    std::vector<std::string> found;
    int why = UTIL_OPEN_CANNOT;
    if (read_env_file_settings(env_file_path, &found, &why) != 0) {
        if (why != UTIL_OPEN_CANNOT)
            progress_error("env_file '%s' %s\n", env_file_path, util_open_refusal(why));
        progress_error("Error opening user specified env_file '%s'\n", env_file_path);
        refusal = why != UTIL_OPEN_CANNOT ? util_open_refusal(why) : "cannot be opened";
        env_file_path[0] = '\0';
        return 1;
    }
    if (getenv("QXL_DEBUG"))
        progress_options("Opening env file '%s'\n", env_file_path);
    if (found.empty())
        return 0;
    char **array = static_cast<char **>(calloc(found.size(), sizeof(char *)));
    if (!array) {
        progress_error("Fatal error performing 'malloc' for env file '%s'\n", env_file_path);
        return 2;
    }
    int result = 0, n = 0;
    for (const std::string &s : found) {
        char *text = nullptr;
        result = put_setting(s, &text);
        if (result == -2) {
            progress_error("Fatal error performing 'malloc' for env file '%s'\n", env_file_path);
            free(array);
            return 2;
        }
        if (getenv("QXL_DEBUG"))
            progress_options("setting '%s'\n", s.c_str());
        if (result != 0)
            progress_error("Error %d setting env var '%s'\n", result, s.c_str());
        else
            array[n++] = text;
    }
    if (result != 0) {
        free(array);
        return result;
    }
    *settings = array;
    *count = n;
    return 0;
}

const char *env_file_refusal(void)
{
    return refusal.c_str();
}

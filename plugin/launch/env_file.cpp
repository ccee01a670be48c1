// The plug-in's environment file, which an installation names through the
// NX variable QUILLON_ENV, and the plug-in's temporary directory.
#include "frame/log/run_log.h"
#include "plugin/launch/launch.h"
#include "platform/os/os_files.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

char env_file_path[PLUGIN_PATH_MAX + 1] = "";

namespace {

// A "setenv NAME VALUE" or "set NAME=VALUE" line gives its setting, every
// other line nothing.
bool setting_of_line(const std::string &line, std::string *setting)
{
    if (line.empty() || line[0] == '#' || line.compare(0, 3, "rem") == 0)
        return false;
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            i++;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            i++;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    if (words.empty())
        return false;
    if (words[0] == "setenv") {
        if (words.size() < 3 || words[1].size() > 63 || words[2].size() > 127)
            return false;
        *setting = words[1] + "=" + words[2];
        return true;
    }
    if (words[0] == "set" && line.find('=') != std::string::npos && line.size() > 4) {
        *setting = line.substr(4);
        return true;
    }
    return false;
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
    if (os_exists(env_file_path) != 1) {
        progress_error("env_file '%s' does not exist or is not accessible\n", env_file_path);
        env_file_path[0] = '\0';
        return 1;
    }
    FILE *file = fopen(env_file_path, "r");
    if (!file) {
        progress_error("Error opening user specified env_file '%s'\n", env_file_path);
        env_file_path[0] = '\0';
        return 1;
    }
    if (getenv("QXL_DEBUG"))
        progress_options("Opening env file '%s'\n", env_file_path);
    // One pass: a file that changes while it is read cannot make the list
    // and its count disagree.
    std::vector<std::string> found;
    std::string line;
    int c;
    bool more = true;
    while (more) {
        line.clear();
        while ((c = fgetc(file)) != EOF && c != '\n')
            line += static_cast<char>(c);
        more = c != EOF;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string setting;
        if (setting_of_line(line, &setting))
            found.push_back(setting);
    }
    fclose(file);
    if (found.empty())
        return 0;
    char **array = static_cast<char **>(calloc(found.size(), sizeof(char *)));
    if (!array) {
        progress_error("Fatal error performing 'malloc' for env file '%s'\n", env_file_path);
        return 2;
    }
    int result = 0, n = 0;
    for (const std::string &s : found) {
        // The process environment keeps the string itself, for the life of
        // the process.
        char *text = strdup(s.c_str());
        if (!text) {
            progress_error("Fatal error performing 'malloc' for env file '%s'\n", env_file_path);
            free(array);
            return 2;
        }
        array[n++] = text;
        if (getenv("QXL_DEBUG"))
            progress_options("setting '%s'\n", text);
        result = strchr(text, '=') != text ? putenv(text) : -1;
        if (result != 0)
            progress_error("Error %d setting env var '%s'\n", result, text);
    }
    if (result != 0) {
        free(array);
        return result;
    }
    *settings = array;
    *count = n;
    return 0;
}

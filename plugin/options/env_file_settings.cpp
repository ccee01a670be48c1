#include "plugin/options/env_file_settings.h"

#include "frame/util/util_files.h"

#include <cstdio>

bool env_setting_of_line(const std::string &line, std::string *setting)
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

int read_env_file_settings(const char *path, std::vector<std::string> *settings, int *why)
{
    settings->clear();
    // Only a regular file is read: a FIFO would hold the NX session and a
    // device would be read without end.
    *why = UTIL_OPEN_CANNOT;
    FILE *file = util_open_regular_file(path, "r", ENV_FILE_BYTES, why);
    if (!file)
        return 1;
    // One pass: a file that changes while it is read cannot make the list
    // and its count disagree; no more than the bound is read of it.
    std::string line;
    int c = 0;
    int64_t bytes = 0;
    bool more = true;
    while (more) {
        line.clear();
        while (bytes < ENV_FILE_BYTES && (c = fgetc(file)) != EOF && c != '\n') {
            line += static_cast<char>(c);
            bytes++;
        }
        bytes++;
        more = c != EOF && bytes < ENV_FILE_BYTES;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string setting;
        if (env_setting_of_line(line, &setting))
            settings->push_back(setting);
    }
    fclose(file);
    return 0;
}

// Configuration files of option words: finding the file and turning its
// keyword lines into words.
#include "plugin/options/config_file_args.h"

#include "frame/log/run_log.h"
#include "frame/util/util_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
// Lines are read in pieces of at most this many characters.
const int LINE_PIECE = 511;

int is_blank(char c)
{
    return c == ' ' || c == '\t';
}

char *heap_copy(const std::string &s)
{
    char *t = (char *)malloc(s.size() + 1);
    if (t)
        memcpy(t, s.c_str(), s.size() + 1);
    return t;
}

// The words of one line (none for a blank or comment line).
void line_words(std::string line, std::vector<std::string> *out)
{
    size_t start = config_line_start(&line);
    if (start == std::string::npos)
        return;
    size_t end = start;
    while (end < line.size() && !is_blank(line[end]))
        end++;
    out->push_back(line.substr(start, end - start));
    while (end < line.size() && is_blank(line[end]))
        end++;
    if (end == line.size())
        return;
    out->push_back(quoted_if_blank(line.substr(end)));
}

// Far more than any file of option words.
const int64_t k_config_file_bytes = int64_t(16) << 20;

FILE *open_first_config(const char *path, const char *suffix)
{
    const char *places[] = {path, getenv("QX_CFILE"), ".", getenv("HOME")};
    for (const char *place : places) {
        char *found = find_config_file(place, suffix);
        if (!found)
            continue;
        // A configuration file is a small regular file: a FIFO or a device
        // under its name would hold or flood the NX session.
        int why = UTIL_OPEN_CANNOT;
        FILE *f = util_open_regular_file(found, "r", k_config_file_bytes, &why);
        if (!f && why != UTIL_OPEN_CANNOT)
            progress_error("Error - configuration file %s %s - not read\n", found, util_open_refusal(why));
        free(found);
        return f;
    }
    return nullptr;
}
}  // namespace

size_t config_line_start(std::string *line)
{
    while (!line->empty() && (is_blank(line->back()) || line->back() == '\n' || line->back() == '\r'))
        line->pop_back();
    size_t start = 0;
    while (start < line->size() && is_blank((*line)[start]))
        start++;
    if (start == line->size() || (*line)[start] == '*')
        return std::string::npos;
    return start;
}

std::string quoted_if_blank(const std::string &text)
{
    bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    if (!quoted && text.find_first_of(" \t") != std::string::npos)
        return "\"" + text + "\"";
    return text;
}

char *find_config_file(const char *name, const char *suffix)
{
    if (!name || !*name)
        return nullptr;
    std::string n = name;
    while (!n.empty() && is_blank(n.back()))
        n.pop_back();
    if (n.size() > 1 && n.back() == '/')
        n.pop_back();
    struct stat st;
    if (n.empty() || stat(n.c_str(), &st) != 0)
        return nullptr;
    if (S_ISDIR(st.st_mode)) {
        n += "/qx_cfile.";
        n += suffix ? suffix : "";
        if (stat(n.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            return nullptr;
    }
    return heap_copy(n);
}

namespace {
// The words of the configuration file found for path, each line's words
// given by words_of.
int read_found_file(const char *path, const char *suffix, int extra, int *count, char ***words,
                    void (*words_of)(std::string line, std::vector<std::string> *out))
{
    *count = 0;
    *words = nullptr;
    FILE *f = open_first_config(path, suffix);
    if (!f)
        return CONFIG_ARGS_OK;
    std::vector<std::string> found;
    std::string line;
    char piece[LINE_PIECE + 1];
    while (fgets(piece, sizeof piece, f)) {
        line += piece;
        if (!line.empty() && line.back() != '\n' && !feof(f))
            continue;  // a long line goes on in the next piece
        words_of(line, &found);
        line.clear();
    }
    if (!line.empty())
        words_of(line, &found);
    fclose(f);
    char **list = (char **)calloc(found.size() + (size_t)(extra > 0 ? extra : 0) + 1, sizeof(char *));
    if (!list)
        return CONFIG_ARGS_NO_MEMORY;
    for (size_t i = 0; i < found.size(); i++) {
        list[i] = heap_copy(found[i]);
        if (!list[i]) {
            free_config_args((int)i, list);
            return CONFIG_ARGS_NO_MEMORY;
        }
    }
    *count = (int)found.size();
    *words = list;
    return CONFIG_ARGS_OK;
}

// The one argument of an options file line: its text from the first
// non-blank character, trailing blanks and line ends removed; none for a
// blank or comment line.
void line_argument(std::string line, std::vector<std::string> *out)
{
    size_t start = config_line_start(&line);
    if (start != std::string::npos)
        out->push_back(line.substr(start));
}
}  // namespace

int read_config_args(const char *path, const char *suffix, int extra, int *count, char ***words)
{
    return read_found_file(path, suffix, extra, count, words, line_words);
}

int read_options_args(const char *path, const char *suffix, int extra, int *count, char ***words)
{
    return read_found_file(path, suffix, extra, count, words, line_argument);
}

void free_config_args(int count, char **words)
{
    for (int i = 0; words && i < count; i++)
        free(words[i]);
    free(words);
}

/*
 * Turns one text setting into an ordered list of directories. get_search_paths takes the first
 * source with a value, swaps the text for a file's content when it names a regular file, then cuts
 * it into pieces that append_entry copies into the list. The list is local to the caller, but the
 * process-wide option state supplies one source and has its read_status set to 1 when memory runs
 * out. After a failure the list may still hold memory, so free_search_paths is due then too.
 */
#include "frame/log/search_paths.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {
enum { SEARCH_PATH_STEP = 10 };

// An empty value counts as unset and falls through to the next source. The result points into the
// option state or the environment, so it must not be freed.
const char *first_set_source(const char *name)
{
    const char *candidates[] = {translator_options.search_path, name && name[0] ? getenv(name) : nullptr,
                                getenv("QX_SEARCH_PATH"), getenv("PDN_PATH")};
    for (const char *c : candidates)
        if (c && c[0])
            return c;
    return nullptr;
}

// The whole file of paths: 0, -2 on a read error or a file refused (with
// a line), -3 at an early end. The file was found regular; it is opened so
// that one put in its place meanwhile, a FIFO or a device, is refused, and
// read only up to the size of a file of settings.
int read_path_file(const char *path, long long size, std::string *text)
{
    int why = UTIL_OPEN_CANNOT;
    FILE *f = util_open_settings_file(path, &why);
    if (!f) {
        if (why != UTIL_OPEN_CANNOT)
            progress_error("Error - search path file %s %s - not read\n", path, util_open_refusal(why));
        return -2;
    }
    text->assign(static_cast<size_t>(size), '\0');
    // The text already has its full length and is filled in place; a file that shrank since its
    // size was taken gives a short read and -3.
    size_t got = size > 0 ? fread(&(*text)[0], 1, static_cast<size_t>(size), f) : 0;
    int error = ferror(f);
    fclose(f);
    if (error)
        return -2;
    if (got < static_cast<size_t>(size))
        return -3;
    return 0;
}

int append_entry(search_path_list *list, const std::string &piece)
{
    if (list->count == list->capacity) {
        int grown = list->capacity + SEARCH_PATH_STEP;
        char **items = static_cast<char **>(realloc(list->items, sizeof(char *) * grown));
        // The old array stays in the list when realloc fails, so the caller can still free it.
        if (!items) {
            progress_error("Memory Allocation Problem re-allocating path\n");
            return -1;
        }
        list->items = items;
        list->capacity = grown;
    }
    char *copy = strdup(piece.c_str());
    if (!copy) {
        progress_error("Memory Allocation Problem allocating path\n");
        return -1;
    }
    list->items[list->count++] = copy;
    return 0;
}
}  // namespace

void free_search_paths(search_path_list *list)
{
    if (!list)
        return;
    for (int i = 0; i < list->count; i++)
        free(list->items[i]);
    free(list->items);
    list->items = nullptr;
    list->count = 0;
    list->capacity = 0;
}

int get_search_paths(const char *name, search_path_list *list)
{
    if (!list)
        return -1;
    // Earlier contents are overwritten, not freed: release a used list before passing it in again.
    list->count = 0;
    list->capacity = SEARCH_PATH_STEP;
    list->items = static_cast<char **>(malloc(sizeof(char *) * SEARCH_PATH_STEP));
    if (!list->items) {
        list->capacity = 0;
        progress_error("Memory Allocation Problem allocating search path\n");
        translator_options.read_status = 1;
        return -1;
    }
    const char *source = first_set_source(name);
    std::string text = source ? source : "";
    const char *separators = ";";
    struct stat st;
    if (source && stat(source, &st) == 0 && S_ISREG(st.st_mode)) {
        int r = read_path_file(source, static_cast<long long>(st.st_size), &text);
        if (r != 0)
            return r;
        // In "a\r\nb" the empty piece between the two characters is dropped, leaving a and b. A
        // ';' inside a line stays part of the path.
        separators = "\r\n";
    }
    size_t start = 0;
    // With start equal to the size, the last pass finds an empty piece and ends. "a;;b" gives a
    // and b; blanks around a piece are kept.
    while (start <= text.size()) {
        size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start && append_entry(list, text.substr(start, end - start)) != 0) {
            translator_options.read_status = 1;
            return -1;
        }
        start = end + 1;
    }
    if (list->count == 0) {
        // Also for a value that holds no directory at all.
        progress_warning("No search path defined\n");
        progress_warning("          Will attempt to find Parts in current directory\n\n");
        progress_warning("          Refer to Trannex documentation on setting search path\n");
        return 0;
    }
    progress_options("\nSearch paths are (in order):\n");
    for (int i = 0; i < list->count; i++)
        progress_options("    %s\n", list->items[i]);
    progress_options("\n");
    return list->count;
}

// The files of the option-dialog exchange: the normalisation of the
// options file, the merge of a configuration's arguments into it, argument
// files inside an argument list, whole lines and the dialog's status texts.
#include "plugin/launch/options_files.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "plugin/options/config_file_args.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// One whole line of the file without its line end; false at the end of
// the file (or on a read error, *failed then set).
bool next_line(FILE *file, std::string *line, bool *failed = nullptr)
{
    line->clear();
    int c;
    // An empty line and the end of the file both leave line empty; any tells them apart. A file
    // holding "a\n\nb" gives "a", "", "b" (still true, though it has no line end) and then false.
    bool any = false;
    while ((c = fgetc(file)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line->push_back((char)c);
    }
    if (failed)
        *failed = ferror(file) != 0;
    // One trailing carriage return goes, so that "abc\r\n" and "abc\n" read alike.
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return any;
}

char *heap_copy(const char *s)
{
    size_t n = strlen(s) + 1;
    char *t = (char *)malloc(n);
    if (t)
        memcpy(t, s, n);
    return t;
}

bool file_exists(const char *path)
{
    // Tested by opening for reading, so a file that exists but cannot be read counts as missing.
    FILE *f = path ? fopen(path, "r") : nullptr;
    if (f)
        fclose(f);
    return f != nullptr;
}
}  // namespace

int conv_java_options_to_qxifile2(const char *options_path)
{
    FILE *in = fopen(options_path, "rb");
    if (!in)
        return -1;
    // The table grows with the file: an options file of any length is kept whole.
    std::vector<std::string> lines;
    std::string line;
    bool failed = false;
    while (next_line(in, &line, &failed)) {
        // Blanks, control characters and bytes of 128 and above (signed
        // bytes not above 32).
        while (!line.empty() && (signed char)line.back() <= 32)
            line.pop_back();
        lines.push_back(line);
    }
    fclose(in);
    // Must come before the file is opened for writing, which empties it: after a read error the
    // old text is still there.
    if (failed)
        return -1;
    FILE *out = fopen(options_path, "w");
    if (!out)
        return -1;
    for (const std::string &l : lines)
        fprintf(out, "%s\n", l.c_str());
    // Buffered text may be written out only at the close, so a full disk can show up here first.
    return fclose(out) == 0 ? 0 : -1;
}

int merge_config_args(const char *options_path, const char *arguments_path)
{
    // Opening with "a" would create a missing options file, so its existence is checked first.
    if (!file_exists(options_path))
        return -1;
    FILE *in = fopen(arguments_path, "r");
    if (!in)
        return -3;
    // Opened after the arguments file, so that a failure there leaves the options file untouched.
    // Its last line must already have its line end, as conv_java_options_to_qxifile2 leaves it, or
    // the first argument would be joined to it.
    FILE *out = fopen(options_path, "a");
    if (!out) {
        fclose(in);
        return -4;
    }
    std::string line;
    bool skip_next = false;
    while (next_line(in, &line)) {
        // Tested before the empty-line check, so the line after "qx_cfile" is dropped even when it
        // is empty.
        if (skip_next) {
            skip_next = false;
            continue;
        }
        if (line.empty())
            continue;
        // Eight characters are compared without regard to case, so "QX_CFILE" matches too. In an
        // interactive run the lines "qx_cfile", "a.cfg", "x" append just "x".
        if (translator_options.interactive == 1 && strncasecmp(line.c_str(), "qx_cfile", 8) == 0) {
            skip_next = true;
            continue;
        }
        fprintf(out, "%s\n", line.c_str());
    }
    fclose(in);
    return fclose(out) == 0 ? 0 : -4;
}

int read_ifile_args(int count, char **arguments, int index, int verbose, int *new_count, char ***new_arguments)
{
    *new_count = 0;
    *new_arguments = nullptr;
    int leading = 0, file_at = 0;
    if (count >= 3 && strcmp(arguments[1], "QX_IFILE") == 0) {
        leading = 1;
        file_at = 2;
    } else if (count >= 3 && strcmp(arguments[1], "qx_ifile") == 0) {
        leading = 1;
        file_at = 2;
    } else if (index >= 0 && index + 2 < count &&
               (strcmp(arguments[index + 1], "QX_CFILE") == 0 || strcmp(arguments[index + 1], "qx_cfile") == 0)) {
        // The arguments up to index stay in front. For "prog a qx_cfile f b" with index 1, leading
        // is 2 and file_at 3; a file giving two arguments then makes a total of 2 + 2 + 1 = 5.
        leading = index + 1;
        file_at = index + 2;
    } else {
        return IFILE_ARGS_NO_FILE_WORD;
    }
    const char *path = arguments[file_at];
    FILE *f = fopen(path, "r");
    if (!f) {
        if (verbose)
            screen_print("File %s cannot be opened\n", path);
        return IFILE_ARGS_CANNOT_OPEN;
    }
    std::vector<std::string> from_file;
    std::string line;
    bool failed = false;
    while (next_line(f, &line, &failed)) {
        size_t start = config_line_start(&line);
        if (start != std::string::npos)
            from_file.push_back(quoted_if_blank(line.substr(start)));
    }
    fclose(f);
    // A list cut short by a read error would look complete, so the lines read so far are given up.
    if (failed) {
        if (verbose)
            screen_print("File %s cannot be processed\n", path);
        return IFILE_ARGS_NO_REWIND;
    }
    int trailing = count - file_at - 1;
    int total = leading + (int)from_file.size() + trailing;
    // The extra zeroed entry ends the list with a null, as argument vectors need. Zeroing also
    // lets free_ifile_args release a partly filled list, since free does nothing with null.
    char **list = (char **)calloc((size_t)total + 1, sizeof(char *));
    bool out_of_memory = list == nullptr;
    for (int i = 0; !out_of_memory && i < total; i++) {
        const char *text = i < leading ? arguments[i]
                           : i < leading + (int)from_file.size()
                               ? from_file[(size_t)(i - leading)].c_str()
                               : arguments[file_at + 1 + (i - leading - (int)from_file.size())];
        list[i] = heap_copy(text);
        out_of_memory = list[i] == nullptr;
    }
    if (out_of_memory) {
        free_ifile_args(total, list);
        if (verbose)
            screen_print("Error in memory management for options list\n");
        return IFILE_ARGS_NO_MEMORY;
    }
    *new_count = total;
    *new_arguments = list;
    return 0;
}

void free_ifile_args(int count, char **arguments)
{
    for (int i = 0; arguments && i < count; i++)
        free(arguments[i]);
    free(arguments);
}

int read_line_trimmed(FILE *file, char *buffer, size_t size)
{
    // Emptied before anything is read, so that a buffer with room for it holds an empty string
    // after a failure.
    if (size)
        buffer[0] = '\0';
    std::string line;
    bool failed = false;
    if (!next_line(file, &line, &failed))
        return failed ? -2 : -1;
    if (failed)
        return -2;
    // next_line drops a carriage return at the end of the line; this also cuts at one inside it,
    // so "a\rb" gives "a".
    size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos)
        line.resize(end);
    // The terminator needs a byte: with size 4, "abc" fits and "abcd" returns -3. A size of 0 ends
    // here too, before the copy.
    if (line.size() + 1 > size)
        return -3;
    memcpy(buffer, line.c_str(), line.size() + 1);
    return 0;
}

std::string dialog_status_message(int status, const char *options_path, const char *load_options_path)
{
    char text[2048];
    switch (status) {
    case 1:
        snprintf(text, sizeof text, "[ERR=%d] - Can't open load options file '%s'", status, load_options_path);
        break;
    case 2:
        snprintf(text, sizeof text, "[ERR=%d] - Can't access load options file '%s'", status, load_options_path);
        break;
    case 3:
        snprintf(text, sizeof text, "[ERR=%d] - No options file defined", status);
        break;
    case 4:
        snprintf(text, sizeof text, "[ERR=%d] - Can't open options file %s", status, options_path);
        break;
    case 5:
        snprintf(text, sizeof text, "[ERR=%d] - Specified output directory does not exist", status);
        break;
    case 99:
        return "Translation Cancelled by User";
    default:
        return "";
    }
    return text;
}

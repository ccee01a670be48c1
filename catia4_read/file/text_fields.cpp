/*
 * Scans and edits zero-terminated text in buffers the caller owns, allocating nothing and keeping
 * no state between calls. The case functions touch ASCII letters only, so other bytes pass
 * unchanged. Path parts point into the caller's buffer and last only as long as it does.
 */
#include "catia4_read/file/text_fields.h"

#include <climits>
#include <cstring>

void util_str_upper(char *text)
{
    for (; text && *text; ++text)
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
}

void util_lowercase(char *text)
{
    for (; text && *text; ++text)
        if (*text >= 'A' && *text <= 'Z')
            *text = static_cast<char>(*text - 'A' + 'a');
}

void util_trim_trailing_blanks(char *text)
{
    if (!text)
        return;
    size_t n = strlen(text);
    while (n > 0 && text[n - 1] == ' ')
        text[--n] = '\0';
}

int util_split_path(char *path, char **dir, char **name, char **ext)
{
    *dir = nullptr;
    *ext = nullptr;
    *name = path;
    if (!path || !*path)
        return -1;
    for (size_t i = strlen(path); i-- > 0;) {
        char c = path[i];
        // The scan runs backwards, so only the last dot of the name splits: "a/b.tar.gz" gives
        // "a", "b.tar" and "gz". A dot in a directory is not reached.
        if (c == '.' && !*ext) {
            path[i] = '\0';
            *ext = path + i + 1;
        } else if (c == '/' || c == '\\') {
            path[i] = '\0';
            *name = path + i + 1;
            *dir = path;
            break;
        }
    }
    return 0;
}

namespace {
bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

int read_number(const char *text, size_t *i)
{
    long long v = 0;
    while (is_digit(text[*i])) {
        // Growth stops at INT_MAX, which keeps v from overflowing, but the remaining digits are
        // still consumed.
        if (v < INT_MAX)
            v = v * 10 + (text[*i] - '0');
        ++*i;
    }
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

void skip_blanks(const char *text, size_t *i)
{
    while (text[*i] == ' ' || text[*i] == '\t')
        ++*i;
}
}  // namespace

void util_parse_int_list(const char *text, int n, int *flags)
{
    for (int k = 0; k < n; ++k)
        flags[k] = 0;
    if (!text)
        return;
    size_t i = 0;
    while (text[i]) {
        if (!is_digit(text[i])) {
            ++i;
            continue;
        }
        int first = read_number(text, &i);
        // Without a number after the dash the range is the single number; "5-3" sets nothing.
        int last = first;
        skip_blanks(text, &i);
        if (text[i] == '-') {
            ++i;
            skip_blanks(text, &i);
            if (is_digit(text[i]))
                last = read_number(text, &i);
        }
        for (long long k = first; k <= last && k < n; ++k)
            if (k >= 0)
                flags[k] = 1;
    }
}

void util_get_field(int index, const int *offsets, const int *lengths, const char *text, char *field)
{
    int offset = offsets[index];
    int length = lengths[index];
    size_t text_length = strlen(text);
    int n = 0;
    // An offset at or past the end of the text gives an empty field.
    if (offset >= 0 && static_cast<size_t>(offset) < text_length)
        for (; n < length && text[offset + n]; ++n)
            field[n] = text[offset + n];
    field[n] = '\0';
}

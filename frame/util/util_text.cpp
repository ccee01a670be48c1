// Text, encoding and environment utilities.
#include "frame/util/util_text.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

char *util_slot_replace(char **slot, char *value)
{
    free(*slot);
    *slot = value;
    return value;
}

namespace {
char *copy_text(const char *text, size_t n)
{
    char *r = static_cast<char *>(malloc(n + 1));
    if (r) {
        memcpy(r, text, n);
        r[n] = '\0';
    }
    return r;
}

char *copy_string(const std::string &s)
{
    return copy_text(s.data(), s.size());
}

int is_separator(char c)
{
    return c == '\\' || c == '/';
}
}  // namespace

// ---------------------------------------------------------------- encoding

char *util_latin1_to_utf8(const char *text)
{
    if (!text)
        return nullptr;
    std::string out;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++) {
        if (*p >= 128) {
            out += static_cast<char>(0xC0 + (*p >> 6));
            out += static_cast<char>(0x80 + (*p & 0x3F));
        } else {
            out += static_cast<char>(*p);
        }
    }
    return copy_string(out);
}

int util_is_valid_utf8(const char *text)
{
    if (!text)
        return 1;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (*p) {
        int follow;
        if (*p >= 0xF0)
            follow = 3;
        else if (*p >= 0xE0)
            follow = 2;
        else if (*p >= 0xC0)
            follow = 1;
        else if (*p >= 0x80)
            return 0;  // a continuation byte where a sequence must begin
        else
            follow = 0;
        p++;
        for (int i = 0; i < follow; i++, p++)
            if (*p < 0x80 || *p > 0xBF)  // the terminator ends the scan here too
                return 0;
    }
    return 1;
}

char *util_to_utf8(const char *text)
{
    return util_latin1_to_utf8(text);
}

int util_check_utf8(const char *text)
{
    return util_is_valid_utf8(text);
}

char *util_utf8_copy(const char *text)
{
    if (!text)
        return nullptr;
    if (util_is_valid_utf8(text))
        return copy_text(text, strlen(text));
    return util_latin1_to_utf8(text);
}

// ------------------------------------------------------------- environment

const char *util_getenv_percent(const char *name)
{
    static char *slot;
    util_slot_replace(&slot, nullptr);
    if (!name)
        return nullptr;
    size_t len = strlen(name);
    if (len > 2 && name[0] == '%') {
        std::string inner(name + 1);
        size_t n = inner.size();
        for (size_t back = 1; back <= 3 && back <= n; back++) {
            if (inner[n - back] == '%') {
                inner.resize(n - back);
                break;
            }
        }
        const char *value = getenv(inner.c_str());
        if (value)
            return util_slot_replace(&slot, copy_text(value, strlen(value)));
    }
    const char *value = getenv(name);
    if (value)
        return util_slot_replace(&slot, copy_text(value, strlen(value)));
    return nullptr;
}

const char *util_expand_env_vars(const char *text)
{
    static char *slot;
    util_slot_replace(&slot, nullptr);
    if (!text)
        return nullptr;
    const size_t max_name = 255;
    std::string out;
    std::string name;
    bool in_name = false;
    for (const char *p = text; *p; p++) {
        if (!in_name) {
            if (*p == '%') {
                in_name = true;
                name.assign(1, '%');
            } else {
                out += *p;
            }
            continue;
        }
        name += *p;
        if (*p == '%') {
            const char *value = util_getenv_percent(name.c_str());
            out += value ? value : name;
            in_name = false;
        } else if (*p == ' ') {
            out += name;
            in_name = false;
        } else if (name.size() >= max_name) {
            out += name;
            in_name = false;
        }
    }
    if (in_name)
        out += name;
    if (out.empty())
        return nullptr;
    return util_slot_replace(&slot, copy_string(out));
}

// ------------------------------------------------------------------- texts

int util_append_text(char **text, const char *more)
{
    if (!text || !*text || !**text || !more || !*more)
        return 0;
    size_t a = strlen(*text), b = strlen(more);
    char *r = static_cast<char *>(malloc(a + b + 1));
    if (!r)
        return 0;
    memcpy(r, *text, a);
    memcpy(r + a, more, b + 1);
    free(*text);
    *text = r;
    return 1;
}

void util_replace_char(char *text, char from, char to)
{
    for (; text && *text; text++)
        if (*text == from)
            *text = to;
}

char *util_copy_with_room(const char *text, int n)
{
    if (!text)
        return nullptr;
    size_t len = strlen(text);
    size_t room = n > 0 ? static_cast<size_t>(n) : 0;
    char *r = static_cast<char *>(calloc(len + room + 1, 1));
    if (r)
        memcpy(r, text, len);
    return r;
}

char *util_to_backslash_path(const char *text)
{
    if (!text)
        return nullptr;
    std::string out;
    for (const char *p = text; *p; p++) {
        if (*p == '/')
            out += '\\';
        else if (*p == '\\' && p[1] != '\\')
            out += "\\\\";
        else
            out += *p;
    }
    return copy_string(out);
}

int util_nth_number(const char *text, int n)
{
    if (!text || !*text || n < 0)
        return -1;
    const size_t max_digits = 63;  // digits taken from one run
    int index = 0;
    const char *p = text;
    while (*p) {
        if (!isdigit(static_cast<unsigned char>(*p))) {
            p++;
            continue;
        }
        const char *start = p;
        while (isdigit(static_cast<unsigned char>(*p)))
            p++;
        if (index++ != n)
            continue;
        size_t len = static_cast<size_t>(p - start);
        if (len > max_digits)
            len = max_digits;
        long long value = 0;
        for (size_t i = 0; i < len; i++) {
            value = value * 10 + (start[i] - '0');
            if (value > INT_MAX)
                return INT_MAX;
        }
        return static_cast<int>(value);
    }
    return -1;
}

const char *util_substring_line(const char *text, int start, int n, const char *deflt)
{
    static char *slot;
    util_slot_replace(&slot, nullptr);
    if (text && start >= 0 && n > 0 && static_cast<size_t>(start) + 1 < strlen(text)) {
        std::string s(text + start, strnlen(text + start, static_cast<size_t>(n)));
        s += '\n';
        return util_slot_replace(&slot, copy_string(s));
    }
    const char *d = deflt ? deflt : "";
    return util_slot_replace(&slot, copy_text(d, strlen(d)));
}

int util_find_text(const char *text, const char *pattern)
{
    if (!text || !pattern || strlen(pattern) > strlen(text))
        return -1;
    const char *hit = strstr(text, pattern);
    return hit ? static_cast<int>(hit - text) : -1;
}

const char *util_strstr(const char *text, const char *pattern)
{
    if (!text || !pattern)
        return nullptr;
    return strstr(text, pattern);
}

int util_has_letters(const char *text)
{
    for (; text && *text; text++) {
        unsigned char c = static_cast<unsigned char>(*text);
        if (isalpha(c) || (ispunct(c) && c != '-'))
            return 1;
    }
    return 0;
}

int util_is_all_digits(const char *text)
{
    if (!text)
        return 0;
    for (; *text; text++)
        if (!isdigit(static_cast<unsigned char>(*text)))
            return 0;
    return 1;
}

void util_to_lower(char *text)
{
    for (; text && *text; text++)
        if (*text >= 'A' && *text <= 'Z')
            *text = static_cast<char>(*text - 'A' + 'a');
}

void util_to_upper(char *text)
{
    for (; text && *text; text++)
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
}

const char *util_concat(const char *text, const char *prefix, const char *suffix)
{
    static char *slot;
    util_slot_replace(&slot, nullptr);
    if (!text)
        return nullptr;
    std::string s;
    if (prefix)
        s += prefix;
    s += text;
    if (suffix)
        s += suffix;
    return util_slot_replace(&slot, copy_string(s));
}

const char *util_wide_to_multibyte(const wchar_t *text)
{
    static char *slot;
    util_slot_replace(&slot, nullptr);
    if (!text)
        return nullptr;
    size_t room = 2 * wcslen(text) + 1;
    char *r = static_cast<char *>(calloc(room, 1));
    if (!r)
        return nullptr;
    if (wcstombs(r, text, room - 1) == static_cast<size_t>(-1))
        r[0] = '\0';
    return util_slot_replace(&slot, r);
}

void util_remove_char(char *text, char c)
{
    if (!text)
        return;
    char *w = text;
    for (char *r = text; *r; r++)
        if (*r != c)
            *w++ = *r;
    *w = '\0';
}

void util_remove_control_chars(char *text)
{
    if (!text)
        return;
    char *w = text;
    for (char *r = text; *r; r++) {
        unsigned char c = static_cast<unsigned char>(*r);
        if (c >= 32 && c <= 127)
            *w++ = *r;
    }
    *w = '\0';
}

void util_strip_trailing_blanks(char *text)
{
    if (!text)
        return;
    size_t n = strlen(text);
    while (n > 0 && text[n - 1] == ' ')
        text[--n] = '\0';
}

int util_cut_extension(char **text)
{
    if (text && *text) {
        char *dot = strrchr(*text, '.');
        if (dot)
            *dot = '\0';
    }
    return 0;
}

int util_replace_extension(char **text, const char *extension)
{
    if (!text || !*text || !**text || !extension || !*extension)
        return 0;
    std::string s(*text);
    size_t dot = s.rfind('.');
    if (dot != std::string::npos)
        s.resize(dot);
    s += '.';
    s += extension;
    char *r = copy_string(s);
    if (!r)
        return 0;
    free(*text);
    *text = r;
    return 1;
}

char *util_replace_ending(const char *text, const char *ending, const char *new_ending)
{
    if (!text || !ending || !new_ending || !util_ends_with(text, ending, 1))
        return nullptr;
    std::string s(text, strlen(text) - strlen(ending));
    s += new_ending;
    return copy_string(s);
}

char *util_replace_all(const char *text, const char *pattern, const char *replacement)
{
    if (!text || !pattern || !replacement || !*pattern || strlen(pattern) >= strlen(text))
        return nullptr;
    std::string s(text), out;
    size_t plen = strlen(pattern), pos = 0, hits = 0;
    for (;;) {
        size_t at = s.find(pattern, pos);
        if (at == std::string::npos)
            break;
        out.append(s, pos, at - pos);
        out += replacement;
        pos = at + plen;
        hits++;
    }
    if (!hits)
        return nullptr;
    out.append(s, pos, std::string::npos);
    return copy_string(out);
}

int util_equal_ignore_case(const char *a, const char *b)
{
    if (!a || !b)
        return 0;
    for (;; a++, b++) {
        if (tolower(static_cast<unsigned char>(*a)) != tolower(static_cast<unsigned char>(*b)))
            return 0;
        if (!*a)
            return 1;
    }
}

namespace {
int same_bytes(const char *a, const char *b, size_t n, int exact)
{
    return exact ? memcmp(a, b, n) == 0 : strncasecmp(a, b, n) == 0;
}
}  // namespace

int util_ends_with(const char *text, const char *ending, int exact)
{
    if (!text || !ending)
        return 0;
    size_t t = strlen(text), e = strlen(ending);
    return e < t && same_bytes(text + t - e, ending, e, exact);
}

int util_starts_with(const char *text, const char *beginning, int exact)
{
    if (!text || !beginning)
        return 0;
    size_t t = strlen(text), b = strlen(beginning);
    return b < t && same_bytes(text, beginning, b, exact);
}

int util_contains_text(const char *text, const char *pattern)
{
    return util_find_text(text, pattern) >= 0;
}

void strip_double_quotes(char *text)
{
    if (!text)
        return;
    size_t n = strlen(text);
    if (n >= 2 && text[0] == '"' && text[n - 1] == '"') {
        memmove(text, text + 1, n - 2);
        text[n - 2] = '\0';
    }
}

void util_copy_cut(char *out, size_t out_size, const char *text)
{
    if (!out || out_size == 0)
        return;
    size_t n = text ? strnlen(text, out_size - 1) : 0;
    if (n > 0)
        memcpy(out, text, n);
    out[n] = '\0';
}

int util_split_at_last(char *text, char *out, size_t out_size, char c)
{
    if (!out || out_size == 0)
        return 0;
    const char *part = "";
    char *cut = nullptr;
    if (text) {
        cut = strrchr(text, c);
        part = cut ? cut + 1 : text;
    }
    size_t n = strnlen(part, out_size - 1);
    memmove(out, part, n);
    out[n] = '\0';
    if (cut)
        *cut = '\0';
    else if (text)
        text[0] = '\0';
    return 1;
}

namespace {
const char *last_separator(const char *path)
{
    const char *last = nullptr;
    for (const char *p = path; *p; p++)
        if (is_separator(*p))
            last = p;
    return last;
}
}  // namespace

const char *util_path_dir(const char *path)
{
    static char *slot;
    util_slot_replace(&slot, nullptr);
    if (!path)
        return nullptr;
    const char *sep = last_separator(path);
    size_t n = sep ? static_cast<size_t>(sep - path) : strlen(path);
    return util_slot_replace(&slot, copy_text(path, n));
}

const char *util_path_file_name(const char *path)
{
    if (!path)
        return nullptr;
    const char *sep = last_separator(path);
    if (!sep || !sep[1])
        return nullptr;
    return sep + 1;
}

int util_is_drive(const char *text)
{
    return text && isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' && !text[2];
}

// File utilities: existence, size, age, reading, appending and prepending.
#include "frame/util/util_files.h"

#include "frame/util/util_lists.h"
#include "frame/util/util_text.h"
#include "platform/os/os_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Line pieces as the text reads take them.
const int piece_size = 1023;

char *empty_text(void)
{
    return static_cast<char *>(calloc(1, 1));
}
}  // namespace

FILE *util_open_regular_file(const char *path, const char *mode, int64_t max_bytes, int *why)
{
    *why = UTIL_OPEN_CANNOT;
    if (!path || !*path)
        return nullptr;
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        *why = UTIL_OPEN_NOT_REGULAR;
        return nullptr;
    }
    if (max_bytes > 0 && int64_t(st.st_size) > max_bytes) {
        close(fd);
        *why = UTIL_OPEN_TOO_LARGE;
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE *f = fdopen(fd, mode);
    if (!f) {
        close(fd);
        return nullptr;
    }
    *why = UTIL_OPEN_OK;
    return f;
}

FILE *util_open_side_file(const char *path, int append, int *why)
{
    *why = UTIL_OPEN_CANNOT;
    if (!path || !*path)
        return nullptr;
    // Non-blocking, so that a FIFO in its place does not hold the run.
    int fd = open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : 0), 0666);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENXIO)
            *why = UTIL_OPEN_NOT_REGULAR;
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *why = UTIL_OPEN_NOT_REGULAR;
        close(fd);
        return nullptr;
    }
    if (!append && st.st_size > 0 && ftruncate(fd, 0) != 0) {
        close(fd);
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE *f = fdopen(fd, append ? "a" : "w");
    if (!f) {
        close(fd);
        return nullptr;
    }
    *why = UTIL_OPEN_OK;
    return f;
}

const char *util_open_refusal(int why)
{
    switch (why) {
    case UTIL_OPEN_OK:
        return "";
    case UTIL_OPEN_NOT_REGULAR:
        return "is not a regular file";
    case UTIL_OPEN_TOO_LARGE:
        return "is too large";
    default:
        return "cannot be opened";
    }
}

FILE *util_open_settings_file(const char *path, int *why)
{
    int refusal = UTIL_OPEN_CANNOT;
    FILE *f = util_open_regular_file(path, "r", UTIL_SETTINGS_FILE_BYTES, &refusal);
    if (why)
        *why = refusal;
    return f;
}

char *util_read_settings_file(const char *path, size_t *size, int *why)
{
    int refusal = UTIL_OPEN_CANNOT;
    FILE *f = util_open_settings_file(path, &refusal);
    if (why)
        *why = refusal;
    if (!f)
        return nullptr;
    // Read to its end, never past the bound: a file that grows after it was
    // opened is refused as too large.
    const size_t bound = size_t(UTIL_SETTINGS_FILE_BYTES);
    size_t held = 0, capacity = 0;
    char *bytes = nullptr;
    bool whole = false;
    for (;;) {
        if (held > bound) {
            if (why)
                *why = UTIL_OPEN_TOO_LARGE;
            break;
        }
        if (held + 1 >= capacity) {
            size_t grown_capacity = capacity ? capacity * 2 : 4096;
            char *grown = static_cast<char *>(realloc(bytes, grown_capacity));
            if (!grown)
                break;
            bytes = grown;
            capacity = grown_capacity;
        }
        size_t room = capacity - 1 - held;
        if (room > bound + 1 - held)
            room = bound + 1 - held;
        size_t n = fread(bytes + held, 1, room, f);
        held += n;
        if (n == 0) {
            whole = !ferror(f);
            break;
        }
    }
    fclose(f);
    if (!whole) {
        free(bytes);
        return nullptr;
    }
    bytes[held] = '\0';
    if (size)
        *size = held;
    return bytes;
}

int util_file_exists(const char *path)
{
    if (!path)
        return 0;
    // Without blocking: a FIFO without a writer answers at once.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    close(fd);
    return 1;
}

int64_t util_file_size(const char *path)
{
    int64_t n = os_file_size(path);
    return n < 0 ? 0 : n;
}

int64_t util_file_size_kb(const char *path)
{
    int64_t n = util_file_size(path);
    return n > 1000 ? n / 1000 : 0;
}

int64_t util_file_time(const char *path)
{
    int64_t t = os_file_mtime(path);
    return t < 0 ? 0 : t;
}

int64_t util_file_age(const char *path)
{
    int64_t t = os_file_mtime(path);
    if (t < 0)
        return -1;
    // The file system's stamp can run a fraction of a second ahead of
    // time(), and a file stamped in the future (clock skew on a share) is
    // no older than now: an existing file never answers -1, which means
    // "no such file".
    int64_t age = static_cast<int64_t>(time(nullptr)) - t;
    return age < 0 ? 0 : age;
}

int util_count_lines(const char *path)
{
    FILE *f = path ? fopen(path, "r") : nullptr;
    if (!f)
        return 0;
    char piece[piece_size];
    int n = 0;
    while (fgets(piece, sizeof piece, f))
        n++;
    fclose(f);
    return n;
}

char *read_text_file(const char *path)
{
    int64_t size = path ? os_file_size(path) : -1;
    if (size <= 0)
        return nullptr;
    FILE *f = fopen(path, "r");
    if (!f)
        return empty_text();
    // The file may have grown since its size was taken: read no more than room.
    size_t room = static_cast<size_t>(size) + 512;
    char *text = static_cast<char *>(malloc(room));
    if (!text) {
        fclose(f);
        return nullptr;
    }
    size_t n = fread(text, 1, room - 1, f);
    text[n] = '\0';
    fclose(f);
    return text;
}

char *util_read_file(const char *path)
{
    int64_t size = path ? os_file_size(path) : -1;
    if (size <= 0)
        return nullptr;
    if (size <= 100000)
        return read_text_file(path);
    size_t n = 0;
    char *bytes = util_read_binary_file(path, &n);
    if (!bytes)
        return nullptr;
    char *text = static_cast<char *>(realloc(bytes, n + 1));
    if (!text) {
        free(bytes);
        return nullptr;
    }
    text[n] = '\0';
    return text;
}

char *util_read_binary_file(const char *path, size_t *size)
{
    int64_t n = path ? os_file_size(path) : -1;
    if (n < 0)
        return nullptr;
    FILE *f = fopen(path, "rb");
    if (!f)
        return nullptr;
    char *bytes = static_cast<char *>(malloc(n > 0 ? static_cast<size_t>(n) : 1));
    size_t got = bytes ? fread(bytes, 1, static_cast<size_t>(n), f) : 0;
    fclose(f);
    if (!bytes || got != static_cast<size_t>(n)) {
        free(bytes);
        return nullptr;
    }
    if (size)
        *size = got;
    return bytes;
}

namespace {
int read_pieces(const char *path, Generic_Char_Big_Buffer *buffer, long limit)
{
    if (!buffer)
        return 0;
    buffer->clear();
    FILE *f = path && util_file_size(path) > 0 ? fopen(path, "r") : nullptr;
    if (!f)
        return 0;
    char piece[piece_size];
    for (long i = 0; (limit < 0 || i < limit) && fgets(piece, sizeof piece, f); i++)
        buffer->addTo(piece);
    fclose(f);
    return static_cast<int>(buffer->getCount());
}
}  // namespace

int util_read_lines(const char *path, Generic_Char_Big_Buffer *buffer, int n)
{
    return read_pieces(path, buffer, n < 0 ? 0 : n);
}

int util_read_all_lines(const char *path, Generic_Char_Big_Buffer *buffer)
{
    return read_pieces(path, buffer, -1);
}

int util_append_to_file(const char *path, const char *text)
{
    if (!path || !text)
        return 0;
    int why = 0;
    FILE *f = util_open_side_file(path, 1, &why);
    if (!f)
        return 0;
    fputs(text, f);
    return fclose(f) == 0;
}

namespace {
// Writes the head and then the old content into a new file beside the
// original and renames it over the original. The original is left as it
// was unless everything was written.
int prepend(const char *path, const void *head, size_t length)
{
    if (!path || !head)
        return 0;
    char *real = os_real_path(path);
    if (!real)
        return 0;
    std::string target = real;
    free(real);
    FILE *old = fopen(target.c_str(), "rb");
    if (!old)
        return 0;
    std::string dir = target.substr(0, target.rfind('/'));
    std::string base = target.substr(target.rfind('/') + 1);
    char *tmp_path = nullptr;
    int fd = os_create_unique(dir.empty() ? "/" : dir.c_str(), (base + "_qx_tmp_").c_str(), &tmp_path);
    FILE *out = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    bool ok = out != nullptr;
    if (!out && fd >= 0)
        close(fd);
    if (ok)
        ok = os_copy_mode(fileno(out), target.c_str()) == 0;
    if (ok && length)
        ok = fwrite(head, 1, length, out) == length;
    char block[4096];
    size_t n;
    while (ok && (n = fread(block, 1, sizeof block, old)) > 0)
        ok = fwrite(block, 1, n, out) == n;
    ok = ok && !ferror(old);
    fclose(old);
    if (out && fclose(out) != 0)
        ok = false;
    if (ok)
        ok = os_replace_file(tmp_path, target.c_str()) == 0;
    if (!ok && tmp_path)
        os_remove_file(tmp_path);
    free(tmp_path);
    return ok ? 1 : 0;
}
}  // namespace

int util_prepend_text(const char *path, const char *text)
{
    return text ? prepend(path, text, strlen(text)) : 0;
}

int util_prepend_data(const char *path, const void *bytes, size_t length)
{
    return prepend(path, bytes, length);
}

char *get_html_css_style(void)
{
    const char *value = getenv("QX_HTML_DATA_CSS_STYLE");
    if (!value)
        return nullptr;
    char *name = strdup(value);
    if (!name)
        return nullptr;
    strip_double_quotes(name);
    char *style = nullptr;
    if (util_file_exists(name))
        style = read_text_file(name);
    free(name);
    return style;
}

void print_html_list_row(FILE *stream, const char *type, int total, int standalone, int subordinate)
{
    if (!stream)
        return;
    if (standalone == 0)
        fprintf(stream,
                "<tr><td align=right>%s</td><td align=right>%d</td><td align=right>-</td>"
                "<td align=right>%d</td></tr>",
                type ? type : "", total, subordinate);
    else
        fprintf(stream,
                "<tr><td align=right>%s</td><td align=right>%d</td><td align=right>%d</td>"
                "<td align=right>%d</td></tr>",
                type ? type : "", total, standalone, subordinate);
}

// Items of the GCO dump file, each encoder beside its reader, and the
// stream they pass through. Every item written goes through gco_put_bytes,
// which gathers the record and applies the cutting rules; the reader walks
// the file held in memory once, checking every count, length and id against
// the bytes left before it is used.
#include "gco/dump/dump_file.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/util/util_files.h"

namespace {

// The form is a field of the writer and of the reader, so the put and get functions below serve
// both layouts and choose one at each item.
bool text_form(const gco_file_writer *w)
{
    return w->form == GCO_DUMP_TEXT;
}

bool text_form(const gco_file_reader *r)
{
    return r->form == GCO_DUMP_TEXT;
}

// In the text form an item after the first of a line is preceded by a comma,
// itself an item for the cutting rules.
void put_text_item(gco_file_writer *w, const char *text, int n)
{
    // A fill of 0 means the line has just begun, so the first item gets no comma. With lines of
    // 80, a comma put at fill 79 ends its line and the item opens the next; at fill 80 the comma
    // itself opens the next line. gco_skip_separators accepts both.
    if (w->fill > 0)
        gco_put_bytes(w, ",", 1);
    gco_put_bytes(w, text, n);
}

// Shifts put the most significant byte first whatever the byte order of the machine: 258 in width
// 4 becomes 0, 0, 1, 2. The buffer limits width to 8. binary_be is the inverse.
void put_be(gco_file_writer *w, uint64_t bits, int width)
{
    unsigned char b[8];
    for (int i = 0; i < width; i++)
        b[i] = (unsigned char)(bits >> (8 * (width - 1 - i)));
    gco_put_bytes(w, b, width);
}

void put_decimal(gco_file_writer *w, long long value)
{
    char text[32];
    int n = snprintf(text, sizeof text, "%lld", value);
    put_text_item(w, text, n);
}

// Message straight to the progress file, whatever the level switches say.
void progress_direct(const char *text)
{
    if (g_run_log.progress_xml) {
        // The XML form must stay well-formed: go through the error level,
        // switched on for this one message.
        int on = g_run_log.progress_errors_enabled;
        g_run_log.progress_errors_enabled = 1;
        progress_error("%s", text);
        g_run_log.progress_errors_enabled = on;
        return;
    }
    // Without a progress file the message goes to stderr, and the flush puts it out at once.
    FILE *f = g_run_log.progress_file ? g_run_log.progress_file : stderr;
    fputs(text, f);
    fflush(f);
}

bool line_end(unsigned char c)
{
    return c == '\n' || c == '\r';
}

// Text form: the characters of one decimal item.
std::string text_token(gco_file_reader *r, const char *what)
{
    gco_skip_separators(r);
    const int64_t start = r->pos;
    // The token ends at a comma or a line end, neither of which is consumed; the next item skips
    // them.
    while (r->pos < r->size && r->data[r->pos] != ',' && !line_end(r->data[r->pos]))
        ++r->pos;
    // An empty item, or one over 40 characters, is an error; the longest number written here, a
    // double in %.16g, takes less than 25. The position goes back first because gco_read_fail
    // records it as the place of the error.
    if (r->pos == start || r->pos - start > 40) {
        r->pos = start;
        gco_read_fail(r, what);
        return "";
    }
    return std::string(reinterpret_cast<const char *>(r->data + start), size_t(r->pos - start));
}

long long text_integer(gco_file_reader *r, long long low, long long high, const char *what)
{
    const int64_t start = r->pos;
    const std::string t = text_token(r, what);
    if (r->status != 0)
        return 0;
    char *end = nullptr;
    // strtoll reports overflow only through errno and leaves it alone on success, so an old value
    // has to be cleared first.
    errno = 0;
    const long long v = strtoll(t.c_str(), &end, 10);
    // The whole token must be used up, so "12x" is refused as well as a value outside low..high.
    // text_token has already refused an empty one.
    if (errno != 0 || *end != '\0' || v < low || v > high) {
        r->pos = start;
        gco_read_fail(r, what);
        return 0;
    }
    return v;
}

uint64_t binary_be(gco_file_reader *r, int width, const char *what)
{
    if (r->status != 0)
        return 0;
    // The length is checked before any byte is touched, and a failed read consumes nothing.
    if (r->size - r->pos < width) {
        gco_read_fail(r, what);
        return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | r->data[r->pos + i];
    r->pos += width;
    return v;
}

}  // namespace

// Text form: the separators before an item (line ends, at most one comma,
// line ends again: the comma may end one line or begin the next).
void gco_skip_separators(gco_file_reader *r)
{
    while (r->pos < r->size && line_end(r->data[r->pos]))
        ++r->pos;
    // Only one comma is taken. A second one belongs to what follows: either an empty item, which
    // text_token refuses, or the first character of a text such as ",a".
    if (r->pos < r->size && r->data[r->pos] == ',')
        ++r->pos;
    while (r->pos < r->size && line_end(r->data[r->pos]))
        ++r->pos;
}

int open_gco_file(const char *path, int form, gco_file_writer *w)
{
    // Zeroing the writer also clears status, which every put tests before it writes.
    memset(w, 0, sizeof *w);
    // A form other than GCO_DUMP_TEXT is taken as binary.
    w->form = form == GCO_DUMP_TEXT ? GCO_DUMP_TEXT : GCO_DUMP_BINARY;
    // As every side file of a run: never through a link, only a regular
    // file (a FIFO or device in its place is refused without waiting).
    int why = UTIL_OPEN_CANNOT;
    if (w->form == GCO_DUMP_TEXT) {
        w->stream = util_open_side_file(path, getenv("QX_APPEND_TO_CONFIRM_FILE") ? 1 : 0, &why);
        if (!w->stream) {
            progress_direct("Error - failure to open text file for write access\n");
            char line[64 + 4096];
            snprintf(line, sizeof line, "File name %s\n", path ? path : "");
            progress_direct(line);
            if (why == UTIL_OPEN_NOT_REGULAR) {
                snprintf(line, sizeof line, "Error - the dump file %s %s\n", path, util_open_refusal(why));
                progress_direct(line);
            }
            return -1;
        }
        w->record_size = GCO_DUMP_TEXT_RECORD;
    } else {
        w->stream = util_open_side_file(path, 0, &why);
        if (!w->stream) {
            progress_error("Error - failure to open binary file for write access\n");
            progress_error("File name %s\n", path ? path : "");
            if (why == UTIL_OPEN_NOT_REGULAR)
                progress_error("Error - the dump file %s %s\n", path, util_open_refusal(why));
            return -1;
        }
        w->record_size = GCO_DUMP_BINARY_RECORD;
    }
    w->fill = 0;
    // gco_get_id compares with a literal '#', so a different marker here would need the same
    // change in the reader.
    w->id_marker = '#';
    // The header is put as raw bytes, without a length or a comma. The case of its letters tells
    // the two forms apart. It stays in the record buffer until that record is ended.
    gco_put_bytes(w, w->form == GCO_DUMP_TEXT ? "QXC GCO " : "qxc gco ", 8);
    if (w->status != 0) {
        progress_error("Error - failure to write file header\n");
        return -1;
    }
    return 0;
}

// Writes out the last, partly filled record before closing. The stream is closed even when an
// earlier write failed, and the result reports either failure. A second call finds no stream and
// returns -1.
int close_gco_file(gco_file_writer *w)
{
    if (!w->stream)
        return -1;
    gco_end_record(w);
    int failed = w->status != 0;
    if (fclose(w->stream) != 0) {
        progress_error("Error in close of gco file\n");
        failed = 1;
    }
    w->stream = nullptr;
    return failed ? -1 : 0;
}

// Writes just the bytes gathered, without padding a short record. A text line also gets its
// newline and is flushed at once. An empty record writes nothing, so no blank lines arise.
void gco_end_record(gco_file_writer *w)
{
    if (w->fill == 0)
        return;
    bool ok;
    if (text_form(w)) {
        ok = fwrite(w->record, 1, (size_t)w->fill, w->stream) == (size_t)w->fill && fputc('\n', w->stream) != EOF &&
             fflush(w->stream) == 0;
    } else {
        ok = fwrite(w->record, 1, (size_t)w->fill, w->stream) == (size_t)w->fill;
    }
    // The buffer is emptied after a failure too, so the same bytes are not written again by a
    // later call.
    w->fill = 0;
    if (!ok && w->status == 0)
        w->status = -1;
}

// After a first failure this does nothing, so callers may put many items and test status once at
// the end.
void gco_put_bytes(gco_file_writer *w, const void *bytes, int n)
{
    if (w->status != 0 || n < 0)
        return;
    const unsigned char *src = static_cast<const unsigned char *>(bytes);
    // A text item that does not fit the rest of the line starts a new one, which keeps numbers
    // whole. With lines of 80 and 75 filled, an item of 10 moves to the next line. One longer than
    // a line is cut by the loop below: 200 characters give 80, 80 and 40.
    if (text_form(w) && w->fill > 0 && w->fill + n > GCO_DUMP_TEXT_RECORD) {
        gco_end_record(w);
        if (w->status != 0)
            return;
    }
    while (n > 0) {
        // An exactly full record is kept until more bytes come, so in the binary form room can be
        // 0 here. Then take is 0, the record is written below, and the next turn has a whole
        // record free.
        int room = w->record_size - w->fill;
        int take = n < room ? n : room;
        unsigned char *dst = w->record + w->fill;
        memcpy(dst, src, (size_t)take);
        if (text_form(w)) {
            // Line ends inside a value would cut the line; the copy is
            // blanked, the caller's value is left as it is.
            for (int i = 0; i < take; i++)
                if (dst[i] == '\r' || dst[i] == '\n')
                    dst[i] = ' ';
        }
        w->fill += take;
        src += take;
        n -= take;
        if (n > 0) {
            gco_end_record(w);
            if (w->status != 0)
                return;
        }
    }
}

// Does nothing in the binary form, so callers can end a line without testing the form.
void gco_end_text_line(gco_file_writer *w)
{
    if (text_form(w) && w->status == 0)
        gco_end_record(w);
}

// Only the first failure is kept. error_at is taken from the current position, which is why
// readers move back to the start of a bad item before calling. Once status is set, the basic get
// functions return zero or null, so a caller can read several fields and test once.
void gco_read_fail(gco_file_reader *r, const char *what)
{
    if (r->status != 0)
        return;
    r->status = -1;
    r->error_at = r->pos;
    snprintf(r->message, sizeof r->message, "%s", what);
}

// Returns 1 only when the list may be written. A null list is accepted with count 0. Called before
// the count is put, it keeps a count without items out of the file.
int gco_dump_count_ok(gco_file_writer *w, int32_t count, const void *items, const char *what)
{
    if (w->status != 0)
        return 0;
    if (count < 0 || (count > 0 && !items)) {
        progress_error("Error - gco dump: %s count %d without its items\n", what, (int)count);
        w->status = -1;
        return 0;
    }
    return 1;
}

int gco_count_fits(gco_file_reader *r, int64_t count, int item_bytes, const char *what)
{
    if (r->status != 0)
        return 0;
    // A text item takes at least one character whatever its type, so 1 is the only sure lower
    // bound there.
    const int64_t each = text_form(r) ? 1 : item_bytes;
    // Dividing the bytes left avoids the overflow that count times size could give. With 100 bytes
    // left and 8 per item, 12 passes and 13 fails.
    if (count < 0 || (count > 0 && count > (r->size - r->pos) / (each > 0 ? each : 1))) {
        gco_read_fail(r, what);
        return 0;
    }
    return 1;
}

void gco_put_int(gco_file_writer *w, int32_t value)
{
    if (w->status != 0)
        return;
    // The unsigned cast keeps the two's complement bits of a negative value: -1 becomes four bytes
    // of 0xFF, and gco_get_int casts them back.
    if (text_form(w))
        put_decimal(w, value);
    else
        put_be(w, (uint32_t)value, 4);
}

int32_t gco_get_int(gco_file_reader *r)
{
    if (r->status != 0)
        return 0;
    if (text_form(r))
        return int32_t(text_integer(r, INT32_MIN, INT32_MAX, "an integer expected"));
    return int32_t(uint32_t(binary_be(r, 4, "an integer cut short")));
}

// A short takes a full integer in the file, four bytes in the binary form, so size checks on lists
// of shorts must count 4 per item.
void gco_put_short(gco_file_writer *w, int16_t value)
{
    gco_put_int(w, (int32_t)value);
}

int16_t gco_get_short(gco_file_reader *r)
{
    const int64_t start = r->pos;
    const int32_t v = gco_get_int(r);
    // The file holds a full integer, so a value such as 40000 can be read but does not fit; it is
    // refused rather than cut to 16 bits.
    if (r->status == 0 && (v < INT16_MIN || v > INT16_MAX)) {
        r->pos = start;
        gco_read_fail(r, "a 16-bit value out of range");
        return 0;
    }
    return int16_t(v);
}

void gco_put_ushort(gco_file_writer *w, uint16_t value)
{
    // The two bytes are exchanged before writing: 0x0102 goes out as 0x0201, that is 513.
    // gco_get_ushort exchanges them again.
    uint16_t swapped = (uint16_t)((value >> 8) | (value << 8));
    gco_put_int(w, (int32_t)swapped);
}

uint16_t gco_get_ushort(gco_file_reader *r)
{
    const int64_t start = r->pos;
    const int32_t v = gco_get_int(r);
    if (r->status == 0 && (v < 0 || v > 0xFFFF)) {
        r->pos = start;
        gco_read_fail(r, "a 16-bit mask word out of range");
        return 0;
    }
    // Stored with its two bytes exchanged.
    return uint16_t((uint32_t(v) >> 8) | (uint32_t(v) << 8));
}

void gco_put_char(gco_file_writer *w, char value)
{
    if (w->status != 0)
        return;
    if (text_form(w))
        put_decimal(w, (signed char)value);
    else
        gco_put_bytes(w, &value, 1);
}

char gco_get_char(gco_file_reader *r)
{
    if (r->status != 0)
        return 0;
    if (text_form(r))
        return char(text_integer(r, -128, 127, "a character value expected"));
    return char(binary_be(r, 1, "a character cut short"));
}

void gco_put_double(gco_file_writer *w, double value)
{
    if (w->status != 0)
        return;
    if (text_form(w)) {
        char text[40];
        // Text carries 16 significant digits, while the binary form below carries all 64 bits of
        // the value.
        int n = snprintf(text, sizeof text, "%.16g", value);
        put_text_item(w, text, n);
    } else {
        uint64_t bits;
        memcpy(&bits, &value, sizeof bits);
        put_be(w, bits, 8);
    }
}

double gco_get_double(gco_file_reader *r)
{
    if (r->status != 0)
        return 0.0;
    if (text_form(r)) {
        const int64_t start = r->pos;
        const std::string t = text_token(r, "a real value expected");
        if (r->status != 0)
            return 0.0;
        char *end = nullptr;
        const double v = strtod(t.c_str(), &end);
        // Only leftover characters are an error. errno is not consulted, so a very small value for
        // which strtod reports a range error is still accepted.
        if (*end != '\0') {
            r->pos = start;
            gco_read_fail(r, "a real value expected");
            return 0.0;
        }
        return v;
    }
    const uint64_t bits = binary_be(r, 8, "a real value cut short");
    double v;
    memcpy(&v, &bits, sizeof v);
    return v;
}

// A null text is written like an empty one, so it comes back as an empty string, not as null.
void gco_put_string(gco_file_writer *w, const char *text)
{
    if (!text)
        text = "";
    size_t len = strlen(text);
    if (len > (size_t)INT32_MAX) {
        w->status = -1;
        return;
    }
    // The length goes first because the characters may contain commas. It also holds after the
    // blanking in gco_put_bytes, which replaces characters one for one.
    gco_put_int(w, (int32_t)len);
    if (w->status != 0)
        return;
    // An empty text still puts its comma, so a following 7 gives "0,,7". gco_get_string skips one
    // comma for length 0 as well, which keeps writer and reader in step.
    if (text_form(w))
        put_text_item(w, text, (int)len);
    else
        gco_put_bytes(w, text, (int)len);
}

// Returns a new zero-terminated block that the caller frees, or null when the read failed. An
// empty text gives a block holding only the terminator.
char *gco_get_string(gco_file_reader *r)
{
    const int64_t start = r->pos;
    const int32_t length = gco_get_int(r);
    if (r->status != 0)
        return nullptr;
    // Checked before the allocation, so a wrong length cannot ask for more memory than the file
    // has bytes left.
    if (length < 0 || length > r->size - r->pos) {
        r->pos = start;
        gco_read_fail(r, "a text length beyond the file");
        return nullptr;
    }
    char *out = static_cast<char *>(malloc(size_t(length) + 1));
    if (!out) {
        gco_read_fail(r, "no memory for a text");
        return nullptr;
    }
    if (text_form(r)) {
        // The characters follow as one item, cut into lines of 80.
        gco_skip_separators(r);
        int32_t k = 0;
        while (k < length && r->pos < r->size) {
            const unsigned char c = r->data[r->pos++];
            // Line ends are passed over without being counted, since length covers only the
            // characters of the value.
            if (!line_end(c))
                out[k++] = char(c);
        }
        if (k < length) {
            free(out);
            gco_read_fail(r, "a text cut short");
            return nullptr;
        }
    } else {
        memcpy(out, r->data + r->pos, size_t(length));
        r->pos += length;
    }
    out[length] = '\0';
    return out;
}

void gco_put_id(gco_file_writer *w, int32_t id)
{
    if (w->status != 0)
        return;
    if (text_form(w)) {
        char text[24];
        int n = snprintf(text, sizeof text, "%c%" PRId32, w->id_marker, id);
        put_text_item(w, text, n);
        return;
    }
    // Id 5 goes out as '#', 0, 0, 5, while id 16777216 needs its first byte and goes out as 1, 0,
    // 0, 0.
    unsigned char b[4] = {(unsigned char)((uint32_t)id >> 24), (unsigned char)(id >> 16), (unsigned char)(id >> 8),
                          (unsigned char)id};
    // Ids below 2^24 carry the marker in their (zero) first byte, so a reader
    // can tell an id from a plain integer.
    if (id >= 0 && id < 16777216)
        b[0] = (unsigned char)w->id_marker;
    gco_put_bytes(w, b, 4);
}

int32_t gco_get_id(gco_file_reader *r)
{
    if (r->status != 0)
        return 0;
    if (text_form(r)) {
        gco_skip_separators(r);
        // The marker is compulsory in the text form, so a plain number where an id belongs is
        // refused.
        if (r->pos >= r->size || r->data[r->pos] != '#') {
            gco_read_fail(r, "an entity id expected");
            return 0;
        }
        ++r->pos;
        return int32_t(text_integer(r, INT32_MIN, INT32_MAX, "an entity id expected"));
    }
    uint32_t v = uint32_t(binary_be(r, 4, "an entity id cut short"));
    // Ids below 2^24 carry the marker in their first byte.
    if ((v >> 24) == '#')
        v &= 0xFFFFFFu;
    return int32_t(v);
}

void gco_put_double_array(gco_file_writer *w, const double *values, int count)
{
    // A missing list is an error only when values are due. The count is not written here; the
    // reader has to know it from elsewhere.
    if (count > 0 && !values && w->status == 0) {
        progress_error("Error - gco dump: a list of %d values is missing\n", count);
        w->status = -1;
    }
    for (int i = 0; i < count && w->status == 0; i++)
        gco_put_double(w, values[i]);
}

// The caller provides room for count values. After a failure the remaining ones are set to 0.0, so
// none is left unset.
void gco_get_double_array(gco_file_reader *r, double *values, int count)
{
    for (int i = 0; i < count; ++i)
        values[i] = gco_get_double(r);
}

void gco_put_point(gco_file_writer *w, const double *xyz)
{
    gco_put_double_array(w, xyz, 3);
}

void gco_get_point(gco_file_reader *r, double *xyz)
{
    gco_get_double_array(r, xyz, 3);
}

void gco_put_matrix(gco_file_writer *w, const double *nine)
{
    gco_put_double_array(w, nine, 9);
}

void gco_get_matrix(gco_file_reader *r, double *nine)
{
    gco_get_double_array(r, nine, 9);
}

void gco_put_point_list(gco_file_writer *w, int16_t count, const double *points)
{
    gco_put_short(w, count);
    // A negative count is written as it stands but brings no values. Otherwise three doubles
    // follow for each point.
    gco_put_double_array(w, points, count > 0 ? 3 * count : 0);
}

void gco_put_int_array(gco_file_writer *w, const int32_t *values, int count)
{
    if (count > 0 && !values && w->status == 0) {
        progress_error("Error - gco dump: a list of %d values is missing\n", count);
        w->status = -1;
    }
    for (int i = 0; i < count && w->status == 0; i++)
        gco_put_int(w, values[i]);
}

// Returns -1 on failure, so that an empty list, 0, stays distinct. item_bytes is the least that
// one item takes in the binary form.
int32_t gco_get_count(gco_file_reader *r, int item_bytes, const char *what)
{
    const int64_t start = r->pos;
    const int32_t n = gco_get_int(r);
    if (r->status != 0)
        return -1;
    if (!gco_count_fits(r, n, item_bytes, what)) {
        r->error_at = start;  // the count itself is what is wrong
        return -1;
    }
    return n;
}

void *gco_get_new_block(gco_file_reader *r, int64_t count, size_t size, int item_bytes, const char *what)
{
    if (!gco_count_fits(r, count, item_bytes, what))
        return nullptr;
    // At least one element is allocated, so count 0 still gives a block and null means failure.
    // The block is zeroed.
    void *block = calloc(size_t(count > 0 ? count : 1), size);
    if (!block)
        gco_read_fail(r, "no memory for a record");
    return block;
}

namespace {

// `count` items of `width` bytes in the file, each read by `get`.
template <typename T>
T *get_new_items(gco_file_reader *r, int32_t count, int width, T (*get)(gco_file_reader *), const char *what)
{
    // Count 0 gives null without an error, so callers must look at the reader's status, not at the
    // pointer, to learn whether the read failed.
    if (r->status != 0 || count < 1) {
        if (count < 0)
            gco_read_fail(r, what);
        return nullptr;
    }
    T *v = static_cast<T *>(gco_get_new_block(r, count, sizeof(T), width, what));
    for (int32_t i = 0; v && i < count; ++i)
        v[i] = get(r);
    // A list that broke off midway is released here, so the caller gets a complete list or null.
    if (v && r->status != 0) {
        free(v);
        v = nullptr;
    }
    return v;
}

}  // namespace

int32_t *gco_get_new_ints(gco_file_reader *r, int32_t count, const char *what)
{
    return get_new_items(r, count, 4, gco_get_int, what);
}

double *gco_get_new_doubles(gco_file_reader *r, int32_t count, const char *what)
{
    return get_new_items(r, count, 8, gco_get_double, what);
}

// count int32 items, checked against the bytes left first.
bool gco_get_int_vector(gco_file_reader *r, int64_t count, std::vector<int32_t> &out, const char *what)
{
    if (!gco_count_fits(r, count, 4, what))
        return false;
    // Resized only after the check above, so the size is bounded by the bytes left in the file.
    out.resize(static_cast<size_t>(count));
    for (int32_t &v : out)
        v = gco_get_int(r);
    return r->status == 0;
}

// Adds in 64 bits and tests after each step, so the sum cannot wrap. Two counts of 2000000000 make
// 4000000000, above INT32_MAX, and fail. The error is placed at the position the caller passes,
// and the sum is then 0.
bool gco_counts_sum(gco_file_reader *r, const std::vector<int32_t> &counts, int64_t at, int64_t *sum, const char *what)
{
    *sum = 0;
    if (r->status != 0)
        return false;
    for (int32_t n : counts) {
        *sum += n;
        if (n < 0 || *sum > INT32_MAX) {
            *sum = 0;
            r->pos = at;
            gco_read_fail(r, what);
            return false;
        }
    }
    return true;
}

void gco_put_id_list(gco_file_writer *w, int32_t count, const int32_t *ids, const char *what)
{
    if (!gco_dump_count_ok(w, count, ids, what))
        return;
    gco_put_int(w, count);
    // These ids go out as plain integers without the marker of gco_put_id, and gco_get_id_list
    // reads them as such.
    gco_put_int_array(w, ids, count);
}

// The caller frees the result. An empty list gives null and count 0, as a failure does; only the
// reader's status tells them apart.
int32_t *gco_get_id_list(gco_file_reader *r, int32_t *count, const char *what)
{
    const int32_t n = gco_get_count(r, 4, what);
    *count = n > 0 ? n : 0;
    int32_t *ids = gco_get_new_ints(r, *count, what);
    if (r->status != 0)
        *count = 0;
    return ids;
}

int32_t gco_get_parallel_lists(gco_file_reader *r, int32_t **first, int32_t **second, const char *what)
{
    // One count serves both lists, so each entry needs 8 bytes, 4 in either list. The lists follow
    // one another; they are not interleaved.
    const int32_t n = gco_get_count(r, 8, what);
    *first = gco_get_new_ints(r, n > 0 ? n : 0, what);
    *second = gco_get_new_ints(r, n > 0 ? n : 0, what);
    if (r->status == 0)
        return n > 0 ? n : 0;
    // If the second list fails, the first is already allocated, so both are released and the
    // caller never gets just one.
    free(*first);
    free(*second);
    *first = *second = nullptr;
    return 0;
}

int gco_get_version(gco_file_reader *r, int32_t want)
{
    const int64_t start = r->pos;
    const int32_t v = gco_get_int(r);
    if (r->status == 0 && v != want) {
        // Moves back so that the error points at the version number itself.
        r->pos = start;
        gco_read_fail(r, "a record block of an unknown version");
    }
    return r->status == 0;
}

int gco_peek_int(const gco_file_reader *r, int32_t *value)
{
    if (r->status != 0)
        return 0;
    // Reads through a copy of the reader, so neither a good nor a failed look changes the
    // position, status or message of r.
    gco_file_reader look = *r;
    const int32_t v = gco_get_int(&look);
    if (look.status != 0)
        return 0;
    *value = v;
    return 1;
}

int gco_record_follows(gco_file_reader *r, int32_t first)
{
    int32_t v = 0;
    // A facet block opens with a text of length 8, so its first integer is 8 too. The extra test
    // keeps it from being taken for a record whose first integer is 8.
    if (gco_peek_int(r, &v) && v == first && !gco_facet_block_next(r))
        return 1;
    if (r->status == 0)
        r->absent_record = 1;
    return 0;
}

// Consumes the -1 only when it is there. If the look itself fails, nothing is reported here and
// the next real read gives the error.
int gco_get_absent_form(gco_file_reader *r)
{
    int32_t first = 0;
    if (!gco_peek_int(r, &first) || first != -1)
        return 0;
    gco_get_int(r);
    return 1;
}

int gco_facet_block_next(const gco_file_reader *r)
{
    int32_t length = 0;
    // The length is looked at first, so the text is read and allocated only when it can be the 8
    // characters sought.
    if (!gco_peek_int(r, &length) || length != 8)
        return 0;
    gco_file_reader look = *r;
    char *magic = gco_get_string(&look);
    const bool ogl = magic && strcmp(magic, "QXL OGL ") == 0;
    free(magic);
    return ogl ? 1 : 0;
}

// Item encoders of the GCO dump file and the opening and closing of its
// stream. Both forms pass every item through gco_put_bytes, which gathers the
// record and applies the cutting rules.
#include "gco/dump/dump_file.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "frame/log/run_log.h"

namespace {

bool text_form(const gco_file_writer *w)
{
    return w->form == GCO_DUMP_TEXT;
}

// In the text form an item after the first of a line is preceded by a comma,
// itself an item for the cutting rules.
void put_text_item(gco_file_writer *w, const char *text, int n)
{
    // A fill of zero means a fresh line, so its first item gets no comma. The comma goes through
    // gco_put_bytes by itself, so a line may be cut between the comma and the item after it.
    if (w->fill > 0)
        gco_put_bytes(w, ",", 1);
    gco_put_bytes(w, text, n);
}

// Writes the low `width` bytes of `bits`, highest byte first, whatever the byte order of the
// machine: 258 with width 4 gives 0, 0, 1, 2. The width must not exceed the 8 bytes of the buffer.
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
        // The old switch value is put back after the message, so later errors are shown or hidden
        // as before.
        g_run_log.progress_errors_enabled = 1;
        progress_error("%s", text);
        g_run_log.progress_errors_enabled = on;
        return;
    }
    FILE *f = g_run_log.progress_file ? g_run_log.progress_file : stderr;
    fputs(text, f);
    fflush(f);
}

} // namespace

// Writes out what has been gathered and starts an empty record. An empty record writes nothing, so
// a second call in a row adds no blank line.
void gco_end_record(gco_file_writer *w)
{
    if (w->fill == 0)
        return;
    bool ok;
    if (text_form(w)) {
        // Each text line is flushed as it ends, so a failing write shows up here and not at a
        // later line.
        ok = fwrite(w->record, 1, (size_t)w->fill, w->stream) == (size_t)w->fill &&
             fputc('\n', w->stream) != EOF && fflush(w->stream) == 0;
    } else {
        // A binary record goes out at its filled length, without padding, so the last one may be
        // shorter than record_size.
        ok = fwrite(w->record, 1, (size_t)w->fill, w->stream) == (size_t)w->fill;
    }
    w->fill = 0;
    // The first failure is kept, and gco_put_bytes drops everything after it.
    if (!ok && w->status == 0)
        w->status = -1;
}

void gco_put_bytes(gco_file_writer *w, const void *bytes, int n)
{
    if (w->status != 0 || n < 0)
        return;
    const unsigned char *src = static_cast<const unsigned char *>(bytes);
    // A text item that would overrun the line starts a new one, so it stays whole if it fits a
    // line at all. Only an item longer than a full line is split, by the loop below.
    if (text_form(w) && w->fill > 0 && w->fill + n > GCO_DUMP_TEXT_RECORD) {
        gco_end_record(w);
        if (w->status != 0)
            return;
    }
    while (n > 0) {
        // With a record size of 8, a fill of 6 and 5 bytes to put, the first turn takes 2 and ends
        // the record, and the second takes the other 3.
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
        // A record that is exactly full stays in memory until more bytes come or the file is
        // closed. The next binary item then finds no room, takes 0 bytes and ends the record
        // first.
        if (n > 0) {
            gco_end_record(w);
            if (w->status != 0)
                return;
        }
    }
}

// Does nothing in the binary form, where records are cut by size alone, so callers can mark line
// ends without asking for the form.
void gco_end_text_line(gco_file_writer *w)
{
    if (text_form(w) && w->status == 0)
        gco_end_record(w);
}

void gco_put_int(gco_file_writer *w, int32_t value)
{
    if (w->status != 0)
        return;
    if (text_form(w))
        put_decimal(w, value);
    else
        put_be(w, (uint32_t)value, 4);
}

void gco_put_short(gco_file_writer *w, int16_t value)
{
    // A short takes the same space as an int, four bytes in the binary form, so a count written
    // with either call looks the same in the file.
    gco_put_int(w, (int32_t)value);
}

void gco_put_ushort(gco_file_writer *w, uint16_t value)
{
    // The two bytes change places before the value is widened: 258 (0x0102) is written as 513
    // (0x0201). The result lies between 0 and 65535, so it is not negative as an int32_t.
    uint16_t swapped = (uint16_t)((value >> 8) | (value << 8));
    gco_put_int(w, (int32_t)swapped);
}

void gco_put_char(gco_file_writer *w, char value)
{
    if (w->status != 0)
        return;
    // The text form gives the character's number, not the character: 'A' becomes 65. The cast to
    // signed char makes a byte of 0xFF come out as -1 even where plain char is unsigned.
    if (text_form(w))
        put_decimal(w, (signed char)value);
    else
        gco_put_bytes(w, &value, 1);
}

void gco_put_double(gco_file_writer *w, double value)
{
    if (w->status != 0)
        return;
    if (text_form(w)) {
        char text[40];
        // Sixteen significant digits keep short decimals short: 0.1 is written as 0.1.
        int n = snprintf(text, sizeof text, "%.16g", value);
        put_text_item(w, text, n);
    } else {
        uint64_t bits;
        // Copying the bytes takes the bit pattern of the double without converting its value, and
        // put_be then fixes the byte order.
        memcpy(&bits, &value, sizeof bits);
        put_be(w, bits, 8);
    }
}

void gco_put_string(gco_file_writer *w, const char *text)
{
    if (!text)
        text = "";
    size_t len = strlen(text);
    if (len > (size_t)INT32_MAX) {
        w->status = -1;
        return;
    }
    // The length goes first because the text may itself hold commas: "a,b" becomes 3,a,b. Line
    // ends are blanked one for one in gco_put_bytes, so the length still holds.
    gco_put_int(w, (int32_t)len);
    if (w->status != 0)
        return;
    if (text_form(w))
        put_text_item(w, text, (int)len);
    else
        gco_put_bytes(w, text, (int)len);
}

// With the marker '#', id 12 is written as #12 in the text form and as the bytes '#', 0, 0, 12 in
// the binary form. Negative ids and those from 16777216 up need their first byte and go without a
// marker there.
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
    unsigned char b[4] = {(unsigned char)((uint32_t)id >> 24), (unsigned char)(id >> 16),
                          (unsigned char)(id >> 8), (unsigned char)id};
    // Ids below 2^24 carry the marker in their (zero) first byte, so a reader
    // can tell an id from a plain integer.
    if (id >= 0 && id < 16777216)
        b[0] = (unsigned char)w->id_marker;
    gco_put_bytes(w, b, 4);
}

void gco_put_point(gco_file_writer *w, const double *xyz)
{
    gco_put_double_array(w, xyz, 3);
}

void gco_put_matrix(gco_file_writer *w, const double *nine)
{
    gco_put_double_array(w, nine, 9);
}

void gco_put_point_list(gco_file_writer *w, int16_t count, const double *points)
{
    gco_put_short(w, count);
    // A negative count is written as it stands, with no coordinates after it.
    gco_put_double_array(w, points, count > 0 ? 3 * count : 0);
}

void gco_put_int_array(gco_file_writer *w, const int32_t *values, int count)
{
    // Setting the status here also keeps the loop below from running, so the null pointer is not
    // read. The count itself is not written: the caller must put it in the file if the reader
    // needs it.
    if (count > 0 && !values && w->status == 0) {
        progress_error("Error - gco dump: a list of %d values is missing\n", count);
        w->status = -1;
    }
    for (int i = 0; i < count && w->status == 0; i++)
        gco_put_int(w, values[i]);
}

void gco_put_double_array(gco_file_writer *w, const double *values, int count)
{
    if (count > 0 && !values && w->status == 0) {
        progress_error("Error - gco dump: a list of %d values is missing\n", count);
        w->status = -1;
    }
    for (int i = 0; i < count && w->status == 0; i++)
        gco_put_double(w, values[i]);
}

int open_gco_file(const char *path, int form, gco_file_writer *w)
{
    // Clearing the writer first leaves its stream null if the open fails, and close_gco_file then
    // just answers -1.
    memset(w, 0, sizeof *w);
    w->form = form == GCO_DUMP_TEXT ? GCO_DUMP_TEXT : GCO_DUMP_BINARY;
    if (w->form == GCO_DUMP_TEXT) {
        // The variable only has to exist; its value is not looked at.
        const char *mode = getenv("QX_APPEND_TO_CONFIRM_FILE") ? "a" : "w";
        w->stream = path ? fopen(path, mode) : nullptr;
        if (!w->stream) {
            progress_direct("Error - failure to open text file for write access\n");
            char line[64 + 4096];
            snprintf(line, sizeof line, "File name %s\n", path ? path : "");
            progress_direct(line);
            return -1;
        }
        w->record_size = GCO_DUMP_TEXT_RECORD;
    } else {
        w->stream = path ? fopen(path, "wb") : nullptr;
        if (!w->stream) {
            progress_error("Error - failure to open binary file for write access\n");
            progress_error("File name %s\n", path ? path : "");
            return -1;
        }
        w->record_size = GCO_DUMP_BINARY_RECORD;
    }
    w->fill = 0;
    w->id_marker = '#';
    // The eight header bytes pass through the record like an item, so in the text form the next
    // item on that line follows them after a comma. The case of the letters tells the two forms
    // apart.
    gco_put_bytes(w, w->form == GCO_DUMP_TEXT ? "QXC GCO " : "qxc gco ", 8);
    if (w->status != 0) {
        progress_error("Error - failure to write file header\n");
        return -1;
    }
    return 0;
}

int close_gco_file(gco_file_writer *w)
{
    if (!w->stream)
        return -1;
    // The last record is still in memory and must go out before the stream is closed. The status
    // is read after this, so the answer covers a failure here as well as one in any earlier item.
    gco_end_record(w);
    int failed = w->status != 0;
    if (fclose(w->stream) != 0) {
        progress_error("Error in close of gco file\n");
        failed = 1;
    }
    w->stream = nullptr;
    return failed ? -1 : 0;
}

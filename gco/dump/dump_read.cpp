// Item readers of the GCO dump file and the file's frame read back: header,
// one envelope per entry (id, header, relations, attributes) and its body.
// The file is read whole and walked once, so reading is linear in its size.
#include "gco/dump/dump_read.h"

#include "frame/log/run_log.h"
#include "gco/dump/dump_file.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

bool text_form(const gco_file_reader *r)
{
    return r->form == GCO_DUMP_TEXT;
}

// Both characters count, so the pair ending a line in some files is simply two separators that
// skip_separators passes in one run.
bool line_end(unsigned char c)
{
    return c == '\n' || c == '\r';
}

// Text form: the separators before an item (line ends, at most one comma,
// line ends again: the comma may end one line or begin the next).
void skip_separators(gco_file_reader *r)
{
    while (r->pos < r->size && line_end(r->data[r->pos]))
        ++r->pos;
    // At most one comma is taken, so an empty item isn't skipped over: in "5,,7" the second comma
    // stays put and text_token then finds no characters and fails.
    if (r->pos < r->size && r->data[r->pos] == ',')
        ++r->pos;
    while (r->pos < r->size && line_end(r->data[r->pos]))
        ++r->pos;
}

// Text form: the characters of one decimal item.
std::string text_token(gco_file_reader *r, const char *what)
{
    skip_separators(r);
    const int64_t start = r->pos;
    while (r->pos < r->size && r->data[r->pos] != ',' && !line_end(r->data[r->pos]))
        ++r->pos;
    // An item of 40 characters is accepted and one of 41 is refused. The position goes back to the
    // item's first character so that the failure is reported there.
    if (r->pos == start || r->pos - start > 40) {
        r->pos = start;
        gco_read_fail(r, what);
        return "";
    }
    return std::string(reinterpret_cast<const char *>(r->data + start), size_t(r->pos - start));
}

// Both limits are inclusive. strtoll signals overflow through errno, which is cleared first
// because the call does not reset it, and a leftover character such as the x in "12x" is caught by
// the end pointer.
long long text_integer(gco_file_reader *r, long long low, long long high, const char *what)
{
    const int64_t start = r->pos;
    const std::string t = text_token(r, what);
    if (r->status != 0)
        return 0;
    char *end = nullptr;
    errno = 0;
    const long long v = strtoll(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) {
        r->pos = start;
        gco_read_fail(r, what);
        return 0;
    }
    return v;
}

// Builds the value with the most significant byte first, whatever the byte order of the machine:
// 00 00 01 2C gives 300. With fewer than width bytes left it fails without moving the position.
uint64_t binary_be(gco_file_reader *r, int width, const char *what)
{
    if (r->status != 0)
        return 0;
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

// Reads a whole file into memory; empty with a message when it cannot.
bool read_whole_file(const char *path, std::vector<unsigned char> &out)
{
    FILE *f = path ? fopen(path, "rb") : nullptr;
    if (!f) {
        progress_error("Error - gco dump %s cannot be opened\n", path ? path : "");
        return false;
    }
    // Sized once for a regular file, so the bytes are held only once.
    if (fseek(f, 0, SEEK_END) == 0) {
        // The size is just a hint for reserve. When seeking fails or the size is not positive, the
        // loop below still reads to the end of the stream.
        const long size = ftell(f);
        if (size > 0)
            out.reserve(size_t(size));
        rewind(f);
    }
    unsigned char chunk[65536];
    size_t n = 0;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error, so the two are told apart here, while the
    // stream is still open.
    const bool ok = ferror(f) == 0;
    fclose(f);
    if (!ok)
        progress_error("Error - gco dump %s cannot be read\n", path);
    return ok;
}

}  // namespace

// The first failure wins: later calls leave its message and position alone. Getters check status
// before reading, which lets callers run a sequence of them and test once. error_at is taken from
// pos, so a caller that wants the start of an item named must put pos back first.
void gco_read_fail(gco_file_reader *r, const char *what)
{
    if (r->status != 0)
        return;
    r->status = -1;
    r->error_at = r->pos;
    snprintf(r->message, sizeof r->message, "%s", what);
}

// Guards an allocation against a count the rest of the file can't hold. With 20 bytes left and 8
// per item, 20 / 8 allows 2, so 3 is refused. Dividing the remainder avoids the overflow that
// multiplying the count could cause. In the text form one character per item is the bound.
int gco_count_fits(gco_file_reader *r, int64_t count, int item_bytes, const char *what)
{
    if (r->status != 0)
        return 0;
    const int64_t each = text_form(r) ? 1 : item_bytes;
    if (count < 0 || (count > 0 && count > (r->size - r->pos) / (each > 0 ? each : 1))) {
        gco_read_fail(r, what);
        return 0;
    }
    return 1;
}

int32_t gco_get_int(gco_file_reader *r)
{
    if (r->status != 0)
        return 0;
    if (text_form(r))
        return int32_t(text_integer(r, INT32_MIN, INT32_MAX, "an integer expected"));
    // The four bytes are taken as a bit pattern, so FF FF FF FF comes back as -1.
    return int32_t(uint32_t(binary_be(r, 4, "an integer cut short")));
}

// A short takes the room of a full integer in the file, four bytes in the binary form; only its
// range is narrower. Item sizes given to gco_get_count must count it as 4.
int16_t gco_get_short(gco_file_reader *r)
{
    const int64_t start = r->pos;
    const int32_t v = gco_get_int(r);
    if (r->status == 0 && (v < INT16_MIN || v > INT16_MAX)) {
        r->pos = start;
        gco_read_fail(r, "a 16-bit value out of range");
        return 0;
    }
    return int16_t(v);
}

// The range is tested before the bytes are exchanged: 0x1234 in the file gives 0x3412. A failed
// read passes through as 0.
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

// The text form holds the character's number, not the character: the letter i stands as 105. The
// binary form holds one byte.
char gco_get_char(gco_file_reader *r)
{
    if (r->status != 0)
        return 0;
    if (text_form(r))
        return char(text_integer(r, -128, 127, "a character value expected"));
    return char(binary_be(r, 1, "a character cut short"));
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
        if (*end != '\0') {
            r->pos = start;
            gco_read_fail(r, "a real value expected");
            return 0.0;
        }
        return v;
    }
    // The eight bytes are gathered into an integer and its bits copied into the double, so 3F F0
    // followed by six zero bytes gives 1.0. A failed read has zero bits and gives 0.0.
    const uint64_t bits = binary_be(r, 8, "a real value cut short");
    double v;
    memcpy(&v, &bits, sizeof v);
    return v;
}

// Returns a malloc block ending in a zero byte, which the caller frees. An empty text is a block
// holding only that byte, so null means a failure and nothing else. The length is checked against
// the rest of the file before the allocation.
char *gco_get_string(gco_file_reader *r)
{
    const int64_t start = r->pos;
    const int32_t length = gco_get_int(r);
    if (r->status != 0)
        return nullptr;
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
        skip_separators(r);
        // Line ends are passed over without counting toward the length, so a text of 100
        // characters broken after 80 comes back in one piece. With length 0 the separator before
        // the text is still consumed: "0,,5" reads as an empty text and then 5.
        int32_t k = 0;
        while (k < length && r->pos < r->size) {
            const unsigned char c = r->data[r->pos++];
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

// In the text form an id must start with '#', which keeps it apart from a plain integer. In the
// binary form the same character may fill the top byte: 0x23000005 gives 5, while a value with
// another top byte is returned unchanged.
int32_t gco_get_id(gco_file_reader *r)
{
    if (r->status != 0)
        return 0;
    if (text_form(r)) {
        skip_separators(r);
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

// Needs no status test, because gco_get_double gives 0.0 once the reader has failed; the remaining
// values are then set to zero. The caller's array must have room for count values.
void gco_get_double_array(gco_file_reader *r, double *values, int count)
{
    for (int i = 0; i < count; ++i)
        values[i] = gco_get_double(r);
}

void gco_get_point(gco_file_reader *r, double *xyz)
{
    gco_get_double_array(r, xyz, 3);
}

void gco_get_matrix(gco_file_reader *r, double *nine)
{
    gco_get_double_array(r, nine, 9);
}

// Consumes the version when it matches. A mismatch fails the reader at the version's own position,
// so a caller can stop on 0 without reporting anything itself.
int gco_get_version(gco_file_reader *r, int32_t want)
{
    const int64_t start = r->pos;
    const int32_t v = gco_get_int(r);
    if (r->status == 0 && v != want) {
        r->pos = start;
        gco_read_fail(r, "a record block of an unknown version");
    }
    return r->status == 0;
}

int gco_peek_int(const gco_file_reader *r, int32_t *value)
{
    if (r->status != 0)
        return 0;
    // Reading happens on a copy, so neither the position nor a failure reaches the caller's
    // reader. When 0 is returned, the value is left as it was.
    gco_file_reader look = *r;
    const int32_t v = gco_get_int(&look);
    if (look.status != 0)
        return 0;
    *value = v;
    return 1;
}

// An absent record leaves no trace in the file, so the next integer decides. A facet block also
// begins with an 8, the length of its magic text, and would pass for a version 8 record, hence the
// second test. absent_record later lets read_entries tell this null from a lack of memory.
int gco_record_follows(gco_file_reader *r, int32_t first)
{
    int32_t v = 0;
    if (gco_peek_int(r, &v) && v == first && !gco_facet_block_next(r))
        return 1;
    if (r->status == 0)
        r->absent_record = 1;
    return 0;
}

// Here absence is written as -1. That integer is consumed when found; any other is left in place
// for the reader that follows.
int gco_get_absent_form(gco_file_reader *r)
{
    int32_t first = 0;
    if (!gco_peek_int(r, &first) || first != -1)
        return 0;
    gco_get_int(r);
    return 1;
}

// The length is tested first, so the text is fetched only for the one length that can match. All
// of this works on copies and moves nothing.
int gco_facet_block_next(const gco_file_reader *r)
{
    int32_t length = 0;
    if (!gco_peek_int(r, &length) || length != 8)
        return 0;
    gco_file_reader look = *r;
    char *magic = gco_get_string(&look);
    const bool ogl = magic && strcmp(magic, "QXL OGL ") == 0;
    free(magic);
    return ogl ? 1 : 0;
}

// Returns -1 for a failure and 0 for an empty list, so callers testing n > 0 cover both.
// item_bytes is the smallest binary size of one item, not the size it has in memory.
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
    // A count of 0 still gets one element, so null is left to mean failure. The zero fill matters
    // to callers that read pointers into the block one by one and may stop halfway.
    void *block = calloc(size_t(count > 0 ? count : 1), size);
    if (!block)
        gco_read_fail(r, "no memory for a record");
    return block;
}

namespace {
// `count` items of `width` bytes in the file, each read by `get`.
template <typename T> T *get_new_items(gco_file_reader *r, int32_t count, int width, T (*get)(gco_file_reader *),
                                       const char *what)
{
    // An empty list gives null without failing the reader, while a negative count fails it.
    // Callers therefore have to look at status, not just at the pointer.
    if (r->status != 0 || count < 1) {
        if (count < 0)
            gco_read_fail(r, what);
        return nullptr;
    }
    T *v = static_cast<T *>(gco_get_new_block(r, count, sizeof(T), width, what));
    for (int32_t i = 0; v && i < count; ++i)
        v[i] = get(r);
    // The loop may run on after a failure, storing zeros without reading. The block is then
    // dropped, so a caller gets a complete array or none.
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

// Keeps count and array in step: an empty list or a failure gives 0 and null, so the record can be
// released or walked without a further test.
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
    // Eight bytes because each position has one integer in either list. The first list stands
    // complete before the second: for a count of 2 the file holds 2, a, b, x, y.
    const int32_t n = gco_get_count(r, 8, what);
    *first = gco_get_new_ints(r, n > 0 ? n : 0, what);
    *second = gco_get_new_ints(r, n > 0 ? n : 0, what);
    if (r->status == 0)
        return n > 0 ? n : 0;
    // One list may have been read and the other not. Both are given up so that the record never
    // holds arrays of different lengths behind one count.
    free(*first);
    free(*second);
    *first = *second = nullptr;
    return 0;
}

namespace {

// The smallest envelope of an entry in the binary form: id, he_id, tg_id,
// the header block, the relations and attributes blocks with no items.
const int k_min_envelope_bytes = 12 + 4 + 1 + 4 + 1 + 4 + 3 + 8 + 8;

void expect_int(gco_file_reader *r, int32_t want, const char *what)
{
    const int64_t start = r->pos;
    const int32_t v = gco_get_int(r);
    if (r->status == 0 && v != want) {
        r->pos = start;
        gco_read_fail(r, what);
    }
}

// The fields go into locals first because C++ does not fix the order in which arguments are
// evaluated; getters called inside the argument list could take the items in the wrong order.
entity_header *get_header_block(gco_file_reader *r)
{
    expect_int(r, 2, "a header block expected");
    const char type = gco_get_char(r);
    const int32_t layer = gco_get_int(r);
    const char realm = gco_get_char(r);
    const int32_t realm_id = gco_get_int(r);
    const char status = gco_get_char(r);
    const char visible = gco_get_char(r);
    const char usage = gco_get_char(r);
    if (r->status != 0)
        return nullptr;
    entity_header *h = create_entity_header(HEADER_FIELDS, int(type), layer, int(realm), int(status),
                                            int(visible), int(usage));
    if (!h) {
        gco_read_fail(r, "no memory for a header");
        return nullptr;
    }
    // realm_id is not among the arguments of create_entity_header, so it is set afterwards.
    h->entity_type = type;
    h->realm_id = realm_id;
    return h;
}

relations *get_relations_block(gco_file_reader *r)
{
    expect_int(r, 10, "a relations block expected");
    const int16_t n = gco_get_short(r);
    // No relations gives null without a failure; get_relations_block has the same result for a
    // failed read, and read_entries tells them apart by status.
    if (r->status != 0 || n == 0)
        return nullptr;
    // One relation takes 9 bytes: 1 for the flag and 4 each for code and value. This also refuses
    // a negative count before it sizes the vector.
    if (!gco_count_fits(r, n, 9, "a relation count beyond the file"))
        return nullptr;
    std::vector<Gco_relation> items(static_cast<size_t>(n));
    for (Gco_relation &it : items) {
        it.flag = gco_get_char(r);
        it.code = gco_get_int(r);
        it.value = gco_get_int(r);
    }
    if (r->status != 0)
        return nullptr;
    relations *list = create_relations(RELATIONS_COPY, int(n), items.data());
    if (!list)
        gco_read_fail(r, "no memory for relations");
    return list;
}

// One attribute item's values, appended to the list as the writer wrote
// them: the view mask and code 2 by their fixed forms, others by type.
void get_attribute_item(gco_file_reader *r, attributes **list)
{
    const char flag = gco_get_char(r);
    const int32_t code = gco_get_int(r);
    char *name = gco_get_string(r);
    const char type = gco_get_char(r);
    const int16_t count = gco_get_short(r);
    // The name is copied and its block freed at once, so the many returns below have nothing to
    // release.
    const std::string held = name ? name : "";
    free(name);
    if (r->status != 0)
        return;
    if (count < 0) {
        gco_read_fail(r, "a negative value count");
        return;
    }
    // Stays -1 until an append succeeds, so a branch that stores nothing ends in the failure at
    // the bottom.
    int made = -1;
    if (code == ATTR_VIEW_VIS_BITMASK) {
        const int32_t n = gco_get_int(r);
        // The mask has n / 8 + 1 bytes, so n = 7 gives 1 byte and n = 8 gives 2. Each one is
        // stored as a full integer, which is why the check counts 4 per byte.
        const int64_t bytes = n >= 0 ? (int64_t(n) + 8) / 8 : 0;
        if (!gco_count_fits(r, bytes, 4, "a view mask beyond the file"))
            return;
        std::vector<signed char> mask(size_t(bytes) + 1, 0);
        for (int64_t k = 0; k < bytes; ++k)
            mask[size_t(k)] = static_cast<signed char>(gco_get_int(r));
        if (r->status != 0)
            return;
        // The item is first appended as two plain integers, and its second value is then replaced
        // by a pointer to a malloc copy of the mask, because the vector ends with this branch. The
        // type letter from the file goes in last.
        const int32_t cells[2] = {n, 0};
        made = append_attribute(list, code, flag, held.c_str(), 'i', 2, cells);
        if (made == 0) {
            void *block = malloc(mask.size());
            Gco_attribute &item = (*list)->items[(*list)->count - 1];
            if (block) {
                memcpy(block, mask.data(), mask.size());
                item.values[1].p = block;
            } else {
                made = -1;
            }
            item.type = type;
        }
    } else if (code == 2) {
        int32_t cells[8];
        double reals[8] = {0};
        // The file holds eight values here whatever count says: reals at positions 2 and 4,
        // integers at the other six. They must all be read to reach the next item.
        for (int k = 0; k < 8; ++k) {
            if (k == 2 || k == 4)
                reals[k] = gco_get_double(r);
            else
                cells[k] = gco_get_int(r);
        }
        if (r->status != 0)
            return;
        // The item is made with count zeros and then overwritten. With a count of 3 only the first
        // three values are kept; beyond eight, the rest remain zero.
        std::vector<int32_t> zeros(size_t(count), 0);
        made = append_attribute(list, code, flag, held.c_str(), 'i', count, zeros.data());
        if (made == 0) {
            Gco_attribute &item = (*list)->items[(*list)->count - 1];
            for (int k = 0; k < 8 && k < count; ++k) {
                if (k == 2 || k == 4)
                    item.values[k].d = reals[k];
                else
                    item.values[k].i = cells[k];
            }
            item.type = type;
        }
    } else {
        if (!gco_count_fits(r, count, type == 'c' ? 1 : type == 't' ? 4 : 4, "a value count beyond the file"))
            return;
        switch (type) {
        case 'c': {
            std::vector<char> v(static_cast<size_t>(count));
            for (char &c : v)
                c = gco_get_char(r);
            if (r->status == 0)
                made = append_attribute(list, code, flag, held.c_str(), type, count, v.data());
            break;
        }
        case 'd':
        case 'f': {
            // Both letters are stored in the file as doubles. For 'f' the values are narrowed
            // afterwards, so the array passed on matches the letter.
            std::vector<double> v(static_cast<size_t>(count));
            for (double &d : v)
                d = gco_get_double(r);
            std::vector<float> f(v.begin(), v.end());
            if (r->status == 0)
                made = append_attribute(list, code, flag, held.c_str(), type, count,
                                        type == 'd' ? static_cast<const void *>(v.data()) : f.data());
            break;
        }
        case 'i': {
            std::vector<int32_t> v(static_cast<size_t>(count));
            for (int32_t &i : v)
                i = gco_get_int(r);
            if (r->status == 0)
                made = append_attribute(list, code, flag, held.c_str(), type, count, v.data());
            break;
        }
        case 's': {
            std::vector<int16_t> v(static_cast<size_t>(count));
            for (int16_t &s : v)
                s = gco_get_short(r);
            if (r->status == 0)
                made = append_attribute(list, code, flag, held.c_str(), type, count, v.data());
            break;
        }
        case 't': {
            std::vector<std::string> texts;
            std::vector<const char *> v;
            for (int k = 0; k < count && r->status == 0; ++k) {
                char *t = gco_get_string(r);
                texts.push_back(t ? t : "");
                free(t);
            }
            // Pointers are taken only after the last text is in. Growing the vector moves its
            // strings, and pointers taken earlier could then dangle.
            for (const std::string &t : texts)
                v.push_back(t.c_str());
            if (r->status == 0)
                made = append_attribute(list, code, flag, held.c_str(), type, count, v.data());
            break;
        }
        default:
            // The writer writes no values for a type letter it does not know.
            made = append_attribute(list, code, flag, held.c_str(), 'i', 0, nullptr);
            // The item is added as an empty integer list and then given its letter, so the unknown
            // type survives without values.
            if (made == 0)
                (*list)->items[(*list)->count - 1].type = type;
            break;
        }
    }
    if (r->status == 0 && made != 0)
        gco_read_fail(r, "an attribute item that cannot be kept");
}

attributes *get_attributes_block(gco_file_reader *r)
{
    expect_int(r, 1, "an attributes block expected");
    const int16_t n = gco_get_short(r);
    if (r->status != 0 || n == 0)
        return nullptr;
    // Fourteen bytes is the smallest item: flag 1, code 4, name length 4, type 1 and count 4, with
    // no name characters and no values.
    if (!gco_count_fits(r, n, 14, "an attribute count beyond the file"))
        return nullptr;
    attributes *list = nullptr;
    for (int i = 0; i < n && r->status == 0; ++i)
        get_attribute_item(r, &list);
    if (r->status != 0 && list)
        free_attributes(&list);
    return list;
}

int read_entries(gco_file_reader *r, gco_block *block, int *unknown, int *facets, ogl_fsurf ***surfaces)
{
    if (r->size < 8) {
        gco_read_fail(r, "no dump header");
        return -1;
    }
    // The case of the eight leading bytes selects the form. It must be settled before the first
    // getter runs, since they all branch on it.
    if (memcmp(r->data, "qxc gco ", 8) == 0) {
        r->form = GCO_DUMP_BINARY;
    } else if (memcmp(r->data, "QXC GCO ", 8) == 0) {
        r->form = GCO_DUMP_TEXT;
    } else {
        gco_read_fail(r, "not a GCO dump file");
        return -1;
    }
    r->pos = 8;
    const int64_t version_at = r->pos;
    const int32_t version = gco_get_int(r);
    if (r->status == 0 && version != GCO_DUMP_VERSION) {
        r->pos = version_at;
        gco_read_fail(r, version > GCO_DUMP_VERSION ? "a newer dump version" : "an unknown dump version");
    }
    const int64_t count_at = r->pos;
    const int32_t count = gco_get_int(r);
    // The factor is not kept, but it must be read to reach the first entry.
    gco_get_double(r);  // the units factor of the writing run
    // Every entry takes at least k_min_envelope_bytes in the binary form and
    // as many characters in the text form.
    if (r->status == 0 && (count <= 0 || count > (r->size - r->pos) / (text_form(r) ? 30 : k_min_envelope_bytes))) {
        // Puts the failure at the count itself. A count of 0 is refused too. In the binary form an
        // entry needs at least 45 bytes, so 100 entries need 4500 after the units factor.
        r->pos = count_at;
        gco_read_fail(r, "an entity count beyond the file");
    }
    if (r->status == 0 && reserve_gco_entries(block, count) != 0)
        gco_read_fail(r, "no memory for the entries");
    for (int32_t i = 0; i < count && r->status == 0; ++i) {
        const int64_t id_at = r->pos;
        const int32_t id = gco_get_id(r);
        // Ids must run 0, 1, 2 and so on without gaps, so a body that was read too short or too
        // long tends to show up here, at the next entry.
        if (r->status == 0 && id != i) {
            r->pos = id_at;
            gco_read_fail(r, "entity ids out of order");
            break;
        }
        const int32_t he_id = gco_get_int(r);
        const int32_t tg_id = gco_get_int(r);
        const int32_t at = add_gco_entry(block);
        if (at < 0) {
            gco_read_fail(r, "no memory for an entry");
            break;
        }
        gco_data *e = &block->gco_data[at];
        // Each part is stored in the entry as soon as it is read. After a failure the partly
        // filled entry belongs to the block, and get_gco_bytes releases it with the rest.
        e->he_id = he_id;
        e->tg_id = tg_id;
        e->header = get_header_block(r);
        e->relations = get_relations_block(r);
        e->attributes = get_attributes_block(r);
        if (r->status != 0 || !e->header)
            break;
        // The cast gives the same number whether plain char is signed or not on the platform. Type
        // 0 has no body, so the next envelope follows directly.
        const int type = static_cast<signed char>(e->header->entity_type);
        if (type == 0)
            continue;
        const gco_body_reader body = gco_body_reader_of(type);
        if (!body) {
            // As the writer does with a type it cannot write.
            e->header->entity_type = 0;
            if (unknown)
                ++*unknown;
            continue;
        }
        // Cleared for each entry; a mark left by an earlier one would hide a body reader that ran
        // out of memory.
        r->absent_record = 0;
        e->entity = body(r);
        if (r->status == 0 && !e->entity && !r->absent_record)
            gco_read_fail(r, "no memory for a record");
    }
    // Line ends after the last entry would otherwise look like the start of a facet block.
    if (text_form(r))
        skip_separators(r);
    if (r->status == 0 && r->pos < r->size) {
        const int m = get_facet_block(r, surfaces);
        if (facets && r->status == 0)
            *facets = m;
    }
    return r->status == 0 ? 0 : -1;
}

}  // namespace

int get_gco_bytes(const unsigned char *data, int64_t size, gco_block *block, int *unknown, int *facets,
                  ogl_fsurf ***surfaces)
{
    if (surfaces)
        *surfaces = nullptr;
    if (unknown)
        *unknown = 0;
    if (facets)
        *facets = -1;
    if (!block)
        return -1;
    gco_file_reader r{};
    r.form = GCO_DUMP_BINARY;
    r.data = data;
    // Null data counts as an empty file, which read_entries refuses for want of a header.
    r.size = data ? size : 0;
    // Entries go to a store of our own first: a file refused half way
    // hands nothing to the caller.
    gco_block read{};
    init_gco_block(&read, block->source_system);
    if (read_entries(&r, &read, unknown, facets, surfaces) != 0) {
        progress_error("Error - gco dump: %s at byte %" PRId64 "\n", r.message, r.error_at);
        free_gco_block(&read);
        // Entries read before the failure may already have raised the counter, so the results are
        // set back to their starting values.
        if (unknown)
            *unknown = 0;
        if (facets)
            *facets = -1;
        return -1;
    }
    // Reached only after a complete read. The caller's old entries are released, and the
    // assignment then hands over the new ones; read must not be freed afterwards, as the block now
    // owns what it points to.
    free_gco_block(block);
    *block = read;
    return 0;
}

int get_gco_file(const char *path, gco_block *block, int *unknown, int *facets, ogl_fsurf ***surfaces)
{
    if (surfaces)
        *surfaces = nullptr;
    std::vector<unsigned char> bytes;
    if (!read_whole_file(path, bytes))
        return -1;
    // The reader walks the bytes through a plain pointer, so the vector has to live until this
    // call returns.
    return get_gco_bytes(bytes.data(), int64_t(bytes.size()), block, unknown, facets, surfaces);
}

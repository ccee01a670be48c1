// Numbered sub-records of DATA records: finding them (with one continuation
// record), reading them (or a part of a held description), identifiers,
// continuation records and the standards records of chain 0.
#include "catia4_read/file/element_access.h"

#include "catia4_read/file/cat_state.h"
#include "frame/log/translator_options.h"

#include <cstdlib>
#include <cstring>

namespace {
// Searches one record for the occurrence-th sub-record numbered number,
// counting on from *found. 0 when found, 1 when not in this record, or a
// read status.
int search_record(int data_offset, int number, int occurrence, int *found, int *offset_out, int *length_out)
{
    int32_t count = 0;
    if (cat_read_half(CAT_BLOCK_DATA, int64_t(data_offset) + 10, &count) != 0)
        return CAT_EA_OUTSIDE;
    int size = 0;
    get_cat_block_data(CAT_BLOCK_DATA, &size);
    int64_t header = int64_t(data_offset) + 16;
    for (int i = 0; i < count; ++i) {
        int32_t kind = 0, dw = 0;
        if (cat_read_half(CAT_BLOCK_DATA, header + 2, &kind) != 0 ||
            cat_read_word(CAT_BLOCK_DATA, header + 4, &dw) != 0)
            return CAT_EA_OUTSIDE;
        int64_t bytes = int64_t(dw) * 8;
        // A header shorter than itself would hold the walk in place.
        if (bytes < 8)
            return 1;
        if (kind == number && ++*found >= occurrence) {
            if (header + bytes > size)
                return CAT_EA_OUTSIDE;
            *offset_out = int(header + 8);
            *length_out = int(bytes - 8);
            return 0;
        }
        header += bytes;
        if (header >= size)
            return 1;
    }
    return 1;
}

int32_t data_address_word(int index_offset)
{
    int32_t word = 0;
    if (cat_read_word(CAT_BLOCK_INDEX, int64_t(index_offset) + 20, &word) != 0)
        return 0;
    return translator_options.kov_full_dra ? word & 0xFFFFFF : word;
}

bool continues(int type, int next)
{
    return (type == 2 && next == -10) || (type == 3 && next == -9) || (type == 103 && next == -8) ||
           ((type == 117 || type == 317) && next == -2);
}

unsigned char *copy_out(const unsigned char *from, int64_t bytes, int *length_out, int *status)
{
    unsigned char *out = static_cast<unsigned char *>(malloc(size_t(bytes > 0 ? bytes : 1)));
    if (!out) {
        *status = CAT_EA_NO_MEMORY;
        return nullptr;
    }
    if (bytes > 0)
        memcpy(out, from, size_t(bytes));
    *length_out = int(bytes);
    *status = 0;
    return out;
}

// A part of the description that the annotation reader holds in memory.
unsigned char *read_held(int number, int *length_out, int *status)
{
    int kind = 0, size = 0, count = 0;
    void *pointer = nullptr;
    get_cat_cur_buffer(&kind, &size, &count, &pointer);
    const unsigned char *held = static_cast<const unsigned char *>(pointer);
    int64_t held_bytes = int64_t(count) * 8;
    // The held description is made of sub-records 160 to 166 only; any
    // other (167 lives with the chain's owner) is not in it.
    if (number < 160 || number > 166) {
        *status = CAT_EA_NOT_FOUND;
        return nullptr;
    }
    int64_t start = 64;
    int64_t length = 0;
    for (int part = 160; part <= number; ++part) {
        int64_t at = 4 * (1 + 2 * int64_t(part - 160));
        if (at + 4 > held_bytes) {
            *status = CAT_EA_OUTSIDE;
            return nullptr;
        }
        const unsigned char *w = held + at;
        int32_t dw = int32_t((uint32_t(w[0]) << 24) | (uint32_t(w[1]) << 16) | (uint32_t(w[2]) << 8) | w[3]);
        if (part < number)
            start += int64_t(dw) * 8;
        else
            length = int64_t(dw) * 8;
    }
    if (length < 0 || start < 0 || start + length > held_bytes) {
        *status = CAT_EA_OUTSIDE;
        return nullptr;
    }
    return copy_out(held + start, length, length_out, status);
}
}  // namespace

int find_cat_sub_record(int data_offset, int number, int occurrence, int *offset_out, int *length_out)
{
    if (data_offset < 0)
        return CAT_EA_NO_BLOCK;
    if (occurrence < 1)
        return CAT_EA_BAD_OCCURRENCE;
    int found = 0;
    int r = search_record(data_offset, number, occurrence, &found, offset_out, length_out);
    if (r <= 0)
        return r;
    int next = get_cat_data_next(data_offset);
    if (next >= 0 && next != data_offset) {
        r = search_record(next, number, occurrence, &found, offset_out, length_out);
        if (r <= 0)
            return r;
    }
    return found == 0 ? CAT_EA_NOT_FOUND : CAT_EA_TOO_FEW;
}

namespace {
// read_cat_sub_record, but a sub-record of at most `capacity` bytes is read
// into `into` instead of memory of its own.
unsigned char *read_sub_record_to(int data_offset, int number, int occurrence, unsigned char *into, int capacity,
                                  int *length_out, int *status)
{
    *length_out = 0;
    int kind = 0, size = 0, count = 0;
    void *pointer = nullptr;
    get_cat_cur_buffer(&kind, &size, &count, &pointer);
    if (kind == 98 && pointer)
        return read_held(number, length_out, status);
    int offset = 0, length = 0;
    *status = find_cat_sub_record(data_offset, number, occurrence, &offset, &length);
    if (*status != 0)
        return nullptr;
    unsigned char *out =
        length <= capacity ? into : static_cast<unsigned char *>(malloc(size_t(length > 0 ? length : 1)));
    if (!out) {
        *status = CAT_EA_NO_MEMORY;
        return nullptr;
    }
    *status = length > 0 ? read_cat_data(offset, length, out) : 0;
    if (*status != 0) {
        if (out != into)
            free(out);
        return nullptr;
    }
    *length_out = length;
    return out;
}
}  // namespace

unsigned char *read_cat_sub_record(int data_offset, int number, int occurrence, int *length_out, int *status)
{
    return read_sub_record_to(data_offset, number, occurrence, nullptr, -1, length_out, status);
}

void read_cat_sub_record_into(const int *data_offset, int capacity, int number, void *buffer, int *status)
{
    int length = 0;
    unsigned char *data = read_cat_sub_record(*data_offset, number, 1, &length, status);
    if (!data)
        return;
    memcpy(buffer, data, size_t(length < capacity ? length : capacity > 0 ? capacity : 0));
    free(data);
}

namespace {
// The last identifier read, by its element, while the blocks it came from
// are unchanged: an element's identifier is asked for twice as it is read
// (its progress line and its name).
struct kept_ident {
    bool kept;
    int element;
    int serial;
    int length;
    int status;
    char text[81];
};
kept_ident last_ident = {false, 0, 0, 0, 0, {0}};

bool reads_held_description(void)
{
    int kind = 0, size = 0, count = 0;
    void *pointer = nullptr;
    get_cat_cur_buffer(&kind, &size, &count, &pointer);
    return kind == 98 && pointer;
}

void read_ident(int element, int *length_out, char *buffer, int *status);
}  // namespace

void read_cat_ident(int, int element, int *length_out, char *buffer, int *status)
{
    kept_ident &k = last_ident;
    const bool from_blocks = !reads_held_description();
    if (from_blocks && k.kept && k.element == element && k.serial == cat_block_content_serial()) {
        *length_out = k.length;
        memcpy(buffer, k.text, size_t(k.length) + 1);
        *status = k.status;
        return;
    }
    read_ident(element, length_out, buffer, status);
    k.kept = from_blocks;
    if (!from_blocks)
        return;
    k.element = element;
    k.serial = cat_block_content_serial();
    k.length = *length_out;
    k.status = *status;
    memcpy(k.text, buffer, size_t(*length_out) + 1);
}

namespace {
void read_ident(int element, int *length_out, char *buffer, int *status)
{
    *length_out = 0;
    buffer[0] = '\0';
    int length = 0;
    // Every element's identifier is read (for its progress line too): one
    // of usual length goes through the stack, not the heap. It is read
    // whole all the same, so that one the file cannot give is refused.
    unsigned char local[256];
    unsigned char *data = element > 0 ? read_sub_record_to(int((int64_t(element) - 1) * 8), 1, 1, local,
                                                           int(sizeof local), &length, status)
                                      : nullptr;
    if (!data) {
        *status = CAT_EA_IDENT_UNREADABLE;
        return;
    }
    int n = length < 80 ? length : 80;
    memcpy(buffer, data, size_t(n));
    buffer[n] = '\0';
    *length_out = n;
    *status = 0;
    if (data != local)
        free(data);
}
}  // namespace

int get_cat_data_next(int data_offset)
{
    int32_t word = 0;
    if (cat_read_word(CAT_BLOCK_DATA, data_offset, &word) != 0 || (word & 0xFFFFFF) <= 0)
        return CAT_EA_NO_BLOCK;
    int entry = ((word & 0xFFFFFF) - 1) * 8;
    int next = find_cat_tagged_ptr(entry, 122, 2);
    if (next < 0 || !continues(get_cat_ent_type_at(entry), get_cat_ent_type_at(next)))
        return CAT_EA_NO_NEXT;
    int32_t p = data_address_word(next);
    if (p <= 0 || int64_t(p - 1) * 8 > INT32_MAX)
        return CAT_EA_NO_NEXT;
    return (p - 1) * 8;
}

namespace {
// The standards record of that subtype on one chain: 0, CAT_EA_OUTSIDE
// for a broken chain, CAT_EA_NO_BLOCK when the chain holds none.
int find_std_record_on_chain(int chain, int subtype, int *data_out)
{
    int head = get_cat_ira(chain);
    if (head < 0 || int64_t(head) * 8 > INT32_MAX)
        return CAT_EA_OUTSIDE;
    int start = head * 8;
    int bound = 0;
    bound = cat_walk_bound();
    int at = start;
    for (int steps = 0; steps <= bound; ++steps) {
        if (get_cat_ent_type_at(at) == -54 && get_cat_ent_subtype_at(at) == subtype) {
            int32_t p = data_address_word(at);
            if (p < 0 || int64_t(p - 1) * 8 > INT32_MAX)
                return CAT_EA_OUTSIDE;
            *data_out = (p - 1) * 8;
            return 0;
        }
        int next = get_cat_chain_next(at);
        if (next < 0)
            return CAT_EA_OUTSIDE;
        if (next == start)
            return CAT_EA_NO_BLOCK;
        at = next;
    }
    // A chain longer than the model's entries never comes back.
    return CAT_EA_NO_BLOCK;
}
}  // namespace

int find_cat_std_record(int subtype, int *data_out)
{
    const int r = find_std_record_on_chain(0, subtype, data_out);
    // Models this system writes keep the drafting standards on chain 2,
    // beside the model standards element; look there when chain 0 has none.
    if (r != CAT_EA_NO_BLOCK || get_cat_ira(2) < 0)
        return r;
    return find_std_record_on_chain(2, subtype, data_out) == 0 ? 0 : r;
}

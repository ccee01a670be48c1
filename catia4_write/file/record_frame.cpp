// Values in the model's form and the DATA record and INDEX entry frames
// that every element builder fills.
#include "catia4_write/file/record_frame.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_write/file/model_file_writer.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The value is swapped in a local and copied out, so out need not be aligned.
void put_cat_word(unsigned char *out, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    write_u32(&v);
    memcpy(out, &v, 4);
}

void put_cat_half(unsigned char *out, int value)
{
    uint16_t v = util_swap_short(static_cast<uint16_t>(value));
    memcpy(out, &v, 2);
}

int32_t get_cat_word(const unsigned char *in)
{
    return util_get_be_int(in);
}

// The cast keeps the result between 0 and 65535: a stored 0x8001 comes back as 32769, not as a
// negative number.
int get_cat_half(const unsigned char *in)
{
    return static_cast<uint16_t>(util_get_be_short(in));
}

// The bytes are put into file order first, and the IBM conversion then works on them in place, so
// the two steps cannot change places.
void put_cat_double(unsigned char *out, double value, int mvs)
{
    memcpy(out, &value, 8);
    util_swap_double(out);
    if (mvs)
        util_ieee_to_ibm(out);
}

double get_cat_double(const unsigned char *in, int mvs)
{
    return mvs ? util_ibm_to_ieee(in) : util_get_ieee_double(in);
}

void put_cat_float(unsigned char *out, double value, int mvs)
{
    // Magnitudes below the smallest normal float are written as 0, so no denormal reaches the file
    // or the IBM conversion.
    float f = std::fabs(value) < double(FLT_MIN) ? 0.0f : static_cast<float>(value);
    memcpy(out, &f, 4);
    util_swap_int_inplace(out);
    if (mvs)
        util_float_to_ibm(out);
}

// The field is exactly width bytes without a terminator: longer text is cut and null text gives
// blanks. Padding comes before the conversion so that the blanks become EBCDIC as well.
void put_cat_text(unsigned char *out, const char *text, int width, int ebcdic)
{
    int n = text ? int(strnlen(text, size_t(width))) : 0;
    if (n > 0)
        memcpy(out, text, size_t(n));
    memset(out + n, ' ', size_t(width - n));
    if (ebcdic)
        util_ebcdic_ascii(reinterpret_cast<char *>(out), width, ASCII_TO_EBCDIC);
}

namespace {
// Claims length bytes at the end of the record. The capacity starts at 256 and doubles: 250 bytes
// used plus 384 more need 634, so it grows to 1024. The buffer may move, so a returned pointer
// holds only until the next append. After one failed allocation every later request gives null,
// which lets builders append without checks and learn of it in cat_rec_end.
unsigned char *room(cat_rec *r, int length)
{
    if (r->failed)
        return nullptr;
    if (r->size + length > r->capacity) {
        int want = r->capacity ? r->capacity : 256;
        while (want < r->size + length)
            want *= 2;
        unsigned char *grown = static_cast<unsigned char *>(realloc(r->bytes, size_t(want)));
        if (!grown) {
            r->failed = 1;
            return nullptr;
        }
        r->bytes = grown;
        r->capacity = want;
    }
    unsigned char *at = r->bytes + r->size;
    r->size += length;
    return at;
}

// Pads the open sub-record to a double word and fills in its length, header included: 8 header
// bytes and 20 of content get 4 bytes of padding and length 4. The length is written through an
// offset because the padding may move the buffer.
void close_sub(cat_rec *r)
{
    if (r->sub_start < 0 || r->failed)
        return;
    int pad = (8 - (r->size - r->sub_start) % 8) % 8;
    cat_rec_zeros(r, pad);
    if (!r->failed)
        put_cat_word(r->bytes + r->sub_start + 4, (r->size - r->sub_start) / 8);
    r->sub_start = -1;
}
}  // namespace

// Writes the 16-byte record header. The length at byte 4 and the sub-record count at byte 10 are
// zero until cat_rec_end knows them.
void cat_rec_begin(cat_rec *r, int mvs, int32_t index_addr, int kind, int32_t serial)
{
    *r = cat_rec{nullptr, 0, 0, 0, -1, mvs, 0};
    cat_rec_word(r, index_addr);
    cat_rec_word(r, 0);
    cat_rec_half(r, kind);
    cat_rec_half(r, 0);
    cat_rec_word(r, serial);
}

// Opening a sub-record closes the one before it. Numbers run from 1 in order of opening, and the
// length word stays 0 until close_sub fills it in.
void cat_rec_sub(cat_rec *r, int kind)
{
    close_sub(r);
    if (r->failed)
        return;
    r->sub_start = r->size;
    r->subs += 1;
    cat_rec_half(r, r->subs);
    cat_rec_half(r, kind);
    cat_rec_word(r, 0);
}

void cat_rec_word(cat_rec *r, int32_t value)
{
    if (unsigned char *p = room(r, 4))
        put_cat_word(p, value);
}

void cat_rec_half(cat_rec *r, int value)
{
    if (unsigned char *p = room(r, 2))
        put_cat_half(p, value);
}

void cat_rec_byte(cat_rec *r, int value)
{
    if (unsigned char *p = room(r, 1))
        *p = static_cast<unsigned char>(value);
}

void cat_rec_double(cat_rec *r, double value)
{
    if (unsigned char *p = room(r, 8))
        put_cat_double(p, value, r->mvs);
}

void cat_rec_native_doubles(cat_rec *r, const unsigned char *native, int count)
{
    unsigned char *p = count > 0 ? room(r, 8 * count) : nullptr;
    if (!p)
        return;
    for (int k = 0; k < count; ++k) {
        double value;
        // Copied through a local because the source bytes may not be aligned for a double.
        memcpy(&value, native + 8 * k, 8);
        put_cat_double(p + 8 * k, value, r->mvs);
    }
}

// Only a hint to save later growth: if the allocation fails the record is not marked failed, and
// room tries again when the space is needed.
void cat_rec_reserve(cat_rec *r, int bytes)
{
    if (r->failed || bytes <= r->capacity)
        return;
    if (unsigned char *grown = static_cast<unsigned char *>(realloc(r->bytes, size_t(bytes)))) {
        r->bytes = grown;
        r->capacity = bytes;
    }
}

void cat_rec_float(cat_rec *r, double value)
{
    if (unsigned char *p = room(r, 4))
        put_cat_float(p, value, r->mvs);
}

void cat_rec_text(cat_rec *r, const char *text, int width)
{
    if (unsigned char *p = room(r, width))
        put_cat_text(p, text, width, r->mvs);
}

void cat_rec_ascii(cat_rec *r, const char *text, int width)
{
    if (unsigned char *p = room(r, width))
        put_cat_text(p, text, width, 0);
}

void cat_rec_bytes(cat_rec *r, const void *bytes, int length)
{
    if (unsigned char *p = room(r, length))
        memcpy(p, bytes, size_t(length));
}

void cat_rec_zeros(cat_rec *r, int length)
{
    if (unsigned char *p = room(r, length))
        memset(p, 0, size_t(length));
}

// On success the caller owns the heap record and r is emptied. On failure the buffer is freed, 1
// is returned, and record and size are left unset. The division by 8 is exact, since the header is
// 16 bytes and every closed sub-record is padded.
int cat_rec_end(cat_rec *r, unsigned char **record, int *size)
{
    close_sub(r);
    if (r->failed) {
        cat_rec_free(r);
        return 1;
    }
    put_cat_word(r->bytes + 4, r->size / 8);
    put_cat_half(r->bytes + 10, r->subs);
    *record = r->bytes;
    *size = r->size;
    r->bytes = nullptr;
    r->size = r->capacity = 0;
    return 0;
}

void cat_rec_free(cat_rec *r)
{
    free(r->bytes);
    r->bytes = nullptr;
    r->size = r->capacity = 0;
}

// Returns the byte offset of the first sub-record of this kind, or -1. The walk starts after the
// 16-byte header and moves on by each stored length, so a length of 2 leads from offset 16 to 32.
int find_cat_sub_record(const unsigned char *record, int size, int kind)
{
    if (!record || size < 16)
        return -1;
    int count = get_cat_half(record + 10);
    int at = 16;
    for (int i = 0; i < count && at + 8 <= size; ++i) {
        if (get_cat_half(record + at + 2) == kind)
            return at;
        int32_t length = get_cat_word(record + at + 4);
        // A length of zero or less would keep the walk in place or send it backwards.
        if (length <= 0)
            return -1;
        at += length * 8;
    }
    return -1;
}

unsigned char *build_cat_index_frame(const cat_index_fields *f, int *dw)
{
    // 40 fixed bytes plus 4 for each pointer, rounded up to double words: no pointer gives 5, and
    // one or two give 6. The fixed links of the initial elements rest on these lengths.
    int bytes = 40 + 4 * f->pointer_count;
    int length = (bytes + 7) / 8;
    // calloc leaves the bytes not set below, such as 8, 9 and 11, and the padding after an odd
    // pointer at zero. The caller frees the entry; dw is set only on success.
    unsigned char *e = static_cast<unsigned char *>(calloc(size_t(length), 8));
    if (!e)
        return nullptr;
    put_cat_half(e, length);
    put_cat_half(e + 2, 191);
    e[4] = static_cast<unsigned char>(f->type);
    e[5] = static_cast<unsigned char>(f->subtype);
    put_cat_half(e + 6, f->view_number);
    e[10] = static_cast<unsigned char>(f->layer);
    e[12] = static_cast<unsigned char>(f->flags);
    e[13] = static_cast<unsigned char>(f->colour_byte);
    e[14] = static_cast<unsigned char>(f->thickness_class);
    e[15] = static_cast<unsigned char>(f->line_byte);
    // The top byte is always 1, and the DATA length in double words takes the low 24 bits.
    put_cat_word(e + 16, 0x01000000 | (f->data_dw & 0xFFFFFF));
    put_cat_word(e + 20, f->data_addr);
    put_cat_word(e + 24, f->previous_link);
    put_cat_word(e + 28, f->next_link);
    put_cat_half(e + 32, f->pointer_count);
    put_cat_word(e + 36, f->own_addr);
    for (int i = 0; i < f->pointer_count; ++i)
        put_cat_word(e + 40 + 4 * i, f->pointers[i]);
    *dw = length;
    return e;
}

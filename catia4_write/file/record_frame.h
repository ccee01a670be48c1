// The frame every element record is built in: a DATA record (16-byte header
// of INDEX address, length in dw, kind half-word, sub-record count and
// running counter, then sub-records of an 8-byte header and whole double
// words of body) and an INDEX entry (5 dw plus tagged pointers), with the
// values in the model's form: big-endian integers, doubles and floats in
// IEEE or IBM form, texts in ASCII or EBCDIC.
#ifndef QX_CATIA4_WRITE_ELEMENTS_RECORD_FRAME_H
#define QX_CATIA4_WRITE_ELEMENTS_RECORD_FRAME_H

#include <cstdint>

// Values into bytes, big-endian.
void put_cat_word(unsigned char *out, int32_t value);
void put_cat_half(unsigned char *out, int value);
int32_t get_cat_word(const unsigned char *in);
int get_cat_half(const unsigned char *in);
// A double in the model's form (IBM hexadecimal when mvs is set).
void put_cat_double(unsigned char *out, double value, int mvs);
double get_cat_double(const unsigned char *in, int mvs);
// A float in the model's form; magnitudes below the smallest normal single
// are written as 0.
void put_cat_float(unsigned char *out, double value, int mvs);
// Text blank-padded to width, converted to EBCDIC when ebcdic is set.
void put_cat_text(unsigned char *out, const char *text, int width, int ebcdic);

// A DATA record under construction. Every append checks room; a record
// that could not grow is marked failed and cat_rec_end answers 1.
struct cat_rec {
    unsigned char *bytes;
    int size;
    int capacity;
    int subs;       // sub-records begun
    int sub_start;  // byte offset of the open sub-record, -1 none
    int mvs;
    int failed;
};

void cat_rec_begin(cat_rec *r, int mvs, int32_t index_addr, int kind, int32_t serial);
// Closes the open sub-record (padding it to whole dw) and opens the next.
void cat_rec_sub(cat_rec *r, int kind);
void cat_rec_word(cat_rec *r, int32_t value);
void cat_rec_half(cat_rec *r, int value);
void cat_rec_byte(cat_rec *r, int value);
void cat_rec_double(cat_rec *r, double value);
// count doubles held in this machine's order at native (any alignment),
// each as cat_rec_double writes it.
void cat_rec_native_doubles(cat_rec *r, const unsigned char *native, int count);
// Room for bytes in all made at once, for a record whose size is known
// near enough; a record that cannot have it grows as it goes.
void cat_rec_reserve(cat_rec *r, int bytes);
void cat_rec_float(cat_rec *r, double value);
// Text in the identifier set of the model (ASCII, or EBCDIC in an MVS model).
void cat_rec_text(cat_rec *r, const char *text, int width);
// Text as given, ASCII in both forms.
void cat_rec_ascii(cat_rec *r, const char *text, int width);
void cat_rec_bytes(cat_rec *r, const void *bytes, int length);
void cat_rec_zeros(cat_rec *r, int length);
// Closes the record: lengths and count filled in; hands out the heap block
// and its size. 0, or 1 when memory ran out (nothing handed out).
int cat_rec_end(cat_rec *r, unsigned char **record, int *size);
void cat_rec_free(cat_rec *r);

// Walks the sub-records of a DATA record in memory, at most as many as its
// count says and never past size: the byte offset of the first of the given
// kind, or -1.
int find_cat_sub_record(const unsigned char *record, int size, int kind);

// INDEX entry fields.
struct cat_index_fields {
    int type, subtype, view_number;
    int layer, flags, colour_byte, thickness_class, line_byte;
    int32_t data_dw, data_addr, own_addr;
    int32_t previous_link, next_link;
    int pointer_count;
    const int32_t *pointers;  // pointer_count tagged pointers, as words
};
// new: the entry, 5 dw plus its pointers rounded up to whole dw; null when
// memory runs out. Its length goes to *dw.
unsigned char *build_cat_index_frame(const cat_index_fields *f, int *dw);

#endif

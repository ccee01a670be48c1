// Annotation text elements: the six bodies, the DATA record and the INDEX
// entry, and their creation in the current view.
#include "catia4_write/elements/annotation_elements.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/elements/element_status.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
// A body being filled front to back.
struct ann_body {
    // The helpers advance at by exactly what they write and check no bound, so the values a
    // builder lists must add up to the size it asked new_body for.
    unsigned char *b;
    int at;
    int mvs;
    void halves(std::initializer_list<int> values)
    {
        for (int v : values) {
            put_cat_half(b + at, v);
            at += 2;
        }
    }
    void doubles(std::initializer_list<double> values)
    {
        for (double v : values) {
            put_cat_double(b + at, v, mvs);
            at += 8;
        }
    }
    void floats(std::initializer_list<double> values)
    {
        for (double v : values) {
            put_cat_float(b + at, v, mvs);
            at += 4;
        }
    }
    void blanks(int n)
    {
        put_cat_text(b + at, "", n, mvs);
        at += n;
    }
};

// The block comes zeroed, so bytes a builder never fills, such as the padding after a text, are
// written as zeros. The caller owns the block; on failure *out is null and neither the size nor
// the body is set.
int new_body(const cat_write_state *ws, int size, ann_body *body, unsigned char **out, int *out_size)
{
    *out = static_cast<unsigned char *>(calloc(1, size_t(size)));
    if (!*out)
        return -1;
    *out_size = size;
    *body = ann_body{*out, 0, ws->opts.mvs_model};
    return 0;
}

// Millimetres in model units.
double ann_mm(const cat_write_state *ws, double mm)
{
    // units is the number of millimetres in one model unit: with 2.0, 5 mm becomes 2.5. Zero or a
    // negative value counts as unset and leaves the millimetres as they are, which also avoids a
    // division by zero.
    return ws->units > 0.0 ? mm / ws->units : mm;
}
}  // namespace

int build_cat_ann_position(const cat_write_state *ws, double angle, const double position[2], unsigned char **body,
                           int *size)
{
    ann_body b;
    if (new_body(ws, 48, &b, body, size) != 0)
        return -1;
    // Twelve half-words take 24 bytes, so the three doubles start on a double-word boundary and
    // end exactly at byte 48.
    b.halves({1, 268, 2305, 257, 5378, 513, 257, 257, 257, 257, 1, 257});
    // The text's angle, in radians as in the format, where readers of the
    // annotation take it.
    b.doubles({angle * CAT_ANN_PI / 180.0, position[0], position[1]});
    return 0;
}

int build_cat_ann_format(const cat_write_state *ws, double angle, unsigned char **body, int *size)
{
    ann_body b;
    if (new_body(ws, 120, &b, body, size) != 0)
        return -1;
    const double five = ann_mm(ws, 5.0);
    // The layout adds up to 120 bytes: 16 of half-words, 56 of doubles, 28 of floats and 20 of
    // half-words. A value added to one list has to be matched in the size above.
    b.halves({7, 0, 7, 0, 1, 14, 0, 1});
    // The stored angle keeps the ten digits of pi that CATIA's own
    // annotations are written with.
    b.doubles({1.0, five, 0.0, five, 0.0, 0.0, angle * CAT_ANN_PI / 180.0});
    b.floats({ann_mm(ws, 1.0), ann_mm(ws, 2.0), ann_mm(ws, 2.0), ann_mm(ws, 2.0), five, 0.0, ann_mm(ws, 0.2)});
    // The justification code and the writing rule are added into the low bytes of half-words whose
    // high bytes are 2 and 1. Code 5 gives 517, or 0x0205; a code above 255 would spill into the
    // high byte.
    b.halves({0, 257, 258, 257, 1281, 512 + ws->text_just_code, 1026, 256 + ws->text_writing_rule, 0, 0});
    return 0;
}

int build_cat_ann_sr162(const cat_write_state *ws, unsigned char **body, int *size)
{
    ann_body b;
    if (new_body(ws, 8, &b, body, size) != 0)
        return -1;
    b.halves({512, 0});
    b.blanks(4);
    return 0;
}

int build_cat_ann_sr164(const cat_write_state *ws, unsigned char **body, int *size)
{
    ann_body b;
    if (new_body(ws, 8, &b, body, size) != 0)
        return -1;
    b.halves({513, 0, 0});
    b.blanks(2);
    return 0;
}

// The fixed part is 44 bytes: 8 of half-words, 16 of floats and 20 of half-words. The characters
// follow directly, and their count n stands twice in the second group of half-words.
int build_cat_ann_text(const cat_write_state *ws, int n, const char *chars, int font_kind, double font_ratio,
                       unsigned char **body, int *size)
{
    if (n < 0)
        n = 0;
    const int text_end = 44 + n;
    ann_body b;
    // The text is padded to a whole double word, and font kind 2 gets 8 bytes more for the ratio.
    // With n = 10 the text ends at 54, so the body is 56 bytes, or 64 with the ratio.
    if (new_body(ws, (text_end + 7) / 8 * 8 + (font_kind == 2 ? 8 : 0), &b, body, size) != 0)
        return -1;
    b.halves({513, 1, 0, 259});
    b.floats({ann_mm(ws, 3.5), ann_mm(ws, 1.4), 1.0, 1.0});
    b.halves({n, 1, 2311, font_kind == 2 ? 1291 : 1281, 0, 0, 0, 0, 0, n});
    if (n > 0) {
        // The conversion to EBCDIC works on the copy inside the body, so the caller's characters
        // stay unchanged.
        memcpy(b.b + 44, chars, size_t(n));
        if (ws->opts.mvs_model)
            util_ebcdic_ascii(reinterpret_cast<char *>(b.b + 44), n, ASCII_TO_EBCDIC);
    }
    // The ratio stands 4 bytes past the text end rounded up to a full word. For n = 10 that is 56
    // + 4 = 60, the last word of the 64-byte body; for n = 5 it is 56, and the last 4 bytes stay
    // zero.
    if (font_kind == 2)
        put_cat_float(b.b + (text_end + 3) / 4 * 4 + 4, font_ratio, ws->opts.mvs_model);
    return 0;
}

int build_cat_ann_sr166(const cat_write_state *ws, unsigned char **body, int *size)
{
    ann_body b;
    if (new_body(ws, 48, &b, body, size) != 0)
        return -1;
    // Fourteen half-words, one float at byte 28 and eight half-words make up the 48 bytes.
    b.halves({513, 3, 257, 0, 0, 9984, 6913, 2, 1, 4608, 18177, 3, 0, 0});
    b.floats({ann_mm(ws, -4.9)});
    b.halves({2, 1280, 20224, 1, 0, 0, 0, 0});
    return 0;
}

int build_cat_ann_bodies(const cat_write_state *ws, double angle, const double position[2], int n, const char *chars,
                         cat_ann_bodies *out)
{
    *out = cat_ann_bodies{};
    // Clearing the whole structure beforehand lets the failure path release it after any step,
    // since bodies not yet built are null pointers.
    int r = build_cat_ann_position(ws, angle, position, &out->body[CAT_ANN_POSITION], &out->size[CAT_ANN_POSITION]);
    if (r == 0)
        r = build_cat_ann_format(ws, angle, &out->body[CAT_ANN_FORMAT], &out->size[CAT_ANN_FORMAT]);
    if (r == 0)
        r = build_cat_ann_sr162(ws, &out->body[CAT_ANN_FIXED1], &out->size[CAT_ANN_FIXED1]);
    if (r == 0)
        r = build_cat_ann_sr164(ws, &out->body[CAT_ANN_FIXED2], &out->size[CAT_ANN_FIXED2]);
    if (r == 0)
        r = build_cat_ann_text(ws, n, chars, ws->ann_font_kind, ws->ann_font_ratio, &out->body[CAT_ANN_TEXT],
                               &out->size[CAT_ANN_TEXT]);
    if (r == 0)
        r = build_cat_ann_sr166(ws, &out->body[CAT_ANN_TRAILER], &out->size[CAT_ANN_TRAILER]);
    if (r != 0)
        free_cat_ann_bodies(out);
    return r;
}

// Pointers and sizes are reset after the release, so a second call on the same structure does no
// harm.
void free_cat_ann_bodies(cat_ann_bodies *b)
{
    for (int k = 0; k < CAT_ANN_BODIES; ++k) {
        free(b->body[k]);
        b->body[k] = nullptr;
        b->size[k] = 0;
    }
}

int build_cat_ann_rec(cat_write_state *ws, const cat_ann_bodies *b, unsigned char **record, int *size)
{
    // The sub-record numbers pair with the bodies by position, so this list has to keep the order
    // of the CAT_ANN_ enum. The numbers are not consecutive: 163 is left out.
    static const int kinds[CAT_ANN_BODIES] = {160, 161, 162, 164, 165, 166};
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 32769, ws->rec_serial);
    for (int k = 0; k < CAT_ANN_BODIES; ++k) {
        cat_rec_sub(&r, kinds[k]);
        cat_rec_bytes(&r, b->body[k], b->size[k]);
    }
    // The serial number moves on before the record is closed, so it is used up even when
    // cat_rec_end fails.
    ws->rec_serial += 1;
    return cat_rec_end(&r, record, size) == 0 ? 0 : -1;
}

int build_cat_ann_index(cat_write_state *ws, unsigned char **entry, int data_size, int view_plane, int *element)
{
    cat_index_fields f = cat_element_entry_fields(ws, 98, 1, data_size);
    f.view_number = view_plane;
    f.thickness_class = 2;
    f.line_byte = 0;
    f.pointer_count = 2;
    // The pointer word holds 0x7A in its top byte and the low 24 bits of the entry's own address
    // below: address 0x1234 gives 0x7A001234.
    const int32_t self = int32_t(0x7A000000u | uint32_t(f.own_addr & 0xFFFFFF));
    const int32_t pointers[2] = {self, self};
    f.pointers = pointers;
    int dw = 0;
    *entry = build_cat_index_frame(&f, &dw);
    if (!*entry)
        return -1;
    *element = f.data_addr;
    // The chain is touched only once the entry exists. If this step fails, *entry and *element are
    // already set, and the entry still belongs to the caller.
    return add_cat_chain_ptr(ws, 1, f.own_addr);
}

void cat_create_annotation(cat_write_state *ws, int *, const double *angle, const double position[2], const int *length,
                           const char *chars, int *element, int *ier)
{
    *ier = CAT_ELEMENT_FAILED;
    // The result was set to failed beforehand, so each early return reports failure. A text of 0
    // or 133 characters is refused, not shortened, before anything is allocated.
    const int n = *length;
    if (n < 1 || n > CAT_ANN_MAX_CHARS)
        return;
    cat_ann_bodies bodies;
    if (build_cat_ann_bodies(ws, *angle, position, n, chars, &bodies) != 0)
        return;
    unsigned char *record = nullptr, *entry = nullptr;
    int size = 0, id = 0;
    int r = build_cat_ann_rec(ws, &bodies, &record, &size);
    // The bodies are needed only until the record is closed, so they are released here whether or
    // not that worked. The entry comes after the record because it needs the record's size.
    free_cat_ann_bodies(&bodies);
    if (r == 0)
        r = build_cat_ann_index(ws, &entry, size, ws->cur_view_number, &id);
    if (append_cat_element(ws, r, record, entry) != 0)
        return;
    *element = id;
    *ier = 0;
}

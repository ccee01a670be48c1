// The 2D symbol writer: curve graphic records and the symbol's definition
// and occurrence.
#include "catia4_write/entities/symbol_writer.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/elements/element_status.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/entities/symbol_services.h"

#include <cstdlib>
#include <cstring>

namespace {
enum { CURVE_HEAD = 32, SEGMENT_HEAD = 8 };

// Copying the bytes avoids any demand on alignment. The value is signed, so a stored count above
// 32767 reads as negative and is refused by the size check.
int host_half(const unsigned char *b)
{
    int16_t v;
    memcpy(&v, b, 2);
    return v;
}

double host_double(const unsigned char *b)
{
    double v;
    memcpy(&v, b, 8);
    return v;
}

float host_float(const unsigned char *b)
{
    float v;
    memcpy(&v, b, 4);
    return v;
}

// The sum of the segment lengths in dw of a host-order 2D curve buffer, or
// -1 when its segment count or a segment head does not fit its size.
int curve_segments_dw(const unsigned char *curve, int size)
{
    if (!curve || size < CURVE_HEAD)
        return -1;
    const int count = host_half(curve + 24);
    if (count < 0)
        return -1;
    int at = CURVE_HEAD;
    for (int j = 0; j < count; ++j) {
        // The head must lie inside the buffer before its two counts are read.
        if (at + SEGMENT_HEAD > size)
            return -1;
        const int dw = host_half(curve + at), k = host_half(curve + at + 2);
        // A segment is one word of head, k coefficients each for x and y, and two words for the
        // four box floats: k = 4 gives 11 words, or 88 bytes. As k is at least 1, the walk always
        // moves forward.
        if (k < 1 || dw != 2 * k + 3 || at + 8 * dw > size)
            return -1;
        at += 8 * dw;
    }
    return (at - CURVE_HEAD) / 8;
}

// Copies the host-order buffer into out in the model's form.
void put_model_curve(const unsigned char *curve, unsigned char *out, int mvs)
{
    // Nothing is checked against the size here, so the buffer must have passed curve_segments_dw
    // first. Halves, doubles and floats are converted each by their own routine, which a plain
    // copy of the bytes would not do.
    for (int h : {0, 2, 4, 6, 24, 26, 28, 30})
        put_cat_half(out + h, host_half(curve + h));
    put_cat_double(out + 8, host_double(curve + 8), mvs);
    put_cat_double(out + 16, host_double(curve + 16), mvs);
    const int count = host_half(curve + 24);
    int at = CURVE_HEAD;
    for (int j = 0; j < count; ++j) {
        const int k = host_half(curve + at + 2);
        for (int h = 0; h < 8; h += 2)
            put_cat_half(out + at + h, host_half(curve + at + h));
        int p = at + SEGMENT_HEAD;
        for (int c = 0; c < 2 * k; ++c, p += 8)
            put_cat_double(out + p, host_double(curve + p), mvs);
        for (int f = 0; f < 4; ++f, p += 4)
            put_cat_float(out + p, host_float(curve + p), mvs);
        // After the floats p stands at the next segment's head.
        at = p;
    }
}
}  // namespace

void add_nfig_curve(cat_write_state *ws, unsigned char *curve, int size, int thickness, int line_type, int layer,
                    int colour, nfig_buffer *buffer, int *status)
{
    // The layout is checked before the characteristics routine touches the buffer, and that
    // routine runs before the copy so that the record carries its counts and boxes.
    const int n = curve_segments_dw(curve, size);
    if (n < 0 || calc_crv_characteristics_2d(ws, curve) != 0) {
        *status = CAT_ELEMENT_FAILED;
        return;
    }
    // The 40 bytes are the record head and the curve head, 8 + 32; one segment of 11 words makes
    // 128 bytes, passed below as 16 words.
    unsigned char *at = grow_nfig_buffer(buffer, 40 + 8 * n);
    if (!at) {
        *status = CAT_SYMBOL_NO_MEMORY;
        return;
    }
    put_nfig_head(at, n + 5, NFIG_CURVE, 0, layer, nfig_colour_code(colour), thickness, nfig_line_code(line_type));
    put_model_curve(curve, at + 8, ws->opts.mvs_model);
    *status = 0;
}

int make_cat_symbol_name(const cat_write_state *ws, int count, char *out)
{
    const int length = count < 10000 ? 8 : 16;
    make_cat_ident(ws, "SYM ", count, out, length);
    return length;
}

void wr_symbol_catia(cat_write_state *ws, double centre_x, double centre_y, double radius, const nfig_buffer *buffer,
                     int colour, int *symbol_id, char **name, int *status)
{
    int32_t &counter = ws->ident_counters[CAT_ID_SYM];
    // The counter starts at 1 with each model: the first symbol is SYM0.
    const int count = counter - 1;
    // Raised before any return, so a symbol that fails does not leave its number to the next one.
    counter += 1;
    *name = nullptr;
    *symbol_id = 0;
    ws->cur_colour = colour >= 0 && colour < CAT_COLOURS ? colour : 0;
    char ident[17];
    const int length = make_cat_symbol_name(ws, count, ident);
    *name = static_cast<char *>(malloc(size_t(length) + 1));
    if (!*name) {
        *status = CAT_SYMBOL_NO_NAME;
        return;
    }
    memcpy(*name, ident, size_t(length) + 1);
    // Converted in place only after the caller's copy is taken: the record gets EBCDIC, the caller
    // keeps ASCII.
    if (ws->opts.mvs_model)
        util_ebcdic_ascii(ident, length, ASCII_TO_EBCDIC);

    unsigned char *record = nullptr, *entry = nullptr;
    int size = 0, element = 0;
    int32_t definition = 0;
    const int entries = buffer ? int(buffer->size()) : 0;
    int r = build_cat_symbol_def_rec(ws, length, ident, entries, entries > 0 ? buffer->data() : nullptr, centre_x,
                                     centre_y, radius, &record, &size);
    if (r == 0)
        r = build_cat_symbol_def_index(ws, &entry, size, 0, &definition, &element);
    // Called even after a failed build, with r handed on beside the two pointers.
    if (append_cat_element(ws, r, record, entry) != 0) {
        // An occurrence of a definition that is not there would place
        // nothing: leave it out.
        *status = CAT_ELEMENT_FAILED;
        return;
    }
    *symbol_id = element;

    // Cleared so that a failed occurrence build cannot hand the definition's pointers on a second
    // time.
    record = entry = nullptr;
    int occurrence = 0;
    r = build_cat_symbol_occ_rec(ws, &record, &size);
    if (r == 0)
        r = build_cat_symbol_occ_index(ws, &entry, size, ws->cur_view_number, definition, &occurrence);
    *status = append_cat_element(ws, r, record, entry) == 0 ? 0 : CAT_ELEMENT_FAILED;
}

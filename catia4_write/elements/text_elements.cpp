// Text elements: the point element that carries a text, its text
// sub-record, and the graphism walk.
#include "catia4_write/elements/text_elements.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// The angle extension's font name: ASCII in both forms.
const char k_angle_font[9] = "DSDC    ";

void put_doubles(unsigned char *out, const double *values, int count, int mvs)
{
    for (int i = 0; i < count; ++i)
        put_cat_double(out + 8 * i, values[i], mvs);
}
}  // namespace

int cat_text_angle_degrees(double angle)
{
    // An angle that reached whole degrees through radians (90 as 89.99...)
    // is that whole degree; any other is truncated toward zero.
    double near = std::round(angle);
    // The tolerance grows with the angle: near 90 it is 9.1e-8, so 89.99999999 gives 90 while
    // 89.9999 truncates to 89. An angle of -0.5 fails the test and truncates to 0.
    if (std::fabs(angle - near) < 1e-9 * (1.0 + std::fabs(near)))
        return int(near);
    return int(std::trunc(angle));
}

int cat_text_subrec_size(int nchars, int angle_mode)
{
    // The 56 bytes are 48 of fixed fields and the first 8 characters; each further 8 begun add a
    // double word. The 64 bytes are 8 of codes, 8 of font name and six doubles. Nine characters
    // take 64 bytes, or 128 with the angle.
    return 56 + 8 * ((nchars - 1) / 8) + (angle_mode ? 64 : 0);
}

int add_cat_text_subrec(const cat_write_state *ws, int nchars, const char *chars, const double *anchor, int size_code,
                        int, unsigned char **record, int *size)
{
    return add_cat_text_subrec_form(ws, ws->opts.text_angle, nchars, chars, anchor, size_code, record, size);
}

int add_cat_text_subrec_form(const cat_write_state *ws, int angle_form, int nchars, const char *chars,
                             const double *anchor, int size_code, unsigned char **record, int *size)
{
    const int mvs = ws->opts.mvs_model, angle_mode = angle_form ? 1 : 0;
    const int q = (nchars - 1) / 8;
    const int add = cat_text_subrec_size(nchars, angle_mode);
    // When realloc fails, the old block stays valid and *record and *size are untouched, so the
    // caller still owns and frees it.
    unsigned char *grown = static_cast<unsigned char *>(realloc(*record, size_t(*size + add)));
    if (!grown)
        return 1;
    *record = grown;
    unsigned char *s = grown + *size;
    memset(s, 0, size_t(add));
    const int subs = get_cat_half(grown + 10);
    // Length of the whole sub-record in double words, its 8-byte head included; it must agree with
    // cat_text_subrec_size. Nine characters with the angle: q = 1, length 16, 128 bytes.
    const int length = q + (angle_mode ? 15 : 7);
    put_cat_half(s, subs + 1);
    put_cat_half(s + 2, 4);
    put_cat_word(s + 4, length);
    put_cat_half(s + 8, 1);
    put_cat_half(s + 10, length - 1);
    s[12] = 0x67;
    s[13] = 0;
    s[14] = 2;
    s[15] = static_cast<unsigned char>((size_code * 8) & 0xFF);
    put_doubles(s + 16, anchor, 3, mvs);
    put_cat_word(s + 40, nchars);
    put_cat_half(s + 44, 0);
    // The mask keeps the low 16 bits, so -90 is stored as 0xFFA6. Without the angle anchor[3] is
    // not read, as the array may then hold only 3 doubles.
    put_cat_half(s + 46, angle_mode ? cat_text_angle_degrees(anchor[3]) & 0xFFFF : 0);
    memcpy(s + 48, chars, size_t(nchars));
    // Only the nchars characters in the record are converted; the caller's text and the zero bytes
    // that fill the last double word stay as they are.
    if (mvs)
        util_ebcdic_ascii(reinterpret_cast<char *>(s + 48), nchars, ASCII_TO_EBCDIC);
    if (angle_mode) {
        // The extension starts after the characters rounded up to whole double words.
        unsigned char *x = s + 48 + 8 * (q + 1);
        x[1] = 0x10;
        x[2] = static_cast<unsigned char>(size_code >= 1 && size_code <= 255 ? size_code : 60);
        x[3] = 1;
        x[6] = 2;
        memcpy(x + 8, k_angle_font, 8);
        put_doubles(x + 16, anchor + 4, 6, mvs);
    }
    *size += add;
    put_cat_word(grown + 4, *size / 8);
    put_cat_half(grown + 10, subs + 1);
    return 0;
}

void cat_create_text(cat_write_state *ws, int *, int *element, int *nchars, const char *chars, const double *anchor,
                     int *size_code, int *, int *ier)
{
    cat_create_text_form(ws, ws->opts.text_angle, element, *nchars, chars, anchor, *size_code, ier);
}

void cat_create_text_form(cat_write_state *ws, int angle_form, int *element, int nchars, const char *chars,
                          const double *anchor, int size_code, int *ier)
{
    if (nchars < 1) {
        *ier = 1001;
        return;
    }
    char ident[97];
    int length = make_cat_family_ident(ws, CAT_ID_PT, ident);
    unsigned char values[24];
    put_doubles(values, anchor, 3, ws->opts.mvs_model);
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int r = build_cat_data_rec(ws, length, ident, 3, values, &rec, &size);
    if (r == 0)
        r = add_cat_text_subrec_form(ws, angle_form, nchars, chars, anchor, size_code, &rec, &size);
    // The INDEX entry comes last because it takes the size of the record with the text sub-record
    // already added.
    if (r == 0)
        r = build_cat_index_entry(ws, &entry, size, element);
    *ier = append_cat_element(ws, r, rec, entry);
}

void cat_next_graphism(cat_write_state *, int *, int *, int *next, int *end, int *ier)
{
    *next = 0;
    *end = 1;
    *ier = 0;
}

void cat_get_graphism_name(cat_write_state *, int *, int *, char *, int *) {}

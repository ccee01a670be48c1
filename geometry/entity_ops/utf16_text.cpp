// UTF-16 to UTF-8: a character beyond the basic plane is one 4-byte
// sequence, never two encoded halves, which NX would not read as text.
#include "geometry/entity_ops/utf16_text.h"

namespace {

int put_code_point(uint32_t c, unsigned char *p)
{
    // Returns the bytes written, without a terminator. U+00E9 takes the two-byte branch and gives
    // C3 A9.
    if (c < 0x80) {
        p[0] = (unsigned char)c;
        return 1;
    }
    if (c < 0x800) {
        p[0] = (unsigned char)(0xC0 | (c >> 6));
        p[1] = (unsigned char)(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        p[0] = (unsigned char)(0xE0 | (c >> 12));
        p[1] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
        p[2] = (unsigned char)(0x80 | (c & 0x3F));
        return 3;
    }
    p[0] = (unsigned char)(0xF0 | (c >> 18));
    p[1] = (unsigned char)(0x80 | ((c >> 12) & 0x3F));
    p[2] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
    p[3] = (unsigned char)(0x80 | (c & 0x3F));
    return 4;
}

bool high_surrogate(uint16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

bool low_surrogate(uint16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

int convert_utf16_to_utf8(const uint16_t *text, char **out)
{
    if (!out)
        return 0;
    if (!text) {
        *out = nullptr;
        return 0;
    }
    // The caller supplies the buffer, and its size is not checked: three bytes per UTF-16 unit
    // plus one for the terminator always suffice, since a pair takes four for two units.
    unsigned char *p = reinterpret_cast<unsigned char *>(*out);
    if (!p)
        return 0;
    int n = 0;
    for (const uint16_t *u = text; *u; u++) {
        uint32_t c = *u;
        // Reading u[1] stays within the text, as *u is not the terminator.
        if (high_surrogate(*u) && low_surrogate(u[1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + (((uint32_t)*u - 0xD800) << 10) + ((uint32_t)u[1] - 0xDC00);
            u++;
        } else if (high_surrogate(*u) || low_surrogate(*u)) {
            // An unpaired half becomes the replacement character.
            c = 0xFFFD;
        }
        n += put_code_point(c, p + n);
    }
    p[n] = 0;
    return n;
}

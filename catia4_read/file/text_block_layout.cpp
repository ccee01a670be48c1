/*
 * Tells two byte layouts apart by arithmetic and one byte comparison, keeping no state.
 */
#include "catia4_read/file/text_block_layout.h"

#include <cstring>

int cat_text_block_angle(int32_t stored)
{
    // 65446 becomes -90, while 90 and negative words pass unchanged.
    return stored >= 32768 && stored <= 65535 ? stored - 65536 : stored;
}

int cat_text_font_is_ascii(const unsigned char font[8], int mvs)
{
    static const unsigned char ascii_dsdc[8] = {'D', 'S', 'D', 'C', 0x20, 0x20, 0x20, 0x20};
    return mvs && memcmp(font, ascii_dsdc, 8) == 0 ? 1 : 0;
}

int cat_text_block_size(int attribute_byte, int block_byte7)
{
    return ((attribute_byte * 8) & 0xFF) == (block_byte7 & 0xFF) ? attribute_byte : attribute_byte + 1;
}

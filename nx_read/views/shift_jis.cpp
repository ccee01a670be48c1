// JIS X 0208 rows pair up into one Shift_JIS lead byte (rows 1 to 62 from
// 0x81, rows 63 to 94 from 0xE0, leaving 0xA0 to 0xDF to the half-width
// kana); an odd row takes trail bytes 0x40 to 0x9E (skipping 0x7F), an even
// row 0x9F to 0xFC.
#include "nx_read/views/shift_jis.h"

int jis_to_shift_jis(int row, int cell, unsigned char bytes[2])
{
    if (bytes == nullptr || row < 1 || row > 94 || cell < 1 || cell > 94)
        return -1;
    int j1 = row + 32, j2 = cell + 32;
    int lead = (j1 + 1) / 2 + (j1 <= 94 ? 112 : 176);
    int trail = row % 2 == 0 ? j2 + 126 : j2 < 96 ? j2 + 31 : j2 + 32;
    bytes[0] = static_cast<unsigned char>(lead);
    bytes[1] = static_cast<unsigned char>(trail);
    return 0;
}

// The two layouts of a 3D text block that models carry: the block as CATIA
// writes it (a 32-bit angle, the font name in the model's character set,
// the size less one) and the block of the project's own writer (a 16-bit
// angle behind a zero half-word, the "DSDC" font name in ASCII in both
// forms, the size code itself, repeated times 8 in the block's byte 7).
// Each function tells them apart where the bytes can.
#ifndef QX_CATIA4_READ_TEXT_BLOCK_LAYOUT_H
#define QX_CATIA4_READ_TEXT_BLOCK_LAYOUT_H

#include <cstdint>

// The angle in whole degrees of the 32-bit word at block bytes 36-39: a
// value from 32768 to 65535 is a negative 16-bit angle.
int cat_text_block_angle(int32_t stored);
// 1 when the 8 font bytes of the attribute part are ASCII in an MVS model
// ("DSDC" and ASCII blanks, 0x20; an EBCDIC blank is 0x40), else 0.
int cat_text_font_is_ascii(const unsigned char font[8], int mvs);
// The text size of the attribute byte A+2, given the block's byte 7: the
// byte itself when byte 7 holds it times 8 (low 8 bits), else the byte + 1.
int cat_text_block_size(int attribute_byte, int block_byte7);

#endif

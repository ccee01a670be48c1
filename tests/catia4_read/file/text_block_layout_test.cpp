// The two layouts of a 3D text block told apart: the angle word, the font
// name's character set and the size byte.
#include "catia4_read/file/text_block_layout.h"

#include <gtest/gtest.h>

TEST(TextBlockLayout, AnglesFontsAndSizesOfBothLayouts)
{
    struct {
        int32_t stored;
        int angle;
    } angles[] = {{0, 0}, {90, 90}, {65536 - 30, -30}, {32768, -32768}, {65535, -1}, {-30, -30}, {65536, 65536}};
    for (const auto &c : angles)
        EXPECT_EQ(c.angle, cat_text_block_angle(c.stored)) << c.stored;

    const unsigned char ascii[8] = {'D', 'S', 'D', 'C', ' ', ' ', ' ', ' '};
    const unsigned char ebcdic[8] = {0xC4, 0xE2, 0xC4, 0xC3, 0x40, 0x40, 0x40, 0x40};
    const unsigned char other[8] = {'D', 'S', 'U', 'S', ' ', ' ', ' ', ' '};
    EXPECT_EQ(1, cat_text_font_is_ascii(ascii, 1));
    EXPECT_EQ(0, cat_text_font_is_ascii(ascii, 0));
    EXPECT_EQ(0, cat_text_font_is_ascii(ebcdic, 1));
    EXPECT_EQ(0, cat_text_font_is_ascii(other, 1));

    struct {
        int attribute, byte7, size;
    } sizes[] = {{2, 16, 2}, {5, 40, 5}, {60, 0, 61}, {1, 0, 2}, {0, 0, 0}, {3, 16, 4}};
    for (const auto &c : sizes)
        EXPECT_EQ(c.size, cat_text_block_size(c.attribute, c.byte7)) << c.attribute << " " << c.byte7;
}

/*
 * Translates bytes between EBCDIC and ASCII through a pair of 256-entry tables, one for each
 * direction, built together on first use. Buffers are converted in place, byte by byte, through
 * the same lookup as single bytes. Titles are first tested for plain ASCII and converted only when
 * the test fails. The two tables are not exact inverses, so text sent there and back can change.
 */
#include "catia4_read/file/ebcdic_text.h"

namespace {
struct code_pair {
    unsigned char ebcdic;
    unsigned char ascii;
};

// Code page 037 reduced to blank, letters, digits and printable punctuation,
// with the program's own rows for the accented high codes.
const code_pair k_pairs[] = {
    {0x40, ' '},  {0x4B, '.'}, {0x4C, '<'}, {0x4D, '('},  {0x4E, '+'}, {0x50, '&'}, {0x5A, '!'},
    {0x5B, '$'},  {0x5C, '*'}, {0x5D, ')'}, {0x5E, ';'},  {0x60, '-'}, {0x61, '/'}, {0x6B, ','},
    {0x6C, '%'},  {0x6D, '_'}, {0x6E, '>'}, {0x6F, '?'},  {0x7A, ':'}, {0x7B, '#'}, {0x7C, '@'},
    {0x7D, '\''}, {0x7E, '='}, {0x7F, '"'}, {0xE0, '\\'}, {0x4A, 213}, {0xA1, 229}, {0xC0, 133},
    {0xD0, 135},  {0xCD, 235}, {0xDB, 239}, {0xDC, 240},  {0xDE, 242}, {0xDF, 243}, {0xEB, 245},
    {0xED, 247},  {0xEE, 248}, {0xEF, 249}, {0xFC, 252},  {0xFD, 253}, {0xFE, 254},
};

struct ebcdic_table {
    unsigned char to_ascii[256];
    unsigned char to_ebcdic[256];
    ebcdic_table()
    {
        // Blanks go in first, so a code that no later row sets translates to a blank.
        for (int i = 0; i < 256; ++i) {
            to_ascii[i] = 0x20;
            to_ebcdic[i] = 0x40;
        }
        // EBCDIC letters lie in three separate stretches for each case, hence one run for each:
        // run(0xA2, 's', 8) maps 0xA2 to 's' and on to 0xA9 for 'z'.
        auto run = [this](int ebcdic, char first, int n) {
            for (int i = 0; i < n; ++i) {
                to_ascii[ebcdic + i] = static_cast<unsigned char>(first + i);
                to_ebcdic[static_cast<unsigned char>(first + i)] = static_cast<unsigned char>(ebcdic + i);
            }
        };
        run(0x81, 'a', 9);
        run(0x91, 'j', 9);
        run(0xA2, 's', 8);
        run(0xC1, 'A', 9);
        run(0xD1, 'J', 9);
        run(0xE2, 'S', 8);
        run(0xF0, '0', 10);
        for (const code_pair &p : k_pairs) {
            to_ascii[p.ebcdic] = p.ascii;
            to_ebcdic[p.ascii] = p.ebcdic;
        }
        // The way back differs for a few rows.
        to_ebcdic[static_cast<unsigned char>('\\')] = 0xE1;
        // These rows must follow the loop, which has just set 133 to 0xC0 and 135 to 0xD0. Those
        // codes now go to the braces, so '{' becomes 0xC0 but reads back as 133.
        to_ebcdic[133] = 0x40;
        to_ebcdic[135] = 0x40;
        to_ebcdic[static_cast<unsigned char>('{')] = 0xC0;
        to_ebcdic[static_cast<unsigned char>('|')] = 0x4F;
        to_ebcdic[static_cast<unsigned char>('}')] = 0xD0;
        to_ebcdic[203] = 0x6A;
    }
};

const ebcdic_table &table()
{
    static const ebcdic_table t;
    return t;
}
}  // namespace

unsigned char util_ebcdic_ascii_byte(unsigned char byte, int direction)
{
    // A direction other than EBCDIC_TO_ASCII selects the way to EBCDIC.
    return direction == EBCDIC_TO_ASCII ? table().to_ascii[byte] : table().to_ebcdic[byte];
}

int util_ebcdic_ascii(char *text, int length, int direction)
{
    if (!text)
        return 0;
    for (int i = 0; i < length; ++i)
        text[i] = static_cast<char>(util_ebcdic_ascii_byte(static_cast<unsigned char>(text[i]), direction));
    return 0;
}

bool cat_text_is_ascii(const char *text, int length)
{
    if (!text || length <= 0)
        return false;
    bool ascii_blank = false, ebcdic_blank = false;
    for (int i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c > 0x7E)
            return false;
        ascii_blank = ascii_blank || c == 0x20;
        ebcdic_blank = ebcdic_blank || c == 0x40;
    }
    // 0x40 is '@' in ASCII, so it counts as an EBCDIC blank only when no 0x20 occurs: "A@B" is
    // taken as EBCDIC, "A @B" as ASCII.
    return ascii_blank || !ebcdic_blank;
}

void cat_title_to_ascii(char *title, int length)
{
    if (!cat_text_is_ascii(title, length))
        util_ebcdic_ascii(title, length, EBCDIC_TO_ASCII);
}

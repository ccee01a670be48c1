// The code tables of Japanese and Chinese texts. Shift JIS follows the
// published Unicode mapping of Shift JIS (JIS X 0201 single bytes and JIS X
// 0208 pairs); CADDS Chinese lays the GB 2312 grid over the CADDS font rows
// 96 to 127. The characters themselves come from the C library's
// converters, built into tables once.
#include "nx_write/dimensions/asian_codes.h"

#include "frame/log/run_log.h"
#include "nx_write/core/nx_writer.h"

#include <iconv.h>

#include <cstdio>
#include <mutex>
#include <vector>

namespace {

const int CADDS_FIRST_ROW = 96;
const int CADDS_ROWS = 32;

// One character of `encoding` from its bytes, or 0.
uint16_t decode(iconv_t cd, const unsigned char *bytes, size_t n)
{
    if (cd == (iconv_t)-1)
        return 0;
    char in[2] = {(char)bytes[0], n > 1 ? (char)bytes[1] : '\0'};
    unsigned char out[8];
    char *ip = in, *op = reinterpret_cast<char *>(out);
    size_t il = n, ol = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == (size_t)-1 || il != 0 || sizeof out - ol != 2)
        return 0;
    return (uint16_t)(out[0] << 8 | out[1]);
}

struct code_tables {
    std::vector<uint16_t> sjis = std::vector<uint16_t>(65536, 0);  // 0: none
    std::vector<uint16_t> cadds = std::vector<uint16_t>(CADDS_ROWS * 256, 0);
    bool sjis_has(int code) const { return sjis[(size_t)code] != 0; }
};

void build_sjis(code_tables &t)
{
    iconv_t cd = iconv_open("UTF-16BE", "SHIFT_JIS");
    for (int b = 0x20; b <= 0xDF; b++) {
        if (b > 0x7E && b < 0xA1)
            continue;
        unsigned char one = (unsigned char)b;
        t.sjis[(size_t)b] = decode(cd, &one, 1);
    }
    for (int a = 0x81; a <= 0xFC; a++) {
        if (a > 0x9F && a < 0xE0)
            continue;
        for (int b = 0x40; b <= 0xFC; b++) {
            const unsigned char pair[2] = {(unsigned char)a, (unsigned char)b};
            t.sjis[(size_t)(a << 8 | b)] = decode(cd, pair, 2);
        }
    }
    if (cd != (iconv_t)-1)
        iconv_close(cd);
    // Where the published mapping differs from the converter's, and the one
    // further character of the table.
    t.sjis[0x5C] = 0x00A5;
    t.sjis[0x7E] = 0x203E;
    t.sjis[0x815F] = 0x005C;
    t.sjis[0x817C] = 0x2212;
    t.sjis[0xFA56] = 0x2032;
}

void build_cadds(code_tables &t)
{
    std::vector<int> usable;
    for (int c = 1; c <= 255; c++)
        if (c != 10 && c != 13 && c != 32 && c != 34 && c != 36 && c != 39 && c != 60 && c != 64 && c != 91 && c != 128)
            usable.push_back(c);
    iconv_t cd = iconv_open("UTF-16BE", "GB2312");
    int position = 0;
    auto put = [&t](int row, int column, uint16_t u) {
        if (u != 0 && row >= CADDS_FIRST_ROW && row < CADDS_FIRST_ROW + CADDS_ROWS)
            t.cadds[(size_t)((row - CADDS_FIRST_ROW) * 256 + column)] = u;
    };
    for (int gr = 0x21; gr <= 0x77; gr++) {
        if (gr >= 0x2A && gr <= 0x2F)
            continue;  // empty rows take no positions
        for (int gc = 0x21; gc <= 0x7E; gc++, position++) {
            const unsigned char euc[2] = {(unsigned char)(gr | 0x80), (unsigned char)(gc | 0x80)};
            uint16_t u = decode(cd, euc, 2);
            if (gr == 0x77 && gc >= 0x6C) {
                // The last codes sit at columns 129 to 149 of the last row.
                int column = 129 + (gc - 0x6C);
                if (column >= 138)
                    ++column;
                if (column >= 141)
                    ++column;
                put(127, column, u);
                continue;
            }
            put(CADDS_FIRST_ROW + position / (int)usable.size(), usable[(size_t)(position % (int)usable.size())], u);
        }
    }
    if (cd != (iconv_t)-1)
        iconv_close(cd);
    put(97, 32, 0x0020);
}

const code_tables &tables()
{
    static code_tables t;
    static std::once_flag once;
    std::call_once(once, [] {
        build_sjis(t);
        build_cadds(t);
    });
    return t;
}

}  // namespace

int sjis_to_unicode(int first, int second, uint16_t *out)
{
    char key[16];
    snprintf(key, sizeof key, "0x%X%X", first & 0xFF, second & 0xFF);
    int code = (first & 0xFF) << 8 | (second & 0xFF);
    if (!tables().sjis_has(code)) {
        progress_error("Error locating unicode for sjis '%s'\n", key);
        return 1;
    }
    *out = tables().sjis[(size_t)code];
    if (nx_writer.debug) {
        progress_debug("unicode for sjis '%s' = '0x%04X'\n", key, *out);
        progress_debug("unicode as int = '%d', '%x'\n", *out, *out);
    }
    return 0;
}

int cadds_chinese_to_unicode(int *row, int *column, uint16_t *out)
{
    if (*row < 0)
        *row += 256;
    if (*column < 0)
        *column += 256;
    int r = *row - CADDS_FIRST_ROW, c = *column;
    uint16_t u = r >= 0 && r < CADDS_ROWS && c >= 0 && c < 256 ? tables().cadds[(size_t)(r * 256 + c)] : 0;
    if (u == 0) {
        progress_error("Error locating unicode for CADDS chinese row '%d' col '%d'\n", *row, *column);
        return 1;
    }
    *out = u;
    if (nx_writer.debug)
        progress_debug("unicode for cadds chinese Font '%d', char '%d' = '0x%04X'\n", *row, *column, u);
    progress_info("unicode as int = '%d', '%x'\n", u, u);
    return 0;
}

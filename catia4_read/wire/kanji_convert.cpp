// Host double-byte Japanese codes to Shift JIS.
#include "catia4_read/wire/kanji_convert.h"

#include <iconv.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace {
const int k_first_host = 0x4040, k_last_host = 0x6885;
const uint16_t k_pc_space = 0x8140;

// The PC code of one host double-byte code, or the PC space: the code is
// handed to the converter between shift-out and shift-in, as a host text
// holds it, and must come back as exactly two bytes.
uint16_t convert(iconv_t cd, int host)
{
    char in[4] = {0x0E, char(host >> 8), char(host & 0xFF), 0x0F};
    unsigned char out[8];
    char *ip = in, *op = reinterpret_cast<char *>(out);
    size_t il = sizeof in, ol = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || il != 0 || sizeof out - ol != 2 || out[0] < 0x81)
        return k_pc_space;
    return uint16_t(out[0] << 8 | out[1]);
}

const std::vector<uint16_t> &host_table()
{
    static std::vector<uint16_t> table;
    static std::once_flag once;
    std::call_once(once, [] {
        table.assign(size_t(k_last_host - k_first_host + 1), k_pc_space);
        // IBM-939's double-byte part is the host Kanji set; CP932 is Shift
        // JIS with the IBM extensions up to 0xFC4B.
        iconv_t cd = iconv_open("CP932", "IBM939");
        if (cd == iconv_t(-1))
            return;
        for (int h = k_first_host + 1; h <= k_last_host; ++h)
            table[size_t(h - k_first_host)] = convert(cd, h);
        iconv_close(cd);
    });
    return table;
}
}  // namespace

int kanji_host_to_pc_code(int host)
{
    if (host < k_first_host || host > k_last_host)
        return -1;
    return host_table()[size_t(host - k_first_host)];
}

void util_kanji_host_to_pc(char *text, int count)
{
    if (!text || count <= 0 || static_cast<unsigned char>(text[0]) > 0x80)
        return;
    int k = 0;
    for (; k + 1 < count; k += 2) {
        const int host = static_cast<unsigned char>(text[k]) << 8 | static_cast<unsigned char>(text[k + 1]);
        const int pc = kanji_host_to_pc_code(host);
        const int code = pc < 0 ? k_pc_space : pc;
        text[k] = char(code >> 8);
        text[k + 1] = char(code & 0xFF);
    }
    if (k < count && static_cast<unsigned char>(text[k]) == 0x40)
        text[k] = 0x14;
}

// Texts and notes of the drafting: general data, sub texts and leaders
// from sub-record 2 of the text element, and the text fonts of the
// dimension standards.
#include "catia4_read/draft_decode/text_routines.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_interface_codes.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/translator_options.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// The dimension routines' single-precision pi.
const double k_pi_single = 3.1415927;

// The memory copy of a text description, when one is held.
bool held_text(int *size, const unsigned char **words)
{
    // A held buffer counts as a text only with kind 99. Its size is in units of 8 bytes, the same
    // unit in which get_text_data_size_catia answers.
    int kind = 0, second = 0, count = 0;
    void *buffer = nullptr;
    get_cat_cur_buffer(&kind, &second, &count, &buffer);
    if (kind != 99 || !buffer)
        return false;
    *size = count;
    *words = static_cast<const unsigned char *>(buffer);
    return true;
}

double real_at(const unsigned char *d, int64_t byte)
{
    // No bounds are known here; the caller must have made sure that 4 bytes are present.
    if (translator_options.mvs == 1)
        return util_ibm_float_to_ieee(d + byte);
    return double(util_get_ieee_float(d + byte));
}

// Sub-record 2 of the element whole, bounds with it.
struct text_data {
    std::vector<unsigned char> bytes;
    // The sums run in 64 bits, so positions derived from stored counts cannot wrap round. The
    // accessors below do not check, so this test has to come first.
    bool has(int64_t byte, int64_t n) const { return byte >= 0 && n >= 0 && byte + n <= int64_t(bytes.size()); }
    double word(int64_t w) const { return real_at(bytes.data(), 4 * w); }
    int byte(int64_t b) const { return bytes[size_t(b)]; }
    // Stored counts above 127 come out negative, which the callers reject.
    int sbyte(int64_t b) const { return int(int8_t(bytes[size_t(b)])); }
};

// 0, or the routine's code.
int read_whole(int jent, text_data *t)
{
    // An element number that names no DATA offset cannot be read.
    const int offset = cat_record_of(jent);
    if (offset < 0)
        return CAT_ELEMENT_UNREADABLE;
    const int size = get_text_data_size_catia(offset);
    if (size <= 0)
        return CAT_ELEMENT_UNREADABLE;
    // Running out of memory is turned into a code here, so that the exception does not leave the
    // interface routines.
    try {
        t->bytes.assign(size_t(size) * 8, 0);
    } catch (...) {
        return CAT_ELEMENT_NO_MEMORY;
    }
    return read_text_data_catia(offset, size * 8, t->bytes.data()) == 0 ? 0 : CAT_ELEMENT_UNREADABLE;
}

void justification(int k, int *horizontal, int *vertical)
{
    // Nine codes, three horizontal by three vertical places: 5 gives horizontal 1 and vertical 2.
    // A code outside 0 to 8 is treated as 0.
    if (k < 0 || k > 8)
        k = 0;
    *horizontal = k / 3;
    *vertical = k % 3;
}
}  // namespace

int get_text_data_size_catia(int element_offset)
{
    int size = 0;
    const unsigned char *words = nullptr;
    if (held_text(&size, &words))
        return size;
    int at = 0, length = 0;
    if (find_cat_sub_record(element_offset, 2, 1, &at, &length) != 0)
        return -1;
    // In whole units of 8 bytes; a remainder is dropped, so 47 bytes count as 5 units.
    return length / 8;
}

int read_text_data_catia(int element_offset, int n, void *buffer)
{
    int size = 0;
    const unsigned char *words = nullptr;
    if (held_text(&size, &words)) {
        // The negative test must come before the copy, where n becomes an unsigned size.
        if (n < 0 || int64_t(n) > int64_t(size) * 8)
            return -3;
        // From a held description only whole 4-byte words are copied: n of 30 copies 28 bytes. The
        // read from the model below passes n unchanged.
        memcpy(buffer, words, size_t(n / 4) * 4);
        return 0;
    }
    int at = 0, length = 0;
    if (find_cat_sub_record(element_offset, 2, 1, &at, &length) != 0)
        return -2;
    if (n < 0 || n > length)
        return -3;
    return read_cat_data(at, n, buffer) == 0 ? 0 : -3;
}

void cinrgc(const int *, char fonts[16], int *ivisu, double *symang, double *symlen, int *ier)
{
    *ier = 0;
    int data = 0, length = 0, status = 0;
    unsigned char *sub =
        find_cat_std_record(1, &data) == 0 ? read_cat_sub_record(data, 2, 1, &length, &status) : nullptr;
    // The font names end at byte 152 + 16 = 168, the furthest byte used. A failed lookup leaves
    // sub null, which free accepts.
    if (!sub || length < 168) {
        free(sub);
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    // The 16 characters are not terminated. In MVS models they are EBCDIC and are converted in
    // place.
    memcpy(fonts, sub + 152, 16);
    if (translator_options.mvs == 1)
        util_ebcdic_ascii(fonts, 16, 0);
    *ivisu = 2;
    *symang = real_at(sub, 72) * 180.0 / k_pi_single;
    *symlen = real_at(sub, 76);
    free(sub);
}

void cirdtg(const int *, const int *jent, int *ityptx, int *iboxed, int *nstext, int *ipar, double pt[2], double *ang,
            int *istand, double *xlinsp, int *iustv, int *iusth, int *ier)
{
    *ier = 0;
    const int offset = cat_record_of(*jent);
    const int entry = offset >= 0 ? get_cat_index_ptr(offset) : -1;
    if (entry < 1) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    int current = 0;
    get_cat_cur_bpln(&current);
    // An element of another plane gets its own code before its data is read.
    if (get_cat_ent_plane(entry) != current) {
        *ier = CAT_ELEMENT_OFF_PLANE;
        return;
    }
    unsigned char d[32];
    // 4 units of 8 bytes fill the 32-byte buffer exactly; the last value used is the real at byte
    // 28.
    if (get_text_data_size_catia(offset) < 4 || read_text_data_catia(offset, 32, d) != 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    *ityptx = get_cat_ent_subtype_at(entry);
    *iboxed = 0;
    *ipar = 0;
    *nstext = d[1];
    *istand = d[4];
    pt[0] = real_at(d, 8);
    pt[1] = real_at(d, 12);
    *ang = real_at(d, 16) * 180.0 / k_pi_single;
    *xlinsp = real_at(d, 28);
    int h = 0, v = 0;
    // The places 0 to 2 are handed out as 1 to 3, so code 5 gives iusth 2 and iustv 3.
    justification(d[24], &h, &v);
    *iusth = h + 1;
    *iustv = v + 1;
}

void cirdts(const int *, const int *jent, const int *l, int *numlin, int *nbchar, char *ltext, double pt1[2],
            double *ang, int *icset1, double size[2], double *cspa1, double *slant, int *ier)
{
    *ier = 0;
    text_data t;
    *ier = read_whole(*jent, &t);
    if (*ier != 0)
        return;
    const int64_t n = int64_t(t.bytes.size());
    if (!t.has(0, 32) || n < 16) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    const int nstext = t.sbyte(1), left = t.sbyte(6), right = t.sbyte(7), leaders = t.byte(5);
    // Sub texts are numbered from 1. The checks on the counts also keep the positions computed
    // from them from going negative.
    if (*l < 1 || *l > nstext || (leaders != 0 && leaders != 1) || left < 0 || right < 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    // One 8-byte entry for each leader, then one for each sub text: with one leader, sub text 2
    // has its line number at byte 32 + 8 * 3 = 56.
    const int64_t line_at = 32 + 8 * (int64_t(left) + right + *l);
    if (!t.has(line_at, 4)) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    *numlin = int(util_get_be_int(t.bytes.data() + line_at));
    const int64_t g = leaders == 1 ? int64_t(left) + right : 0;
    // The sub texts: a length byte, the characters and one byte more each.
    int64_t at = 41 + 8 * (g + nstext);
    int64_t last_end = -1;
    for (int k = 1; k <= nstext; ++k) {
        if (!t.has(at, 1)) {
            *ier = CAT_ELEMENT_UNREADABLE;
            return;
        }
        // The length is at most 127, so ltext needs room for up to 128 characters with the
        // terminator.
        const int count = t.sbyte(at);
        if (count < 0 || !t.has(at + 1, int64_t(count) + 1)) {
            *ier = CAT_ELEMENT_UNREADABLE;
            return;
        }
        // The loop goes on after the wanted text, because the font block is found from the end of
        // the last one. A later failure therefore leaves ltext filled and ier set.
        if (k == *l) {
            *nbchar = count;
            memcpy(ltext, t.bytes.data() + at + 1, size_t(count));
            ltext[count] = '\0';
        }
        last_end = at + 1 + count;
        at = last_end + 1;
    }
    // The font set block after the characters.
    const int64_t p = (last_end + 7) / 8;
    // Positions here count halfwords. A last byte at 63 gives p 8 and half 32, which is byte 64.
    int64_t half = 4 * p;
    if (g != 0) {
        if (!t.has(8 * p, 4)) {
            *ier = CAT_ELEMENT_UNREADABLE;
            return;
        }
        const int64_t m = util_get_be_int(t.bytes.data() + 8 * p);
        if (m < 0) {
            *ier = CAT_ELEMENT_UNREADABLE;
            return;
        }
        // With leaders, the count m and its entries lie before the font block. For p 8 and m 3
        // this gives 2 * (16 + 2 + 2) = 40, so byte 80, one unit for the count and one for m / 2.
        half = 2 * (2 * p + 2 * (m / 2) + 2);
    }
    if (!t.has(2 * half, 2)) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    *icset1 = t.byte(2 * half + 1);
    // The last four words are found from the end of the data, so the lengths of the texts do not
    // matter. At least 32 bytes were required above, which keeps nw - 3 at 4 or more.
    const int64_t nw = n / 4 - 1;
    *cspa1 = t.word(nw - 3);
    *slant = t.word(nw - 2);
    size[0] = t.word(nw - 1);
    size[1] = t.word(nw);
    // One layout with cirdtg: the justification at byte 24, the number of
    // lines at byte 25.
    const int lines = t.byte(25);
    const int code = t.byte(24);
    // These are the codes whose vertical place is 2. For them the line number is turned round
    // against the number of lines: 5 lines and a stored 2 give 3.
    if (code == 2 || code == 5 || code == 8)
        *numlin = lines - *numlin;
    pt1[0] = t.word(2);
    pt1[1] = t.word(3);
    *ang = t.word(4) * 180.0 / k_pi_single;
}

void get_note_geometry_catia(const int *, const int *jent, int *isymb, double ptleft[2], double ptright[2], int *naleft,
                             int *naright, double *points, int *parents, int capacity, int *ier)
{
    *ier = 0;
    // ptleft[0] is input as well as output: it brings the scale divisor and must be read before
    // the result overwrites it. A value of 2 gives a factor of 0.5, and 0 means no scaling.
    const double s = ptleft[0] != 0.0 ? 1.0 / ptleft[0] : 1.0;
    text_data t;
    *ier = read_whole(*jent, &t);
    if (*ier != 0)
        return;
    const int64_t n = int64_t(t.bytes.size());
    if (!t.has(0, 40)) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    *isymb = 1;
    *naleft = t.sbyte(6);
    *naright = t.sbyte(7);
    const int64_t leaders = int64_t(*naleft) + *naright;
    // The word tested lies beyond all leader pairs, so this one check covers the loop below: 2
    // leaders use words 10 to 13, and word 15 is tested.
    if (*naleft < 0 || *naright < 0 || !t.has(4 * (11 + 2 * leaders), 4)) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    // The capacity counts leaders, so points must hold two values for each of them and parents
    // one.
    if (leaders > capacity) {
        *ier = CAT_ELEMENT_NO_MEMORY;
        return;
    }
    int hk = 0, vk = 0;
    justification(t.byte(24), &hk, &vk);
    // Places 0, 1 and 2 become the fractions 0, 0.5 and 1.
    const float fx = float(hk) * 0.5f, fy = float(vk) * 0.5f;
    const int64_t nw = n / 4 - 1;
    // The angle stays in radians here, unlike the degrees that cirdtg and cirdts give. These
    // values are kept in single precision for the arithmetic that follows.
    const float e = float(t.word(7)), g = float(t.word(nw - 1)), theta = float(t.word(4));
    const float c = std::cos(theta), sn = std::sin(theta);
    const float x = fx * g + e, y = fy * g + e;
    const double ax = t.word(2), ay = t.word(3);
    ptleft[0] = ax - (t.word(8) * c + x * sn) * s;
    ptleft[1] = ay + (t.word(11 + 2 * leaders) * sn - y * c) * s;
    ptright[0] = ax + (t.word(9) * c + x * sn) * s;
    ptright[1] = ptleft[1] + t.word(9) * s * sn;
    for (int64_t i = 0; i < leaders; ++i) {
        // Each leader is stored as an angle relative to the text and a distance. The first naleft
        // of them start from the left point and the rest from the right one.
        const double phi = theta + t.word(10 + 2 * i), r = t.word(11 + 2 * i);
        const double *base = i < *naleft ? ptleft : ptright;
        points[2 * i] = base[0] + s * r * std::cos(phi);
        points[2 * i + 1] = base[1] + s * r * std::sin(phi);
    }
    const int entry = get_cat_index_ptr(cat_record_of(*jent));
    for (int64_t i = 1; i <= leaders; ++i) {
        const int target = entry >= 0 ? find_cat_tagged_ptr(entry, 74, int(i)) : -1;
        const int data = target >= 0 ? get_cat_data_ptr(target) : -1;
        // Turns a data offset back into an element id, so 16 gives 3. A leader without a target
        // gets 0.
        parents[i - 1] = data > 0 ? data / 8 + 1 : 0;
    }
}

// INDEX entry fields and pointers, and the reads of both blocks that every
// element routine goes through.
#include "catia4_read/file/element_access.h"

#include "catia4_read/file/cat_state.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace {
// Byte offsets of the nine chain heads in the MODEL section, by chain.
const int k_chain_heads[9] = {584, 872, 648, 592, 612, 628, 712, 604, 700};

// Blocks are big-endian whatever the host. Words and halves come out signed, bytes as 0 to 255. On
// failure *out is left alone, which is why callers set it beforehand.
int read_unit(int kind, int64_t byte, int width, int32_t *out)
{
    int size = 0;
    const unsigned char *b = get_cat_block_data(kind, &size);
    if (!b)
        return CAT_EA_NO_BLOCK;
    // The sum is taken in 64 bits and cannot wrap; in a block of 100 bytes a word at 96 passes and
    // one at 97 does not.
    if (byte < 0 || byte + width > size)
        return CAT_EA_OUTSIDE;
    const unsigned char *p = b + byte;
    if (width == 1)
        *out = p[0];
    else if (width == 2)
        *out = int16_t(uint16_t((p[0] << 8) | p[1]));
    else
        *out = int32_t((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]);
    return 0;
}

bool full_data_address(void)
{
    // With the variable set only the low 24 bits name the record.
    return translator_options.kov_full_dra == 0;
}

// An address word as a dw number: 24 bits, or all 32 for the DATA address.
int32_t dw_of_word(int32_t word, bool data_address)
{
    if (data_address && full_data_address())
        return word;
    return word & 0xFFFFFF;
}

// Byte offset 8(p-1) of a dw number; one that no 32-bit offset can hold
// is clamped, and then lies outside every block.
int offset_of(int32_t dw)
{
    // dw 1 gives offset 0 and dw 3 gives 16. A zero pointer gives -8, which callers see as a
    // negative offset and the block reads reject.
    int64_t at = (int64_t(dw) - 1) * 8;
    return at > INT32_MAX ? INT32_MAX : at < INT32_MIN ? INT32_MIN : int(at);
}
}  // namespace

int cat_read_word(int kind, int64_t byte, int32_t *out)
{
    return read_unit(kind, byte, 4, out);
}

int cat_read_half(int kind, int64_t byte, int32_t *out)
{
    return read_unit(kind, byte, 2, out);
}

int cat_read_byte(int kind, int64_t byte, int32_t *out)
{
    return read_unit(kind, byte, 1, out);
}

int read_cat_block(int, int kind, int offset, int count, void *destination)
{
    int r = copy_cat_block(kind, 1, offset, count, destination);
    return r == 0 ? 0 : r == CAT_BLOCK_OUTSIDE ? CAT_EA_OUTSIDE : CAT_EA_NO_BLOCK;
}

int read_cat_data(int offset, int length, void *destination)
{
    // The first two dw of the DATA block are refused as a record position, with the same status as
    // a missing block.
    if (offset < 16)
        return CAT_EA_NO_BLOCK;
    return read_cat_block(0, CAT_BLOCK_DATA, offset, length, destination);
}

int get_cat_ira(int chain)
{
    if (chain < 0 || chain > 8) {
        progress_error("Error: Invalid ira type %d\n", chain);
        return -1;
    }
    int32_t head = 0;
    if (cat_read_word(CAT_BLOCK_MODEL, k_chain_heads[chain], &head) != 0)
        return -1;
    // The result is the stored head less one, not scaled to bytes. -1 stands alike for an empty
    // chain, an unreadable head and a bad chain number.
    return head > 0 ? head - 1 : -1;
}

int get_cat_data_ptr(int index_offset)
{
    int32_t word = 0;
    if (cat_read_word(CAT_BLOCK_INDEX, int64_t(index_offset) + 20, &word) != 0)
        return CAT_EA_OUTSIDE;
    int32_t p = dw_of_word(word, true);
    // No address is returned as 0, not as the -8 that offset_of would give.
    return p == 0 ? 0 : offset_of(p);
}

int get_cat_index_ptr(int data_offset)
{
    int32_t word = 0;
    if (cat_read_word(CAT_BLOCK_DATA, data_offset, &word) != 0)
        return CAT_EA_OUTSIDE;
    // The first word of a DATA record holds the dw number of its INDEX entry, always cut to 24
    // bits, unlike the address in the other direction.
    return offset_of(word & 0xFFFFFF);
}

int get_cat_index_head(int index_offset, int *type, int *subtype, int *plane)
{
    int32_t t = 0, s = 0, p = 0;
    int r = cat_read_byte(CAT_BLOCK_INDEX, int64_t(index_offset) + 4, &t);
    if (r == 0)
        r = cat_read_byte(CAT_BLOCK_INDEX, int64_t(index_offset) + 5, &s);
    if (r == 0)
        r = cat_read_half(CAT_BLOCK_INDEX, int64_t(index_offset) + 6, &p);
    // The outputs are set only when all three reads succeed, so a caller never gets a partly
    // filled head.
    if (r == 0) {
        *type = t;
        *subtype = s;
        *plane = p;
    }
    return r;
}

int get_cat_chain_next(int index_offset)
{
    int32_t word = 0;
    if (cat_read_word(CAT_BLOCK_INDEX, int64_t(index_offset) + 28, &word) != 0)
        return CAT_EA_OUTSIDE;
    // A zero link comes back as -8 and a failed read as -2, so a chain walk should stop on any
    // negative value.
    return offset_of(word & 0xFFFFFF);
}

int get_cat_index_link(int index_offset)
{
    int32_t word = 0;
    if (cat_read_word(CAT_BLOCK_INDEX, int64_t(index_offset) + 24, &word) != 0)
        return CAT_EA_OUTSIDE;
    return offset_of(word & 0xFFFFFF);
}

int get_cat_index_nptr(int index_offset)
{
    int32_t n = 0;
    if (cat_read_half(CAT_BLOCK_INDEX, int64_t(index_offset) + 32, &n) != 0)
        return CAT_EA_OUTSIDE;
    return n;
}

int get_cat_index_ptr_n(int index_offset, int k)
{
    int n = get_cat_index_nptr(index_offset);
    if (n == CAT_EA_OUTSIDE)
        return CAT_EA_OUTSIDE;
    // k may equal n: pointer 0 is entry word 9 and the n counted pointers follow it. Out of range
    // gives -1, a zero pointer gives 0.
    if (k < 0 || k > n)
        return -1;
    int32_t word = 0;
    if (cat_read_word(CAT_BLOCK_INDEX, int64_t(index_offset) + 36 + 4 * int64_t(k), &word) != 0)
        return CAT_EA_OUTSIDE;
    int32_t p = word & 0xFFFFFF;
    return p == 0 ? 0 : offset_of(p);
}

int get_cat_index_tagged_ptr(int index_offset, int k, int *tag_out)
{
    int32_t length = 0, word = 0;
    if (k < 1 || cat_read_half(CAT_BLOCK_INDEX, index_offset, &length) != 0)
        return CAT_EA_UNREADABLE;
    // Pointer k is entry word 9 + k; it exists only inside the entry. The
    // length is taken in full: long entries are not cut at 16 bits.
    int64_t at = 36 + 4 * int64_t(k);
    // The entry length is in dw. With a length of 6, or 48 bytes, pointer 2 at byte 44 just fits
    // and pointer 3 at 48 does not.
    if (at + 4 > int64_t(length) * 8)
        return -1;
    if (cat_read_word(CAT_BLOCK_INDEX, int64_t(index_offset) + at, &word) != 0)
        return CAT_EA_UNREADABLE;
    *tag_out = int8_t(uint32_t(word) >> 24);
    int32_t p = word & 0xFFFFFF;
    // The top byte was the signed tag, the low 24 bits are the address. A zero address returns -1,
    // the same as a pointer past the entry's end.
    return p == 0 ? -1 : offset_of(p);
}

int find_cat_tagged_ptr(int index_offset, int tag, int count)
{
    int found = 0;
    // The scan ends at the entry's end, so it is bounded by the entry length.
    for (int k = 1;; ++k) {
        int t = 0;
        int r = get_cat_index_tagged_ptr(index_offset, k, &t);
        // Because a zero pointer also returns -1, it ends the scan too, and pointers behind it are
        // not looked at.
        if (r < 0)
            return r;
        // A count of 1 or less returns the first match.
        if (t == tag && ++found >= count)
            return r;
    }
}

// Positions here are 4-byte word indexes, both the argument and the result, not the byte offsets
// used by the routines above.
int get_cat_ent_ptr(int word_index, int word)
{
    int64_t entry = int64_t(word_index) * 4;
    int32_t length = 0, value = 0;
    if (word_index < 0 || word < 0 || cat_read_half(CAT_BLOCK_INDEX, entry, &length) != 0)
        return -1;
    // The length is in dw of two words each, so a length of 5 allows words 0 to 9.
    if (word >= 2 * length)
        return -1;
    if (cat_read_word(CAT_BLOCK_INDEX, entry + 4 * int64_t(word), &value) != 0)
        return -1;
    // Word 5, at byte 20, is the DATA address. It alone may use all 32 bits, is resolved when
    // zero, and is checked against the DATA end instead of the INDEX end.
    bool data = word == 5;
    int32_t p = dw_of_word(value, data);
    if (data && p == 0)
        p = resolve_cat_data_ptr(word_index);
    int end = 0;
    if (data)
        get_cat_data_end(&end);
    else
        get_cat_index_end(&end);
    // A resolved address passes the same check as a stored one. The last test keeps the doubling
    // below inside an int; dw 3 becomes word index 4.
    if (p <= 0 || p > end || p > INT32_MAX / 2)
        return -1;
    return int(int64_t(p - 1) * 2);
}

int get_cat_ent_subtype(int word_index)
{
    int32_t s = 0;
    if (word_index < 0 || cat_read_byte(CAT_BLOCK_INDEX, int64_t(word_index) * 4 + 5, &s) != 0)
        return -1;
    return s;
}

int get_cat_ent_type_at(int index_offset)
{
    // The type lookup takes a word index, so an offset that is not a multiple of 4 is refused
    // before the division could round it to another place.
    return index_offset < 0 || index_offset % 4 != 0 ? -9999 : get_cat_ent_type(index_offset / 4);
}

int get_cat_ent_subtype_at(int index_offset)
{
    if (index_offset < 0)
        return -9999;
    int32_t s = 0;
    if (cat_read_byte(CAT_BLOCK_INDEX, int64_t(index_offset) + 5, &s) != 0)
        return -9999;
    return s;
}

int get_cat_ent_plane(int index_offset)
{
    int32_t p = 0;
    if (cat_read_half(CAT_BLOCK_INDEX, int64_t(index_offset) + 6, &p) != 0)
        return -1;
    return p;
}

int get_cat_half(int32_t word, int half)
{
    uint32_t w = uint32_t(word);
    // Half 1 is the high one and any other value takes the low one, both signed: 0x0001FFFF gives
    // 1 and -1.
    return half == 1 ? int16_t(uint16_t(w >> 16)) : int16_t(uint16_t(w & 0xFFFF));
}

int cat_entry_of_element(int element)
{
    if (element <= 0)
        return -1;
    int at = get_cat_index_ptr(cat_record_of(element));
    // A zero back pointer arrives here as -8 and is folded into -1 with the read failures.
    return at < 0 ? -1 : at;
}

int cat_element_of_entry(int index_offset)
{
    int32_t word = 0;
    if (cat_read_word(CAT_BLOCK_INDEX, int64_t(index_offset) + 20, &word) != 0)
        return 0;
    int32_t p = dw_of_word(word, true);
    // A zero address is not resolved here, unlike in get_cat_ent_ptr. An address of 32 bits with
    // the top bit set is negative and also gives 0.
    return p > 0 ? p : 0;
}

int cat_record_of(int element)
{
    if (element <= 0 || int64_t(element - 1) * 8 > INT32_MAX)
        return -1;
    return (element - 1) * 8;
}

int cat_wsp_word(int wsp)
{
    int end = 0;
    get_cat_index_end(&end);
    if (wsp < 1 || wsp > end)
        return -1;
    int64_t word = (int64_t(wsp) - 1) * 2;
    return word > INT32_MAX ? -1 : int(word);
}

namespace {
// Word indexes already reported, shared by all walks until forget_cat_entry_damage empties the
// set; entries left from one model would silence reports for the same positions in the next.
std::unordered_set<int> g_damaged_entries;
}  // namespace

void report_cat_entry_damage(int word_index, const char *what)
{
    if (!g_damaged_entries.insert(word_index).second)
        return;
    // The message names the entry by dw number: word index 18 is dw 10.
    progress_error("Error: damaged model - INDEX entry at dw %d: %s - element not read\n", word_index / 2 + 1, what);
    translator_options.read_status = 1;
}

void forget_cat_entry_damage(void)
{
    g_damaged_entries.clear();
}

int cat_entry_data_address_ok(int word_index, int32_t *address)
{
    int32_t word = 0;
    *address = 0;
    if (cat_read_word(CAT_BLOCK_INDEX, int64_t(word_index) * 4 + 20, &word) != 0)
        return 0;
    *address = dw_of_word(word, true);
    // Zero counts as good, so a caller must test *address before using it as a record.
    if (*address == 0)
        return 1;
    int end = 0;
    get_cat_data_end(&end);
    int size = 0;
    get_cat_block_data(CAT_BLOCK_DATA, &size);
    // Both the section end and the loaded size must cover the address. Only the record's start is
    // checked, not its length. A refused address stays in *address, so it can still be reported.
    return *address > 0 && *address <= end && int64_t(*address - 1) * 8 < int64_t(size);
}

int cat_walk_bound(void)
{
    int count = 0, size = 0;
    get_cat_ent_count(&count);
    get_cat_block_data(CAT_BLOCK_INDEX, &size);
    // An entry has at least 5 dw.
    int most = size / 40 + 1;
    // An INDEX block of 4000 bytes allows 101 steps at most, even if the model claims 5000
    // elements; a negative count allows none.
    return count < 0 ? 0 : count < most ? count : most;
}

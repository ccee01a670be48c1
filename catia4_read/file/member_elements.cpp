// Elements written into the blocks in memory: the DATA address of an entry
// that has none, and stand-alone elements for composite-curve members.
#include "catia4_read/file/element_access.h"

#include "catia4_read/file/cat_state.h"
#include "frame/log/translator_options.h"

#include <cstdlib>

namespace {
int entry_dw_length(int word_index)
{
    int32_t length = 0;
    return cat_read_half(CAT_BLOCK_INDEX, int64_t(word_index) * 4, &length) == 0 ? length : 0;
}

// Word index of the entry named by word 11 (24 bits), or -1.
int word_11_entry(int word_index)
{
    int32_t word = 0;
    if (cat_read_word(CAT_BLOCK_INDEX, int64_t(word_index) * 4 + 44, &word) != 0)
        return -1;
    int32_t p = word & 0xFFFFFF;
    return p > 0 ? (p - 1) * 2 : -1;
}

int32_t full_data_word(int word_index)
{
    int32_t word = 0;
    return cat_read_word(CAT_BLOCK_INDEX, int64_t(word_index) * 4 + 20, &word) == 0 ? word : 0;
}

void store_plane(int word_index, int32_t plane)
{
    store_cat_block(CAT_BLOCK_INDEX, 2, word_index * 2 + 3, 1, &plane);
}

// Grows a block until it holds words up to end (exclusive): a write that
// would run past the block's end is refused, one at its end grows it.
bool make_room(int kind, int64_t end)
{
    int size = 0;
    get_cat_block_data(kind, &size);
    int64_t words = size / 4;
    // A first free dw far past the block is damage, not room to fill.
    if (end > words + 400)
        return false;
    const int32_t zero = 0;
    while (words < end) {
        if (store_cat_block(kind, 4, int(words), 1, &zero) != 0)
            return false;
        get_cat_block_data(kind, &size);
        words = size / 4;
    }
    return true;
}

void add_to_cell(void (*get)(int *), void (*set)(const int *), int by)
{
    int v = 0;
    get(&v);
    v += by;
    set(&v);
}
}  // namespace

int resolve_cat_data_ptr(int word_index)
{
    int t = get_cat_ent_type(word_index);
    if (t > 200) {
        store_plane(word_index, 157);
        if (entry_dw_length(word_index) > 5) {
            int w2 = word_11_entry(word_index);
            if (w2 >= 0 && get_cat_ent_type(w2) < 0) {
                store_plane(w2, t + 32);
                return full_data_word(w2);
            }
        }
    } else if (t == -99 && entry_dw_length(word_index) > 5) {
        int w2 = word_11_entry(word_index);
        if (w2 >= 0 && get_cat_ent_type(w2) > 200)
            return full_data_word(w2);
    }
    return 0;
}

namespace {
// The member count of a composite member (sub-record 2 of its own record,
// first half-word) and the word index of its first member (its word 12);
// 0 when either is missing.
int composite_member_count(int word_index, int *first)
{
    const int data = get_cat_ent_ptr(word_index, 5);
    *first = get_cat_ent_ptr(word_index, 12);
    int length = 0, sub = 0;
    unsigned char *count = data >= 0 ? read_cat_sub_record(data * 4, 2, 1, &length, &sub) : nullptr;
    const int n = count && length >= 2 ? int16_t(uint16_t((count[0] << 8) | count[1])) : 0;
    free(count);
    return *first >= 0 && n > 0 ? n : 0;
}
}  // namespace

void make_cat_member_element(int word_index, int *element_out, int *status)
{
    *status = 0;
    int d = 0, x = 0;
    get_cat_data_end(&d);
    get_cat_index_end(&x);
    if (d <= 0 || x <= 0 || d > (1 << 28) || x > (1 << 28)) {
        *status = CAT_EA_MEMBER_KIND;
        return;
    }
    const int t = get_cat_ent_type(word_index);
    if (t != -8 && t != -9 && t != -10 && t != CAT_COMPOSITE_MEMBER) {
        *status = CAT_EA_MEMBER_KIND;
        return;
    }
    // A composite member becomes a composite curve of its own: its record
    // carries the member count, its word 11 leads to its first member.
    int first = -1;
    const int nested = t == CAT_COMPOSITE_MEMBER ? composite_member_count(word_index, &first) : 0;
    if (t == CAT_COMPOSITE_MEMBER && nested < 1) {
        *status = CAT_EA_MEMBER_NO_RANGE;
        return;
    }
    const int32_t blank = translator_options.mvs ? 0x40404040 : 0x20202020;
    const int dws = nested > 0 ? 6 : 4;
    const int32_t record[12] = {x,          dws, nested > 0 ? 0x00010002 : 0x00010001, 0, 0x00010001, 2, blank, blank,
                                0x00020002, 2,   int32_t(uint32_t(nested) << 16),      0};
    if (!make_room(CAT_BLOCK_DATA, 2 * int64_t(d) + 2 * dws - 2) ||
        store_cat_block(CAT_BLOCK_DATA, 4, 2 * d - 2, 2 * dws, record) != 0) {
        *status = CAT_EA_MEMBER_KIND;
        return;
    }
    if (t == -9) {
        int data = get_cat_ent_ptr(word_index, 5);
        int length = 0, sub = 0;
        unsigned char *range = data >= 0 ? read_cat_sub_record(data * 4, 3, 1, &length, &sub) : nullptr;
        bool empty = !range || length < 4 || (range[0] | range[1] | range[2] | range[3]) == 0;
        free(range);
        if (empty) {
            *status = CAT_EA_MEMBER_NO_RANGE;
            return;
        }
    }
    int32_t visual = 0;
    cat_read_half(CAT_BLOCK_INDEX, int64_t(word_index) * 4 + 12, &visual);
    const int32_t member = 0x7A000000 | ((word_index + 2) / 2);  // tag 122
    const int32_t kind = t == -10 ? 0x02000000 : nested > 0 ? 0x0C000000 : 0x030D0000;
    const int32_t next = nested > 0 ? 0x7A000000 | ((first + 2) / 2) : member;
    const int32_t entry[12] = {(6 << 16) | 191, kind, 0,      int32_t((uint32_t(visual) << 16) | 0x0200),
                               (256 << 16) | 4, d,    0,      0,
                               2 << 16,         x,    member, next};
    if (!make_room(CAT_BLOCK_INDEX, 2 * int64_t(x) + 10) ||
        store_cat_block(CAT_BLOCK_INDEX, 4, 2 * x - 2, 12, entry) != 0) {
        *status = CAT_EA_MEMBER_KIND;
        return;
    }
    *element_out = d;
    add_to_cell(get_cat_data_end, set_cat_data_end, dws);
    add_to_cell(get_cat_index_end, set_cat_index_end, 6);
    add_to_cell(get_cat_ent_count, set_cat_ent_count, 1);
}

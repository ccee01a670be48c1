// Solide chain header, detail workspace rows and the detail close.
#include "catia4_write/entities/workspace_close.h"

#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/file/model_file_writer.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
// Puts the tag in the top byte and the low 24 bits of the address below it: tag 0x7A with address
// 0x123 gives 0x7A000123.
int32_t tagged(int tag, int32_t address)
{
    return int32_t((uint32_t(tag) << 24) | (uint32_t(address) & 0xFFFFFFu));
}

// Rows may store an address negated to mark the start of a run, so addresses are compared by
// magnitude.
int32_t absolute(int32_t a)
{
    return a < 0 ? -a : a;
}

// Copies row r's entries 0 to last into the saved row.
bool keep_row(cat_write_state *ws, int r)
{
    const cat_chain_row &c = ws->chains[r];
    cat_chain_row &k = ws->saved_rows[r];
    // The field last is an index, -1 for an empty row, so an empty row gives n = 0 and is kept
    // with no array at all.
    int n = c.last + 1;
    // Frees an earlier copy, so a row can be kept again without losing memory.
    free(k.entries);
    k = cat_chain_row{nullptr, 0, -1, 0, -1, -1};
    if (n > 0) {
        k.entries = static_cast<int32_t *>(malloc(size_t(n) * sizeof(int32_t)));
        if (!k.entries)
            return false;
        memcpy(k.entries, c.entries, size_t(n) * sizeof(int32_t));
        k.capacity = n;
    }
    k.last = c.last;
    return true;
}

// Sets row r to the entries given, growing it as needed.
bool set_row(cat_write_state *ws, int r, const int32_t *entries, int count)
{
    cat_chain_row &c = ws->chains[r];
    // Each call doubles the capacity, or starts it at 10, so a count of 12 on a new row takes two
    // rounds, 10 and then 20.
    while (c.capacity < count)
        if (!grow_cat_chain(ws, r))
            return false;
    if (count > 0)
        memcpy(c.entries, entries, size_t(count) * sizeof(int32_t));
    c.last = count - 1;
    // The link cursor and the cached run describe the old entries and would point to wrong places
    // in the new ones.
    c.link_cursor = 0;
    c.run_first = c.run_last = -1;
    return true;
}

// Word w of the INDEX entry at address a.
int64_t entry_word(int32_t a, int w)
{
    // Addresses count 8-byte units from 1 and file words count 4-byte units from 1, while w counts
    // from 0. Word 10 of the entry at address 5 is file word 19.
    return 2 * int64_t(a) - 1 + w;
}
}  // namespace

int start_detail_chains_catia(cat_write_state *ws, int32_t row1_head, int32_t row0_first, int32_t row0_second)
{
    if (!ws->master_saved) {
        if (!keep_row(ws, 0) || !keep_row(ws, 1))
            return -101;
        // Set only once both copies exist, because close_detail_catia takes this flag as proof
        // that the saved rows can be given back.
        ws->master_saved = 1;
    }
    const int32_t row0[2] = {row0_first, row0_second};
    if (!set_row(ws, 1, &row1_head, 1) || !set_row(ws, 0, row0, 2) || !set_row(ws, 4, nullptr, 0))
        return -101;
    return 0;
}

// The record has no sub-records. The serial moves on only when the record was completed.
int build_chain_header_rec(cat_write_state *ws, unsigned char **record, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    if (cat_rec_end(&r, record, size) != 0)
        return 1;
    ws->rec_serial += 1;
    return 0;
}

// Builds the header's entry and also patches entries b and c, which are already in the INDEX work
// file. The new entry itself is not appended here, so its addresses are the next free ones.
int build_chain_header_index(cat_write_state *ws, int mode, int32_t b, int32_t c, unsigned char **entry, int data_size)
{
    cat_index_fields f{};
    f.type = 0;
    f.subtype = mode == 1 ? 153 : 25;
    f.layer = ws->cur_layer;
    f.flags = 1 + 0x22 * (ws->cur_pick ? 1 : 0);
    f.thickness_class = 2;
    f.data_dw = data_size / 8;
    f.data_addr = ws->next_data_addr;
    f.own_addr = ws->next_index_addr;
    // Entry c appears twice, first with the 0x7A tag and last as a bare 24-bit address.
    const int32_t pointers[3] = {tagged(0x7A, c), tagged(0x7A, b), c & 0xFFFFFF};
    f.pointer_count = 3;
    f.pointers = pointers;
    int dw = 0;
    *entry = build_cat_index_frame(&f, &dw);
    if (!*entry)
        return 3;
    cat_work_file *t5 = &ws->work[CAT_T5];
    unsigned char word[4];
    put_cat_word(word, tagged(0x7A, f.own_addr));
    // Both b and c must lie before the new entry, since only earlier entries are in the file and
    // can be patched.
    if (b <= 0 || b >= f.own_addr || cat_write_word(t5, nullptr, entry_word(b, 10), word) != 0)
        return 953;
    if (c <= 0 || c >= f.own_addr || cat_read_word(t5, nullptr, entry_word(c, 8), word) != 0)
        return 952;
    // Word 8 of entry c is raised by one, and word 11 then receives the tagged address of the
    // header.
    put_cat_word(word, get_cat_word(word) + 1);
    if (cat_write_word(t5, nullptr, entry_word(c, 8), word) != 0)
        return 953;
    put_cat_word(word, tagged(0x7A, f.own_addr));
    if (cat_write_word(t5, nullptr, entry_word(c, 11), word) != 0)
        return 903;
    // Done last, so that a failed patch above leaves row 4 as it was.
    return add_cat_chain_ptr(ws, 4, f.own_addr);
}

int wr_solide_chain_header(cat_write_state *ws, int mode, int32_t b, int32_t c)
{
    const int solide = ws->opts.solide_mode;
    if (ws->chains[4].last <= 0 || (solide != -3 && solide != -2))
        return 0;
    // Mode 1 ignores the b and c passed in and takes the two heads kept in the state.
    if (mode == 1) {
        b = ws->heads[CAT_HEAD_MASTER];
        c = ws->heads[CAT_HEAD_SET];
    }
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int status = build_chain_header_rec(ws, &rec, &size);
    // Read before the append, which moves next_index_addr past the new entry.
    const int32_t own = ws->next_index_addr;
    if (status == 0)
        status = build_chain_header_index(ws, mode, b, c, &entry, size);
    if (status == 0)
        ws->solidv_head = own;
    // Called even after a failure, because it frees both buffers and passes the status through.
    status = append_cat_element(ws, status, rec, entry);
    // Only positive codes are shifted, so 3 becomes 493 while a negative code stays as it is.
    return status > 0 ? status + 490 : status;
}

int patch_cat_index_links(cat_write_state *ws, int64_t first_block, int *blocks, int *last_bytes)
{
    *blocks = 0;
    *last_bytes = 0;
    cat_work_file *t5 = &ws->work[CAT_T5];
    const int64_t bytes = (int64_t(ws->next_index_addr) - 1) * 8;
    // The cursors go back to the start of each row and then advance with the blocks. A cursor
    // stops at an entry outside the current block, so first_block must not lie beyond the first
    // entry of a row, or that row would stay unpatched.
    for (int r : {0, 1, 4})
        ws->chains[r].link_cursor = 0;
    unsigned char block[80];
    for (int64_t n = first_block < 1 ? 1 : first_block; (n - 1) * 80 < bytes; ++n) {
        const int64_t start = (n - 1) * 80;
        // The last block may be short: with next_index_addr 23 there are 176 bytes, so the lengths
        // are 80, 80 and 16.
        const int length = int(bytes - start < 80 ? bytes - start : 80);
        memset(block, 0, sizeof block);
        if (cat_read_words(t5, nullptr, start / 4 + 1, length / 4, block) != 0)
            return -10 - 1;
        // The two link words of an entry start at word 2a + 5, which is odd. Blocks hold 20 words,
        // so the pair never straddles two blocks.
        for (int r : {0, 1, 4}) {
            int status = patch_cat_chain_links(ws, block, int(n), r);
            if (status != 0)
                return -20 + status;
        }
        if (cat_write_words(t5, nullptr, start / 4 + 1, length / 4, block) != 0)
            return -50;
        *blocks += 1;
        *last_bytes = length;
    }
    return 0;
}

int close_detail_catia(cat_write_state *ws, int64_t serial_word_pos)
{
    unsigned char word[4];
    put_cat_word(word, ws->rec_serial);
    // Turns a byte position counted from 0 into a word position counted from 1: byte 40 is word
    // 11.
    if (serial_word_pos < 0 || cat_write_word(&ws->work[CAT_T3], nullptr, serial_word_pos / 4 + 1, word) != 0)
        return -3;
    // Every entry of the detail's rows lies at or after the lowest of them:
    // the blocks before it are the master's and stay as written.
    int64_t lowest = -1;
    for (int r : {0, 1, 4}) {
        const cat_chain_row &c = ws->chains[r];
        for (int i = 0; c.entries && i <= c.last; ++i) {
            int64_t a = absolute(c.entries[i]);
            if (a > 0 && (lowest < 0 || a < lowest))
                lowest = a;
        }
    }
    if (lowest > 0) {
        int blocks = 0, last = 0;
        // The block that holds the previous-link word of the lowest entry. For address 10 that is
        // word 25, and (25 + 19) / 20 gives block 2, which covers words 21 to 40.
        int status = patch_cat_index_links(ws, (2 * lowest + 5 + 19) / 20, &blocks, &last);
        if (status != 0)
            return status;
    }
    if (ws->master_saved) {
        const cat_chain_row &s0 = ws->saved_rows[0], &s1 = ws->saved_rows[1];
        // The saved copies stay in place, so the next detail can give the same rows back.
        if (!set_row(ws, 1, s1.entries, s1.last + 1) || !set_row(ws, 0, s0.entries, s0.last + 1))
            return -1;
    }
    // A count of 0 needs no growth and so cannot fail, which is why the result is not checked.
    set_row(ws, 4, nullptr, 0);
    return 0;
}

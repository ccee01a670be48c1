// Appending element records to the work files, the chain rows and the
// running counter of the model standards element.
#include "catia4_write/file/element_records.h"

#include "catia4_write/file/record_frame.h"
#include "catia4_write/file/model_file_writer.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Puts the ident in sub-record 1 and the values in sub-record 2. The values must hold 8 * doubles
// bytes in the form the file stores, as they are copied without conversion.
int build_cat_data_rec(cat_write_state *ws, int ident_length, const char *ident, int doubles,
                       const unsigned char *values, unsigned char **record, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_bytes(&r, ident, ident_length);
    cat_rec_sub(&r, 2);
    cat_rec_bytes(&r, values, 8 * doubles);
    if (ws->display.point_ids) {
        unsigned char xyz[24] = {0};
        // Takes at most three doubles as the position. With two, only 16 bytes are copied and the
        // third coordinate stays zero.
        memcpy(xyz, values, size_t(8 * (doubles < 3 ? doubles : 3)));
        cat_rec_ident_display(&r, xyz);
    }
    return end_cat_rec_with_vis(ws, &r, true, record, size);
}

// Reads 24 bytes from xyz, so the caller must supply three full doubles. With the four half-words
// and the zeros, the contents come to 40 bytes.
void cat_rec_ident_display(cat_rec *r, const unsigned char *xyz)
{
    cat_rec_sub(r, 4);
    for (int h : {1, 5, 26368, 528})
        cat_rec_half(r, h);
    cat_rec_bytes(r, xyz, 24);
    cat_rec_zeros(r, 8);
}

// Closes the record, first adding the pending view list as sub-record 44 when the caller allows
// it.
int end_cat_rec_with_vis(cat_write_state *ws, cat_rec *r, bool take_vis, unsigned char **record, int *size)
{
    bool vis = take_vis && ws->view_vis_list && ws->view_vis_size > 0;
    if (vis) {
        cat_rec_sub(r, 44);
        cat_rec_bytes(r, ws->view_vis_list, ws->view_vis_size);
    }
    if (cat_rec_end(r, record, size) != 0)
        return 1;
    // The list serves one record only. It is dropped after the record was completed, so a failure
    // leaves it pending.
    if (vis) {
        free(ws->view_vis_list);
        ws->view_vis_list = nullptr;
        ws->view_vis_size = 0;
    }
    ws->rec_serial += 1;
    return 0;
}

int cat_current_flags(const cat_write_state *ws)
{
    // Pick and show without a colour give 0x01 + 0x22 + 0x44 = 0x67, and a colour adds 0x80.
    return 0x01 | (ws->cur_pick ? 0x22 : 0) | (ws->cur_show ? 0x44 : 0) | (ws->cur_colour ? 0x80 : 0);
}

int cat_current_colour_byte(const cat_write_state *ws)
{
    // Colours are stored one lower, so colour 1 and no colour both give 0. Bit 0x80 of the flags
    // tells them apart.
    return ws->cur_colour ? ws->cur_colour - 1 : 0;
}

// Uses the next free addresses of both work files, so the entry must be built before its record or
// itself is appended.
cat_index_fields cat_element_entry_fields(const cat_write_state *ws, int type, int subtype, int data_size)
{
    cat_index_fields f{};
    f.type = type;
    f.subtype = subtype;
    f.layer = ws->cur_layer;
    f.flags = cat_current_flags(ws);
    f.colour_byte = cat_current_colour_byte(ws);
    f.thickness_class = 2;
    // Lengths in the entry count 8-byte units, so a record of 96 bytes gives 12.
    f.data_dw = data_size / 8;
    f.data_addr = ws->next_data_addr;
    f.own_addr = ws->next_index_addr;
    return f;
}

int build_cat_index_entry(cat_write_state *ws, unsigned char **entry, int data_size, int *element)
{
    cat_index_fields f = cat_element_entry_fields(ws, 1, 0, data_size);
    // The point type goes into the upper four bits: type 3 gives 48.
    f.line_byte = (ws->display.point_type * 16) & 0xFF;
    int r = build_cat_chained_entry(ws, &f, 1, entry);
    // An element is known to callers by its DATA address, not its INDEX address, and the id is set
    // only on success.
    if (r == 0)
        *element = f.data_addr;
    return r;
}

int write_cat_simple_element(cat_write_state *ws, int ident_length, const char *ident, int doubles,
                             const unsigned char *values, int *element)
{
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int r = build_cat_data_rec(ws, ident_length, ident, doubles, values, &rec, &size);
    if (r == 0)
        r = build_cat_index_entry(ws, &entry, size, element);
    return append_cat_element(ws, r, rec, entry);
}

// Takes over both buffers and frees them whatever the status. The DATA record goes first, and if
// it fails the entry is not written. A null record with status 0 appends the entry alone.
int append_cat_element(cat_write_state *ws, int status, unsigned char *record, unsigned char *entry)
{
    if (status == 0 && record)
        status = write_cat_data_rec(ws, record);
    if (status == 0)
        status = write_cat_index_rec(ws, entry);
    free(record);
    free(entry);
    return status;
}

int write_cat_data_rec(cat_write_state *ws, const unsigned char *record)
{
    // The record carries its own length in its second word, in 8-byte units, so no size is passed
    // in.
    int32_t length = get_cat_word(record + 4);
    if (length <= 0 || cat_work_append(&ws->work[CAT_T3], record, size_t(length) * 8) != 0)
        return 4;
    // Moves on only after a successful append, so that the next address matches the end of the
    // file.
    ws->next_data_addr += length;
    return 0;
}

int write_cat_index_rec(cat_write_state *ws, const unsigned char *entry)
{
    // The first half-word of an entry is its length in 8-byte units.
    int length = get_cat_half(entry);
    if (length <= 0 || cat_work_append(&ws->work[CAT_T5], entry, size_t(length) * 8) != 0)
        return 4;
    ws->next_index_addr += length;
    return 0;
}

int add_cat_chain_ptr(cat_write_state *ws, int row, int32_t pointer)
{
    if (row < 0 || row >= CAT_CHAIN_ROWS)
        return -2;
    cat_chain_row &c = ws->chains[row];
    // The links of a row are patched block by block in address order: an
    // address that does not come after the row's last would leave its own
    // links and those after it unpatched.
    const int64_t absolute = pointer < 0 ? -int64_t(pointer) : pointer;
    if (c.last >= 0 && c.entries) {
        const int64_t previous = c.entries[c.last] < 0 ? -int64_t(c.entries[c.last]) : c.entries[c.last];
        // An equal address is refused too, so no element can stand twice in a row.
        if (absolute <= previous)
            return 5;
    }
    // The first negated address turns a plain ring into a row of runs, and entry 0 must then be
    // negated as well. Adding -20 to 10, 14 gives -10, 14, -20: one run of 10 and 14, and one of
    // 20.
    if (pointer < 0 && c.last >= 0 && c.entries[0] > 0)
        c.entries[0] = -c.entries[0];
    if (c.last + 1 >= c.capacity && !grow_cat_chain(ws, row))
        return 4;
    c.entries[++c.last] = pointer;
    // Row 2 is special: each addition refreshes the serial stored in the DATA record of the row's
    // first element.
    if (row == 2)
        update_cat_serial_record(ws, c.entries[0] < 0 ? -c.entries[0] : c.entries[0]);
    return 0;
}

// Follows the entry at head to its DATA record and walks the sub-records until it finds kind 108.
int update_cat_serial_record(cat_write_state *ws, int32_t head)
{
    cat_work_file *t3 = &ws->work[CAT_T3], *t5 = &ws->work[CAT_T5];
    unsigned char word[4];
    // Word 5 of the entry, counted from 0, holds the DATA address: the entry starts at file word 2
    // * head - 1.
    if (cat_read_word(t5, nullptr, 2 * int64_t(head) + 4, word) != 0)
        return -2;
    int64_t data = get_cat_word(word);
    int64_t first = 2 * data - 1;  // word address of the record's word 0
    if (cat_read_word(t3, nullptr, first + 2, word) != 0)
        return -3;
    // The low half of the record's word 2 is the number of sub-records, which start after a header
    // of four words.
    int count = get_cat_word(word) & 0xFFFF;
    int64_t at = first + 4;
    for (int i = 0; i < count; ++i) {
        if (cat_read_word(t3, nullptr, at, word) != 0)
            return -4;
        if ((get_cat_word(word) & 0xFFFF) == 108) {
            // The serial goes into word 2 of the sub-record, right after its kind and length
            // words.
            put_cat_word(word, ws->rec_serial);
            return cat_write_word(t3, nullptr, at + 2, word) == 0 ? 0 : -6;
        }
        if (cat_read_word(t3, nullptr, at + 1, word) != 0)
            return -5;
        int32_t length = get_cat_word(word);
        // A length of zero or less would keep the walk from moving forward.
        if (length <= 0)
            return -5;
        // Lengths count 8-byte units, so a sub-record of length 3 is passed by moving 6 words.
        at += 2 * int64_t(length);
    }
    // A record without kind 108 is left unchanged and is not an error.
    return 0;
}

int build_cat_chained_entry(cat_write_state *ws, const cat_index_fields *f, int row, unsigned char **entry)
{
    int dw = 0;
    *entry = build_cat_index_frame(f, &dw);
    if (!*entry)
        return 3;
    // A negative row builds an entry that belongs to no chain.
    int r = row < 0 ? 0 : add_cat_chain_ptr(ws, row, f->own_addr);
    if (r != 0) {
        // Freed and set to null on failure, so that append_cat_element can free the pointer again
        // without harm.
        free(*entry);
        *entry = nullptr;
    }
    return r;
}

// The DATA builder runs first because the INDEX builder needs its size. If either fails,
// append_cat_element writes nothing and frees what was built.
int write_cat_built_element(cat_write_state *ws, cat_data_builder data, cat_index_builder index)
{
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int r = data(ws, &rec, &size);
    if (r == 0)
        r = index(ws, size, &entry);
    return append_cat_element(ws, r, rec, entry);
}

cat_index_fields cat_model_entry_fields(const cat_write_state *ws, int type, int subtype, int data_size)
{
    cat_index_fields f{};
    f.type = type;
    f.subtype = subtype;
    // The same value that cat_current_flags gives with pick and show set and no colour. Layer and
    // colour byte stay 0, so these entries do not depend on the current display settings.
    f.flags = 0x67;
    f.thickness_class = 2;
    f.data_dw = data_size / 8;
    f.data_addr = ws->next_data_addr;
    f.own_addr = ws->next_index_addr;
    return f;
}

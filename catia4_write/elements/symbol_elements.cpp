// 2D symbol elements: definition and occurrence records and entries, the
// nfig entry buffer and the terminator entry.
#include "catia4_write/elements/symbol_elements.h"

#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

// Builds the records and entries of 2D symbols: a definition that holds drawn figures, and
// occurrences that point at it. Figure entries are collected first in an nfig buffer, which
// grow_nfig_buffer extends and add_nfig_terminator fills, and the finished bytes go into the
// definition record. Each record is built before its index entry, which needs the record's size.
// The definition's index address must be known before an occurrence entry can be made. These
// functions hand back buffers or a status and leave the append to the caller.
unsigned char *grow_nfig_buffer(nfig_buffer *entries, int bytes)
{
    const size_t old = entries->size();
    try {
        // The vector grows geometrically, so collecting n entries costs
        // linear time in their total size.
        entries->resize(old + size_t(bytes), 0);
    } catch (const std::bad_alloc &) {
        // A failed resize leaves the buffer as it was, so the entries collected so far remain
        // usable.
        return nullptr;
    } catch (const std::length_error &) {
        return nullptr;
    }
    // The pointer holds only until the next growth, which may move the storage; fill the entry
    // before asking for another.
    return entries->data() + old;
}

// Colour 1 gives 128, the same code as no colour, and colour 2 gives 129. The mask keeps one byte,
// so 129 wraps to 0.
int nfig_colour_code(int colour)
{
    return colour >= 1 ? (127 + colour) & 0xFF : 128;
}

// The line type sits in the high four bits: type 1 gives 0, type 2 gives 16, type 16 gives 240,
// and type 17 wraps to 0.
int nfig_line_code(int line_type)
{
    return line_type >= 1 ? ((line_type - 1) * 16) & 0xFF : 0;
}

// Fills exactly the first 8 bytes of an entry. dw is the length of the whole entry in units of 8
// bytes, head included.
void put_nfig_head(unsigned char *out, int dw, int code, int sub_code, int layer, int colour_byte, int thickness,
                   int line_byte)
{
    put_cat_half(out, dw);
    out[2] = static_cast<unsigned char>(code);
    out[3] = static_cast<unsigned char>(sub_code);
    out[4] = static_cast<unsigned char>(layer);
    out[5] = static_cast<unsigned char>(colour_byte);
    out[6] = static_cast<unsigned char>(thickness);
    out[7] = static_cast<unsigned char>(line_byte);
}

int build_cat_symbol_def_rec(cat_write_state *ws, int ident_length, const char *ident, int entries_size,
                             const unsigned char *entries, double centre_x, double centre_y, double radius,
                             unsigned char **record, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_bytes(&r, ident, ident_length);
    cat_rec_sub(&r, 49);
    // The sub-record is opened even when there are no entries, so it is present but empty.
    if (entries_size > 0)
        cat_rec_bytes(&r, entries, entries_size);
    cat_rec_sub(&r, 43);
    cat_rec_float(&r, centre_x);
    cat_rec_float(&r, centre_y);
    cat_rec_double(&r, radius);
    cat_rec_sub(&r, 56);
    cat_rec_text(&r, "", 48);
    // cat_rec_begin has used the current serial, so the next record needs a new one.
    ws->rec_serial += 1;
    return cat_rec_end(&r, record, size) == 0 ? 0 : CAT_SYMBOL_NO_MEMORY;
}

int build_cat_symbol_def_index(cat_write_state *ws, unsigned char **entry, int data_size, int, int32_t *index_addr,
                               int *element)
{
    // Pick and show each add two flag bits to 0x01; both together give 0x67.
    cat_index_fields f = cat_element_entry_fields(ws, 94, 0, data_size);
    f.view_number = 1;
    // The definition is never coloured: its figures carry their colours.
    f.flags = 0x01 | (ws->cur_pick ? 0x22 : 0) | (ws->cur_show ? 0x44 : 0);
    f.colour_byte = 0;
    f.thickness_class = ws->display.draw_thickness;
    f.line_byte = (ws->display.draw_line_type * 16) & 0xFF;
    int dw = 0;
    *entry = build_cat_index_frame(&f, &dw);
    if (!*entry)
        return CAT_SYMBOL_NO_MEMORY;
    put_cat_half(*entry + 34, 1);
    *index_addr = f.own_addr;
    *element = f.data_addr;
    // The entry and both addresses are already set when the chain call reports a failure, so the
    // caller still holds the entry buffer.
    return add_cat_chain_ptr(ws, 5, f.own_addr);
}

int build_cat_symbol_occ_rec(cat_write_state *ws, unsigned char **record, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    cat_rec_sub(&r, 2);
    // No position is passed in: every occurrence record gets these same eight values.
    const double placement[8] = {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    for (double v : placement)
        cat_rec_double(&r, v);
    ws->rec_serial += 1;
    return cat_rec_end(&r, record, size) == 0 ? 0 : CAT_SYMBOL_NO_MEMORY;
}

int build_cat_symbol_occ_index(cat_write_state *ws, unsigned char **entry, int data_size, int view_plane,
                               int32_t definition, int *element)
{
    cat_index_fields f = cat_element_entry_fields(ws, 95, 0, data_size);
    f.view_number = view_plane;
    f.thickness_class = ws->display.draw_thickness;
    f.line_byte = (ws->display.draw_line_type * 16) & 0xFF;
    f.pointer_count = 1;
    // Only the low 24 bits are kept, which drops any tag: 0x16001234 becomes 0x001234. The entry
    // borrows this local, so it must stay in scope until the frame is built.
    const int32_t pointer = definition & 0xFFFFFF;
    f.pointers = &pointer;
    int dw = 0;
    *entry = build_cat_index_frame(&f, &dw);
    if (!*entry)
        return CAT_SYMBOL_NO_MEMORY;
    *element = f.data_addr;
    return add_cat_chain_ptr(ws, 1, f.own_addr);
}

void add_nfig_terminator(cat_write_state *ws, const double start[3], const double end[3], double size, int kind,
                         int thickness, int line_type, int layer, int colour, nfig_buffer *entries, int *status)
{
    // Read back, a terminator runs from its stored point along its angle
    // and has its head at the far end: from end back to start, the head on
    // start.
    const double a[3] = {start[0], start[1], 0.0}, b[3] = {end[0], end[1], 0.0};
    double angle = 0.0, opposite = 0.0;
    util_direction_angle(a, b, &angle, &opposite);
    // The stored point is end, not start. A start of (0, 0) and an end of (3, 4) store the point
    // (3, 4) and the length 5; z plays no part.
    const double values[5] = {end[0], end[1], angle, std::hypot(end[0] - start[0], end[1] - start[1]), size};
    // 8 bytes of head and five doubles make 48 bytes, which is the 6 passed to put_nfig_head.
    // Adding a value means changing both.
    unsigned char *at = grow_nfig_buffer(entries, 48);
    if (!at) {
        *status = CAT_SYMBOL_NO_MEMORY;
        return;
    }
    put_nfig_head(at, 6, NFIG_TERMINATOR, kind + 10, layer, nfig_colour_code(colour), thickness,
                  nfig_line_code(line_type));
    for (int k = 0; k < 5; ++k)
        put_cat_double(at + 8 + 8 * k, values[k], ws->opts.mvs_model);
    *status = 0;
}

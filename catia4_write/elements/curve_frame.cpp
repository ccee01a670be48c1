// The owner and geometry elements of lines, polynomial curves and conics.
#include "catia4_write/elements/curve_frame.h"

#include "catia4_write/file/element_records.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Writes a curve as two linked elements, an owner that may hold the identifier and a geometry
// element filled by the caller's callback. write_cat_curve_copy appends the owner first and has
// the geometry point back to its address; the callback may pull in the pending curve portions
// through take_cat_crv_vis. Both steps draw on the same address counters and rec_serial in the
// write state.
int cat_curve_flags(const cat_write_state *ws, bool solid_entry)
{
    bool show = solid_entry ? ws->cur_show != 0 : ws->cur_show && ws->opts.solide_mode <= 0;
    // Picked, shown and without colour gives 0x01 + 0x22 + 0x44 = 0x67; a colour on a normal entry
    // adds 0x80.
    return 0x01 | (ws->cur_pick ? 0x22 : 0) | (show ? 0x44 : 0) | (!solid_entry && ws->cur_colour ? 0x80 : 0);
}

// Takes over the pending list: once written it is freed and the pointer cleared, so the portions
// go into one record only. With nothing pending no sub-record is begun.
void take_cat_crv_vis(cat_write_state *ws, cat_rec *r, double scale)
{
    if (!ws->crv_vis_list || ws->crv_vis_size <= 0)
        return;
    for (int at = 0; at + 32 <= ws->crv_vis_size; at += 32) {
        unsigned char *item = ws->crv_vis_list + at;
        double range[2];
        memcpy(range, item + 16, 16);
        // A range with both ends within 1e-7 of 0 is left unscaled.
        if (scale != 1.0 && (std::fabs(range[0]) > 1e-7 || std::fabs(range[1]) > 1e-7))
            for (double &v : range)
                v *= scale;
        for (int k = 0; k < 2; ++k)
            put_cat_double(item + 16 + 8 * k, range[k], 0);
    }
    cat_rec_sub(r, 44);
    cat_rec_bytes(r, ws->crv_vis_list, ws->crv_vis_size);
    free(ws->crv_vis_list);
    ws->crv_vis_list = nullptr;
    ws->crv_vis_size = 0;
}

int write_cat_curve_copy(cat_write_state *ws, int owner_type, bool solid_copy, bool solid_entry, int ident_length,
                         const char *ident, const cat_curve_geometry &g, int *element)
{
    int row = solid_entry ? 4 : 1;
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial++);
    if (!solid_copy) {
        cat_rec_sub(&r, 1);
        cat_rec_bytes(&r, ident, ident_length);
    }
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int status = cat_rec_end(&r, &rec, &size);
    int32_t owner = ws->next_index_addr;
    // Noted before the append, as this address is what the caller gets back once both elements are
    // written.
    int32_t owner_data = ws->next_data_addr;
    if (status == 0) {
        cat_index_fields f{};
        f.type = owner_type;
        f.layer = ws->cur_layer;
        f.flags = cat_curve_flags(ws, solid_entry);
        // cur_colour counts from 1, with 0 for none, so colour 5 is written as 4.
        f.colour_byte = solid_entry ? 125 : ws->cur_colour ? ws->cur_colour - 1 : 0;
        f.thickness_class = ws->opts.thickness;
        f.line_byte = (ws->opts.curve_type * 16) & 0xFF;
        f.data_dw = size / 8;
        f.data_addr = owner_data;
        f.own_addr = owner;
        const int32_t pointers[2] = {0x7A000000 | (owner + 6), 0x7A000000 | (owner + 6)};
        f.pointer_count = 2;
        f.pointers = pointers;
        status = build_cat_chained_entry(ws, &f, row, &entry);
    }
    if ((status = append_cat_element(ws, status, rec, entry)) != 0)
        return status;

    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, g.data_kind, ws->rec_serial++);
    g.fill(ws, &r, g.context);
    status = cat_rec_end(&r, &rec, &size);
    // Cleared so that a failed geometry record does not pass the owner's entry to the append.
    entry = nullptr;
    if (status == 0) {
        cat_index_fields f = cat_model_entry_fields(ws, g.type, g.subtype, size);
        f.flags = g.flags;
        f.colour_byte = g.colour_byte;
        int32_t own = f.own_addr;
        const int32_t pointers[6] = {0x7A000000 | owner, 0x7A000000 | owner,   0x7C000000 | own,
                                     0x7C000000 | own,   0x18000000 | g.plane, 0};
        f.pointer_count = g.plane ? 5 : 4;
        f.pointers = pointers;
        // With a support plane the five pointers fill 8 dw with a zero
        // word after them.
        status = build_cat_chained_entry(ws, &f, row, &entry);
    }
    status = append_cat_element(ws, status, rec, entry);
    if (status == 0)
        *element = owner_data;
    return status;
}

// The nine initial elements of a new model: the model standards, the colour
// and line tables, the master workspace, a draft, a view, a set, an axis
// system, a 2D axis element and the visualisation element. Their INDEX
// addresses become the chain heads of the MODEL section and the first
// members of the chain rows; every later element hangs off them.
#include "catia4_write/file/initial_records.h"

#include "catia4_write/file/element_records.h"
#include "catia4_write/file/model_routines.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/file/model_file_writer.h"
#include "catia4_write/file/start_part.h"
#include "catia4_write/file/start_part_copies.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
// Tag byte of the pointers by which the master workspace entry (INDEX address 11) and the set
// entry (address 28) name each other.
const int32_t k_tag_ring = 0x7A;

// Packs a tag into the top byte and an address into the low 24 bits of a link word. tagged(0x7A,
// 28) gives 0x7A00001C and tagged(7, 34) gives 0x07000022. Address bits above 24 are dropped.
int32_t tagged(int tag, int32_t address)
{
    return int32_t((uint32_t(tag) << 24) | (uint32_t(address) & 0xFFFFFFu));
}

// Common end of the nine INDEX builders. A row's first element passes row -1 and is then put into
// slot 0 of the row by hand; later members let build_cat_chained_entry join them to the row. The
// head therefore has to be built before the members of its row, and the row's entries array must
// already exist.
int finish_index(cat_write_state *ws, const cat_index_fields &f, int row, bool head, unsigned char **entry)
{
    int r = build_cat_chained_entry(ws, &f, head ? -1 : row, entry);
    // Slot 0 is set only after the entry was built, so a failed build does not change the row
    // here.
    if (r == 0 && head)
        ws->chains[row].entries[0] = f.own_addr;
    return r;
}

int end_record(cat_rec &r, unsigned char **rec, int *size)
{
    return cat_rec_end(&r, rec, size);
}

// Writes 16 single bytes and two floats, 24 bytes in all. With the 8-byte sub-record header that
// makes 32 bytes, or 4 double words, so no padding is needed. The order is fixed by position
// alone, as no byte carries a label. Type fields count from 0 in the defaults and from 1 in the
// record, so type 0 is stored as 1.
void display_bytes(cat_rec &r, const cat_display_defaults &d)
{
    cat_rec_byte(&r, d.point_type + 1);
    cat_rec_byte(&r, d.curve_type + 1);
    cat_rec_byte(&r, d.plane_boundary_type + 1);
    cat_rec_byte(&r, d.thickness);
    cat_rec_byte(&r, 0);
    cat_rec_byte(&r, d.line_type + 1);
    cat_rec_byte(&r, (d.face_boundary_pick ? 1 : 0) | (d.face_isoparm_pick ? 2 : 0));
    // One bit for each switch: point_ids and face_boundary alone give 1 + 128 = 129. The two face
    // pick switches are not here but in the separate byte written before the line type's
    // successor.
    int flags = (d.point_ids ? 1 : 0) | (d.plane_ids ? 2 : 0) | (d.plane_boundary ? 4 : 0) | (d.face_ids ? 8 : 0) |
                (d.surface_boundary ? 16 : 0) | (d.surface_boundary_pick ? 32 : 0) | (d.surface_isoparm_pick ? 64 : 0) |
                (d.face_boundary ? 128 : 0);
    cat_rec_byte(&r, flags);
    cat_rec_byte(&r, d.surface_boundary_type + 1);
    cat_rec_byte(&r, d.surface_isoparm_type + 1);
    cat_rec_byte(&r, d.surface_iso_nu);
    cat_rec_byte(&r, d.surface_iso_nv);
    cat_rec_byte(&r, d.face_boundary_type + 1);
    cat_rec_byte(&r, d.face_isoparm_type + 1);
    cat_rec_byte(&r, d.face_iso_nu);
    cat_rec_byte(&r, d.face_iso_nv);
    cat_rec_float(&r, 1.0);
    cat_rec_float(&r, 1.0);
}
}  // namespace

// ---- 1: model standards ----------------------------------------------------
int new_cat_std_data(cat_write_state *ws, unsigned char **rec, int *size)
{
    const cat_display_defaults &d = ws->display;
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 0x8001, 1);
    cat_rec_sub(&r, 108);
    cat_rec_word(&r, 2);
    cat_rec_word(&r, 0);
    cat_rec_sub(&r, 46);
    display_bytes(r, d);
    cat_rec_sub(&r, 47);
    // Five single bytes and three zeros fill exactly one double word after the sub-record header.
    cat_rec_byte(&r, 0);
    cat_rec_byte(&r, d.draw_thickness);
    cat_rec_byte(&r, d.draw_curve_type + 1);
    cat_rec_byte(&r, d.draw_point_type + 1);
    cat_rec_byte(&r, d.draw_line_type + 1);
    cat_rec_zeros(&r, 3);
    cat_rec_sub(&r, 117);
    cat_rec_text(&r, ws->logon_name, 8);
    cat_rec_text(&r, "", 2);
    // date_copy and release_text are copied byte for byte, without the character conversion that
    // cat_rec_text applies to the logon name in an MVS model.
    cat_rec_bytes(&r, ws->date_copy, 14);
    cat_rec_bytes(&r, ws->release_text, 48);
    cat_rec_sub(&r, 200);
    for (int h : {56, 4, 1, 6, 0, 3, 2, 0})
        cat_rec_half(&r, h);
    return end_record(r, rec, size);
}

int new_cat_std_index(cat_write_state *ws, int data_size, unsigned char **entry)
{
    // The literal links here and in the other INDEX builders are the double-word addresses of the
    // nine entries when the first stands at address 1. An entry takes 5 double words, or 6 with
    // one or two pointers, which gives 1, 6, 11, 17, 22, 28, 34, 39 and 44. Changing the order or
    // a pointer count shifts the later addresses, and the literals must follow.
    cat_index_fields f = cat_model_entry_fields(ws, 0, 32, data_size);
    // The standards (1), the colour tables (6) and the visualisation (44) form a ring: each one's
    // next link is the following address, and the last returns to 1.
    f.previous_link = 44;
    f.next_link = 6;
    return finish_index(ws, f, 2, true, entry);
}

// ---- 2: colour and line tables ---------------------------------------------
int new_cat_colour_data(cat_write_state *ws, unsigned char **rec, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, 1);
    cat_rec_sub(&r, 15);
    // 48 zeroed slots of 8 bytes, 384 bytes; with its header the sub-record is 49 double words
    // long.
    cat_rec_zeros(&r, 48 * 8);
    cat_rec_sub(&r, 16);
    // Six widths divided by the model's units, which must not be zero. With units 2.0 the third is
    // stored as 0.2.
    for (double w : {0.1, 0.2, 0.4, 0.6, 0.8, 1.0})
        cat_rec_float(&r, w / ws->units);
    cat_rec_word(&r, ws->opts.draft ? 1 : 2);
    cat_rec_word(&r, 0);
    cat_rec_sub(&r, 17);
    // 257 is 0x0101, so the loop lays down 512 bytes that each hold 1.
    for (int i = 0; i < 256; ++i)
        cat_rec_half(&r, 257);
    return end_record(r, rec, size);
}

int new_cat_colour_index(cat_write_state *ws, int data_size, unsigned char **entry)
{
    cat_index_fields f = cat_model_entry_fields(ws, 202, 0, data_size);
    f.previous_link = 1;
    f.next_link = 44;
    // The address is noted while next_data_addr still stands at this record, before
    // write_initial_element passes the element to append_cat_element.
    ws->colour_data_addr = ws->next_data_addr;
    return finish_index(ws, f, 2, false, entry);
}

// ---- 3: master workspace ---------------------------------------------------
int new_cat_master_data(cat_write_state *ws, unsigned char **rec, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 0x8001, 2);
    cat_rec_sub(&r, 1);
    cat_rec_text(&r, "*MASTER ", 8);
    cat_rec_sub(&r, 108);
    cat_rec_word(&r, 188);
    cat_rec_word(&r, 0);
    cat_rec_sub(&r, 9);
    cat_rec_half(&r, 1);
    cat_rec_half(&r, 0);
    cat_rec_word(&r, 0);
    // Three triples of doubles. With the 8 bytes of halves and word before them the sub-record
    // comes to 88 bytes, or 11 double words.
    for (double v : {0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0})
        cat_rec_double(&r, v);
    cat_rec_sub(&r, 8583);
    for (int h : {0, 1, 0, 0})
        cat_rec_half(&r, h);
    // cat_rec_ascii keeps this mark and the one below in ASCII even in an MVS model, while the
    // "*MASTER " name above is converted to EBCDIC there.
    cat_rec_ascii(&r, "DATAMARK", 8);
    for (int h : {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 2})
        cat_rec_half(&r, h);
    cat_rec_ascii(&r, "CAT_NLS_SUPPORT ", 16);
    return end_record(r, rec, size);
}

int new_cat_master_index(cat_write_state *ws, int data_size, unsigned char **entry)
{
    cat_index_fields f = cat_model_entry_fields(ws, 0, 35, data_size);
    f.data_addr = 0;  // the record is written last, at close
    // Second ring of the nine: master (11), axis system (34), 2D axis element (39) and back. Only
    // the master's next link carries a tag in its top byte.
    f.previous_link = 39;
    f.next_link = tagged(7, 34);
    // f.pointers refers to this local array, so f can be used only while this function runs.
    const int32_t pointers[2] = {tagged(k_tag_ring, 28), tagged(k_tag_ring, 28)};
    f.pointer_count = 2;
    f.pointers = pointers;
    return finish_index(ws, f, 0, true, entry);
}

// ---- 4: draft --------------------------------------------------------------
int new_cat_draft_data(cat_write_state *ws, unsigned char **rec, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, 3);
    cat_rec_sub(&r, 1);
    cat_rec_text(&r, "*DRAFT  ", 8);
    cat_rec_sub(&r, 108);
    cat_rec_word(&r, 1);
    cat_rec_word(&r, 0);
    return end_record(r, rec, size);
}

int new_cat_draft_index(cat_write_state *ws, int data_size, unsigned char **entry)
{
    cat_index_fields f = cat_model_entry_fields(ws, 0, 161, data_size);
    // The draft (17) and the view (22) link to each other in both directions, a ring of two.
    f.previous_link = 22;
    f.next_link = 22;
    return finish_index(ws, f, 3, true, entry);
}

// ---- 5: view ---------------------------------------------------------------
int new_cat_view_data(cat_write_state *ws, unsigned char **rec, int *size)
{
    double d = ws->model_dim;
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, 1);
    cat_rec_sub(&r, 1);
    cat_rec_text(&r, "*VU1    ", 8);
    cat_rec_sub(&r, 6);
    cat_rec_word(&r, 0);
    // The last four values span ten times the model dimension either side of zero: a dimension of
    // 1000 gives -10000 to 10000. The word and the 13 floats fill 56 bytes, so the sub-record ends
    // on a double word.
    for (double v : {0.0, 1.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0.0, -10 * d, 10 * d, -10 * d, 10 * d})
        cat_rec_float(&r, v);
    cat_rec_sub(&r, 21);
    for (int i = 0; i < 8; ++i)
        cat_rec_word(&r, -1);
    return end_record(r, rec, size);
}

int new_cat_view_index(cat_write_state *ws, int data_size, unsigned char **entry)
{
    cat_index_fields f = cat_model_entry_fields(ws, 30, 128, data_size);
    f.view_number = 1;
    f.flags = 0x01;
    f.thickness_class = 0x82;
    f.line_byte = 0x20;
    f.previous_link = 17;
    f.next_link = 17;
    // Points back to the master workspace entry at address 11. One pointer already lengthens the
    // entry from 5 to 6 double words, which the fixed addresses of the later elements count on.
    const int32_t pointer = tagged(0x50, 11);
    f.pointer_count = 1;
    f.pointers = &pointer;
    int r = finish_index(ws, f, 3, false, entry);
    if (r == 0) {
        // The view state changes only once the entry exists. The count is reset first so that the
        // initial view becomes the table's first pair, its DATA address with view number 1. If the
        // table cannot take the pair the result is 3, which create_cat_model_records turns into
        // 453.
        ws->view_count = 0;
        ws->cur_view_number = 1;
        // The initial view is current until a draft or view takes over.
        ws->cur_view_id = f.data_addr;
        ws->cur_view_index = f.own_addr;
        r = append_cat_pair(&ws->view_table, &ws->view_count, &ws->view_capacity, f.data_addr, 1) == 0 ? 0 : 3;
    }
    return r;
}

// ---- 6: set ----------------------------------------------------------------
int new_cat_set_data(cat_write_state *ws, unsigned char **rec, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, 1);
    cat_rec_sub(&r, 1);
    cat_rec_text(&r, "*SET1   ", 8);
    return end_record(r, rec, size);
}

int new_cat_set_index(cat_write_state *ws, int data_size, unsigned char **entry)
{
    // The previous and next links are left as cat_model_entry_fields sets them; the set is tied to
    // the master workspace by its two pointers instead.
    cat_index_fields f = cat_model_entry_fields(ws, 0, 128, data_size);
    const int32_t pointers[2] = {tagged(k_tag_ring, 11), tagged(k_tag_ring, 11)};
    f.pointer_count = 2;
    f.pointers = pointers;
    return finish_index(ws, f, 1, true, entry);
}

// ---- 7: axis system --------------------------------------------------------
int new_cat_axis_data(cat_write_state *ws, unsigned char **rec, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, 2);
    cat_rec_sub(&r, 1);
    cat_rec_text(&r, "*AXS1   ", 8);
    cat_rec_sub(&r, 2);
    // An identity matrix in nine doubles, followed by three zeros.
    for (double v : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0})
        cat_rec_double(&r, v);
    return end_record(r, rec, size);
}

int new_cat_axis_index(cat_write_state *ws, int data_size, unsigned char **entry)
{
    cat_index_fields f = cat_model_entry_fields(ws, 8, 131, data_size);
    // Option 0 gives flags 0x23 and option 1 gives 0x67. With another value the flags from
    // cat_model_entry_fields stay.
    int slot = ws->opts.noshow_axis;
    if (slot == 0 || slot == 1)
        f.flags = 0x23 + 0x44 * slot;
    f.previous_link = 11;
    f.next_link = 39;
    return finish_index(ws, f, 0, false, entry);
}

// ---- 8: 2D axis element ----------------------------------------------------
int new_cat_axis2d_data(cat_write_state *ws, unsigned char **rec, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, 3);
    cat_rec_sub(&r, 2);
    for (double v : {1.0, 0.0, 0.0, 1.0, 0.0, 0.0})
        cat_rec_double(&r, v);
    cat_rec_sub(&r, 4);
    for (int h : {14, 28, 0, 0})
        cat_rec_half(&r, h);
    return end_record(r, rec, size);
}

int new_cat_axis2d_index(cat_write_state *ws, int data_size, unsigned char **entry)
{
    cat_index_fields f = cat_model_entry_fields(ws, 83, 129, data_size);
    // The number comes from the start part if there is one, although this element's own DATA
    // record is built new in either case.
    f.view_number = start_part_axis2d_view(ws);
    f.previous_link = 34;
    f.next_link = 11;
    return finish_index(ws, f, 0, false, entry);
}

// ---- 9: visualisation ------------------------------------------------------
int new_cat_visu_data(cat_write_state *ws, unsigned char **rec, int *size)
{
    double s = ws->view_scale;
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 0x8001, 2);
    cat_rec_sub(&r, 107);
    for (int h : {256, 0, 0, 0, 257, 265, 2561, 0, 0, 0})
        cat_rec_half(&r, h);
    // After the scaled first value come three unit rows at right angles to each other, the third
    // along (1, 1, 1). A view scale of 100 stores 122 first; the plain scale follows as a double
    // at the end of the record.
    for (double v :
         {1.22 * s, -0.7071075, 0.7071075, 0.0, -0.40824884, -0.40824884, 0.8164968, 0.5773501, 0.5773501, 0.5773501})
        cat_rec_float(&r, v);
    for (double c : ws->view_centre)
        cat_rec_float(&r, c);
    cat_rec_zeros(&r, 16);
    cat_rec_sub(&r, 122);
    cat_rec_zeros(&r, 24);
    cat_rec_double(&r, s);
    return end_record(r, rec, size);
}

int new_cat_visu_index(cat_write_state *ws, int data_size, unsigned char **entry)
{
    cat_index_fields f = cat_model_entry_fields(ws, 201, 0, data_size);
    f.previous_link = 6;
    f.next_link = 1;
    return finish_index(ws, f, 2, false, entry);
}

// ---- the nine in order -----------------------------------------------------
namespace {
// The builder pair of one element. The DATA builder runs first because the INDEX builder needs the
// size of its record, and both read the same next_index_addr, so nothing may be appended between
// the two calls.
struct initial_builder {
    int (*data)(cat_write_state *, unsigned char **, int *);
    int (*index)(cat_write_state *, int, unsigned char **);
};

// The position in this table is the element number k, which also selects the stamp, the slot in
// ws->heads and the failure code. Row heads precede their members: standards before colour and
// visualisation, master before the axes, draft before view.
const initial_builder k_builders[CAT_HEADS] = {
    {new_cat_std_data, new_cat_std_index},       {new_cat_colour_data, new_cat_colour_index},
    {new_cat_master_data, new_cat_master_index}, {new_cat_draft_data, new_cat_draft_index},
    {new_cat_view_data, new_cat_view_index},     {new_cat_set_data, new_cat_set_index},
    {new_cat_axis_data, new_cat_axis_index},     {new_cat_axis2d_data, new_cat_axis2d_index},
    {new_cat_visu_data, new_cat_visu_index},
};

// Running-counter stamps of the nine.
const int k_stamps[CAT_HEADS] = {1, 1, 2, 3, 1, 1, 2, 3, 2};

// Whether initial element k is taken from the start part: all but the axis
// system and the 2D axis element, and the view only when no drafts are
// written.
bool taken_from_start_part(const cat_write_state *ws, int k)
{
    if (!has_start_part(ws->start_part) || k == CAT_HEAD_AXIS || k == CAT_HEAD_AXIS2D)
        return false;
    // With drafts written the view is built new; without them the start part's view is taken.
    return k != CAT_HEAD_VIEW || !ws->opts.draft;
}

// Builds (or takes from the start part) and writes initial element k
// (0-based): 0 or the builder's or writer's code.
int write_initial_element(cat_write_state *ws, int k, sp_address_map &views)
{
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    bool taken = taken_from_start_part(ws, k);
    // The stamps handed to the copy equal the serials that the DATA builders pass to
    // cat_rec_begin, so a change to one has to be made in both places.
    int r = taken ? copy_sp_initial_data(ws, k, k_stamps[k], &rec, &size) : k_builders[k].data(ws, &rec, &size);
    // Pairs the view's address in the start part, cut to 24 bits, with its new INDEX address. The
    // later start part copies receive this map. next_index_addr has to be read before the element
    // is appended.
    if (r == 0 && taken && k == CAT_HEAD_VIEW)
        views.pairs.push_back({ws->start_part->heads[CAT_HEAD_VIEW] & 0xFFFFFF, ws->next_index_addr});
    if (r == 0)
        r = k_builders[k].index(ws, size, &entry);
    if (r == 0) {
        ws->heads[k] = ws->next_index_addr;
        // The master workspace's record is held until close.
        if (k == CAT_HEAD_MASTER) {
            // Ownership of the record passes to the writer state. Clearing rec keeps
            // append_cat_element from receiving it, so only the INDEX entry goes out now.
            ws->master_rec = rec;
            ws->master_rec_size = size;
            rec = nullptr;
        }
    }
    // Called after a failure too, with the code and whatever was built so far, since this function
    // frees neither buffer itself.
    return append_cat_element(ws, r, rec, entry);
}
}  // namespace

int create_cat_model_records(cat_write_state *ws)
{
    ws->cur_std_addr = -1;
    sp_address_map views;
    for (int k = 0; k < CAT_HEADS; ++k) {
        int r = write_initial_element(ws, k, views);
        // Each element has a range of ten codes: result 1 for the first gives 411, result 3 for
        // the ninth gives 493.
        if (r != 0)
            return r + 410 + 10 * k;
    }
    int r = copy_start_part_elements(ws, views);
    if (r != 0)
        return r;
    // Tested after the start part copies, because these may already have put a symbol chain into
    // row 5; a header is written only while that row has no last element.
    if ((ws->opts.draw_symbols == 1 || ws->opts.draw_symbols == 2) && ws->chains[5].last < 0) {
        r = write_cat_symchain(ws);
        if (r != 0)
            return r + 500;
    }
    return 0;
}

int copy_start_part_elements(cat_write_state *ws, sp_address_map &views)
{
    if (!has_start_part(ws->start_part))
        return 0;
    // The bases do not follow the order of the steps: the symbols run fourth but report from 6000,
    // group 45 and the set members after them from 4000 and 5000. The first failure ends the
    // copying.
    int r = copy_sp_model_elements(ws, views);
    if (r != 0)
        return r + 1000;
    if ((r = copy_sp_drafts(ws, views)) != 0)
        return r + 2000;
    if ((r = copy_sp_master_elements(ws)) != 0)
        return r + 3000;
    if ((r = copy_sp_symbols(ws)) != 0)
        return r + 6000;
    if ((r = copy_sp_group45(ws)) != 0)
        return r + 4000;
    if ((r = copy_sp_set_members(ws, views)) != 0)
        return r + 5000;
    return 0;
}

int start_part_axis2d_view(cat_write_state *ws)
{
    if (!has_start_part(ws->start_part))
        return 1;
    // type stays 0 if the lookup fills in nothing, and then the view number falls back to 1.
    int type = 0, subtype = 0, view = 0;
    sp_entry_kind(ws->start_part, ws->start_part->heads[7] & 0xFFFFFF, &type, &subtype, &view);
    return type != 0 ? view : 1;
}

// The four elements of a detail workspace: records and entries.
#include "catia4_write/elements/detail_elements.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "frame/log/run_log.h"

#include <cstring>

namespace {
// The ten halves that open sub-record 107, written in this order by view_record. The scale,
// orientation and centre follow directly, so a changed count would shift every later field.
const int k_view_halves[10] = {256, 0, 0, 0, 257, 263, 2561, 0, 0, 0};
// The isometric view orientation, as the single floats it is stored as:
// screen x axis, screen y axis, viewing direction.
const uint32_t k_iso_bits[9] = {0xBF3504FF, 0x3F3504FF, 0,          0xBED105FE, 0xBED105FE,
                                0x3F5105EF, 0x3F13CD37, 0x3F13CD37, 0x3F13CD37};

// cat_rec_float takes a double, so the stored bit pattern is first turned into its value:
// 0xBF3504FF becomes about -0.7071. Widening to double is exact.
double float_of_bits(uint32_t bits)
{
    // Copying the bytes keeps the bit pattern; a cast would convert the integer's magnitude
    // instead.
    float f;
    memcpy(&f, &bits, 4);
    return double(f);
}

// Sub-record 107: the view record of the detail's default view.
void view_record(cat_rec *r, const cat_write_state *ws)
{
    cat_rec_sub(r, 107);
    for (int h : k_view_halves)
        cat_rec_half(r, h);
    cat_rec_float(r, ws->view_scale);
    for (uint32_t bits : k_iso_bits)
        cat_rec_float(r, float_of_bits(bits));
    for (double c : ws->view_centre)
        cat_rec_float(r, c);
    for (int i = 0; i < 4; ++i)
        cat_rec_float(r, 0.0);
}

// Sub-record 122: six zero words and the view's scale.
void scale_record(cat_rec *r, double scale)
{
    cat_rec_sub(r, 122);
    cat_rec_zeros(r, 24);
    cat_rec_double(r, scale);
}

// The identifier of a set or axis system: its family's prefix and counter
// (or the pending TAG identifier), EBCDIC in an MVS model.
int family_ident(cat_write_state *ws, int family, char *out)
{
    int &counter = ws->ident_counters[family];
    // Without a TAG identifier, counter 9999 still gives 8 characters and 10000 gives 16.
    int length = ws->tag_ident_len > 0 ? ws->tag_ident_len : counter <= 9999 ? 8 : 16;
    // The caller's buffer has 97 bytes, 96 characters and a terminator.
    if (length > 96)
        length = 96;
    make_cat_ident(ws, cat_ident_prefix(family), counter, out, length);
    if (ws->opts.mvs_model)
        util_ebcdic_ascii(out, length, ASCII_TO_EBCDIC);
    return length;
}

int32_t tagged(int tag, int32_t address)
{
    // The tag takes the top byte and the address the low 24 bits: tag 0x7A with address 107 gives
    // 0x7A00006B. Shifting as unsigned keeps tags from 0x80 up clear of signed overflow.
    return int32_t((uint32_t(tag) << 24) | (uint32_t(address) & 0xFFFFFFu));
}

int index_entry(cat_write_state *ws, int type, int subtype, int data_size, int32_t link, int count,
                const int32_t *pointers, unsigned char **entry, int32_t *address)
{
    cat_index_fields f = cat_model_entry_fields(ws, type, subtype, data_size);
    // One link serves both directions: the detail and the axis system name each other here, while
    // the set and the view pass 0.
    f.previous_link = f.next_link = link;
    f.pointer_count = count;
    f.pointers = pointers;
    int dw = 0;
    *entry = build_cat_index_frame(&f, &dw);
    if (!*entry)
        return 3;
    *address = f.own_addr;
    return 0;
}
}  // namespace

int build_cat_detail_rec(cat_write_state *ws, char *name, unsigned char **record, int *size, int *serial_offset)
{
    int &counter = ws->ident_counters[CAT_ID_DET];
    int n = ws->tag_ident_len > 0 ? ws->tag_ident_len : counter <= 9999 ? 8 : 16;
    if (n > 96)
        n = 96;
    char ident[97];
    make_cat_ident(ws, "DET ", counter, ident, n);
    // Looking at 17 bytes tells a 16-character name from a longer one without reading further; 0
    // and 17 both lead to the generated identifier.
    const size_t given = strnlen(name, 17);
    if (given >= 1 && given <= 16) {
        n = given <= 8 ? 8 : 16;
        memset(ident, ' ', size_t(n));
        memcpy(ident, name, given);
        ident[n] = '\0';
    } else {
        memcpy(name, ident, size_t(n) + 1);
        progress_info("Naming detail %s\n", name);
    }
    // Converted only after the name was copied and logged, so the caller's buffer stays readable
    // and only the record holds EBCDIC.
    if (ws->opts.mvs_model)
        util_ebcdic_ascii(ident, n, ASCII_TO_EBCDIC);
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 32769, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_bytes(&r, ident, n);
    cat_rec_sub(&r, 108);
    // This word lies at *serial_offset: 16 bytes of record header, 8 of sub-record header, n of
    // identifier and 8 more of header, so n = 8 gives 40. Anything inserted before it must change
    // that sum.
    cat_rec_word(&r, 5000);
    cat_rec_word(&r, 0);
    cat_rec_sub(&r, 56);
    cat_rec_text(&r, "", 48);
    view_record(&r, ws);
    scale_record(&r, ws->view_scale);
    cat_rec_sub(&r, 39);
    cat_rec_word(&r, 3);
    cat_rec_word(&r, 0);
    ws->rec_serial += 1;
    // The counter moves on even when the caller's own name was used.
    counter += 1;
    *serial_offset = n + 32;
    return cat_rec_end(&r, record, size) == 0 ? 0 : -1;
}

namespace {
// The set's or the axis system's record: the family's identifier and, for
// the axis system, the unit axes and the origin.
int build_family_rec(cat_write_state *ws, int family, bool axes, unsigned char **record, int *size)
{
    char ident[97];
    int n = family_ident(ws, family, ident);
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_bytes(&r, ident, n);
    if (axes) {
        cat_rec_sub(&r, 2);
        // Three axis vectors, then the origin, three doubles each.
        static const double k_unit_axes[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        for (double v : k_unit_axes)
            cat_rec_double(&r, v);
    }
    ws->rec_serial += 1;
    // family_ident only reads the counter; raising it here gives the next element of the family a
    // new identifier.
    ws->ident_counters[family] += 1;
    return cat_rec_end(&r, record, size) == 0 ? 0 : -1;
}
}  // namespace

int build_cat_set_rec(cat_write_state *ws, unsigned char **record, int *size)
{
    return build_family_rec(ws, CAT_ID_SET, false, record, size);
}

int build_cat_axs_rec(cat_write_state *ws, unsigned char **record, int *size)
{
    return build_family_rec(ws, CAT_ID_AXS, true, record, size);
}

int build_cat_detail_view_rec(cat_write_state *ws, unsigned char **record, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 32769, ws->rec_serial);
    view_record(&r, ws);
    // Only sub-record 122 gets the factor; sub-record 107 keeps the plain scale. A scale of 0.5 is
    // stored as 0.64 here.
    scale_record(&r, 1.28 * ws->view_scale);
    if (cat_rec_end(&r, record, size) != 0)
        return 1;
    ws->rec_serial += 1;
    return 0;
}

int build_cat_detail_index(cat_write_state *ws, unsigned char **entry, int data_size, int32_t *address)
{
    // The set and axis system are not built yet, so their addresses are computed ahead: a detail
    // at 100 puts the set at 107 and the axis system at 113.
    const int32_t a = ws->next_index_addr, set = a + CAT_DETAIL_ENTRY_DW;
    const int32_t pointers[3] = {tagged(0x7A, set), tagged(0x7A, set), tagged(0x54, a)};
    return index_entry(ws, 0, 37, data_size, set + CAT_SET_ENTRY_DW, 3, pointers, entry, address);
}

int build_cat_set_index(cat_write_state *ws, unsigned char **entry, int data_size, int32_t *address)
{
    // Counts back from the set's own address, 107 - 7 = 100, which holds only once the detail's
    // entry has been written and before the set's is.
    const int32_t detail = ws->next_index_addr - CAT_DETAIL_ENTRY_DW;
    const int32_t pointers[2] = {tagged(0x7A, detail), tagged(0x7A, detail)};
    return index_entry(ws, 0, 128, data_size, 0, 2, pointers, entry, address);
}

int build_cat_axs_index(cat_write_state *ws, unsigned char **entry, int data_size, int32_t *address)
{
    // Steps back over both earlier entries, 113 - 6 - 7 = 100, closing the link pair with the
    // detail.
    const int32_t detail = ws->next_index_addr - CAT_DETAIL_ENTRY_DW - CAT_SET_ENTRY_DW;
    return index_entry(ws, 8, 131, data_size, detail, 0, nullptr, entry, address);
}

int build_cat_detail_view_index(cat_write_state *ws, unsigned char **entry, int data_size)
{
    int32_t address = 0;
    if (index_entry(ws, 201, 65, data_size, 0, 0, nullptr, entry, &address) != 0)
        return 1;
    // The entry is already built at this point, so a chain failure still leaves it in *entry.
    return add_cat_chain_ptr(ws, 2, address);
}

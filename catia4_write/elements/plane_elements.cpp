// Plane elements in their named and face-support forms.
#include "catia4_write/elements/plane_elements.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_write/elements/curve_buffers.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Writes a plane as a DATA record and an INDEX entry, in a named or a face-support form.
// cat_create_plane arranges the frame with make_plane_ident, converts the nine doubles in place to
// the file's number format, and hands them to write_plane. That builds the record first, because
// the entry needs its size, then the entry, and appends both. The conversion must run exactly once
// per call: in solide mode 2 the same converted array serves two planes.
void swap_cat_double_array(double *doubles, int n)
{
    for (int i = 0; i < n; ++i)
        util_swap_double(&doubles[i]);
}

int ibm_cat_double_array(double *doubles, int n)
{
    for (int i = 0; i < n; ++i)
        util_ieee_to_ibm(&doubles[i]);
    return 0;
}

// With face_support set, ident is left unwritten and its length is 0; build_plane_data_rec then
// skips the identifier sub-record.
int make_plane_ident(cat_write_state *ws, int face_support, const double origin[3], const double u[3],
                     const double v[3], int *ident_length, char *ident, int *count, double doubles[9])
{
    *ident_length = face_support ? 0 : make_cat_family_ident(ws, CAT_ID_PLN, ident);
    for (int k = 0; k < 3; ++k) {
        // The values are grouped by coordinate, not by vector: origin x, u x, v x, then the y and
        // z triples. For example, u[1] lands in doubles[4].
        doubles[3 * k] = origin[k];
        doubles[3 * k + 1] = u[k];
        doubles[3 * k + 2] = v[k];
    }
    *count = 9;
    return 0;
}

int build_plane_data_rec(cat_write_state *ws, int ident_length, const char *ident, int count, const double *doubles,
                         unsigned char **record, int *size, int face_support)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    if (!face_support) {
        cat_rec_sub(&r, 1);
        cat_rec_bytes(&r, ident, ident_length);
    }
    cat_rec_sub(&r, 2);
    cat_rec_bytes(&r, doubles, 8 * count);
    if (!face_support && ws->opts.plane_ids) {
        unsigned char xyz[24];
        // The origin sits at doubles 0, 3 and 6. It is already in file format, so its bytes are
        // copied without another conversion.
        for (int k = 0; k < 3; ++k)
            memcpy(xyz + 8 * k, &doubles[3 * k], 8);
        cat_rec_ident_display(&r, xyz);
    }
    return end_cat_rec_with_vis(ws, &r, !face_support, record, size);
}

int build_plane_index_entry(cat_write_state *ws, unsigned char **entry, int data_size, int *element, int face_support)
{
    cat_index_fields f{};
    f.type = 4;
    f.layer = ws->cur_layer;
    f.data_dw = data_size / 8;
    f.data_addr = ws->next_data_addr;
    f.own_addr = ws->next_index_addr;
    if (face_support) {
        f.subtype = 24;
        // Either switch alone gives 0x41; the face-support form takes no colour or line settings.
        f.flags = ws->cur_pick || ws->cur_show ? 0x41 : 0x01;
        f.thickness_class = 2;
    } else {
        f.subtype = ws->opts.plane_boundary ? 1 : 0;
        f.flags = cat_current_flags(ws);
        f.colour_byte = cat_current_colour_byte(ws);
        f.thickness_class = ws->opts.thickness;
        f.line_byte = (ws->opts.plane_boundary_type * 16) & 0xFF;
    }
    *element = f.data_addr;
    if (build_cat_chained_entry(ws, &f, -1, entry) != 0)
        return 3;
    // A chain row that cannot grow loses the plane's link, not the plane.
    add_cat_chain_ptr(ws, face_support ? 0 : 1, f.own_addr);
    return 0;
}

namespace {
int write_plane(cat_write_state *ws, int face_support, int ident_length, const char *ident, const double *doubles,
                int *element)
{
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int r = build_plane_data_rec(ws, ident_length, ident, 9, doubles, &rec, &size, face_support);
    if (r == 0)
        r = build_plane_index_entry(ws, &entry, size, element, face_support);
    return append_cat_element(ws, r, rec, entry);
}
}  // namespace

void cat_create_plane(cat_write_state *ws, int *, const double origin[3], const double u[3], const double v[3],
                      int element[2], int *ier)
{
    const double frame[9] = {origin[0], origin[1], origin[2], u[0], u[1], u[2], v[0], v[1], v[2]};
    if (cat_values_past_model(frame, 9, "plane")) {
        *ier = 1003;
        return;
    }
    // Read before write_plane stores the new element id in the same slot.
    int face_support = element[0] != 0;
    char ident[97];
    int length = 0, count = 0;
    double doubles[9];
    *ier = make_plane_ident(ws, face_support, origin, u, v, &length, ident, &count, doubles);
    swap_cat_double_array(doubles, 9);
    if (ws->opts.mvs_model)
        ibm_cat_double_array(doubles, 9);
    if (*ier == 0 && ws->opts.solide_mode != 3)
        *ier = write_plane(ws, face_support, length, ident, doubles, &element[0]);
    // Mode 2 writes the requested form and this face-support copy; mode 3 writes only the copy and
    // leaves element[0] as it was.
    if (*ier == 0 && (ws->opts.solide_mode == 2 || ws->opts.solide_mode == 3))
        *ier = write_plane(ws, 1, 0, "", doubles, &element[1]);
}

// Constraint and axis elements: their DATA records and INDEX entries.
#include "catia4_write/elements/cst_axis_elements.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/elements/curve_buffers.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
// A null flag array means that no point has the item, and only the value 1 counts as set.
bool on(const unsigned char *flags, int i)
{
    return flags && flags[i] == 1;
}

// A group header: four half-words.
void group_head(cat_rec *r, int a, int b, int c, int d)
{
    // The four half-words fill one double word, which keeps the doubles that follow on double-word
    // boundaries.
    cat_rec_half(r, a);
    cat_rec_half(r, b);
    cat_rec_half(r, c);
    cat_rec_half(r, d);
}

void group_vector(cat_rec *r, int code, double i, double j, double k)
{
    // The third half-word is the number of doubles in the group: 3 here, 1 for a curvature. With
    // its header a vector takes 4 double words.
    group_head(r, code, 0, 3, 0);
    cat_rec_double(r, i);
    cat_rec_double(r, j);
    cat_rec_double(r, k);
}
}  // namespace

int cat_cst_block_dw(int n, const unsigned char *has_first, const unsigned char *has_second,
                     const unsigned char *has_curv)
{
    // The block's own header takes one double word, and each point 4 for its header and
    // coordinates. Two points, the first with both vectors and a curvature, give 1 + 14 + 4 = 19.
    // cat_create_cst computes the same length per point, so the two have to change together.
    int dw = 1;
    for (int p = 0; p < n; ++p)
        dw += 4 + (on(has_first, p) ? 4 : 0) + (on(has_second, p) ? 4 : 0) + (on(has_curv, p) ? 2 : 0);
    return dw;
}

void cat_create_cst(cat_write_state *ws, int *, const double *x, const double *y, const double *z, int *n,
                    const double *fi, const double *fj, const double *fk, const unsigned char *has_first,
                    const double *si, const double *sj, const double *sk, const unsigned char *has_second,
                    const double *curv, const unsigned char *has_curv, const unsigned char *locks,
                    const unsigned char *inv_dir, int *element, int *ier)
{
    const int count = *n;
    // The count is stored in a signed half-word, so more than 32767 points are refused with the
    // same code as none.
    if (count < 1 || count > 0x7FFF) {
        *ier = 1001;
        return;
    }
    char ident[97];
    int length = make_cat_family_ident(ws, CAT_ID_CST, ident);
    // Unlike the flag arrays and locks, inv_dir may not be null. Its value is added to the vector
    // group codes: 0 gives 1 and 3, 1 gives 2 and 4.
    const int inv = *inv_dir;
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_bytes(&r, ident, length);
    cat_rec_sub(&r, 2);
    group_head(&r, 1, count, 0, 0);
    for (int p = 0; p < count; ++p) {
        const bool first = on(has_first, p), second = on(has_second, p), bend = on(has_curv, p);
        const int groups = (first ? 1 : 0) + (second ? 1 : 0) + (bend ? 1 : 0);
        const int dw = 4 + (first ? 4 : 0) + (second ? 4 : 0) + (bend ? 2 : 0);
        // The first half-word packs the point's length in double words into the high byte and its
        // number of groups into the low byte. A first vector and a curvature give 10 and 2, or
        // 0x0A02; the largest length is 14.
        group_head(&r, dw * 256 + groups, 0, locks ? locks[p] : 0, 768);
        cat_rec_double(&r, x[p]);
        cat_rec_double(&r, y[p]);
        cat_rec_double(&r, z[p]);
        if (first)
            group_vector(&r, inv + 1, fi[p], fj[p], fk[p]);
        if (second)
            group_vector(&r, inv + 3, si[p], sj[p], sk[p]);
        if (bend) {
            group_head(&r, 5, 0, 1, 0);
            cat_rec_double(&r, curv[p]);
        }
    }
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int status = end_cat_rec_with_vis(ws, &r, false, &rec, &size);
    if (status == 0) {
        // The entry needs the finished record's size. The element id is set once the entry is
        // built, before anything is written, so it is valid only when ier comes back 0.
        cat_index_fields f = cat_element_entry_fields(ws, 14, 1, size);
        status = build_cat_chained_entry(ws, &f, 1, &entry);
        if (status == 0)
            *element = f.data_addr;
    }
    *ier = append_cat_element(ws, status, rec, entry);
}

void cat_create_axis(cat_write_state *ws, int *, const double origin[3], const double u[3], const double v[3],
                     int *handedness, int *element, int *ier)
{
    // The nine values are gathered so that one call checks them all. A failure returns before the
    // identifier counter or the record is touched.
    const double frame[9] = {origin[0], origin[1], origin[2], u[0], u[1], u[2], v[0], v[1], v[2]};
    if (cat_values_past_model(frame, 9, "axis system")) {
        *ier = 1003;
        return;
    }
    double w[3] = {0, 0, 0};
    // u or v too short leaves w zero: the element still carries u, v and
    // the origin as given.
    util_unit_cross_product(u, v, w, 1e-8);
    int code = 2;
    // A handedness value not listed here keeps w as computed, with code 2; the code later goes
    // into the high half of the entry's line byte, as 0x20 or 0x30.
    switch (*handedness) {
    case 2:
    case 3:
    case 6:
    case 7:
        for (double &c : w)
            c = -c;
        code = 3;
        break;
    default:
        break;
    }
    char ident[97];
    int length = 0;
    if (ws->pending_axis_name && ws->pending_axis_name[0]) {
        int n = int(strnlen(ws->pending_axis_name, 88));
        // At least one blank always follows the name: 8 characters take 16 bytes. The cap of 88
        // gives at most 96, so the terminator still fits into the 97 bytes.
        length = (n / 8 + 1) * 8;
        memset(ident, ' ', size_t(length));
        memcpy(ident, ws->pending_axis_name, size_t(n));
        ident[length] = '\0';
        // A named axis moves the axis counter on as well.
        ws->ident_counters[CAT_ID_AXI] += 1;
        // The conversion comes after the padding, so the blanks become EBCDIC too.
        if (ws->opts.mvs_model)
            util_ebcdic_ascii(ident, length, ASCII_TO_EBCDIC);
    } else {
        length = make_cat_family_ident(ws, CAT_ID_AXI, ident);
    }
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_bytes(&r, ident, length);
    cat_rec_sub(&r, 2);
    // The record holds the directions first and the origin last, unlike the argument order. The
    // cast gives all four list entries one pointer type, without which the list would not compile.
    for (const double *d : {u, v, static_cast<const double *>(w), origin})
        for (int k = 0; k < 3; ++k)
            cat_rec_double(&r, d[k]);
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int status = end_cat_rec_with_vis(ws, &r, false, &rec, &size);
    if (status == 0) {
        cat_index_fields f = cat_element_entry_fields(ws, 8, 1, size);
        f.line_byte = code * 16;
        status = build_cat_chained_entry(ws, &f, 0, &entry);
        if (status == 0)
            *element = f.data_addr;
    }
    *ier = append_cat_element(ws, status, rec, entry);
}

void cat_noop3(void *, void *, void *) {}

// Polynomial and NURBS curve elements.
#include "catia4_write/elements/curve_elements.h"

#include "catia4_write/elements/curve_buffers.h"
#include "catia4_write/elements/curve_frame.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_eval.h"
#include "gco/records/rec_pcurve.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {
// Writes curve elements into the model from curve data in host order. A polynomial curve is
// checked, completed and converted in its own buffer, then handed through poly_geometry as context
// to write_cat_curve_copy, which calls fill_poly_geometry for each copy. A NURBS curve goes
// straight into one record, with curve_box sampling the source curve for its boxes. Both take
// their identifier from the same curve family.
struct poly_geometry {
    const unsigned char *buffer;
    int dw;
    const unsigned char *chars;
    int chars_dw;
};

// Sub-records 3 (start and end of the curve), 2 (the segments) and 45 (the
// characteristics), then the pending curve portions.
void fill_poly_geometry(cat_write_state *ws, cat_rec *r, const void *context)
{
    const poly_geometry *g = static_cast<const poly_geometry *>(context);
    cat_rec_sub(r, 3);
    // The buffer is cut at byte 24: the range lies ahead of it, the segment count, mark and
    // segments after it. One cubic segment makes 20 dw, giving 24 and 136 bytes.
    cat_rec_bytes(r, g->buffer, 24);
    cat_rec_sub(r, 2);
    cat_rec_bytes(r, g->buffer + 24, g->dw * 8 - 24);
    cat_rec_sub(r, 45);
    cat_rec_bytes(r, g->chars, g->chars_dw * 8);
    take_cat_crv_vis(ws, r, 1.0);
}

// The box of count points of the curve over [a, b], widened by the margin.
void curve_box(pcurve *pc, double a, double b, double margin, double box[6])
{
    double params[30], points[90];
    for (int i = 0; i < 30; ++i)
        params[i] = a + i * (b - a) / 29.0;
    // Without a curve, or when it cannot be evaluated, the box is all zeros with no margin.
    if (!pc || eval_pcurve(pc, 30, params, 0, points) != 0) {
        for (int k = 0; k < 6; ++k)
            box[k] = 0.0;
        return;
    }
    calc_points_box(points, 30, box);
    for (int k = 0; k < 3; ++k) {
        box[2 * k] -= margin;
        box[2 * k + 1] += margin;
    }
}
}  // namespace

void cat_create_poly_curve(cat_write_state *ws, int *, void *buffer, int size, int element[2], int *ier)
{
    unsigned char *b = static_cast<unsigned char *>(buffer);
    // The segment heads are checked first, because the value check below walks the buffer by them.
    int dw = cat_crv_buf_dw(b, size);
    if (dw < 0) {
        *ier = 1002;
        return;
    }
    double bad = 0;
    if (cat_crv_buf_bad_value(b, CAT_PAST_ANY_MODEL, &bad)) {
        cat_progress_direct("Error - curve value %g is not finite or lies past any model\n", bad);
        *ier = 1003;
        return;
    }
    char ident[97];
    int length = make_cat_family_ident(ws, CAT_ID_CRV, ident);
    int16_t n = 0;
    // The count is read, and the characteristics are worked out, before crv_buf_to_model
    // overwrites the host-order values.
    memcpy(&n, b + 24, 2);
    std::vector<unsigned char> chars(size_t(2 * n + 1) * 8);
    calc_crv_characteristics(ws, b, chars.data());
    crv_buf_to_model(b, chars.data(), ws->opts.mvs_model);
    poly_geometry pg{b, dw, chars.data(), 2 * n + 1};
    cat_curve_geometry geometry{247, 0, 0x8001, 0x67, 0, 0, fill_poly_geometry, &pg};
    *ier = 0;
    // Mode 3 writes just the exact-solid copy, mode 2 both, and lower modes just the normal one.
    // With both, the first copy takes the pending curve portions, so the second has none.
    if (ws->opts.solide_mode != 3)
        *ier = write_cat_curve_copy(ws, 3, false, false, length, ident, geometry, &element[0]);
    geometry.data_kind = 0x0002;
    geometry.colour_byte = 0x7F;
    if (*ier == 0 && ws->opts.solide_mode > 1)
        *ier = write_cat_curve_copy(ws, 3, true, true, length, ident, geometry, &element[1]);
}

void cat_create_nurbs_curve(cat_write_state *ws, int *, int *, int *npol, const double *poles, int *irat,
                            const double *weights, int *ndeg, int *nbvns, int *, int *, const int *mult,
                            const double *vn, double *udeb, double *ufin, int *element, int *ier)
{
    char ident[97];
    int length = make_cat_family_ident(ws, CAT_ID_CRV, ident);
    int n = *npol, s = *nbvns;
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 0x8001, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_bytes(&r, ident, length);
    cat_rec_sub(&r, 2);
    // The rational index in both half-words: readers look at either.
    for (int h : {s - 1, 3, *ndeg, s, n, 0, *irat, *irat})
        cat_rec_half(&r, h);
    for (int i = 0; i < 3 * n; ++i)
        cat_rec_double(&r, poles[i]);
    // mult has running totals, so differences give each knot's multiplicity, and vn[mult[i] - 1]
    // is the last entry of its group. For mult 4, 8 the multiplicities are 4 and 4 and the knots
    // vn[3] and vn[7].
    for (int i = 0; i < s; ++i)
        cat_rec_half(&r, i == 0 ? mult[0] : mult[i] - mult[i - 1]);
    // Pads the half-words to a whole dw: s = 2 adds two of them, s = 4 none.
    cat_rec_zeros(&r, 2 * ((4 - s % 4) % 4));
    for (int i = 0; i < s; ++i)
        cat_rec_double(&r, vn[mult[i] - 1]);
    for (int i = 0; i < n; ++i)
        cat_rec_double(&r, weights[i]);
    cat_rec_sub(&r, 3);
    for (int h : {1, s - 1, 0, 0})
        cat_rec_half(&r, h);
    cat_rec_double(&r, *udeb);
    cat_rec_double(&r, *ufin);
    cat_rec_sub(&r, 183);
    for (int i = 0; i < s - 1; ++i)
        cat_rec_half(&r, 19);
    cat_rec_zeros(&r, 2 * ((4 - (s - 1) % 4) % 4));
    cat_rec_sub(&r, 180);
    double margin = double(static_cast<float>(0.03 / effective_units_factor(ws->units)));
    // Span -1 is the whole range from udeb to ufin, so s boxes are written for s - 1 knot spans.
    for (int span = -1; span < s - 1; ++span) {
        double a = span < 0 ? *udeb : vn[mult[span] - 1], b = span < 0 ? *ufin : vn[mult[span + 1] - 1];
        double box[6];
        curve_box(ws->cur_src_pcurve, a, b, margin, box);
        for (double v : box)
            cat_rec_float(&r, v);
    }
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    *ier = cat_rec_end(&r, &rec, &size);
    // A record that fails leaves rec_serial as it was and appends nothing.
    if (*ier != 0) {
        *ier = 1001;
        return;
    }
    ws->rec_serial += 1;
    cat_index_fields f = cat_element_entry_fields(ws, 46, 1, size);
    f.thickness_class = ws->opts.thickness;
    f.line_byte = (ws->opts.curve_type * 16) & 0xFF;
    *element = f.data_addr;
    *ier = build_cat_chained_entry(ws, &f, 1, &entry);
    *ier = append_cat_element(ws, *ier, rec, entry);
}

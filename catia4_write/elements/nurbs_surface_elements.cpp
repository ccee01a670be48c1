// NURBS surface elements.
#include "catia4_write/elements/nurbs_surface_elements.h"

#include "catia4_write/elements/element_idents.h"
#include "catia4_write/elements/element_status.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/elements/geometry_services.h"
#include "frame/log/translator_options.h"

#include <cmath>

namespace {
void put_mults(cat_rec *r, const cat_nurbs_knots *k)
{
    for (int i = 0; i < k->nbvns; ++i)
        cat_rec_half(r, i == 0 ? k->mult[0] : k->mult[i] - k->mult[i - 1]);
    cat_rec_zeros(r, 2 * ((4 - k->nbvns % 4) % 4));
    for (int i = 0; i < k->nbvns; ++i)
        cat_rec_double(r, k->vn[k->mult[i] - 1]);
}

void put_line(cat_rec *r, int direction, int patch, double parameter)
{
    cat_rec_half(r, direction);
    cat_rec_half(r, patch);
    cat_rec_float(r, parameter);
}

// The box of the surface over [u0, u1] x [v0, v1] from 30 x 30 points,
// widened by the margin, in single precision as the record keeps it: 0, or
// -1 when the surface cannot be evaluated. The boxes of one element share
// their grid lines span by span, and the grid's box makes each line's bases
// once.
int span_box(cat_write_state *ws, double u0, double u1, double v0, double v1, double margin, double box[6])
{
    double us[30], vs[30];
    for (int i = 0; i < 30; ++i) {
        us[i] = u0 + i * (u1 - u0) / 29.0;
        vs[i] = v0 + i * (v1 - v0) / 29.0;
    }
    if (!ws->cur_src_psurface || eval_psurface_grid_points_box(ws->cur_src_psurface, 30, us, 30, vs, margin, box) != 0)
        return -1;
    return 0;
}
}  // namespace

void cat_create_nurbs_surface(cat_write_state *ws, int *, int *, int *npolu, int *npolv, const double *poles, int *irat,
                              const double *weights, int *ndegu, int *ndegv, const cat_nurbs_knots *u,
                              const cat_nurbs_knots *v, int *element, int *reserved, int *ier)
{
    *reserved = 0;
    char ident[97];
    int length = make_cat_family_ident(ws, CAT_ID_SUR, ident);
    int nspu = u->nbvns - 1, nspv = v->nbvns - 1, n = *npolu * *npolv;
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 32769, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_bytes(&r, ident, length);
    cat_rec_sub(&r, 2);
    for (int h : {nspu, nspv, *ndegu, *ndegv, u->nbvns, v->nbvns, *npolu, *npolv, 0, 0, *irat, 0})
        cat_rec_half(&r, h);
    for (int i = 0; i < 3 * n; ++i)
        cat_rec_double(&r, poles[i]);
    put_mults(&r, u);
    put_mults(&r, v);
    for (int i = 0; i < n; ++i)
        cat_rec_double(&r, weights[i]);
    cat_rec_sub(&r, 3);
    for (int h : {1, nspu, 1, nspv})
        cat_rec_half(&r, h);
    for (double d : {u->start, u->end, v->start, v->end})
        cat_rec_double(&r, d);
    cat_rec_sub(&r, 30);
    for (int b : {0x45, 0, 2, 0, 0, 0, 0, 0})
        cat_rec_byte(&r, b);
    put_line(&r, 0, nspu, u->end);
    put_line(&r, 1, nspv, v->end);
    put_line(&r, 0, 1, u->start);
    put_line(&r, 1, 1, v->start);
    cat_rec_sub(&r, 29);
    for (int b : {0x67, 0, 2, 0x20, 0, 0, 0, 0})
        cat_rec_byte(&r, b);
    put_line(&r, 0, int(std::floor(nspu * 0.5 + 1)), u->start + (u->end - u->start) / 2);
    put_line(&r, 1, int(std::floor(nspv * 0.5 + 1)), v->start + (v->end - v->start) / 2);
    cat_rec_sub(&r, 183);
    for (int i = 0; i < 2 * nspu * nspv; ++i)
        cat_rec_half(&r, 35);
    cat_rec_zeros(&r, 2 * ((4 - (2 * nspu * nspv) % 4) % 4));
    cat_rec_sub(&r, 180);
    double margin = double(static_cast<float>(0.03 / effective_units_factor(ws->units)));
    double box[6];
    int status = span_box(ws, u->start, u->end, v->start, v->end, margin, box);
    for (int k = 0; status == 0 && k < 6; ++k)
        cat_rec_float(&r, box[k]);
    for (int i = 0; status == 0 && i < nspu; ++i)
        for (int j = 0; status == 0 && j < nspv; ++j) {
            status = span_box(ws, u->vn[u->mult[i] - 1], u->vn[u->mult[i + 1] - 1], v->vn[v->mult[j] - 1],
                              v->vn[v->mult[j + 1] - 1], margin, box);
            for (int k = 0; status == 0 && k < 6; ++k)
                cat_rec_float(&r, box[k]);
        }
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    if (status != 0) {
        cat_rec_free(&r);
        *ier = CAT_ELEMENT_FAILED;
        return;
    }
    if (cat_rec_end(&r, &rec, &size) != 0) {
        *ier = 1001;
        return;
    }
    ws->rec_serial += 1;
    cat_index_fields f = cat_element_entry_fields(ws, 47, 1, size);
    *element = f.data_addr;
    // The entry is built before the call: arguments are evaluated in no set
    // order, so the entry pointer must not be read beside the call that sets it.
    int built = build_cat_chained_entry(ws, &f, 1, &entry);
    *ier = append_cat_element(ws, built, rec, entry);
}

// Constraint and axis writers: layer, name and hiding around the elements,
// and the records unpacked into the element routines' arguments.
#include "catia4_write/entities/cst_axis_writers.h"

#include "catia4_read/wire/interface_stubs.h"
#include "catia4_write/elements/cst_axis_elements.h"
#include "catia4_write/elements/display_settings.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_design.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// Turns constraint point sets and axis systems into CATIA elements. The two entity writers set the
// layer first, call their element writer, and hide the element only once it was created. The
// element writers turn a record into the plain arrays and flags that the element routines take,
// and pass back the status those routines set. For axes, the name travels beside the arguments in
// the shared write state, so it has to be in place before the element is created.
int wr_cst_elem_catia(cat_write_state *ws, int *model, const cst *record, int *element)
{
    const int n = record->num_points;
    if (n < 1 || !record->cst_pt_blk)
        return -1;
    const size_t un = static_cast<size_t>(n);
    std::vector<double> x(un), y(un), z(un), fi(un), fj(un), fk(un), si(un), sj(un), sk(un), curv(un);
    // The vectors start zeroed, so a vector or curvature that a point lacks keeps flag 0 and value
    // 0.
    std::vector<unsigned char> has_first(un), has_second(un), has_curv(un), locks(un);
    for (int p = 0; p < n; ++p) {
        const cst_point_block &b = record->cst_pt_blk[p];
        const size_t q = size_t(p);
        x[q] = b.cst_pt[0];
        y[q] = b.cst_pt[1];
        z[q] = b.cst_pt[2];
        locks[q] = static_cast<unsigned char>(b.pt_lock_con);
        // The decimal digits of constraints say what the point carries: hundreds a first vector,
        // tens a second vector, units a curvature. With 111, cst_vec[0] is the first vector, 11
        // remains, cst_vec[1] is the second, and the remaining 1 takes the curvature. With 10,
        // next is still 0, so cst_vec[0] serves as the second vector.
        int c = b.constraints, next = 0;
        if (c >= 100 && b.cst_vec) {
            fi[q] = b.cst_vec[0].i;
            fj[q] = b.cst_vec[0].j;
            fk[q] = b.cst_vec[0].k;
            has_first[q] = 1;
            next = 1;
        }
        if (c >= 100)
            c -= 100;
        if (c >= 10 && b.cst_vec) {
            si[q] = b.cst_vec[next].i;
            sj[q] = b.cst_vec[next].j;
            sk[q] = b.cst_vec[next].k;
            has_second[q] = 1;
        }
        if (c >= 10)
            c -= 10;
        if (c > 0 && b.cst_crv) {
            curv[q] = *b.cst_crv;
            has_curv[q] = 1;
        }
    }
    unsigned char inv = static_cast<unsigned char>(record->inv_dir & 0xFF);
    int count = n, ier = 0;
    cat_create_cst(ws, model, x.data(), y.data(), z.data(), &count, fi.data(), fj.data(), fk.data(), has_first.data(),
                   si.data(), sj.data(), sk.data(), has_second.data(), curv.data(), has_curv.data(), locks.data(), &inv,
                   element, &ier);
    return ier;
}

int cat_axis_handedness(const double m[3][3])
{
    // The rows of the matrix are the axes. For X = (1,0,0) and Y = (0,1,0), n is (0,0,1): Z =
    // (0,0,1) gives 1 and flag 0, Z = (0,0,-1) gives -1 and flag 2. A product of exactly 0 also
    // gives 0.
    const double *x = m[0], *y = m[1], *z = m[2];
    const double n[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    return z[0] * n[0] + z[1] * n[1] + z[2] * n[2] < 0.0 ? 2 : 0;
}

int wr_axis_elem_catia(cat_write_state *ws, int *model, const espace *record, int *element)
{
    int handedness = cat_axis_handedness(record->mapping);
    int ier = 0;
    cat_create_axis(ws, model, record->offset, record->mapping[0], record->mapping[1], &handedness, element, &ier);
    return ier;
}

int wr_cst_catia(cat_write_state *ws, int *model, const gco_data *entry, int *element)
{
    int ier = 0, layer = entry->header->layer_number;
    set_cat_layer(ws, model, &layer, &ier);
    if (ier != 0)
        progress_warning("Warning failed to set layer for cst\n");
    // A failed layer does not stop the element, and neither that failure nor a failed hiding
    // changes the returned status.
    int status = wr_cst_elem_catia(ws, model, static_cast<const cst *>(entry->entity), element);
    if (status == 0 && entry->header->visible == 'n') {
        int hidden = 0;
        ier = 0;
        set_cat_show(ws, model, element, &hidden, &ier);
        if (ier != 0)
            progress_warning("Warning failed to noshow cst\n");
    }
    return status;
}

int wr_axis_catia(cat_write_state *ws, int *model, const gco_data *entry, int *element)
{
    // A name left from an earlier axis is released first, so an axis without a name cannot take it
    // over.
    free(ws->pending_axis_name);
    ws->pending_axis_name = nullptr;
    int status = 0;
    cat_clear_ier3(model, element, &status);
    int ier = 0, layer = entry->header->layer_number;
    set_cat_layer(ws, model, &layer, &ier);
    const espace *record = static_cast<const espace *>(entry->entity);
    // The write state holds its own copy of the name, which must stay alive until
    // wr_axis_elem_catia has returned; it is freed at the end of this method.
    if (record->name)
        ws->pending_axis_name = strdup(record->name);
    status = wr_axis_elem_catia(ws, model, record, element);
    if (status == 0 && entry->header->visible == 'n') {
        int hidden = 0;
        // The hiding writes into status itself, so unlike in wr_cst_catia its failure reaches the
        // caller.
        set_cat_show(ws, model, element, &hidden, &status);
        if (status != 0)
            progress_warning("Warning failed to noshow axis\n");
    }
    cat_noop3(model, element, &status);
    free(ws->pending_axis_name);
    ws->pending_axis_name = nullptr;
    return status;
}

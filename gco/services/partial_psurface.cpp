// A psurface cut down to a parameter box.
#include "gco/services/partial_psurface.h"

#include "gco/records/rec_psurface.h"
#include "gco/store/gco_error.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_trims.h"

#include <cstdlib>
#include <cstring>

namespace {
// Counts the knots at the start of a direction's knot vector that lie wholly
// before `low` (leading spans to drop) and at its end that lie wholly after
// `high`, within the index limits that keep the degree's end groups.
void count_outer_spans(const double *knots, int npoles, int degree, double low, double high, int *leading,
                       int *trailing)
{
    // For degree 3, 10 poles, knots 0,0,0,1,2,3,4,5,6,7,7,7 and low 3.5, the knots 2 and 3 (i = 4,
    // 5) count and 4 stops the loop, so g = 2. With high 4.5 only knot 5 (i = 7) counts below, so
    // t = 1.
    int g = 0;
    for (int i = degree + 1; i < npoles - 2 && knots[i] < low; i++)
        g++;
    int t = 0;
    for (int i = npoles - 3; i > degree + 2 && knots[i] > high; i--)
        t++;
    *leading = g;
    *trailing = t;
}
}  // namespace

// Drops outer poles and knots by index first, then lets the trims cut the remainder. Whenever the
// cut cannot be made after the record check and the pole allocation, the whole surface is copied
// instead, which still covers the box.
psurface *copy_partial_psurface(const psurface *surface, double umin, double umax, double vmin, double vmax)
{
    psurface *src = const_cast<psurface *>(surface);
    if (check_gco_record(PSURFACE, &src) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_partial_psurface");
        return nullptr;
    }
    if (src->form != 'n' || !src->rows || !src->uknots || !src->vknots)
        return copy_psurface(&src);
    int g, t, m, o;
    count_outer_spans(src->uknots, src->ncols, src->degree_u, umin, umax, &g, &t);
    count_outer_spans(src->vknots, src->nrows, src->degree_v, vmin, vmax, &m, &o);
    // No span to drop means no trimming either, so the result may reach beyond the box.
    if (g + t + m + o == 0)
        return copy_psurface(&src);

    // Each dropped span costs one pole and one knot: 10 columns with g = 2 and t = 1 leave 7.
    int ncols = src->ncols - g - t;
    int nrows = src->nrows - m - o;
    size_t per_row = static_cast<size_t>(ncols) * GCO_POLE_SIZE;
    double *poles = static_cast<double *>(malloc(static_cast<size_t>(nrows) * per_row * sizeof(double)));
    if (!poles) {
        gco_error(GCO_ALLOC_FAILED, "copy_partial_psurface");
        return nullptr;
    }
    // Rows run along v and columns along u, so m skips whole rows and g skips poles within each
    // row.
    for (int r = 0; r < nrows; r++)
        memcpy(poles + r * per_row, src->rows[m + r] + static_cast<size_t>(g) * GCO_POLE_SIZE,
               per_row * sizeof(double));
    psurface *c = create_psurface(802, src->degree_u, src->degree_v, ncols, nrows, poles, src->extra, src->uknots + g,
                                  src->vknots + m, src->origin, src->uniform_u, src->uniform_v, src->rational,
                                  src->uclosed, src->vclosed, src->iges_type, src->planar);
    free(poles);
    if (!c)
        return copy_psurface(&src);
    // Only a direction that lost spans is trimmed; the other keeps its full range. A failure in u
    // skips v, and the half-trimmed surface is discarded.
    bool failed = (g + t > 0 && trim_psurface_u_in_domain(c, umin, umax) != 0) ||
                  (m + o > 0 && trim_psurface_v_in_domain(c, vmin, vmax) != 0);
    if (failed) {
        free_psurface(&c);
        return copy_psurface(&src);
    }
    return c;
}

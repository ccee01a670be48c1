// Trimming of bow-tie psurfaces.
#include "brep/prep/bow_tie_trim.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/knot_multiplicities.h"
#include "geometry/kernels/uniform_knot_mults.h"

#include <cmath>
#include <cstdlib>

namespace {

// Finds an interior knot at which a whole line of a psurface's poles falls together, and cuts the
// surface there when the face lies to one side of it. The walk goes from the solid's faces to
// their psurfaces, asks the search for a knot, u first and then v, and compares it with the face's
// u,v box. The search steps over the distinct interior knots and uses their multiplicities to get
// from one pole line to the next. Surfaces are changed in place in the caller's store.
const double *bow_tie_pole(const psurface *s, int row, int col)
{
    return s->rows[row] + 4 * col;
}

bool bow_tie_same(const double *a, const double *b, double tol)
{
    return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol && std::fabs(a[2] - b[2]) <= tol;
}

bool column_collapsed(const psurface *s, int c, double tol)
{
    // An index past the poles answers no, so the search takes such a line as open.
    if (c < 0 || c >= s->ncols)
        return false;
    // Poles are compared with the one in row 0, not with the row before, so small steps cannot add
    // up: with tol 1, coordinates 0, 0.8 and 1.6 do not collapse.
    for (int r = 1; r < s->nrows; r++)
        if (!bow_tie_same(bow_tie_pole(s, r, c), bow_tie_pole(s, 0, c), tol))
            return false;
    return true;
}

bool row_collapsed(const psurface *s, int r, double tol)
{
    if (r < 0 || r >= s->nrows)
        return false;
    for (int c = 1; c < s->ncols; c++)
        if (!bow_tie_same(bow_tie_pole(s, r, c), bow_tie_pole(s, r, 0), tol))
            return false;
    return true;
}

void bow_tie_knots(const psurface *s, bool in_u, int *n, double **values, int **mults)
{
    // The u direction runs across the columns, the v direction down the rows. The caller frees
    // both arrays.
    const int degree = in_u ? s->degree_u : s->degree_v;
    const int poles = in_u ? s->ncols : s->nrows;
    const double *knots = in_u ? s->uknots : s->vknots;
    if (s->form == 'n' && knots)
        get_knot_multiplicities(knots, poles + degree - 1, n, values, mults);
    else
        make_uniform_knot_mults(degree, poles, n, values, mults);
}

// The knot of the first collapsed interior column (row) that a later
// interior one does not share. require_open: a collapsed line counts only
// when a later interior line is not collapsed.
bool bow_tie_search(const psurface *s, bool in_u, double tol, double *knot)
{
    int n = 0;
    double *values = nullptr;
    int *mults = nullptr;
    bow_tie_knots(s, in_u, &n, &values, &mults);
    bool found = false;
    auto collapsed = [&](int line) { return in_u ? column_collapsed(s, line, tol) : row_collapsed(s, line, tol); };
    int c = n > 0 ? mults[0] : 0;
    for (int i = 1; i < n - 1 && !found; i++) {
        if (collapsed(c)) {
            bool open_after = false;
            int later = c + mults[i];
            for (int j = i + 1; j < n - 1; j++) {
                if (!collapsed(later)) {
                    open_after = true;
                    break;
                }
                later += mults[j];
            }
            // Rows count when every later interior row is collapsed too;
            // columns only when a later interior column opens out again.
            if (in_u ? open_after : !open_after) {
                found = true;
                *knot = values[i];
            }
        }
        c += mults[i];
    }
    free(values);
    free(mults);
    return found;
}

}  // namespace

void find_psurface_bow_tie_knot(const psurface *s, double tol, int *u_found, int *v_found, double *knot)
{
    *u_found = 0;
    *v_found = 0;
    if (!s || !s->rows || s->ncols < 1 || s->nrows < 1)
        return;
    if (bow_tie_search(s, true, tol, knot))
        *u_found = 1;
    else if (bow_tie_search(s, false, tol, knot))
        *v_found = 1;
}

int trim_bow_tie_surfaces(gco_data *entries, int solid_id)
{
    if (!entries || solid_id < 0 || !entries[solid_id].header || !entries[solid_id].entity)
        return 0;
    const int type = entries[solid_id].header->entity_type;
    if (type != BREPSOL && type != OPENSOL)
        return 0;
    const brep *s = static_cast<const brep *>(entries[solid_id].entity);
    int total = 0;
    for (int sh = 0; sh < s->nshells; sh++)
        total += s->nfaces[sh];
    const double units = effective_units_factor(translator_options.units_factor);
    for (int k = 0; k < total; k++) {
        const int face_id = s->faceid[k];
        if (face_id < 0 || !entries[face_id].header || entries[face_id].header->entity_type != FACE ||
            !entries[face_id].entity)
            continue;
        const face *f = static_cast<const face *>(entries[face_id].entity);
        const int surf = f->surfid;
        if (surf < 0 || !entries[surf].header || entries[surf].header->entity_type != PSURFACE || !entries[surf].entity)
            continue;
        psurface *ps = static_cast<psurface *>(entries[surf].entity);
        int u_found = 0, v_found = 0;
        double t = 0, box[4];
        find_psurface_bow_tie_knot(ps, 0.00001 / units, &u_found, &v_found, &t);
        if ((!u_found && !v_found) || get_face_uv_box(f, box) != 0)
            continue;
        // The box is ordered u low, v low, u high, v high.
        const double lo = u_found ? box[0] : box[1], hi = u_found ? box[2] : box[3];
        int status = 0;
        // The side holding the face is kept, from the knot to the face's far end. With t = 0.5 a
        // face over 0.6 to 1 gets its surface cut to 0.5 to 1. A face over 0.2 to 0.8 straddles
        // the knot, so its surface stays whole.
        if (t <= lo)
            status = u_found ? trim_psurface_u_in_domain(ps, t, hi) : trim_psurface_v_in_domain(ps, t, hi);
        else if (t >= hi)
            status = u_found ? trim_psurface_u_in_domain(ps, lo, t) : trim_psurface_v_in_domain(ps, lo, t);
        if (status != 0)
            progress_error("Error in trim for bow tie degenerate surface %d face %d\n", surf, face_id);
    }
    return 0;
}

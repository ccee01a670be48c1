// The close primitive's entry, its closure test and its surface face.
#include "brep/primitives/close_surface.h"

#include "brep/primitives/close_closed_surface.h"
#include "brep/primitives/close_open_surface.h"
#include "brep/primitives/plane_pcurves.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"

#include <cmath>

// Converts a close primitive by working on a copy of its surface, testing whether two opposite
// sides meet, and passing the copy to the closed or the open construction. close_primitive_to_brep
// drives this and puts the copy into the store only after success, so the stored surface matches
// the faces built from it. Poles are reached through pointers into the rows, four doubles each,
// and writing through such a pointer changes the surface itself. The closure test does so when it
// snaps a line, so it has to run before any geometry is derived.
double *close_surface_pole(const psurface *s, int row, int column)
{
    return s->rows[row] + 4 * column;
}

namespace {

// Whether two pole lines coincide within tol in every coordinate; line a
// and b are rows (by_rows) or columns.
bool lines_coincide(const psurface *s, bool by_rows, int a, int b, double tol)
{
    // Weights are not compared, and snap_line does not copy them either.
    const int n = by_rows ? s->ncols : s->nrows;
    for (int k = 0; k < n; k++) {
        const double *p = by_rows ? close_surface_pole(s, a, k) : close_surface_pole(s, k, a);
        const double *q = by_rows ? close_surface_pole(s, b, k) : close_surface_pole(s, k, b);
        for (int x = 0; x < 3; x++)
            if (std::fabs(p[x] - q[x]) > tol)
                return false;
    }
    return true;
}

void snap_line(psurface *s, bool by_rows, int from, int to)
{
    const int n = by_rows ? s->ncols : s->nrows;
    for (int k = 0; k < n; k++) {
        const double *p = by_rows ? close_surface_pole(s, from, k) : close_surface_pole(s, k, from);
        double *q = by_rows ? close_surface_pole(s, to, k) : close_surface_pole(s, k, to);
        for (int x = 0; x < 3; x++)
            q[x] = p[x];
    }
}

}  // namespace

// Rows are tested first, so a surface closed both ways gives 2 and its columns are left unsnapped.
// The tolerance shrinks as the units factor grows: 0.1 at factor 1, 0.01 at factor 10.
int close_surface_closure(psurface *s)
{
    const double tol = 0.1 / translator_options.units_factor;
    if (lines_coincide(s, true, 0, s->nrows - 1, tol)) {
        snap_line(s, true, 0, s->nrows - 1);
        return 2;
    }
    if (lines_coincide(s, false, 0, s->ncols - 1, tol)) {
        snap_line(s, false, 0, s->ncols - 1);
        return 1;
    }
    return 0;
}

int make_close_surface_face(const psurface *s, const int e[4], int surface, int solid, int dirn, psurface **surface_out,
                            face **face_out)
{
    *surface_out = nullptr;
    *face_out = nullptr;
    psurface *src = const_cast<psurface *>(s);
    psurface *copy = copy_psurface(&src);
    face *f = create_face(2100, solid, surface, 1, 4, dirn);
    if (!copy || !f) {
        free_psurface(&copy);
        free_face(&f);
        return -1;
    }
    // The box from the first to the last knot each way, wherever the knots
    // start.
    const double u0 = s->uknots[0], u1 = s->uknots[s->ncols + s->degree_u - 2];
    // A direction with n poles of degree h has n + h - 1 knots, so the last index is n + h - 2: 5
    // for 4 poles of degree 3.
    const double v0 = s->vknots[0], v1 = s->vknots[s->nrows + s->degree_v - 2];
    const double corner[5][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, {u0, v0}};
    // Boundaries 2 and 3 run along their own parameter, against this loop round the box.
    const int senses[4] = {1, 1, -1, -1};
    f->nedges[0] = 4;
    for (int k = 0; k < 4; k++) {
        // A collapsed boundary keeps its place with id 0, because its side of the parameter box
        // still has length and the loop must close there.
        f->edgeptr[k] = e[k];
        f->direction[k] = senses[k];
        f->edgecurve[k] = make_uv_line_pcurve(corner[k][0], corner[k][1], corner[k + 1][0], corner[k + 1][1], 0);
        if (!f->edgecurve[k]) {
            free_psurface(&copy);
            free_face(&f);
            return -1;
        }
    }
    *surface_out = copy;
    *face_out = f;
    return 0;
}

int close_primitive_to_brep(prim_brep_context context, gco_data *entries, gco_block *table)
{
    const psol *ps = static_cast<const psol *>(context.entity);
    const pclos *c = ps && ps->psol_type == 11 ? static_cast<const pclos *>(ps->prim) : nullptr;
    // -1 stands for a missing or different primitive and keeps entries from being indexed.
    const int id = c ? c->surface_id : -1;
    gco_data *target = id >= 0 ? &entries[id] : nullptr;
    if (!target || !target->header || target->header->entity_type != PSURFACE || !target->entity) {
        progress_error("Error - close primitive %d does not close a surface\n", context.he_id);
        return -1;
    }
    psurface *store_surface = static_cast<psurface *>(target->entity);
    // Stays -1 when the surface is refused or cannot be copied, so both cases reach the reset at
    // the end.
    int status = -1;
    psurface *work = nullptr;
    if (store_surface->form != 'n' || !store_surface->uknots || !store_surface->vknots || store_surface->ncols < 2 ||
        store_surface->nrows < 2) {
        // Uniform and Bezier forms carry no knots to span the faces with.
        progress_error(
            "Error - close primitive surface %d is not a NURBS surface of two rows and "
            "columns at least\n",
            id);
    } else {
        work = copy_psurface(&store_surface);
    }
    if (work) {
        const int k = close_surface_closure(work);
        // k is the closed direction, which the capping construction needs; 0 means no opposite
        // sides meet.
        status = k == 0 ? close_open_surface(context, work, table) : close_closed_surface(context, work, k, table);
    }
    if (status == 0) {
        // Success: the store keeps the surface as the solid's faces see it.
        free_psurface(&store_surface);
        // The store takes over the copy here, so it must not be freed on this path.
        target->entity = work;
        return 0;
    }
    // Only the copy was changed, so dropping it leaves the stored surface as it was; the entry's
    // usage is then the only thing altered.
    free_psurface(&work);
    target->header->usage = 'n';
    progress_info("Close surface gco id %d reset to normal\n", id);
    return -1;
}

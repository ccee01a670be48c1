// Crease detection of surfaces; see surface_smoothness.h.
#include "brep/facets/surface_smoothness.h"

#include <cstdlib>

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/kernels/knot_multiplicities.h"

namespace {

// 1 when a knot vector of n knots has an interior distinct value of
// multiplicity `degree`.
bool knots_have_crease(const double *knots, int n, int degree)
{
    // The first and last distinct values are skipped, since the ends of a clamped vector carry
    // full multiplicity without any crease. For degree 3, knots 0 0 0 1 1 1 2 2 2 have a crease at
    // 1, while 0 0 0 1 1 2 2 2 have none. At degree 1 every single interior knot counts, as at the
    // corners of a polyline.
    if (!knots || n < 3 || degree < 1)
        return false;
    int count = 0;
    double *values = nullptr;
    int *mults = nullptr;
    get_knot_multiplicities(knots, n, &count, &values, &mults);
    bool crease = false;
    for (int i = 1; i + 1 < count && mults; i++)
        if (mults[i] == degree)
            crease = true;
    // The two arrays are allocated by the multiplicity call and belong to this function; freeing a
    // null pointer is harmless.
    std::free(values);
    std::free(mults);
    return crease;
}

}  // namespace

int check_pcurve_smooth(const pcurve *pc, int *smooth)
{
    *smooth = 1;
    // A null curve, or one whose form is not 'n', passes as smooth. The knot count is degree +
    // npoints - 1, the same convention as for surfaces.
    if (pc && pc->form == 'n' && knots_have_crease(pc->knots, pc->degree + pc->npoints - 1, pc->degree))
        *smooth = 0;
    return 0;
}

int check_psurface_smooth(const psurface *ps, int *smooth)
{
    *smooth = 1;
    if (!ps || ps->form != 'n')
        return 0;
    if (knots_have_crease(ps->uknots, ps->degree_u + ps->ncols - 1, ps->degree_u))
        *smooth = 0;
    if (*smooth == 1 && knots_have_crease(ps->vknots, ps->degree_v + ps->nrows - 1, ps->degree_v))
        *smooth = 0;
    return 0;
}

int check_curve_smooth(const generator *g, int *smooth)
{
    // The flag is left unwritten on -1, so callers must look at the result before they use it.
    if (!g)
        return -1;
    switch (g->type) {
    case CONIC:
    case STRING:
        *smooth = 1;
        return 0;
    case PCURVE:
        return check_pcurve_smooth(static_cast<const pcurve *>(g->curve), smooth);
    default:
        return -1;
    }
}

int check_tcylinder_smooth(const tcylinder *t, int *smooth)
{
    return t ? check_curve_smooth(t->generator, smooth) : -1;
}

int check_srevolution_smooth(const srevolution *s, int *smooth)
{
    return s ? check_curve_smooth(s->generator, smooth) : -1;
}

int check_rsurface_smooth(const rsurface *r, int *smooth)
{
    if (!r || !r->curves)
        return -1;
    *smooth = 1;
    // The flag is preset to 1 so that the second generator is still tested when the first is of an
    // unknown kind and leaves it alone. Two unknown generators sum to -2, so failure has to be
    // tested as nonzero, not as -1.
    int rc = check_curve_smooth(r->curves[0], smooth);
    if (*smooth == 1)
        rc += check_curve_smooth(r->curves[1], smooth);
    return rc;
}

int check_gco_surface_smooth(gco_data *entries, int surface_id, int *smooth)
{
    if (!entries || surface_id < 0 || !entries[surface_id].header || !entries[surface_id].entity)
        return -1;
    const void *rec = entries[surface_id].entity;
    // The type in the header alone decides the cast of the untyped entity pointer, so a new
    // surface kind needs its own case here; until then it gives -1.
    switch (entries[surface_id].header->entity_type) {
    case PSURFACE:
        return check_psurface_smooth(static_cast<const psurface *>(rec), smooth);
    case TCYLINDER:
        return check_tcylinder_smooth(static_cast<const tcylinder *>(rec), smooth);
    case SREVOLUTION:
        return check_srevolution_smooth(static_cast<const srevolution *>(rec), smooth);
    case RSURFACE:
        return check_rsurface_smooth(static_cast<const rsurface *>(rec), smooth);
    case PLANE:
    case CYLINDER:
    case CONE:
    case SPHERE:
    case TORUS:
        *smooth = 1;
        return 0;
    default:
        return -1;
    }
}

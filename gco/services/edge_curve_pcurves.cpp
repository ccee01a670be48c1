// Face edge curves from the surface's parameters into model space.
#include "gco/services/edge_curve_pcurves.h"

#include "gco/services/edge_curve_fit.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/iso_edge_curves.h"

// Brings a u,v edge curve into model space, taking the route that suits the surface's kind before
// any fitting. uv_curve_to_pcurve picks the route from the entry's header. A plane's result is
// final, even a failure; on the other kinds 0 and 1 end the search and any other code leads on to
// calc_edge_curve_data. The functions here null *out on entry, and a curve left there on success
// belongs to the caller.
int iso_edge_curve_to_pcurve(const pcurve *uvc, gco_data *surface, pcurve **out)
{
    *out = nullptr;
    void *curve = nullptr;
    int type = 0;
    int rc = create_iso_edge_curve(surface, 0, uvc, &curve, &type);
    if (rc != 0)
        return rc;
    switch (type) {
    case STRING: {
        string *s = static_cast<string *>(curve);
        rc = string_to_pcurve(s, out);
        // The string was only a stepping stone, so it is freed whether or not the conversion
        // worked; rc carries the outcome past the free.
        free_string(&s);
        return rc;
    }
    case CONIC: {
        conic *c = static_cast<conic *>(curve);
        rc = convert_conic_to_rational_pcurve(c, out);
        free_conic(&c);
        return rc;
    }
    // Ownership passes straight to the caller, so unlike the two cases above nothing is freed.
    case PCURVE:
        *out = static_cast<pcurve *>(curve);
        return 0;
    default:
        return -1;
    }
}

int uv_plane_curve_to_pcurve(const pcurve *uvc, const plane *pl, pcurve **out)
{
    *out = nullptr;
    if (!uvc || !pl || uvc->npoints < 1 || !uvc->points)
        return -1;
    pcurve *in = const_cast<pcurve *>(uvc);
    pcurve *pc = copy_pcurve(&in);
    if (!pc || !pc->points) {
        free_pcurve(&pc);
        return -1;
    }
    // Poles are stored relative to the curve's origin, so it must be added back before the plane's
    // frame applies.
    const double ou = uvc->origin[0], ov = uvc->origin[1];
    double O[3];
    // With org (10,0,0), uvec along x, vvec along y, u,v origin (1,2) and first pole (3,4), O is
    // (14,6,0). The first pole then becomes (0,0,0), and a pole (5,4) becomes (2,0,0).
    for (int k = 0; k < 3; k++)
        O[k] = pl->org[k] + (uvc->points[0] + ou) * pl->uvec[k] + (uvc->points[1] + ov) * pl->vvec[k];
    for (int i = 0; i < pc->npoints; i++) {
        double *p = pc->points + 4 * i;
        // Both parameters are read before the loop below overwrites p[0] and p[1]. The weight p[3]
        // stays, since an affine map of the poles maps a rational curve under unchanged weights.
        const double u = p[0] + ou, v = p[1] + ov;
        for (int k = 0; k < 3; k++)
            p[k] = pl->org[k] + u * pl->uvec[k] + v * pl->vvec[k] - O[k];
    }
    for (int k = 0; k < 3; k++)
        pc->origin[k] = O[k];
    *out = pc;
    return 0;
}

int uv_curve_to_pcurve(const pcurve *uvc, gco_data *surface, double tol, pcurve **out)
{
    *out = nullptr;
    if (!uvc || !surface || !surface->header || !surface->entity)
        return -1;
    int rc = -1;
    switch (surface->header->entity_type) {
    case PLANE:
        return uv_plane_curve_to_pcurve(uvc, static_cast<const plane *>(surface->entity), out);
    case PSURFACE:
        rc = uv_iso_curve_to_pcurve(uvc, static_cast<const psurface *>(surface->entity), out);
        break;
    default:
        rc = iso_edge_curve_to_pcurve(uvc, surface, out);
        break;
    }
    // A curve along a collapsed side is a degenerate edge: there is no
    // curve to fit either.
    if (rc == 1)
        return 1;
    if (rc == 0)
        return 0;
    // The fit gets a null *out; a curve left by the failed route would otherwise be lost.
    if (*out)
        free_pcurve(out);
    return calc_edge_curve_data(uvc, surface, tol, out);
}

// Face edge curves from a surface's parameters into model space.
#include "gco/records/uv_curve_pcurves.h"

#include "brep/check/solid_check_pending.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/iso_edge_curves.h"

// Turns a curve given in surface parameters into a model-space pcurve, trying exact methods before
// an approximate one. A plane maps the control points directly, and its result is final. Other
// surfaces first try an iso curve, and any failure there leads to the fit within tol, whose status
// is then returned.
int uv_plane_curve_to_pcurve(const pcurve *uvc, const plane *pl, pcurve **out)
{
    pcurve *source = const_cast<pcurve *>(uvc);
    pcurve *c = copy_pcurve(&source);
    if (!c)
        return -1;
    auto at = [pl](double u, double v, double p[3]) {
        for (int k = 0; k < 3; k++)
            p[k] = pl->org[k] + u * pl->uvec[k] + v * pl->vvec[k];
    };
    double o[3] = {0, 0, 0};
    // The first pole's image becomes the new origin. With org (0,0,5), uvec along x, vvec along y,
    // uv origin (1,0) and poles (0,0) and (2,0), the origin is (1,0,5) and the poles become
    // (0,0,0) and (2,0,0).
    if (c->npoints > 0 && c->points)
        at(c->points[0] + uvc->origin[0], c->points[1] + uvc->origin[1], o);
    for (int i = 0; i < c->npoints && c->points; i++) {
        double *q = c->points + (size_t)i * GCO_POLE_SIZE;
        double p[3];
        at(q[0] + uvc->origin[0], q[1] + uvc->origin[1], p);
        for (int k = 0; k < 3; k++)
            q[k] = p[k] - o[k];
    }
    for (int k = 0; k < 3; k++)
        c->origin[k] = o[k];
    *out = c;
    return 0;
}

int uv_curve_to_pcurve(const pcurve *uvc, const gco_data *surface, double tol, pcurve **out)
{
    if (!uvc || !surface || !surface->header || !surface->entity)
        return -1;
    const int type = surface->header->entity_type;
    if (type == PLANE)
        return uv_plane_curve_to_pcurve(uvc, static_cast<const plane *>(surface->entity), out);
    int status = -1;
    if (type == PSURFACE) {
        status = uv_iso_curve_to_pcurve(uvc, static_cast<const psurface *>(surface->entity), out);
    } else {
        // The entry as the one-entry store the iso curve asks for.
        gco_data one = *surface;
        void *curve = nullptr;
        int kind = 0;
        status = create_iso_edge_curve(&one, 0, uvc, &curve, &kind);
        if (status == 0) {
            // A string or conic is only an intermediate, released whether or not its conversion
            // worked, while a pcurve is handed to the caller as it is.
            if (kind == STRING) {
                string *s = static_cast<string *>(curve);
                status = string_to_pcurve(s, out);
                free_string(&s);
            } else if (kind == CONIC) {
                conic *c = static_cast<conic *>(curve);
                status = convert_conic_to_rational_pcurve(c, out);
                free_conic(&c);
            } else if (kind == PCURVE) {
                *out = static_cast<pcurve *>(curve);
            } else {
                status = -1;
            }
        } else if (status == 1) {
            status = -1;  // a collapsed iso line gives no curve
        }
    }
    // A nonzero status is not returned here, since it only means that no iso curve could be used.
    if (status == 0)
        return 0;
    return calc_edge_curve_data(uvc, surface, tol, out);
}

// Collapse codes and parameter boxes of the store's surface kinds.
#include "geometry/entity_ops/surface_degeneracy.h"

#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "gco/records/surface_caches.h"

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>

namespace {

// Works out the parameter box of a surface or face, and for surfaces also which sides collapse or
// close, from radii, angles and control poles. check_gco_surface_degenerate_tol picks the rule by
// entity type: analytic kinds are answered here, swept surfaces and psurfaces by their own
// routines. Directions without a natural end are cut at 10000 either way, and angles run over a
// full turn. Results go into the caller's variables, and some inputs leave those untouched, so
// callers should preset them.
void set_box(double box[4], double u0, double v0, double u1, double v1)
{
    box[0] = u0;
    box[1] = v0;
    box[2] = u1;
    box[3] = v1;
}

}  // namespace

void get_cone_uv_box(const cone *c, double box[4])
{
    const double a = c->cone_angle;
    // An almost zero angle has no apex within reach and would make the division by sin(a) blow up,
    // so the cone is boxed like a cylinder.
    if (std::fabs(a) < 1e-7) {
        set_box(box, -10000.0, 0.0, 10000.0, QX_TWO_PI);
        return;
    }
    // The u where the radius, radius + u * sin(a), reaches zero. Radius 5 at 30 degrees gives p =
    // -10 and a box from -10 up; at -30 degrees p = 10 and the box ends there.
    const double p = -c->radius / std::sin(a);
    if (p <= 0.0)
        set_box(box, p, 0.0, 10000.0, QX_TWO_PI);
    else
        set_box(box, -10000.0, 0.0, p, QX_TWO_PI);
}

void check_cone_degenerate(const cone *c, int *ucode, int *vcode, double box[4])
{
    const double a = c->cone_angle;
    *vcode = 0;
    if (std::fabs(a) < 1e-7) {
        *ucode = 0;
        set_box(box, -10000.0, 0.0, 10000.0, QX_TWO_PI);
        return;
    }
    const double p = -c->radius / std::sin(a);
    // This close to zero the sign of p is only rounding, so the sign of the angle decides: a
    // positive angle widens the cone towards larger u, which puts the apex on the low side.
    if (std::fabs(p) < 1e-11) {
        // The apex is on the reference circle.
        if (a < 0.0) {
            *ucode = 2;
            set_box(box, -10000.0, 0.0, 0.0, QX_TWO_PI);
        } else {
            *ucode = 1;
            set_box(box, 0.0, 0.0, 10000.0, QX_TWO_PI);
        }
    } else if (p < 0.0) {
        *ucode = 1;
        set_box(box, p, 0.0, 10000.0, QX_TWO_PI);
    } else {
        *ucode = 2;
        set_box(box, -10000.0, 0.0, p, QX_TWO_PI);
    }
}

void check_torus_degenerate(const torus *t, double tol, int *ucode, int *vcode, double box[4])
{
    // The tolerance is relative to R: with tol 0.001 and R 50, radii less than 0.05 apart count as
    // equal.
    const double R = t->major_radius, r = t->minor_radius;
    *vcode = 0;
    // Near-equal radii first: a horn torus whose major radius is a rounding
    // above the minor one still closes at the axis.
    if (std::fabs(R - r) < tol * std::fabs(R)) {
        *ucode = 3;
        set_box(box, -QX_PI, 0.0, QX_PI, QX_TWO_PI);
        return;
    }
    if (R > r) {
        *ucode = 0;
        set_box(box, 0.0, 0.0, QX_TWO_PI, QX_TWO_PI);
        return;
    }
    *ucode = 3;
    // Spindle torus: the tube passes through the axis where cos u = -R / r.
    const double half = (R > 0.0) ? QX_PI - std::acos(R / r) : std::acos(-R / r);
    // R = 1 and r = 2 give half = pi - acos(0.5), or 120 degrees, where cos u = -0.5 brings the
    // tube to the axis. The box is symmetric about u = 0, the outermost point of the tube.
    set_box(box, -half, 0.0, half, QX_TWO_PI);
}

void check_torus_closed(const torus *t, int *uclosed, int *vclosed, double box[4])
{
    const double R = t->major_radius, r = t->minor_radius;
    *vclosed = 1;
    // A torus with R a rounding above r is a ring here, with u from 0 to 2 pi, while
    // check_torus_degenerate calls it a horn with u from -pi to pi. Boxes from the two functions
    // should not be mixed for one surface.
    if (R > r) {
        *uclosed = 1;
        set_box(box, 0.0, 0.0, QX_TWO_PI, QX_TWO_PI);
    } else if (std::fabs(R - r) < 1e-6 * R) {
        *uclosed = 1;
        set_box(box, -QX_PI, 0.0, QX_PI, QX_TWO_PI);
    } else {
        *uclosed = 0;
        // The tube meets the axis where cos u = -R / r: the part of it
        // outside the axis ends there.
        const double half = (R > 0.0) ? QX_PI - std::acos(R / r) : std::acos(-R / r);
        set_box(box, -half, 0.0, half, QX_TWO_PI);
    }
}

void get_torus_uv_box(const torus *t, double box[4])
{
    int uclosed = 0, vclosed = 0;
    check_torus_closed(t, &uclosed, &vclosed, box);
}

int get_face_uv_box(const face *f, double box[4])
{
    if (!f || !f->edgecurve || !f->nedges)
        return -1;
    const int n = face_entry_count(f);
    int started = 0;
    double b[4] = {0.0, 0.0, 0.0, 0.0};
    for (int k = 0; k < n; k++) {
        const pcurve *c = f->edgecurve[k];
        // Entries without a curve or poles are passed over; the function fails only if not a
        // single pole is found.
        if (!c || !c->points)
            continue;
        for (int i = 0; i < c->npoints; i++) {
            const double u = c->points[GCO_POLE_SIZE * i] + c->origin[0];
            const double v = c->points[GCO_POLE_SIZE * i + 1] + c->origin[1];
            // The first pole sets all four sides; starting from the zeros in b would wrongly pull
            // (0, 0) into the box.
            if (!started) {
                set_box(b, u, v, u, v);
                started = 1;
                continue;
            }
            b[0] = std::min(b[0], u);
            b[1] = std::min(b[1], v);
            b[2] = std::max(b[2], u);
            b[3] = std::max(b[3], v);
        }
    }
    if (!started)
        return -1;
    // Collected in b and copied only now, so a failure leaves the caller's box as it was.
    for (int x = 0; x < 4; x++)
        box[x] = b[x];
    return 0;
}

void check_gco_surface_degenerate_tol(gco_data *entries, int id, double tol, int *ucode, int *vcode, double box[4])
{
    // An unusable entry returns without any sign of it, with codes and box unchanged.
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return;
    void *record = entries[id].entity;
    switch (entries[id].header->entity_type) {
    case PSURFACE:
        check_psurface_degenerate(static_cast<psurface *>(record), tol, ucode, vcode, box);
        return;
    case TCYLINDER:
        *ucode = *vcode = 0;
        get_tcylinder_extents(static_cast<const tcylinder *>(record), box);
        return;
    case SREVOLUTION:
        check_srevolution_poles(static_cast<const srevolution *>(record), tol, ucode, vcode, box);
        return;
    case RSURFACE:
        check_rsurface_degenerate_tol(static_cast<const rsurface *>(record), tol, ucode, vcode, box);
        return;
    case PLANE:
        *ucode = *vcode = 0;
        set_box(box, -10000.0, -10000.0, 10000.0, 10000.0);
        return;
    case CYLINDER:
        *ucode = *vcode = 0;
        set_box(box, -10000.0, 0.0, 10000.0, QX_TWO_PI);
        return;
    case CONE:
        check_cone_degenerate(static_cast<const cone *>(record), ucode, vcode, box);
        return;
    // u is the latitude, so both ends of its range are poles whatever the radius, and tol plays no
    // part.
    case SPHERE:
        *ucode = 3;
        *vcode = 0;
        set_box(box, -QX_PI / 2, 0.0, QX_PI / 2, QX_TWO_PI);
        return;
    case TORUS:
        check_torus_degenerate(static_cast<const torus *>(record), tol, ucode, vcode, box);
        return;
    default:
        return;
    }
}

int set_srev_u_range(srevolution *s, double a, double b)
{
    const int status = trim_generator(s->generator, a, b);
    // The cache was built for the old generator range, so it must go once the trim has succeeded;
    // after a failed trim it is kept.
    if (status == 0)
        free_srevolution_cache(&s->cache);
    return status;
}

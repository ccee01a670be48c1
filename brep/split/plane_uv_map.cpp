// The plane shortcut of the edge uv curves; see plane_uv_map.h.
#include "brep/split/plane_uv_map.h"

#include "frame/log/run_log.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"

#include <cmath>
#include <utility>

// The poles are mapped in a private copy, and *out receives it only after the last pole has
// passed, so each failure leaves *out null. ends may already hold the first point when a later
// pole fails.
int project_pcurve_to_plane_uv(const plane *pl, pcurve *pc, double tol, double *ends, pcurve **out)
{
    *out = nullptr;
    pcurve *src = pc;
    pcurve *c = copy_pcurve(&src);
    if (!c)
        return -1;
    if (trim_pcurve(&c) != 0) {
        free_pcurve(&c);
        return -1;
    }
    const double *U = pl->uvec, *V = pl->vvec, *org = pl->org;
    const double uu = U[0] * U[0] + U[1] * U[1] + U[2] * U[2];
    const double vv = V[0] * V[0] + V[1] * V[1] + V[2] * V[2];
    const double uv = U[0] * V[0] + U[1] * V[1] + U[2] * V[2];
    const double det = uu * vv - uv * uv;
    // det is uu vv times the squared sine of the angle between the axes, so the limit depends on
    // their angle (about 1e-7 radian) and not on their lengths. The negated form also refuses an
    // axis of length zero and NaN.
    if (!(det > 1e-14 * uu * vv)) {
        free_pcurve(&c);
        return -1;
    }
    // (u, v) of a point: the foot org + u U + v V, and its distance.
    auto solve = [&](const double *P, double *u, double *v, double *off) {
        const double d[3] = {P[0] - org[0], P[1] - org[1], P[2] - org[2]};
        // Cramer's rule on the two dot products. With U = (2,0,0), V = (1,1,0), d = (3,1,0): uu 4,
        // vv 2, uv 2, det 4, du 6, dv 4, hence u = 1 and v = 1.
        const double du = d[0] * U[0] + d[1] * U[1] + d[2] * U[2];
        const double dv = d[0] * V[0] + d[1] * V[1] + d[2] * V[2];
        *u = (vv * du - uv * dv) / det;
        *v = (uu * dv - uv * du) / det;
        double r2 = 0.0;
        for (int q = 0; q < 3; q++) {
            const double f = d[q] - *u * U[q] - *v * V[q];
            r2 += f * f;
        }
        *off = std::sqrt(r2);
    };
    double uo = 0.0, vo = 0.0, off = 0.0;
    // Only the poles must lie on the plane; the distance of the origin itself is not tested.
    solve(c->origin, &uo, &vo, &off);
    for (int i = 0; i < c->npoints; i++) {
        double *q = c->points + 4 * (size_t)i;
        const double P[3] = {c->origin[0] + q[0], c->origin[1] + q[1], c->origin[2] + q[2]};
        double u = 0.0, v = 0.0;
        solve(P, &u, &v, &off);
        // A curve off the plane has no uv curve on it.
        if (off > tol) {
            free_pcurve(&c);
            return -1;
        }
        if (ends && (i == 0 || i == c->npoints - 1))
            for (int k = 0; k < 3; k++)
                ends[(i == 0 ? 0 : 3) + k] = org[k] + u * U[k] + v * V[k];
        // Poles are stored relative to the origin, so the origin's own u, v is taken off here and
        // put back through c->origin below. The fourth value of the pole stays as it is.
        q[0] = u - uo;
        q[1] = v - vo;
        q[2] = 0.0;
    }
    c->origin[0] = uo;
    c->origin[1] = vo;
    c->origin[2] = 0.0;
    // The poles were changed in place, so anything cached for the copy has to go before it is
    // handed out.
    free_pcurve_cache(&c->cache);
    *out = c;
    return 0;
}

int map_edge_curve_to_plane_uv(gco_data *entries, int p, int k, int sense, double tol, double *ends, pcurve **out)
{
    *out = nullptr;
    // Entry p is cast to a plane without a look at its type; the caller has to pass a plane.
    if (!entries || !entries[p].entity || !entries[k].header || !entries[k].entity)
        return -1;
    const int type = entries[k].header->entity_type;
    pcurve *temp = nullptr, *pc = nullptr;
    if (type == CONIC) {
        if (convert_conic_to_rational_pcurve(static_cast<const conic *>(entries[k].entity), &temp) != 0)
            return -1;
        pc = temp;
    } else if (type == STRING) {
        if (string_to_pcurve(static_cast<const string *>(entries[k].entity), &temp) != 0)
            return -1;
        pc = temp;
    } else if (type == PCURVE) {
        // temp stays null here, since this record belongs to the store and must not be freed
        // below.
        pc = static_cast<pcurve *>(entries[k].entity);
    } else {
        progress_error("Error in creation of edge curve ");
        progress_error("- unsupported curve type %d\n", type);
        return -1;
    }
    if (!pc) {
        return -1;
    }
    const int r = project_pcurve_to_plane_uv(static_cast<const plane *>(entries[p].entity), pc, tol, ends, out);
    if (temp)
        free_pcurve(&temp);
    // The ends follow the reversed curve, so ends[0..2] is again the point where *out starts.
    if (r == 0 && sense < 0) {
        reverse_pcurve(out);
        if (ends)
            for (int q = 0; q < 3; q++)
                std::swap(ends[q], ends[3 + q]);
    }
    return r;
}

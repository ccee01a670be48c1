// Projection of a point onto a surface entity: the dispatch by type, the
// closed forms of the plane and the analytic surfaces, and the iso-curve
// fallback behind every projector.
#include "geometry/entity_ops/surface_projection.h"

#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/conic_projection.h"
#include "geometry/kernels/psurface_start_values.h"
#include "geometry/kernels/ruled_surface_inversion.h"
#include "geometry/kernels/srevolution_inversion.h"
#include "geometry/kernels/surface_deriv_eval.h"
#include "geometry/kernels/surface_inversion_steps.h"

#include "geometry/entity_ops/surface_iso_curve.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {

// Finds the foot of a point on a surface entry and returns its parameters with the point and first
// derivatives there. The dispatcher hands the record to the projector of its kind; the plane and
// the analytic kinds are solved here in closed form. When a projector fails, control passes to an
// alternating search that makes iso curves from the store entry and projects onto them in turn.
// The analytic forms and the search settle uv first and let the surface evaluator fill out9, so
// the two agree. These process-wide counters are changed by the search's public wrapper and by the
// reset.
surface_fallback_counts fallback_counts = {0, 0};

// Local coordinates of X in the frame of an analytic surface.
int analytic_local(const double ref[3], const double axis[3], const double C[3], const double X[3], double local[3])
{
    // The rows of F are the local axes, so each local coordinate is the dot product of X - C with
    // one row. The callers read local[2] as the height along the axis and the other two as the
    // plane of the angle.
    double F[9];
    if (make_analytic_frame(ref, axis, F) != 0)
        return -1;
    const double d[3] = {X[0] - C[0], X[1] - C[1], X[2] - C[2]};
    for (int k = 0; k < 3; k++)
        local[k] = d[0] * F[3 * k] + d[1] * F[3 * k + 1] + d[2] * F[3 * k + 2];
    return 0;
}

void *record_of(gco_data *entries, int id, int *type)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return nullptr;
    *type = entries[id].header->entity_type;
    return entries[id].entity;
}

// The kind's own start values for the fallback; 0 when found.
int kind_start(const double X[3], int type, void *rec, double uv[2])
{
    double d;
    switch (type) {
    case PSURFACE:
        return invert_point_on_psurface_by_isocurves(X, static_cast<psurface *>(rec), &uv[0], &uv[1], &d);
    case TCYLINDER:
        return invert_point_on_tcylinder(X, static_cast<tcylinder *>(rec), &uv[0], &uv[1]);
    case SREVOLUTION:
        return invert_point_on_srevolution(X, static_cast<srevolution *>(rec), &uv[0], &uv[1]);
    case RSURFACE:
        return invert_point_on_rsurface(X, static_cast<const rsurface *>(rec), &uv[0], &uv[1], &d);
    default:
        return -1;
    }
}

// X projected on the iso curve of direction dir (1 fixed u) at value; -2
// when the curve cannot be made, -1 when the projection fails.
int iso_projection(const double X[3], gco_data *entries, int id, int dir, double value, double tol, double foot[3],
                   double *t, double *d)
{
    int type = 0;
    void *curve = nullptr;
    // Mode 0 makes value a parameter of the surface, not a fraction of its range.
    if (create_surface_iso_curve(entries, id, dir, value, 0, &type, &curve) != 0)
        return -2;
    const int status = project_point_to_curve_tol(curve, type, X, tol, foot, t, d);
    free_generator_curve(curve, type);
    return status == 0 ? 0 : -1;
}

int finish(gco_data *entries, int id, double out9[9], const double uv[2])
{
    return eval_gco_surface_deriv(entries, id, 1, uv, out9) == 0 ? 0 : -1;
}

int fallback(const double X[3], gco_data *entries, int id, double tol, int use_start, double out9[9], double uv[2])
{
    int type = 0;
    void *rec = record_of(entries, id, &type);
    if (!rec)
        return -1;
    // Feet are found a hundred times finer than tol, so that the error of a single projection does
    // not hide in the movement test, which compares successive feet with tol itself.
    const double tc = 0.01 * tol;
    bool started = use_start == 1;
    if (!started)
        started = kind_start(X, type, rec, uv) == 0;
    if (!started) {
        // The box holds low u, low v, high u, high v, hence box[dir - 1] and box[dir + 1] as the
        // range of one direction. Its middle remains the start when no sampled curve gives a foot
        // nearer than 1e5.
        double box[4];
        get_gco_surface_extents(entries, id, box);
        uv[0] = 0.5 * (box[0] + box[2]);
        uv[1] = 0.5 * (box[1] + box[3]);
        double best = 1e5;
        for (int dir = 1; dir <= 2; dir++) {
            const double lo = box[dir - 1], hi = box[dir + 1];
            for (int i = 0; i <= 4; i++) {
                // Five values with both ends included: a range of 0 to 8 is sampled at 0, 2, 4, 6
                // and 8.
                const double value = lo + i * (hi - lo) / 4.0;
                double foot[3], t, d;
                const int r = iso_projection(X, entries, id, dir, value, tol, foot, &t, &d);
                if (r == -2)
                    return -1;
                if (r == 0 && d < best) {
                    best = d;
                    // The curve's fixed value goes to its own direction and its running parameter
                    // t to the other: dir 1 fills uv[0] with value and uv[1] with t, dir 2 the
                    // reverse.
                    uv[dir - 1] = value;
                    uv[2 - dir] = t;
                }
            }
        }
    }
    double fu[3], fv[3], tu, tv, du, dv;
    const int ru = iso_projection(X, entries, id, 1, uv[0], tc, fu, &tu, &du);
    const int rv = iso_projection(X, entries, id, 2, uv[1], tc, fv, &tv, &dv);
    // A curve that cannot be made ends the search, but a failed projection is tolerated as long as
    // the other direction gives a foot.
    if (ru == -2 || rv == -2 || (ru != 0 && rv != 0))
        return -1;
    int dir;
    double best, foot[3];
    // The nearer foot wins, a tie going to the curve of fixed u. Its running parameter replaces
    // the start value, and the loop continues on the crossing curve through that foot, so dir is
    // the other direction.
    if (ru == 0 && (rv != 0 || du <= dv)) {
        uv[1] = tu;
        dir = 2;
        best = du;
        foot[0] = fu[0], foot[1] = fu[1], foot[2] = fu[2];
    } else {
        uv[0] = tv;
        dir = 1;
        best = dv;
        foot[0] = fv[0], foot[1] = fv[1], foot[2] = fv[2];
    }
    double move2 = 0.0;
    for (int it = 0; it < 20; it++) {
        double f[3], t, d;
        const int r = iso_projection(X, entries, id, dir, uv[dir - 1], tc, f, &t, &d);
        if (r == -2)
            return -1;
        if (r != 0) {
            // A projection that fails late is accepted if the last move was already below about
            // 3.2 tol (the square root of 10); uv then still holds the last accepted pair.
            if (it > 1 && move2 < 10.0 * tol * tol)
                return finish(entries, id, out9, uv);
            return -1;
        }
        const double m[3] = {f[0] - foot[0], f[1] - foot[1], f[2] - foot[2]};
        // The first pass gets a made-up move of twice tol squared, so it cannot stop for lack of
        // movement; only a growing distance can end it.
        move2 = it == 0 ? 2.0 * tol * tol : m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
        foot[0] = f[0], foot[1] = f[1], foot[2] = f[2];
        const int running = 2 - dir;  // index of the curve's own parameter
        dir = 3 - dir;
        // When the distance grew, uv keeps the previous pair, which was nearer. When the foot
        // merely stopped moving, t is taken only if it brought a gain.
        if (d > best || move2 < tol * tol) {
            if (d < best)
                uv[running] = t;
            return finish(entries, id, out9, uv);
        }
        uv[running] = t;
        best = d;
    }
    // Twenty passes without settling still count as success, with the last pair reached.
    return finish(entries, id, out9, uv);
}

}  // namespace

int project_point_to_plane(const double X[3], const plane *p, double out9[9], double uv[2])
{
    const double d[3] = {X[0] - p->org[0], X[1] - p->org[1], X[2] - p->org[2]};
    // The dot products are the parameters of the foot when uvec and vvec are perpendicular unit
    // vectors.
    uv[0] = d[0] * p->uvec[0] + d[1] * p->uvec[1] + d[2] * p->uvec[2];
    uv[1] = d[0] * p->vvec[0] + d[1] * p->vvec[1] + d[2] * p->vvec[2];
    for (int k = 0; k < 3; k++) {
        out9[k] = p->org[k] + uv[0] * p->uvec[k] + uv[1] * p->vvec[k];
        out9[3 + k] = p->uvec[k];
        out9[6 + k] = p->vvec[k];
    }
    return 0;
}

int project_point_to_cylinder(const double X[3], const cylinder *c, double out9[9], double uv[2])
{
    double l[3];
    if (analytic_local(c->reference_axis, c->centre_vector, c->centre_point, X, l) != 0)
        return -1;
    double v = std::atan2(l[1], l[0]);
    // Brings the angle into 0 to 2 pi: -pi/2 becomes 3 pi/2. An angle a hair below zero is
    // rounding and becomes 0, as adding 2 pi would throw it to the far end of the range.
    if (v < 0.0)
        v = v > -1e-10 ? 0.0 : v + 2.0 * QX_PI;
    uv[0] = l[2];
    uv[1] = v;
    return eval_cylinder_deriv(c, 1, uv, out9);
}

int project_point_to_cone(const double X[3], const cone *c, double out9[9], double uv[2])
{
    double l[3];
    if (analytic_local(c->reference_axis, c->centre_vector, c->centre_point, X, l) != 0)
        return -1;
    const double rho = std::sqrt(l[0] * l[0] + l[1] * l[1]);
    // Projects (rho - radius, height) onto the slant direction (sin, cos) of the cone angle. With
    // radius 2, angle 30 degrees, rho 3 and height 1.732, u = 0.5 + 1.5 = 2.
    uv[0] = (rho - c->radius) * std::sin(c->cone_angle) + l[2] * std::cos(c->cone_angle);
    // Near the axis the direction of X is only noise, so v is fixed at 0. Elsewhere v lies in -pi
    // to pi, unlike the cylinder's 0 to 2 pi.
    uv[1] = (std::fabs(l[0]) < 1e-6 && std::fabs(l[1]) < 1e-6) ? 0.0 : std::atan2(l[1], l[0]);
    return eval_cone_deriv(c, 1, uv, out9);
}

int project_point_to_sphere(const double X[3], const sphere *s, double out9[9], double uv[2])
{
    double l[3];
    if (analytic_local(s->reference_axis, s->centre_vector, s->centre_point, X, l) != 0)
        return -1;
    const double rho = std::sqrt(l[0] * l[0] + l[1] * l[1]);
    const double near = 1e-6 * s->radius;
    // rho is not negative, so the latitude stays within -pi/2 to pi/2; the centre itself gives 0.
    uv[0] = std::atan2(l[2], rho);
    uv[1] = (std::fabs(l[0]) <= near && std::fabs(l[1]) <= near) ? 0.0 : std::atan2(l[1], l[0]);
    return eval_sphere_deriv(s, 1, uv, out9);
}

int project_point_to_torus(const double X[3], const torus *t, double out9[9], double uv[2])
{
    double l[3];
    if (analytic_local(t->reference_axis, t->centre_vector, t->centre_point, X, l) != 0)
        return -1;
    const double R = t->major_radius, r = t->minor_radius;
    double s = 1.0, ou = 0.0, ov = 0.0;
    if (std::fabs(R) >= std::fabs(r)) {
        if (r < 0.0)
            ou = QX_PI;
        // With a negative major radius the tube's centre circle lies opposite the angle v, so rho
        // changes sign and v turns by pi. For R = -3, r = 1 and X at rho 5 in the plane, u =
        // atan2(0, -5 + 3) = pi.
        if (R < 0.0) {
            s = -1.0;
            ov = QX_PI;
        }
    } else if (r < 0.0) {
        s = -1.0;
        ou = QX_PI;
        ov = QX_PI;
    }
    const double rho = std::sqrt(l[0] * l[0] + l[1] * l[1]);
    const double near = 1e-6 * std::fabs(R);
    // At the centre of the torus the angle round the tube is chosen outright: R = 3 and r = 1 give
    // u = pi or -pi, the inner equator, with the sign following the side of the plane X lies on.
    if (std::fabs(l[2]) <= near && rho <= near)
        uv[0] = R >= r ? (l[2] < 0.0 ? -QX_PI : QX_PI) : 0.0;
    else
        uv[0] = std::atan2(l[2], s * rho - R) + ou;
    // ov belongs to the second choice only, so a point on the axis gets exactly 0.
    uv[1] = (std::fabs(l[0]) <= near && std::fabs(l[1]) <= near) ? 0.0 : std::atan2(l[1], l[0]) + ov;
    return eval_torus_deriv(t, 1, uv, out9);
}

int project_point_to_gco_surface(const double X[3], gco_data *entries, int id, double tol, int use_start, int periodic,
                                 double out9[9], double uv[2])
{
    int type = 0;
    void *rec = record_of(entries, id, &type);
    if (!rec)
        return -1;
    // Projectors write to uv while they work, so the caller's start is saved for the fallback.
    const double given[2] = {uv[0], uv[1]};
    int status;
    switch (type) {
    case PSURFACE:
        status = project_point_to_psurface(X, static_cast<psurface *>(rec), tol, use_start, periodic, out9, uv);
        break;
    case TCYLINDER:
        status = project_point_to_tcylinder(X, static_cast<tcylinder *>(rec), tol, use_start, periodic, out9, uv);
        break;
    case SREVOLUTION:
        status = project_point_to_srevolution(X, static_cast<srevolution *>(rec), tol, use_start, periodic, out9, uv);
        break;
    case RSURFACE:
        status = project_point_to_rsurface(X, static_cast<rsurface *>(rec), tol, use_start, periodic, out9, uv);
        break;
    case PLANE:
        status = project_point_to_plane(X, static_cast<const plane *>(rec), out9, uv);
        break;
    case CYLINDER:
        status = project_point_to_cylinder(X, static_cast<const cylinder *>(rec), out9, uv);
        break;
    case CONE:
        status = project_point_to_cone(X, static_cast<const cone *>(rec), out9, uv);
        break;
    case SPHERE:
        status = project_point_to_sphere(X, static_cast<const sphere *>(rec), out9, uv);
        break;
    case TORUS:
        status = project_point_to_torus(X, static_cast<const torus *>(rec), out9, uv);
        break;
    default:
        // An unknown type returns here and does not reach the fallback.
        progress_error("Unsupported surface for normal evaluation type %d\n", type);
        return -1;
    }
    if (status == 0)
        return 0;
    // Without a caller's start nothing is restored, since the fallback then finds its own and
    // overwrites uv.
    if (use_start == 1) {
        uv[0] = given[0];
        uv[1] = given[1];
    }
    return project_point_to_surface_by_isocurves(X, entries, id, tol, use_start, out9, uv);
}

int project_point_to_surface_by_isocurves(const double X[3], gco_data *entries, int id, double tol, int use_start,
                                          double out9[9], double uv[2])
{
    // Counted here rather than in the dispatcher, so direct calls are included; uses minus hits is
    // the number of failures.
    fallback_counts.uses++;
    const int status = fallback(X, entries, id, tol, use_start, out9, uv);
    if (status == 0)
        fallback_counts.hits++;
    return status;
}

int project_point_keep_nearest(const double X[3], gco_data *entries, int id, double tol, double *best_sq,
                               double out9[9], double uv[2])
{
    // Results go to locals first, which leaves out9, uv and best_sq untouched when the projection
    // fails or the foot is no nearer.
    double S[9], w[2] = {0.0, 0.0};
    if (project_point_to_gco_surface(X, entries, id, tol, 0, 1, S, w) != 0)
        return -1;
    const double d[3] = {S[0] - X[0], S[1] - X[1], S[2] - X[2]};
    const double d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // Written as a negated less-than so that a NaN distance is refused along with ties: with
    // best_sq 4, a foot at distance 2 changes nothing, and the first of several equal surfaces is
    // kept.
    if (!(d2 < *best_sq))
        return -1;
    *best_sq = d2;
    for (int i = 0; i < 9; i++)
        out9[i] = S[i];
    uv[0] = w[0];
    uv[1] = w[1];
    return 0;
}

surface_fallback_counts get_surface_fallback_counts()
{
    return fallback_counts;
}

void reset_surface_fallback_counts()
{
    fallback_counts = surface_fallback_counts{0, 0};
}

// Plane-coordinate curves.
#include "brep/primitives/plane_pcurves.h"

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/shared_types.h"

#include <cmath>
#include <vector>

namespace {

// Turns polylines and curves given in model space into curves in the two coordinates of a plane,
// and supplies two helpers for the same work: a straight uv segment and an orthonormal frame. Both
// converters pass each pole through plane_coordinates, set the third coordinate to 0 and leave the
// record to create_pcurve. Nothing is kept between calls. The dot products give true coordinates
// only along perpendicular unit axes, so scaled or skewed axes belong in make_plane_frame first.
void plane_coordinates(const double P[3], const double O[3], const double X[3], const double Y[3], double *u, double *v)
{
    const double d[3] = {P[0] - O[0], P[1] - O[1], P[2] - O[2]};
    *u = d[0] * X[0] + d[1] * X[1] + d[2] * X[2];
    *v = d[0] * Y[0] + d[1] * Y[1] + d[2] * Y[2];
}

}  // namespace

int string_to_plane_pcurve(const string *s, const double O[3], const double X[3], const double Y[3], pcurve **out)
{
    *out = nullptr;
    if (!s || s->nsections < 1 || !s->sections || s->sections[0].npoints < 1 || !s->sections[0].points)
        return -1;
    const int n = s->sections[0].npoints;
    // Degree 1 takes one knot per pole: three points give knots 0, 1, 2 and the range 0 to 2.
    std::vector<double> poles(GCO_POLE_SIZE * static_cast<size_t>(n)), knots(n);
    for (int i = 0; i < n; i++) {
        double *p = &poles[GCO_POLE_SIZE * i];
        plane_coordinates(&s->sections[0].points[3 * i], O, X, Y, &p[0], &p[1]);
        p[2] = 0.0;
        p[3] = 1.0;
        knots[i] = i;
    }
    const double origin[3] = {0, 0, 0}, range[2] = {0, double(n - 1)};
    *out = create_pcurve(702, 1, n, poles.data(), knots.data(), origin, 0, range, 0, 0, 0, 1, 1);
    return *out ? 0 : -1;
}

int pcurve_to_plane_pcurve(const pcurve *c, const double O[3], const double X[3], const double Y[3], pcurve **out)
{
    *out = nullptr;
    if (!c || c->npoints < 1 || !c->points || !c->knots)
        return -1;
    const int n = c->npoints;
    std::vector<double> poles(GCO_POLE_SIZE * static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        const double *q = &c->points[GCO_POLE_SIZE * i];
        // The origin is added without regard to the weight q[3], so stored coordinates count as
        // plain positions, not as products with the weight.
        const double P[3] = {q[0] + c->origin[0], q[1] + c->origin[1], q[2] + c->origin[2]};
        double *p = &poles[GCO_POLE_SIZE * i];
        plane_coordinates(P, O, X, Y, &p[0], &p[1]);
        p[2] = 0.0;
        // Taking plane coordinates is an affine map, so weights and knots stay valid unchanged.
        p[3] = q[3];
    }
    const double origin[3] = {0, 0, 0}, range[2] = {c->trim_start, c->trim_end};
    *out = create_pcurve(702, int(c->degree), n, poles.data(), c->knots, origin, int(c->trim), range, int(c->uniform),
                         int(c->rational), int(c->closed), int(c->iges_type), int(c->planar));
    return *out ? 0 : -1;
}

pcurve *make_uv_line_pcurve(double u0, double v0, double u1, double v1, int iges_type)
{
    const double poles[8] = {u0, v0, 0, 1, u1, v1, 0, 1}, knots[2] = {0, 1}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
    return create_pcurve(702, 1, 2, poles, knots, origin, 0, range, 0, 0, 0, iges_type, 0);
}

int make_plane_frame(const double X[3], const double Y[3], double U[3], double V[3], double N[3])
{
    if (!X || !Y)
        return -1;
    const double lx = std::sqrt(X[0] * X[0] + X[1] * X[1] + X[2] * X[2]);
    const double n[3] = {X[1] * Y[2] - X[2] * Y[1], X[2] * Y[0] - X[0] * Y[2], X[0] * Y[1] - X[1] * Y[0]};
    // ln is lx * ly times the sine of the angle between the axes, which makes the parallel test
    // independent of their lengths.
    const double ln = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double ly = std::sqrt(Y[0] * Y[0] + Y[1] * Y[1] + Y[2] * Y[2]);
    // Parallel within the sine the plane record accepts.
    if (!(lx > 1e-12) || !(ly > 1e-12) || !(ln > 1e-8 * lx * ly))
        return -1;
    for (int k = 0; k < 3; k++) {
        U[k] = X[k] / lx;
        N[k] = n[k] / ln;
    }
    // X = (2, 0, 0) and Y = (1, 1, 0) give U = (1, 0, 0), N = (0, 0, 1) and V = (0, 1, 0): the
    // skew of Y is dropped.
    V[0] = N[1] * U[2] - N[2] * U[1];
    V[1] = N[2] * U[0] - N[0] * U[2];
    V[2] = N[0] * U[1] - N[1] * U[0];
    return 0;
}

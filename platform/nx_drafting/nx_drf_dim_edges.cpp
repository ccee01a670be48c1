// The edges of bodies as associative dimensions measure them: a straight
// edge as a line between its ends, a circular one as an arc, found from the
// edge's own points.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_drafting/nx_drf_dims.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>

using namespace nx;

namespace {

const int SAMPLES = 8;  // points checked along an edge beside its ends

double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void sub(const double a[3], const double b[3], double out[3])
{
    for (int k = 0; k < 3; k++)
        out[k] = a[k] - b[k];
}

// The circle through three points: its centre, radius and unit normal;
// false when they lie on a line.
bool circle_through(const double p[3], const double q[3], const double r[3], double centre[3], double *radius,
                    double normal[3])
{
    double a[3], b[3], n[3];
    sub(q, p, a);
    sub(r, p, b);
    cross(a, b, n);
    double nn = dot(n, n);
    if (!(nn > 1e-24 * dot(a, a) * dot(b, b)))
        return false;
    // centre = p + (|a|^2 (b x n) + |b|^2 (n x a)) / (2 |n|^2)
    double bn[3], na[3];
    cross(b, n, bn);
    cross(n, a, na);
    double aa = dot(a, a), bb = dot(b, b);
    for (int k = 0; k < 3; k++)
        centre[k] = p[k] + (aa * bn[k] + bb * na[k]) / (2 * nn);
    double d[3];
    sub(p, centre, d);
    *radius = std::sqrt(dot(d, d));
    double len = std::sqrt(nn);
    for (int k = 0; k < 3; k++)
        normal[k] = n[k] / len;
    return true;
}

}  // namespace

int nx::edge_as_curve(int ps_edge, double unit, int *type, double d[6], double axes[6])
{
    double limits[2];
    int status = edge_limits(ps_edge, limits);
    if (status != 0)
        return status;
    double pts[SAMPLES + 2][3];
    for (int i = 0; i <= SAMPLES + 1; i++)
        if ((status = edge_point(ps_edge, limits[0] + (limits[1] - limits[0]) * i / (SAMPLES + 1), pts[i])) != 0)
            return status;
    // The kernel keeps metres: the points in part units.
    for (auto &p : pts)
        for (double &v : p)
            v /= unit;
    const double *first = pts[0], *last = pts[SAMPLES + 1];
    double span[3];
    sub(last, first, span);
    double length = std::sqrt(dot(span, span)), size = 0;
    for (int i = 1; i <= SAMPLES + 1; i++) {
        double s[3];
        sub(pts[i], first, s);
        size = std::fmax(size, std::sqrt(dot(s, s)));
    }
    const double tol = 1e-9 * (size > 0 ? size : 1);  // part units
    // Straight: every point on the line through the ends.
    bool straight = length > 0;
    for (int i = 1; straight && i <= SAMPLES; i++) {
        double s[3], c[3];
        sub(pts[i], first, s);
        cross(s, span, c);
        straight = std::sqrt(dot(c, c)) / length <= tol;
    }
    if (straight) {
        *type = UF_line_type;
        std::memcpy(d, first, 3 * sizeof(double));
        std::memcpy(d + 3, last, 3 * sizeof(double));
        return 0;
    }
    // Circular: every point on the circle through three of them, in its
    // plane, and turning one way.
    double centre[3], radius = 0, normal[3];
    if (!circle_through(pts[0], pts[(SAMPLES + 1) / 3], pts[2 * (SAMPLES + 1) / 3], centre, &radius, normal))
        return NX_ERR_NOT_SUPPORTED;
    double x[3], y[3];
    sub(first, centre, x);
    for (int k = 0; k < 3; k++)
        x[k] /= radius;
    cross(normal, x, y);
    double angle = 0, previous = 0;
    for (int i = 1; i <= SAMPLES + 1; i++) {
        double s[3];
        sub(pts[i], centre, s);
        if (std::fabs(std::sqrt(dot(s, s)) - radius) > tol || std::fabs(dot(s, normal)) > tol)
            return NX_ERR_NOT_SUPPORTED;
        double a = std::atan2(dot(s, y), dot(s, x));
        if (a < 0)
            a += QX_TWO_PI;
        if (i == SAMPLES + 1 && a < tol / radius)
            a = QX_TWO_PI;  // a closed edge comes back to its start
        if (a < previous)
            return NX_ERR_NOT_SUPPORTED;
        previous = angle = a;
    }
    *type = UF_circle_type;
    d[0] = 0, d[1] = angle;
    std::memcpy(d + 2, centre, 3 * sizeof(double));
    d[5] = radius;
    std::memcpy(axes, x, 3 * sizeof(double));
    std::memcpy(axes + 3, y, 3 * sizeof(double));
    return 0;
}

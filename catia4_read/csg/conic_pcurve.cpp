// A conic entry turned into its exact pcurve: arcs and ellipses as
// rational quadratic segments, a parabola as one Bezier, a hyperbola by a fit.
#include "catia4_read/csg/conic_pcurve.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <vector>

namespace {

// A local point of the conic's plane (z the vertex's) into the model.
void put_pole(const conic *c, double x, double y, double w, std::vector<double> &poles)
{
    const double local[3] = {x, y, c->vertex.z};
    for (int i = 0; i < 3; ++i)
        poles.push_back(c->orient[i][0] * local[0] + c->orient[i][1] * local[1] + c->orient[i][2] * local[2]);
    poles.push_back(w);
}

// The pole at parameter t of an arc or ellipse (a, b its half axes) at the
// given distance factor (1, or 1 / cos h for a middle pole).
void conic_pole(const conic *c, double a, double b, double t, double factor, double w, std::vector<double> &poles)
{
    const double xl = a * std::cos(t) * factor, yl = b * std::sin(t) * factor;
    const double ct = std::cos(c->theta), st = std::sin(c->theta);
    put_pole(c, c->vertex.x + xl * ct - yl * st, c->vertex.y + xl * st + yl * ct, w, poles);
}

// Arcs and ellipses: n segments over the span, rational quadratic.
pcurve *rational_segments(const conic *c, int n, double a, double b, int iges)
{
    const double s = c->end_angle - c->start_angle, delta = s / n, h = delta / 2, cw = std::cos(h);
    std::vector<double> poles, knots;
    poles.reserve(size_t(4) * size_t(2 * n + 1));
    conic_pole(c, a, b, c->start_angle, 1.0, 1.0, poles);
    for (int k = 0; k < n; ++k) {
        conic_pole(c, a, b, c->start_angle + (2 * k + 1) * h, 1.0 / cw, cw, poles);
        conic_pole(c, a, b, c->start_angle + (k + 1) * delta, 1.0, 1.0, poles);
    }
    for (int i = 0; i <= n; ++i) {
        knots.push_back(i * delta);
        knots.push_back(i * delta);
    }
    const double origin[3] = {0, 0, 0}, range[2] = {0, s};
    return create_pcurve(702, 2, 2 * n + 1, poles.data(), knots.data(), origin, 0, range, 0, 1, 0, iges, 0);
}

pcurve *arc_to_rational_pcurve(const conic *c)
{
    const double s = c->end_angle - c->start_angle;
    const int n = int(std::trunc(std::trunc(s - 0.01) * 1.5 / QX_PI)) + 1;
    return rational_segments(c, n < 1 ? 1 : n, c->hmajor, c->hmajor, 2);
}

pcurve *ellipse_to_rational_pcurve(const conic *c)
{
    const double s = c->end_angle - c->start_angle;
    const int n = int(std::trunc(3.0 * std::trunc(s - 0.01) / QX_PI)) + 1;
    return rational_segments(c, n < 1 ? 1 : n, c->hmajor, c->hminor, 3);
}

pcurve *parabola_to_bezier_pcurve(const conic *c)
{
    const double f = c->hmajor, y0 = c->start_angle, y1 = c->end_angle;
    const double local[3][2] = {{y0 * y0 / f, y0}, {y0 * y1 / f, (y0 + y1) / 2}, {y1 * y1 / f, y1}};
    const double ct = std::cos(c->theta), st = std::sin(c->theta);
    std::vector<double> poles;
    for (const auto &p : local)
        put_pole(c, c->vertex.x + p[0] * ct - p[1] * st, c->vertex.y + p[0] * st + p[1] * ct, 1.0, poles);
    const double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
    return create_pcurve(702, 2, 3, poles.data(), knots, origin, 0, range, 0, 0, 0, 4, 0);
}

// A pcurve of finite poles and weights (a fit can answer success over a
// conic of non-finite axes).
bool finite_poles(const pcurve *p)
{
    for (int i = 0; i < 4 * p->npoints; ++i)
        if (!std::isfinite(p->points[i]))
            return false;
    return true;
}

bool span_ok(const conic *c)
{
    const double s = c->end_angle - c->start_angle;
    return std::isfinite(s) && s > 0;
}
}  // namespace

int convert_conic_entry_to_pcurve(gco_data *entry)
{
    if (!entry || !entry->header || entry->header->entity_type != CONIC || !entry->entity)
        return 0;
    conic *c = static_cast<conic *>(entry->entity);
    pcurve *p = nullptr;
    switch (c->type) {
    case 'a':
        if (!span_ok(c))
            return -1;
        p = arc_to_rational_pcurve(c);
        break;
    case 'e':
        if (!span_ok(c))
            return -1;
        p = ellipse_to_rational_pcurve(c);
        break;
    case 'p':
        p = parabola_to_bezier_pcurve(c);
        break;
    case 'h':
        if (convert_conic_to_pcurve_npts(c, 11, 0.0, &p) != 0) {
            free_pcurve(&p);
            return -1;
        }
        break;
    default:
        return 0;
    }
    if (!p || !finite_poles(p)) {
        free_pcurve(&p);
        return -1;
    }
    free_conic(&c);
    entry->entity = p;
    entry->header->entity_type = PCURVE;
    return 0;
}

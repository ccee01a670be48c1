// Ruled surfaces to psurfaces. Arcs and ellipses within a half turn are one
// rational cubic span: the degree-raised form of the exact quadratic, so
// the curve stays exactly on the conic.
#include "brep/check/ruled_psurfaces.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_swept.h"
#include "gco/store/shared_types.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_conversions.h"

#include <cmath>

namespace {

// Sweeps beyond this go the rational quadratic way: a cubic span's middle
// weights (1 + 2 cos h) / 3 fall towards -1/3 near a full half turn.
constexpr double kCubicSweepLimit = 3.14;

}  // namespace

int convert_conic_to_cubic_pcurve(const conic *c, pcurve **out)
{
    *out = nullptr;
    if (!c)
        return -1;
    const double a0 = c->start_angle, a1 = c->end_angle;
    if (c->type == 'h' || c->type == 'p' || ((c->type == 'a' || c->type == 'e') && a1 - a0 > kCubicSweepLimit))
        return convert_conic_to_rational_pcurve(c, out) == 0 ? 0 : -1;
    if (c->type != 'a' && c->type != 'e')
        return -1;
    if (!(a1 > a0))
        return -1;
    // Points and derivatives by the angle, in model axes.
    double D[12];
    const double t[2] = {a0, a1};
    if (eval_conic_deriv(c, 2, t, 0, D) != 0)
        return -1;
    const double local[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    double origin[3];
    for (int r = 0; r < 3; r++)
        origin[r] = c->orient[r][0] * local[0] + c->orient[r][1] * local[1] + c->orient[r][2] * local[2];
    const double h = 0.5 * (a1 - a0);
    const double k = 2.0 * std::sin(h) / (1.0 + 2.0 * std::cos(h));
    const double w = (1.0 + 2.0 * std::cos(h)) / 3.0;
    double poles[16];
    for (int x = 0; x < 3; x++) {
        const double C0 = D[x] - origin[x], C1 = D[6 + x] - origin[x];
        poles[x] = C0;
        poles[4 + x] = C0 + k * D[3 + x];
        poles[8 + x] = C1 - k * D[9 + x];
        poles[12 + x] = C1;
    }
    poles[3] = poles[15] = 1.0;
    poles[7] = poles[11] = w;
    const double knots[6] = {a0, a0, a0, a1, a1, a1}, range[2] = {a0, a1};
    *out = create_pcurve(702, 3, 4, poles, knots, origin, 0, range, 0, 1, 0, 0, 0);
    return *out ? 0 : -1;
}

int generator_to_pcurve(const generator *g, pcurve **out)
{
    *out = nullptr;
    if (!g || !g->curve)
        return -1;
    if (g->type == 2)
        return convert_conic_to_cubic_pcurve(static_cast<const conic *>(g->curve), out);
    if (g->type == 3 || g->type == 6)
        return convert_generator_to_nurbs_pcurve(g, out) == 0 ? 0 : -1;
    return -1;
}

int convert_rsurface_to_psurface_ps(const rsurface *r, psurface **out)
{
    *out = nullptr;
    if (!r || !r->curves || !r->curves[0] || !r->curves[1])
        return -1;
    pcurve *c2 = nullptr, *c1 = nullptr;
    if (generator_to_pcurve(r->curves[1], &c2) != 0)
        return -1;
    if (generator_to_pcurve(r->curves[0], &c1) != 0) {
        free_pcurve(&c2);
        return -1;
    }
    if (r->jdir == 1)
        reverse_pcurve(&c1);
    const int code = create_ruled_psurface(&c1, &c2, out);
    if (c1)
        free_pcurve(&c1);
    if (c2)
        free_pcurve(&c2);
    if (code != 0) {
        progress_error("Error in conversion of ruled surface to psurface %d\n", code);
        *out = nullptr;
        return -1;
    }
    return 0;
}

// Foot points on conics, strings and pcurves.
#include "geometry/entity_ops/curve_projection.h"

#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/conic_projection.h"
#include "geometry/kernels/pcurve_inversion.h"
#include "geometry/kernels/pcurve_sample_search.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {

// The angular margin by which a point near the circle may lie off the arc
// and still have its foot on it: wide for short arcs, none for a full turn.
double arc_margin(double span, int near_circle)
{
    if (!near_circle)
        return 1e-6;
    // A span of 1 gets a margin of about 0.314, 2 gets 0.4, 4 also gets 0.4 and 5 gets 0.125.
    if (span < 0.5 * QX_PI)
        return 0.1 * QX_PI;
    if (span < QX_PI)
        return 0.2 * span;
    if (span < 1.5 * QX_PI)
        return 0.1 * span;
    if (span < 1.95 * QX_PI)
        return 0.025 * span;
    return 1e-6;
}

}  // namespace

// The point is turned into the conic's own frame, its angle about the centre is shifted by whole
// turns until it falls on the arc, and the foot is turned back to the world. If the near side of
// the circle misses the arc, the far side is tried.
int project_point_to_arc(const conic *c, const double point[3], double foot[3], double *param, double *dist)
{
    const double r = c->hmajor, s = c->start_angle, e = c->end_angle;
    const double vx = c->vertex.x, vy = c->vertex.y, vz = c->vertex.z;
    double px = 0.0, py = 0.0;
    // Multiplying by the columns of orient undoes the rotation that orient applies. The local z is
    // not needed, since the foot takes the arc's own vz.
    for (int i = 0; i < 3; i++) {
        px += point[i] * c->orient[i][0];
        py += point[i] * c->orient[i][1];
    }
    // A point at the centre has no angle, so the start angle is taken. For a radius below 1e-4 the
    // limit shrinks to a hundredth of it, or points well away from a tiny arc's centre would count
    // as central.
    double ptol = 1e-6;
    if (0.01 * r < 1e-6 && r > 0.0)
        ptol = 0.01 * r;
    double a = s;
    if (!(std::fabs(py - vy) < ptol && std::fabs(px - vx) < ptol))
        a = std::atan2(py - vy, px - vx);
    // The angle in the arc's own frame (an arc has no theta), moved by the
    // whole turns of the start angle.
    double q = a + QX_TWO_PI * std::trunc(s / QX_TWO_PI);
    const double rho2 = (px - vx) * (px - vx) + (py - vy) * (py - vy);
    // Near means rho2 within 10 % of r squared: for r = 10, a distance from about 9.49 to 10.49.
    const double w = arc_margin(e - s, std::fabs(rho2 - r * r) < 0.1 * r * r);
    auto in_range = [&](double x) { return s <= x + w && e >= x - w; };
    int found = 0, opposite = 0;
    if (in_range(q)) {
        found = 1;
    } else {
        // On an arc from 270 to 450 degrees, a point at 10 degrees is found one turn further, at
        // 370, and that becomes the parameter.
        for (int i = 1; i <= 5 && !found; i++) {
            if (in_range(q + QX_TWO_PI * i)) {
                q += QX_TWO_PI * i;
                found = 1;
            } else if (in_range(q - QX_TWO_PI * i)) {
                q -= QX_TWO_PI * i;
                found = 1;
            }
        }
        // For an arc from 0 to 90 degrees, a point at -135 degrees matches on no turn, but its
        // opposite at 45 does; the foot is then placed half a turn from the point's own angle.
        for (int i = 0; i <= 5 && !found; i++) {
            if (in_range(q + QX_TWO_PI * i + QX_PI)) {
                q += QX_TWO_PI * i + QX_PI;
                found = opposite = 1;
            } else if (in_range(q - QX_TWO_PI * i - QX_PI)) {
                q -= QX_TWO_PI * i + QX_PI;
                found = opposite = 1;
            }
        }
    }
    if (!found) {
        // A point this close to the circle still gets a foot on it, but beyond the arc, so param
        // then lies outside the arc's range too.
        if (std::fabs(rho2 - r * r) >= 0.01 * r * r)
            return -1;
        if (q < 0.0)
            q += QX_TWO_PI;
    }
    const double fa = opposite ? a + QX_PI : a;
    const double local[3] = {vx + r * std::cos(fa), vy + r * std::sin(fa), vz};
    for (int i = 0; i < 3; i++)
        foot[i] = c->orient[i][0] * local[0] + c->orient[i][1] * local[1] + c->orient[i][2] * local[2];
    util_distance_3d(foot, point, dist);
    *param = q;
    return 0;
}

int project_point_to_conic_section(const conic *c, const double point[3], double foot[3], double *param, double *dist)
{
    if (c->type == 'a')
        return project_point_to_arc(c, point, foot, param, dist);
    return find_conic_section_foot(c, point, 1e-6, 1, foot, param, dist);
}

int project_point_to_conic(const conic *c, const double point[3], double foot[3], double *param, double *dist)
{
    if (c->type == 'a')
        return project_point_to_arc(c, point, foot, param, dist);
    // The kind is checked here because project_point_to_conic_section hands whatever is no arc to
    // find_conic_section_foot.
    if (c->type == 'e' || c->type == 'h' || c->type == 'p')
        return project_point_to_conic_section(c, point, foot, param, dist);
    return -1;
}

int project_point_to_string(const string *s, const double point[3], double foot[3], double *param, double *dist)
{
    if (!s || s->nsections <= 0 || !s->sections)
        return -1;
    // The start value of best marks that no foot was found and is tested at the end; prev_t at -1
    // keeps the very first segment from matching the corner clause.
    double best = 1e10, prev_t = -1.0;
    // Counts segments, not points, through the sections: after a first section of 4 points the
    // next one starts at 3.
    int counter = 0;
    for (int k = 0; k < s->nsections; k++) {
        const section &sec = s->sections[k];
        if (!sec.points)
            continue;
        for (int i = 1; i < sec.npoints; i++) {
            double f[3], t, d;
            util_project_point_to_line(sec.points + 3 * (i - 1), sec.points + 3 * i, point, 3, f, &t, &d);
            const int first = (i == 1), last = (i == sec.npoints - 1);
            // Only a string of one section is extended past its ends: t = -0.5 on its first
            // segment is accepted and gives param -0.5.
            const int accept = (t >= 0.0 && t <= 1.0) || (t <= 0.0 && prev_t > 0.0) ||
                               (s->nsections == 1 && ((first && t < 0.0) || (last && t > 1.0)));
            if (d < best && accept) {
                best = d;
                *param = counter + t;
                for (int x = 0; x < 3; x++)
                    foot[x] = f[x];
                *dist = d;
            }
            prev_t = t;
            counter++;
        }
    }
    return best < 9e9 ? 0 : -1;
}

int project_point_to_pcurve(pcurve *pc, const double point[3], double foot[3], double *param, double *dist)
{
    return invert_point_on_pcurve(pc, point, 1e-6, foot, param, dist);
}

int project_point_to_curve(void *record, int type, const double point[3], double foot[3], double *param, double *dist)
{
    if (!record)
        return -1;
    switch (type) {
    case CONIC:
        return project_point_to_conic(static_cast<const conic *>(record), point, foot, param, dist);
    case STRING:
        return project_point_to_string(static_cast<const string *>(record), point, foot, param, dist);
    case PCURVE:
        return project_point_to_pcurve(static_cast<pcurve *>(record), point, foot, param, dist);
    default:
        return -1;
    }
}

int project_point_to_gco_curve_start(gco_data *entries, int id, const double point[3], double foot[3], double *param,
                                     double *dist)
{
    // An entry that is no pcurve gives 0 with foot, param and dist unwritten, unlike
    // project_point_to_gco_curve, which answers -1 for an entry it cannot use.
    if (!entries || id < 0 || !entries[id].header || entries[id].header->entity_type != PCURVE || !entries[id].entity)
        return 0;
    return project_point_at_pcurve_start(static_cast<pcurve *>(entries[id].entity), point, 1e-6, foot, param, dist);
}

int project_point_to_gco_curve_end(gco_data *entries, int id, const double point[3], double foot[3], double *param,
                                   double *dist)
{
    if (!entries || id < 0 || !entries[id].header || entries[id].header->entity_type != PCURVE || !entries[id].entity)
        return 0;
    return project_point_at_pcurve_end(static_cast<pcurve *>(entries[id].entity), point, 1e-6, foot, param, dist);
}

int project_point_to_gco_curve(gco_data *entries, int id, const double point[3], double foot[3], double *param,
                               double *dist)
{
    // The record is not tested here, because project_point_to_curve turns a null one down.
    if (!entries || id < 0 || !entries[id].header)
        return -1;
    return project_point_to_curve(entries[id].entity, entries[id].header->entity_type, point, foot, param, dist);
}

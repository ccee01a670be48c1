// Leader components on linear and circular dimension lines.
#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_value_cells.h"
#include "catia4_read/draft_decode/dim_line_builders.h"
#include "catia4_read/draft_decode/dim_line_components.h"

#include <cmath>
#include <utility>

namespace {

// Builds the straight leader segments that hang on linear and circular dimension lines. A main
// leader starts at a point of its base line, and a secondary leader starts where the main one
// ends, so the secondary builders first run the main builder with the same arguments. The base
// ends come from the stored geometry or, for a linked annotation, from the joined main component
// read back through the component reader. Failure codes of these inner calls are handed on to the
// caller.
bool unit(double x, double y, double out[2])
{
    const double len = std::hypot(x, y);
    if (!(len > 0.0))
        return false;
    out[0] = x / len, out[1] = y / len;
    return true;
}

// The ends of the line a leader sits on: the joined main component of a
// linked annotation, else the stored points. linked out: 1 when linked.
int leader_base(int offset, int with_lengths, const dim_line_geom *g, double a[2], double b[2], int *linked)
{
    int kind = 0;
    int r = get_ann_link_kind_catia(offset, &kind);
    if (r != 0)
        return r - 10;
    *linked = kind != 0 ? 1 : 0;
    a[0] = g->p1[0], a[1] = g->p1[1], b[0] = g->p2[0], b[1] = g->p2[1];
    if (kind != 0) {
        dim_line_comp main = {};
        // Component 101 becomes 1 in the dispatcher for distance and angular annotations, without
        // the step to the next component that a leader arrangement causes. Component 1 uses no
        // leader builder, so this call does not come back here.
        if ((r = read_dim_line_component_catia(offset, 101, with_lengths, &main)) != 0)
            return r - 20;
        a[0] = main.xy[0], a[1] = main.xy[1], b[0] = main.xy[2], b[1] = main.xy[3];
    }
    return 0;
}

// dir must be a unit vector, or len is scaled by its length. The centre stays 0, 0 because a
// leader is straight.
void put(const double q1[2], double len, double angle, const double dir[2], double xy[6])
{
    double q2[2];
    offset_point_rotated_catia(q1, len, angle, dir, q2);
    xy[0] = q1[0], xy[1] = q1[1], xy[2] = q2[0], xy[3] = q2[1], xy[4] = 0, xy[5] = 0;
}

}  // namespace

int build_linear_leader_main_catia(int offset, double length, double a1, int t, int with_lengths,
                                   const dim_line_geom *g, double xy[6])
{
    double a[2] = {0, 0}, b[2] = {0, 0};
    int linked = 0;
    const int r = leader_base(offset, with_lengths, g, a, b, &linked);
    if (r != 0)
        return r;
    // An unlinked chamfer starts its leader at p2 unless the side code is 1; joined ends keep
    // their order.
    if (!linked && t == ANN_CHAMFER && g->side != 1)
        for (int k = 0; k < 2; ++k)
            std::swap(a[k], b[k]);
    // On side 1 the angle is mirrored about the line's normal: 30 degrees becomes 150, so the
    // leader stays on the same side of the line but leans the other way.
    const double angle = t != ANN_CHAMFER && g->side == 1 ? ANN_PI - a1 : a1;
    double u[2];
    if (!unit(b[0] - a[0], b[1] - a[1], u))
        return DIM_LINE_DEGENERATE;
    // A chamfer's leader starts at the line's end, the others' halfway.
    const double q1[2] = {t == ANN_CHAMFER ? a[0] : (a[0] + b[0]) / 2, t == ANN_CHAMFER ? a[1] : (a[1] + b[1]) / 2};
    put(q1, length, angle, u, xy);
    return 0;
}

int build_circular_leader_main_catia(int offset, double length, double a1, double mu, int with_lengths,
                                     const dim_line_geom *g, double xy[6])
{
    double p1[2] = {0, 0}, p2[2] = {0, 0};
    int linked = 0;
    const int r = leader_base(offset, with_lengths, g, p1, p2, &linked);
    if (r != 0)
        return r;
    const double ex = p1[0] - g->c[0], ey = p1[1] - g->c[1];
    const double rad = std::hypot(ex, ey);
    if (!(rad > 0.0))
        return DIM_LINE_DEGENERATE;
    // Half the chord over the radius is the sine of half the span: radius 10 and chord 10 give
    // 0.5, so h is 30 degrees. For a measured angle above pi it becomes 150, the middle of the 300
    // degree arc. The clamp keeps asin defined when rounding lifts the ratio above 1.
    double q = std::hypot(p2[0] - p1[0], p2[1] - p1[1]) / (2 * rad);
    if (q > 1)
        q = 1;
    double h = std::asin(q);
    // The measured angle above pi puts the leader on the major arc.
    if (!linked && mu > ANN_PI)
        h = ANN_PI - h;
    // Turning the radius of p1 counter-clockwise by h reaches the middle of the arc; its length
    // stays rad, so the division below gives a unit vector.
    const double v[2] = {std::cos(h) * ex - std::sin(h) * ey, std::sin(h) * ex + std::cos(h) * ey};
    const double q1[2] = {g->c[0] + v[0], g->c[1] + v[1]};
    const double w[2] = {v[0] / rad, v[1] / rad};
    // The segment is turned from the outward radius, so a1 = pi/2 points straight out from the
    // centre on either side.
    double angle = a1 - ANN_PI / 2;
    if (g->side == 2)
        angle = -angle;
    put(q1, length, angle, w, xy);
    return 0;
}

int build_linear_leader_secondary_catia(int offset, double l1, double l2, double a1, double a2, int o, int t,
                                        int with_lengths, const dim_line_geom *g, double xy[6])
{
    double m[6];
    const int r = build_linear_leader_main_catia(offset, l1, a1, t, with_lengths, g, m);
    if (r != 0)
        return r;
    const double q1[2] = {m[2], m[3]};
    // Taken from the angles as passed in, before the branches below change a1 and a2.
    const double sigma = a1 < 0 && a2 != 0 ? -1 : 1;
    double dir[2] = {1, 0};
    if (o == 1) {
        double v[2];
        if (!unit(m[2] - m[0], m[3] - m[1], v))
            return DIM_LINE_DEGENERATE;
        if (a1 < 0 && a2 > 0)
            a2 = ANN_PI - a2;
        if (g->side == 1)
            a2 = -a2;
        else
            a1 = -a1;
        // Turning the main leader back by its own angle recovers the base line's direction. For
        // other than a chamfer, side 1 with a1 = 30 degrees has its leader at 150, and 30 more
        // give 180, the reversed line.
        dir[0] = std::cos(a1) * v[0] - std::sin(a1) * v[1];
        dir[1] = std::sin(a1) * v[0] + std::cos(a1) * v[1];
    } else if (t != ANN_CHAMFER && g->side == 1 && a2 == 0) {
        a2 = ANN_PI;
    }
    dir[0] *= sigma, dir[1] *= sigma;
    put(q1, l2, a2, dir, xy);
    return 0;
}

int build_circular_leader_secondary_catia(int offset, double l1, double l2, double a1, double a2, int o, double e,
                                          double mu, int with_lengths, const dim_line_geom *g, double xy[6])
{
    double arc[6], m[6];
    // Only the centre of this arc is used below, for the radial direction.
    int r = build_circular_dim_main_catia(0, e, g, arc);
    if (r != 0)
        return r;
    if ((r = build_circular_leader_main_catia(offset, l1, a1, mu, with_lengths, g, m)) != 0)
        return r;
    const double q1[2] = {m[2], m[3]};
    // The horizontal leader points left when the measured angle exceeds pi; orientation 1 replaces
    // this with the direction from the centre to the main leader's start.
    double dir[2] = {mu > ANN_PI ? -1.0 : 1.0, 0};
    if (o == 1 && !unit(m[0] - arc[4], m[1] - arc[5], dir))
        return DIM_LINE_DEGENERATE;
    put(q1, l2, a2, dir, xy);
    return 0;
}

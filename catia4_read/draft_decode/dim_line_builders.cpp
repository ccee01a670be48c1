// Main and secondary components of linear and circular dimension lines.
#include "catia4_read/draft_decode/dim_line_builders.h"

#include "catia4_read/draft_decode/draft_span.h"

#include <cmath>

namespace {

// Unit vector of (x, y); false for a zero vector.
bool unit_of(double x, double y, double out[2])
{
    const double len = std::hypot(x, y);
    // Written as a negated comparison so that a NaN length is refused too; out is then left unset.
    if (!(len > 0.0))
        return false;
    out[0] = x / len;
    out[1] = y / len;
    return true;
}

// u must be a unit vector for t to be a distance; a negative t moves backwards.
void move_along(double p[2], double t, const double u[2])
{
    p[0] += t * u[0];
    p[1] += t * u[1];
}

// p turned about c by theta.
void turn_about(double p[2], const double c[2], double theta)
{
    // Both differences are taken before p is overwritten, since the new y still needs the old x.
    const double dx = p[0] - c[0], dy = p[1] - c[1];
    const double cs = std::cos(theta), sn = std::sin(theta);
    p[0] = c[0] + cs * dx - sn * dy;
    p[1] = c[1] + sn * dx + cs * dy;
}

// Angle of the arc from p1 to p2 on a circle of radius r: 2 asin(chord / 2r),
// the ratio clamped to 1 (rounding may leave a half-circle's chord a little
// above its diameter).
double arc_span(const double p1[2], const double p2[2], double r)
{
    // r must be above zero. Radius 10 and chord 10 give 2 asin(0.5) = pi/3. The result does not
    // exceed pi, so a longer arc is measured as the shorter one between the same points.
    double q = std::hypot(p2[0] - p1[0], p2[1] - p1[1]) / (2.0 * r);
    if (q > 1.0)
        q = 1.0;
    return 2.0 * std::asin(q);
}

void put_segment(const double q1[2], const double q2[2], double xy[6])
{
    xy[0] = q1[0];
    xy[1] = q1[1];
    xy[2] = q2[0];
    xy[3] = q2[1];
    xy[4] = 0.0;
    xy[5] = 0.0;
}

void copy2(double to[2], const double from[2])
{
    to[0] = from[0];
    to[1] = from[1];
}

// Direction of a secondary component at the second end of its line: along
// the line's own direction there, or the horizontal that points its way in x.
void second_end_direction(int o, const double along[2], double dir[2])
{
    if (o == 1) {
        copy2(dir, along);
    } else {
        // A direction with x exactly 0 counts as pointing right.
        dir[0] = along[0] < 0.0 ? -1.0 : 1.0;
        dir[1] = 0.0;
    }
}

// The segment from q1 of length t in direction dir turned by theta.
void put_offset_segment(const double q1[2], double t, double theta, const double dir[2], double xy[6])
{
    double q2[2];
    offset_point_rotated_catia(q1, t, theta, dir, q2);
    put_segment(q1, q2, xy);
}

}  // namespace

int read_dim_line_geom_catia(const draft_span *s163, dim_line_geom *g)
{
    const int at[6] = {8, 16, 24, 32, 40, 48};
    double *to[6] = {&g->p1[0], &g->p1[1], &g->p2[0], &g->p2[1], &g->c[0], &g->c[1]};
    int rc = span_byte(s163, 1, &g->side);
    // Reading stops at the first field that fails and leaves the later ones unset, so g is usable
    // only when 0 is returned.
    for (int i = 0; rc == 0 && i < 6; ++i)
        rc = span_real8(s163, at[i], to[i]);
    return rc;
}

// t is the distance from b only when v is a unit vector. out must not be the same array as v,
// because out[0] is written before v[0] is used again.
void offset_point_rotated_catia(const double b[2], double t, double theta, const double v[2], double out[2])
{
    const double cs = std::cos(theta), sn = std::sin(theta);
    out[0] = b[0] + t * (cs * v[0] - sn * v[1]);
    out[1] = b[1] + t * (sn * v[0] + cs * v[1]);
}

int build_linear_dim_main_catia(double a, double b, const dim_line_geom *g, int t, int u_sub, int d, int n,
                                double xy[6])
{
    double p1[2], p2[2], u[2];
    copy2(p1, g->p1);
    copy2(p2, g->p2);
    const bool radius_arc = t == 4 && u_sub == 2;
    // Without overruns the stored points go out unchanged, even when they coincide. Type 4 with
    // subtype 2 is rebuilt below in any case, as its end order depends on d and n.
    if (a == 0.0 && b == 0.0 && !radius_arc) {
        put_segment(p1, p2, xy);
        return 0;
    }
    if (!unit_of(p2[0] - p1[0], p2[1] - p1[1], u))
        return DIM_LINE_DEGENERATE;
    const double len = std::hypot(p2[0] - p1[0], p2[1] - p1[1]);
    if (!radius_arc) {
        // A negative overrun cuts the line down to a piece of that length: 0 to 100 with b = -20
        // becomes 80 to 100. It is then cleared so that the steps below do not apply it again.
        if (b < 0.0) {
            move_along(p1, len + b, u);
            b = 0.0;
        }
        if (a < 0.0) {
            // For type 4, subtype 4 the piece of length -a is laid off from the first point;
            // otherwise it ends at the second point.
            if (t == 4 && u_sub == 4) {
                copy2(p2, p1);
                move_along(p2, -a, u);
            } else {
                copy2(p1, p2);
                move_along(p1, a, u);
            }
            a = 0.0;
        }
        if (a != 0.0) {
            // Side 1 takes a at the first point, other sides at the second, and b goes to the
            // opposite end. With a = 10 and b = 5, a line from 0 to 100 becomes -10 to 105 on side
            // 1 and -5 to 110 otherwise. Type 4 ignores b here.
            if (g->side == 1) {
                if (t != 4 && b > 0.0)
                    move_along(p2, b, u);
                move_along(p1, -a, u);
            } else {
                move_along(p2, a, u);
                if (t != 4 && b > 0.0)
                    move_along(p1, -b, u);
            }
        } else if (b != 0.0) {
            // With b alone both ends are prolonged, but type 4 grows at one end only, chosen by
            // the side code.
            if (t != 4) {
                move_along(p2, b, u);
                move_along(p1, -b, u);
            } else if (g->side == 2) {
                move_along(p2, b, u);
            } else {
                move_along(p1, -b, u);
            }
        }
    } else {
        // gp is the second point prolonged by b. For 0 to 100 with a = 30 and b = 10 the line
        // covers 70 to 110; without a it covers 0 to 110. Code 2 with secondaries runs it upwards,
        // the other cases downwards, and this order decides which end a secondary component
        // continues.
        double gp[2];
        copy2(gp, p2);
        move_along(gp, b, u);
        const bool no_a = std::fabs(a) < double(1e-4f);
        if (d == 2) {
            if (!no_a) {
                copy2(p1, p2);
                move_along(p1, -a, u);
            }
            copy2(p2, gp);
            if (n == 0) {
                double keep[2];
                copy2(keep, p1);
                copy2(p1, p2);
                copy2(p2, keep);
            }
        } else if (no_a) {
            // The first point is saved into p2 before gp replaces it.
            copy2(p2, p1);
            copy2(p1, gp);
        } else {
            copy2(p1, gp);
            move_along(p2, -a, u);
        }
    }
    put_segment(p1, p2, xy);
    return 0;
}

int build_circular_dim_main_catia(double a, double b, const dim_line_geom *g, double xy[6])
{
    double p1[2], p2[2];
    copy2(p1, g->p1);
    copy2(p2, g->p2);
    const double *c = g->c;
    double r = std::hypot(p1[0] - c[0], p1[1] - c[1]);
    if (a != 0.0 || b != 0.0) {
        if (!(r > 0.0))
            return DIM_LINE_DEGENERATE;
        double phi = arc_span(p1, p2, r);
        if (!(phi > 0.0))
            return DIM_LINE_DEGENERATE;
        if (a < 0.0) {
            copy2(p1, p2);
            // The arc becomes a piece of length -a that ends at p2. The turn reduces to the length
            // over the radius: a = -5 on radius 10 puts p1 0.5 radians clockwise of p2.
            turn_about(p1, c, -((std::fabs(a) / (r * phi)) * phi));
            a = 0.0;
        }
        if (a != 0.0 || b != 0.0) {
            // Measured again because p1 may just have moved.
            r = std::hypot(p1[0] - c[0], p1[1] - c[1]);
            phi = arc_span(p1, p2, r);
            if (!(phi > 0.0))
                return DIM_LINE_DEGENERATE;
            const double alpha = phi * (a / (r * phi)), beta = phi * (b / (r * phi));
            // On side 1 a prolongs the start and b the end; on other sides they change places.
            // When a is 0, b is applied at both ends.
            const bool a_first = a != 0.0 && g->side == 1;
            if (a_first || b != 0.0)
                turn_about(p1, c, a_first ? -alpha : -beta);
            if (!((a == 0.0 || g->side == 1) && b == 0.0))
                turn_about(p2, c, (a == 0.0 || g->side == 1) ? beta : alpha);
        }
    }
    put_segment(p1, p2, xy);
    // Written after put_segment, which clears the centre.
    xy[4] = c[0];
    xy[5] = c[1];
    return 0;
}

int build_linear_dim_secondary_catia(double l1, double l2, double a2, int o, double e, const dim_line_geom *g, int t,
                                     int u, int d, int n, double xy[6])
{
    double m[6], v[2];
    // The main component is built again with the same overruns so that the secondary one starts
    // exactly at its prolonged end.
    int rc = build_linear_dim_main_catia(l1, e, g, t, u, d, n, m);
    if (rc != 0)
        return rc;
    if (!unit_of(m[2] - m[0], m[3] - m[1], v))
        return DIM_LINE_DEGENERATE;
    // Type 4, subtype 4 continues at the second end whatever the side code says.
    const int side = (t == 4 && u == 4) ? 2 : g->side;
    double q1[2], dir[2], angle = a2;
    if (side == 1) {
        q1[0] = m[0];
        q1[1] = m[1];
        if (o == 1) {
            // At the first end the direction is reversed to lead away from the line, and the
            // angle's sign with it, so a positive a2 leans to the same side of the line as at the
            // second end.
            dir[0] = -v[0];
            dir[1] = -v[1];
            angle = -a2;
        } else {
            dir[0] = -1.0;
            dir[1] = 0.0;
        }
    } else {
        q1[0] = m[2];
        q1[1] = m[3];
        second_end_direction(o, v, dir);
    }
    put_offset_segment(q1, l2, angle, dir, xy);
    return 0;
}

int build_circular_dim_secondary_catia(double l1, double l2, double a2, int o, double e, const dim_line_geom *g,
                                       double xy[6])
{
    double arc[6];
    int rc = build_circular_dim_main_catia(l1, e, g, arc);
    if (rc != 0)
        return rc;
    const double *c = g->c;
    double q1[2], dir[2];
    if (g->side == 1) {
        q1[0] = arc[0];
        q1[1] = arc[1];
        if (o == 1) {
            // The clockwise tangent at the arc's start, which leads away from the arc as it runs
            // counter-clockwise; the second end uses the opposite tangent.
            if (!unit_of(q1[1] - c[1], -(q1[0] - c[0]), dir))
                return DIM_LINE_DEGENERATE;
        } else {
            dir[0] = 1.0;
            dir[1] = 0.0;
        }
    } else {
        q1[0] = arc[2];
        q1[1] = arc[3];
        double tg[2];
        if (!unit_of(-(q1[1] - c[1]), q1[0] - c[0], tg))
            return DIM_LINE_DEGENERATE;
        second_end_direction(o, tg, dir);
    }
    put_offset_segment(q1, l2, a2, dir, xy);
    return 0;
}

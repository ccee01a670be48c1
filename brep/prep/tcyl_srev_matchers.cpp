// How a tabulated cylinder meets a surface of revolution along an edge.
#include "brep/prep/surface_pair_matchers.h"

#include "brep/prep/fixer_geometry.h"
#include "brep/prep/pair_geometry.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/record_vectors.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/conic_projection.h"
#include "platform/os/vec3.h"

#include <cmath>

namespace {

// Classifies the contact between a tcyl and an srev, returning a code and the parameters where
// they touch, with 0 for no match or unreadable input. match_tcyl_srev first compares radii when
// both are cylinders about one direction, then sends arc generators to tcyl_srev_arc_match and the
// rest to tcyl_srev_cylinder_tangency. That one passes string tcyls on to tcyl_line_on_srev_conic
// or tcyl_srev_cone_tangency. tsm_read gives these steps a common set of directions, and the
// matchers zero their outputs first, so a code without a parameter leaves 0.
int tsm_parallel(const double x[3], const double y[3], double tol)
{
    // Expects unit vectors and ignores their sense. The cosine falls off with half the angle
    // squared, so a tol of 0.0001 admits about 0.014 radians.
    return std::fabs(std::fabs(dot(x, y)) - 1.0) <= tol;
}

void tsm_debug(const char *line)
{
    // The text goes through %s so that a percent sign in it would not be read as a format.
    if (translator_options.fix_solid_debug)
        progress_debug("%s", line);
}

const conic *tsm_arc(const generator *g)
{
    if (!g || g->type != 2 || !g->curve)
        return nullptr;
    const conic *c = static_cast<const conic *>(g->curve);
    // Just type 'a' passes; tsm_conic takes other conics as well, which is enough where an srev's
    // generator is tested.
    return c->type == 'a' ? c : nullptr;
}

const conic *tsm_conic(const generator *g)
{
    return g && g->type == 2 && g->curve ? static_cast<const conic *>(g->curve) : nullptr;
}

// Distance of X from the line through P along the unit u.

// The offset of P from C measured along the sum of the two in-plane axes.
double tsm_axes_offset(const double P[3], const double C[3], const double x[3], const double y[3])
{
    const double d[3] = {P[0] - C[0], P[1] - C[1], P[2] - C[2]};
    const double s[3] = {x[0] + y[0], x[1] + y[1], x[2] + y[2]};
    return std::fabs(dot(d, s));
}

// Filled by tsm_read and usable once that has returned 0.
struct tsm_pair {
    double r[3];   // tcyl direction
    double A0[3];  // srev axis start
    double a[3];   // srev axis unit direction
};

int tsm_read(const tcylinder *t, const srevolution *s, tsm_pair *p)
{
    double lo, hi, ends[6];
    if (!t || !s || !s->axis || get_tcyl_line_dir(t, p->r, &lo, &hi) || get_line_from_string(s->axis, ends, p->a))
        return -1;
    for (int i = 0; i < 3; i++)
        p->A0[i] = ends[i];
    return 0;
}

}  // namespace

int match_tcyl_srev(tcylinder *t, srevolution *s, double tol, double *tcyl_param, double *srev_param)
{
    *tcyl_param = *srev_param = 0;
    tsm_pair p;
    if (tsm_read(t, s, &p))
        return 0;
    const conic *arc = tsm_arc(t->generator);
    double ge[6], l[3];
    const int straight = pair_straight_generator(s->generator, ge, l);
    if (arc && straight) {
        // A line generator that does not run along the tcyl's direction cannot share a ruling with
        // it.
        if (!tsm_parallel(p.r, l, tol))
            return 0;
        double C[3], x[3], y[3], f[3];
        pair_conic_frame(arc, C, x, y, f);
        if (tsm_parallel(p.a, f, tol) && tsm_parallel(l, f, tol) && tsm_axes_offset(p.A0, C, x, y) <= tol)
            return std::fabs(pair_line_distance(ge, p.A0, p.a) - arc->hmajor) < tol ? 1 : 0;
    } else if (arc) {
        // Straight strings were dealt with above, so this turns away the bent ones.
        if (s->generator && s->generator->type == 3)
            return 0;
        return tcyl_srev_arc_match(t, s, tol, tcyl_param, srev_param);
    }
    return tcyl_srev_cylinder_tangency(t, s, tol, tcyl_param, srev_param);
}

int tcyl_srev_arc_match(tcylinder *t, srevolution *s, double tol, double *tcyl_param, double *srev_param)
{
    *tcyl_param = *srev_param = 0;
    tsm_pair p;
    const conic *arc = t ? tsm_arc(t->generator) : nullptr;
    if (!arc || tsm_read(t, s, &p))
        return 0;
    double C[3], x[3], y[3], f[3];
    pair_conic_frame(arc, C, x, y, f);
    const double R = arc->hmajor;
    // Splits the work in two: here the circle or the direction is not along the srev's axis;
    // below, both are.
    if (!tsm_parallel(f, p.a, tol) || !tsm_parallel(p.r, p.a, tol)) {
        const conic *sc = tsm_conic(s->generator);
        // The cylinder has to be square to its circle and the srev's conic of the same radius, as
        // for a pipe running into a bend.
        if (!tsm_parallel(p.r, f, tol) || !sc || std::fabs(sc->hmajor - R) > tol)
            return 0;
        double D[3], sx[3], sy[3], sn[3], tt[3], t2[3];
        pair_conic_frame(sc, D, sx, sy, sn);
        // The second product is tried when the first fails, which happens when the axis runs along
        // sx.
        if (util_unit_cross_product(p.a, sx, tt, 1e-12) && util_unit_cross_product(p.a, sy, tt, 1e-12))
            return 0;
        if (util_unit_cross_product(p.a, tt, t2, 1e-12))
            return 0;
        const double d[3] = {D[0] - p.A0[0], D[1] - p.A0[1], D[2] - p.A0[2]};
        const double I = std::hypot(dot(d, tt), dot(d, t2));
        double cd[3] = {D[0] - C[0], D[1] - C[1], D[2] - C[2]};
        const double along = dot(cd, f);
        // Without its part along f, cd is the offset of the conic's centre from the cylinder's
        // centre line.
        for (int i = 0; i < 3; i++)
            cd[i] -= along * f[i];
        // A circle centred on the axis sweeps a sphere; with its centre on the cylinder's centre
        // line too, both radii being equal, the two touch along a great circle.
        if (I < tol && norm(cd) <= tol)
            return 5;
        if (std::fabs(dot(p.r, p.a)) <= tol && I > tol) {
            double t1, t2p, X[3];
            if (!util_intersect_lines_3d(C, p.r, p.A0, p.a, &t1, &t2p, X))
                return 0;
            const double Y[3] = {p.A0[0] + t2p * p.a[0], p.A0[1] + t2p * p.a[1], p.A0[2] + t2p * p.a[2]};
            const double e[3] = {X[0] - Y[0], X[1] - Y[1], X[2] - Y[2]};
            // e spans the closest points of the cylinder's centre line and the axis. With I 50 and
            // radius 10, a centre line passing 50 from the axis gives 7.
            return std::fabs(norm(e) - I) <= tol ? 7 : 0;
        }
        return 0;
    }
    if (tsm_axes_offset(p.A0, C, x, y) > tol)
        return 0;
    double start[3];
    const generator *g = s->generator;
    if (const conic *sc = tsm_conic(g)) {
        double D[3], sx[3], sy[3], sn[3];
        pair_conic_frame(sc, D, sx, sy, sn);
        // The generator circle touches the cylinder from inside or outside: a centre 50 from the
        // axis with radius 10 fits R 40 and R 60.
        if (std::fabs(std::fabs(pair_line_distance(D, p.A0, p.a) - R) - sc->hmajor) > tol)
            return 0;
        for (int i = 0; i < 3; i++)
            start[i] = D[i];
    } else if (g && g->type == 3 && g->curve) {
        const string *gs = static_cast<const string *>(g->curve);
        if (gs->nsections < 1 || !gs->sections || gs->sections[0].npoints < 2)
            return 0;
        const double *q = gs->sections[0].points;
        const double *q1 = q + 3 * (gs->sections[0].npoints - 1);
        const double e0 = pair_line_distance(q, p.A0, p.a) - R;
        const double e1 = pair_line_distance(q1, p.A0, p.a) - R;
        // e0 and e1 are the ends' radial distances less R. Either end on the cylinder will do, or
        // ends on opposite sides: with R 20, ends at 15 and 25 give -5 and 5.
        if (!(std::fabs(e0) <= tol || std::fabs(e1) <= tol || e0 * e1 < 0))
            return 0;
        for (int i = 0; i < 3; i++)
            start[i] = q[i];
    } else {
        if (g && g->type == 6)
            tsm_debug("tcyl srev type 2 pcurve check required\n");
        return 0;
    }
    double out9[9], uvT[2], uvS[2];
    if (project_point_to_tcylinder(start, t, 0.1 * tol, 0, 0, out9, uvT))
        return 0;
    // Copied out because the next projection overwrites out9.
    const double foot[3] = {out9[0], out9[1], out9[2]};
    if (project_point_to_srevolution(foot, s, 0.1 * tol, 0, 0, out9, uvS))
        return 0;
    *tcyl_param = uvT[1];
    *srev_param = uvS[0];
    // This contact runs round the axis, so what stays constant is the place along the direction,
    // uvT[1], and along the generator, uvS[0].
    return 2;
}

int tcyl_srev_cylinder_tangency(tcylinder *t, srevolution *s, double tol, double *tcyl_param, double *srev_param)
{
    *tcyl_param = *srev_param = 0;
    tsm_pair p;
    if (tsm_read(t, s, &p))
        return 0;
    const int t_string = t->generator && t->generator->type == 3;
    if (tsm_conic(s->generator))
        return t_string ? tcyl_line_on_srev_conic(t, s, tol, srev_param) : 0;
    double ge[6], l[3];
    if (!pair_straight_generator(s->generator, ge, l))
        return 0;
    // b is 1 for a line along the axis, as on a cylinder, and 0 for one square to it, as on a
    // disc.
    const double b = std::fabs(dot(l, p.a));
    if (std::fabs(std::fabs(dot(p.r, p.a)) - b) > tol)
        return t_string ? tcyl_srev_cone_tangency(t, s, tol, tcyl_param, srev_param) : 0;
    if (std::fabs(b - 1.0) >= tol) {
        tsm_debug("tcyl srev type 3 cone check required\n");
        return 0;
    }
    // The srev is a cylinder by now, and RS is its radius.
    const double RS = pair_line_distance(ge, p.A0, p.a);
    double out9[9], uvT[2], uvS[2];
    if (const conic *tc = tsm_conic(t->generator)) {
        double C[3], x[3], y[3], n[3];
        pair_conic_frame(tc, C, x, y, n);
        const double D = pair_line_distance(C, p.A0, p.a);
        // The circle has to reach the srev's wall: with RS 20 and hmajor 5, centres between 15 and
        // 25 from the axis pass.
        if (!(std::fabs(D - RS) < tc->hmajor + tol))
            return 0;
        if (project_point_to_srevolution(C, s, 0.1 * tol, 0, 0, out9, uvS))
            return 0;
        const double foot[3] = {out9[0], out9[1], out9[2]};
        if (project_point_to_tcylinder(foot, t, 0.1 * tol, 0, 0, out9, uvT))
            return 0;
        *tcyl_param = uvT[0];
        *srev_param = uvS[1];
        // Contact lies along a ruling here, so the constant parameters are uvT[0] and uvS[1], the
        // opposite pair to code 2.
        return 3;
    }
    if (t_string && t->generator->curve) {
        const string *ts = static_cast<const string *>(t->generator->curve);
        if (ts->nsections < 1 || !ts->sections || ts->sections[0].npoints < 2)
            return 0;
        const double *q = ts->sections[0].points;
        const double d1[3] = {q[3] - q[0], q[4] - q[1], q[5] - q[2]};
        double t1, t2, X[3];
        // X is where the line of the first segment comes closest to the axis. d1 is not
        // normalised, so t1 is 1 at the second point.
        if (!util_intersect_lines_3d(q, d1, p.A0, p.a, &t1, &t2, X))
            return 0;
        // For the flat side to touch the cylinder, that closest distance must equal its radius.
        if (std::fabs(pair_line_distance(X, p.A0, p.a) - RS) > tol)
            return 0;
        if (project_point_to_srevolution(X, s, tol, 0, 0, out9, uvS))
            return 0;
        *tcyl_param = t1;
        *srev_param = uvS[1];
        return 3;
    }
    if (t->generator && t->generator->type == 6)
        tsm_debug("tcyl srev type 3 pcurve check required\n");
    return 0;
}

int tcyl_line_on_srev_conic(tcylinder *t, srevolution *s, double tol, double *srev_param)
{
    *srev_param = 0;
    const conic *arc = s ? tsm_arc(s->generator) : nullptr;
    double le[6], lt[3], ae[6], a[3];
    if (!arc || !t || !pair_straight_generator(t->generator, le, lt) || !s->axis ||
        get_line_from_string(s->axis, ae, a))
        return 0;
    double C[3], x[3], y[3], n[3], out9[9], uv[2];
    pair_conic_frame(arc, C, x, y, n);
    const double R = arc->hmajor;
    if (project_point_to_tcylinder(C, t, 1e-8, 0, 0, out9, uv))
        return 0;
    const double F[3] = {out9[0], out9[1], out9[2]};
    const double CF[3] = {C[0] - F[0], C[1] - F[1], C[2] - F[2]};
    // The foot of the arc's centre on the flat tcyl has to be one radius away, which makes the
    // plane tangent to the circle.
    if (std::fabs(norm(CF) - R) > tol)
        return 0;
    double foot[3], param, dist;
    if (project_point_to_conic_tol(arc, F, 1e-8, foot, &param, &dist))
        return 0;
    const double c = std::fabs(dot(CF, a));
    // Also requires the line from centre to contact to run along the axis. With R 10 and tol 0.01,
    // c 9.999999 gives about 0.003 and passes; 9.99 gives about 0.32 and fails. Testing c > R
    // first keeps rounding from making the root negative.
    if (c > R || (R > 0 && std::sqrt(1.0 - c / R) * R < tol)) {
        *srev_param = param;
        return 5;
    }
    return 0;
}

int tcyl_srev_cone_tangency(tcylinder *t, srevolution *s, double tol, double *tcyl_param, double *srev_param)
{
    *tcyl_param = *srev_param = 0;
    tsm_pair p;
    double te[6], lt[3], ge[6], l[3], ae[6], a[3];
    if (tsm_read(t, s, &p) || !pair_straight_generator(t->generator, te, lt) ||
        !pair_straight_generator(s->generator, ge, l) || get_line_from_string(s->axis, ae, a))
        return 0;
    const double a_ = std::fabs(dot(l, a));
    const double b = std::fabs(std::fabs(dot(lt, a)) - a_);
    // a_ is 1 when the srev's line runs along its axis, so the steps below deal with a cylinder.
    if (std::fabs(a_ - 1.0) > tol) {
        tsm_debug("tcyl srev type 4 cone check required\n");
        return 0;
    }
    const double RS = pair_line_distance(ge, ae, a);
    double n[3];
    if (util_unit_cross_product(p.r, lt, n, 1e-12))
        return 0;
    double h[2];
    // Both axis ends are measured against the flat tcyl's plane. With RS 8, distances 8 and 8
    // pass, while 8 and 9 mean the axis is tilted to the plane.
    for (int k = 0; k < 2; k++) {
        const double d[3] = {ae[3 * k] - te[0], ae[3 * k + 1] - te[1], ae[3 * k + 2] - te[2]};
        h[k] = dot(d, n);
        if (std::fabs(std::fabs(h[k]) - RS) > tol)
            return 0;
    }
    // Dropping the axis start onto the plane gives a point on the line of contact.
    const double X[3] = {ae[0] - h[0] * n[0], ae[1] - h[0] * n[1], ae[2] - h[0] * n[2]};
    double out9[9], uvS[2], uvT[2];
    if (project_point_to_srevolution(X, s, tol, 0, 0, out9, uvS))
        return 0;
    // The tcyl's line is not along the axis, so contact crosses it and no single tcyl parameter is
    // given.
    if (b > tol) {
        *srev_param = uvS[1];
        return 6;
    }
    if (project_point_to_tcylinder(X, t, tol, 0, 0, out9, uvT))
        return 0;
    *srev_param = uvS[1];
    *tcyl_param = uvT[1];
    // With the line along the axis, contact sits at one place along the tcyl's direction, hence
    // uvT[1].
    return 4;
}

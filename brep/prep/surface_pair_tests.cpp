// Comparisons of the geometry of neighbouring fixer faces.
#include "brep/prep/surface_pair_tests.h"

#include "brep/prep/fixer_geometry.h"
#include "brep/prep/pair_geometry.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/record_vectors.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/vec3.h"

#include <cmath>

namespace {

// Callers read points[0..5] as two end points once this holds. A polyline of three collinear
// points does not count as a line.
int spt_is_line(const string *s)
{
    return s && s->nsections == 1 && s->sections && s->sections[0].npoints == 2 && s->sections[0].points;
}

// Centre and frame columns of a conic in model space.

// Signed position of a point's foot along a line (start, unit direction).
double spt_along(const double P[3], const double start[3], const double dir[3])
{
    // dir must be a unit vector for the result to be a length; it is negative behind start.
    const double d[3] = {P[0] - start[0], P[1] - start[1], P[2] - start[2]};
    return dot(d, dir);
}

}  // namespace

int project_point_on_axis(const double point[3], const string *axis, double foot[3], double *parameter,
                          double *distance)
{
    // Any failing status becomes -1, so callers can chain calls with || and treat nonzero as
    // failure.
    if (!axis)
        return -1;
    const double p[3] = {point[0], point[1], point[2]};
    return project_point_to_string(axis, p, foot, parameter, distance) ? -1 : 0;
}

int compare_string_records(const string *s1, const string *s2, double tol)
{
    if (!s1 || !s2 || s1->nsections != s2->nsections || !s1->sections || !s2->sections)
        return 0;
    int same = 1;
    // After a coordinate differs the loop still visits the remaining sections, because a differing
    // point count there must give 0 and not fall through to the line test.
    for (int k = 0; k < s1->nsections; k++) {
        const section &a = s1->sections[k], &b = s2->sections[k];
        if (a.npoints != b.npoints)
            return 0;
        for (int i = 0; same && i < 3 * a.npoints; i++)
            if (std::fabs(a.points[i] - b.points[i]) > tol)
                same = 0;
    }
    // Points are paired in stored order, so a line stored from its other end is not identical and
    // is classified below, as 2 when both lie on one line.
    if (same)
        return 1;
    // Only single two-point lines have a direction to compare; other strings that differ anywhere
    // are unrelated.
    if (!spt_is_line(s1) || !spt_is_line(s2))
        return 0;
    const double *p = s1->sections[0].points, *q = s2->sections[0].points;
    double d1[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
    double d2[3] = {q[3] - q[0], q[4] - q[1], q[5] - q[2]};
    if (util_normalise_vector(d1) || util_normalise_vector(d2))
        return 0;
    // Opposite directions pass as parallel. The test is on the cosine, so it is looser than it
    // looks: a tol of 1e-6 lets through about 0.0014 radians.
    if (1.0 - std::fabs(dot(d1, d2)) > tol)
        return 0;
    double foot[3], t, dist;
    // Once the lines are parallel, one point of s1 is enough to tell a common line from two lines
    // apart.
    if (project_point_on_axis(p, s2, foot, &t, &dist) == 0 && dist < tol)
        return 2;
    return 3;
}

int compare_conics(const conic *c1, const conic *c2, double tol)
{
    if (!c1 || !c2 || c1->type != c2->type || std::fabs(c1->hmajor - c2->hmajor) > tol)
        return 0;
    // An arc is defined by hmajor alone, so its hminor is not compared.
    if (c1->type != 'a' && std::fabs(c1->hminor - c2->hminor) > tol)
        return 0;
    double ca[3], xa[3], ya[3], na[3], cb[3], xb[3], yb[3], nb[3];
    pair_conic_frame(c1, ca, xa, ya, na);
    pair_conic_frame(c2, cb, xb, yb, nb);
    const double nn = dot(na, nb);
    // Opposite normals get past this test; they are caught further down, where they turn the
    // answer into the differently oriented code.
    if (1.0 - std::fabs(nn) > tol)
        return 0;
    int moved = 0;
    for (int i = 0; i < 3; i++)
        if (std::fabs(ca[i] - cb[i]) > tol)
            moved = 1;
    if (moved) {
        const double diff[3] = {cb[0] - ca[0], cb[1] - ca[1], cb[2] - ca[2]};
        const double axes[3] = {xa[0] + ya[0], xa[1] + ya[1], xa[2] + ya[2]};
        if (std::fabs(dot(diff, axes)) > tol)
            return 0;
    }
    // The base is 0 for a shared centre and 2 for a moved one. Adding 1 for equal frame and
    // bounds, or 2 otherwise, gives the four codes.
    const int m = moved ? 2 : 0;
    int axes_differ = 0;
    for (int i = 0; i < 3; i++)
        if (std::fabs(xa[i] - xb[i]) > tol || std::fabs(ya[i] - yb[i]) > tol)
            axes_differ = 1;
    // Angle differences are multiplied by hmajor to become lengths comparable with tol: 0.001
    // radians on a radius of 100 is 0.1. Angles are not reduced by full turns, so 0 and 2 pi count
    // as different.
    if (1.0 - nn > tol || axes_differ || std::fabs(c1->start_angle - c2->start_angle) * c1->hmajor > tol)
        return m + 2;
    return std::fabs(c1->end_angle - c2->end_angle) * c1->hmajor <= tol ? m + 1 : m + 2;
}

int compare_generators(const generator *g1, const generator *g2, double tol)
{
    // A missing generator or curve gives 0, even when it is missing on both sides.
    if (!g1 || !g2 || g1->type != g2->type || !g1->curve || !g2->curve)
        return 0;
    // The answers keep the meaning of the comparison called, so the same number says different
    // things by type: 3 is a moved centre for conics but parallel lines apart for strings.
    switch (g1->type) {
    case 2:
        return compare_conics(static_cast<const conic *>(g1->curve), static_cast<const conic *>(g2->curve), tol);
    case 3:
        return compare_string_records(static_cast<const string *>(g1->curve), static_cast<const string *>(g2->curve),
                                      tol);
    case 6:
        return check_pcurves_equal(static_cast<const pcurve *>(g1->curve), static_cast<const pcurve *>(g2->curve), tol);
    default:
        return 0;
    }
}

int srev_cylinder_radius(const srevolution *s, double tol, double *radius)
{
    if (!s || !s->axis || !s->generator || s->generator->type != 3 || !s->generator->curve)
        return -1;
    const string *g = static_cast<const string *>(s->generator->curve);
    if (!spt_is_line(g) || !spt_is_line(s->axis))
        return -1;
    double ge[6], gd[3], ae[6], ad[3];
    if (get_line_from_string(g, ge, gd) || get_line_from_string(s->axis, ae, ad))
        return -1;
    // Being parallel, in either sense, makes every point of the generator equally far from the
    // axis, so the distance of its start point serves as the radius.
    if (std::fabs(std::fabs(dot(gd, ad)) - 1.0) > tol)
        return -1;
    double foot[3], t, dist;
    if (project_point_on_axis(ge, s->axis, foot, &t, &dist))
        return -1;
    *radius = dist;
    return 0;
}

int compare_srev_pcurve_generators(const pcurve *p1, const pcurve *p2, const string *axis, double tol)
{
    // Matching degree and pole count let one set of indices walk both curves' poles and knots.
    if (!p1 || !p2 || !axis || p1->degree != p2->degree || p1->npoints != p2->npoints || !p1->points || !p2->points ||
        !p1->knots || !p2->knots)
        return -1;
    for (int i = 0; i < p1->npoints; i++) {
        const double *a = p1->points + 4 * i, *b = p2->points + 4 * i;
        const double pa[3] = {a[0] + p1->origin[0], a[1] + p1->origin[1], a[2] + p1->origin[2]};
        const double pb[3] = {b[0] + p2->origin[0], b[1] + p2->origin[1], b[2] + p2->origin[2]};
        double fa[3], fb[3], ta, tb, da, db;
        if (project_point_on_axis(pa, axis, fa, &ta, &da) || project_point_on_axis(pb, axis, fb, &tb, &db))
            return -1;
        // Each pole is reduced to its place along the axis and its distance from it, which drops
        // the turn around the axis. Poles (5,0,2) and (0,5,2) about the z axis agree, since both
        // sweep the same circle.
        if (std::fabs(ta - tb) > tol || std::fabs(da - db) > tol || std::fabs(a[3] - b[3]) > tol)
            return -1;
    }
    // Knots are taken relative to the first one, so 0, 0, 1 agrees with 3, 3, 4, but a stretched
    // vector does not. Four poles of degree 3 have 6 knots, so k runs from 1 to 5.
    for (int k = 1; k <= p1->npoints + p1->degree - 2; k++)
        if (std::fabs((p1->knots[k] - p1->knots[0]) - (p2->knots[k] - p2->knots[0])) > tol)
            return -1;
    return 0;
}

int same_srev_surface(const srevolution *s1, const srevolution *s2, double tol)
{
    if (!s1 || !s2 || !s1->generator || !s2->generator || !s1->generator->curve || !s2->generator->curve)
        return -1;
    // match_srev_srev gets here only with axes on one line; it has already answered for axes that
    // are parallel but apart or not parallel.
    if (compare_string_records(s1->axis, s2->axis, tol) == 0 || s1->generator->type != s2->generator->type)
        return -1;
    const int type = s1->generator->type;
    if (type == 2) {
        const conic *c1 = static_cast<const conic *>(s1->generator->curve);
        const conic *c2 = static_cast<const conic *>(s2->generator->curve);
        if (c1->type != 'a' || c2->type != 'a' || std::fabs(c1->hmajor - c2->hmajor) > tol)
            return -1;
        double C1[3], C2[3], x[3], y[3], n[3], f1[3], f2[3], t1, t2, d1, d2;
        pair_conic_frame(c1, C1, x, y, n);
        pair_conic_frame(c2, C2, x, y, n);
        if (project_point_on_axis(C1, s1->axis, f1, &t1, &d1) || project_point_on_axis(C2, s2->axis, f2, &t2, &d2))
            return -1;
        // The arcs are compared by radius, by the feet of their centres on the axis and by the
        // centres' distances from it. Their bounds and their turn around the axis are left out, so
        // two arcs cut from the same tube at different places can agree.
        const double r1 = c1->hmajor, r2 = c2->hmajor, ff = dist(f1, f2);
        if (ff <= tol && std::fabs(d1 - d2) <= tol && std::fabs((r1 + d1) - (r2 + d2)) <= tol &&
            std::fabs(std::fabs(r1 - r2) + ff) <= tol)
            return 0;
        return -1;
    }
    if (type == 3) {
        const string *g1 = static_cast<const string *>(s1->generator->curve);
        const string *g2 = static_cast<const string *>(s2->generator->curve);
        double ae[6], ad[3];
        if (!spt_is_line(g1) || !spt_is_line(g2) || !spt_is_line(s1->axis) || get_line_from_string(s1->axis, ae, ad))
            return -1;
        // Positions along the axis are signed distances from the foot of the
        // first line's start, so that the slope is in model units whatever
        // the axis string's length.
        const double *p = g1->sections[0].points, *q = g2->sections[0].points;
        double fa[3], fb[3], t, ra, rb;
        if (project_point_on_axis(p, s1->axis, fa, &t, &ra) || project_point_on_axis(p + 3, s1->axis, fb, &t, &rb))
            return -1;
        // The signed axial length of the first line. When it is close to zero the line stands
        // square to the axis, radius cannot be written as a function of axial position, and the
        // division below would fail.
        const double c = spt_along(fb, fa, ad);
        if (std::fabs(c) <= tol)
            return -1;
        // Radius varies linearly along the axis, so checking both ends of the second line covers
        // all of it. With radius 2 at 0 and 4 at c = 10, an end at 5 must have radius 3 and one at
        // 20 must have radius 6; the lines need not overlap.
        for (int e = 0; e < 2; e++) {
            double f[3], r;
            if (project_point_on_axis(q + 3 * e, s2->axis, f, &t, &r))
                return -1;
            const double at = spt_along(f, fa, ad);
            if (std::fabs(r - (ra + (rb - ra) * at / c)) > tol)
                return -1;
        }
        return 0;
    }
    // Both curves are measured against the axis of s1, which gives their axial parameters a common
    // scale.
    if (type == 6)
        return compare_srev_pcurve_generators(static_cast<const pcurve *>(s1->generator->curve),
                                              static_cast<const pcurve *>(s2->generator->curve), s1->axis, tol);
    return -1;
}

int srev_arc_line_tangency(srevolution *s1, srevolution *s2, double tol, double *param_a, double *param_b)
{
    auto is_arc = [](const srevolution *s) {
        return s && s->generator && s->generator->type == 2 && s->generator->curve &&
               static_cast<const conic *>(s->generator->curve)->type == 'a';
    };
    auto is_str = [](const srevolution *s) {
        return s && s->generator && s->generator->type == 3 && s->generator->curve;
    };
    // A is the surface with the arc, L the one with the line. The output pointers are swapped
    // along with them, so the rest of the function can ignore the order of the arguments.
    // Parameters should be read only with a nonzero answer: early exits leave them untouched and a
    // late failure may leave one written.
    srevolution *A, *L;
    double *outA, *outL;
    if (is_arc(s1) && is_str(s2)) {
        A = s1, L = s2, outA = param_a, outL = param_b;
    } else if (is_arc(s2) && is_str(s1)) {
        A = s2, L = s1, outA = param_b, outL = param_a;
    } else {
        return 0;
    }
    const string *gen = static_cast<const string *>(L->generator->curve);
    const conic *arc = static_cast<const conic *>(A->generator->curve);
    double aE[6], aD[3], lE[6], lD[3], gE[6], gD[3];
    if (!spt_is_line(A->axis) || !spt_is_line(L->axis) || !spt_is_line(gen) || get_line_from_string(A->axis, aE, aD) ||
        get_line_from_string(L->axis, lE, lD) || get_line_from_string(gen, gE, gD))
        return 0;
    // d is near 0 for axes at right angles and near 1 for parallel ones, whichever way they point.
    const double d = std::fabs(dot(aD, lD)), R = arc->hmajor;
    double C[3], x[3], y[3], n[3];
    pair_conic_frame(arc, C, x, y, n);
    double fC[3], tC, dC;
    if (project_point_on_axis(C, A->axis, fC, &tC, &dC))
        return 0;
    // An arc centred off its axis sweeps a ring-shaped tube, one centred on it a sphere. The tube
    // is matched only with axes at right angles, so any other angle ends here.
    const int off = dC > tol;
    if (d > tol && off)
        return 0;
    double fF[3], tF, dF;
    if (project_point_on_axis(lE, A->axis, fF, &tF, &dF))
        return 0;
    // The middle of L's angular range supplies the v at which a point of L is evaluated and
    // carried over to A.
    const double mid_L = 0.5 * (L->start_angle + L->end_angle);
    double out9[9], uvA[2];
    if (off || d < tol) {
        // With the axes at right angles, L's axis must cross the level of the arc's centre, and
        // its distance from the foot there must equal the centre's distance from A's axis. For a
        // sphere that distance is within tol of zero, so L's axis passes through the centre.
        if (dist(fF, fC) > tol)
            return 0;
        double fL[3], tL, dL;
        if (project_point_on_axis(fF, L->axis, fL, &tL, &dL) || std::fabs(dL - dC) > tol)
            return 0;
        double g0[3], g1[3], t0, t1, r0, r1;
        if (project_point_on_axis(gE, L->axis, g0, &t0, &r0) || project_point_on_axis(gE + 3, L->axis, g1, &t1, &r1))
            return 0;
        const double s0 = spt_along(g0, lE, lD), s1e = spt_along(g1, lE, lD);
        // Without axial length L's generator gives no radius along its axis, and the next division
        // would fail.
        if (std::fabs(s1e - s0) < tol)
            return 0;
        // L's radius is interpolated at the level of the contact and must equal the arc's radius.
        // For radii 2 and 4 at positions 0 and 10 and contact at 5, t is 0.5 and the radius 3, so
        // R has to be 3. t also serves as L's u.
        const double t = (spt_along(fL, lE, lD) - s0) / (s1e - s0);
        if (std::fabs(r0 + t * (r1 - r0) - R) > tol)
            return 0;
        const double uv[2] = {t, mid_L};
        double P[3];
        if (eval_srevolution(L, 1, uv, P) || project_point_to_srevolution(P, A, tol, 0, 0, out9, uvA))
            return 0;
        *outL = t;
        *outA = uvA[1];
        return off ? 5 : 6;
    }
    // Here the arc is centred on its axis and the axes are not at right angles. The centre is
    // carried to its foot on L's axis, and the generator's distance from that foot must equal the
    // sphere's radius.
    double fCL[3], tCL, dCL, fG[3], tG, dG;
    if (project_point_on_axis(C, L->axis, fCL, &tCL, &dCL) || project_point_to_string(gen, fCL, fG, &tG, &dG) ||
        std::fabs(dG - R) > tol)
        return 0;
    *outL = tG;
    *outA = 0;
    // For oblique axes only L's parameter is worked out and A's stays 0. Parallel axes go on to
    // find A's v from a point of L.
    if (std::fabs(d - 1.0) >= tol)
        return 7;
    const double uv[2] = {tG, mid_L};
    double P[3];
    if (eval_srevolution(L, 1, uv, P) || project_point_to_srevolution(P, A, tol, 0, 0, out9, uvA))
        return 0;
    *outA = uvA[1];
    return 6;
}

int match_srev_srev(srevolution *s1, srevolution *s2, double tol, double *param_a, double *param_b)
{
    if (!s1 || !s2)
        return 0;
    // Both comparisons run first because the axis code picks the branch and the generator code
    // refines it.
    const int g = compare_generators(s1->generator, s2->generator, tol);
    const int a = compare_string_records(s1->axis, s2->axis, tol);
    if (a == 0)
        return srev_arc_line_tangency(s1, s2, tol, param_a, param_b);
    // On identical axes the generator codes 0, 3 and 4 are not final and go on to
    // same_srev_surface. Lines at (5,0) and (0,5) parallel to a z axis compare as 3, parallel but
    // apart, yet sweep one cylinder and end as 14.
    if (a == 1) {
        if (g == 1)
            return std::fabs(s1->start_angle - s2->start_angle) <= tol &&
                           std::fabs(s1->end_angle - s2->end_angle) <= tol
                       ? 1
                       : 2;
        if (g == 2)
            return 3;
    } else if (a == 2) {
        // The axes share a line but differ in their end points, so even an identical generator
        // gives 3, not 1 or 2.
        if (g > 0)
            return 3;
    } else if (a == 3) {
        return 4;
    } else {
        return 0;
    }
    return same_srev_surface(s1, s2, tol) == 0 ? 14 : 4;
}

int match_tcyl_tcyl(const tcylinder *t1, const tcylinder *t2, double tol)
{
    if (!t1 || !t2)
        return 0;
    const int g = compare_generators(t1->generator, t2->generator, tol);
    double r1[3], r2[3], lo1, hi1, lo2, hi2;
    if (get_tcyl_line_dir(t1, r1, &lo1, &hi1) || get_tcyl_line_dir(t2, r2, &lo2, &hi2))
        return 0;
    const double d = dot(r1, r2);
    // Only with directions of the same sense are lo and hi compared, to separate 1 from 2; with a
    // generator that is not identical the extents do not matter.
    if (std::fabs(1.0 - d) < tol) {
        if (g == 1)
            return std::fabs(lo1 - lo2) <= tol && std::fabs(hi1 - hi2) <= tol ? 1 : 2;
        return g >= 2 && g <= 4 ? 3 : 4;
    }
    // For opposite directions the extents run against each other and are not compared, so an
    // identical generator gives 3 here too. Directions that are not parallel give 0 whatever the
    // generators are.
    if (std::fabs(d + 1.0) < tol)
        return g > 0 ? 3 : 4;
    return 0;
}

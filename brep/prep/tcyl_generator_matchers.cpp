// How the generators of two tabulated cylinders meet.
#include "brep/prep/surface_pair_matchers.h"

#include "brep/prep/fixer_geometry.h"
#include "brep/prep/pair_geometry.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/record_vectors.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>

namespace {

// A generator's point at its normalised end e (0 or 1) and its own
// parameter there.
int tgm_end(const generator *g, int e, double P[3], double *param)
{
    if (!g || !g->curve)
        return -1;
    // The evaluators take the normalised parameter, while *param gets the curve's own: an angle, a
    // point index or a knot value.
    const double t = e;
    switch (g->type) {
    case 2: {
        const conic *c = static_cast<const conic *>(g->curve);
        *param = e ? c->end_angle : c->start_angle;
        return eval_conic(c, 1, &t, 1, P) ? -1 : 0;
    }
    case 3: {
        // A string's own parameter is the point index in its first section, so 5 points run from 0
        // to 4.
        const string *s = static_cast<const string *>(g->curve);
        if (s->nsections < 1 || !s->sections)
            return -1;
        *param = e ? s->sections[0].npoints - 1 : 0;
        return eval_string(s, 1, &t, 1, P);
    }
    case 6: {
        pcurve *pc = static_cast<pcurve *>(g->curve);
        // A trim takes precedence over the knots. The last knot is at npoints + degree - 2, so 4
        // points of degree 3 end at knots[5]. Without knots, form 's' runs to npoints - degree, 3
        // for 6 points of degree 3, and other forms to 1.
        if (pc->trim)
            *param = e ? pc->trim_end : pc->trim_start;
        else if (pc->knots)
            *param = e ? pc->knots[pc->npoints + pc->degree - 2] : pc->knots[0];
        else
            *param = e ? (pc->form == 's' ? pc->npoints - pc->degree : 1) : 0;
        return eval_pcurve(pc, 1, &t, 1, P);
    }
    default:
        return -1;
    }
}

}  // namespace

int match_tcyl_tcyl_generators(tcylinder *t1, tcylinder *t2, double tol, double *first, double *second)
{
    *first = *second = 0;
    double r1[3], r2[3], lo, hi;
    if (!t1 || !t2 || get_tcyl_line_dir(t1, r1, &lo, &hi) || get_tcyl_line_dir(t2, r2, &lo, &hi))
        return -1;
    const generator *g1 = t1->generator, *g2 = t2->generator;
    if (!g1 || !g2)
        return 0;
    double e1[6], l1[3], e2[6], l2[3];
    const int s1 = pair_straight_generator(g1, e1, l1), s2 = pair_straight_generator(g2, e2, l2);
    // The absolute value lets opposite directions count as parallel.
    const int parallel = std::fabs(std::fabs(dot(r1, r2)) - 1.0) <= tol;
    if (parallel) {
        const int conic_line = (g1->type == 2 && s2) || (s1 && g2->type == 2);
        if (conic_line) {
            const conic *c = static_cast<const conic *>((g1->type == 2 ? g1 : g2)->curve);
            const double *le = s1 ? e1 : e2, *ld = s1 ? l1 : l2, *r = s1 ? r1 : r2;
            double n[3], C[3], x[3], y[3], f[3];
            const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
            util_matrix3_times_vector_cols(v, &c->orient[0][0], C, x, y, f);
            // n is the normal of the flat cylinder's plane, which holds both its direction and its
            // line.
            if (util_unit_cross_product(r, ld, n, 1e-12))
                return 0;
            const double d[3] = {C[0] - le[0], C[1] - le[1], C[2] - le[2]};
            const double h = dot(d, n);
            // h is the centre's signed distance from that plane. When the direction runs along the
            // conic's normal the factor is 1, so hmajor 10 matches a centre 10 away.
            if (std::fabs(std::fabs(h) - std::fabs(dot(f, r)) * c->hmajor) <= tol) {
                // Towards the plane within the circle's plane.
                const double nf = dot(n, f);
                double w[3] = {n[0] - nf * f[0], n[1] - nf * f[1], n[2] - nf * f[2]};
                if (util_normalise_vector(w))
                    return 0;
                // A positive h puts the centre on the side n points to, so w is reversed to lead
                // from the centre to the plane.
                if (h > 0)
                    w[0] = -w[0], w[1] = -w[1], w[2] = -w[2];
                const double P[3] = {C[0] + c->hmajor * w[0], C[1] + c->hmajor * w[1], C[2] + c->hmajor * w[2]};
                const double seg[3] = {le[3] - le[0], le[4] - le[1], le[5] - le[2]};
                // The position along the line is a fraction of the segment, 0 at its start and 1
                // at its end. It is not clamped, so contact beyond an end gives a value outside
                // that range.
                const double q[3] = {P[0] - le[0], P[1] - le[1], P[2] - le[2]};
                *first = std::atan2(dot(w, y), dot(w, x));
                *second = dot(q, seg) / dot(seg, seg);
                return 5;
            }
        } else if (g1->type == 2 && g2->type == 2) {
            return 0;
        } else {
            // Two generator ends match when they lie on one ruling, whatever their distance along
            // it. The first pair within tol wins, starting with start against start.
            for (int a = 0; a < 2; a++)
                for (int b = 0; b < 2; b++) {
                    double P[3], Q[3], pa, pb;
                    if (tgm_end(g1, a, P, &pa) || tgm_end(g2, b, Q, &pb))
                        return 0;
                    if (pair_line_distance(P, Q, r2) <= tol) {
                        *first = pa;
                        *second = pb;
                        return 4;
                    }
                }
            return 0;
        }
    }
    if (!s1 && !s2)
        return 0;
    tcylinder *straight = s1 ? t1 : t2;
    const generator *other = s1 ? g2 : g1;
    const double *le = s1 ? e1 : e2, *ld = s1 ? l1 : l2, *rs = s1 ? r1 : r2, *ro = s1 ? r2 : r1;
    double n[3];
    // The other cylinder's direction has to lie in the flat one's plane; then an end point in the
    // plane carries its whole ruling with it.
    if (util_unit_cross_product(rs, ld, n, 1e-12) || std::fabs(dot(n, ro)) > 1e-4)
        return 0;
    for (int e = 0; e < 2; e++) {
        double P[3], angle;
        if (tgm_end(other, e, P, &angle))
            return 0;
        const double d[3] = {P[0] - le[0], P[1] - le[1], P[2] - le[2]};
        if (std::fabs(dot(d, n)) > tol)
            continue;
        double param = 0;
        // Among parallel pairs, just a conic and a line that were not tangent get this far.
        // Crossing directions have no single parameter on the flat cylinder, so 0 is reported.
        if (parallel) {
            double out9[9], uv[2];
            if (project_point_to_tcylinder(P, straight, 0.01 * tol, 0, 0, out9, uv))
                return 0;
            param = uv[0];
        }
        // Code 7 means the first cylinder is the flat one, 6 the second; the end's own parameter
        // goes to the other cylinder.
        if (s1) {
            *first = param, *second = angle;
            return 7;
        }
        *first = angle, *second = param;
        return 6;
    }
    return 0;
}

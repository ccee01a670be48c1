// Matchers of neighbouring fixer surfaces.
#include "brep/prep/surface_pair_matchers.h"

#include "brep/prep/fixer_geometry.h"
#include "brep/prep/pair_geometry.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>

namespace {

// Squared, so that match_psurf_psurf can compare with tol * tol without a root; spm_line_distance
// takes the root because it returns a length.
double spm_dist_sq(const double a[3], const double b[3])
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return dot(d, d);
}

// The sign of n follows the order uvec, vvec, so callers either take absolute values or carry the
// sign through. A nonzero status, as for a null plane, means n must not be used.
int spm_plane_normal(const plane *p, double n[3])
{
    return p ? util_unit_cross_product(p->uvec, p->vvec, n, 1e-12) : -1;
}

// Signed: positive on the side n points to. It is a length only while n is a unit vector.
double spm_plane_distance(const plane *p, const double n[3], const double X[3])
{
    const double d[3] = {X[0] - p->org[0], X[1] - p->org[1], X[2] - p->org[2]};
    return dot(d, n);
}

// Distance of X from the infinite line through P along the unit u, and the
// foot.
double spm_line_distance(const double X[3], const double P[3], const double u[3], double foot[3])
{
    // u must have unit length, otherwise s is not the distance along the line and the foot lands
    // in the wrong place.
    const double d[3] = {X[0] - P[0], X[1] - P[1], X[2] - P[2]};
    const double s = dot(d, u);
    for (int i = 0; i < 3; i++)
        foot[i] = P[i] + s * u[i];
    return std::sqrt(spm_dist_sq(X, foot));
}

// A generator's point at its own parameter.
int spm_eval_generator(const generator *g, double t, double out[3])
{
    if (!g || !g->curve)
        return -1;
    // The type code tells which record the untyped curve pointer holds, so each cast must stay
    // with its own code. With another code out is not written.
    switch (g->type) {
    case 2:
        return eval_conic(static_cast<const conic *>(g->curve), 1, &t, 0, out) ? -1 : 0;
    case 3:
        return eval_string(static_cast<const string *>(g->curve), 1, &t, 0, out);
    case 6:
        return eval_pcurve(static_cast<pcurve *>(g->curve), 1, &t, 0, out);
    default:
        return -1;
    }
}

// The boundary of a psurf for an iso code 1 to 4: pole count, degree along
// it, pole k, its knots and their count, and its end corners.
struct spm_boundary {
    int n;
    int degree;
    const double *knots;
    int nknots;
    double start[3], end[3];
};

int spm_get_boundary(const psurface *q, int code, spm_boundary *b)
{
    double c[12];
    if (get_psurface_corner_points(q, c))
        return -1;
    // Codes 1 and 2 run down the rows, along the first and last column, so the v degree and knots
    // apply. Codes 3 and 4 run along the first and last row and use those of u.
    const int along_column = code == 1 || code == 2;
    b->n = along_column ? q->nrows : q->ncols;
    b->degree = along_column ? q->degree_v : q->degree_u;
    b->knots = along_column ? q->vknots : q->uknots;
    // A boundary of 4 poles and degree 3 has 4 + 3 - 1 = 6 knots. The knot pointer is borrowed
    // from the patch and must not outlive it.
    b->nknots = b->knots ? b->n + b->degree - 1 : 0;
    // Corners 0 and 1 end the first row, 2 and 3 the last. Code 2 therefore runs from corner 1
    // (c[3..5]) to corner 3 (c[9..11]), the same direction in which spm_boundary_pole counts k;
    // the reversal test relies on that agreement.
    const int s = code == 1 ? 0 : code == 2 ? 1 : code == 3 ? 0 : 2;
    const int e = code == 1 ? 2 : code == 2 ? 3 : code == 3 ? 1 : 3;
    for (int i = 0; i < 3; i++)
        b->start[i] = c[3 * s + i], b->end[i] = c[3 * e + i];
    return 0;
}

// Pole k of a psurf's boundary for the code, origin added.
void spm_boundary_pole(const psurface *q, int code, int k, double out[3])
{
    // Each pole takes four doubles, so with 5 columns the last pole of a row starts 16 doubles in.
    // Adding the origin lets patches stored about different origins be compared in space.
    const double *p = code == 1   ? q->rows[k]
                      : code == 2 ? q->rows[k] + 4 * (q->ncols - 1)
                      : code == 3 ? q->rows[0] + 4 * k
                                  : q->rows[q->nrows - 1] + 4 * k;
    for (int i = 0; i < 3; i++)
        out[i] = p[i] + q->origin[i];
}

int spm_knots_agree(const double *a, const double *b, int n)
{
    // Two missing knot arrays agree; one missing array does not agree with a stored one.
    if (!a || !b)
        return a == b;
    // The tolerance scales with the first array's range: knots from 0 to 100 may differ by 1e-4.
    // Values are compared as stored, so a shifted but otherwise equal knot vector does not agree.
    const double range = std::fabs(a[n - 1] - a[0]);
    for (int i = 0; i < n; i++)
        if (std::fabs(a[i] - b[i]) > 1e-6 * range)
            return 0;
    return 1;
}

}  // namespace

int match_srev_plane(srevolution *s, const plane *p, double tol, double *srev_param)
{
    *srev_param = 0;
    double n[3], ae[6], ad[3];
    if (!s || !s->axis || spm_plane_normal(p, n) || get_line_from_string(s->axis, ae, ad))
        return 0;
    double out9[9], uv[2];
    double ge[6], gd[3];
    // The tangent plane along a ruling is as far from any axis point as the ruling itself is. Both
    // axis ends must show this equality, which also settles the tilt: for a cylinder of radius 5
    // the plane has to be 5 away at each end.
    if (pair_straight_generator(s->generator, ge, gd)) {
        double f0[3], f1[3];
        for (int k = 0; k < 2; k++)
            if (std::fabs(spm_line_distance(ae + 3 * k, ge, gd, k ? f1 : f0) -
                          std::fabs(spm_plane_distance(p, n, ae + 3 * k))) > tol)
                return 0;
        if (project_point_to_srevolution(f1, s, tol, 0, 0, out9, uv))
            return 0;
        *srev_param = uv[1];
        return 1;
    }
    if (s->generator && s->generator->type == 2 && s->generator->curve) {
        const conic *c = static_cast<const conic *>(s->generator->curve);
        // The circles swept about the axis are parallel to the plane only when the axis runs along
        // its normal, in either sense.
        if (std::fabs(std::fabs(dot(ad, n)) - 1.0) > tol)
            return 0;
        double C[3], x[3], y[3], z[3];
        const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
        util_matrix3_times_vector_cols(v, &c->orient[0][0], C, x, y, z);
        // The plane touches the generator where the centre's distance equals hmajor. With the
        // centre 3 above the plane and hmajor 3, f is 3 and X = C - 3n is the touching point.
        // Because f keeps its sign, X lands on the plane from either side. The whole circle
        // through X shares one u, hence uv[0].
        const double f = spm_plane_distance(p, n, C);
        if (std::fabs(std::fabs(f) - c->hmajor) > tol)
            return 0;
        const double X[3] = {C[0] - f * n[0], C[1] - f * n[1], C[2] - f * n[2]};
        if (project_point_to_srevolution(X, s, tol, 0, 0, out9, uv))
            return 0;
        *srev_param = uv[0];
        return 2;
    }
    return 0;
}

int match_tcyl_plane(tcylinder *t, const plane *p, double tol, gco_data *entries, int vertex1, int vertex2,
                     double *tcyl_param)
{
    *tcyl_param = 0;
    double r[3], n[3], lo, hi;
    if (!t || get_tcyl_line_dir(t, r, &lo, &hi) || spm_plane_normal(p, n))
        return -1;
    // The sine of the angle between the rulings and the plane; 0.005 is about 0.29 degrees.
    const double c = std::fabs(dot(r, n));
    if (c >= 0.005)
        return 0;
    double uv[2][2];
    const int ids[2] = {vertex1, vertex2};
    for (int k = 0; k < 2; k++) {
        // An unset id, an empty entry or an entry that is not a vertex ends in 0, not in the -1
        // kept for an unusable direction or normal.
        const vertex *v =
            entries && ids[k] >= 0 && entries[ids[k]].header && entries[ids[k]].header->entity_type == VERTEX
                ? static_cast<const vertex *>(entries[ids[k]].entity)
                : nullptr;
        double out9[9];
        if (!v || project_point_to_tcylinder(v->org, t, tol, 0, 0, out9, uv[k]))
            return 0;
    }
    const double u = 0.5 * (uv[0][0] + uv[1][0]);
    // Below 0.001 the direction alone decides. From there to 0.005 the drift can matter, 0.3 over
    // a length of 100 at c = 0.003, so the ruling at the mean u is measured against the plane at
    // each vertex's v.
    if (c >= 0.001) {
        for (int k = 0; k < 2; k++) {
            const double at[2] = {u, uv[k][1]};
            double P[3];
            if (eval_tcylinder(t, 1, at, P) || std::fabs(spm_plane_distance(p, n, P)) > tol)
                return 0;
        }
    }
    *tcyl_param = u;
    return 1;
}

int match_tcyl_tcyl_offset(const tcylinder *t1, const tcylinder *t2, double tol, double param1, double param2)
{
    double r1[3], r2[3], lo, hi;
    if (!t1 || !t2 || get_tcyl_line_dir(t1, r1, &lo, &hi) || get_tcyl_line_dir(t2, r2, &lo, &hi))
        return 0;
    // The absolute value accepts opposite directions as parallel too.
    if (std::fabs(std::fabs(dot(r1, r2)) - 1.0) > tol)
        return 0;
    double P1[3], P2[3], foot[3];
    if (spm_eval_generator(t1->generator, param1, P1) || spm_eval_generator(t2->generator, param2, P2))
        return 0;
    // The ruling is taken as an infinite line, so the extents of the two cylinders play no part.
    return spm_line_distance(P1, P2, r2, foot) <= tol ? 5 : 0;
}

int psurface_same_definition(const psurface *q1, const psurface *q2, double tol)
{
    // Counts and degrees must agree first, since the knot and pole loops index both patches with
    // the sizes of q1.
    if (!q1 || !q2 || !q1->rows || !q2->rows || q1->ncols != q2->ncols || q1->nrows != q2->nrows ||
        q1->degree_u != q2->degree_u || q1->degree_v != q2->degree_v)
        return 0;
    if (!spm_knots_agree(q1->uknots, q2->uknots, q1->ncols + q1->degree_u - 1) ||
        !spm_knots_agree(q1->vknots, q2->vknots, q1->nrows + q1->degree_v - 1))
        return 0;
    // Origin and stored poles are compared separately, so the same patch kept about another origin
    // gives 0 here and is left to the boundary comparison.
    for (int i = 0; i < 3; i++)
        if (std::fabs(q1->origin[i] - q2->origin[i]) > tol)
            return 0;
    for (int r = 0; r < q1->nrows; r++)
        for (int c = 0; c < q1->ncols; c++)
            for (int i = 0; i < 3; i++)
                if (std::fabs(q1->rows[r][4 * c + i] - q2->rows[r][4 * c + i]) > tol)
                    return 0;
    return 10;
}

int match_psurf_psurf(const psurface *q1, const psurface *q2, int c1, int c2, double tol)
{
    if (psurface_same_definition(q1, q2, tol) == 10)
        return 10;
    const int b1 = c1 >= 1 && c1 <= 4, b2 = c2 >= 1 && c2 <= 4;
    if (!b1 && !b2)
        return 0;  // no boundary on either side (interior lines included)
    if (b1 != b2)
        return 4;
    spm_boundary e1, e2;
    if (spm_get_boundary(q1, c1, &e1) || spm_get_boundary(q2, c2, &e2))
        return 0;
    const double t2 = tol * tol;
    // Forward is tried first, so a closed boundary, whose start and end coincide, counts as
    // forward.
    const int forward = spm_dist_sq(e1.start, e2.start) <= t2 && spm_dist_sq(e1.end, e2.end) <= t2;
    const int reversed = !forward && spm_dist_sq(e1.start, e2.end) <= t2 && spm_dist_sq(e1.end, e2.start) <= t2;
    if (!forward && !reversed) {
        const int one = spm_dist_sq(e1.start, e2.start) <= t2 || spm_dist_sq(e1.end, e2.end) <= t2 ||
                        spm_dist_sq(e1.start, e2.end) <= t2 || spm_dist_sq(e1.end, e2.start) <= t2;
        return one ? 3 : 4;
    }
    // Poles can only be paired one to one when the counts match; without that the shared ends
    // alone give 2.
    if (e1.n != e2.n || e1.degree != e2.degree)
        return 2;
    // Q1's knots mapped linearly onto Q2's range (reversed along a reversed
    // boundary); both without stored knots counts as proportional.
    int proportional = 1;
    // Knots 0, 1, 4 against 0, 2, 8: f = 0.25 maps to 2, which matches. Reversed against 0, 6, 8,
    // it maps to 8 - 2 = 6 and is compared with the knot counted from the other end, also 6. The
    // end knots map onto each other by construction and are skipped.
    if (e1.knots && e2.knots && e1.nknots > 1) {
        const int m = e1.nknots;
        const double lo1 = e1.knots[0], range1 = e1.knots[m - 1] - lo1;
        const double lo2 = e2.knots[0], hi2 = e2.knots[m - 1], range2 = hi2 - lo2;
        for (int i = 1; proportional && i + 1 < m && range1 != 0; i++) {
            const double f = (e1.knots[i] - lo1) / range1;
            const double mapped = forward ? lo2 + f * range2 : hi2 - f * range2;
            const double k2 = e2.knots[forward ? i : m - 1 - i];
            if (std::fabs(k2 - mapped) > 0.001 * std::fabs(range2))
                proportional = 0;
        }
        if (range1 == 0)
            proportional = 0;
    } else if (e1.knots || e2.knots) {
        // Knots stored on one side only cannot be shown to be proportional.
        proportional = 0;
    }
    // The end poles were settled by the corner test, so only the inner ones are compared. A single
    // pair further apart than tol means the curves part between shared ends, and the answer is 0.
    for (int k = 1; k + 1 < e1.n; k++) {
        double p1[3], p2[3];
        spm_boundary_pole(q1, c1, k, p1);
        spm_boundary_pole(q2, c2, forward ? k : e1.n - 1 - k, p2);
        if (spm_dist_sq(p1, p2) > t2)
            return 0;
    }
    return proportional ? 1 : 2;
}

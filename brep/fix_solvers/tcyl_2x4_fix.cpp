// Tabulated-cylinder fix for two type-4 dependencies.
#include "brep/fix_solvers/tcyl_2x4_fix.h"

#include "brep/fix_solvers/tcyl_fix_frames.h"
#include "brep/fix_solvers/tcyl_records.h"
#include "brep/fix_solvers/tcyl_ruling_refit.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/record_vectors.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

void x4_debug(const char *line)
{
    if (vfix_debug())
        progress_debug("%s", line);
}

// A neighbour in the plane of the circle: a circle (centre, radius) or a
// line (point, direction l, unit normal m across it in the plane).
struct x4_side {
    int id;
    bool circular;
    double centre[3], radius;
    double point[3], l[3], m[3];
    double sigma;  // on which side the circle touches it
    bool touched;
    double W[3];  // the touching point
};

// P moved into the plane through C across d.
void x4_into_plane(const double C[3], const double d[3], double P[3])
{
    const double h = (P[0] - C[0]) * d[0] + (P[1] - C[1]) * d[1] + (P[2] - C[2]) * d[2];
    for (int k = 0; k < 3; k++)
        P[k] -= h * d[k];
}

// The neighbour's generator read: an arc or a line string. 0, or -1 with
// its message.
int x4_read_side(gco_block *store, int id, x4_side *s)
{
    tcylinder *N = tfix_tcylinder(store, id);
    s->id = id;
    const double *P0 = tfix_directrix_start(N);
    if (!N || !N->generator || !N->generator->curve || !P0)
        return -1;
    if (N->generator->type == CONIC) {
        const conic *c = static_cast<const conic *>(N->generator->curve);
        if (c->type != 'a') {
            if (vfix_debug())
                progress_debug("2xtype4 adjacent tcyl %d generator conic not supported\n", id);
            return -1;
        }
        double x[3], y[3], z[3];
        tfix_conic_frame(c, s->centre, x, y, z);
        for (int k = 0; k < 3; k++)
            s->centre[k] += P0[k];
        s->radius = c->hmajor;
        s->circular = true;
        return 0;
    }
    double ends[6];
    if (N->generator->type == STRING &&
        get_line_from_string(static_cast<const string *>(N->generator->curve), ends, s->l) == 0) {
        for (int k = 0; k < 3; k++)
            s->point[k] = ends[k] + P0[k];
        s->circular = false;
        return 0;
    }
    if (vfix_debug())
        progress_debug("2xtype4 adjacent tcyl %d generator not supported\n", id);
    return -1;
}

// Where the circle (C, r) stands against the side, and where it touches
// it. 0, or -1 when a line's frame cannot be had.
int x4_measure(const double C[3], double r, const double d[3], double fix_tol, x4_side *s)
{
    if (s->circular) {
        x4_into_plane(C, d, s->centre);
        double w[3] = {s->centre[0] - C[0], s->centre[1] - C[1], s->centre[2] - C[2]};
        const double delta = std::sqrt(dot(w, w));
        s->sigma = s->radius < delta && delta > r ? 1.0 : -1.0;
        s->touched = std::fabs(delta - std::fabs(s->sigma * r + s->radius)) <= fix_tol;
        if (util_normalise_vector(w) != 0)
            w[0] = w[1] = w[2] = 0;
        const double side = s->sigma > 0 || r > s->radius ? r : -r;
        for (int k = 0; k < 3; k++)
            s->W[k] = C[k] + side * w[k];
        return 0;
    }
    x4_into_plane(C, d, s->point);
    double l[3];
    if (util_unit_cross_product(d, s->l, s->m, 1e-4) != 0 || util_unit_cross_product(s->m, d, l, 1e-4) != 0) {
        x4_debug("2xtype4 string vector processing error\n");
        return -1;
    }
    for (int k = 0; k < 3; k++)
        s->l[k] = l[k];
    const double w[3] = {C[0] - s->point[0], C[1] - s->point[1], C[2] - s->point[2]};
    const double h = dot(w, s->m);
    s->sigma = h >= 0 ? 1.0 : -1.0;
    s->touched = std::fabs(s->sigma * h - r) <= fix_tol;
    for (int k = 0; k < 3; k++)
        s->W[k] = C[k] - h * s->m[k];
    return 0;
}

// The radius of the circle of centres that touch the side's circle.
double x4_offset_radius(const x4_side &s, double r)
{
    return s.sigma > 0 ? s.radius + r : std::fabs(r - s.radius);
}

// A point of the side's line moved by r towards the circle's side.
void x4_offset_line(const x4_side &s, double r, double P[3])
{
    for (int k = 0; k < 3; k++)
        P[k] = s.W[k] + s.sigma * r * s.m[k];
}

void x4_keep_nearest(const double C[3], const double K[3], bool *found, double best[3])
{
    const double dn = vfix_dist2(K, C);
    if (!*found || dn < vfix_dist2(best, C)) {
        for (int k = 0; k < 3; k++)
            best[k] = K[k];
        *found = true;
    }
}

// The crossings of two circles about A and B in the plane across d,
// nearest C.
bool x4_circles(const double A[3], double ra, const double B[3], double rb, const double d[3], const double C[3],
                double K[3])
{
    double u[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    const double dist = std::sqrt(dot(u, u));
    if (!(dist > 1e-12) || dist > ra + rb + 1e-12 || dist < std::fabs(ra - rb) - 1e-12)
        return false;
    for (double &v : u)
        v /= dist;
    const double along = (ra * ra - rb * rb + dist * dist) / (2 * dist);
    const double across = std::sqrt(std::max(0.0, ra * ra - along * along));
    double p[3];
    util_cross_product(d, u, p);
    bool found = false;
    for (int sign = -1; sign <= 1; sign += 2) {
        double X[3];
        for (int k = 0; k < 3; k++)
            X[k] = A[k] + along * u[k] + sign * across * p[k];
        x4_keep_nearest(C, X, &found, K);
    }
    return found;
}

// The crossings of the line (P, unit l) with the circle about A, nearest C.
bool x4_line_circle(const double P[3], const double l[3], const double A[3], double ra, const double C[3], double K[3])
{
    const double w[3] = {A[0] - P[0], A[1] - P[1], A[2] - P[2]}, t0 = dot(w, l);
    double F[3];
    for (int k = 0; k < 3; k++)
        F[k] = P[k] + t0 * l[k];
    const double q2 = vfix_dist2(A, F);
    if (q2 > ra * ra + 1e-18)
        return false;
    const double s = std::sqrt(std::max(0.0, ra * ra - q2));
    bool found = false;
    for (int sign = -1; sign <= 1; sign += 2) {
        double X[3];
        for (int k = 0; k < 3; k++)
            X[k] = F[k] + sign * s * l[k];
        x4_keep_nearest(C, X, &found, K);
    }
    return found;
}

// C moved to K when K is nearer than heal_tol; else the refusal traced.
void x4_move_centre(int surf, const double K[3], double heal_tol, double C[3])
{
    if (std::sqrt(vfix_dist2(K, C)) < heal_tol) {
        for (int k = 0; k < 3; k++)
            C[k] = K[k];
    } else if (vfix_debug()) {
        progress_debug("tcyl %d 2xtype4 centre fix too large\n", surf);
    }
}

}  // namespace

int fix_tcyl_2xtype4(gco_block *store, int row, constraint *table, int surf, const int *list, const face_data *faces,
                     const edge_data *edges, vertex_data *verts, double fix_tol, double heal_tol)
{
    tcylinder *t = tfix_tcylinder(store, surf);
    if (!t || !t->generator || t->generator->type != CONIC || !t->generator->curve) {
        x4_debug("2xtype4 other than tcyl conic required\n");
        return -1;
    }
    conic *g = tfix_generator_conic(t, true);
    if (!g) {
        x4_debug("2xtype4 other than tcyl conic arc required\n");
        return -1;
    }
    x4_side side[2];
    side[0].id = table[row].constraints[list[0]].gco_id;
    side[1].id = table[row].constraints[list[1]].gco_id;
    tcylinder *A = tfix_tcylinder(store, side[0].id), *B = tfix_tcylinder(store, side[1].id);
    double d[3], a = 0, b = 0, eA[3], eB[3], ea = 0, eb = 0;
    if (!A || !B || get_tcyl_line_dir(t, d, &a, &b) != 0)
        return -1;
    tfix_trace_vec("tcyl 2xtype4 original vec %-.8f %-.8f %-.8f, %-.8f %-.8f\n", d, t);
    if (x4_read_side(store, side[0].id, &side[0]) != 0 || x4_read_side(store, side[1].id, &side[1]) != 0 ||
        get_tcyl_line_dir(A, eA, &ea, &eb) != 0 || get_tcyl_line_dir(B, eB, &ea, &eb) != 0)
        return -1;
    if (std::fabs(std::fabs(dot(eA, eB)) - 1) > 1e-6 && vfix_debug()) {
        progress_debug("2xtype4 adjacent tcyl %d %d vectors don't match\n", side[0].id, side[1].id);
        progress_debug("%.8f %.8f %.8f  vs %.8f %.8f %.8f\n", eA[0], eA[1], eA[2], eB[0], eB[1], eB[2]);
    }
    double C[3], x[3], y[3], z[3];
    tfix_circle_frame(t, g, d, C, x, y, z);
    const double r = g->hmajor;
    tfix_trace_conic("2xtype4", "orig", C, z);
    if (tfix_align_circle(eA, "2xtype4", d, x, y, z) != 0)
        return -1;
    for (x4_side &n : side)
        if (x4_measure(C, r, d, fix_tol, &n) != 0)
            return -1;
    if (!(side[0].touched && side[1].touched)) {
        x4_side &sa = side[0], &sb = side[1];
        double K[3], reach = r;  // the touching points' distance from a line
        if (sa.circular && sb.circular) {
            if (x4_circles(sa.centre, x4_offset_radius(sa, r), sb.centre, x4_offset_radius(sb, r), d, C, K))
                x4_move_centre(surf, K, heal_tol, C);
        } else if (!sa.circular && !sb.circular) {
            double PA[3], PB[3], tA = 0, tB = 0;
            x4_offset_line(sa, r, PA);
            x4_offset_line(sb, r, PB);
            const double cross = dot(sa.m, sb.m);
            if (std::fabs(std::fabs(cross) - 1) >= 0.001) {
                if (util_intersect_lines_3d(PA, sa.l, PB, sb.l, &tA, &tB, K) == 1)
                    x4_move_centre(surf, K, heal_tol, C);
            } else if (sa.sigma * cross * sb.sigma < 0) {
                // Between two parallel lines: onto the mid-line when they
                // stand 2r apart within the healing tolerance.
                const double hA = std::sqrt(vfix_dist2(C, sa.W)), hB = std::sqrt(vfix_dist2(C, sb.W));
                if (std::fabs(hA + hB - 2 * r) > heal_tol) {
                    if (vfix_debug())
                        progress_debug("tcyl %d 2xtype4 neighbours %.8f apart for radius %.8f\n", surf, hA + hB, r);
                    return -1;
                }
                for (int k = 0; k < 3; k++)
                    K[k] = C[k] - sa.sigma * sa.m[k] * (hA - hB) / 2;
                const double was[3] = {C[0], C[1], C[2]};
                x4_move_centre(surf, K, heal_tol, C);
                reach = C[0] == was[0] && C[1] == was[1] && C[2] == was[2] ? r : (hA + hB) / 2;
            }
        } else {
            // A circle and a line: the circle of centres that touch the one
            // met with the line of centres that touch the other.
            const x4_side &circle = sa.circular ? sa : sb, &line = sa.circular ? sb : sa;
            double P[3];
            x4_offset_line(line, r, P);
            if (x4_line_circle(P, line.l, circle.centre, x4_offset_radius(circle, r), C, K))
                x4_move_centre(surf, K, heal_tol, C);
        }
        // The touching points from the centre as it now stands.
        for (x4_side &n : side)
            if (n.circular) {
                x4_measure(C, r, d, fix_tol, &n);
            } else {
                for (int k = 0; k < 3; k++)
                    n.W[k] = C[k] - n.sigma * reach * n.m[k];
            }
        if (tfix_store_circle(t, g, d, a, b, C, x, y, r, "2xtype4") != 0)
            return -1;
    }
    int result = 0;
    const face_data &f = faces[row];
    char missing[96];
    std::snprintf(missing, sizeof missing, "Error in location of tcyl 2xtype4 constraint edge %d\n",
                  f.nedges > 0 && f.edge_rows[f.nedges - 1] >= 0 ? edges[f.edge_rows[f.nedges - 1]].id : -1);
    for (const x4_side &n : side)
        if (tfix_refit_shared(
                f, edges, surf, n.id,
                [&](int e) { return refit_tcyl_2x_edge(store, e, n.W, d, edges, verts, "type4"); },
                "Error in refix of tcyl 2xtype4 edge %d\n", missing, true) != 0)
            result = -1;
    return result;
}

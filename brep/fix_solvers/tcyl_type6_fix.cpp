// Tabulated-cylinder fixes of type 6 and the echo of type 6.
#include "brep/fix_solvers/tcyl_type6_fix.h"

#include "brep/fix_passes/plane_fix_geometry.h"
#include "brep/fix_solvers/tcyl_fix_frames.h"
#include "brep/fix_solvers/tcyl_records.h"
#include "brep/fix_solvers/tcyl_ruling_refit.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/record_vectors.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/vec3.h"

#include <cmath>

namespace {

// The neighbour of constraint col, and its entity type.
int t6_neighbour(gco_block *store, const constraint *table, int row, int col, int *type)
{
    const int other = table[row].constraints[col].gco_id;
    *type = vfix_entity_type(store->gco_data, store->num_ents, other);
    return other;
}

// The tcylinder's direction set to d over its old extents; the cache goes.
int t6_set_direction(tcylinder *t, double d[3], double a, double b)
{
    if (set_tcyl_line_vec(t, d, a, b) != 0)
        return -1;
    // What the cache holds may stem from the old direction, so it goes before the next evaluation
    // or projection of this surface.
    free_tcylinder_cache(&t->cache);
    tfix_trace_vec("tcyl type6 reset vec %-.8f %-.8f %-.8f, %-.8f %-.8f\n", d, t);
    return 0;
}

// A line string's model points: its first point and unit direction, with
// the tcylinder's directrix start added.
int t6_generator_line(const tcylinder *t, double L0[3], double L1[3], double f[3])
{
    // Two points of three doubles, relative to the directrix start: ends 1,0,0 and 4,0,0 with a
    // start of 10,0,0 give model points 11,0,0 and 14,0,0. The direction f takes no shift.
    double ends[6];
    const double *P0 = tfix_directrix_start(t);
    if (!t->generator || t->generator->type != STRING || !t->generator->curve ||
        get_line_from_string(static_cast<const string *>(t->generator->curve), ends, f) != 0 || !P0)
        return -1;
    for (int k = 0; k < 3; k++) {
        L0[k] = ends[k] + P0[k];
        L1[k] = ends[3 + k] + P0[k];
    }
    return 0;
}

void t6_trace_centre(const char *fmt, const tcylinder *t)
{
    if (!vfix_debug() || !t->generator || t->generator->type != CONIC)
        return;
    double C[3], x[3], y[3], z[3];
    tfix_conic_frame(static_cast<const conic *>(t->generator->curve), C, x, y, z);
    progress_debug(fmt, C[0], C[1], C[2]);
}

}  // namespace

// Two cross products turn d into the plane: s = d x n, then n x s is d without its part along n.
// With n = (0,0,1) and d = (0.6,0,0.8), s is (0,-1,0) and the new d (1,0,0), so the sense is kept.
// A direction along the normal leaves nothing to turn. The generator is then shifted by the vector
// that drops the ruling's point onto the plane.
int fix_tcyl_type6_plane(gco_block *store, int row, constraint *table, int surf, int col, double P[3], double D[3])
{
    int type = 0;
    const int other = t6_neighbour(store, table, row, col, &type);
    tcylinder *t = tfix_tcylinder(store, surf);
    double d[3], a = 0, b = 0, n[3], s[3];
    if (type != PLANE || !t || get_tcyl_line_dir(t, d, &a, &b) != 0)
        return -1;
    const plane *p = pfix_plane(store, other);
    tfix_trace_vec("tcyl type6 orig vec %-.8f %-.8f %-.8f, %-.8f %-.8f\n", d, t);
    // The old direction turned into the plane.
    if (pfix_normal(p, n) != 0 || util_unit_cross_product(d, n, s, 1e-8) != 0 ||
        util_unit_cross_product(n, s, d, 1e-8) != 0 || t6_set_direction(t, d, a, b) != 0)
        return -1;
    double G[3];
    // Read after the turn, because the shift must be measured from the surface as it now stands.
    if (tfix_generator_point(t, table[row].constraints[col].value1, G) != 0)
        return -1;
    // The height is signed, so one formula serves both sides of the plane: a point at height 0.3
    // moves by -0.3 n, one at -0.3 by +0.3 n.
    const double h = pfix_height(p, n, G);
    double F[3], v[3];
    for (int k = 0; k < 3; k++) {
        F[k] = G[k] - h * n[k];
        v[k] = F[k] - G[k];
        P[k] = F[k];
        D[k] = d[k];
    }
    return tfix_move_generator(t, v, false);
}

// Both branches turn the direction first, then take G, the generator point at value1, and F, its
// foot on N, and leave the move by F - G to the common tail. They differ in how the new direction
// and the foot are found. A neighbour of another generator kind is refused before anything is
// changed.
int fix_tcyl_type6_tcyl(gco_block *store, int row, constraint *table, int surf, int col, double P[3], double D[3])
{
    int type = 0;
    const int other = t6_neighbour(store, table, row, col, &type);
    tcylinder *t = tfix_tcylinder(store, surf), *N = tfix_tcylinder(store, other);
    double d[3], a = 0, b = 0, e[3], ea = 0, eb = 0;
    if (!t || !N || !N->generator || get_tcyl_line_dir(t, d, &a, &b) != 0 || get_tcyl_line_dir(N, e, &ea, &eb) != 0)
        return -1;
    const double u = table[row].constraints[col].value1;
    double G[3], F[3];
    if (N->generator->type == STRING) {
        // N is planar: the direction turned into N's plane, the generator
        // point dropped onto it.
        double L0[3], L1[3], f[3], g[3], h[3], s[3];
        if (t6_generator_line(N, L0, L1, f) != 0)
            return -1;
        tfix_trace_vec("tcyl type6 orig vec %-.8f %-.8f %-.8f, %-.8f %-.8f\n", d, t);
        if (util_unit_cross_product(f, e, g, 1e-8) != 0 || util_unit_cross_product(g, f, h, 1e-8) != 0 ||
            util_unit_cross_product(d, g, s, 1e-8) != 0 || util_unit_cross_product(g, s, d, 1e-8) != 0 ||
            t6_set_direction(t, d, a, b) != 0)
            return -1;
        if (tfix_generator_point(t, u, G) != 0)
            return -1;
        // f and h are square to each other and span N's plane, so the part of w along g drops out.
        // For w = 2f + 3h + 0.1g the foot is L0 + 2f + 3h and the shift -0.1g.
        const double w[3] = {G[0] - L0[0], G[1] - L0[1], G[2] - L0[2]};
        const double wf = dot(w, f), wh = dot(w, h);
        for (int k = 0; k < 3; k++)
            F[k] = L0[k] + wf * f[k] + wh * h[k];
    } else if (N->generator->type == CONIC) {
        // N is circular about an axis along this tcylinder's direction.
        double C[3], x[3], y[3], z[3];
        tfix_conic_frame(static_cast<const conic *>(N->generator->curve), C, x, y, z);
        // Since 1 - cos is about half the angle squared, this lets through a skew of about 1.4e-4
        // radians. The inner absolute value accepts axes of opposite sense.
        if (std::fabs(std::fabs(dot(z, d)) - 1) > 1e-8) {
            if (vfix_debug())
                progress_debug("Error in processing ot tcyl type6t conic\n");
            return -1;
        }
        tfix_trace_vec("tcyl type6 orig vec %-.8f %-.8f %-.8f, %-.8f %-.8f\n", d, t);
        // Taking e itself removes the skew the test allowed, and the sign keeps this tcylinder's
        // own sense, so that its old extents still run the same way. With d near (0,0,-1) and e =
        // (0,0,1), d becomes (0,0,-1).
        const double sense = dot(d, e) >= 0 ? 1.0 : -1.0;
        for (int k = 0; k < 3; k++)
            d[k] = sense * e[k];
        // The generator point's foot on N converges to 1e-8 mm, in model units.
        double out9[9], uv[2];
        if (t6_set_direction(t, d, a, b) != 0 || tfix_generator_point(t, u, G) != 0 ||
            project_point_to_tcylinder(G, N, vfix_mm(1e-8), 0, 0, out9, uv) != 0)
            return -1;
        for (int k = 0; k < 3; k++)
            F[k] = out9[k];
    } else {
        // No ruling can be named on a neighbour of another kind.
        return -1;
    }
    const double v[3] = {F[0] - G[0], F[1] - G[1], F[2] - G[2]};
    t6_trace_centre("tcyl type6 start conic org %-.8f %-.8f %-.8f\n", t);
    const int moved = tfix_move_generator(t, v, false);
    t6_trace_centre("tcyl type6 modded conic org %-.8f %-.8f %-.8f\n", t);
    for (int k = 0; k < 3; k++) {
        P[k] = F[k];
        D[k] = d[k];
    }
    // In the conic branch d was copied from e without scaling, while the caller is promised a unit
    // direction.
    if (util_normalise_vector(D) != 0)
        return -1;
    return moved;
}

// Here value1 serves as the second surface parameter: the shared ruling is the generator line
// itself at that height, not a line along d. Its two ends are dropped onto the neighbour's axis as
// projected into this tcylinder's plane, and the generator's ends get the same shifts. The
// direction d stays as it was.
int fix_tcyl_type6_srev(gco_block *store, int row, constraint *table, int surf, int col, double P[3], double D[3])
{
    int type = 0;
    const int other = t6_neighbour(store, table, row, col, &type);
    tcylinder *t = tfix_tcylinder(store, surf);
    const srevolution *R =
        type == SREVOLUTION ? static_cast<const srevolution *>(store->gco_data[other].entity) : nullptr;
    const constraint_entry &c = table[row].constraints[col];
    if (!t || !R || !R->generator || R->generator->type != STRING || c.iso_type != 2 || !t->generator ||
        t->generator->type != STRING || !R->axis || R->axis->nsections < 1 || R->axis->sections[0].npoints < 2)
        return -1;
    double d[3], a = 0, b = 0, L0[3], L1[3], f[3], m[3];
    if (get_tcyl_line_dir(t, d, &a, &b) != 0 || t6_generator_line(t, L0, L1, f) != 0) {
        if (vfix_debug())
            progress_debug("Error in tcyl-srev type 6 fix tcyl\n");
        return -1;
    }
    if (util_unit_cross_product(d, f, m, 1e-8) != 0)
        return -1;
    // The axis line projected into this tcylinder's plane.
    double A[3], B[3];
    const double *ax = R->axis->sections[0].points;
    // Signed distances of the two axis points from the plane, taken off along m. For an axis point
    // at the origin, L0 = (5,2,0) and m = (1,0,0), ha is -5 and A is (5,0,0), which is where a
    // cylinder of radius 5 about the z axis touches that plane.
    const double ha = (ax[0] - L0[0]) * m[0] + (ax[1] - L0[1]) * m[1] + (ax[2] - L0[2]) * m[2];
    const double hb = (ax[3] - L0[0]) * m[0] + (ax[4] - L0[1]) * m[1] + (ax[5] - L0[2]) * m[2];
    for (int k = 0; k < 3; k++) {
        A[k] = ax[k] - ha * m[k];
        B[k] = ax[3 + k] - hb * m[k];
    }
    // Two parameter pairs, first parameter 0 and 1 at the same height, so T holds one end of the
    // line in its first three numbers and the other in its last three.
    const double uv[4] = {0, c.value1, 1, c.value1};
    double T[6], F0[3], F1[3], p0 = 0, p1 = 0, dist = 0;
    if (eval_tcylinder(t, 2, uv, T) != 0)
        return -1;
    util_project_point_to_line(A, B, T, 3, F0, &p0, &dist);
    util_project_point_to_line(A, B, T + 3, 3, F1, &p1, &dist);
    // An axis square to the plane projects to a single point and leaves no line to drop onto. Feet
    // that are not finite stop the fix before the generator is touched.
    if (!vfix_finite3(F0) || !vfix_finite3(F1))
        return -1;
    const double s0[3] = {F0[0] - T[0], F0[1] - T[1], F0[2] - T[2]};
    const double s1[3] = {F1[0] - T[3], F1[1] - T[4], F1[2] - T[5]};
    if (vfix_debug()) {
        progress_debug("tcyl type6 orig gen %-.8f %-.8f %-.8f, %-.8f %-.8f  %-.8f\n", L0[0], L0[1], L0[2], L1[0], L1[1],
                       L1[2]);
        progress_debug("tcyl type6  gen offset %-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f\n", s0[0], s0[1], s0[2], s1[0],
                       s1[1], s1[2]);
    }
    string *g = static_cast<string *>(t->generator->curve);
    if (g->nsections < 1 || g->sections[0].npoints < 2)
        return -1;
    // The sweep along d moves a generator point without altering a shift given to it, so offsets
    // measured at value1 can be added to the stored points directly.
    for (int k = 0; k < 3; k++) {
        g->sections[0].points[k] += s0[k];
        g->sections[0].points[3 + k] += s1[k];
        P[k] = F0[k];
        D[k] = F1[k] - F0[k];
    }
    free_tcylinder_cache(&t->cache);
    return util_normalise_vector(D) != 0 ? -1 : 0;
}

int fix_tcyl_type6(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                   const edge_data *edges, vertex_data *verts)
{
    int type = 0;
    const int other = t6_neighbour(store, table, row, col, &type);
    double P[3], D[3];
    int r = -1;
    if (type == PLANE)
        r = fix_tcyl_type6_plane(store, row, table, surf, col, P, D);
    else if (type == SREVOLUTION)
        r = fix_tcyl_type6_srev(store, row, table, surf, col, P, D);
    else if (type == TCYLINDER)
        r = fix_tcyl_type6_tcyl(store, row, table, surf, col, P, D);
    // P and D describe a ruling only when r is 0, so a failed surface fix returns before an edge
    // is laid on it.
    if (r != 0)
        return r;
    return tfix_refit_shared(
        faces[row], edges, surf, other, [&](int e) { return refit_tcyl_type6_edge(store, e, P, D, edges, verts); },
        "Error in refix of tcyl type6 edge %d\n", "Error in location of tcyl type6 constraint edge\n", false);
}

// Lays edges and leaves the surface alone. The direction is used unturned, so it must already lie
// in the plane for the line through F to lie there too.
int fix_tcyl_echo_type6(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                        const edge_data *edges, vertex_data *verts)
{
    int type = 0;
    const int other = t6_neighbour(store, table, row, col, &type);
    if (type != PLANE) {
        if (vfix_debug())
            progress_debug("echo tcyl type 6 surface %d required\n", type);
        return 0;
    }
    tcylinder *t = tfix_tcylinder(store, surf);
    const plane *p = pfix_plane(store, other);
    double d[3], a = 0, b = 0, n[3], Q[3];
    const double *P0 = tfix_directrix_start(t);
    if (!t || !t->generator || !t->generator->curve || get_tcyl_line_dir(t, d, &a, &b) != 0 || pfix_normal(p, n) != 0 ||
        !P0)
        return -1;
    switch (t->generator->type) {
    case CONIC: {
        double x[3], y[3], z[3];
        // For a circle the foot of the centre is the point where a tangent plane touches: radius 5
        // with the centre at height 5 puts F on both.
        tfix_conic_frame(static_cast<const conic *>(t->generator->curve), Q, x, y, z);
        break;
    }
    case STRING: {
        const string *s = static_cast<const string *>(t->generator->curve);
        if (s->nsections < 1 || s->sections[0].npoints < 1)
            return -1;
        for (int k = 0; k < 3; k++)
            Q[k] = s->sections[0].points[k];
        break;
    }
    case PCURVE: {
        // The free-form generator is read at value2 here, while the fix against a plane reads its
        // generator point at value1.
        const double u = table[row].constraints[col].value2;
        if (eval_pcurve(static_cast<pcurve *>(t->generator->curve), 1, &u, 0, Q) != 0)
            return -1;
        break;
    }
    default:
        return -1;
    }
    for (int k = 0; k < 3; k++)
        Q[k] += P0[k];
    const double h = pfix_height(p, n, Q);
    double F[3];
    for (int k = 0; k < 3; k++)
        F[k] = Q[k] - h * n[k];
    return tfix_refit_shared(
        faces[row], edges, surf, other, [&](int e) { return refit_tcyl_type6_edge(store, e, F, d, edges, verts); },
        "Error in refix of tcyl type6 edge %d\n", "Error in location of tcyl echo type6 constraint edge\n", false);
}

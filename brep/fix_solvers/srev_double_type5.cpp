// A straight fillet surface of revolution between two walls.
#include "brep/fix_solvers/srev_double_type5.h"

#include "brep/fix_passes/plane_fix_geometry.h"
#include "brep/fix_solvers/srev_fillet_edges.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/kernels/swept_surface_eval.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <vector>

namespace {

// Refits a straight fillet surface of revolution so that it touches two walls, then straightens
// the edges it shares with them. Both walls are classified first, and their kinds pick the path:
// two crossing planes, two parallel planes, or a plane with a cylinder. Each path works out the
// new axis in full before writing it, so an axis that cannot be placed leaves the old one in the
// record. After that the generator follows, the surface cache is dropped and the shared edges are
// laid on the contact lines. A failed edge refit gives -1 with the surface already moved.
enum wall_kind { WALL_NONE = 0, WALL_PLANE = 1, WALL_CYLINDER = 2 };

struct wall {
    int surface;
    int kind;
    double n[3], p[3];  // planar wall: unit normal and a point
};

// The wall a constraint names: a plane, a tcyl of a straight generator
// (planar), or a tcyl of an arc (a cylinder).
int classify_wall(gco_data *E, int surface, wall *w)
{
    // The return value and the kind say different things: -1 means the geometry could not be read,
    // while 0 with WALL_NONE means a surface that fits neither wall kind. A caller has to test
    // both.
    w->surface = surface;
    w->kind = WALL_NONE;
    if (surface < 0 || !E[surface].header || !E[surface].entity)
        return -1;
    const int kind = E[surface].header->entity_type;
    if (kind == PLANE) {
        const plane *pl = static_cast<const plane *>(E[surface].entity);
        if (pfix_normal(pl, w->n) != 0)
            return -1;
        for (int k = 0; k < 3; k++)
            w->p[k] = pl->org[k];
        w->kind = WALL_PLANE;
        return 0;
    }
    if (kind != TCYLINDER)
        return 0;
    const tcylinder *t = static_cast<const tcylinder *>(E[surface].entity);
    if (!t->generator || !t->generator->curve)
        return 0;
    if (t->generator->type == 2 && static_cast<const conic *>(t->generator->curve)->type == 'a') {
        w->kind = WALL_CYLINDER;
        return 0;
    }
    if (t->generator->type != 3)
        return 0;
    double G[6], D[6];
    if (get_first_two_points(static_cast<const string *>(t->generator->curve), G) != 0 || !t->directrix ||
        t->directrix->type != 3 || get_first_two_points(static_cast<const string *>(t->directrix->curve), D) != 0)
        return -1;
    // The generator and the directrix span the wall's plane, so its normal is their cross product;
    // if both run the same way there is no plane. The normal's sign depends on how the two lines
    // are drawn, so the solvers take sides from signed distances.
    const double g[3] = {G[3] - G[0], G[4] - G[1], G[5] - G[2]}, d[3] = {D[3] - D[0], D[4] - D[1], D[5] - D[2]};
    if (util_unit_cross_product(g, d, w->n, 1e-8) != 0)
        return -1;
    for (int k = 0; k < 3; k++)
        w->p[k] = G[k];
    w->kind = WALL_PLANE;
    return 0;
}

int wall_surface(const constraint *table, const constraint_entry &c)
{
    return c.face_id >= 0 ? table[c.face_id].gco_id : c.gco_id;
}

void info_shift(bool debug, const char *head, const double shift[3], const char *tail)
{
    if (!debug)
        return;
    progress_info("%s", head);
    for (int k = 0; k < 3; k++)
        progress_info(" %-.8f", shift[k]);
    progress_info("%s", tail);
}

// The generator as a two-point string: a pcurve of two poles is replaced
// by one. The string, or null.
string *straight_generator(srevolution *s)
{
    if (!s->generator || !s->generator->curve)
        return nullptr;
    if (s->generator->type == 6) {
        pcurve *pc = static_cast<pcurve *>(s->generator->curve);
        if (pc->npoints != 2)
            return nullptr;
        // Poles are four doubles apart and relative to the pcurve's origin, while string points
        // are absolute, so the origin is added. The string is created before the pcurve is freed,
        // which keeps the generator intact when creation fails.
        const double *a = pc->points, *b = pc->points + 4;
        string *line = create_string(302, a[0] + pc->origin[0], a[1] + pc->origin[1], a[2] + pc->origin[2],
                                     b[0] + pc->origin[0], b[1] + pc->origin[1], b[2] + pc->origin[2], 304);
        if (!line)
            return nullptr;
        free_pcurve(&pc);
        s->generator->curve = line;
        s->generator->type = 3;
    }
    return s->generator->type == 3 ? static_cast<string *>(s->generator->curve) : nullptr;
}

double sign_of(double v)
{
    // Zero counts as negative, so a point lying exactly on a wall still gets a side.
    return v > 0 ? 1.0 : -1.0;
}

// The edges of the face towards the wall laid on the line through a and b.
int refit_wall_edges(gco_block *store, int row, int srev, int surface, const double a[3], const double b[3],
                     const face_data *faces, const edge_data *edges, vertex_data *verts, bool debug)
{
    double e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    if (util_normalise_vector(e) != 0)
        return -1;
    int result = 0;
    const std::vector<int> shared = pfix_shared_edges(faces[row], edges, srev, surface);
    // One failing edge does not stop the loop, so the remaining edges are still laid on the line.
    for (int r : shared)
        if (refit_srev_2xtype5_edge(store, srev, r, a, e, edges, verts) != 0) {
            if (debug)
                progress_info("Error in refix of srev 2xtype5 edge %d\n", edges[r].id);
            result = -1;
        }
    if (shared.empty()) {
        if (debug)
            progress_info("Error in location of srev 2xtype5 constraint edge\n");
        result = -1;
    }
    return result;
}

void foot_on_wall(const wall &w, const double X[3], double F[3])
{
    // n is a unit vector, so h is a signed distance. Turning n round also turns the sign of h, and
    // the foot stays the same.
    const double h = (X[0] - w.p[0]) * w.n[0] + (X[1] - w.p[1]) * w.n[1] + (X[2] - w.p[2]) * w.n[2];
    for (int k = 0; k < 3; k++)
        F[k] = X[k] - h * w.n[k];
}

// Two parallel planar walls facing each other: the straight fillet between
// them (a slot's end) has its axis on the plane midway and its radius half
// the gap. The axis is moved onto that plane (keeping its place along the
// walls), the generator carried with it and put at half the gap from it,
// and the two tangency edges laid on the walls' feet of the axis. 0, or -1
// (nothing changed) for walls that do not face each other.
int fix_parallel_walls(gco_block *store, int row, int srev, srevolution *s, const wall w[2], const face_data *faces,
                       const edge_data *edges, vertex_data *verts, bool debug)
{
    // The second wall's place along the first's normal: the gap, signed.
    const double h =
        (w[1].p[0] - w[0].p[0]) * w[0].n[0] + (w[1].p[1] - w[0].p[1]) * w[0].n[1] + (w[1].p[2] - w[0].p[2]) * w[0].n[2];
    if (!(std::fabs(h) > 1e-12)) {
        if (debug)
            progress_info("srev 2xtype5 parallel planes: no gap between the walls\n");
        return -1;
    }
    double A[2][3], a[3], An[2][3];
    if (sfil_axis(s, A[0], A[1], a) != 0)
        return -1;
    // The axis must lie between the walls: each wall's normal then points
    // away from the other or towards it alike, and the fillet fits the gap.
    for (int i = 0; i < 2; i++) {
        const double M =
            (A[i][0] - w[0].p[0]) * w[0].n[0] + (A[i][1] - w[0].p[1]) * w[0].n[1] + (A[i][2] - w[0].p[2]) * w[0].n[2];
        // M has the sign of h on the second wall's side of the first wall, and is smaller in size
        // short of the second wall. With h = 10, M = 4 passes, while M = -2 and M = 12 are
        // refused.
        if (M * h <= 0 || std::fabs(M) >= std::fabs(h)) {
            if (debug)
                progress_info("srev 2xtype5 parallel planes: axis not between the walls\n");
            return -1;
        }
        // With h = 10 and M = 4 the end moves by -(4 - 5) = 1 along the normal and sits 5 from
        // both walls. A normal pointing the other way gives h = -10 and M = -4, and the same
        // place.
        for (int k = 0; k < 3; k++)
            An[i][k] = A[i][k] - (M - 0.5 * h) * w[0].n[k];
        const double shift[3] = {An[i][0] - A[i][0], An[i][1] - A[i][1], An[i][2] - A[i][2]};
        info_shift(debug, "srev 2xtype5 parallel string axis shift:- ", shift, " \n");
    }
    double na[3] = {An[1][0] - An[0][0], An[1][1] - An[0][1], An[1][2] - An[0][2]};
    if (util_normalise_vector(na) != 0)
        return -1;
    string *g = static_cast<string *>(s->generator->curve);
    if (g->nsections < 1 || g->sections[0].npoints < 2)
        return -1;
    // Every generator point carried with the axis, then put at half the
    // gap from it, in the direction it had.
    const double radius = 0.5 * std::fabs(h);
    // The new points are collected here first, since a later point may still fail and return; the
    // generator must not be half rewritten by then.
    std::vector<double> moved(size_t(3 * g->sections[0].npoints));
    for (int j = 0; j < g->sections[0].npoints; j++) {
        const double *P = g->sections[0].points + 3 * j;
        double K[3], t = 0, F[3], tf = 0;
        // The outward direction is taken from the old axis, the starting foot K from the new one.
        // A point that was 4 from the axis, in a gap of 10, ends 5 from K in the direction it had.
        sfil_foot(A[0], a, P, F, &tf);
        sfil_foot(An[0], na, P, K, &t);
        double out[3] = {P[0] - F[0], P[1] - F[1], P[2] - F[2]};
        // The direction from the axis, without its part across the walls'
        // normal lost: only its length changes.
        if (util_normalise_vector(out) != 0)
            return -1;
        for (int k = 0; k < 3; k++)
            moved[size_t(3 * j + k)] = K[k] + radius * out[k];
    }
    sfil_set_axis(s, An[0], An[1]);
    for (size_t k = 0; k < moved.size(); k++)
        g->sections[0].points[k] = moved[k];
    // The cache belongs to the old axis and generator, so it is dropped once both are written.
    if (s->cache)
        free_srevolution_cache(&s->cache);
    int result = 0;
    for (int k = 0; k < 2; k++) {
        double feet[2][3];
        for (int i = 0; i < 2; i++)
            foot_on_wall(w[k], An[i], feet[i]);
        if (refit_wall_edges(store, row, srev, w[k].surface, feet[0], feet[1], faces, edges, verts, debug) != 0)
            result = -1;
    }
    return result;
}

}  // namespace

int fix_srev_2xtype5(gco_block *store, int row, constraint *table, int srev, const int *indices, const face_data *faces,
                     const edge_data *edges, vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const bool debug = vfix_debug();
    wall w[2];
    int ncyl = 0;
    for (int k = 0; k < 2; k++) {
        const constraint_entry &c = table[row].constraints[indices[k]];
        if (classify_wall(E, wall_surface(table, c), &w[k]) != 0)
            return -1;
        if (w[k].kind == WALL_NONE) {
            if (debug)
                progress_info("2xtype5 for unsupported surface types required\n");
            return -1;
        }
        ncyl += w[k].kind == WALL_CYLINDER;
    }
    // This comes before the generator check below because the plane and cylinder solver also
    // accepts a two-pole pcurve, which it turns into a string itself.
    if (ncyl == 1)
        return fix_srev_2xtype5b(store, row, table, srev, indices, faces, edges, verts);
    if (ncyl == 2) {
        if (debug)
            progress_info("2xtype5 for unsupported tcyl types required\n");
        return -1;
    }
    srevolution *s = sfil_srev(E, srev);
    if (!s || !s->generator || s->generator->type != 3 || !s->generator->curve) {
        if (debug)
            progress_info("srev-plane 2xtype 5 fix required for curve type %d\n",
                          s && s->generator ? s->generator->type : 0);
        return -1;
    }
    // 1 - c0 * c0 is the squared sine of the angle between the normals, so 1e-6 stands for about
    // 0.001 radian. The solution below divides by it, so near-parallel walls must leave here.
    const double c0 = dot(w[0].n, w[1].n);
    if (1 - c0 * c0 < 1e-6)
        return fix_parallel_walls(store, row, srev, s, w, faces, edges, verts, debug);
    const string *gen = static_cast<const string *>(s->generator->curve);
    double A[2][3], a[3], An[2][3];
    if (sfil_axis(s, A[0], A[1], a) != 0)
        return -1;
    for (int i = 0; i < 2; i++) {
        // Q, the distance from the axis end to the generator, is the radius to be reached from
        // both walls. Each end is solved by itself, so the two radii may differ.
        double foot[3], t = 0, Q = 0;
        if (project_point_to_string(gen, A[i], foot, &t, &Q) != 0)
            return -1;
        const double M =
            (A[i][0] - w[0].p[0]) * w[0].n[0] + (A[i][1] - w[0].p[1]) * w[0].n[1] + (A[i][2] - w[0].p[2]) * w[0].n[2];
        const double I =
            (A[i][0] - w[1].p[0]) * w[1].n[0] + (A[i][1] - w[1].p[1]) * w[1].n[1] + (A[i][2] - w[1].p[2]) * w[1].n[2];
        // N and O hold the side of each wall the end lies on, so the solved position stays on that
        // side whichever way the normals point.
        const double N = sign_of(M), O = sign_of(I);
        const double c = std::fmin(O * N * c0, 1.0);
        // Parallel walls leave no single place at the radius from both.
        if (1 - c * c < 1e-6) {
            if (debug)
                progress_info("srev 2xtype5 parallel planes required\n");
            return -1;
        }
        // alpha and beta solve M + alpha + c0 * beta = N * Q and I + c0 * alpha + beta = O * Q,
        // the signed distances after a move along both normals. For c0 = 0.5, M = 1, I = 2 and Q =
        // 3, alpha = (2 - 0.5) / 0.75 = 2 and beta = (1 - 1) / 0.75 = 0, and both distances become
        // 3.
        const double alpha = ((N * Q - M) - c0 * (O * Q - I)) / (1 - c * c);
        const double beta = ((O * Q - I) - c0 * (N * Q - M)) / (1 - c * c);
        for (int k = 0; k < 3; k++)
            An[i][k] = A[i][k] + alpha * w[0].n[k] + beta * w[1].n[k];
        const double shift[3] = {An[i][0] - A[i][0], An[i][1] - A[i][1], An[i][2] - A[i][2]};
        info_shift(debug, "srev 2xtype5 string axis shift:- ", shift, " \n");
    }
    sfil_set_axis(s, An[0], An[1]);
    double feet[2][2][3];  // [wall][axis point]
    for (int k = 0; k < 2; k++)
        for (int i = 0; i < 2; i++)
            foot_on_wall(w[k], An[i], feet[k][i]);
    // The generator carried along with its axis.
    double na[3] = {An[1][0] - An[0][0], An[1][1] - An[0][1], An[1][2] - An[0][2]};
    const double len2 = dot(na, na);
    string *g = static_cast<string *>(s->generator->curve);
    if (g->nsections > 0 && len2 > 0)
        for (int j = 0; j < g->sections[0].npoints; j++) {
            double *P = g->sections[0].points + 3 * j;
            const double d[3] = {P[0] - An[0][0], P[1] - An[0][1], P[2] - An[0][2]};
            // t is the point's place along the new axis, 0 at the first end and 1 at the second.
            // The two end shifts are blended by it: a point at t = 0.25 takes three quarters of
            // the first and one quarter of the second.
            const double t = dot(d, na) / len2;
            for (int k = 0; k < 3; k++)
                P[k] += (1 - t) * (An[0][k] - A[0][k]) + t * (An[1][k] - A[1][k]);
        }
    if (s->cache)
        free_srevolution_cache(&s->cache);
    int result = 0;
    for (int k = 0; k < 2; k++)
        if (refit_wall_edges(store, row, srev, w[k].surface, feet[k][0], feet[k][1], faces, edges, verts, debug) != 0)
            result = -1;
    return result;
}

int fix_srev_2xtype5b(gco_block *store, int row, constraint *table, int srev, const int *indices,
                      const face_data *faces, const edge_data *edges, vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const bool debug = vfix_debug();
    srevolution *s = sfil_srev(E, srev);
    // A two-pole pcurve becomes a string in the record here and stays one even if a later test
    // returns -1; the line it describes is unchanged.
    if (!s || !straight_generator(s))
        return -1;
    wall w[2];
    for (int k = 0; k < 2; k++)
        if (classify_wall(E, wall_surface(table, table[row].constraints[indices[k]]), &w[k]) != 0)
            return -1;
    // pl is the planar wall's position in w, and -1 means the pair is not one plane and one
    // cylinder. The casts to tcylinder and conic below depend on this test.
    const int pl = w[0].kind == WALL_PLANE && w[1].kind == WALL_CYLINDER   ? 0
                   : w[1].kind == WALL_PLANE && w[0].kind == WALL_CYLINDER ? 1
                                                                           : -1;
    if (pl < 0)
        return -1;
    const int cy = 1 - pl;
    // value2 of the cylinder's constraint is used as the contact angle in the arc's own x, y
    // frame, and r is the radial direction there. The contact line on the cylinder is thus given,
    // and the fillet's axis has to move to suit it.
    const double theta = table[row].constraints[indices[cy]].value2;
    const tcylinder *tc = static_cast<const tcylinder *>(E[w[cy].surface].entity);
    const conic *arc = static_cast<const conic *>(tc->generator->curve);
    double C[3], x[3], y[3], z[3], Dd[6];
    sfil_conic_frame(arc, C, x, y, z);
    const double R = arc->hmajor;
    if (!tc->directrix || tc->directrix->type != 3 ||
        get_first_two_points(static_cast<const string *>(tc->directrix->curve), Dd) != 0)
        return -1;
    double D[3] = {Dd[3] - Dd[0], Dd[4] - Dd[1], Dd[5] - Dd[2]};
    if (util_normalise_vector(D) != 0)
        return -1;
    double r[3];
    for (int k = 0; k < 3; k++)
        r[k] = std::cos(theta) * x[k] + std::sin(theta) * y[k];
    const double *n = w[pl].n, *p = w[pl].p;
    double A[2][3], a[3], An[2][3], T[2][3];
    if (sfil_axis(s, A[0], A[1], a) != 0)
        return -1;
    double total = 0;
    for (int i = 0; i < 2; i++) {
        double F[3], t = 0;
        // The axis end is dropped onto the cylinder's centre line, and going out by R along r
        // gives T, the contact point level with that end.
        sfil_foot(C, D, A[i], F, &t);
        for (int k = 0; k < 3; k++)
            T[i][k] = F[k] + r[k] * R;
        const double tr[3] = {T[i][0] - A[i][0], T[i][1] - A[i][1], T[i][2] - A[i][2]};
        // U is 1 when the axis end lies beyond T along r, outside the cylinder, and -1 otherwise.
        // V is the side of the plane T lies on. The solution keeps both.
        const double U = dot(tr, r) < 0 ? 1.0 : -1.0;
        const double d = (T[i][0] - p[0]) * n[0] + (T[i][1] - p[1]) * n[1] + (T[i][2] - p[2]) * n[2];
        const double V = d > 0 ? 1.0 : -1.0;
        const double den = 1 - U * V * dot(n, r);
        // The cylinder's normal along the plane's leaves no point at equal
        // distance from both.
        if (!(std::fabs(den) > 1e-12))
            return -1;
        // A move of rho from T along U * r changes the plane distance d by U * rho * dot(n, r);
        // setting the result to V * rho gives rho = |d| / den. With U = V = 1, d = 3 and dot(n, r)
        // = -0.5, den is 1.5 and rho is 2, and the new axis end is 2 from T and 3 - 1 = 2 from the
        // plane.
        const double sd = U * std::fabs(d) / den;
        for (int k = 0; k < 3; k++) {
            An[i][k] = T[i][k] + r[k] * sd;
            total += std::fabs(An[i][k] - A[i][k]);
        }
    }
    // The generator's ends about the new axis, at its distance from the
    // plane: the fillet then touches both walls.
    const string *gs = static_cast<const string *>(s->generator->curve);
    double G[6], na[3] = {An[1][0] - An[0][0], An[1][1] - An[0][1], An[1][2] - An[0][2]};
    if (get_first_two_points(gs, G) != 0 || util_normalise_vector(na) != 0)
        return -1;
    double Gn[2][3], Mp[2][3], gtotal = 0;
    for (int l = 0; l < 2; l++) {
        double K[3], t = 0;
        sfil_foot(An[0], na, G + 3 * l, K, &t);
        const double rho = dist(G + 3 * l, K);
        if (!(rho > 1e-12))
            return -1;
        // Vl is the signed distance of the foot K from the plane, and scaling the offset by |Vl| /
        // rho makes that distance the radius: rho = 4 and Vl = 2 halve the offset. Mp, the foot of
        // K on the plane, is a contact point for the planar wall's edge.
        const double Vl = (K[0] - p[0]) * n[0] + (K[1] - p[1]) * n[1] + (K[2] - p[2]) * n[2];
        for (int k = 0; k < 3; k++) {
            Mp[l][k] = K[k] - Vl * n[k];
            Gn[l][k] = K[k] + (G[3 * l + k] - K[k]) * std::fabs(Vl) / rho;
            gtotal += std::fabs(Gn[l][k] - G[3 * l + k]);
        }
    }
    // total and gtotal decide on nothing but the log lines; smaller moves are still written below.
    if (total > 1e-5)
        for (int i = 0; i < 2; i++) {
            const double shift[3] = {An[i][0] - A[i][0], An[i][1] - A[i][1], An[i][2] - A[i][2]};
            info_shift(debug, "srev 2xtype5 b string axis shift:- ", shift, "\n");
        }
    if (gtotal > 1e-5)
        for (int l = 0; l < 2; l++) {
            const double shift[3] = {Gn[l][0] - G[3 * l], Gn[l][1] - G[3 * l + 1], Gn[l][2] - G[3 * l + 2]};
            info_shift(debug, "srev 2xtype5 b string generator shift:- ", shift, "\n");
        }
    sfil_set_axis(s, An[0], An[1]);
    double *gp = static_cast<string *>(s->generator->curve)->sections[0].points;
    // A two-point string has last = 1, so the writes go to offsets 0 to 2 and 3 to 5, the points G
    // was read from.
    const int last = static_cast<string *>(s->generator->curve)->sections[0].npoints - 1;
    for (int k = 0; k < 3; k++) {
        gp[k] = Gn[0][k];
        gp[3 * last + k] = Gn[1][k];
    }
    if (s->cache)
        free_srevolution_cache(&s->cache);
    int result = 0;
    // The planar edge is laid through the feet at the generator ends, the cylinder edge through
    // the contact points at the axis ends.
    if (refit_wall_edges(store, row, srev, w[pl].surface, Mp[0], Mp[1], faces, edges, verts, debug) != 0)
        result = -1;
    if (refit_wall_edges(store, row, srev, w[cy].surface, T[0], T[1], faces, edges, verts, debug) != 0)
        result = -1;
    return result;
}

int refit_srev_2xtype5_edge(gco_block *store, int, int edge_row, const double p[3], const double e[3],
                            const edge_data *edges, vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const edge_data &ed = edges[edge_row];
    if (vfix_entity_type(E, store->num_ents, ed.id) != EDGE)
        return -1;
    const int c = static_cast<const edge *>(E[ed.id].entity)->curvid;
    const bool debug = vfix_debug();
    // Moves a point to its foot on the line through p along e. Pcurve poles are relative to an
    // origin, which is added for the projection and taken off again; vertices and string points
    // pass zero.
    auto onto = [&](double *X, const double *origin) {
        double Pa[3], F[3], t = 0;
        for (int k = 0; k < 3; k++)
            Pa[k] = X[k] + origin[k];
        sfil_foot(p, e, Pa, F, &t);
        for (int k = 0; k < 3; k++)
            X[k] = F[k] - origin[k];
    };
    const double zero[3] = {0, 0, 0};
    for (int i = 0; i < 2; i++) {
        if (ed.vrow[i] < 0)
            continue;
        vertex_data &v = verts[ed.vrow[i]];
        // A vertex that is already bound is reported in debug mode but still moved and bound
        // again, so the last refit decides.
        if (v.ctype != 0 && debug)
            progress_debug("Vertex already set %d\n", v.ccurve1);
        double *V = vfix_vertex_org(E, store->num_ents, v.id);
        if (!V)
            return -1;
        const double was[3] = {V[0], V[1], V[2]};
        onto(V, zero);
        if (debug) {
            progress_debug("srev 2xtype5 vertex %d shift ", v.id);
            for (int k = 0; k < 3; k++)
                progress_debug(" %-.8f", V[k] - was[k]);
            progress_debug(" \n");
        }
        v.ctype = 1;
        v.ccurve1 = c;
        v.cparam1 = i;
    }
    if (debug)
        progress_debug("srev 2xtype5 curve %d fix\n", c);
    // Putting the points or poles on one line makes the curve straight and keeps their number. The
    // vertices have already been moved when another curve type gives -1.
    switch (vfix_entity_type(E, store->num_ents, c)) {
    case STRING: {
        string *s = static_cast<string *>(E[c].entity);
        if (s->nsections < 1)
            return -1;
        for (int j = 0; j < s->sections[0].npoints; j++)
            onto(s->sections[0].points + 3 * j, zero);
        return 0;
    }
    case PCURVE: {
        pcurve *pc = static_cast<pcurve *>(E[c].entity);
        // The stride is 4 but three doubles are changed, so the fourth value of each pole stays as
        // it was.
        for (int j = 0; j < pc->npoints; j++)
            onto(pc->points + 4 * j, pc->origin);
        free_pcurve_cache(&pc->cache);
        return 0;
    }
    default:
        return -1;
    }
}

int report_missing_srev_constraint(gco_block *store, int row, constraint *table, int srev, int index,
                                   const face_data *faces, const edge_data *edges)
{
    gco_data *E = store->gco_data;
    const int other = wall_surface(table, table[row].constraints[index]);
    // Reads the tables and changes nothing; the lines are not tied to the debug flag here, so the
    // caller decides when they appear.
    for (int r : pfix_shared_edges(faces[row], edges, srev, other)) {
        const edge *er = static_cast<const edge *>(E[edges[r].id].entity);
        progress_info("Missing contraint for surfaces %d %d, face %d, edge %d, curve %d\n", srev, other, row,
                      edges[r].id, er->curvid);
        progress_info("                      vertices %d %d\n", er->vertid[0], er->vertid[1]);
    }
    return 0;
}

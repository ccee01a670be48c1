// The fix of a torus-like blend against its cylinder-like neighbours.
#include "brep/fix_solvers/srev_fillet_type11.h"

#include "brep/fix_passes/plane_fix_geometry.h"
#include "brep/fix_solvers/srev_fillet_edges.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A point moved by a squared length beyond kShiftMm2 (mm^2, taken into
// model units squared: 1e-8 mm) is traced.
constexpr double kShiftMm2 = 1e-16;

// Gives -1 for a negative id and for an entry without a header or record, so callers can compare
// the result with an entity type straight away. Only the lower bound is tested: an id must lie
// below the store's entry count.
int kind_of(gco_data *E, int id)
{
    return id >= 0 && E[id].header && E[id].entity ? E[id].header->entity_type : -1;
}

// Stricter than the type test fix_srev_type11 uses when it gathers the block: a cylinder whose
// generator is not a conic can be gathered there, but axis_line then refuses it and the fix ends
// with -1.
bool conic_tcyl(gco_data *E, int id)
{
    if (kind_of(E, id) != TCYLINDER)
        return false;
    const tcylinder *t = static_cast<const tcylinder *>(E[id].entity);
    return t->generator && t->generator->type == 2 && t->generator->curve;
}

// The axis line of a block surface (or of a coaxial cylinder). 0, or -1.
int axis_line(gco_data *E, int id, double P[3], double d[3])
{
    if (!conic_tcyl(E, id) && !sfil_straight_srev(E, id))
        return -1;
    // Radius and cone flag are filled by sfil_block_line and dropped; the type 11 cases work from
    // the axis line alone.
    double radius = 0;
    int cone = 0;
    return sfil_block_line(E, id, 0, P, d, &radius, &cone) == 0 ? 0 : -1;
}

// Keeps the order of first finding. That order matters later: it decides which block surface
// places the arc and which out point belongs to which surface.
void add_once(std::vector<int> &list, int id)
{
    if (std::find(list.begin(), list.end(), id) == list.end())
        list.push_back(id);
}

// The own axis points moved onto the line (F, unit dir), shifts written
// with the label.
void move_axis_onto(srevolution *own, const double A[2][3], const double F[3], const double dir[3], const char *label)
{
    double B[2][3], t = 0;
    for (int i = 0; i < 2; i++) {
        // Each axis point goes to its own foot on the new line, so the axis moves no further than
        // it has to.
        sfil_foot(F, dir, A[i], B[i], &t);
        const double shift[3] = {B[i][0] - A[i][0], B[i][1] - A[i][1], B[i][2] - A[i][2]};
        if (dot(shift, shift) > vfix_mm2(kShiftMm2))
            progress_info("%s string pt %d shift %.9f %.9f %.9f\n", label, i, shift[0], shift[1], shift[2]);
    }
    // A still holds the old points after this, which is why the callers read the axis again before
    // they place the arc.
    sfil_set_axis(own, B[0], B[1]);
}

int read_axis(srevolution *own, double A[2][3], double a[3])
{
    return sfil_axis(own, A[0], A[1], a);
}

}  // namespace

int refit_srev_type11_arc(conic *arc, const double P[3], const double a[3], const double Q[3], const double b[3],
                          double out[3])
{
    double C[3], x[3], y[3], z[3], F[3], Cp[3], G[3], H[3], t = 0;
    sfil_conic_frame(arc, C, x, y, z);
    // F is the axis point level with Q, and G is the arc's centre slid along the axis to that same
    // level, its distance from the axis kept.
    sfil_foot(P, a, Q, F, &t);
    sfil_foot(P, a, C, Cp, &t);
    for (int k = 0; k < 3; k++)
        G[k] = C[k] + F[k] - Cp[k];
    // H is the point of the block line nearest to F; its distance from F is the radius at which
    // the arc's centre has to circle the axis.
    sfil_foot(Q, b, F, H, &t);
    const double gf = dist(G, F);
    // A centre on the axis gives no ray to put it on.
    if (!(gf > 1e-12))
        return -1;
    double N[3];
    // The centre stays on its ray from F and only its distance changes. With G 5 from the axis and
    // H 4 from it, f is 0.8 and N lies 4 from F on the side where the arc already was.
    const double f = dist(H, F) / gf;
    for (int k = 0; k < 3; k++)
        N[k] = F[k] + (G[k] - F[k]) * f;
    const double shift[3] = {N[0] - G[0], N[1] - G[1], N[2] - G[2]};
    if (dot(shift, shift) > vfix_mm2(kShiftMm2))
        progress_info("Srev type 11 conic shift %.9f %.9f %.9f\n", shift[0], shift[1], shift[2]);
    // The new normal is the old one less its part along P to N, so the conic's plane passes
    // through P; x is then squared to that normal. A centre on P, or a normal along v, leaves no
    // such frame and gives -1.
    const double v[3] = {N[0] - P[0], N[1] - P[1], N[2] - P[2]};
    double h[3], nz[3], ny[3], nx[3];
    if (util_unit_cross_product(v, z, h, 1e-6) != 0 || util_unit_cross_product(h, v, nz, 1e-6) != 0 ||
        util_unit_cross_product(nz, x, ny, 1e-6) != 0 || util_unit_cross_product(ny, nz, nx, 1e-6) != 0)
        return -1;
    const bool debug = vfix_debug();
    if (debug) {
        progress_debug("Srev type 11 original conic \n");
        print_conic(arc);
    }
    // First write to the arc: every failure exit lies above, so a refused refit leaves the conic
    // as it was.
    sfil_set_conic(arc, N, nx, ny);
    if (debug) {
        progress_debug("Srev type 11 modded conic \n");
        print_conic(arc);
    }
    for (int k = 0; k < 3; k++)
        out[k] = H[k];
    return 0;
}

// One block surface and no coaxial cylinder. The axis is turned by the least amount that makes it
// square to the block line, pivoting about its point nearest B, and the arc is then refitted about
// it.
int fix_srev_type11a(gco_block *store, int srev, int block, double out[3][3])
{
    gco_data *E = store->gco_data;
    srevolution *own = sfil_srev(E, srev);
    conic *arc = sfil_arc_generator(E, srev);
    double A[2][3], a[3], B[3], b[3], n[3], an[3];
    // an is (b x a) x b, the axis direction less its part along b. For b = (0,0,1) and a =
    // (0.6,0,0.8) it is (1,0,0). An axis parallel to the block line has no such direction and is
    // refused before anything is changed.
    if (!arc || read_axis(own, A, a) != 0 || axis_line(E, block, B, b) != 0 ||
        util_unit_cross_product(b, a, n, 1e-6) != 0 || util_unit_cross_product(n, b, an, 1e-6) != 0)
        return -1;
    double F[3], foot[3], t = 0, dist = 0;
    if (project_point_to_string(own->axis, B, foot, &t, &dist) != 0)
        return -1;
    for (int k = 0; k < 3; k++)
        F[k] = foot[k];
    move_axis_onto(own, A, F, an, "Srev type 11");
    // The cache was built for the old axis, so it is dropped as soon as the axis has moved.
    if (own->cache)
        free_srevolution_cache(&own->cache);
    // The arc is placed about the axis as it now lies.
    if (read_axis(own, A, a) != 0)
        return -1;
    return refit_srev_type11_arc(arc, A[0], an, B, b, out[0]);
}

int fix_srev_type11b(gco_block *store, int srev, int block0, int block1, double out[3][3])
{
    gco_data *E = store->gco_data;
    double B0[3], b0[3], B1[3], b1[3], t = 0;
    if (axis_line(E, block0, B0, b0) != 0 || axis_line(E, block1, B1, b1) != 0)
        return -1;
    srevolution *own = sfil_srev(E, srev);
    // The absolute value lets opposite directions count as parallel too. Such lines have no single
    // meeting point, so they must be handled before the intersection below.
    if (std::fabs(std::fabs(dot(b0, b1)) - 1) < 1e-5) {
        // Parallel block axes: the first one decides; the second's circle
        // lies level with the new axis.
        if (fix_srev_type11a(store, srev, block0, out) != 0)
            return -1;
        double A[2][3], a[3], foot[3];
        if (read_axis(own, A, a) != 0)
            return -1;
        sfil_foot(A[0], a, B1, foot, &t);
        sfil_foot(B1, b1, foot, out[1], &t);
        return 0;
    }
    conic *arc = sfil_arc_generator(E, srev);
    double X[3], t1 = 0, t2 = 0;
    // The lines have to meet, since the bisector is drawn through their common point X; skew block
    // axes end here with nothing changed.
    if (!arc || util_intersect_lines_3d(B0, b0, B1, b1, &t1, &t2, X) != 1)
        return -1;
    double n[3], L[3];
    const double sum[3] = {b0[0] + b1[0], b0[1] + b1[1], b0[2] + b1[2]};
    // L lies in the plane of both lines, along b1 - b0, and bisects them. For b0 = (1,0,0) and b1
    // = (0,1,0) it is (-1,1,0) scaled to unit length, and X + (-1,1,0) is 1 from either line.
    // Reversing one direction would select the other bisector.
    if (util_unit_cross_product(b0, b1, n, 1e-6) != 0 || util_unit_cross_product(n, sum, L, 1e-6) != 0)
        return -1;
    double A[2][3], a[3];
    if (read_axis(own, A, a) != 0)
        return -1;
    // A cross product's sign depends on the order of the blocks; n is turned to the blend axis's
    // own sense so that the axis is not reversed.
    if (dot(n, a) < 0)
        for (double &w : n)
            w = -w;
    double foot[3], M[3], dist = 0;
    if (project_point_to_string(own->axis, B0, foot, &t, &dist) != 0)
        return -1;
    // M is the bisector point nearest the old axis. An axis through M along n is square to both
    // block lines and equally far from them, so an arc placed from block0 suits block1 as well.
    sfil_foot(X, L, foot, M, &t);
    move_axis_onto(own, A, M, n, "Srev type 11");
    if (own->cache)
        free_srevolution_cache(&own->cache);
    if (read_axis(own, A, a) != 0 || refit_srev_type11_arc(arc, A[0], n, B0, b0, out[0]) != 0)
        return -1;
    sfil_foot(A[0], n, B1, foot, &t);
    sfil_foot(B1, b1, foot, out[1], &t);
    return 0;
}

// The coaxial cylinder fixes the axis completely, so it is not squared to the block line as in
// case a. A block line that is not square to it is only traced, and only under the debug switch.
int fix_srev_type11c(gco_block *store, int srev, int block, int coaxial, double out[3][3])
{
    gco_data *E = store->gco_data;
    double B[3], b[3], C6[3], d6[3];
    if (!conic_tcyl(E, coaxial) || axis_line(E, block, B, b) != 0 || axis_line(E, coaxial, C6, d6) != 0)
        return -1;
    if (vfix_debug() && std::fabs(dot(b, d6)) > 1e-8)
        progress_debug("Error in type 11c vector relationship - dot %.9f\n", dot(b, d6));
    srevolution *own = sfil_srev(E, srev);
    conic *arc = sfil_arc_generator(E, srev);
    double A[2][3], a[3];
    if (!arc || read_axis(own, A, a) != 0)
        return -1;
    move_axis_onto(own, A, C6, d6, "Srev type 11c");
    if (own->cache)
        free_srevolution_cache(&own->cache);
    if (read_axis(own, A, a) != 0 || refit_srev_type11_arc(arc, A[0], a, B, b, out[0]) != 0)
        return -1;
    // The coaxial cylinder's edge takes the same point as the block's, as both circles are placed
    // at that level.
    for (int k = 0; k < 3; k++)
        out[1][k] = out[0][k];
    return 0;
}

int fix_srev_type11d(gco_block *store, int srev, const int block[2], int coaxial, double out[3][3])
{
    gco_data *E = store->gco_data;
    double C6[3], d6[3];
    srevolution *own = sfil_srev(E, srev);
    conic *arc = sfil_arc_generator(E, srev);
    double A[2][3], a[3];
    if (!conic_tcyl(E, coaxial) || axis_line(E, coaxial, C6, d6) != 0 || !arc || read_axis(own, A, a) != 0)
        return -1;
    move_axis_onto(own, A, C6, d6, "Srev type 11d");
    if (own->cache)
        free_srevolution_cache(&own->cache);
    if (read_axis(own, A, a) != 0)
        return -1;
    double B[2][3], b[2][3], e[2], t = 0;
    for (int i = 0; i < 2; i++) {
        if (axis_line(E, block[i], B[i], b[i]) != 0)
            return -1;
        if (vfix_debug() && std::fabs(dot(b[i], d6)) > 1e-8)
            progress_debug("Error in type 11d vector relationship - dot %.9f\n", dot(b[i], d6));
        double F[3];
        sfil_foot(A[0], a, B[i], F, &t);
        const double w[3] = {F[0] - B[i][0], F[1] - B[i][1], F[2] - B[i][2]}, along = dot(w, b[i]);
        // Squared distance from the axis point to the block line, by Pythagoras: w = (3,4,0) with
        // b = (0,1,0) gives 25 - 16 = 9. The two values are only compared in the trace; unequal
        // ones do not stop the fix.
        e[i] = dot(w, w) - along * along;
    }
    if (vfix_debug() && std::fabs(e[0] - e[1]) > 1e-10)
        progress_debug("srev type 11d centre offsets %.9f %.9f\n", e[0], e[1]);
    // The second block surface places the arc here, unlike case b, where the first one does.
    if (refit_srev_type11_arc(arc, A[0], a, B[1], b[1], out[1]) != 0)
        return -1;
    // out[2] is a point on the axis itself, for the coaxial cylinder's edge, and also the start
    // for finding the first block's foot.
    sfil_foot(A[0], a, B[0], out[2], &t);
    sfil_foot(B[0], b[0], out[2], out[0], &t);
    return 0;
}

// Works in three stages: gather the block and coaxial surfaces, let the matching case move the
// axis and arc, then rebuild the face's edges from the points in out. Edges come last because they
// follow the moved surface.
int fix_srev_type11(gco_block *store, int row, constraint *table, int srev, int count, const int *indices,
                    const face_data *faces, const edge_data *edges, vertex_data *verts, double fix_tol)
{
    gco_data *E = store->gco_data;
    std::vector<int> block, coaxial;
    auto add_block = [&](int id) {
        if (kind_of(E, id) == TCYLINDER || sfil_straight_srev(E, id))
            add_once(block, id);
    };
    const constraint &r = table[row];
    for (int n = 0; n < count; n++) {
        const constraint_entry &c = r.constraints[indices[n]];
        const int other = c.face_id >= 0 ? table[c.face_id].gco_id : c.gco_id;
        if (c.type == 5 || c.type == 11) {
            add_block(other);
        } else if ((c.type == 1 || c.type == 2 || c.type == 3) && c.face_id >= 0) {
            // A neighbour joined by type 1, 2 or 3 is not a block surface itself, but the surfaces
            // its own type 11 constraints name are taken in, one step away and no further.
            const constraint &o = table[c.face_id];
            for (int i = 0; i < o.nconstraint; i++)
                if (o.constraints[i].type == 11)
                    add_block(o.constraints[i].face_id >= 0 ? table[o.constraints[i].face_id].gco_id
                                                            : o.constraints[i].gco_id);
        } else if (c.type == 6 && kind_of(E, other) == TCYLINDER) {
            add_once(coaxial, other);
        }
    }
    const int e = static_cast<int>(block.size());
    if (e != 1 && e != 2) {
        progress_error("Error %d in fillet block set for type 11 constraint\n", e);
        return -1;
    }
    if (coaxial.size() >= 2) {
        progress_error("Error %d in fillet block set for type 6 constraint\n", static_cast<int>(coaxial.size()));
        return -1;
    }
    if (!sfil_arc_generator(E, srev))
        return -1;
    double out[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    int got = 0;
    if (e == 1)
        got = coaxial.empty() ? fix_srev_type11a(store, srev, block[0], out)
                              : fix_srev_type11c(store, srev, block[0], coaxial[0], out);
    else
        got = coaxial.empty() ? fix_srev_type11b(store, srev, block[0], block[1], out)
                              : fix_srev_type11d(store, srev, block.data(), coaxial[0], out);
    if (got != 0) {
        if (e == 2 && coaxial.empty())
            progress_error("Error in type11b constraint processing of srev %d to %d & %d\n", srev, block[0], block[1]);
        else
            progress_error("Error in type11a constraint processing of srev %d to %d\n", srev, block[0]);
        return -1;
    }
    // Same order as the cases fill out, so listed[k] and out[k] belong together; with two blocks
    // and a coaxial cylinder that is out[0], out[1] and out[2].
    std::vector<int> listed = block;
    if (!coaxial.empty())
        listed.push_back(coaxial[0]);
    std::vector<int> done;
    int result = 0;
    for (size_t k = 0; k < listed.size(); k++) {
        const std::vector<int> shared = pfix_shared_edges(faces[row], edges, srev, listed[k]);
        for (int r2 : shared) {
            const edge *er = static_cast<const edge *>(E[edges[r2].id].entity);
            progress_info("srev type11 required curve %d\n", er->curvid);
            progress_info("srev type11 vertices %d %d\n", er->vertid[0], er->vertid[1]);
            if (refit_srev_type10_11_edge(store, listed[k], r2, out[k], edges, verts) != 0) {
                progress_error("Error in refix of srev type11 edge %d\n", edges[r2].id);
                result = -1;
            }
            // Marked even when its refit failed, so the loop below does not rebuild it by the
            // other method.
            done.push_back(r2);
        }
        if (shared.empty()) {
            progress_error("Error in location of srev type11 constraint edge\n");
            result = -1;
        }
    }
    // The edges left over border none of the listed surfaces. A failure here or above is
    // remembered in result while the remaining edges are still rebuilt.
    const face_data &f = faces[row];
    for (int k = 0; k < f.nedges; k++) {
        const int r2 = f.edge_rows[k];
        if (r2 < 0 || std::find(done.begin(), done.end(), r2) != done.end())
            continue;
        if (refit_srev_type11v6_edge(store, r2, edges, verts, fix_tol) != 0) {
            progress_error("Error in refix of srev type11 edge %d\n", edges[r2].id);
            result = -1;
        }
    }
    return result;
}

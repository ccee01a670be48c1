// The fillet-block fix of a blend surface of revolution.
#include "brep/fix_solvers/srev_fillet_type10.h"

#include "brep/fix_passes/plane_fix_geometry.h"
#include "brep/fix_solvers/srev_fillet_edges.h"
#include "brep/fix_solvers/srev_parallel_fixes.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/swept_surface_eval.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <vector>

namespace {

// Lengths in millimetres, taken into model units where they are used: a
// point moved by less than kShiftMm stays (and is not traced); the touching
// search's feet converge to kFootMm, and a point nearer its foot than that
// gives no direction.
constexpr double kShiftMm = 1e-8;
constexpr double kFootMm = 1e-7;

// A surface that can stand in a fillet block: a tcyl or a straight srev.
bool block_kind(gco_data *E, int id)
{
    return sfil_straight_srev(E, id) ||
           (id >= 0 && E[id].header && E[id].entity && E[id].header->entity_type == TCYLINDER);
}

// Keeps the order in which surfaces are first reached and holds each once, so a surface met both
// directly and through a coaxial neighbour counts once. The order matters later: the first entry
// gives the line on which a lone or failed centre search drops its foot, and from which line
// crossings are sought.
void add_block(gco_data *E, int id, std::vector<int> &block)
{
    if (block_kind(E, id))
        for (int b : block)
            if (b == id)
                return;
    if (block_kind(E, id))
        block.push_back(id);
}

// The surface of the row a constraint names.
int neighbour_surface(const constraint *table, const constraint_entry &c)
{
    // An entry with a non-negative face_id points at another row of the table, whose surface is
    // taken; otherwise the entry carries the surface id itself.
    return c.face_id >= 0 ? table[c.face_id].gco_id : c.gco_id;
}

// Meridian coordinates of X about the line (P, unit d): radius, height.
void meridian(const double P[3], const double d[3], const double X[3], double *rho, double *zeta)
{
    double F[3];
    sfil_foot(P, d, X, F, zeta);
    *rho = dist(X, F);
}

// Called after a change to the arc or the axis, so that cached data made from the old placement is
// not used again. An entry that is no srev, or has no cache, is left alone.
void drop_cache(gco_data *E, int srev)
{
    srevolution *s = sfil_srev(E, srev);
    if (s && s->cache)
        free_srevolution_cache(&s->cache);
}

}  // namespace

// Handles the mirrored case: this row holds the straight generator and its neighbour the arc. The
// constraint is stored on both rows, so both entries must turn from 10 to 4 together, and before
// fix_srev_type4 reads the table. Without a matching entry on the neighbour nothing is changed and
// -1 is returned. Once changed, the entries stay type 4 whatever fix_srev_type4 returns.
int convert_srev_type10_to_type4(gco_block *store, int row, constraint *table, int srev, int count, const int *indices,
                                 const face_data *faces, const edge_data *edges, vertex_data *verts)
{
    gco_data *E = store->gco_data;
    if (count != 1 || !indices || table[row].constraints[indices[0]].type != 10 || !sfil_straight_srev(E, srev))
        return -1;
    constraint_entry &c = table[row].constraints[indices[0]];
    if (c.face_id < 0 || !sfil_arc_generator(E, table[c.face_id].gco_id))
        return -1;
    constraint &other = table[c.face_id];
    for (int i = 0; i < other.nconstraint; i++)
        if (other.constraints[i].type == 10 && other.constraints[i].face_id == row) {
            other.constraints[i].type = 4;
            c.type = 4;
            return fix_srev_type4(store, row, table, srev, indices[0], faces, edges, verts);
        }
    return -1;
}

// Uses the one freedom a single block line leaves, sliding the centre along it. P enters as a
// point on that line and is moved along the unit a until a sphere of radius R about it touches the
// fourth surface at the corner opposite the block edge. Returns 1 with P, the vertex and its
// binding updated, or 0 with all of them untouched, which is no error: the caller then goes on
// with its own P.
int fix_srev_type10_single(gco_block *store, int row, int srev, int block, double R, const double a[3], double P[3],
                           const face_data *faces, const edge_data *edges, vertex_data *verts, int *vertex)
{
    gco_data *E = store->gco_data;
    const face_data &f = faces[row];
    if (f.nedges != 3)
        return 0;
    int found = -1;
    for (int k = 0; k < 3 && found < 0; k++) {
        const edge_data &e = edges[f.edge_rows[k]];
        if (e.surf1 == block || e.surf2 == block)
            found = k;
    }
    if (found < 0)
        return 0;
    // fe is the edge towards the block and oe one of the other two. In a three-sided face the end
    // of oe that is not on fe is the corner facing the block edge, and that is the vertex t sought
    // here.
    const edge_data &fe = edges[f.edge_rows[found]];
    const edge_data &oe = edges[f.edge_rows[found == 0 ? 1 : 0]];
    int t = -1;
    for (int i = 0; i < 2 && t < 0; i++)
        if (oe.vrow[i] >= 0 && oe.vrow[i] != fe.vrow[0] && oe.vrow[i] != fe.vrow[1])
            t = oe.vrow[i];
    // The corner must meet exactly four surfaces, three belonging to this face and one beyond it,
    // and must not be bound yet (ctype 0), so that an earlier binding is not overwritten.
    if (t < 0 || verts[t].nsurf != 4 || verts[t].ctype != 0)
        return 0;
    // The face's surfaces: its own and those across its two other edges.
    std::vector<int> own = {srev};
    for (int k = 0; k < 3; k++) {
        if (k == found)
            continue;
        const edge_data &e = edges[f.edge_rows[k]];
        const int other = e.surf1 == srev ? e.surf2 : e.surf1;
        bool known = false;
        for (int s : own)
            known = known || s == other;
        if (!known)
            own.push_back(other);
    }
    if (own.size() != 3)
        return 0;
    vertex_data &v = verts[t];
    // B is the vertex's recorded distance to the blend, D its distance to C, the one surface
    // outside the face. B stays -1 when the vertex does not list the blend, and a second outside
    // surface makes the choice ambiguous; both end with 0.
    double B = -1, D = -1;
    int C = -1;
    for (int i = 0; i < v.nsurf; i++) {
        const int s = v.surfids[i];
        if (s == srev)
            B = v.dists[i];
        bool in_face = false;
        for (int o : own)
            in_face = in_face || o == s;
        if (in_face)
            continue;
        if (C >= 0)
            return 0;
        C = s;
        D = v.dists[i];
    }
    if (C < 0 || B < 0)
        return 0;
    double *V = vfix_vertex_org(E, store->num_ents, v.id);
    // The first foot is taken from the vertex's present position, and the uv it yields is handed
    // on to the searches from the moving centre in the loop below.
    double out9[9], uv[2];
    if (!V || vfix_foot(E, C, V, 9.999999999999999e-6, 0, 1, out9, uv) != 0)
        return 0;
    double Pw[3] = {P[0], P[1], P[2]}, Ew[3] = {0, 0, 0}, I = 0;
    // The vertex's own misfit to the two surfaces sets the scale of a believable correction: a gap
    // over twice this sum, or a slide over ten times it, is refused.
    const double bound = D + B;
    bool converged = false;
    for (int round = 0; round < 3 && !converged; round++) {
        if (vfix_foot(E, C, Pw, vfix_mm(kFootMm), 1, 0, out9, uv) != 0)
            return 0;
        for (int k = 0; k < 3; k++)
            Ew[k] = out9[k];
        I = dist(Pw, Ew);
        // J is the gap between the centre's distance to C and R. Sliding by J / c along a, with c
        // the cosine between a and the direction to the foot, closes it to first order. With R =
        // 5, I = 5.02 and c = 0.5 the gap is 0.02 and the slide 0.04. On a curved C the foot
        // wanders, hence the repeated rounds.
        double J = I - R;
        if (std::fabs(J) > 2 * bound || I < vfix_mm(kFootMm))
            return 0;
        if (std::fabs(J) < 1e-9) {
            converged = true;
            break;
        }
        const double dir[3] = {(Ew[0] - Pw[0]) / I, (Ew[1] - Pw[1]) / I, (Ew[2] - Pw[2]) / I};
        const double c = dot(dir, a);
        // When the axis runs nearly along the surface, sliding hardly changes the distance and the
        // division would magnify the step more than tenfold.
        if (std::fabs(c) <= 0.1)
            return 0;
        J /= c;
        if (std::fabs(J) > 10 * bound)
            return 0;
        for (int k = 0; k < 3; k++)
            Pw[k] += a[k] * J;
    }
    // Running out of rounds is still accepted if the last measured gap lies under the bound; only
    // then is anything written.
    if (!converged && !(std::fabs(I - R) < bound))
        return 0;
    if (vfix_debug()) {
        progress_debug("Srev type 10 single constraint - vertex %d fixed to surfs %d %d\n", v.id, srev, C);
        progress_debug(" vertex position from %.9f  %.9f %.9f\n", V[0], V[1], V[2]);
        progress_debug("                 to   %.9f  %.9f %.9f\n", Ew[0], Ew[1], Ew[2]);
    }
    // V points into the store, so this moves the vertex itself. The binding set with it names the
    // blend and C, and the row passed out lets the caller refit the two edges that end there.
    for (int k = 0; k < 3; k++) {
        V[k] = Ew[k];
        P[k] = Pw[k];
    }
    v.ctype = 4;
    v.ccurve1 = srev;
    v.ccurve2 = C;
    v.csurf3 = C;
    *vertex = t;
    return 1;
}

// Works in the meridian half-plane of the cone, with radius and height about its axis as
// coordinates, where the cone is a line and the arc's centre a point. The centre is moved square
// to that line until it lies hmajor away. P returns the axis point level with the touching point,
// which the caller needs to place the contact circle.
int fix_srev_type10_cone_centre(gco_block *store, int srev, int cone, double P[3])
{
    gco_data *E = store->gco_data;
    conic *arc = sfil_arc_generator(E, srev);
    const srevolution *k = sfil_srev(E, cone);
    if (!arc || !sfil_straight_srev(E, cone))
        return -1;
    double A[3], A2[3], d[3], G[6];
    if (sfil_axis(k, A, A2, d) != 0 || get_first_two_points(static_cast<const string *>(k->generator->curve), G) != 0)
        return -1;
    double rs, zs, re, ze;
    meridian(A, d, G, &rs, &zs);
    meridian(A, d, G + 3, &re, &ze);
    double e[2] = {re - rs, ze - zs};
    // The negated comparison also turns away a NaN length, as the other tests of this form do.
    const double le = std::hypot(e[0], e[1]);
    if (!(le > 1e-12))
        return -1;
    e[0] /= le, e[1] /= le;
    double Q[3], x[3], y[3], z[3];
    sfil_conic_frame(arc, Q, x, y, z);
    double rc, zc;
    meridian(A, d, Q, &rc, &zc);
    // A centre on the cone's axis has no meridian plane to move in.
    if (!(rc > 1e-12))
        return -1;
    const double s = (rc - rs) * e[0] + (zc - zs) * e[1];
    double Gm = rs + e[0] * s, Hm = zs + e[1] * s;
    const double delta = std::hypot(rc - Gm, zc - Hm);
    // Hm is still the height of the foot here. Moving the centre along the normal does not shift
    // the foot, so P may be taken before Hm is overwritten with the centre's new height.
    for (int j = 0; j < 3; j++)
        P[j] = A[j] + d[j] * Hm;
    // The centre keeps its side of the line. With hmajor 5 and a distance of 4, f is 1.25 and the
    // offset from the foot grows from 4 to 5. Within 1e-5 of the line there is no reliable side,
    // and the centre is put on the foot itself.
    if (delta > 1e-5) {
        const double f = arc->hmajor / delta;
        Gm += (rc - Gm) * f;
        Hm += (zc - Hm) * f;
    }
    double N[3];
    for (int j = 0; j < 3; j++) {
        // Back to space: the radial part of Q is scaled by Gm / rc, which keeps the centre in its
        // own meridian plane, and the change of height is added along the axis.
        const double base = A[j] + d[j] * zc;
        N[j] = base + (Q[j] - base) * Gm / rc + d[j] * (Hm - zc);
    }
    if (vfix_debug() && (std::fabs(Gm - rc) > vfix_mm(kShiftMm) || std::fabs(Hm - zc) > vfix_mm(kShiftMm))) {
        progress_debug("fix arc cone type10 centre - original  %.8f %.8f %.8f\n", Q[0], Q[1], Q[2]);
        progress_debug("fix arc cone type10 centre - corrected %.8f %.8f %.8f\n", N[0], N[1], N[2]);
    }
    sfil_set_conic(arc, N, x, y);
    drop_cache(E, srev);
    return 0;
}

namespace {

// A block surface's generator as a line of the meridian plane of line 0
// (P0, d0): through (r, t) along the unit e.
int meridian_line(gco_data *E, int surface, const double P0[3], const double d0[3], double rt[2], double e[2])
{
    double P[3], d[3], radius = 0;
    int cone = 0;
    const int kind = E[surface].header->entity_type;
    if (kind == TCYLINDER) {
        if (sfil_block_line(E, surface, 0, P, d, &radius, &cone) != 0)
            return -1;
        double F[3];
        sfil_foot(P0, d0, P, F, &rt[1]);
        rt[0] = radius;
        e[0] = 0, e[1] = 1;
        return 0;
    }
    if (!sfil_straight_srev(E, surface))
        return -1;
    const srevolution *s = sfil_srev(E, surface);
    double G[6], r1, t1;
    if (get_first_two_points(static_cast<const string *>(s->generator->curve), G) != 0)
        return -1;
    meridian(P0, d0, G, &rt[0], &rt[1]);
    meridian(P0, d0, G + 3, &r1, &t1);
    e[0] = r1 - rt[0], e[1] = t1 - rt[1];
    const double l = std::hypot(e[0], e[1]);
    if (!(l > 1e-12))
        return -1;
    e[0] /= l, e[1] /= l;
    return 0;
}

// Foot of the 2D point X on the line (p, unit e) and the distance to it.
void foot2(const double p[2], const double e[2], const double X[2], double F[2], double *dist)
{
    const double s = (X[0] - p[0]) * e[0] + (X[1] - p[1]) * e[1];
    F[0] = p[0] + e[0] * s, F[1] = p[1] + e[1] * s;
    *dist = std::hypot(X[0] - F[0], X[1] - F[1]);
}

}  // namespace

// Places the arc against two block surfaces whose axis lines coincide and so have no single
// crossing. In their common meridian plane each surface is a line; the new centre is where the two
// lines offset by R towards the present centre meet. Every -1 comes before the first write, so the
// caller can fall back on another placement with the geometry as it was.
int fix_srev_2xtype10(gco_block *store, int row, int srev, const int block[2], const face_data *faces,
                      const edge_data *edges, vertex_data *verts, double heal_tol, double fix_tol)
{
    gco_data *E = store->gco_data;
    conic *arc = sfil_arc_generator(E, srev);
    srevolution *own = sfil_srev(E, srev);
    double A1[3], A2[3], a[3];
    if (!arc || sfil_axis(own, A1, A2, a) != 0)
        return -1;
    double P0[3], d0[3], P1[3], d1[3], r = 0;
    int cone = 0;
    if (sfil_block_line(E, block[0], fix_tol, P0, d0, &r, &cone) != 0 ||
        sfil_block_line(E, block[1], fix_tol, P1, d1, &r, &cone) != 0)
        return -1;
    double rt[2][2], e[2][2];
    for (int k = 0; k < 2; k++)
        if (meridian_line(E, block[k], P0, d0, rt[k], e[k]) != 0)
            return -1;
    double F[3], t = 0;
    sfil_foot(P0, d0, P1, F, &t);
    if (dist(F, P1) > fix_tol)
        return -1;
    sfil_foot(P0, d0, A1, F, &t);
    const bool a1_on = dist(F, A1) <= heal_tol;
    sfil_foot(P0, d0, A2, F, &t);
    if (!a1_on || dist(F, A2) > heal_tol)
        return -1;
    double Q[3], x[3], y[3], z[3], qc[2];
    sfil_conic_frame(arc, Q, x, y, z);
    meridian(P0, d0, Q, &qc[0], &qc[1]);
    // The centre's meridian plane is lost when it lies on the axis.
    if (!(qc[0] > 1e-12))
        return -1;
    const double R = arc->hmajor;
    double C[2][2];
    // C[k] is a point at distance R from line k on the centre's side. Take R = 2, a centre at (7,
    // 2.5), a cylinder of radius 10 and a generator at height 0: the points become (8, 2.5) and
    // (7, 2), and the lines through them along e cross at (8, 2), which is 2 from both.
    for (int k = 0; k < 2; k++) {
        double foot[2], delta = 0;
        foot2(rt[k], e[k], qc, foot, &delta);
        for (int j = 0; j < 2; j++)
            C[k][j] = delta > 1e-5 ? foot[j] + (qc[j] - foot[j]) * R / delta : qc[j];
    }
    double t1 = 0, t2 = 0, nc[2];
    // Offset lines without a single crossing can still agree, as for parallel generators. They are
    // accepted only if the two points match within fix_tol in radius and in height, and the centre
    // goes halfway between them.
    if (util_intersect_lines_2d(C[0], e[0], C[1], e[1], &t1, &t2, nc) != 1) {
        if (std::fabs(C[0][0] - C[1][0]) > fix_tol || std::fabs(C[0][1] - C[1][1]) > fix_tol)
            return -1;
        nc[0] = 0.5 * (C[0][0] + C[1][0]);
        nc[1] = 0.5 * (C[0][1] + C[1][1]);
    }
    double N[3];
    for (int j = 0; j < 3; j++) {
        const double G = P0[j] + d0[j] * qc[1];
        N[j] = G + (Q[j] - G) * nc[0] / qc[0] + a[j] * (nc[1] - qc[1]);
    }
    const bool debug = vfix_debug();
    if (debug && (std::fabs(nc[0] - qc[0]) > vfix_mm(kShiftMm) || std::fabs(nc[1] - qc[1]) > vfix_mm(kShiftMm))) {
        progress_debug("fix arc 2xtype10 centre - original %.8f %.8f %.8f\n", Q[0], Q[1], Q[2]);
        progress_debug("fix srev arc 2xtype10 centre - corrected %.8f %.8f %.8f\n", N[0], N[1], N[2]);
    }
    sfil_set_conic(arc, N, x, y);
    double B1[3], B2[3];
    sfil_foot(P0, d0, A1, B1, &t);
    sfil_foot(P0, d0, A2, B2, &t);
    if (debug && (dist(A1, B1) > vfix_mm(kShiftMm) || dist(A2, B2) > vfix_mm(kShiftMm))) {
        progress_debug("fix srev 2xtype10 axis\n");
        progress_debug("   original %.8f %.8f %.8f,  %.8f %.8f %.8f\n", A1[0], A1[1], A1[2], A2[0], A2[1], A2[2]);
        progress_debug("   modified %.8f %.8f %.8f,  %.8f %.8f %.8f\n", B1[0], B1[1], B1[2], B2[0], B2[1], B2[2]);
    }
    sfil_set_axis(own, B1, B2);
    drop_cache(E, srev);
    // The foot of the new centre on each generator is the touching point, and its height alone
    // fixes the contact circle. For a centre at (8, 2) the cylinder of radius 10 is touched at
    // height 2 and a generator at height 0 is touched at 0, so T differs between the two surfaces.
    // Inside this block the local dist hides the function of that name.
    for (int k = 0; k < 2; k++) {
        double foot[2], dist = 0, T[3];
        foot2(rt[k], e[k], nc, foot, &dist);
        for (int j = 0; j < 3; j++)
            T[j] = P0[j] + d0[j] * foot[1];
        const std::vector<int> shared = pfix_shared_edges(faces[row], edges, srev, block[k]);
        for (int r2 : shared) {
            const edge *er = static_cast<const edge *>(E[edges[r2].id].entity);
            if (debug) {
                progress_debug("srev 2xtype10 curve %d\n", er->curvid);
                progress_debug("srev 2xtype10 vertices %d %d\n", er->vertid[0], er->vertid[1]);
            }
            // A refit that fails here is only traced and does not alter the result.
            if (refit_srev_type10_11_edge(store, block[k], r2, T, edges, verts) != 0 && debug)
                progress_debug("Error in refix of srev 2xtype10 edge %d\n", edges[r2].id);
        }
        if (shared.empty() && debug)
            progress_debug("Error in location of srev 2xtype10 constraint edge\n");
    }
    return 0;
}

namespace {

// One block surface with its axis line as sfil_block_line returns it; surfaces that give no line
// get no entry, so there may be fewer of these than block surfaces.
struct block_line {
    int surface;
    double P[3], d[3], radius;
    int cone;
};

// The fillet block the listed constraints reach: their type 10
// neighbours, and the type 10 neighbours of an equal or coaxial neighbour.
std::vector<int> collect_block(gco_data *E, const constraint *table, int row, int count, const int *indices)
{
    std::vector<int> block;
    const constraint &r = table[row];
    for (int n = 0; n < count; n++) {
        const constraint_entry &c = r.constraints[indices[n]];
        if (c.type == 10) {
            add_block(E, neighbour_surface(table, c), block);
        } else if ((c.type == 1 || c.type == 2 || c.type == 3) && c.face_id >= 0) {
            // The search goes one step outward and no further: the neighbour's own type 10 entries
            // are read, but not those of its equal or coaxial neighbours in turn.
            const constraint &o = table[c.face_id];
            for (int i = 0; i < o.nconstraint; i++)
                if (o.constraints[i].type == 10)
                    add_block(E, neighbour_surface(table, o.constraints[i]), block);
        }
    }
    return block;
}

}  // namespace

// Finds a target centre from the axis lines of the block surfaces, moves the arc there, brings the
// blend's own axis along, then drops the cache and refits the edges towards the block. One line
// leaves a foot on it, or an offset from it if the radii differ; two or three lines give their
// crossing; coaxial ones go to fix_srev_2xtype10. A -1 does not mean that nothing moved: the arc
// and axis may already be in their new place.
int fix_srev_type10(gco_block *store, int row, constraint *table, int srev, int count, const int *indices,
                    const face_data *faces, const edge_data *edges, vertex_data *verts, double fix_tol, double heal_tol)
{
    gco_data *E = store->gco_data;
    const bool debug = vfix_debug();
    const std::vector<int> block = collect_block(E, table, row, count, indices);
    const int n = static_cast<int>(block.size());
    // An empty block is what a straight generator facing an arc produces, since block_kind turns
    // the arc away. With a single constraint that case is retried as type 4 before the error is
    // reported.
    if (n < 1 || n > 3) {
        if (count == 1 &&
            convert_srev_type10_to_type4(store, row, table, srev, count, indices, faces, edges, verts) == 0)
            return 0;
        if (debug)
            progress_info("Error %d in fillet block set for type 10 constraint\n", n);
        return -1;
    }
    // The detection can give this type to a straight generator against an
    // arc; only an arc can be placed here.
    conic *arc = sfil_arc_generator(E, srev);
    srevolution *own = sfil_srev(E, srev);
    if (!arc)
        return -1;
    std::vector<block_line> lines;
    int result = 0;
    for (int s : block) {
        block_line l{};
        l.surface = s;
        const int got = sfil_block_line(E, s, fix_tol, l.P, l.d, &l.radius, &l.cone);
        // A surface without a line (a positive result) is passed over, while a negative one fails
        // the whole fix after the loop.
        if (got == 0)
            lines.push_back(l);
        else if (got < 0)
            result = -1;
    }
    if (lines.empty() || result != 0) {
        if (debug)
            progress_info("Error in fillet block set for type 10 constraint\n");
        return -1;
    }
    double Q[3], x[3], y[3], z[3];
    sfil_conic_frame(arc, Q, x, y, z);
    const double R = arc->hmajor;
    double X[3], F[3], t = 0;
    bool fillet = false, single = false;
    int single_vertex = -1;
    if (lines.size() == 1) {
        const block_line &l = lines[0];
        sfil_foot(l.P, l.d, Q, F, &t);
        // Equal radii mean that the ball fills the cylinder and its centre belongs on the axis; a
        // different radius means a blend that touches the wall from a centre off the axis. With R
        // = 5, a block radius of 5 gives the first and 10 the second.
        fillet = std::fabs(R - l.radius) > heal_tol;
        // F is passed as the point to slide, so on success it has moved along the line, and the
        // copy into X below must come after this call.
        if (fix_srev_type10_single(store, row, srev, l.surface, R, l.d, F, faces, edges, verts, &single_vertex) == 1) {
            if (debug)
                progress_info("Single type10 constraint srev processing successful\n");
            single = true;
        }
        for (int k = 0; k < 3; k++)
            X[k] = F[k];
    } else {
        double t1 = 0, t2 = 0;
        bool met = util_intersect_lines_3d(lines[0].P, lines[0].d, lines[1].P, lines[1].d, &t1, &t2, X) == 1;
        // With three lines the first two may be parallel or coaxial, so the third is tried against
        // the first before the crossing is given up.
        if (!met && lines.size() == 3)
            met = util_intersect_lines_3d(lines[0].P, lines[0].d, lines[2].P, lines[2].d, &t1, &t2, X) == 1;
        if (!met) {
            // Success returns at once because that function has already moved the arc and axis and
            // refitted the edges; going on would move them a second time.
            const int pair[2] = {lines[0].surface, lines[1].surface};
            if (fix_srev_2xtype10(store, row, srev, pair, faces, edges, verts, heal_tol, fix_tol) == 0)
                return 0;
            if (debug)
                progress_info("Error in fillet block centre calcs for type 10 constraint\n");
            // Fallback when no crossing exists: the centre still goes to its foot on the first
            // line and the axis follows, but result is -1, so the edges are left as they are.
            sfil_foot(lines[0].P, lines[0].d, Q, X, &t);
            if (debug && dist(X, Q) > vfix_mm(kShiftMm))
                progress_info("type 10 centre shift %.9f\n", dist(X, Q));
            result = -1;
        }
    }
    // This loop only measures how far X misses the remaining lines for the trace; it changes
    // nothing.
    for (size_t k = 1; k < lines.size(); k++) {
        double G[3];
        sfil_foot(lines[k].P, lines[k].d, X, G, &t);
        if (debug && dist(G, X) > vfix_mm(kShiftMm))
            progress_info("type 10 centre offset %.9f\n", dist(G, X));
    }
    if (fillet) {
        const block_line &l = lines[0];
        if (l.cone) {
            // F is rewritten here as the axis point level with the touching point on the cone, and
            // it is this F that places the edge further down.
            if (fix_srev_type10_cone_centre(store, srev, l.surface, F) != 0)
                return -1;
        } else {
            // The centre moves radially until the ball touches the wall from the side it is on: d
            // - R from the axis when inside, d + R when outside. For d = 10 and R = 2, a centre at
            // 7.9 is scaled by 8 / 7.9 and one at 12.1 by 12 / 12.1. With w at zero the quotient
            // is not finite, and the test after it catches that before f is used.
            const double w = dist(Q, F), d = l.radius;
            double f = 1;
            if (d > w && std::fabs(R + w - d) > vfix_mm(kShiftMm))
                f = (d - R) / w;
            else if (w > d && std::fabs(w - R - d) > vfix_mm(kShiftMm))
                f = (d + R) / w;
            // A centre on the block's axis gives no side to move it to.
            if (f != 1 && !(w > 1e-12))
                return -1;
            if (f != 1) {
                double N[3];
                for (int k = 0; k < 3; k++)
                    N[k] = F[k] + (Q[k] - F[k]) * f;
                if (debug) {
                    progress_info("Srev type 10 original centre %.9f %.9f %.9f\n", Q[0], Q[1], Q[2]);
                    progress_info("Srev type 10 modded centre %.9f %.9f %.9f\n", N[0], N[1], N[2]);
                }
                sfil_set_conic(arc, N, x, y);
            }
        }
        // The own axis laid onto the block's axis line.
        double A[2][3], a[3];
        if (sfil_axis(own, A[0], A[1], a) == 0) {
            for (int i = 0; i < 2; i++) {
                double G[3];
                sfil_foot(l.P, l.d, A[i], G, &t);
                const double shift[3] = {G[0] - A[i][0], G[1] - A[i][1], G[2] - A[i][2]};
                // A point already on the line within the shift limit is written back unchanged, so
                // repeated runs do not make it drift by rounding.
                if (dist(G, A[i]) > vfix_mm(kShiftMm)) {
                    if (debug)
                        progress_info("Srev type 10 axis string pt %d shift  %.9f %.9f %.9f\n", i, shift[0], shift[1],
                                      shift[2]);
                    for (int k = 0; k < 3; k++)
                        A[i][k] = G[k];
                }
            }
            sfil_set_axis(own, A[0], A[1]);
        }
    } else {
        if (dist(X, Q) > vfix_mm(kShiftMm) && debug) {
            progress_info("Srev type 10 original centre %.9f %.9f %.9f\n", Q[0], Q[1], Q[2]);
            progress_info("Srev type 10 modded centre %.9f %.9f %.9f\n", X[0], X[1], X[2]);
        }
        double foot[3], p = 0, dist = 0;
        // The foot is needed before any move, and a failed projection returns before the arc is
        // touched. From this declaration on, dist is the projected distance and no longer the
        // function.
        if (project_point_to_string(own->axis, X, foot, &p, &dist) != 0)
            return -1;
        sfil_set_conic(arc, X, x, y);
        double A1[3], A2[3], a[3];
        if (sfil_axis(own, A1, A2, a) != 0)
            return -1;
        const double shift[3] = {X[0] - foot[0], X[1] - foot[1], X[2] - foot[2]};
        if (debug && dist > vfix_mm(kShiftMm))
            progress_info("Srev type 10 string shift %.9f %.9f %.9f\n", shift[0], shift[1], shift[2]);
        // Both points get the same shift, so the axis keeps its direction and length and now
        // passes through the new centre. If X is (1, 0, 0) and its foot (0, 0, 0), both points
        // move by 1 in x.
        for (int k = 0; k < 3; k++) {
            A1[k] += shift[k];
            A2[k] += shift[k];
        }
        sfil_set_axis(own, A1, A2);
    }
    // The cache has to go before the early return, since the arc and axis have been moved even
    // when result is already -1.
    drop_cache(E, srev);
    if (result != 0)
        return result;
    // For a fillet the arc's centre lies off the block axis, so the contact circle is placed by
    // the axis point F; otherwise X serves both as centre and as axial position.
    const double *P = fillet ? F : X;
    for (const block_line &l : lines) {
        const std::vector<int> shared = pfix_shared_edges(faces[row], edges, srev, l.surface);
        for (int r2 : shared) {
            const edge *er = static_cast<const edge *>(E[edges[r2].id].entity);
            if (debug) {
                progress_info("srev type10 curve %d\n", er->curvid);
                progress_info("srev type10 vertices %d %d\n", er->vertid[0], er->vertid[1]);
            }
            if (refit_srev_type10_11_edge(store, l.surface, r2, P, edges, verts) != 0) {
                if (debug)
                    progress_info("Error in refix of srev type10 edge %d\n", edges[r2].id);
                result = -1;
            }
        }
        // A single fix implies exactly one block line, so this runs at most once. The two edges
        // not shared with the block end at the vertex just bound, and become arcs about P. They
        // wait until the block edge has been refitted without error.
        if (single && result == 0 && faces[row].nedges == 3) {
            int others[2], k2 = 0;
            for (int k = 0; k < 3; k++) {
                const int r2 = faces[row].edge_rows[k];
                bool towards = false;
                for (int s : shared)
                    towards = towards || s == r2;
                if (!towards && k2 < 2)
                    others[k2++] = r2;
            }
            if (k2 == 2 && refit_srev_type10s_edges(store, others, single_vertex, P, edges, verts) != 0) {
                if (debug)
                    progress_info("Error in refix of srev type10s edges %d %d\n", edges[others[0]].id,
                                  edges[others[1]].id);
                result = -1;
            }
        }
        if (shared.empty()) {
            if (debug)
                progress_info("Error in location of srev type10 constraint edge\n");
            result = -1;
        }
    }
    return result;
}

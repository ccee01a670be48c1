// Plane fixes from point constraints.
#include "brep/fix_solvers/plane_point_fixes.h"

#include "brep/fix_passes/plane_fix_geometry.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/fix_passes/vertex_intersection_fixes.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/plane_relations.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <vector>

namespace {

// The VERTEX point of constraint i of the row, or null.
double *constraint_vertex(gco_block *store, const constraint &r, int i)
{
    // The pointer leads into the store, so a write through it moves the vertex itself.
    return vfix_vertex_org(store->gco_data, store->num_ents, r.constraints[i].gco_id);
}

// unit(a - b) at 1e-12. 0, or -1.
int unit_between(const double a[3], const double b[3], double out[3])
{
    double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    const double l = std::sqrt(dot(d, d));
    if (!(l > 1e-12))
        return -1;
    for (int k = 0; k < 3; k++)
        out[k] = d[k] / l;
    return 0;
}

// The plane's normal made the one of the plane through a and b closest to
// n: n loses its part along a - b. 0, or -1.
int turn_about_line(const double n[3], const double a[3], const double b[3], double out[3])
{
    // t = n x w lies across the line, and w x t is n less its part along w, so out stays on n's
    // side. For n = (0,0,1) and a line along (1,0,0.1), out is about (-0.0995, 0, 0.995). This
    // fails when the points coincide or n runs along the line.
    double w[3], t[3];
    if (unit_between(b, a, w) != 0 || util_unit_cross_product(n, w, t, 1e-8) != 0 ||
        util_unit_cross_product(w, t, out, 1e-8) != 0)
        return -1;
    return 0;
}

double distance_to_line(const double X[3], const double a[3], const double b[3])
{
    double w[3];
    // Without a direction the line shrinks to the point a.
    if (unit_between(b, a, w) != 0)
        return std::sqrt(vfix_dist2(X, a));
    const double d[3] = {X[0] - a[0], X[1] - a[1], X[2] - a[2]}, along = dot(d, w);
    const double off[3] = {d[0] - along * w[0], d[1] - along * w[1], d[2] - along * w[2]};
    return std::sqrt(dot(off, off));
}

// The plane keeps its normal n and passes through X.
void move_through(plane *p, const double n[3], const double X[3])
{
    // The axes stay; only the origin and d change. With org at z = 0, n = (0,0,1) and X at z =
    // 0.4, the origin goes to z = 0.4 and d becomes -0.4.
    pfix_move_origin(p, n, pfix_height(p, n, X));
    p->d = -dot(p->org, n);
}

// The plane takes normal N (its axes rebuilt) and passes through X. 0, or
// -1 with the plane unchanged.
int turn_through(plane *p, const double N[3], const double X[3])
{
    // The axis rebuild is the step that can fail, so it comes before the other writes. The height
    // is then measured along N, and the coefficients are set after the origin they depend on.
    if (pfix_rebuild_axes(p, N) != 0)
        return -1;
    pfix_move_origin(p, N, pfix_height(p, N, X));
    pfix_set_coefficients(p, N);
    return 0;
}

// A stand-in plane in the store entry of the face's plane for as long as
// it lives: the entry gets its own record back, whatever way the caller
// leaves, and the stand-in is freed.
struct plane_stand_in {
    gco_data *entry;
    void *own;
    plane *temporary;
    plane_stand_in(gco_data *e, plane *t) : entry(e), own(e->entity), temporary(t) { e->entity = t; }
    ~plane_stand_in()
    {
        entry->entity = own;
        free_plane(&temporary);
    }
    plane_stand_in(const plane_stand_in &) = delete;
    plane_stand_in &operator=(const plane_stand_in &) = delete;
};

// V moved where S1, S2 and the stand-in plane meet. true when placed.
bool place_with_stand_in(gco_block *store, int plane_id, int s1, int s2, plane *temporary, double V[3])
{
    // The guard takes over temporary, which is freed on success and failure alike, so the caller
    // must not use it afterwards. V is written only after the intersection has succeeded on the
    // copy P.
    plane_stand_in guard(&store->gco_data[plane_id], temporary);
    double P[3] = {V[0], V[1], V[2]};
    if (intersect_three_surfaces_strict(store, s1, s2, plane_id, P) != 0)
        return false;
    for (int k = 0; k < 3; k++)
        V[k] = P[k];
    return true;
}

// The plane through the axis of the surface of revolution s, its third
// point the foot on the face's plane p of the axis point nearest V; null
// when it cannot be had.
plane *plane_through_axis(gco_block *store, int s, const plane *p, const double n[3], const double V[3])
{
    if (vfix_entity_type(store->gco_data, store->num_ents, s) != SREVOLUTION)
        return nullptr;
    const string *axis = static_cast<const srevolution *>(store->gco_data[s].entity)->axis;
    if (!axis || axis->nsections < 1 || axis->sections[0].npoints < 2)
        return nullptr;
    const double *A0 = axis->sections[0].points, *A1 = A0 + 3;
    double w[3];
    if (unit_between(A1, A0, w) != 0)
        return nullptr;
    // F is the axis point nearest V, then dropped along n into p. When the drop takes F off the
    // axis, the plane through the axis and F contains the direction n as well, and so cuts p at a
    // right angle.
    const double d[3] = {V[0] - A0[0], V[1] - A0[1], V[2] - A0[2]}, along = dot(d, w);
    double F[3] = {A0[0] + along * w[0], A0[1] + along * w[1], A0[2] + along * w[2]};
    const double h = pfix_height(p, n, F);
    for (int k = 0; k < 3; k++)
        F[k] -= h * n[k];
    plane *out = nullptr;
    return create_3pt_plane(F, A0, A1, &out) == 0 ? out : nullptr;
}

}  // namespace

int fix_point_constraint_type4(gco_block *store, constraint *table, vertex_data *verts, int vertex_row)
{
    vertex_data &v = verts[vertex_row];
    double *org = vfix_vertex_org(store->gco_data, store->num_ents, v.id);
    if (!org)
        return -1;
    // For this kind of vertex ccurve1, ccurve2 and csurf3 are rows of the constraint table, not
    // entity ids. refit_plane_edge, by contrast, puts a curve's id in ccurve1, which goes with
    // ctype 1.
    const int s1 = table[v.ccurve1].gco_id, s2 = table[v.ccurve2].gco_id, s3 = table[v.csurf3].gco_id;
    const bool debug = vfix_debug();
    if (debug) {
        progress_debug("vertex %d constraint type 4 surfaces %d %d %d\n", v.id, s1, s2, s3);
        progress_debug("orig   %-.8f %-.8f %-.8f\n", org[0], org[1], org[2]);
    }
    double P[3] = {org[0], org[1], org[2]};
    // P goes in as the vertex's present place and comes back as the meeting point; org is written
    // only after success.
    if (intersect_three_surfaces_strict(store, s1, s2, s3, P) != 0)
        return -1;
    if (debug)
        progress_debug("modded %-.8f %-.8f %-.8f\n", P[0], P[1], P[2]);
    for (int k = 0; k < 3; k++)
        org[k] = P[k];
    v.ctype = 4;
    return 0;
}

int fix_plane_ptype1(gco_block *store, int row, constraint *table, int plane_id, int index)
{
    plane *p = pfix_plane(store, plane_id);
    const double *V = constraint_vertex(store, table[row], index);
    double n[3];
    if (!p || !V || pfix_normal(p, n) != 0)
        return -1;
    pfix_trace("Plane type2 start org", "Plane type2 start vectors", p);
    move_through(p, n, V);
    pfix_trace("Plane type2 modded org", "Plane type2 modded vectors", p);
    return 0;
}

int fix_plane_ptype2(gco_block *store, int row, constraint *table, int plane_id, const int *list)
{
    plane *p = pfix_plane(store, plane_id);
    const double *V1 = constraint_vertex(store, table[row], list[0]);
    const double *V2 = constraint_vertex(store, table[row], list[1]);
    double n[3];
    if (!p || !V1 || !V2 || pfix_normal(p, n) != 0)
        return -1;
    pfix_trace("Plane type2 start org", "Plane type2 start vectors", p);
    // At one height the line between the vertices runs parallel to the plane, and a shift reaches
    // both: heights 0.25 and 0.25 shift it by 0.25, while 0.25 and 0.30 need a turn. Coincident
    // vertices come here too, so the turn does not get a line of no length.
    if (std::fabs(pfix_height(p, n, V1) - pfix_height(p, n, V2)) < 1e-10) {
        move_through(p, n, V1);
    } else {
        double N[3];
        // After the turn N is square to the line, so passing through V1 takes in V2 as well.
        if (turn_about_line(n, V1, V2, N) != 0 || turn_through(p, N, V1) != 0)
            return -1;
    }
    pfix_trace("Plane type2 modded org", "Plane type2 modded vectors", p);
    return 0;
}

int fix_plane_ptype3(gco_block *store, int row, constraint *table, int plane_id, const int *list)
{
    plane *p = pfix_plane(store, plane_id);
    const double *V[3];
    for (int i = 0; i < 3; i++)
        V[i] = constraint_vertex(store, table[row], list[i]);
    double n[3];
    if (!p || !V[0] || !V[1] || !V[2] || pfix_normal(p, n) != 0)
        return -1;
    pfix_trace("Plane ptype3 start org", "Plane ptype3 start vectors", p);
    const double h0 = pfix_height(p, n, V[0]);
    if (std::fabs(h0 - pfix_height(p, n, V[1])) < 1e-10 && std::fabs(h0 - pfix_height(p, n, V[2])) < 1e-10) {
        move_through(p, n, V[0]);
    } else {
        // The plane through the three vertices, facing the old way.
        double a[3], b[3], N[3];
        if (unit_between(V[1], V[0], a) != 0 || unit_between(V[2], V[0], b) != 0 ||
            util_unit_cross_product(a, b, N, 1e-8) != 0)
            return -1;
        // The sign of N depends on the order of the list: from (0,0,0), (0,1,0) and (1,0,0) it is
        // (0,0,-1), which is flipped for n = (0,0,1) so that the face keeps its side.
        if (dot(N, n) < 0)
            for (double &x : N)
                x = -x;
        if (turn_through(p, N, V[0]) != 0)
            return -1;
    }
    pfix_trace("Plane type2 req modded org", "Plane type2 required modded vectors", p);
    return 0;
}

int fix_plane_ptype_v5(gco_block *store, int row, constraint *table, int plane_id, int index, const face_data *,
                       const edge_data *, vertex_data *verts)
{
    plane *p = pfix_plane(store, plane_id);
    double *V = constraint_vertex(store, table[row], index);
    const int vr = table[row].constraints[index].face_id;
    if (!p || !V || vr < 0)
        return -1;
    vertex_data &v = verts[vr];
    const int S[2] = {table[v.ccurve1].gco_id, table[v.ccurve2].gco_id};
    if (table[v.csurf3].gco_id != plane_id)
        return -1;
    pfix_trace("Plane type2 start org", "Plane type v-5 start vectors", p);
    double n[3], N[2][3], c[2];
    if (pfix_normal(p, n) != 0)
        return -1;
    for (int k = 0; k < 2; k++) {
        double F[3], uv[2];
        if (vfix_foot_normal(store->gco_data, S[k], V, 1e-9, true, F, N[k], uv) != 0)
            return -1;
        // c is the absolute cosine between the face's normal and the surface's normal at the foot
        // of V. A value of 1 means the two run along each other there, whichever way the normals
        // point.
        c[k] = std::fabs(dot(n, N[k]));
    }
    // ref is the surface running closest to the face's direction, among those with a cosine above
    // 0.9 (about 26 degrees). Cosines 0.95 and 0.99 choose the second, 0.5 and 0.6 neither; a tie
    // keeps the first.
    int ref = -1;
    for (int k = 0; k < 2; k++)
        if (std::fabs(c[k] - 1) < 0.1 && (ref < 0 || c[k] > c[ref]))
            ref = k;
    if (ref < 0) {
        if (vfix_debug())
            progress_debug("require ptype v-5 escape to -4 option\n");
        return -1;
    }
    // Above 0.9999, within about 0.8 degrees, the face is nearly tangent to the surface, so a
    // plane through the axis is tried instead of the face. A surface that is not one of revolution
    // gives null and leaves the second try.
    if (std::fabs(c[ref] - 1) < 1e-4) {
        plane *axial = plane_through_axis(store, S[ref], p, n, V);
        if (axial && place_with_stand_in(store, plane_id, S[0], S[1], axial, V))
            v.ctype = 4;
    }
    // ctype is the sign of success for both tries, so the row must not come in as 4; the solver
    // sends it with -5. The second plane holds both surface normals taken at V, so it crosses the
    // curve where the two surfaces meet at about a right angle.
    if (v.ctype != 4) {
        const double a[3] = {V[0] + N[0][0], V[1] + N[0][1], V[2] + N[0][2]};
        const double b[3] = {V[0] + N[1][0], V[1] + N[1][1], V[2] + N[1][2]};
        plane *across = nullptr;
        if (create_3pt_plane(V, a, b, &across) == 0 && place_with_stand_in(store, plane_id, S[0], S[1], across, V))
            v.ctype = 4;
    }
    if (v.ctype != 4)
        return 0;
    move_through(p, n, V);
    pfix_trace("Plane type2 modded org", "Plane type2 modded vectors", p);
    return 0;
}

int fix_plane_type3_points(gco_block *store, int row, constraint *table, int plane_id, const int *list, int ndep,
                           const face_data *faces, const edge_data *edges)
{
    const constraint &r = table[row];
    if (ndep < 1 || r.constraints[list[0]].type != 3)
        return -1;
    gco_data *E = store->gco_data;
    std::vector<int> ids;
    // Entry 0 is the parallel plane, so the points start at 1. They are checked here, which is why
    // the lookups for pts further down need no test.
    for (int i = 1; i < ndep && i < 6; i++) {
        if (!constraint_vertex(store, r, list[i]))
            return -1;
        ids.push_back(r.constraints[list[i]].gco_id);
    }
    plane *p = pfix_plane(store, plane_id);
    double n[3];
    if (!p || pfix_normal(p, n) != 0)
        return -1;
    const int other = r.constraints[list[0]].gco_id;
    const edge *shared = nullptr;
    // Only the first shared edge counts. Without one, shared stays null, so E1 and E2 do too, and
    // the fix ends before shared is read again.
    const std::vector<int> rows = pfix_shared_edges(faces[row], edges, plane_id, other);
    if (!rows.empty() && vfix_entity_type(E, store->num_ents, edges[rows[0]].id) == EDGE)
        shared = static_cast<const edge *>(E[edges[rows[0]].id].entity);
    const double *E1 = shared ? vfix_vertex_org(E, store->num_ents, shared->vertid[0]) : nullptr;
    const double *E2 = shared ? vfix_vertex_org(E, store->num_ents, shared->vertid[1]) : nullptr;
    if (!E1 || !E2)
        return -1;
    std::vector<const double *> pts;
    for (int id : ids)
        if (id != shared->vertid[0] && id != shared->vertid[1])
            pts.push_back(vfix_vertex_org(E, store->num_ents, id));
    const double tau = 0.1 / translator_options.units_factor;
    // Where c2 and c3 came from: a place in the list, or one of these.
    const int none = -3, edge_end = -2, origin = -1;
    double c1[3], c2[3], c3[3];
    // The markers are negative, so a value of 0 or more is a place in pts and tells the searches
    // below where to go on.
    int from2 = none, from3 = none;
    // Ends closer than tau give no dependable direction, so the edge counts as one point, its
    // middle, and the plane's origin is the first choice for c2 if it stands far enough off. With
    // units_factor 10, tau is 0.01.
    if (std::sqrt(vfix_dist2(E1, E2)) < tau) {
        for (int k = 0; k < 3; k++)
            c1[k] = 0.5 * (E1[k] + E2[k]);
        if (std::sqrt(vfix_dist2(p->org, c1)) > tau) {
            for (int k = 0; k < 3; k++)
                c2[k] = p->org[k];
            from2 = origin;
        }
    } else {
        for (int k = 0; k < 3; k++) {
            c1[k] = E1[k];
            c2[k] = E2[k];
        }
        from2 = edge_end;
        if (distance_to_line(p->org, c1, c2) > tau) {
            for (int k = 0; k < 3; k++)
                c3[k] = p->org[k];
            from3 = origin;
        }
    }
    const int np = static_cast<int>(pts.size());
    if (from2 == none)
        for (int i = 0; i < np && from2 == none; i++)
            if (std::sqrt(vfix_dist2(pts[i], c1)) > tau) {
                for (int k = 0; k < 3; k++)
                    c2[k] = pts[i][k];
                from2 = i;
            }
    // Points before from2 lie within tau of c1, and so of the line, and from2 itself is on it;
    // none of them could serve as c3.
    if (from2 != none && from3 == none)
        for (int i = from2 >= 0 ? from2 + 1 : 0; i < np && from3 == none; i++)
            if (distance_to_line(pts[i], c1, c2) > tau) {
                for (int k = 0; k < 3; k++)
                    c3[k] = pts[i][k];
                from3 = i;
            }
    // The point farthest from the line c1 c2 fixes the normal best. If the origin did not serve
    // and the points stand 0.05, 0.3 and 2.0 off with tau 0.1, from3 becomes 1 and c3 then moves
    // on to the third point. from3 keeps its value, as it is only compared with none from here on.
    if (from3 != none)
        for (int i = from3 >= 0 ? from3 + 1 : 0; i < np; i++)
            if (distance_to_line(pts[i], c1, c2) > distance_to_line(c3, c1, c2))
                for (int k = 0; k < 3; k++)
                    c3[k] = pts[i][k];
    const bool debug = vfix_debug();
    if (from3 != none) {
        double a[3], b[3], N[3];
        if (unit_between(c1, c2, a) != 0 || unit_between(c1, c3, b) != 0 || util_unit_cross_product(a, b, N, 1e-8) != 0)
            return -1;
        if (dot(N, n) < 0)
            for (double &x : N)
                x = -x;
        if (debug)
            pfix_trace("Plane type3 orig org", "Plane type2 orig vectors", p);
        if (turn_through(p, N, c1) != 0)
            return -1;
        if (debug)
            pfix_trace("Plane type3 modded c3 org", "Plane type2 required modded vectors", p);
        return 0;
    }
    if (from2 == none) {
        // Only the shared edge's middle: the plane moves through it when it
        // lies near the plane, on either side.
        const double u = pfix_height(p, n, c1);
        // Farther off than tau, the plane stays as it is and the result is still 0.
        if (std::fabs(u) < tau) {
            move_through(p, n, c1);
            if (debug && std::fabs(u) > vfix_mm(1e-8))
                progress_debug("Plane type3 c1 modded org  %-.8f %-.8f %-.8f\n", p->org[0], p->org[1], p->org[2]);
        }
        return 0;
    }
    // Both ends within 1e-8 mm (in model units) of one height.
    if (std::fabs(pfix_height(p, n, c1) - pfix_height(p, n, c2)) < vfix_mm(1e-8)) {
        move_through(p, n, c1);
        return 0;
    }
    double N[3];
    // Two points leave the plane free to turn about their line, so it keeps as much of its own
    // normal as the line allows.
    if (turn_about_line(n, c1, c2, N) != 0)
        return -1;
    if (debug)
        pfix_trace("Plane type3 orig org", "Plane type2 orig vectors", p);
    if (turn_through(p, N, c1) != 0)
        return -1;
    if (debug)
        pfix_trace("Plane type3 c2 modded org", "Plane type2 required modded vectors", p);
    return 0;
}

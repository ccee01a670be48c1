// Plane fixes against another plane.
#include "brep/fix_solvers/plane_plane_fixes.h"

#include "brep/fix_passes/plane_fix_geometry.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_projection.h"
#include "platform/os/vec3.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {

// The refits of the face's edges whose other surface is `other`.
int refit_shared_edges(gco_block *store, int row, int plane_id, int other, const face_data *faces,
                       const edge_data *edges, vertex_data *verts)
{
    // Each refit returns 0 or -1, so the sum is minus the number of edges that failed: two
    // failures out of five give -2. A failed edge does not stop the others.
    int sum = 0;
    for (int r : pfix_shared_edges(faces[row], edges, plane_id, other))
        sum += refit_plane_edge(store, plane_id, r, edges, verts);
    return sum;
}

// The conic turned onto the plane (normal n through org) and its angles
// taken from the two ends. 0, or -1.
int refit_conic(conic *c, const double n[3], const double org[3], const double ends[2][3], bool closed)
{
    // C is the conic's vertex in model space. It is stored in the conic's own axes, which are the
    // columns of orient, so orient times vertex brings it out.
    double C[3], x[3], y[3], z[3];
    for (int k = 0; k < 3; k++) {
        C[k] = c->orient[k][0] * c->vertex.x + c->orient[k][1] * c->vertex.y + c->orient[k][2] * c->vertex.z;
        x[k] = c->orient[k][0];
        z[k] = c->orient[k][2];
    }
    // The axis keeps its half-space: with z = (0,0,-1) and n = (0,0,1) the new z is -n, so the
    // angles go on running the same way round.
    const double side = dot(n, z) >= 0 ? 1 : -1;
    for (int k = 0; k < 3; k++)
        z[k] = side * n[k];
    // y comes first, from the new z and the old x, then x from y and z, so x ends up as the old x
    // bent into the plane. The first product fails when the old x stands along the normal; c has
    // not been written yet at this point.
    if (util_unit_cross_product(z, x, y, 1e-8) != 0 || util_unit_cross_product(y, z, x, 1e-8) != 0)
        return -1;
    double s = 0;
    for (int k = 0; k < 3; k++)
        s += (C[k] - org[k]) * n[k];
    for (int k = 0; k < 3; k++) {
        C[k] -= s * n[k];
        c->orient[k][0] = x[k];
        c->orient[k][1] = y[k];
        c->orient[k][2] = z[k];
    }
    c->vertex.x = dot(x, C);
    c->vertex.y = dot(y, C);
    c->vertex.z = dot(z, C);
    // The projection reads c, so its new axes and vertex have to be stored before the ends are
    // projected.
    double t[2], foot[3], dist = 0;
    for (int i = 0; i < 2; i++)
        if (project_point_to_conic(c, ends[i], foot, &t[i], &dist) != 0 || !std::isfinite(t[i]))
            return -1;
    // A closed edge goes once round; otherwise an end below its start has
    // come round past the seam.
    if (closed)
        t[1] = t[0] + QX_TWO_PI;
    else if (t[0] > t[1])
        t[1] += QX_TWO_PI;
    // For an open edge, angles 5.5 and 0.4 become 5.5 and 6.683; a closed one starting at 1 ends
    // at 7.283. The end angle is thus not below the start.
    c->start_angle = t[0];
    c->end_angle = t[1];
    return 0;
}

}  // namespace

// The plane is read from the store by id, so a fix has to write it before calling here. The
// vertices move first, and the curve is then fitted to where they ended up.
int refit_plane_edge(gco_block *store, int plane_id, int edge_row, const edge_data *edges, vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const plane *p = pfix_plane(store, plane_id);
    double n[3];
    if (!p || pfix_normal(p, n) != 0)
        return -1;
    const edge_data &e = edges[edge_row];
    if (vfix_entity_type(E, store->num_ents, e.id) != EDGE)
        return -1;
    const int curve = static_cast<const edge *>(E[e.id].entity)->curvid;
    const bool debug = vfix_debug();
    double ends[2][3];
    for (int i = 0; i < 2; i++) {
        const int r = e.vrow[i];
        double *V = r >= 0 ? vfix_vertex_org(E, store->num_ents, verts[r].id) : nullptr;
        if (!V)
            return -1;
        vertex_data &v = verts[r];
        if (v.ctype != 0 && debug)
            progress_debug("Vertex already set %d\n", v.ccurve1);
        // s is the signed height over the plane: with n = (0,0,1), org at z = 5 and V at z = 5.2,
        // s is 0.2 and V drops to z = 5.
        double s = 0;
        for (int k = 0; k < 3; k++)
            s += (V[k] - p->org[k]) * n[k];
        for (int k = 0; k < 3; k++)
            V[k] -= s * n[k];
        if (debug) {
            progress_debug("plane type1 vertex %d shift", v.id);
            for (int k = 0; k < 3; k++)
                progress_debug(" %-.8f", -s * n[k]);
            progress_debug(" \n");
        }
        for (int k = 0; k < 3; k++)
            ends[i][k] = V[k];
        v.ctype = 1;
        v.ccurve1 = curve;
        v.cparam1 = i;
    }
    if (debug)
        progress_debug("plane type1 curve %d fix\n", curve);
    switch (vfix_entity_type(E, store->num_ents, curve)) {
    case STRING: {
        string *s = static_cast<string *>(E[curve].entity);
        if (s->nsections < 1 || s->sections[0].npoints < 2)
            return -1;
        for (int i = 0; i < 2; i++)
            for (int k = 0; k < 3; k++)
                s->sections[0].points[3 * i + k] = ends[i][k];
        return 0;
    }
    case PCURVE: {
        pcurve *pc = static_cast<pcurve *>(E[curve].entity);
        double rel[3];
        // The poles are stored relative to pc->origin, so the plane's origin is brought into that
        // frame: org z = 10 and origin z = 8 give rel z = 2, and a pole at 2.5 moves to 2.
        for (int k = 0; k < 3; k++)
            rel[k] = p->org[k] - pc->origin[k];
        for (int i = 0; i < pc->npoints; i++) {
            // A pole takes four doubles, and the fourth is left as it is. With every pole in the
            // plane the whole curve lies in it.
            double *P = pc->points + 4 * i;
            double s = 0;
            for (int k = 0; k < 3; k++)
                s += (P[k] - rel[k]) * n[k];
            for (int k = 0; k < 3; k++)
                P[k] -= s * n[k];
        }
        // The cache belongs to the poles as they were, so it is dropped once they have moved.
        free_pcurve_cache(&pc->cache);
        return 0;
    }
    case CONIC: {
        conic *c = static_cast<conic *>(E[curve].entity);
        if (debug) {
            progress_debug("plane type 1/2 edge original conic :-\n");
            print_conic(c);
        }
        // Equal vertex rows mark a closed edge. Both ends then project to one angle, so without
        // the flag the span would come out as zero.
        if (refit_conic(c, n, p->org, ends, e.vrow[0] == e.vrow[1]) != 0)
            return -1;
        if (debug) {
            progress_debug("plane type 1/2 edge modded conic :-\n");
            print_conic(c);
        }
        return 0;
    }
    default:
        return -1;
    }
}

int fix_plane_type1(gco_block *store, int row, constraint *table, int plane_id, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts)
{
    const int other_id = table[row].constraints[index].gco_id;
    plane *p = pfix_plane(store, plane_id);
    const plane *other = pfix_plane(store, other_id);
    if (!p || !other)
        return -1;
    pfix_trace("Plane type1 start org", "Plane type1 start vectors", p);
    // The direction is copied with the rest, unlike the type 2 fix, which keeps the plane on its
    // own side.
    p->a = other->a;
    p->b = other->b;
    p->c = other->c;
    p->d = other->d;
    for (int k = 0; k < 3; k++) {
        p->org[k] = other->org[k];
        p->uvec[k] = other->uvec[k];
        p->vvec[k] = other->vvec[k];
    }
    pfix_trace("Plane type1 modded org", "Plane type1 modded vectors", p);
    return refit_shared_edges(store, row, plane_id, other_id, faces, edges, verts);
}

int fix_plane_type2(gco_block *store, int row, constraint *table, int plane_id, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts)
{
    const int other_id = table[row].constraints[index].gco_id;
    plane *p = pfix_plane(store, plane_id);
    const plane *other = pfix_plane(store, other_id);
    double N[3], M[3];
    if (!p || !other || pfix_normal(p, N) != 0 || pfix_normal(other, M) != 0)
        return -1;
    pfix_trace("Plane type2 start org", "Plane type2 start vectors", p);
    const double side = dot(N, M) > 0 ? 1 : -1;
    const double n[3] = {side * M[0], side * M[1], side * M[2]};
    if (pfix_rebuild_axes(p, n) != 0)
        return -1;
    double s = 0;
    for (int k = 0; k < 3; k++)
        s += (p->org[k] - other->org[k]) * n[k];
    // org stands s above the other plane, so a shift by -s puts it in. The coefficients follow
    // last because the offset depends on the moved origin.
    pfix_move_origin(p, n, -s);
    pfix_set_coefficients(p, n);
    pfix_trace("Plane type2 modded org", "Plane type2 modded vectors", p);
    return refit_shared_edges(store, row, plane_id, other_id, faces, edges, verts);
}

int fix_plane_echo_type1_2(gco_block *store, int row, constraint *table, int plane_id, int index,
                           const face_data *faces, const edge_data *edges, vertex_data *verts)
{
    return refit_shared_edges(store, row, plane_id, table[row].constraints[index].gco_id, faces, edges, verts);
}

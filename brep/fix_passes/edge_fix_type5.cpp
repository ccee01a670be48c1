// Edge fix type 5.
#include "brep/fix_passes/edge_fix_type5.h"

#include "brep/split/curve_reversal.h"
#include "brep/check/face_curvelist_tol.h"
#include "brep/check/surface_intersection_points.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/prep/fixer_geometry.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_param_range.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_iso_curve.h"

#include <cmath>
#include <vector>

namespace {

// The EDGE record of the row, or null.
const edge *edge_record(gco_block *store, const edge_data *e)
{
    return vfix_entity_type(store->gco_data, store->num_ents, e->id) == EDGE
               ? static_cast<const edge *>(store->gco_data[e->id].entity)
               : nullptr;
}

// A negative row means the edge has no vertex at that end. The result points into the store, so a
// change made through it moves the vertex for every edge that uses it.
const vertex *vertex_record(gco_block *store, const vertex_data *verts, int row)
{
    if (row < 0)
        return nullptr;
    const int id = verts[row].id;
    return vfix_entity_type(store->gco_data, store->num_ents, id) == VERTEX
               ? static_cast<const vertex *>(store->gco_data[id].entity)
               : nullptr;
}

// The end of an iso line at uv moved onto the curve of the vertex's other
// edge, along the line (held: 1 u, 2 v); the vertex then goes to the
// surface point there. 0, or -1. fix_tol: model units.
int place_end_on_other_edge(gco_block *store, int S, int edge_id, vertex *v, int held, double uv[2], double X[3],
                            double fix_tol)
{
    gco_data *E = store->gco_data;
    // With exactly two edges there is one other curve to stay on. At a vertex with more edges, a
    // move along one curve could pull it off the remaining ones.
    if (v->ncurves != 2 || !v->edgelist)
        return -1;
    const int other = v->edgelist[0] == edge_id ? v->edgelist[1] : v->edgelist[0];
    // Both list entries name the same edge when it closes on itself, and then there is no other
    // curve to move to.
    if (other == edge_id || vfix_entity_type(E, store->num_ents, other) != EDGE)
        return -1;
    const int c = static_cast<const edge *>(E[other].entity)->curvid;
    const int type = vfix_entity_type(E, store->num_ents, c);
    if (type != CONIC && type != STRING && type != PCURVE)
        return -1;
    double t = 0;
    // uv goes in as the starting point and comes back as the foot, which the caller later uses as
    // the end of the curve's range. X is then evaluated again from uv, so the vertex lands on the
    // surface and not merely on the neighbouring curve.
    if (iterate_point_onto_surface_curve(E[c].entity, type, E, S, held, uv, X, vfix_foot_tol(fix_tol), &t) != 0 ||
        eval_gco_surface(E, S, 1, uv, X) != 0 || !vfix_finite3(X))
        return -1;
    // Written only after every step has succeeded, so a failed search leaves the vertex where it
    // was.
    for (int k = 0; k < 3; k++)
        v->org[k] = X[k];
    return 0;
}

// Puts record (of kind type) into curve entry M in place of the old one.
void replace_curve_record(gco_data *E, int M, int type, void *record)
{
    // The type in the header has to change together with the record, because the record is cast
    // according to it elsewhere.
    free_gco_entity(E, M);
    E[M].entity = record;
    E[M].header->entity_type = type;
}

}  // namespace

int fix_edge_type5_iso(gco_block *store, double fix_tol, const edge_data *e, const vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const edge *rec = edge_record(store, e);
    // The vertex records are fetched as const, but this route may move them, hence the casts.
    vertex *ends[2] = {const_cast<vertex *>(vertex_record(store, verts, e->vrow[0])),
                       const_cast<vertex *>(vertex_record(store, verts, e->vrow[1]))};
    if (!rec || !ends[0] || !ends[1])
        return -1;
    const int S = e->surf1, M = rec->curvid;
    pcurve *uvc = nullptr;
    if (create_edge_curve_by_type(E, S, M, 1, nullptr, &uvc) != 0 || !uvc)
        return -1;
    // Two poles make a straight segment in the u,v plane, so its ends alone tell whether it
    // follows an iso line.
    if (uvc->npoints != 2 || !uvc->points) {
        free_pcurve(&uvc);
        return -1;
    }
    const double *p = uvc->points, *o = uvc->origin;
    // Poles are four doubles apart, so the second pole's u and v are p[4] and p[5]. The values are
    // copied out because p and o point into uvc, which is freed next.
    const double ua = p[0] + o[0], va = p[1] + o[1], ub = p[4] + o[0], vb = p[5] + o[1];
    free_pcurve(&uvc);
    const double du = std::fabs(ua - ub), dv = std::fabs(va - vb);
    int dir;
    double iso, uv[2][2];
    // Ends (2.00, 0) and (2.01, 5) give du 0.01 and dv 5, so u is held at the mean 2.005 and v
    // runs from 0 to 5. A segment of no length passes neither test and is refused.
    if (dv > 10 * du) {
        dir = 1;
        iso = 0.5 * (ua + ub);
        uv[0][0] = uv[1][0] = iso;
        uv[0][1] = va;
        uv[1][1] = vb;
    } else if (du > 10 * dv) {
        dir = 2;
        iso = 0.5 * (va + vb);
        uv[0][1] = uv[1][1] = iso;
        uv[0][0] = ua;
        uv[1][0] = ub;
    } else {
        return -1;
    }
    // A vertex within fix_tol of its iso point stays put. If the second end fails after the first
    // was moved, fix_edge_type5 goes on to pin its B-spline to the moved vertex.
    for (int k = 0; k < 2; k++) {
        double X[3];
        if (eval_gco_surface(E, S, 1, uv[k], X) != 0 || !vfix_finite3(X))
            return -1;
        if (std::sqrt(vfix_dist2(ends[k]->org, X)) > fix_tol &&
            place_end_on_other_edge(store, S, e->id, ends[k], dir, uv[k], X, fix_tol) != 0)
            return -1;
    }
    int type = 0;
    void *curve = nullptr;
    // An extraction that answers 0 without a curve has made nothing.
    if (create_surface_iso_curve(E, S, dir, iso, 0, &type, &curve) != 0 || !curve)
        return -1;
    // The old curve is gone from here on. Should the range setting fail, the B-spline route starts
    // from this iso curve.
    replace_curve_record(E, M, type, curve);
    // The running parameter is the one not held: v (index 1) when dir is 1, u (index 0) when dir
    // is 2.
    const int kept = dir == 1 ? 1 : 0;
    const double p0 = uv[0][kept], p1 = uv[1][kept];
    // The range is given in increasing order and the direction restored afterwards. With p0 = 5
    // and p1 = 0 the range is [0, 5], and the reversal makes the curve start at the first vertex
    // again.
    const int status = set_curve_param_range(E, M, p0 < p1 ? p0 : p1, p0 < p1 ? p1 : p0);
    if (status == 0 && p0 > p1)
        reverse_curve(&E[M]);
    return status;
}

int fix_edge_type5(gco_block *store, double fix_tol, const edge_data *e, const vertex_data *verts)
{
    if (fix_edge_type5_iso(store, fix_tol, e, verts) == 0)
        return 0;
    gco_data *E = store->gco_data;
    // Read only after the iso attempt, which may have moved the vertices or replaced the curve.
    const edge *rec = edge_record(store, e);
    const vertex *v1 = vertex_record(store, verts, e->vrow[0]), *v2 = vertex_record(store, verts, e->vrow[1]);
    if (!rec || !v1 || !v2)
        return -1;
    const int M = rec->curvid;
    const int kind = vfix_entity_type(E, store->num_ents, M);
    if (kind == CONIC || kind == STRING) {
        pcurve *pc = nullptr;
        const int made = kind == CONIC ? convert_conic_to_rational_pcurve(static_cast<const conic *>(E[M].entity), &pc)
                                       : string_to_pcurve(static_cast<const string *>(E[M].entity), &pc);
        if (made != 0 || !pc)
            return -1;
        replace_curve_record(E, M, PCURVE, pc);
    } else if (kind != PCURVE) {
        return -1;
    }
    // Passes the address of the store's own pointer, so whatever record the trim leaves there is
    // the one the entry holds.
    pcurve **address = reinterpret_cast<pcurve **>(&E[M].entity);
    if (trim_pcurve(address) != 0)
        return -1;
    pcurve *pc = *address;
    const int n = pc->npoints, degree = pc->degree;
    // Guards the arrays below: separate first and last poles need n of at least 2, and the copies
    // read both points and knots.
    if (n < 2 || degree < 1 || !pc->points || !pc->knots)
        return -1;
    std::vector<double> points(3 * size_t(n)), weights(n);
    int rational = 0;
    for (int i = 0; i < n; i++) {
        for (int k = 0; k < 3; k++)
            points[3 * i + k] = pc->points[4 * i + k] + pc->origin[k];
        weights[i] = pc->points[4 * i + 3];
        rational = rational || std::fabs(weights[i] - weights[0]) > 1e-7;
    }
    // The pins go into the copied poles only, so the record keeps its own ends until the massage.
    for (int k = 0; k < 3; k++) {
        points[k] = v1->org[k];
        points[3 * (n - 1) + k] = v2->org[k];
    }
    // The knot vector leaves out the two outermost knots of the usual n + degree + 1: four poles
    // of degree 3 have 6 knots, not 8.
    const std::vector<double> knots(pc->knots, pc->knots + n + degree - 1);
    // The -1 stands in place of a second surface, since the edge has only surf1 to be pulled onto.
    return massage_curve_to_surfaces(E, e->surf1, -1, pc, fix_tol, n, degree, knots.data(), points.data(),
                                     weights.data(), rational, 0);
}

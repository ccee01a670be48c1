// Vertex chains along type-5 edges.
#include "brep/fix_passes/vertex_chains.h"

#include "brep/split/curve_reversal.h"
#include "brep/fix_passes/edge_fix_type5.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/fix_passes/vertex_intersection_fixes.h"
#include "brep/fix_passes/vertex_two_surface_fixes.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_intersections.h"
#include "geometry/entity_ops/curve_param_range.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_iso_curve.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <vector>

namespace {

// One vertex of the walk: its type-5 edges still to rebuild, in order.
struct chain_step {
    int row;
    int nedges;
    int edge[2];
    int already;  // the two-surface fix found the vertex on both surfaces
    int next;
};

vertex *vertex_of(gco_block *store, int id)
{
    return vfix_entity_type(store->gco_data, store->num_ents, id) == VERTEX
               ? static_cast<vertex *>(store->gco_data[id].entity)
               : nullptr;
}

// The curve entry of an edge row, or -1.
int curve_of(gco_block *store, const edge_data &e)
{
    return vfix_entity_type(store->gco_data, store->num_ents, e.id) == EDGE
               ? static_cast<const edge *>(store->gco_data[e.id].entity)->curvid
               : -1;
}

int far_row(const edge_data &e, int row)
{
    return e.vrow[0] == row ? e.vrow[1] : e.vrow[0];
}

// The edge's gap as the fixer reads it: a gap too large to trust counts as
// none, as in the fixer's own tables.
double usable_gap(const edge_data &e, double gap, int bit)
{
    return (e.large & bit) ? 0.0 : gap;
}

// Step onto the vertex: 1 when it is done already, 0 when placed (the step
// filled in), a negative code otherwise.
int place_chain_vertex(gco_block *store, vertex_data *verts, const edge_data *edges, int row, double fix_tol,
                       chain_step *step)
{
    vertex_data &v = verts[row];
    if (v.ctype == 4)
        return 1;
    vertex *rec = vertex_of(store, v.id);
    if (v.nsurf != 2 || !rec || rec->ncurves != 3)
        return -1;
    const double O[3] = {rec->org[0], rec->org[1], rec->org[2]};
    int list[3], code[3], n = 0, x = -1;
    for (int k = 0; k < v.room && k < 3; k++) {
        const int r = v.edges[k];
        if (r < 0)
            continue;
        if (edges[r].form == 5) {
            const int far = far_row(edges[r], row);
            code[n] = edges[r].bnd1 <= 0 ? 0 : (far >= 0 && verts[far].ctype >= 4 ? 2 : 1);
            list[n++] = r;
        } else {
            x = r;
        }
    }
    if (n != 2)
        return -2;
    if (code[0] == 2 && code[1] == 2)
        return -3;
    if (x < 0)
        return -1;
    *step = chain_step{row, 0, {-1, -1}, 0, 0};
    gco_data *E = store->gco_data;
    if (code[0] == 2 || code[1] == 2) {
        // The neighbour along one iso edge is placed: this vertex goes where
        // the third edge's curve meets that edge's curve.
        const int done = code[0] == 2 ? 0 : 1;
        const int c1 = curve_of(store, edges[x]), c2 = curve_of(store, edges[list[done]]);
        const int t1 = vfix_entity_type(E, store->num_ents, c1), t2 = vfix_entity_type(E, store->num_ents, c2);
        double X[3] = {rec->org[0], rec->org[1], rec->org[2]}, t = 0;
        if (t1 < 0 || t2 < 0 ||
            intersect_gco_curve_and_curve(E[c1].entity, t1, E[c2].entity, t2, X, 0.01 * fix_tol, &t) != 0 ||
            !vfix_finite3(X))
            return -6;
        for (int k = 0; k < 3; k++)
            rec->org[k] = X[k];
        step->edge[step->nedges++] = list[1 - done];
    } else {
        const vertex_data copy = v;
        fix_vertex_org_type4(store, &copy, fix_tol, &step->already);
        double out9[9], uv[2];
        if (vfix_foot(E, edges[x].surf1, rec->org, vfix_foot_tol(fix_tol), 0, 1, out9, uv) != 0)
            return -7;
        if (vfix_foot(E, edges[x].surf2, rec->org, vfix_foot_tol(fix_tol), 0, 1, out9, uv) != 0)
            return -8;
        step->edge[step->nedges++] = list[0];
        step->edge[step->nedges++] = list[1];
    }
    v.ctype = 4;
    if (vfix_debug() && std::sqrt(vfix_dist2(rec->org, O)) > vfix_foot_tol(fix_tol))
        progress_debug("vertex_org_s2 vertex %d surfs %d %d shift %.8f %.8f %.8f\n", v.id, v.surfids[0], v.surfids[1],
                       rec->org[0] - O[0], rec->org[1] - O[1], rec->org[2] - O[2]);
    return 0;
}

// The edge's curve made the iso curve of its first surface from this
// vertex to the far one. 0, 1 when the edge's form gives no iso direction,
// or a negative code. fix_tol: model units.
int rebuild_iso_curve(gco_block *store, const vertex_data *verts, const edge_data &e, int row, int M, double fix_tol)
{
    gco_data *E = store->gco_data;
    const int W = e.surf1, far = far_row(e, row);
    const vertex *here = vertex_of(store, verts[row].id), *there = far >= 0 ? vertex_of(store, verts[far].id) : nullptr;
    double out9[9], uvt[2], uvo[2];
    if (!here || vfix_foot(E, W, here->org, vfix_foot_tol(fix_tol), 0, 1, out9, uvt) != 0)
        return -7;
    if (!there || vfix_foot(E, W, there->org, vfix_foot_tol(fix_tol), 0, 1, out9, uvo) != 0)
        return -8;
    int dir;
    double value, a, b;
    if (e.bnd1 == 1 || e.bnd1 == 2 || e.bnd1 == 5) {
        dir = 1;
        value = uvt[0];
        a = uvt[1];
        b = uvo[1];
    } else if (e.bnd1 == 3 || e.bnd1 == 4 || e.bnd1 == 6) {
        dir = 2;
        value = uvt[1];
        a = uvt[0];
        b = uvo[0];
    } else {
        return 1;
    }
    int type = 0;
    void *curve = nullptr;
    if (create_surface_iso_curve(E, W, dir, value, 0, &type, &curve) != 0 || !curve)
        return -8;
    const bool first = e.vrow[0] == row;
    if (type == CONIC) {
        conic *c = static_cast<conic *>(curve);
        const int old = vfix_entity_type(E, store->num_ents, M);
        const conic *was = old == CONIC ? static_cast<const conic *>(E[M].entity) : nullptr;
        if (was && (was->type == 'a' || was->type == 'e')) {
            double dot = 0;
            for (int k = 0; k < 3; k++)
                dot += c->orient[k][2] * was->orient[k][2];
            if (dot < 0) {
                reverse_conic(&c);
                curve = c;
                a = -a;
                b = -b;
            }
        }
        // Angles run round: the end must lie beyond the start.
        if (first && a > b)
            b += QX_TWO_PI;
        else if (!first && b > a)
            a += QX_TWO_PI;
    } else if (type == STRING) {
        const string *s = static_cast<const string *>(curve);
        double foot[3], dist = 0;
        if (project_point_to_string(s, here->org, foot, &a, &dist) != 0)
            a = 0;
        if (project_point_to_string(s, there->org, foot, &b, &dist) != 0)
            b = 1;
    }
    free_gco_entity(E, M);
    E[M].entity = curve;
    E[M].header->entity_type = type;
    const bool reverse = a > b ? first : far == e.vrow[0];
    if (set_curve_param_range(E, M, a > b ? b : a, a > b ? a : b) != 0)
        return -9;
    if (reverse)
        reverse_curve(&E[M]);
    return 0;
}

// The end of the edge's curve at this vertex pulled onto it: a line's
// nearer end point, a B-spline's end poles (by d, d/2, d/4, ...), after
// which a B-spline whose gaps are all below fix_tol is rebuilt on its
// surface. 0, or -10.
int pull_curve_end(gco_block *store, const vertex_data *verts, const edge_data &e, int row, int M, double fix_tol)
{
    gco_data *E = store->gco_data;
    const vertex *here = vertex_of(store, verts[row].id);
    const int kind = vfix_entity_type(E, store->num_ents, M);
    if (!here)
        return 0;
    if (kind == STRING) {
        string *s = static_cast<string *>(E[M].entity);
        double foot[3], t = 0, dist = 0;
        if (project_point_to_string(s, here->org, foot, &t, &dist) != 0 || s->nsections < 1)
            return 0;
        const section &last = s->sections[s->nsections - 1];
        double *p = t < 0.5 ? s->sections[0].points : last.points + 3 * (last.npoints - 1);
        for (int k = 0; k < 3; k++)
            p[k] = here->org[k];
        return 0;
    }
    if (kind != PCURVE)
        return 0;
    if (trim_pcurve(reinterpret_cast<pcurve **>(&E[M].entity)) != 0)
        return -10;
    pcurve *pc = static_cast<pcurve *>(E[M].entity);
    const int np = pc->npoints, n = np > pc->degree ? pc->degree - 1 : np - 2;
    const bool first = e.vrow[0] == row;
    if (n >= 0 && pc->points) {
        const double *end = pc->points + 4 * (first ? 0 : np - 1);
        double d[3];
        for (int k = 0; k < 3; k++)
            d[k] = here->org[k] - pc->origin[k] - end[k];
        double f = 1;
        for (int i = 0; i <= n && i < np; i++, f *= 0.5) {
            double *p = pc->points + 4 * (first ? i : np - 1 - i);
            for (int k = 0; k < 3; k++)
                p[k] += f * d[k];
        }
        free_pcurve_cache(&pc->cache);
    }
    if (fix_tol > usable_gap(e, e.gap1, GAP_LARGE_GAP1) && fix_tol > usable_gap(e, e.gap2, GAP_LARGE_GAP2) &&
        fix_tol > usable_gap(e, e.tol, GAP_LARGE_TOL)) {
        const edge_data copy = e;
        fix_edge_type5(store, fix_tol, &copy, verts);
    }
    return 0;
}

// One type-5 edge of a placed vertex: its curve rebuilt, then its far
// vertex handled. *push receives the far vertex's row when its own chain
// step is due, else -1. 0, or a negative code.
int finish_chain_edge(gco_block *store, vertex_data *verts, const edge_data *edges, const chain_step &step, int r,
                      double fix_tol, int *push)
{
    *push = -1;
    const edge_data &e = edges[r];
    const int M = curve_of(store, e), row = step.row;
    if (M >= 0) {
        int status = 0;
        if (e.bnd1 >= 1)
            status = rebuild_iso_curve(store, verts, e, row, M, fix_tol);
        else if (step.already != 1)
            status = pull_curve_end(store, verts, e, row, M, fix_tol);
        if (status < 0)
            return status;
    }
    const int far = far_row(e, row);
    if (far < 0)
        return 0;
    const vertex_data &V = verts[far];
    const vertex *rec = vertex_of(store, V.id);
    if (V.nsurf == 2 && rec && rec->ncurves == 3) {
        *push = far;
    } else if (V.nsurf == 1 && V.ctype == 2) {
        const vertex_data copy = V;
        const int status = fix_vertex_org_one_surface(store, &copy, edges, fix_tol);
        if (status != 0)
            return status;
    }
    return 0;
}

}  // namespace

int vertex_org_s2(gco_block *store, vertex_data *verts, const edge_data *edges, int row, double fix_tol)
{
    std::vector<chain_step> walk(1);
    int status = place_chain_vertex(store, verts, edges, row, fix_tol, &walk[0]);
    if (status != 0)
        return status > 0 ? 0 : status;
    while (!walk.empty()) {
        chain_step &top = walk.back();
        if (top.next >= top.nedges) {
            walk.pop_back();
            continue;
        }
        int push = -1;
        status = finish_chain_edge(store, verts, edges, top, top.edge[top.next++], fix_tol, &push);
        if (status != 0)
            return status;
        if (push < 0)
            continue;
        chain_step step;
        status = place_chain_vertex(store, verts, edges, push, fix_tol, &step);
        if (status < 0)
            return status;
        if (status == 0)
            walk.push_back(step);
    }
    return 0;
}

// Small services of the face surface pass: tiny edges, planes moved onto
// their faces, the breakpoints of surfaces that need no conversion, and
// short edges merged into a neighbour.
#include "catia4_write/approx/surface_refit.h"
#include "catia4_write/solids/face_surface_preparation.h"
#include "brep/check/face_curvelist.h"
#include "brep/check/short_edges.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/curve_line_intersection.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace {

// These services let the surface pass judge and remove very short edges, re-anchor a plane near
// its face and describe a surface by its breakpoints. Records are reached by id, and this check of
// range, use, presence and type comes before the cast to the record type. A breakpoint map pairs
// each old parameter with its new value in two heap arrays of equal length, which belong to the
// receiver until free_breakpoint_map is called.
bool is_live(const gco_data *entries, int id, int type)
{
    return id >= 0 && entries[id].he_id >= 0 && entries[id].header && entries[id].entity &&
           entries[id].header->entity_type == type;
}

// A map of count values from the given arrays (heap copies).
int fill_map(breakpoint_map *m, const std::vector<double> &old_v, const std::vector<double> &new_v)
{
    // new_v must be at least as long as old_v, since one count serves both arrays. If one
    // allocation fails, the other is released and the caller has nothing to free.
    m->count = (int)old_v.size();
    m->old_values = static_cast<double *>(malloc(old_v.size() * sizeof(double)));
    m->new_values = static_cast<double *>(malloc(new_v.size() * sizeof(double)));
    if (!m->old_values || !m->new_values) {
        free_breakpoint_map(m);
        return -1;
    }
    for (size_t i = 0; i < old_v.size(); i++) {
        m->old_values[i] = old_v[i];
        m->new_values[i] = new_v[i];
    }
    return 0;
}

// Gives 0 to n - 1, so counting(3) is 0, 1, 2: the numbers of the patch borders.
std::vector<double> counting(int n)
{
    std::vector<double> v;
    for (int i = 0; i < n; i++)
        v.push_back(i);
    return v;
}

// The distinct knots of a stored knot vector (1e-7 of its range).
std::vector<double> distinct_knots(const double *k, int n)
{
    std::vector<double> v;
    // The tolerance follows the range, and each knot is compared with the last one kept, so a
    // cluster is represented by its first member. The vector must not be empty.
    const double eps = 1e-7 * std::fabs(k[n - 1] - k[0]);
    for (int i = 0; i < n; i++)
        if (v.empty() || k[i] - v.back() > eps)
            v.push_back(k[i]);
    return v;
}

}  // namespace

// Answers -1 for tiny and 0 otherwise, including when the edge or its curve cannot be evaluated.
// Ids of 0 and below stand for a loop entry without an edge.
int is_tiny_edge(gco_data *entries, int edge_id, double tol)
{
    if (edge_id <= 0 || !is_live(entries, edge_id, EDGE))
        return 0;
    const edge *e = static_cast<const edge *>(entries[edge_id].entity);
    const double t[5] = {0, 0.25, 0.5, 0.75, 1};
    double p[15];
    if (eval_gco_curve(entries, e->curvid, 5, t, 1, p) != 0)
        return 0;
    // The end distance alone would call a closed edge tiny. A circle 4 long has ends 0 apart, but
    // its quarter points are about 0.9 apart, which the steps below catch.
    if (dist(p, p + 12) > tol)
        return 0;
    for (int i = 0; i < 4; i++)
        if (dist(p + 3 * i, p + 3 * i + 3) > tol)
            return 0;
    return -1;
}

int move_plane_origin_to_face(gco_data *entries, int count, int face_id)
{
    if (!is_live(entries, face_id, FACE))
        return -1;
    face *f = static_cast<face *>(entries[face_id].entity);
    if (!is_live(entries, f->surfid, PLANE))
        return -1;
    // The new origin is taken from the first u,v curve, so the face needs a curve list before
    // anything can move.
    if ((!f->edgecurve || !f->edgecurve[0]) && make_face_curvelist(entries, count, face_id) != 0)
        return -1;
    f = static_cast<face *>(entries[face_id].entity);
    if (!f || !f->edgecurve || !f->edgecurve[0] || !f->edgecurve[0]->points)
        return -1;
    plane *pl = static_cast<plane *>(entries[f->surfid].entity);
    const pcurve *first = f->edgecurve[0];
    // The plane must be evaluated here while it still has its old origin; the same u,v values are
    // then taken off every curve.
    const double uv[2] = {first->points[0] + first->origin[0], first->points[1] + first->origin[1]};
    double org[3];
    if (eval_plane(pl, 1, uv, org) != 0)
        return -1;
    for (int i = 0; i < 3; i++)
        pl->org[i] = org[i];
    int total = 0;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    for (int k = 0; k < total; k++) {
        pcurve *pc = f->edgecurve[k];
        if (!pc || !pc->points || pc->npoints < 1)
            continue;
        if (pc->cache)
            free_pcurve_cache(&pc->cache);
        // Both values are saved first because the loop sets the first pole itself to zero.
        const double a = pc->points[0], b = pc->points[1];
        for (int i = 0; i < pc->npoints; i++) {
            pc->points[4 * i] -= a;
            pc->points[4 * i + 1] -= b;
        }
        // Pole plus origin falls by exactly uv, so the curve keeps its place in space. A first
        // pole at u 5 with origin 1 gives uv 6: the pole becomes 0 and the origin 1 + 5 - 6 = 0.
        pc->origin[0] += a - uv[0];
        pc->origin[1] += b - uv[1];
    }
    return 0;
}

int get_plane_breakpoints(const plane *p, breakpoint_map *u, breakpoint_map *v)
{
    const double lu = std::sqrt(p->uvec[0] * p->uvec[0] + p->uvec[1] * p->uvec[1] + p->uvec[2] * p->uvec[2]);
    const double lv = std::sqrt(p->vvec[0] * p->vvec[0] + p->vvec[1] * p->vvec[1] + p->vvec[2] * p->vvec[2]);
    // An axis of length zero has no reciprocal; the negated test refuses NaN as well.
    if (!(lu > 0) || !(lv > 0))
        return -1;
    // An axis vector of length 2 gives the old range 0 to 0.5, which maps to 0 to 1.
    if (fill_map(u, {0.0, 1.0 / lu}, {0.0, 1.0}) != 0 || fill_map(v, {0.0, 1.0 / lv}, {0.0, 1.0}) != 0)
        return -1;
    return 0;
}

int get_psurface_breakpoints(const psurface *s, breakpoint_map *u, breakpoint_map *v)
{
    std::vector<double> ou, ov;
    switch (s->form) {
    case 'n':
        if (!s->uknots || !s->vknots)
            return -1;
        // Repeated knots are merged, since a knot of zero-length span borders no patch of its own.
        ou = distinct_knots(s->uknots, s->ncols + s->degree_u - 1);
        ov = distinct_knots(s->vknots, s->nrows + s->degree_v - 1);
        break;
    case 's':
        // Without stored knots the breakpoints are whole numbers: 7 poles of degree 3 make 4 spans
        // and so 5 values, 0 to 4.
        ou = counting(s->ncols - s->degree_u + 1);
        ov = counting(s->nrows - s->degree_v + 1);
        break;
    case 'z':
        ou = ov = {0.0, 1.0};
        break;
    default:
        return -1;
    }
    // One value alone bounds no patch.
    if (ou.size() < 2 || ov.size() < 2)
        return -1;
    // The new values are patch numbers: old knots 0, 0.4 and 1 map to 0, 1 and 2.
    if (fill_map(u, ou, counting((int)ou.size())) != 0 || fill_map(v, ov, counting((int)ov.size())) != 0)
        return -1;
    return 0;
}

int delete_short_edge_on_neighbour(gco_data *entries, int count, int edge_id, double tol, double ptol)
{
    if (edge_id <= 0 || !is_live(entries, edge_id, EDGE))
        return 0;
    const edge *e = static_cast<const edge *>(entries[edge_id].entity);
    const int ends[2] = {e->vertid[0], e->vertid[1]};
    // A vertex with exactly two edges can vanish without affecting a third edge.
    auto two_edged = [&](int v) {
        return is_live(entries, v, VERTEX) && static_cast<const vertex *>(entries[v].entity)->ncurves == 2;
    };
    // This look at the topology comes before the short-edge test, so most edges at busier vertices
    // cost no curve evaluation.
    if (!two_edged(ends[0]) && !two_edged(ends[1]))
        return 0;
    if (is_short_edge(entries, count, edge_id, tol) != 1)
        return 0;
    for (int side = 0; side < 2; side++) {
        if (!two_edged(ends[side]))
            continue;
        const vertex *vx = static_cast<const vertex *>(entries[ends[side]].entity);
        // The vertex lists the short edge and one more. That other edge would have to run on to
        // the short edge's far end.
        const int other = vx->edgelist[0] == edge_id ? vx->edgelist[1] : vx->edgelist[0];
        const int opposite = ends[1 - side];
        if (!is_live(entries, other, EDGE) || !is_live(entries, opposite, VERTEX))
            continue;
        const int curve = static_cast<const edge *>(entries[other].entity)->curvid;
        const double *pos = static_cast<const vertex *>(entries[opposite].entity)->org;
        // The far end must lie within ptol of the neighbour's curve. The projection comes first in
        // the condition, so nothing is deleted unless it succeeded; foot and t are not used
        // further.
        double foot[3], t = 0, d = 0;
        if (project_point_to_gco_curve_tol(entries, curve, pos, 0.001 * ptol, foot, &t, &d) == 0 && d < ptol &&
            delete_short_edge(entries, count, edge_id, tol) == 0)
            return 1;
    }
    return 0;
}

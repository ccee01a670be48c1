// Vertex reconciliation of faces read from CATIA V4.
#include "catia4_read/solids/vertex_reconcile.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/services/pcurve_extension.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_intersections.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

enum { VERTEX_TOL_CODE = 5002 };

vertex *vertex_of(gco_data *entries, int id)
{
    if (!entries || id < 0 || !entries[id].header || entries[id].header->entity_type != VERTEX)
        return nullptr;
    return static_cast<vertex *>(entries[id].entity);
}

edge *edge_of(gco_data *entries, int id)
{
    if (id <= 0 || !entries[id].header || entries[id].header->entity_type != EDGE)
        return nullptr;
    return static_cast<edge *>(entries[id].entity);
}

// A pcurve whose first foot was found at its start without its sample
// cache, with the values a build of the cache reads (its form, degree,
// rational flag, origin, poles and knots, bit for bit).
struct unbuilt_curve {
    int curve = 0;
    char form = 0;
    int degree = 0, npoints = 0, rational = 0;
    std::vector<double> values;  // the origin, the poles, the knots
};

std::vector<double> cache_inputs(const pcurve *pc)
{
    std::vector<double> values(pc->origin, pc->origin + 3);
    values.insert(values.end(), pc->points, pc->points + static_cast<size_t>(pc->npoints) * GCO_POLE_SIZE);
    values.insert(values.end(), pc->knots, pc->knots + (pc->npoints + pc->degree - 1));
    return values;
}

unbuilt_curve unbuilt_of(gco_data *entries, int curve)
{
    const pcurve *pc = static_cast<const pcurve *>(entries[curve].entity);
    unbuilt_curve u;
    u.curve = curve;
    u.form = pc->form;
    u.degree = pc->degree;
    u.npoints = pc->npoints;
    u.rational = pc->rational;
    u.values = cache_inputs(pc);
    return u;
}

// The caches the searches would have left: a projection builds a pcurve's
// cache and keeps it until the curve is trimmed or its end moved, so a
// curve answered without it whose values are still those it was answered
// with gets it now, the same values the projection's build gave. A curve
// trimmed since has other knots; its cache went with the trim.
void build_left_caches(gco_data *entries, const std::vector<unbuilt_curve> &unbuilt)
{
    for (const unbuilt_curve &u : unbuilt) {
        if (!entries[u.curve].header || entries[u.curve].header->entity_type != PCURVE || !entries[u.curve].entity)
            continue;
        pcurve *pc = static_cast<pcurve *>(entries[u.curve].entity);
        if (pc->cache || !pc->knots || !pc->points || pc->form != u.form || pc->degree != u.degree ||
            pc->npoints != u.npoints || pc->rational != u.rational)
            continue;
        const std::vector<double> now = cache_inputs(pc);
        if (now.size() == u.values.size() && std::memcmp(now.data(), u.values.data(), now.size() * sizeof(double)) == 0)
            build_pcurve_cache(pc);
    }
}

// The curve's foot of point P: projection, or for a pcurve that ends short
// of P an extension up to it. With unbuilt, a point at a pcurve's start or
// (where the curve keeps clear of it elsewhere) its end is answered without
// building the curve's cache (the same answer), and the curve is listed
// there.
bool foot_on_curve(gco_data *entries, int curve, const double P[3], double *t, double *d,
                   std::vector<unbuilt_curve> *unbuilt = nullptr)
{
    double foot[3];
    if (unbuilt && (project_point_to_gco_curve_start(entries, curve, P, foot, t, d) == 1 ||
                    project_point_to_gco_curve_end(entries, curve, P, foot, t, d) == 1)) {
        unbuilt->push_back(unbuilt_of(entries, curve));
        return true;
    }
    if (project_point_to_gco_curve(entries, curve, P, foot, t, d) == 0)
        return true;
    return extend_pcurve_to_point(entries, curve, P, t, d) == 0;
}

// Largest distance of the curves from P, with each curve's foot parameter
// and point; curves whose projection fails are marked and left out.
double project_all(gco_data *entries, const std::vector<int> &curves, const double P[3], std::vector<double> &t,
                   std::vector<char> &ok, std::vector<double> *feet)
{
    double worst = 0.0;
    for (size_t i = 0; i < curves.size(); i++) {
        double foot[3], d = 0.0;
        ok[i] = project_point_to_gco_curve(entries, curves[i], P, foot, &t[i], &d) == 0;
        if (!ok[i])
            continue;
        worst = std::max(worst, d);
        if (feet)
            feet->insert(feet->end(), foot, foot + 3);
    }
    return worst;
}

// The room the lists of a vertex's edges take, made once: a solid's vertex
// has a few edges (a box's three), each list grown one at a time took most
// of a reconciliation's allocations. A list longer than a vertex ever has
// in practice grows past it as before.
size_t listed_edges(const vertex *v)
{
    if (v->edgelist == nullptr || v->ncurves <= 0)
        return 0;
    return static_cast<size_t>(std::min(v->ncurves, 16));
}

bool share_face(const edge *a, const edge *b)
{
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++)
            if (a->faceid[i] >= 0 && a->faceid[i] == b->faceid[j])
                return true;
    return false;
}

// The vertex's estimate from two edges that meet at it: their crossing
// when they cross at a clear angle, else the middle of their near points.
void pair_estimate(gco_data *entries, int ci, int cm, double ti, double tm, double x, double out[3])
{
    double Di[6], Dm[6];
    if (eval_gco_curve_deriv(entries, ci, 1, &ti, 0, Di) != 0 ||
        eval_gco_curve_deriv(entries, cm, 1, &tm, 0, Dm) != 0) {
        out[0] = out[1] = out[2] = NAN;
        return;
    }
    for (int k = 0; k < 3; k++)
        out[k] = 0.5 * (Di[k] + Dm[k]);
    double li = std::sqrt(Di[3] * Di[3] + Di[4] * Di[4] + Di[5] * Di[5]);
    double lm = std::sqrt(Dm[3] * Dm[3] + Dm[4] * Dm[4] + Dm[5] * Dm[5]);
    if (li <= 0.0 || lm <= 0.0)
        return;
    double c = (Di[3] * Dm[3] + Di[4] * Dm[4] + Di[5] * Dm[5]) / (li * lm);
    if (std::fabs(c) >= 0.9)
        return;
    double X[3] = {out[0], out[1], out[2]}, t = 0.0;
    if (intersect_gco_curve_and_curve(entries[ci].entity, entries[ci].header->entity_type, entries[cm].entity,
                                      entries[cm].header->entity_type, X, x, &t) != 0)
        return;
    double foot[3], tf = 0.0, d = 0.0;
    if (project_point_to_gco_curve(entries, cm, X, foot, &tf, &d) == 0) {
        for (int k = 0; k < 3; k++)
            out[k] = 0.5 * (X[k] + foot[k]);
    } else {
        for (int k = 0; k < 3; k++)
            out[k] = X[k];
    }
}

void raise_vertex_tol(gco_data *entries, int vertex_id, double value)
{
    if (Gco_attribute *item = find_attribute_item(entries, vertex_id, VERTEX_TOL_CODE, 'd', 1))
        if (item->values[0].d < value)
            item->values[0].d = value;
}

// Moves the curve's end (start when at_end is 0) by delta; a pcurve's next
// pole inwards moves with it so that the end tangent keeps its direction.
void move_curve_end(gco_data *entries, int curve, int at_end, const double delta[3])
{
    int type = entries[curve].header->entity_type;
    if (type == STRING) {
        string *s = static_cast<string *>(entries[curve].entity);
        if (!s || s->nsections < 1)
            return;
        section &sec = at_end ? s->sections[s->nsections - 1] : s->sections[0];
        if (sec.npoints < 1)
            return;
        double *p = sec.points + 3 * (at_end ? sec.npoints - 1 : 0);
        for (int k = 0; k < 3; k++)
            p[k] += delta[k];
    } else if (type == PCURVE) {
        pcurve *pc = static_cast<pcurve *>(entries[curve].entity);
        if (!pc || pc->npoints < 1)
            return;
        int n = pc->npoints;
        int first = at_end ? n - 1 : 0;
        int inner = at_end ? n - 2 : 1;
        for (int k = 0; k < 3; k++)
            pc->points[GCO_POLE_SIZE * first + k] += delta[k];
        if (n > 2)
            for (int k = 0; k < 3; k++)
                pc->points[GCO_POLE_SIZE * inner + k] += delta[k];
        if (pc->cache)
            free_pcurve_cache(&pc->cache);
    }
}

// fit_vertex_to_edges; with unbuilt, the first feet at pcurve starts are
// found without the curves' caches (foot_on_curve).
int fit_vertex(gco_data *entries, int vertex_id, double x, std::vector<unbuilt_curve> *unbuilt)
{
    vertex *v = vertex_of(entries, vertex_id);
    if (!v)
        return -1;
    std::vector<int> curves, sides, edges;
    const size_t listed = listed_edges(v);
    curves.reserve(listed);
    sides.reserve(listed);
    edges.reserve(listed);
    for (int i = 0; i < v->ncurves && v->edgelist; i++) {
        edge *e = edge_of(entries, v->edgelist[i]);
        if (!e || e->curvid <= 0 || !entries[e->curvid].header)
            continue;
        curves.push_back(e->curvid);
        // At the edge's start the part before the foot goes, at its end
        // the part after it.
        sides.push_back(e->vertid[0] == vertex_id ? 0 : 1);
        edges.push_back(v->edgelist[i]);
    }
    const size_t n = curves.size();
    std::vector<double> t0(n), d0(n);
    double D0 = 0.0;
    for (size_t i = 0; i < n; i++) {
        if (!foot_on_curve(entries, curves[i], v->org, &t0[i], &d0[i], unbuilt))
            return -1;
        D0 = std::max(D0, d0[i]);
    }
    auto cut_all = [&](const std::vector<double> &t, const std::vector<char> *ok) {
        int sum = 0;
        for (size_t i = 0; i < n; i++)
            if (!ok || (*ok)[i])
                sum += cut_gco_curve_at_param(entries, curves[i], t[i], sides[i]);
        return sum;
    };
    if (D0 <= 0.9 * x)
        return cut_all(t0, nullptr);

    // Estimates of the vertex from pairs of edges that share a face.
    double C[3] = {0.0, 0.0, 0.0};
    int pairs = 0;
    for (size_t i = 0; i < n; i++) {
        edge *ei = edge_of(entries, edges[i]);
        for (size_t m = i + 1; m < n; m++) {
            if (!share_face(ei, edge_of(entries, edges[m])))
                continue;
            double est[3];
            pair_estimate(entries, curves[i], curves[m], t0[i], t0[m], x, est);
            if (std::isfinite(est[0])) {
                for (int k = 0; k < 3; k++)
                    C[k] += est[k];
                pairs++;
            }
            break;
        }
    }
    if (pairs == 0)
        return 0;
    for (int k = 0; k < 3; k++)
        C[k] /= pairs;

    std::vector<double> tC(n), tM(n), feet;
    std::vector<char> okC(n), okM(n);
    double DC = project_all(entries, curves, C, tC, okC, &feet);
    double lo[3] = {C[0], C[1], C[2]}, hi[3] = {C[0], C[1], C[2]};
    for (size_t j = 0; j + 2 < feet.size(); j += 3)
        for (int k = 0; k < 3; k++) {
            lo[k] = std::min(lo[k], feet[j + k]);
            hi[k] = std::max(hi[k], feet[j + k]);
        }
    double M[3] = {0.5 * (lo[0] + hi[0]), 0.5 * (lo[1] + hi[1]), 0.5 * (lo[2] + hi[2])};
    double DM = project_all(entries, curves, M, tM, okM, nullptr);

    if (DM <= DC && DM <= D0) {
        for (int k = 0; k < 3; k++)
            v->org[k] = M[k];
        raise_vertex_tol(entries, vertex_id, DM);
        return cut_all(tM, &okM);
    }
    if (DC <= D0) {
        for (int k = 0; k < 3; k++)
            v->org[k] = C[k];
        raise_vertex_tol(entries, vertex_id, DC);
        return cut_all(tC, &okC);
    }
    raise_vertex_tol(entries, vertex_id, D0);
    return cut_all(t0, nullptr);
}

// The curves' ends at the vertex moved to one point; false when a curve
// cannot be trimmed or evaluated there, and nothing is moved.
bool move_ends_together(gco_data *entries, int vertex_id, vertex *v)
{
    std::vector<int> curves, at_end;
    std::vector<double> ends;
    const size_t listed = listed_edges(v);
    curves.reserve(listed);
    at_end.reserve(listed);
    ends.reserve(3 * listed);
    for (int i = 0; i < v->ncurves && v->edgelist; i++) {
        edge *e = edge_of(entries, v->edgelist[i]);
        if (!e)
            continue;
        int side;
        if (e->vertid[0] == vertex_id)
            side = 0;
        else if (e->vertid[1] == vertex_id)
            side = 1;
        else
            return false;
        int c = e->curvid;
        if (c <= 0 || !entries[c].header || !entries[c].entity)
            return false;
        if (entries[c].header->entity_type == PCURVE &&
            trim_pcurve(reinterpret_cast<pcurve **>(&entries[c].entity)) != 0)
            return false;
        double t = side, P[3];
        if (eval_gco_curve(entries, c, 1, &t, 1, P) != 0)
            return false;
        curves.push_back(c);
        at_end.push_back(side);
        ends.insert(ends.end(), P, P + 3);
    }
    if (curves.empty())
        return false;

    // A conic is never moved, so its end is where the others must go; two
    // conics that end apart cannot both be met, and the mean is kept.
    double G[3] = {0.0, 0.0, 0.0};
    int conic_at = -1;
    bool conics_disagree = false;
    for (size_t i = 0; i < curves.size(); i++) {
        if (entries[curves[i]].header->entity_type != CONIC)
            continue;
        if (conic_at < 0)
            conic_at = static_cast<int>(i);
        else if (dist(&ends[3 * conic_at], &ends[3 * i]) > 1e-6 / translator_options.units_factor)
            conics_disagree = true;
    }
    if (conic_at >= 0 && !conics_disagree) {
        for (int k = 0; k < 3; k++)
            G[k] = ends[3 * conic_at + k];
    } else {
        if (conics_disagree)
            progress_warning(
                "Warning: conic edge curves end apart at vertex %d - "
                "their ends are not moved\n",
                entries[vertex_id].he_id);
        for (size_t i = 0; i < curves.size(); i++)
            for (int k = 0; k < 3; k++)
                G[k] += ends[3 * i + k] / curves.size();
    }
    for (size_t i = 0; i < curves.size(); i++) {
        double delta[3] = {G[0] - ends[3 * i], G[1] - ends[3 * i + 1], G[2] - ends[3 * i + 2]};
        move_curve_end(entries, curves[i], at_end[i], delta);
    }
    for (int k = 0; k < 3; k++)
        v->org[k] = G[k];
    return true;
}

}  // namespace

int fit_vertex_to_edges(gco_data *entries, int vertex_id, double x)
{
    return fit_vertex(entries, vertex_id, x, nullptr);
}

void reconcile_vertex(gco_data *entries, int vertex_id)
{
    vertex *v = vertex_of(entries, vertex_id);
    if (!v)
        return;
    // An edge of the list that does not name the vertex back: the vertex's
    // neighbourhood is not what it claims, and nothing is touched.
    for (int i = 0; i < v->ncurves && v->edgelist; i++) {
        edge *e = edge_of(entries, v->edgelist[i]);
        if (e && e->vertid[0] != vertex_id && e->vertid[1] != vertex_id)
            return;
    }
    // A curve's end moved lets its cache go, so the first feet at the
    // curves' starts are found without building their caches; where the
    // ends are not moved after all, the caches the searches would have
    // left are built.
    std::vector<unbuilt_curve> unbuilt;
    fit_vertex(entries, vertex_id, VERTEX_FIT_TOL, &unbuilt);
    if (!move_ends_together(entries, vertex_id, v))
        build_left_caches(entries, unbuilt);
}
